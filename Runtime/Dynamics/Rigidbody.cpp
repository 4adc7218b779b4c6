// The body's life cycle, settings and transform following. Velocities,
// moves and forces are in RigidbodyForces.cpp.

#include "Runtime/Dynamics/Rigidbody.h"

#include <cmath>
#include <vector>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions.h"

// Keeps one kit actor in agreement with the component's fields and its game object's transform.
// OnAfterLoad builds the actor through Create, pushes the settings, takes the pose from the
// transform and files the body in a depth list, in that order. From then on OnTransformChanged
// carries transform moves to the actor while the physics step writes poses the other way, and the
// manager's transform-messages flag tells the two directions apart. A change of scene releases the
// actor and builds a new one from its saved state, so the colliders' shapes go with the old one.
ORVEX_IMPLEMENT_OBJECT(Rigidbody)

namespace
{
constexpr float kMinimumMass = 1e-7f;
constexpr float kDefaultAngularDrag = 0.05f;
// The wake counter of a body whose gravity is turned on again, or that is
// moved from outside the physics.
constexpr float kWakeCounter = 0.4f;
// A bit of the transform change mask: a kinematic body whose change carries it is moved through
// the next step without being teleported first.
constexpr int kTransformFromPhysicsAnimation = 0x10;

void SendToHierarchy(Transform& transform, const MessageIdentifier& message)
{
    MessageData data;
    transform.BroadcastMessageToHierarchy(message, data);
}
} // namespace

Rigidbody::Rigidbody(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode)
    , m_DepthNode(this)
{
}

Rigidbody::~Rigidbody()
{
    ReleaseActor(false);
}

void Rigidbody::InitializeClass()
{
    RegisterMessageCallback(
        kClassID, kOnTransformChanged,
        [](void* receiver, int, MessageData& data) {
            // The void pointer is turned back into an Object before the downcast, so the cast to
            // Rigidbody can adjust the address if the base requires it.
            static_cast<Rigidbody*>(static_cast<Object*>(receiver))->OnTransformChanged(data.GetInt());
        },
        kMessageParameterInt);
}

template <class TransferFunction>
void Rigidbody::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Mass, "m_Mass", 0x800);
    transfer.Transfer(m_Drag, "m_Drag", 0x800);
    transfer.Transfer(m_AngularDrag, "m_AngularDrag", 0x800);
    transfer.Transfer(m_UseGravity, "m_UseGravity", 0x800);
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Align();
    transfer.TransferWithTypeString(m_Constraints, "m_Constraints", "int", 0x400001);
    transfer.TransferWithTypeString(m_CollisionDetection, "m_CollisionDetection", "int");
}

Transform& Rigidbody::GetTransform() const
{
    return GetGameObject().GetComponent<Transform>();
}

// Life cycle ---------------------------------------------------------------------

void Rigidbody::Create(bool active)
{
    PhysicsKit* kit = GetPhysicsSDK();
    // An actor already in the wanted scene is kept, so repeated calls cost nothing and do not
    // disturb the colliders.
    if (!kit || (m_Actor && m_InMainScene == active))
        return;
    KitBodyDesc body;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    body.solverIterationCount = manager ? manager->GetSolverIterationCount() : body.solverIterationCount;
    if (m_Actor)
    {
        // Must come before the release, which destroys the actor. The new actor then starts from
        // this saved state and not from the fields.
        kit->SaveBodyToDesc(m_Actor, body);
        ReleaseActor(true);
    }
    else
    {
        // A new actor has no shapes to derive an inertia from, so it starts with the same unit
        // inertia UpdateMassDistribution uses for a body without solid shapes.
        body.massSpaceInertia = Vector3f::one;
        body.mass = m_Mass;
        body.linearDamping = m_Drag;
        body.angularDamping = m_AngularDrag;
        // Stored constraints may hold any bits: only the freeze flags reach the body.
        body.flags = (m_UseGravity ? 0u : kKitBodyDisableGravity) | (m_IsKinematic ? kKitBodyKinematic : 0u) |
                     (static_cast<uint32_t>(m_Constraints) & kKitBodyFreezeAll);
    }
    KitActorDesc actor;
    actor.body = &body;
    actor.userData = this;
    m_Actor = kit->CreateActor(active ? GetPhysicsScene() : GetInactivePhysicsScene(), actor);
    // Stays false when the kit could not create the actor. UpdateInterpolationRecord below reads
    // it through IsInMainScene, so it has to be set first.
    m_InMainScene = active && m_Actor;
    if (m_Actor && active)
        SupportedMessagesDidChange(GetGameObject().GetSupportedMessages());
    UpdateInterpolationRecord();
}

void Rigidbody::ReleaseActor(bool recreateColliders)
{
    if (m_Actor)
    {
        PhysicsKit& kit = *GetPhysicsSDK();
        // The list is complete before the first Cleanup, so the index walk over the actor's shapes
        // does not depend on what Cleanup does to them.
        std::vector<Collider*> colliders;
        const int shapeCount = kit.GetShapeCount(m_Actor);
        colliders.reserve(shapeCount);
        for (int i = 0; i < shapeCount; ++i)
            colliders.push_back(static_cast<Collider*>(kit.GetShapeUserData(kit.GetShape(m_Actor, i))));
        for (Collider* collider : colliders)
            collider->Cleanup();
        kit.ReleaseActor(m_Actor);
        m_Actor = nullptr;
        m_InMainScene = false;
        if (recreateColliders)
        {
            // Runs after m_Actor is cleared: a collider that asks this body for its actor now gets
            // null, not the released one.
            for (Collider* collider : colliders)
                collider->RecreateIgnoring(this);
        }
        // The step passes the actor of each record's body to the kit, so a record must not outlive
        // the actor.
        delete m_Interpolation;
        m_Interpolation = nullptr;
        m_AppliedCollisionDetection = m_CollisionDetection;
    }
    m_DepthNode.Unlink();
}

void Rigidbody::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    const bool active = IsActive();
    Create(active);
    // Create copies the fields only into a first actor. One that was kept, or rebuilt from its
    // saved state, would miss values changed in the fields since, so the setters push them again.
    if (!(mode & kAfterLoadFromDisk))
    {
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        SetDrag(m_Drag);
        SetAngularDrag(m_AngularDrag);
        SetUseGravity(m_UseGravity);
        SetCollisionDetectionMode(m_CollisionDetection);
        SetConstraints(m_Constraints);
    }
    UpdateInterpolationRecord();
    // Has to follow SetIsKinematic, which clears m_TransformDriven; this call sets it again for a
    // kinematic body.
    if (active)
        SetPoseFromTransform();
    // The write-back passes over bodies with this flag, so a dynamic body that kept it would
    // simulate without its transform ever following.
    if (!GetIsKinematic())
        m_TransformDriven = false;
    if (mode & kAfterLoadActivated)
        SendToHierarchy(GetTransform(), kForceRecreateCollider);
    UpdateDepth();
}

void Rigidbody::Deactivate(int mode)
{
    // A game object about to be destroyed gets no replacement actor in the inactive scene; the
    // destructor releases the present one.
    if (mode != kWillDestroyGameObjectDeactivate)
        Create(false);
    // When Create was passed over, the actor is still in the main scene, and without this the step
    // would go on writing to the transform of a dying object.
    m_DepthNode.Unlink();
}

void Rigidbody::CheckConsistency()
{
    Super::CheckConsistency();
    // Written as a negated comparison so that NaN fails it too: 0, -3 and NaN all become 1e-7.
    if (!(m_Mass > kMinimumMass))
        m_Mass = kMinimumMass;
    // Data read from a file may hold anything: a non-finite drag would
    // spread into the simulation.
    if (!std::isfinite(m_Drag))
        m_Drag = 0.0f;
    if (!std::isfinite(m_AngularDrag))
        m_AngularDrag = kDefaultAngularDrag;
}

void Rigidbody::ResetDefaults()
{
    if (m_Actor)
    {
        SetMass(1.0f);
        SetAngularDrag(kDefaultAngularDrag);
        SetDrag(0.0f);
        SetConstraints(0);
        SetIsKinematic(false);
        SetUseGravity(true);
        SetCollisionDetectionMode(0);
    }
    else
    {
        m_Mass = 1.0f;
        m_AngularDrag = kDefaultAngularDrag;
        m_Drag = 0.0f;
        m_Constraints = 0;
        m_IsKinematic = false;
        m_UseGravity = true;
        m_CollisionDetection = 0;
        m_AppliedCollisionDetection = 0;
    }
    m_Interpolate = kNoInterpolation;
}

void Rigidbody::UpdateDepth()
{
    // Unlinking first keeps the body in at most one depth list when its depth has changed.
    m_DepthNode.Unlink();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager && IsInMainScene())
    {
        // The write-back uses this pointer directly instead of looking up the component, so it
        // must be set before the node is linked.
        m_DepthNode.transform = &GetTransform();
        manager->AddBodyToDepthList(m_DepthNode.transform->GetDepth(), m_DepthNode);
    }
}

void Rigidbody::UpdateInterpolationRecord()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (m_Interpolate != kNoInterpolation && IsInMainScene() && manager)
    {
        // An existing record is kept, and with it the previous pose that the interpolation pass
        // blends from.
        if (!m_Interpolation)
        {
            m_Interpolation = new InterpolationRecord();
            m_Interpolation->body = this;
            manager->GetInterpolationList().PushBack(*m_Interpolation);
        }
        return;
    }
    delete m_Interpolation;
    m_Interpolation = nullptr;
}

void Rigidbody::SupportedMessagesDidChange(int mask)
{
    if (m_Actor)
        GetPhysicsSDK()->SetActorGroup(m_Actor, ActorGroupForSupportedMessages(mask));
}

// Settings ---------------------------------------------------------------------------

void Rigidbody::SetMass(float mass)
{
    if (RefuseNonFinite(std::isfinite(mass)))
        return;
    m_Mass = mass;
    UpdateMassDistribution();
}

void Rigidbody::UpdateMassDistribution()
{
    if (!m_Actor)
        return;
    PhysicsKit& kit = *GetPhysicsSDK();
    const int shapeCount = kit.GetShapeCount(m_Actor);
    for (int i = 0; i < shapeCount; ++i)
    {
        // One solid shape is enough to let the kit derive the distribution from the shapes with
        // m_Mass as the total. A body with triggers alone falls through to the lines below: with
        // mass 5 it gets mass 5, its centre at the actor's origin and inertia (1, 1, 1).
        if (!kit.GetShapeFlag(kit.GetShape(m_Actor, i), kKitShapeTrigger))
        {
            kit.UpdateMassFromShapes(m_Actor, 0.0f, m_Mass);
            return;
        }
    }
    kit.SetMass(m_Actor, m_Mass);
    kit.SetCMassOffsetLocalPosition(m_Actor, Vector3f::zero);
    kit.SetMassSpaceInertiaTensor(m_Actor, Vector3f::one);
}

void Rigidbody::SetDrag(float drag)
{
    if (RefuseNonFinite(std::isfinite(drag)))
        return;
    m_Drag = drag;
    if (m_Actor)
        GetPhysicsSDK()->SetLinearDamping(m_Actor, drag);
}

void Rigidbody::SetAngularDrag(float drag)
{
    if (RefuseNonFinite(std::isfinite(drag)))
        return;
    m_AngularDrag = drag;
    if (m_Actor)
        GetPhysicsSDK()->SetAngularDamping(m_Actor, drag);
}

void Rigidbody::SetUseGravity(bool use)
{
    m_UseGravity = use;
    if (!m_Actor)
        return;
    PhysicsKit& kit = *GetPhysicsSDK();
    if (use)
    {
        kit.ClearBodyFlag(m_Actor, kKitBodyDisableGravity);
        // A body that fell asleep while weightless would otherwise hang in place.
        kit.WakeUp(m_Actor, kWakeCounter);
    }
    else
    {
        kit.RaiseBodyFlag(m_Actor, kKitBodyDisableGravity);
    }
}

void Rigidbody::SetConstraints(int constraints)
{
    m_Constraints = constraints & kKitBodyFreezeAll;
    if (!m_Actor)
        return;
    PhysicsKit& kit = *GetPhysicsSDK();
    // Raising flags cannot remove old ones, so all six are cleared first: going from 0x0E to 0x02
    // has to drop 0x0C.
    kit.ClearBodyFlag(m_Actor, kKitBodyFreezeAll);
    kit.RaiseBodyFlag(m_Actor, static_cast<uint32_t>(m_Constraints));
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Actor)
    {
        PhysicsKit& kit = *GetPhysicsSDK();
        if (kinematic)
            kit.RaiseBodyFlag(m_Actor, kKitBodyKinematic);
        else
            kit.ClearBodyFlag(m_Actor, kKitBodyKinematic);
    }
    UpdateInterpolationRecord();
    m_TransformDriven = false;
}

bool Rigidbody::GetIsKinematic() const
{
    // After a load the field may already differ from the actor until SetIsKinematic runs; the flag
    // is what the simulation acts on.
    return m_Actor ? GetPhysicsSDK()->ReadBodyFlag(m_Actor, kKitBodyKinematic) : m_IsKinematic;
}

void Rigidbody::SetCollisionDetectionMode(int mode)
{
    // Compared with the applied mode because loading overwrites m_CollisionDetection: OnAfterLoad
    // passes that very field, and a comparison with it would never find a change.
    if (mode == m_AppliedCollisionDetection)
        return;
    m_CollisionDetection = mode;
    m_AppliedCollisionDetection = mode;
    if (!m_Actor)
        return;
    PhysicsKit& kit = *GetPhysicsSDK();
    // Collected first, since ReCreate replaces shapes on the actor being walked.
    std::vector<Collider*> colliders;
    for (int i = 0; i < kit.GetShapeCount(m_Actor); ++i)
        colliders.push_back(static_cast<Collider*>(kit.GetShapeUserData(kit.GetShape(m_Actor, i))));
    for (Collider* collider : colliders)
        collider->ReCreate();
}

void Rigidbody::SetInterpolation(int interpolation)
{
    m_Interpolate = static_cast<uint8_t>(interpolation);
    UpdateInterpolationRecord();
}

// Following the transform -----------------------------------------------------------

void Rigidbody::SetPoseFromTransform()
{
    if (!m_Actor)
        return;
    KitPose pose;
    GetTransform().GetPositionAndRotation(pose.position, pose.rotation);
    if (RefuseNonFinite(IsFinitePose(pose)))
        return;
    PhysicsKit& kit = *GetPhysicsSDK();
    kit.SetGlobalPose(m_Actor, pose);
    if (GetIsKinematic())
    {
        // The same pose is also given as the move target, so the next step leaves the body where
        // it was just put.
        kit.MoveGlobalPose(m_Actor, pose);
        m_TransformDriven = true;
    }
}

// Both parts when position and rotation changed or the scale did; else the
// one that changed; a parent change alone moves nothing.
Rigidbody::PoseParts Rigidbody::PosePartsOf(int mask)
{
    const bool position = (mask & Transform::kPositionChanged) != 0;
    const bool rotation = (mask & Transform::kRotationChanged) != 0;
    // A scale change alone answers {true, true}, a rotation alone {false, true}, and a parent
    // change alone {false, false}, on which OnTransformChanged returns.
    if ((position && rotation) || (mask & Transform::kScaleChanged))
        return {true, true};
    return {position && !rotation, rotation};
}

// While the physics writes poses back, an awake simulated body ignores the
// change (it is its own pose); a sleeping one follows a parent that moved,
// and stays asleep.
void Rigidbody::OnTransformChanged(int mask)
{
    if (!m_Actor)
        return;
    PhysicsKit& kit = *GetPhysicsSDK();
    const bool kinematic = GetIsKinematic();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    const bool fromPhysics = manager && !manager->GetTransformMessagesEnabled();
    // The interpolation pass also runs with the messages off. Without this return its blended
    // display pose would be fed back into the simulation.
    if (fromPhysics && !kinematic && !kit.IsSleeping(m_Actor))
        return;
    const PoseParts parts = PosePartsOf(mask);
    if (!parts.position && !parts.rotation)
        return;
    KitPose pose;
    GetTransform().GetPositionAndRotation(pose.position, pose.rotation);
    if (RefuseNonFinite(IsFinitePose(pose)))
        return;
    if (kinematic)
    {
        if (!(mask & kTransformFromPhysicsAnimation))
            TeleportActor(parts, pose);
        MoveActorKinematically(parts, pose);
        // Tells the step not to write the actor's pose over the transform that is now leading.
        m_TransformDriven = true;
        return;
    }
    TeleportActor(parts, pose);
    // The interpolation pass would otherwise blend from the pose before the teleport: moved from x
    // = 0 to x = 10, at t = 0.5 the transform would be pulled back to 5. The next fixed step
    // clears the mark and records a new previous pose.
    if (m_Interpolation)
        m_Interpolation->skip = true;
    if (!fromPhysics)
        kit.WakeUp(m_Actor, kWakeCounter);
}
