// What scripts, constant forces and network synchronisation do to a body:
// velocities, teleports and kinematic moves, forces and explosions. Every
// value is checked before it reaches the kit: a NaN or infinity would
// spread through the whole simulation.

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Dynamics/Rigidbody.h"

namespace
{
// Wake counter given to the kit after a teleport; the kinematic path in PlaceFromOutside returns
// before it is used.
constexpr float kTeleportWakeCounter = 0.4f;

// Clamps each axis on its own, so a point inside the box comes back unchanged and its distance is
// zero. For a box from (0,0,0) to (2,2,2), the point (3,1,-1) gives (2,1,0).
Vector3f ClosestPointInBox(const AABBMinMax& box, const Vector3f& point)
{
    return Min(Max(point, box.min), box.max);
}
} // namespace

// Takes the outcome of the test, not the value, so one call can cover several parameters and log
// once. True means the caller must drop the request.
bool Rigidbody::RefuseNonFinite(bool finite) const
{
    if (!finite)
        LogNonFiniteParameter(kSourceFile, __LINE__, GetInstanceID());
    return !finite;
}

// Null when there is no actor or the body is kinematic. The force methods take null as nothing to
// do, so a force on a kinematic body is dropped without a message.
PhysicsKit* Rigidbody::GetForceKit() const
{
    return m_Actor && !GetIsKinematic() ? GetPhysicsSDK() : nullptr;
}

void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    // The value is tested before the actor, so a bad velocity is logged even for a body that has
    // no actor yet.
    if (!RefuseNonFinite(IsFinite(velocity)) && m_Actor)
        GetPhysicsSDK()->SetLinearVelocity(m_Actor, velocity);
}

Vector3f Rigidbody::GetVelocity() const
{
    return m_Actor ? GetPhysicsSDK()->GetLinearVelocity(m_Actor) : Vector3f::zero;
}

void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    if (!RefuseNonFinite(IsFinite(velocity)) && m_Actor)
        GetPhysicsSDK()->SetAngularVelocity(m_Actor, velocity);
}

Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Actor ? GetPhysicsSDK()->GetAngularVelocity(m_Actor) : Vector3f::zero;
}

Vector3f Rigidbody::GetPosition() const
{
    // Read from the kit's actor, not from the Transform; without an actor the answer is the
    // origin, wherever the object stands.
    return m_Actor ? GetPhysicsSDK()->GetGlobalPose(m_Actor).position : Vector3f::zero;
}

Quaternionf Rigidbody::GetRotation() const
{
    // Identity, not a zero quaternion, so callers get a usable rotation even without an actor.
    return m_Actor ? GetPhysicsSDK()->GetGlobalPose(m_Actor).rotation : Quaternionf::identity;
}

// Moves -----------------------------------------------------------------------------

void Rigidbody::TeleportActor(PoseParts parts, const KitPose& pose)
{
    // Needs an actor, which PlaceFromOutside has checked. Just the parts asked for are written,
    // because the other half of the pose may be filler: SetPosition passes an identity rotation
    // that must not reach the body.
    PhysicsKit& kit = *GetPhysicsSDK();
    if (parts.position && parts.rotation)
        kit.SetGlobalPose(m_Actor, pose);
    else if (parts.rotation)
        kit.SetGlobalOrientation(m_Actor, pose.rotation);
    else if (parts.position)
        kit.SetGlobalPosition(m_Actor, pose.position);
}

void Rigidbody::MoveActorKinematically(PoseParts parts, const KitPose& pose)
{
    // Picks the parts as TeleportActor does, but goes through the kit's Move calls, which
    // PlaceFromOutside uses for kinematic bodies.
    PhysicsKit& kit = *GetPhysicsSDK();
    if (parts.position && parts.rotation)
        kit.MoveGlobalPose(m_Actor, pose);
    else if (parts.rotation)
        kit.MoveGlobalOrientation(m_Actor, pose.rotation);
    else if (parts.position)
        kit.MoveGlobalPosition(m_Actor, pose.position);
}

void Rigidbody::PlaceFromOutside(PoseParts parts, const KitPose& pose, bool teleportKinematic, bool resetInterpolation)
{
    if (!m_Actor)
        return;
    if (GetIsKinematic())
    {
        // SetPosition and SetRotation do both steps on a kinematic body: the teleport puts it
        // there at once, and the move then gets the same pose, so the two agree. MovePosition and
        // MoveRotation skip the teleport.
        if (teleportKinematic)
            TeleportActor(parts, pose);
        MoveActorKinematically(parts, pose);
        m_TransformDriven = false;
        return;
    }
    // Asked for by SetPosition and SetRotation; MovePosition and MoveRotation leave the flag as it
    // is.
    if (resetInterpolation && m_Interpolation)
        m_Interpolation->skip = true;
    // A body that is not kinematic is teleported even by MovePosition and MoveRotation, then
    // woken.
    TeleportActor(parts, pose);
    GetPhysicsSDK()->WakeUp(m_Actor, kTeleportWakeCounter);
}

void Rigidbody::SetPosition(const Vector3f& position)
{
    if (!RefuseNonFinite(IsFinite(position)))
        PlaceFromOutside(kPositionOnly, {position, Quaternionf::identity}, true, true);
}

void Rigidbody::SetRotation(const Quaternionf& rotation)
{
    // Finiteness is tested on the raw input, before NormalizeOrIdentity could hide a bad value
    // behind an identity. The zero position is filler that kRotationOnly keeps from being applied.
    if (!RefuseNonFinite(IsFiniteQuaternion(rotation)))
        PlaceFromOutside(kRotationOnly, {Vector3f::zero, NormalizeOrIdentity(rotation)}, true, true);
}

void Rigidbody::MovePosition(const Vector3f& position)
{
    if (!RefuseNonFinite(IsFinite(position)))
        PlaceFromOutside(kPositionOnly, {position, Quaternionf::identity}, false, false);
}

void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
    if (!RefuseNonFinite(IsFiniteQuaternion(rotation)))
        PlaceFromOutside(kRotationOnly, {Vector3f::zero, NormalizeOrIdentity(rotation)}, false, false);
}

// Forces -----------------------------------------------------------------------------

void Rigidbody::AddForce(const Vector3f& force, int mode)
{
    if (RefuseNonFinite(IsFinite(force)))
        return;
    if (PhysicsKit* kit = GetForceKit())
        kit->AddForce(m_Actor, force, mode, false);
}

void Rigidbody::AddRelativeForce(const Vector3f& force, int mode)
{
    if (RefuseNonFinite(IsFinite(force)))
        return;
    // The last argument is what sets this apart from AddForce: true makes the kit take the force
    // in the body's own axes.
    if (PhysicsKit* kit = GetForceKit())
        kit->AddForce(m_Actor, force, mode, true);
}

void Rigidbody::AddTorque(const Vector3f& torque, int mode)
{
    if (RefuseNonFinite(IsFinite(torque)))
        return;
    if (PhysicsKit* kit = GetForceKit())
        kit->AddTorque(m_Actor, torque, mode, false);
}

void Rigidbody::AddRelativeTorque(const Vector3f& torque, int mode)
{
    if (RefuseNonFinite(IsFinite(torque)))
        return;
    if (PhysicsKit* kit = GetForceKit())
        kit->AddTorque(m_Actor, torque, mode, true);
}

void Rigidbody::AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode)
{
    if (RefuseNonFinite(IsFinite(force) && IsFinite(position)))
        return;
    if (PhysicsKit* kit = GetForceKit())
        kit->AddForceAtPosition(m_Actor, force, position, mode);
}

Vector3f Rigidbody::ClosestPointOnBody(const Vector3f& point, float& sqrDistance) const
{
    // Without an actor the point counts as its own nearest point, at distance zero.
    if (!m_Actor)
    {
        sqrDistance = 0.0f;
        return point;
    }
    PhysicsKit& kit = *GetPhysicsSDK();
    const int shapeCount = kit.GetShapeCount(m_Actor);
    // A body without shapes is treated as a single point at its center of mass.
    if (shapeCount == 0)
    {
        const Vector3f center = kit.GetCMassGlobalPosition(m_Actor);
        sqrDistance = SqrMagnitude(center - point);
        return center;
    }
    // Starting from infinity lets the first shape with a finite distance win.
    Vector3f best = point;
    sqrDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < shapeCount; ++i)
    {
        // Measures to the shape's world bounds, not its surface, so the answer can be too near.
        // For a sphere of radius 1 at the origin and the point (2,2,0), the box gives (1,1,0) at
        // about 1.41, while the surface is about 1.83 away.
        const Vector3f candidate = ClosestPointInBox(kit.GetShapeWorldBounds(kit.GetShape(m_Actor, i)), point);
        const float distance = SqrMagnitude(candidate - point);
        // Strictly less, so on a tie the earlier shape is kept.
        if (distance < sqrDistance)
        {
            sqrDistance = distance;
            best = candidate;
        }
    }
    return best;
}

// The force falls off with the distance from the explosion to the body's
// nearest point; an upwards modifier moves the point the force pushes from
// below the explosion, which lifts what it throws.
void Rigidbody::AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier, int mode)
{
    // The finiteness test comes first so that bad input is logged for kinematic bodies too; the
    // kit test then saves the search over the shapes.
    if (RefuseNonFinite(std::isfinite(force) && IsFinite(position) && std::isfinite(radius) &&
                        std::isfinite(upwardsModifier)) ||
        !GetForceKit())
        return;
    const Vector3f lowered = position - Vector3f(0.0f, upwardsModifier, 0.0f);
    float sqrDistance;
    // The distance for the falloff is measured from the real explosion position, so the upwards
    // modifier changes the direction of the push but not its strength.
    Vector3f point = ClosestPointOnBody(position, sqrDistance);
    if (upwardsModifier != 0.0f)
    {
        float ignored;
        point = ClosestPointOnBody(lowered, ignored);
    }
    // At distance 2 with radius 8 the factor is 1 - 0.25 = 0.75, and from the radius outwards it
    // is 0. A radius of 1e-5 or less, negative ones included, turns the falloff off and gives the
    // full force.
    const float falloff = radius > 1e-5f ? 1.0f - std::clamp(std::sqrt(sqrDistance) / radius, 0.0f, 1.0f) : 1.0f;
    Vector3f direction = point - lowered;
    const float length = Magnitude(direction);
    // When the lowered point lies inside the bounds, the nearest point is that point itself and
    // the length is 0; the body is then pushed straight up instead of dividing by zero.
    direction = length > 1e-5f ? direction / length : Vector3f::yAxis;
    AddForceAtPosition(direction * force * falloff, point, mode);
}
