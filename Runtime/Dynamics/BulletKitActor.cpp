// The Bullet kit's actors: creation and release, poses and kinematic moves,
// body flags, mass and inertia, damping, velocities and forces, and the
// layout of an actor's shapes on its Bullet object.

#include <algorithm>
#include <cmath>

#include "Runtime/Dynamics/BulletKit.h"

namespace
{
// The kit's own record is asked, not Bullet's collision flags: RaiseBodyFlag and ClearBodyFlag
// change bodyFlags first, and ApplyBodyFlags then carries the change over to the body.
bool IsKinematic(const KitActor& actor)
{
    return (actor.bodyFlags & kKitBodyKinematic) != 0;
}

// Bodies that forces and velocity changes act on.
btRigidBody* SimulatedBody(KitActor* actor)
{
    // Null for a static actor, which has no body, and for a kinematic one, whose inverse mass is
    // zero, so callers need one test for both.
    return actor->body && !IsKinematic(*actor) ? actor->body : nullptr;
}

// Needs a body. The actor's mass and inertia are kept while it is kinematic and only Bullet is
// given zeros, so clearing the flag brings the real values back.
void ApplyMassProperties(KitActor& actor)
{
    if (IsKinematic(actor))
        actor.body->setMassProps(0.0f, btVector3(0, 0, 0));
    else
        actor.body->setMassProps(actor.mass, ToBullet(actor.inertia));
    // setMassProps changes only the inertia in the body's own axes; the world-space inverse tensor
    // has to be recomputed from it and the current rotation.
    actor.body->updateInertiaTensor();
}

// The kinematic flag goes with a zero inverse mass; gravity, freezing and
// kinematic state each map onto their Bullet counterpart.
void ApplyBodyFlags(KitActor& actor)
{
    btRigidBody& body = *actor.body;
    const uint32_t flags = actor.bodyFlags;
    // Mass goes first because setGravity turns the acceleration into a force with the inverse mass
    // the body has at that moment.
    ApplyMassProperties(actor);
    if (IsKinematic(actor))
    {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Keeps Bullet from putting the kinematic body to sleep. The force variant is needed
        // because setActivationState does not leave this state once it is set, which is also why
        // the way back below uses it.
        body.forceActivationState(DISABLE_DEACTIVATION);
    }
    else
    {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Only the state left over from being kinematic is undone. A sleeping body whose gravity
        // or freeze flags change stays asleep.
        if (body.getActivationState() == DISABLE_DEACTIVATION)
            body.forceActivationState(ACTIVE_TAG);
    }
    if (flags & kKitBodyDisableGravity)
    {
        // Without this flag addRigidBody would give the body the world's gravity again each time
        // RebuildLayout puts it back into the world.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    else
    {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBullet(actor.scene->gravity));
    }
    // A frozen axis gets factor 0 and a free one 1, so freezing only position Y gives the linear
    // factor (1, 0, 1).
    auto free = [flags](uint32_t bit) { return (flags & bit) ? 0.0f : 1.0f; };
    body.setLinearFactor(
        btVector3(free(kKitBodyFreezePositionX), free(kKitBodyFreezePositionY), free(kKitBodyFreezePositionZ)));
    body.setAngularFactor(
        btVector3(free(kKitBodyFreezeRotationX), free(kKitBodyFreezeRotationY), free(kKitBodyFreezeRotationZ)));
}

// Moves the object's frame between actor frame and centre of mass without
// moving the actor.
void ChangeMassLocalPose(KitActor& actor, const KitPose& massLocalPose)
{
    // The pose must be read before the offset changes, since GetActorPose derives it from the
    // offset. With an actor at x = 5 and an offset going from 0 to 1, the body's origin moves to 6
    // and the actor still reads 5.
    const KitPose pose = GetActorPose(actor);
    actor.massLocalPose = massLocalPose;
    PlaceActor(actor, pose);
    // RebuildLayout places a compound's children relative to massLocalPose, so a new offset makes
    // the present layout stale.
    MarkLayoutDirty(actor);
    UpdateJointFrames(actor);
}

// Bullet's continuous collision is a swept sphere inside the body: the
// smallest solid shape gives its size.
void ApplyContinuousCollision(KitActor& actor, bool enabled)
{
    float smallest = 0.0f;
    bool wanted = false;
    for (const std::unique_ptr<KitShape>& shape : actor.shapes)
    {
        if (shape->IsTrigger())
            continue;
        const KitShapeDesc& desc = shape->desc;
        const float size = desc.type == kKitShapeBox
                               ? std::min({desc.boxHalfExtents.x, desc.boxHalfExtents.y, desc.boxHalfExtents.z})
                               : desc.radius;
        smallest = wanted ? std::min(smallest, size) : size;
        wanted = wanted || desc.continuousCollision;
    }
    if (!enabled || !wanted || smallest <= 0.0f)
    {
        // A threshold of zero turns Bullet's continuous collision off for the body, which also
        // undoes an earlier setting.
        actor.body->setCcdMotionThreshold(0.0f);
        return;
    }
    // The sweep starts once a step's motion exceeds half the size, and the sphere is kept a little
    // smaller than the shape. A size of 0.2 gives a threshold of 0.1 and a radius of 0.18.
    actor.body->setCcdMotionThreshold(smallest * 0.5f);
    actor.body->setCcdSweptSphereRadius(smallest * 0.9f);
}

// Splits a force mode into two choices: whether the value acts at once as an impulse or over the
// step as a force, and whether it is first scaled by mass (inertia for torques) so that the result
// does not depend on it.
struct ForceModeRule
{
    int mode;
    bool impulse;
    bool timesMass;
};
// For a mass of 2, a velocity change of 3 becomes an impulse of 6, which changes the velocity by
// 3. The same 3 as a plain impulse changes it by 1.5.
constexpr ForceModeRule kForceModes[] = {
    {kKitForce, false, false},
    {kKitImpulse, true, false},
    {kKitVelocityChange, true, true},
    {kKitAcceleration, false, true},
};

// Returns null for a mode outside the table; the Add methods report that as an invalid parameter
// and apply nothing.
const ForceModeRule* FindForceMode(int mode)
{
    for (const ForceModeRule& rule : kForceModes)
    {
        if (rule.mode == mode)
            return &rule;
    }
    return nullptr;
}

// The body's inertia in world axes applied to v.
btVector3 WorldInertiaTimes(const KitActor& actor, const btVector3& v)
{
    // The stored inertia is a diagonal in the mass frame, which is the body's frame. Multiplying
    // with the vector on the left applies the transposed basis and so takes v into that frame; the
    // last product takes the scaled result back to world axes.
    const btMatrix3x3& basis = actor.body->getWorldTransform().getBasis();
    const btVector3 local = v * basis;
    return basis * (local * ToBullet(actor.inertia));
}
} // namespace

// Poses and layout ------------------------------------------------------------------

// Read for every awake body in every step: a centre of mass at the actor's
// origin, the usual case, needs no change of frame.
KitPose GetActorPose(const KitActor& actor)
{
    // A static actor's object may sit on its single shape instead of the actor's origin, so its
    // pose is stored separately.
    if (!actor.dynamic)
        return actor.staticPose;
    // A dynamic actor's object is its body, read through the pointer in the
    // record's first line.
    const KitPose massPose = FromBullet(actor.body->getWorldTransform());
    if (actor.massLocalPose == KitPose())
        return massPose;
    // PlaceActor sets the body to pose * massLocalPose; this is the inverse of that product.
    return massPose * InversePose(actor.massLocalPose);
}

// Moves the Bullet object and the triggers to match an actor pose. It does not wake the body, and
// it also works before the actor has entered the world, as in CreateActor.
void PlaceActor(KitActor& actor, const KitPose& pose, bool teleport)
{
    if (!actor.dynamic)
        actor.staticPose = pose;
    const btTransform transform = ToBullet(pose * actor.massLocalPose);
    actor.object->setWorldTransform(transform);
    // Bullet keeps a second transform for interpolation. A teleport sets it too, so that no motion
    // is interpolated between the old place and the new one.
    if (actor.body && teleport)
        actor.body->setInterpolationWorldTransform(transform);
    // An actor with a dirty layout is skipped because RebuildLayout takes the object out and adds
    // it again, which computes a new box anyway.
    if (actor.inWorld && !actor.layoutDirty)
        actor.scene->world->updateSingleAabb(actor.object.get());
    PlaceTriggers(actor);
}

// The broadphase box follows at once: a ray cast before the next step must
// find a trigger where it now is (a button a script just moved, say).
void PlaceTriggers(KitActor& actor)
{
    if (actor.triggerCount == 0)
        return;
    const KitPose pose = GetActorPose(actor);
    for (const std::unique_ptr<KitShape>& shape : actor.shapes)
    {
        // Solid shapes have no object of their own; they move with the actor's.
        if (!shape->triggerObject)
            continue;
        // A trigger hangs directly off the actor's pose, so the centre-of-mass offset plays no
        // part here.
        shape->triggerObject->setWorldTransform(ToBullet(pose * shape->desc.localPose));
        if (actor.inWorld)
            actor.scene->world->updateSingleAabb(shape->triggerObject.get());
    }
}

// The flag and the list change together: an actor is listed once however often it is marked, and
// ReleaseActor searches the list only when the flag is set.
void MarkLayoutDirty(KitActor& actor)
{
    if (actor.layoutDirty)
        return;
    actor.layoutDirty = true;
    actor.scene->dirtyActors.push_back(&actor);
}

// The actor must not be in the world already, which is why RebuildLayout removes it first. Group 1
// with mask -1 lets all objects added here pass Bullet's own group test, so that test separates no
// layers.
void AddActorToWorld(KitActor& actor)
{
    btDiscreteDynamicsWorld& world = *actor.scene->world;
    if (actor.body)
        world.addRigidBody(actor.body, 1, -1);
    else
        world.addCollisionObject(actor.object.get(), 1, -1);
    for (const std::unique_ptr<KitShape>& shape : actor.shapes)
    {
        if (shape->triggerObject)
            world.addCollisionObject(shape->triggerObject.get(), 1, -1);
    }
    actor.inWorld = true;
}

// Does nothing for an actor not yet added, such as one released before its first layout or one
// being laid out for the first time.
void RemoveActorFromWorld(KitActor& actor)
{
    if (!actor.inWorld)
        return;
    btDiscreteDynamicsWorld& world = *actor.scene->world;
    for (const std::unique_ptr<KitShape>& shape : actor.shapes)
    {
        if (shape->triggerObject)
            world.removeCollisionObject(shape->triggerObject.get());
    }
    if (actor.body)
        world.removeRigidBody(actor.body);
    else
        world.removeCollisionObject(actor.object.get());
    actor.inWorld = false;
}

// Re-adding the object also drops its broadphase pairs, so layer changes
// are filtered afresh.
void RebuildLayout(KitActor& actor)
{
    // Must come first: trigger objects may be destroyed and collision shapes swapped below, and
    // the world must not hold them while that happens.
    RemoveActorFromWorld(actor);
    std::vector<KitShape*> solid;
    actor.solidLayers = 0;
    // actorsWithTriggers counts actors, not triggers. The old share is taken out here and added
    // back after the recount, so going from two triggers to one leaves the total unchanged and
    // going to none lowers it by one.
    if (actor.triggerCount > 0)
        --actor.scene->actorsWithTriggers;
    actor.triggerCount = 0;
    for (const std::unique_ptr<KitShape>& shape : actor.shapes)
    {
        if (shape->IsTrigger())
        {
            ++actor.triggerCount;
            // An existing trigger object is kept across rebuilds; only its collision shape is set
            // again below.
            if (!shape->triggerObject)
            {
                shape->triggerObject = std::make_unique<btCollisionObject>();
                shape->triggerObject->setUserIndex(kBulletTriggerObject);
                shape->triggerObject->setUserPointer(shape.get());
                const int mobility = actor.dynamic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                   : btCollisionObject::CF_STATIC_OBJECT;
                // Without contact response Bullet still finds the overlaps but pushes nothing
                // apart.
                shape->triggerObject->setCollisionFlags(mobility | btCollisionObject::CF_NO_CONTACT_RESPONSE);
                // Bullet skips a pair when both objects are inactive. A trigger that stays active
                // is still tested against a sleeping body.
                shape->triggerObject->forceActivationState(DISABLE_DEACTIVATION);
            }
            shape->triggerObject->setCollisionShape(shape->shape.get());
            continue;
        }
        // A shape that has stopped being a trigger gives up its object here, which is possible
        // only because the world has already let go of it.
        shape->triggerObject.reset();
        solid.push_back(shape.get());
        // One bit for each group in use: solid shapes in groups 0 and 3 give 9. The group must lie
        // between 0 and 31 for the shift to be valid.
        actor.solidLayers |= 1u << shape->desc.group;
    }
    if (actor.triggerCount > 0)
        ++actor.scene->actorsWithTriggers;

    // A static actor's object sits on its one shape; a body's stays at its
    // centre of mass.
    if (!actor.dynamic)
    {
        const KitPose pose = GetActorPose(actor);
        // Taking over the single shape's local pose lets the test below use that shape directly,
        // without a compound. With no solid shape or several, the object stays at the actor's
        // origin.
        actor.massLocalPose = solid.size() == 1 ? solid[0]->desc.localPose : KitPose();
        actor.object->setWorldTransform(ToBullet(pose * actor.massLocalPose));
    }

    // The object still points at the old compound until setCollisionShape runs, so the compound is
    // set aside here and freed at the end.
    actor.retiredCompound = std::move(actor.compound);
    // Stands in for an actor with no solid shapes. Bullet's addRigidBody does not add a body that
    // has no collision shape at all.
    btCollisionShape* shape = actor.scene->kit->GetEmptyShape();
    if (solid.size() == 1 && solid[0]->desc.localPose == actor.massLocalPose)
    {
        shape = solid[0]->shape.get();
    }
    else if (!solid.empty())
    {
        // Bullet's tree over the children is built only from nine shapes up; smaller compounds are
        // walked in a line.
        actor.compound = std::make_unique<btCompoundShape>(solid.size() > 8, static_cast<int>(solid.size()));
        // Children are placed relative to the object's frame. With the centre of mass at x = 1, a
        // shape at x = 3 in actor space becomes a child at x = 2.
        const KitPose toMassFrame = InversePose(actor.massLocalPose);
        for (KitShape* child : solid)
            actor.compound->addChildShape(ToBullet(toMassFrame * child->desc.localPose), child->shape.get());
        shape = actor.compound.get();
    }
    actor.object->setCollisionShape(shape);
    // Repeated on each rebuild because the sweep's size is taken from the shapes, which may have
    // changed.
    if (actor.body)
        ApplyContinuousCollision(actor, actor.scene->kit->GetParameter(kKitContinuousCollision) != 0.0f);

    actor.layoutDirty = false;
    AddActorToWorld(actor);
    // A trigger object made above has no pose yet. Placing it after the actor is in the world also
    // refreshes its broadphase box.
    PlaceTriggers(actor);
    // Only now has the new layout replaced the old one on the object, so the retired shapes and
    // compound can be freed.
    actor.retiredShapes.clear();
    actor.retiredCompound.reset();
}

// Once the filtering of pairs has changed, every actor is marked, since re-adding an object is
// what makes Bullet filter its pairs again. Actors already marked are not listed twice.
void FlushDirtyLayouts(KitScene& scene)
{
    if (scene.pairsDirty)
    {
        scene.pairsDirty = false;
        for (std::unique_ptr<KitActor>& actor : scene.actors)
            MarkLayoutDirty(*actor);
    }
    // An actor is in the list exactly while it is marked; releasing one takes
    // it out. Taken first: a rebuild never marks another actor, but keep the
    // walk safe.
    std::vector<KitActor*> dirty;
    dirty.swap(scene.dirtyActors);
    for (KitActor* actor : dirty)
    {
        if (actor->layoutDirty)
            RebuildLayout(*actor);
    }
}

// Actors -------------------------------------------------------------------------

namespace
{
// Groups outside 0 to 2 are not counted. A change of -1 wraps to the largest size_t, and the
// unsigned sum wraps back: 5 becomes 4.
void CountInGroup(const KitActor& actor, int change)
{
    if (actor.group >= 0 && actor.group < 3)
        actor.scene->actorsInGroup[actor.group] += static_cast<size_t>(change);
}
} // namespace

// Shapes and pose are checked before anything is built, so a failed call returns null and leaves
// the scene as it was. The scene owns the actor; the returned pointer is valid until ReleaseActor.
KitActor* BulletPhysicsKit::CreateActor(KitScene* scene, const KitActorDesc& desc)
{
    for (const KitShapeDesc& shape : desc.shapes)
    {
        if (!shape.IsValid())
        {
            Report(kKitErrorInvalidParameter, "CreateActor: a shape description is not valid", __LINE__);
            return nullptr;
        }
    }
    if (!IsFinitePose(desc.globalPose))
    {
        Report(kKitErrorInvalidParameter, "CreateActor: the pose is not finite", __LINE__);
        return nullptr;
    }

    auto actor = std::make_unique<KitActor>();
    actor->scene = scene;
    actor->userData = desc.userData;
    actor->group = desc.group;
    // Whether a body description is given decides for good between a dynamic actor and a static
    // one.
    actor->dynamic = desc.body != nullptr;
    if (const KitBodyDesc* body = desc.body)
    {
        actor->mass = body->mass;
        actor->inertia = body->massSpaceInertia;
        actor->massLocalPose = body->massLocalPose;
        actor->linearDamping = body->linearDamping;
        actor->angularDamping = body->angularDamping;
        actor->bodyFlags = body->flags;
        // There is no motion state, so poses are read from the body itself. The empty shape holds
        // the place until the first RebuildLayout.
        btRigidBody::btRigidBodyConstructionInfo info(body->mass, nullptr, GetEmptyShape(),
                                                      ToBullet(body->massSpaceInertia));
        // The damping values live in the actor's record, and Bullet is told to apply none of its
        // own.
        info.m_linearDamping = 0.0f;
        info.m_angularDamping = 0.0f;
        actor->body = new btRigidBody(info);
        // object owns the body; actor->body is a second, non-owning pointer to the same thing and
        // must not be deleted.
        actor->object.reset(actor->body);
        ApplySleepThresholds(*actor->body);
        ApplyBodyFlags(*actor);
        actor->body->setLinearVelocity(ToBullet(body->linearVelocity));
        actor->body->setAngularVelocity(ToBullet(body->angularVelocity));
        // A kinematic body has just been set never to deactivate, so a request to start asleep is
        // left out for it.
        if (body->sleeping && !(body->flags & kKitBodyKinematic))
            actor->body->setActivationState(ISLAND_SLEEPING);
        // Bullet has one iteration count for the whole world, so the highest request wins: with 10
        // set, a body asking for 20 raises it for all, and one asking for 4 changes nothing.
        if (body->solverIterationCount > scene->world->getSolverInfo().m_numIterations)
            scene->world->getSolverInfo().m_numIterations = body->solverIterationCount;
    }
    else
    {
        actor->object = std::make_unique<btCollisionObject>();
        actor->object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        actor->object->setCollisionShape(GetEmptyShape());
    }
    // The index tells what the user pointer refers to: a KitActor here, a KitShape on a trigger
    // object. Code that starts from a Bullet object has to check it before casting.
    actor->object->setUserIndex(kBulletActorObject);
    actor->object->setUserPointer(actor.get());
    // Added to the flags already set, since the static or kinematic bit must survive.
    actor->object->setCollisionFlags(actor->object->getCollisionFlags() |
                                     btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    PlaceActor(*actor, desc.globalPose);

    KitActor* created = actor.get();
    // The index is the slot that push_back is about to fill; ReleaseActor uses it to find the
    // actor without a search.
    created->sceneIndex = scene->actors.size();
    CountInGroup(*created, 1);
    scene->actors.push_back(std::move(actor));
    for (const KitShapeDesc& shape : desc.shapes)
        CreateShape(created, shape);
    // Enters the world with its shapes before the scene next detects collisions.
    MarkLayoutDirty(*created);
    return created;
}

// Whatever refers to the actor or its shapes is undone while they still exist: joints, touches,
// the world, the dirty list and the scene's counters. The final pop_back destroys the actor.
void BulletPhysicsKit::ReleaseActor(KitActor* actor)
{
    KitScene& scene = *actor->scene;
    ReleaseJointsOf(*actor);
    ForgetTouches(scene, actor, nullptr);
    for (const std::unique_ptr<KitShape>& shape : actor->shapes)
        ForgetTouches(scene, nullptr, shape.get());
    RemoveActorFromWorld(*actor);
    if (actor->layoutDirty)
        scene.dirtyActors.erase(std::remove(scene.dirtyActors.begin(), scene.dirtyActors.end(), actor),
                                scene.dirtyActors.end());
    if (actor->hasKinematicTarget)
        --scene.kinematicTargetCount;
    if (actor->triggerCount > 0)
        --scene.actorsWithTriggers;
    CountInGroup(*actor, -1);
    const size_t index = actor->sceneIndex;
    // The last actor takes the freed slot and its new index. Releasing index 1 of five moves the
    // actor from 4 to 1, so the order is not kept. If the actor is itself the last, it is swapped
    // with itself, which does no harm.
    std::swap(scene.actors[index], scene.actors.back());
    scene.actors[index]->sceneIndex = index;
    scene.actors.pop_back();
}

KitScene* BulletPhysicsKit::GetActorScene(KitActor* actor) const
{
    return actor->scene;
}

void* BulletPhysicsKit::GetActorUserData(KitActor* actor) const
{
    return actor->userData;
}

bool BulletPhysicsKit::IsDynamic(KitActor* actor) const
{
    return actor->dynamic;
}

void BulletPhysicsKit::SetActorGroup(KitActor* actor, int group)
{
    // The old group must be counted down before it is overwritten.
    CountInGroup(*actor, -1);
    actor->group = group;
    CountInGroup(*actor, 1);
}

int BulletPhysicsKit::GetActorGroup(KitActor* actor) const
{
    return actor->group;
}

int BulletPhysicsKit::GetShapeCount(KitActor* actor) const
{
    return static_cast<int>(actor->shapes.size());
}

// Null for a negative index or one past the end.
KitShape* BulletPhysicsKit::GetShape(KitActor* actor, int index) const
{
    return index >= 0 && static_cast<size_t>(index) < actor->shapes.size() ? actor->shapes[index].get() : nullptr;
}

KitPose BulletPhysicsKit::GetGlobalPose(KitActor* actor) const
{
    return GetActorPose(*actor);
}

// A teleport leaves a sleeping body asleep: the physics step moves sleeping
// children along with their parents this way.
void BulletPhysicsKit::SetGlobalPose(KitActor* actor, const KitPose& pose)
{
    PlaceActor(*actor, pose);
}

void BulletPhysicsKit::SetGlobalPosition(KitActor* actor, const Vector3f& position)
{
    KitPose pose = GetActorPose(*actor);
    pose.position = position;
    SetGlobalPose(actor, pose);
}

void BulletPhysicsKit::SetGlobalOrientation(KitActor* actor, const Quaternionf& rotation)
{
    KitPose pose = GetActorPose(*actor);
    pose.rotation = rotation;
    SetGlobalPose(actor, pose);
}

// Only records where the body should go; nothing moves in this call. A later call before the
// target is used replaces it, and the counter rises only on the first, since it counts actors with
// a target.
void BulletPhysicsKit::MoveGlobalPose(KitActor* actor, const KitPose& pose)
{
    if (!actor->body || !IsKinematic(*actor))
    {
        Report(kKitErrorInvalidOperation, "MoveGlobalPose: the actor is not kinematic", __LINE__);
        return;
    }
    actor->kinematicTarget = pose;
    if (!actor->hasKinematicTarget)
        ++actor->scene->kinematicTargetCount;
    actor->hasKinematicTarget = true;
}

void BulletPhysicsKit::MoveGlobalPosition(KitActor* actor, const Vector3f& position)
{
    // Starts from a pending target if there is one, so a position and a rotation set one after the
    // other both take effect. Starting from the current pose would lose the first.
    KitPose target = actor->hasKinematicTarget ? actor->kinematicTarget : GetActorPose(*actor);
    target.position = position;
    MoveGlobalPose(actor, target);
}

void BulletPhysicsKit::MoveGlobalOrientation(KitActor* actor, const Quaternionf& rotation)
{
    KitPose target = actor->hasKinematicTarget ? actor->kinematicTarget : GetActorPose(*actor);
    target.rotation = rotation;
    MoveGlobalPose(actor, target);
}

// Bodies -------------------------------------------------------------------------

bool BulletPhysicsKit::IsSleeping(KitActor* actor) const
{
    return actor->body && actor->body->getActivationState() == ISLAND_SLEEPING;
}

// When it returns false, pose and kinematic are left untouched. An actor without a body does not
// count as sleeping, so it yields its static pose and true.
bool BulletPhysicsKit::GetAwakeGlobalPose(KitActor* actor, KitPose& pose, bool& kinematic) const
{
    if (BulletPhysicsKit::IsSleeping(actor))
        return false;
    pose = GetActorPose(*actor);
    kinematic = (actor->bodyFlags & kKitBodyKinematic) != 0;
    return true;
}

void BulletPhysicsKit::WakeUp(KitActor* actor, float)
{
    // Bullet keeps no wake counter: a woken body stays awake until it rests
    // for its deactivation time.
    if (actor->body)
        actor->body->activate(true);
}

void BulletPhysicsKit::RaiseBodyFlag(KitActor* actor, uint32_t flags)
{
    if (!actor->body)
        return;
    const bool wasKinematic = IsKinematic(*actor);
    actor->bodyFlags |= flags;
    ApplyBodyFlags(*actor);
    // Entering or leaving the kinematic state also re-adds the body, because Bullet sorts bodies
    // into static and moving ones as they are added. Other flags take effect in place.
    if (wasKinematic != IsKinematic(*actor))
        MarkLayoutDirty(*actor);
}

void BulletPhysicsKit::ClearBodyFlag(KitActor* actor, uint32_t flags)
{
    if (!actor->body)
        return;
    const bool wasKinematic = IsKinematic(*actor);
    actor->bodyFlags &= ~flags;
    ApplyBodyFlags(*actor);
    if (wasKinematic != IsKinematic(*actor))
    {
        // A pending target has no meaning for a body that is no longer kinematic, so it is dropped
        // and taken off the scene's count.
        if (actor->hasKinematicTarget)
            --actor->scene->kinematicTargetCount;
        actor->hasKinematicTarget = false;
        MarkLayoutDirty(*actor);
    }
}

bool BulletPhysicsKit::ReadBodyFlag(KitActor* actor, uint32_t flag) const
{
    return (actor->bodyFlags & flag) != 0;
}

void BulletPhysicsKit::SetMass(KitActor* actor, float mass)
{
    if (!actor->body)
        return;
    // Written as a negation so that NaN is refused too. Zero has to be refused because Bullet
    // takes it to mean an immovable body.
    if (!(mass > 0.0f))
    {
        Report(kKitErrorInvalidParameter, "SetMass: the mass must be positive", __LINE__);
        return;
    }
    actor->mass = mass;
    // The inertia is left as it is. On a kinematic actor the new mass is only stored, and reaches
    // Bullet when the flag is cleared.
    ApplyMassProperties(*actor);
}

float BulletPhysicsKit::GetMass(KitActor* actor) const
{
    return actor->body ? actor->mass : 0.0f;
}

void BulletPhysicsKit::SetCMassOffsetLocalPosition(KitActor* actor, const Vector3f& offset)
{
    if (!actor->body)
        return;
    // Only the position changes; the rotation of the principal axes is kept.
    KitPose massLocalPose = actor->massLocalPose;
    massLocalPose.position = offset;
    ChangeMassLocalPose(*actor, massLocalPose);
}

KitPose BulletPhysicsKit::GetCMassLocalPose(KitActor* actor) const
{
    return actor->body ? actor->massLocalPose : KitPose();
}

Vector3f BulletPhysicsKit::GetCMassGlobalPosition(KitActor* actor) const
{
    // A dynamic actor's object has its origin at the centre of mass, so no offset is needed.
    return FromBullet(actor->object->getWorldTransform().getOrigin());
}

void BulletPhysicsKit::SetMassSpaceInertiaTensor(KitActor* actor, const Vector3f& inertia)
{
    if (!actor->body)
        return;
    actor->inertia = inertia;
    ApplyMassProperties(*actor);
}

Vector3f BulletPhysicsKit::GetMassSpaceInertiaTensor(KitActor* actor) const
{
    return actor->body ? actor->inertia : Vector3f::zero;
}

// Bullet has no centre-of-mass offset: the solid shapes' principal axes
// become the object's frame, and the shapes hang off it from there.
void BulletPhysicsKit::UpdateMassFromShapes(KitActor* actor, float density, float totalMass)
{
    if (!actor->body)
        return;
    std::vector<KitShape*> solid;
    float volume = 0.0f;
    for (const std::unique_ptr<KitShape>& shape : actor->shapes)
    {
        // Triggers and shapes that HasMass turns down add neither volume nor inertia.
        if (shape->IsTrigger() || !HasMass(shape->desc))
            continue;
        solid.push_back(shape.get());
        volume += ShapeVolume(shape->desc);
    }
    if (solid.empty())
        return;
    // A positive density wins and totalMass is then ignored: density 2 with volume 3 gives 6.
    // Otherwise totalMass is used as given.
    const float mass = density > 0.0f ? density * volume : totalMass;
    if (!(mass > 0.0f))
    {
        Report(kKitErrorInvalidParameter, "UpdateMassFromShapes: the mass must be positive", __LINE__);
        return;
    }
    std::vector<btScalar> masses;
    // The mass is shared out by volume: 12 over volumes of 1 and 3 gives 3 and 9. With no volume
    // at all the shares are equal, which avoids a division by zero.
    for (KitShape* shape : solid)
        masses.push_back(volume > 0.0f ? mass * ShapeVolume(shape->desc) / volume
                                       : mass / static_cast<float>(solid.size()));

    KitPose massLocalPose;
    btVector3 inertia;
    if (solid.size() == 1)
    {
        // One shape needs no principal-axis search: its own frame serves as the mass frame, and
        // its inertia is computed in that frame.
        massLocalPose = solid[0]->desc.localPose;
        solid[0]->shape->calculateLocalInertia(mass, inertia);
    }
    else
    {
        // A temporary compound in actor space, so the principal transform Bullet returns is the
        // mass frame relative to the actor. It does not own the shapes and can go out of scope.
        btCompoundShape inActorFrame(false, static_cast<int>(solid.size()));
        for (KitShape* shape : solid)
            inActorFrame.addChildShape(ToBullet(shape->desc.localPose), shape->shape.get());
        btTransform principal;
        inActorFrame.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        massLocalPose = FromBullet(principal);
    }
    actor->mass = mass;
    actor->inertia = FromBullet(inertia);
    ApplyMassProperties(*actor);
    // An unchanged frame is skipped, which saves a new layout and the joint update.
    if (massLocalPose != actor->massLocalPose)
        ChangeMassLocalPose(*actor, massLocalPose);
}

void BulletPhysicsKit::SetLinearDamping(KitActor* actor, float damping)
{
    // The negated test also refuses NaN. The value is only stored on the actor; the Bullet body is
    // not touched.
    if (!(damping >= 0.0f))
    {
        Report(kKitErrorInvalidParameter, "SetLinearDamping: the damping must not be negative", __LINE__);
        return;
    }
    actor->linearDamping = damping;
}

float BulletPhysicsKit::GetLinearDamping(KitActor* actor) const
{
    return actor->linearDamping;
}

void BulletPhysicsKit::SetAngularDamping(KitActor* actor, float damping)
{
    if (!(damping >= 0.0f))
    {
        Report(kKitErrorInvalidParameter, "SetAngularDamping: the damping must not be negative", __LINE__);
        return;
    }
    actor->angularDamping = damping;
}

float BulletPhysicsKit::GetAngularDamping(KitActor* actor) const
{
    return actor->angularDamping;
}

void BulletPhysicsKit::SetLinearVelocity(KitActor* actor, const Vector3f& velocity)
{
    btRigidBody* body = SimulatedBody(actor);
    if (!body)
    {
        Report(kKitErrorInvalidOperation, "SetLinearVelocity: the actor must be dynamic and not kinematic", __LINE__);
        return;
    }
    body->setLinearVelocity(ToBullet(velocity));
    // Setting a zero velocity does not wake the body, so stopping one that is asleep leaves it
    // asleep.
    if (velocity != Vector3f::zero)
        body->activate(true);
}

Vector3f BulletPhysicsKit::GetLinearVelocity(KitActor* actor) const
{
    return actor->body ? FromBullet(actor->body->getLinearVelocity()) : Vector3f::zero;
}

void BulletPhysicsKit::SetAngularVelocity(KitActor* actor, const Vector3f& velocity)
{
    btRigidBody* body = SimulatedBody(actor);
    if (!body)
    {
        Report(kKitErrorInvalidOperation, "SetAngularVelocity: the actor must be dynamic and not kinematic",
               __LINE__);
        return;
    }
    body->setAngularVelocity(ToBullet(velocity));
    if (velocity != Vector3f::zero)
        body->activate(true);
}

Vector3f BulletPhysicsKit::GetAngularVelocity(KitActor* actor) const
{
    return actor->body ? FromBullet(actor->body->getAngularVelocity()) : Vector3f::zero;
}

// An unknown mode is reported, but a static or kinematic actor is passed over in silence, unlike
// in the velocity setters.
void BulletPhysicsKit::AddForce(KitActor* actor, const Vector3f& force, int mode, bool local)
{
    const ForceModeRule* rule = FindForceMode(mode);
    btRigidBody* body = SimulatedBody(actor);
    if (!rule || !body)
    {
        if (!rule)
            Report(kKitErrorInvalidParameter, "AddForce: unknown force mode", __LINE__);
        return;
    }
    // Local means the actor's axes. The body's own transform would not do, as it may also carry
    // the rotation of the mass frame.
    btVector3 value = ToBullet(local ? RotateVectorByQuat(GetActorPose(*actor).rotation, force) : force);
    if (rule->timesMass)
        value *= actor->mass;
    if (rule->impulse)
        body->applyCentralImpulse(value);
    else
        body->applyCentralForce(value);
    body->activate(true);
}

void BulletPhysicsKit::AddTorque(KitActor* actor, const Vector3f& torque, int mode, bool local)
{
    const ForceModeRule* rule = FindForceMode(mode);
    btRigidBody* body = SimulatedBody(actor);
    if (!rule || !body)
    {
        if (!rule)
            Report(kKitErrorInvalidParameter, "AddTorque: unknown force mode", __LINE__);
        return;
    }
    btVector3 value = ToBullet(local ? RotateVectorByQuat(GetActorPose(*actor).rotation, torque) : torque);
    // Inertia plays the part that mass plays in AddForce: multiplying by it here cancels Bullet's
    // inverse inertia, so the given value comes out as the angular change itself.
    if (rule->timesMass)
        value = WorldInertiaTimes(*actor, value);
    if (rule->impulse)
        body->applyTorqueImpulse(value);
    else
        body->applyTorque(value);
    body->activate(true);
}

void BulletPhysicsKit::AddForceAtPosition(KitActor* actor, const Vector3f& force, const Vector3f& position, int mode)
{
    const ForceModeRule* rule = FindForceMode(mode);
    btRigidBody* body = SimulatedBody(actor);
    if (!rule || !body)
    {
        if (!rule)
            Report(kKitErrorInvalidParameter, "AddForceAtPosition: unknown force mode", __LINE__);
        return;
    }
    btVector3 value = ToBullet(force);
    if (rule->timesMass)
        value *= actor->mass;
    // The position is in world space, and Bullet wants the arm from the centre of mass. With the
    // centre at (1, 0, 0) and a position of (1, 2, 0) the arm is (0, 2, 0), which adds a torque to
    // the push.
    const btVector3 arm = ToBullet(position) - body->getWorldTransform().getOrigin();
    if (rule->impulse)
        body->applyImpulse(value, arm);
    else
        body->applyForce(value, arm);
    body->activate(true);
}

// Mass and inertia come from the actor's record, because a kinematic body holds zeros in Bullet. A
// static actor leaves the description as it was.
void BulletPhysicsKit::SaveBodyToDesc(KitActor* actor, KitBodyDesc& desc) const
{
    if (!actor->body)
        return;
    desc.mass = actor->mass;
    desc.massSpaceInertia = actor->inertia;
    desc.massLocalPose = actor->massLocalPose;
    desc.linearDamping = actor->linearDamping;
    desc.angularDamping = actor->angularDamping;
    desc.flags = actor->bodyFlags;
    desc.linearVelocity = FromBullet(actor->body->getLinearVelocity());
    desc.angularVelocity = FromBullet(actor->body->getAngularVelocity());
    desc.sleeping = IsSleeping(actor);
}
