// The Bullet kit's revolute joints: a btGeneric6DofSpring2Constraint whose
// frames put the hinge axis on X and the normal on Y, with the linear axes
// and the two other angles locked. The limit, motor and spring act on the
// angle about X. Break limits become an impulse threshold per step.

#include <algorithm>

#include "Runtime/Dynamics/BulletKit.h"

namespace
{
// Bullet numbers this constraint's axes 0 to 2 for sliding and 3 to 5 for turning, so 3 is the
// turn about the frame's X, and 4 and 5 are the angles that ApplySettings locks.
constexpr int kHingeAngle = 3;

btTransform ActorFrame(const KitRevoluteJointDesc& desc, int index)
{
    const Vector3f& axis = desc.localAxis[index];
    const Vector3f& normal = desc.localNormal[index];
    // Axis and normal must be unit length and perpendicular, or the basis below is no rotation.
    const Vector3f binormal = Cross(axis, normal);
    // btMatrix3x3 takes its values row by row, so the three vectors become the columns. Axis
    // (0,0,1) and normal (1,0,0) give binormal (0,1,0), and the frame's X then maps to (0,0,1).
    btMatrix3x3 basis(axis.x, normal.x, binormal.x, axis.y, normal.y, binormal.y, axis.z, normal.z, binormal.z);
    return btTransform(basis, ToBullet(desc.localAnchor[index]));
}

// A body's frame in its centre-of-mass frame; a static actor's or the
// world's in world space.
btTransform ConstraintFrame(const KitRevoluteJointDesc& desc, int index)
{
    const btTransform frame = ActorFrame(desc, index);
    const KitActor* actor = desc.actors[index];
    // No actor means the world, so the description's anchor and axes are already in world space.
    if (!actor)
        return frame;
    // Bullet places a body by its centre of mass. With that centre at (0,1,0) in the actor and no
    // rotation, an anchor at (0,3,0) becomes (0,2,0).
    if (actor->body)
        return ToBullet(InversePose(actor->massLocalPose)) * frame;
    return ToBullet(actor->staticPose) * frame;
}

// Must choose by the same test as ConstraintFrame: the fixed body stands at the identity, which is
// why the frame of a side without a body has to be in world space.
btRigidBody& ConstraintBody(const KitRevoluteJointDesc& desc, int index)
{
    const KitActor* actor = desc.actors[index];
    return actor && actor->body ? *actor->body : btTypedConstraint::getFixedBody();
}

// Writes every setting, including those whose flag is off, so that loading a description over an
// earlier one leaves nothing of the old one behind.
void ApplySettings(KitJoint& joint)
{
    btGeneric6DofSpring2Constraint& c = *joint.constraint;
    const KitRevoluteJointDesc& desc = joint.desc;
    // Equal lower and upper limits lock an axis.
    for (int axis = 0; axis < 3; ++axis)
        c.setLimit(axis, 0.0f, 0.0f);
    c.setLimit(4, 0.0f, 0.0f);
    c.setLimit(5, 0.0f, 0.0f);
    if (desc.flags & kKitRevoluteLimitEnabled)
    {
        c.setLimit(kHingeAngle, desc.limit.low.value, desc.limit.high.value);
        // Bullet has one bounce value per axis, so the larger restitution serves both ends: 0.2
        // and 0.5 give 0.5.
        c.setBounce(kHingeAngle, std::max(desc.limit.low.restitution, desc.limit.high.restitution));
    }
    else
    {
        // Bullet leaves an axis free whose lower limit is above its upper one.
        c.setLimit(kHingeAngle, 1.0f, -1.0f);
    }
    const bool motor = (desc.flags & kKitRevoluteMotorEnabled) != 0;
    c.enableMotor(kHingeAngle, motor);
    c.setTargetVelocity(kHingeAngle, desc.motor.velTarget);
    c.setMaxMotorForce(kHingeAngle, desc.motor.maxForce);
    const bool spring = (desc.flags & kKitRevoluteSpringEnabled) != 0;
    c.enableSpring(kHingeAngle, spring);
    c.setStiffness(kHingeAngle, desc.spring.spring);
    c.setDamping(kHingeAngle, desc.spring.damper);
    c.setEquilibriumPoint(kHingeAngle, desc.spring.targetValue);
}

bool HasDynamicActor(const KitRevoluteJointDesc& desc)
{
    return (desc.actors[0] && desc.actors[0]->body) || (desc.actors[1] && desc.actors[1]->body);
}

// A sleeping body is not simulated, so new joint settings would have no visible effect on it until
// something else woke it.
void WakeActors(const KitRevoluteJointDesc& desc)
{
    for (KitActor* actor : desc.actors)
    {
        if (actor && actor->body)
            actor->body->activate(true);
    }
}

void Unbind(KitJoint& joint)
{
    if (joint.constraint)
    {
        // ReportJointBreaks has already taken a broken joint's constraint out of the world, so
        // removal is for simulating joints. It must come before the reset, because the world holds
        // a bare pointer.
        if (joint.state == kKitJointSimulating)
            joint.scene->world->removeConstraint(joint.constraint.get());
        joint.constraint.reset();
    }
    joint.state = kKitJointUnbound;
}
} // namespace

KitJoint* BulletPhysicsKit::CreateRevoluteJoint(KitScene* scene, const KitRevoluteJointDesc& desc)
{
    const bool actorsInScene = std::all_of(std::begin(desc.actors), std::end(desc.actors),
                                           [scene](const KitActor* actor) { return !actor || actor->scene == scene; });
    // Null actors pass the scene test as the world, but at least one side needs a body for the
    // constraint to move.
    if (!desc.IsValid() || !HasDynamicActor(desc) || !actorsInScene || desc.actors[0] == desc.actors[1])
    {
        Report(kKitErrorInvalidParameter, "CreateRevoluteJoint: the joint description is not valid", __LINE__);
        return nullptr;
    }
    auto joint = std::make_unique<KitJoint>();
    joint->scene = scene;
    joint->desc = desc;
    // The constraint keeps references to both bodies, so ReleaseJointsOf has to drop it before
    // either body is destroyed.
    joint->constraint = std::make_unique<btGeneric6DofSpring2Constraint>(
        ConstraintBody(desc, 0), ConstraintBody(desc, 1), ConstraintFrame(desc, 0), ConstraintFrame(desc, 1));
    // ReportJointBreaks calls getAppliedImpulse, which asserts in Bullet that feedback is on.
    joint->constraint->enableFeedback(true);
    ApplySettings(*joint);
    // The true turns off collision between the two linked bodies.
    scene->world->addConstraint(joint->constraint.get(), true);
    WakeActors(desc);
    // The scene owns the joint. The list holds pointers, so the returned address stays valid when
    // the list grows.
    scene->joints.push_back(std::move(joint));
    return scene->joints.back().get();
}

void BulletPhysicsKit::ReleaseJoint(KitJoint* joint)
{
    KitScene& scene = *joint->scene;
    // The constraint has to leave the world before the erase destroys the joint. The caller's
    // pointer is dead afterwards.
    Unbind(*joint);
    scene.joints.erase(std::remove_if(scene.joints.begin(), scene.joints.end(),
                                      [joint](const std::unique_ptr<KitJoint>& entry) { return entry.get() == joint; }),
                       scene.joints.end());
}

int BulletPhysicsKit::GetJointState(KitJoint* joint) const
{
    return joint->state;
}

void BulletPhysicsKit::SaveJointToDesc(KitJoint* joint, KitRevoluteJointDesc& desc) const
{
    desc = joint->desc;
}

bool BulletPhysicsKit::LoadJointFromDesc(KitJoint* joint, const KitRevoluteJointDesc& desc)
{
    // A constraint's bodies are fixed when it is built, so a load may change anything but the
    // actors. Requiring the simulating state also rules out joints whose constraint Unbind has
    // dropped.
    if (!desc.IsValid() || desc.actors[0] != joint->desc.actors[0] || desc.actors[1] != joint->desc.actors[1] ||
        joint->state != kKitJointSimulating)
    {
        Report(kKitErrorInvalidParameter, "LoadJointFromDesc: the joint description is not valid", __LINE__);
        return false;
    }
    // Stored first, because ApplySettings reads the joint's own copy.
    joint->desc = desc;
    joint->constraint->setFrames(ConstraintFrame(desc, 0), ConstraintFrame(desc, 1));
    ApplySettings(*joint);
    WakeActors(desc);
    return true;
}

// Unbinds the actor's joints but leaves them in the scene's list, so pointers held by callers stay
// good until ReleaseJoint. Call it while the actor still has its scene and body.
void ReleaseJointsOf(KitActor& actor)
{
    for (std::unique_ptr<KitJoint>& joint : actor.scene->joints)
    {
        KitRevoluteJointDesc& desc = joint->desc;
        if (desc.actors[0] != &actor && desc.actors[1] != &actor)
            continue;
        Unbind(*joint);
        // Clears just the side that named this actor; the other side keeps its entry.
        for (KitActor*& entry : desc.actors)
            entry = entry == &actor ? nullptr : entry;
    }
}

// Recomputes both frames from the stored description, for use after an actor's mass centre or
// static pose has changed, since ConstraintFrame builds on both.
void UpdateJointFrames(KitActor& actor)
{
    for (std::unique_ptr<KitJoint>& joint : actor.scene->joints)
    {
        const KitRevoluteJointDesc& desc = joint->desc;
        if (joint->constraint && (desc.actors[0] == &actor || desc.actors[1] == &actor))
            joint->constraint->setFrames(ConstraintFrame(desc, 0), ConstraintFrame(desc, 1));
    }
}

// A force limit over a step is the impulse limit of that step.
void SetJointBreakThresholds(KitScene& scene, float dt)
{
    for (std::unique_ptr<KitJoint>& joint : scene.joints)
    {
        // Bullet has a single threshold per constraint, so the smaller limit counts: force 100 and
        // torque 40 at a step of 0.02 give 0.8. The value depends on dt, so it must be set again
        // when the step changes.
        if (joint->state == kKitJointSimulating)
            joint->constraint->setBreakingImpulseThreshold(std::min(joint->desc.maxForce, joint->desc.maxTorque) * dt);
    }
}

// Bullet disables a constraint whose impulse passed its threshold; the
// report decides whether the joint goes.
void ReportJointBreaks(KitScene& scene)
{
    // Gathered first, because ReleaseJoint erases from the list that this loop walks.
    std::vector<KitJoint*> broken;
    for (std::unique_ptr<KitJoint>& joint : scene.joints)
    {
        if (joint->state == kKitJointSimulating && !joint->constraint->isEnabled())
            broken.push_back(joint.get());
    }
    for (KitJoint* joint : broken)
    {
        const float impulse = joint->constraint->getAppliedImpulse();
        scene.world->removeConstraint(joint->constraint.get());
        // Set before the report runs, so that a release from here on does not remove the
        // constraint from the world a second time.
        joint->state = kKitJointBroken;
        // Without a report, or when it returns false, the joint stays in the list as broken.
        if (scene.reports && scene.reports->OnJointBreak(impulse, joint))
            scene.kit->ReleaseJoint(joint);
    }
}
