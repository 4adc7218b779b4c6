/*
 * Keeps one kit shape in step with its component, with m_Shape null whenever there is none.
 * Creation runs through the concrete class's Create into FinishCreate, which puts the shape on a
 * Rigidbody's actor or on a new actor of its own. Which of the two it was is not stored: an actor
 * with user data belongs to a body, one without it to the collider, and release, re-posing and
 * grouping branch on that. The setters store their value first and touch the kit only if a shape
 * exists, so a later creation picks the value up.
 */
#include "Runtime/Dynamics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_ABSTRACT_OBJECT(Collider)

namespace
{
constexpr const char* kColliderSource = "Runtime/Dynamics/Collider";

LocalBoundsQuery s_LocalBoundsQuery = nullptr;

void LogColliderError(const char* message, int line, int instanceID)
{
    LogMessage(message, 0, kColliderSource, line, kLogModeError, instanceID);
}

// Scale is left out because a pose holds only position and rotation; it has to reach the shape
// through its dimensions or a transformed center.
KitPose RigidPose(const Transform& transform)
{
    KitPose pose;
    transform.GetPositionAndRotation(pose.position, pose.rotation);
    return pose;
}
} // namespace

// Zero and negative values are raised as well: both 0 and -3 give 0.00001.
float AtLeastSmallestDimension(float value)
{
    constexpr float kSmallestDimension = 0.00001f;
    return std::isnan(value) ? value : std::max(value, kSmallestDimension);
}

// The explicit NaN test is needed because std::max(1, NaN) returns 1 and would hide the bad value.
// For finite input, -3 and 2 give 3.
float LargerAbsolute(float a, float b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::numeric_limits<float>::quiet_NaN();
    return std::max(std::fabs(a), std::fabs(b));
}

float LargestAbsolute(const Vector3f& v)
{
    return LargerAbsolute(LargerAbsolute(v.x, v.y), v.z);
}

void SetColliderLocalBoundsQuery(LocalBoundsQuery query)
{
    s_LocalBoundsQuery = query;
}

// The bounds are zeroed first, so a caller gets an empty box rather than old contents when no
// query is installed.
bool CalculateColliderLocalBounds(GameObject& gameObject, AABB& bounds)
{
    bounds = AABB::zero;
    return s_LocalBoundsQuery && s_LocalBoundsQuery(gameObject, bounds);
}

Collider::~Collider()
{
    // In a destructor this virtual call reaches Collider's own version, so a derived class that
    // holds more than m_Shape must release it in its own destructor.
    Cleanup();
}

void Collider::InitializeClass()
{
    // The handlers get an untyped receiver and read it as an Object before the downcast, so the
    // sender must pass an Object pointer.
    RegisterMessageCallback(
        kClassID, kOnLayersChanged,
        [](void* receiver, int, MessageData&) { static_cast<Collider*>(static_cast<Object*>(receiver))->OnLayersChanged(); },
        kMessageParameterNone);
    RegisterMessageCallback(
        kClassID, kForceRecreateCollider,
        [](void* receiver, int, MessageData&) { static_cast<Collider*>(static_cast<Object*>(receiver))->OnForceRecreate(); },
        kMessageParameterNone);
    RegisterMessageCallback(
        kClassID, kOnTransformChanged,
        [](void* receiver, int, MessageData& data) {
            static_cast<Collider*>(static_cast<Object*>(receiver))->TransformChanged(data.GetInt());
        },
        kMessageParameterInt);
}

template <class TransferFunction>
void Collider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Material, "m_Material", 2048);
    transfer.Transfer(m_IsTrigger, "m_IsTrigger", 2048);
    transfer.Transfer(m_Enabled, "m_Enabled", 257);
    transfer.Align();
}

Transform& Collider::GetTransform() const
{
    return GetGameObject().GetComponent<Transform>();
}

// Life cycle ---------------------------------------------------------------------

void Collider::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    if (IsActive() && m_Enabled)
    {
        // Loading writes the fields without going through the setters, so a shape that already
        // exists gets its material and trigger flags pushed again. CreateIfNeeded then does
        // nothing for it.
        if (m_Shape)
        {
            SetMaterial(m_Material);
            SetIsTrigger(m_IsTrigger);
        }
        CreateIfNeeded();
        return;
    }
    Cleanup();
}

void Collider::Deactivate(int mode)
{
    Cleanup();
}

void Collider::SetEnabled(bool enabled)
{
    if (m_Enabled == enabled)
        return;
    // The flag is stored before the calls below because CreateIfNeeded reads it; when disabling,
    // only the release takes effect.
    m_Enabled = enabled;
    Cleanup();
    CreateIfNeeded();
}

void Collider::CreateIfNeeded()
{
    if (!m_Shape && m_Enabled && IsActive())
        Create(nullptr);
}

// Unlike ReCreate, this also builds a shape where none existed, for example when an earlier
// creation failed.
void Collider::RecreateIgnoring(Rigidbody* ignoreRigidbody)
{
    if (m_Enabled && IsActive())
        Create(ignoreRigidbody);
}

void Collider::ReCreate()
{
    if (!m_Shape)
        return;
    Cleanup();
    Create(nullptr);
}

void Collider::Cleanup()
{
    if (!m_Shape)
        return;
    PhysicsKit& kit = *GetPhysicsSDK();
    // On a body's actor only this shape is released, since the actor is the body's and may carry
    // other colliders' shapes. The collider's own actor is released whole, and the shape goes with
    // it.
    KitActor* actor = kit.GetShapeActor(m_Shape);
    if (kit.GetActorUserData(actor))
        kit.ReleaseShape(m_Shape);
    else
        kit.ReleaseActor(actor);
    m_Shape = nullptr;
}

// A body re-activated sends this to its hierarchy. A collider that is
// disabled or whose game object is inactive must stay without a shape.
void Collider::OnForceRecreate()
{
    if (m_Enabled && IsActive())
        Create(nullptr);
}

// Creation -----------------------------------------------------------------------

Rigidbody* Collider::FindNewAttachedRigidbody(Rigidbody* ignoreRigidbody) const
{
    // An inactive or ignored body does not end the search. With the own body ignored and the
    // parent's inactive, an active one on the grandparent is chosen.
    auto usable = [ignoreRigidbody](GameObject* gameObject) -> Rigidbody* {
        Rigidbody* body = gameObject ? gameObject->QueryComponent<Rigidbody>() : nullptr;
        return body && body->IsActive() && body != ignoreRigidbody ? body : nullptr;
    };
    if (Rigidbody* own = usable(GetGameObjectPtr()))
        return own;
    for (Transform* parent = GetTransform().GetParent(); parent; parent = parent->GetParent())
    {
        if (Rigidbody* body = usable(parent->GetGameObjectPtr()))
            return body;
    }
    return nullptr;
}

// Overwrites m_Shape without releasing it, so Create must have cleaned up before. Each early
// return leaves m_Shape as it was, which is null after that cleanup.
void Collider::FinishCreate(KitShapeDesc& desc, bool applyMaterial, Rigidbody* ignoreRigidbody)
{
    PhysicsKit* kit = GetPhysicsSDK();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (!kit)
        return;
    if (m_IsTrigger)
    {
        desc.flags |= kKitShapeTrigger;
        if (manager && !manager->GetRaycastsHitTriggers())
            desc.flags |= kKitShapeDisableRaycasting;
    }
    Rigidbody* body = FindNewAttachedRigidbody(ignoreRigidbody);
    desc.userData = this;
    if (applyMaterial)
        desc.materialIndex = GetMaterialIndex();
    desc.group = static_cast<uint16_t>(GetGameObject().GetLayer());
    // Checked only once the description is filled in and before any actor is touched, so a refused
    // shape, such as one with a NaN dimension, leaves no empty actor behind.
    if (!desc.IsValid())
    {
        LogColliderError("This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix "
                         "it.",
                         __LINE__, GetInstanceID());
        return;
    }

    if (body)
    {
        // Any non-zero mode turns on continuous collision; mode 2 adds the dynamic-against-dynamic
        // flag, so mode 1 sets just the first.
        if (body->GetCollisionDetectionMode() != 0)
        {
            if (body->GetCollisionDetectionMode() == 2)
                desc.flags |= kKitShapeDynamicDynamicCCD;
            desc.continuousCollision = true;
        }
        body->Create(true);
        KitActor* actor = body->GetActor();
        if (!actor)
        {
            LogColliderError("Could not create actor. Maybe you are using too many colliders or rigidbodies in your "
                             "scene?",
                             __LINE__, GetInstanceID());
            return;
        }
        KitPose pose;
        if (GetRelativePose(GetTransform(), body->GetGameObject().GetComponent<Transform>(), pose))
        {
            desc.localPose = pose;
            m_Shape = kit->CreateShape(actor, desc);
        }
        // The actor's current mass is handed back in, so a new shape changes how the mass is
        // spread and not how much there is. Triggers skip this.
        if (!m_IsTrigger)
            kit->UpdateMassFromShapes(actor, 0.0f, kit->GetMass(actor));
        return;
    }

    // No user data is set on this actor, which is what later marks it as the collider's own. It
    // holds a single shape, hence index 0 below.
    KitActorDesc actorDesc;
    actorDesc.shapes.push_back(desc);
    KitActor* actor = kit->CreateActor(GetPhysicsScene(), actorDesc);
    if (!actor)
    {
        LogColliderError("Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?",
                         __LINE__, GetInstanceID());
        return;
    }
    m_Shape = kit->GetShape(actor, 0);
    // The actor description carries no pose, so the shape is moved to the transform only now.
    FetchPoseFromTransform();
    SupportedMessagesDidChange(GetGameObject().GetSupportedMessages());
}

// Poses ------------------------------------------------------------------------

bool Collider::GetRelativePose(Transform& self, Transform& parent, KitPose& out) const
{
    if (&self == &parent)
    {
        out = KitPose();
        return true;
    }
    // Gives the offset in world units, as neither pose has scale. A parent at x = 10 with scale 2
    // and a child at local x = 1 stands at world x = 12, so the result is x = 2.
    out = InversePose(RigidPose(parent)) * RigidPose(self);
    return !RefuseNonFinitePose(out);
}

bool Collider::GetRelativePoseWithCenter(Transform& self, Transform& parent, const Vector3f& center,
                                         KitPose& out) const
{
    KitPose pose;
    // TransformPoint applies the scale to the center, which RigidPose would miss. There is no
    // shortcut for self being the parent, because the center still offsets the shape.
    pose.position = self.TransformPoint(center);
    pose.rotation = self.GetRotation();
    out = InversePose(RigidPose(parent)) * pose;
    return !RefuseNonFinitePose(out);
}

void Collider::FetchPoseFromTransform()
{
    const KitPose pose = RigidPose(GetTransform());
    if (RefuseNonFinitePose(pose))
        return;
    GetPhysicsSDK()->SetShapeGlobalPose(m_Shape, pose);
}

void Collider::SetGlobalPoseWithCenter(const Vector3f& center)
{
    Transform& transform = GetTransform();
    KitPose pose;
    pose.position = transform.TransformPoint(center);
    pose.rotation = transform.GetRotation();
    if (RefuseNonFinitePose(pose))
        return;
    GetPhysicsSDK()->SetShapeGlobalPose(m_Shape, pose);
}

// The dimensions follow a scale change before the body's mass is shared out
// again, so that the mass sees the new size.
void Collider::TransformChanged(int mask)
{
    if (!m_Shape)
        return;
    // The search up the parents runs only on a parenting change. Re-creation can fail and leave no
    // shape, so m_Shape is tested again afterwards.
    if ((mask & Transform::kParentingChanged) && GetAttachedRigidbody() != FindNewAttachedRigidbody(nullptr))
        ReCreate();
    if (!m_Shape)
        return;
    if (mask & Transform::kScaleChanged)
        ScaleChanged();
    Rigidbody* body = GetAttachedRigidbody();
    if (!body)
    {
        FetchPoseFromTransform();
        return;
    }
    KitPose pose;
    if (GetRelativePose(GetTransform(), body->GetGameObject().GetComponent<Transform>(), pose))
        GetPhysicsSDK()->SetShapeLocalPose(m_Shape, pose);
    // When the body is on this same object, moving the transform carries both along and the mass
    // spread stays valid, so only a geometry or scale change counts. On a child object the shape
    // may have shifted against the body.
    if (body->GetGameObjectPtr() != GetGameObjectPtr() || (mask & kColliderGeometryChanged) ||
        (mask & Transform::kScaleChanged))
        UpdateRigidbodyMass();
}

AABB Collider::GetBounds() const
{
    if (!m_Shape)
        return AABB(GetTransform().GetPosition(), Vector3f::zero);
    return AABB::FromMinMax(GetPhysicsSDK()->GetShapeWorldBounds(m_Shape));
}

// Settings -----------------------------------------------------------------------

bool Collider::RefuseNonFinite(bool finite) const
{
    if (!finite)
        LogNonFiniteParameter(GetSourceFile(), __LINE__, GetInstanceID());
    return !finite;
}

bool Collider::RefuseNonFinitePose(const KitPose& pose) const
{
    const bool finite = IsFinitePose(pose);
    if (!finite)
        LogNonFiniteParameter(GetSourceFile(), __LINE__);
    return !finite;
}

void Collider::SetCenterField(Vector3f& field, const Vector3f& center)
{
    if (RefuseNonFinite(IsFinite(center)))
        return;
    field = center;
    // The mask has neither the parenting nor the scale bit, so the shape is re-posed without being
    // rebuilt or re-dimensioned.
    if (m_Shape)
        TransformChanged(kColliderGeometryChanged | Transform::kPositionChanged | Transform::kRotationChanged);
}

// Null means either no shape or a shape on the collider's own actor; callers that must tell them
// apart test m_Shape first.
Rigidbody* Collider::GetAttachedRigidbody() const
{
    if (!m_Shape)
        return nullptr;
    PhysicsKit& kit = *GetPhysicsSDK();
    return static_cast<Rigidbody*>(kit.GetActorUserData(kit.GetShapeActor(m_Shape)));
}

void Collider::UpdateRigidbodyMass()
{
    if (Rigidbody* body = GetAttachedRigidbody())
        body->UpdateMassDistribution();
}

uint16_t Collider::GetMaterialIndex() const
{
    Object* material = m_Material.Get();
    // The type is tested before the downcast, so a reference that resolves to some other object
    // falls back to index 0.
    if (!material || !material->IsDerivedFrom(PhysicMaterial::kClassID))
        return 0;
    return static_cast<uint16_t>(static_cast<PhysicMaterial*>(material)->GetMaterialIndex());
}

void Collider::SetMaterial(PPtr<PhysicMaterial> material)
{
    m_Material = material;
    if (m_Shape)
        GetPhysicsSDK()->SetShapeMaterial(m_Shape, GetMaterialIndex());
}

void Collider::SetIsTrigger(bool trigger)
{
    m_IsTrigger = trigger;
    if (!m_Shape)
        return;
    PhysicsKit& kit = *GetPhysicsSDK();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // Follows the same rule as FinishCreate: without a manager, raycasts hit triggers. Both flags
    // are written each time, so turning the trigger off also clears the raycast flag.
    const bool raycastsHitTriggers = !manager || manager->GetRaycastsHitTriggers();
    kit.SetShapeFlag(m_Shape, kKitShapeTrigger, trigger);
    kit.SetShapeFlag(m_Shape, kKitShapeDisableRaycasting, trigger && !raycastsHitTriggers);
    UpdateRigidbodyMass();
}

// Messages ---------------------------------------------------------------------

void Collider::OnLayersChanged()
{
    if (m_Shape)
        GetPhysicsSDK()->SetShapeGroup(m_Shape, static_cast<int>(GetGameObject().GetLayer()));
}

void Collider::SupportedMessagesDidChange(int mask)
{
    if (!m_Shape)
        return;
    PhysicsKit& kit = *GetPhysicsSDK();
    KitActor* actor = kit.GetShapeActor(m_Shape);
    // A body's actor is left alone here; only the collider's own actor takes its group from this
    // object's messages.
    if (!kit.GetActorUserData(actor))
        kit.SetActorGroup(actor, ActorGroupForSupportedMessages(mask));
}
