/*
 * Holds the work joints share: placing the anchor and axis in the frames of two actors, filling in
 * those actors and the break limits, and owning the kit joint's lifetime. A derived Create fills
 * its own settings and then calls FinishDescription, which brings the bodies up to date, releases
 * the kit joint if its actors changed and computes frames where needed. Loading and the setters
 * here run Create while the joint is active; deactivation and destruction end in Cleanup.
 */
#include "Runtime/Dynamics/Joint.h"

#include <cmath>
#include <limits>

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
constexpr const char* kJointSource = "Runtime/Dynamics/Joint";
constexpr float kLargestFloat = std::numeric_limits<float>::max();

float FiniteLimit(float limit)
{
    // Only positive infinity, the default that means unbreakable, is replaced, by the largest
    // finite float. Other values pass unchanged.
    return limit == INFINITY ? kLargestFloat : limit;
}
} // namespace

Vector3f WorldPointToActorFrame(const Transform& transform, const Vector3f& worldPoint)
{
    // The offset is only rotated back, since a full inverse point transform would also divide by
    // the scale. For an unrotated body at (1, 0, 0) with scale 2, the world point (3, 0, 0) gives
    // (2, 0, 0), not (1, 0, 0).
    return transform.InverseTransformDirection(worldPoint - transform.GetPosition());
}

float JointDegreesToRadians(float degrees)
{
    // The order of the operations fixes the rounding: 180 becomes 0.5, then 1, then 3.1415927.
    return degrees / 360.0f * 2.0f * 3.1415927f;
}

namespace Orvex
{
ORVEX_IMPLEMENT_ABSTRACT_OBJECT(Joint)

Joint::~Joint()
{
    Cleanup();
}

template <class TransferFunction>
void Joint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_ConnectedBody, "m_ConnectedBody", 2048);
    transfer.Transfer(m_Anchor, "m_Anchor", 2048);
    transfer.Transfer(m_Axis, "m_Axis", 2048);
}

void Joint::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    if (IsActive())
        Create();
    else
        Cleanup();
}

void Joint::Deactivate(int mode)
{
    Cleanup();
}

void Joint::CheckConsistency()
{
    Super::CheckConsistency();
    GameObject* gameObject = GetGameObjectPtr();
    Rigidbody* own = gameObject ? gameObject->QueryComponent<Rigidbody>() : nullptr;
    if (own && m_ConnectedBody.GetInstanceID() == own->GetInstanceID())
        m_ConnectedBody = PPtr<Rigidbody>();
    if (!IsFinite(m_Anchor))
        m_Anchor = Vector3f::zero;
    if (!IsFinite(m_Axis))
        m_Axis = Vector3f::xAxis;
}

void Joint::ResetDefaults()
{
    AABB bounds;
    GameObject* gameObject = GetGameObjectPtr();
    // The default anchor is at the top of the colliders' local bounds, with x and z left at 0: a
    // centre y of 0.5 and an extent y of 1 give (0, 1.5, 0).
    if (gameObject && CalculateColliderLocalBounds(*gameObject, bounds))
        m_Anchor = Vector3f(0.0f, bounds.m_Center.y + bounds.m_Extent.y, 0.0f);
    else
        m_Anchor = Vector3f::zero;
    m_Axis = Vector3f::xAxis;
}

void Joint::Cleanup()
{
    if (!m_NxJoint)
        return;
    if (PhysicsKit* kit = GetPhysicsSDK())
        kit->ReleaseJoint(m_NxJoint);
    // Clearing the pointer makes repeated calls harmless, which matters because FinishDescription
    // may clean up just before Create does.
    m_NxJoint = nullptr;
}

void Joint::SetBreakForce(float force)
{
    m_BreakForce = force;
    if (IsActive())
        Create();
}

void Joint::SetBreakTorque(float torque)
{
    m_BreakTorque = torque;
    if (IsActive())
        Create();
}

void Joint::SetConnectedBody(PPtr<Rigidbody> body)
{
    m_ConnectedBody = body;
    if (IsActive())
        Create();
}

Rigidbody* Joint::GetActiveConnectedBody() const
{
    Object* object = m_ConnectedBody.Get();
    // The type is checked before the cast because the reference yields a plain Object.
    auto* body = object && object->IsDerivedFrom(Rigidbody::kClassID) ? static_cast<Rigidbody*>(object) : nullptr;
    return body && body->IsActive() ? body : nullptr;
}

void Joint::GetGlobalFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    const Transform& transform = GetGameObject().GetComponent<Transform>();
    Vector3f localAxis = m_Axis;
    // The negated test also catches NaN. An axis shorter than about 0.003, whose squared length is
    // below 1e-5, has no usable direction and is replaced by the x axis.
    if (!(SqrMagnitude(localAxis) >= 1e-5f))
        localAxis = Vector3f::xAxis;
    anchor = transform.TransformPoint(m_Anchor);
    // The normal is at right angles to the axis and the anchor offset: anchor (0, 1, 0) with axis
    // (1, 0, 0) gives (0, 0, 1). A zero anchor gives a zero product, and the direction is then
    // left to OrthoNormalize.
    Vector3f localNormal = Cross(-m_Anchor, localAxis);
    OrthoNormalize(localAxis, localNormal);
    axis = transform.TransformDirection(localAxis);
    normal = transform.TransformDirection(localNormal);
}

// A connected body that is inactive is not the joint's second actor: the
// world is, and so the world frame is the second frame too.
void Joint::FillLocalFrames(KitRevoluteJointDesc& desc, int parts) const
{
    Vector3f anchor, axis, normal;
    GetGlobalFrame(anchor, axis, normal);
    // A null second transform stands for the world, whose frame takes the global values unchanged.
    const Transform* transforms[2] = {&GetGameObject().GetComponent<Transform>(), nullptr};
    if (Rigidbody* other = GetActiveConnectedBody())
        transforms[1] = &other->GetGameObject().GetComponent<Transform>();
    for (int i = 0; i < 2; ++i)
    {
        const Transform* transform = transforms[i];
        if (parts & kAnchors)
            desc.localAnchor[i] = transform ? WorldPointToActorFrame(*transform, anchor) : anchor;
        if (parts & kAxes)
        {
            desc.localAxis[i] = transform ? transform->InverseTransformDirection(axis) : axis;
            desc.localNormal[i] = transform ? transform->InverseTransformDirection(normal) : normal;
        }
    }
}

bool Joint::FinishDescription(KitRevoluteJointDesc& desc)
{
    desc.maxForce = FiniteLimit(m_BreakForce);
    desc.maxTorque = FiniteLimit(m_BreakTorque);
    desc.userData = this;
    Rigidbody* own = GetGameObject().QueryComponent<Rigidbody>();
    if (!own)
    {
        LogMessage("A joint needs a Rigidbody on its game object", 0, kJointSource, __LINE__, kLogModeError,
                   GetInstanceID());
        // A kit joint from a time when the body was still there must not outlive it.
        Cleanup();
        return false;
    }
    // The body is created and posed before its actor is read, so that the description names a
    // current actor placed where the Transform is.
    own->Create(true);
    own->SetPoseFromTransform();
    bool actorsChanged = false;
    if (desc.actors[0] != own->GetActor())
    {
        desc.actors[0] = own->GetActor();
        actorsChanged = true;
    }
    KitActor* otherActor = nullptr;
    if (Rigidbody* other = GetActiveConnectedBody())
    {
        other->Create(true);
        other->SetPoseFromTransform();
        otherActor = other->GetActor();
    }
    // A change of either actor releases the kit joint. That makes the test below recompute the
    // frames for the new pair and leads the caller to create a new joint.
    if (desc.actors[1] != otherActor)
    {
        desc.actors[1] = otherActor;
        Cleanup();
    }
    else if (actorsChanged)
    {
        Cleanup();
    }
    // A surviving joint keeps its frames when only its settings change. Recomputing them from the
    // present poses would make the bodies' current relative position the joint's new rest
    // position.
    if (!m_FramesInitialized || !m_NxJoint)
    {
        FillLocalFrames(desc, kAnchors | kAxes);
        m_FramesInitialized = true;
    }
    return true;
}
} // namespace Orvex
