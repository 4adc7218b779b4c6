// The Bullet kit's SDK and scenes: parameters, scene creation and stepping,
// the collision matrix, materials, and the callbacks through which Bullet
// asks the engine's questions (which pairs collide, which surface a contact
// has, what happens before each step).

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Dynamics/BulletKit.h"
#include "Runtime/Dynamics/PhysicsKitBullet.h"

namespace
{
// Goes with every kit allocation and error report; the line number beside it comes from the place
// that allocates or reports.
constexpr const char* kKitSource = "Runtime/Dynamics/BulletKit";

// The kit's own defaults, until the project's settings are read.
struct KitParameterDefault
{
    int parameter;
    float value;
};
// The constructor copies these into m_Parameters, where a parameter without an entry stays 0. The
// sleep velocities are stored squared (0.15 becomes 0.0225), so ApplySleepThresholds takes the
// root before Bullet sees them.
constexpr KitParameterDefault kParameterDefaults[] = {
    {kKitSkinWidth, 0.025f},
    {kKitSleepLinearVelocitySquared, 0.15f * 0.15f},
    {kKitSleepAngularVelocitySquared, 0.14f * 0.14f},
    {kKitBounceThreshold, -2.0f},
    {kKitMaxAngularVelocity, 7.0f},
    {kKitContinuousCollision, 0.0f},
};

// Bullet's solver needs the second friction direction and keeps directions
// the contact callback chose (the anisotropic pair).
constexpr int kSolverMode = SOLVER_USE_WARMSTARTING | SOLVER_SIMD | SOLVER_USE_2_FRICTION_DIRECTIONS |
                            SOLVER_ENABLE_FRICTION_DIRECTION_CACHING;

// Alignments below 16 are raised to 16, so a request for 4 gets 16 while one for 64 keeps 64.
void* AllocateForKit(size_t size, int alignment)
{
    return AllocateWithLabelAligned(size, alignment < 16 ? 16 : static_cast<size_t>(alignment), kMemPhysics,
                                    kAllocateOptionNone, kKitSource, __LINE__);
}

// Goes through the same labelled allocator as the aligned hook, so FreeForKit can release blocks
// from either.
void* AllocateForKitUnaligned(size_t size)
{
    return AllocateForKit(size, 16);
}

void FreeForKit(void* memory)
{
    if (memory)
        FreeWithLabel(memory, kMemPhysics);
}

// A half-open range test, 0 to count - 1. It also guards parameter numbers and the three
// contact-report groups, not just the 32 layers.
bool ValidGroup(int group, int count)
{
    return group >= 0 && group < count;
}

// A NaN friction or restitution would spread through every contact of the material.
bool IsFiniteMaterial(const KitMaterialDesc& desc)
{
    const float values[] = {desc.dynamicFriction, desc.staticFriction,  desc.restitution,     desc.dynamicFrictionV,
                            desc.staticFrictionV, desc.dirOfAnisotropy.x, desc.dirOfAnisotropy.y, desc.dirOfAnisotropy.z};
    return std::all_of(std::begin(values), std::end(values), [](float value) { return std::isfinite(value); });
}

// Material pairs ---------------------------------------------------------------------

using CombineFunction = float (*)(float a, float b);
// Indexed by combine mode, so the order of the entries is their meaning. For 0.2 and 0.8 they give
// 0.5, 0.2, 0.16 and 0.8.
const CombineFunction kCombine[] = {
    [](float a, float b) { return (a + b) * 0.5f; },
    [](float a, float b) { return std::min(a, b); },
    [](float a, float b) { return a * b; },
    [](float a, float b) { return std::max(a, b); },
};
// Checks only the number of entries; a reordered table would still compile and combine with the
// wrong function.
static_assert(std::size(kCombine) == kKitCombineMaximum + 1, "one function per combine mode");

// When the two materials ask for different modes, the higher-numbered one wins: modes 0 and 2
// multiply, whichever side has which. The clamp keeps a mode outside the enum from indexing past
// the table.
float Combine(int modeA, int modeB, float a, float b)
{
    const int mode = std::clamp(std::max(modeA, modeB), 0, static_cast<int>(kKitCombineMaximum));
    return kCombine[mode](a, b);
}

const KitShape* ShapeOf(const btCollisionObjectWrapper* wrapper)
{
    return static_cast<const KitShape*>(wrapper->getCollisionShape()->getUserPointer());
}

// A scene's material of the index; the default one (the first) for an
// index no material holds.
inline const KitMaterialDesc* MaterialAt(const KitScene& scene, size_t index)
{
    const std::vector<BulletMaterialSlot>& materials = scene.materials;
    // A shape can still carry the index of a material released since. With slot 3 released, index
    // 3 reads slot 0 until CreateMaterial fills slot 3 again.
    if (index >= materials.size() || !materials[index].used)
        return materials.empty() ? nullptr : &materials[0].desc;
    return &materials[index].desc;
}

const KitMaterialDesc* MaterialOf(const KitShape* shape)
{
    return shape ? MaterialAt(*shape->actor->scene, shape->desc.materialIndex) : nullptr;
}

// Bullet has one friction coefficient per contact. The second pair of an
// anisotropic material is approximated by choosing the contact's two friction
// directions (along the direction of anisotropy and across it) and scaling
// each by its coefficient over the larger one: a friction direction of length
// k limits the friction impulse to k times the contact's coefficient.
void ApplyAnisotropy(btManifoldPoint& point, const KitShape& shape, const KitMaterialDesc& material,
                     const KitMaterialDesc& other, float friction)
{
    // The other material contributes its second coefficient only if it is anisotropic too;
    // otherwise its single dynamic friction serves for both directions.
    const float frictionV = Combine(material.frictionCombineMode, other.frictionCombineMode,
                                    material.dynamicFrictionV,
                                    (other.flags & kKitMaterialAnisotropic) ? other.dynamicFrictionV
                                                                              : other.dynamicFriction);
    const float largest = std::max(friction, frictionV);
    if (largest <= 0.0f)
        return;
    // The direction of anisotropy is given in the shape's frame, so it turns with both the shape's
    // local pose and the actor.
    const KitPose world = GetActorPose(*shape.actor) * shape.desc.localPose;
    const btVector3 normal = point.m_normalWorldOnB;
    btVector3 along = ToBullet(RotateVectorByQuat(world.rotation, material.dirOfAnisotropy));
    // Removes the part along the normal, leaving the direction within the contact plane. If the
    // direction was nearly parallel to the normal, nothing usable remains to normalize, and the
    // contact keeps the single friction set by CombineMaterials.
    along -= normal * normal.dot(along);
    if (along.length2() < 1e-6f)
        return;
    along.normalize();
    // Keeps a coefficient of 0 from giving a friction direction of zero length.
    constexpr float kSmallestShare = 1e-3f;
    // With friction 0.8 and frictionV 0.2 the contact's coefficient is 0.8, the direction along
    // gets length 0.25 and the one across length 1, so the limits come out as 0.2 and 0.8.
    point.m_combinedFriction = largest;
    point.m_lateralFrictionDir1 = along * std::max(frictionV / largest, kSmallestShare);
    point.m_lateralFrictionDir2 = normal.cross(along) * std::max(friction / largest, kSmallestShare);
    // Together with the direction caching in kSolverMode, this flag makes the solver take the two
    // directions as they are; without it the solver would compute its own and overwrite them.
    point.m_contactPointFlags |= BT_CONTACT_FLAG_LATERAL_FRICTION_INITIALIZED;
}

// The scene whose collisions Bullet is detecting, while it is.
const KitScene* s_ContactScene = nullptr;

// Puts back the previous scene rather than null, so a detection nested inside another leaves the
// outer one's scene in place.
struct ContactSceneScope
{
    explicit ContactSceneScope(const KitScene& scene) : previous(s_ContactScene) { s_ContactScene = &scene; }
    ~ContactSceneScope() { s_ContactScene = previous; }
    const KitScene* previous;
};

// A contact's material from what the narrowphase has just read: the Bullet
// shape carries its material index, and the scene being stepped holds the
// table. The kit shape and its actor, cold by now, are read only outside a
// step (or for a shape that never got an index).
[[gnu::always_inline]] inline const KitMaterialDesc* ContactMaterial(const btCollisionObjectWrapper* wrapper,
                                                                    const KitShape* shape)
{
    // Bullet's user index is -1 until someone sets it, so a negative value means the shape was
    // never given a material index.
    const int index = wrapper->getCollisionShape()->getUserIndex();
    if (!s_ContactScene || !shape || index < 0)
        return MaterialOf(shape);
    return MaterialAt(*s_ContactScene, static_cast<size_t>(index));
}

// Fills in friction and restitution for a contact point Bullet is adding. A repeat of the last
// pair of materials is answered from the scene's cache; any other pair is looked up, combined and,
// if no direction is involved, remembered.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                      const btCollisionObjectWrapper* wrapper1, int, int)
{
    const KitShape* shape0 = ShapeOf(wrapper0);
    const KitShape* shape1 = ShapeOf(wrapper1);
    const int index0 = wrapper0->getCollisionShape()->getUserIndex();
    const int index1 = wrapper1->getCollisionShape()->getUserIndex();
    // The cache belongs to one scene and is keyed by material indices alone, so it serves only
    // while a scene is detecting collisions and both shapes have an index.
    KitScene::CombinedMaterials* last =
        s_ContactScene && shape0 && shape1 && index0 >= 0 && index1 >= 0 ? &s_ContactScene->lastCombined : nullptr;
    // The order of the pair counts: after (2, 5), a contact of (5, 2) misses and is combined
    // again, with the same result.
    if (last && last->index0 == index0 && last->index1 == index1)
    {
        point.m_combinedFriction = last->friction;
        point.m_combinedRestitution = last->restitution;
        return true;
    }
    const KitMaterialDesc* m0 = ContactMaterial(wrapper0, shape0);
    const KitMaterialDesc* m1 = ContactMaterial(wrapper1, shape1);
    // Leaves the point with the values Bullet combined from the two collision objects before
    // calling.
    if (!m0 || !m1)
        return false;
    float friction = Combine(m0->frictionCombineMode, m1->frictionCombineMode, m0->dynamicFriction,
                             m1->dynamicFriction);
    // One frictionless material is enough to make the pair frictionless, whatever the combine mode
    // says.
    if ((m0->flags | m1->flags) & kKitMaterialDisableFriction)
        friction = 0.0f;
    point.m_combinedFriction = friction;
    point.m_combinedRestitution =
        Combine(m0->restitutionCombineMode, m1->restitutionCombineMode, m0->restitution, m1->restitution);
    // Anisotropic pairs stay out of the cache because their friction directions depend on each
    // contact's normal and pose, and a cache hit returns before ApplyAnisotropy could run.
    if (last && ((m0->flags | m1->flags) & kKitMaterialAnisotropic) == 0)
        *last = {index0, index1, friction, point.m_combinedRestitution};
    if (((m0->flags | m1->flags) & kKitMaterialDisableFriction) == 0)
    {
        // If both materials are anisotropic, the first shape's direction decides and the second
        // adds only its coefficients.
        if (m0->flags & kKitMaterialAnisotropic)
            ApplyAnisotropy(point, *shape0, *m0, *m1, friction);
        else if (m1->flags & kKitMaterialAnisotropic)
            ApplyAnisotropy(point, *shape1, *m1, *m0, friction);
    }
    return true;
}

// Layers -------------------------------------------------------------------------------

bool LayersCollide(const KitScene& scene, uint32_t layers0, uint32_t layers1)
{
    // Clearing the lowest set bit each round visits only the layers present: 0b1010 looks at rows
    // 1 and 3. An empty mask collides with nothing and never reaches __builtin_ctz, which is
    // undefined for 0.
    for (uint32_t bits = layers0; bits; bits &= bits - 1)
    {
        if (scene.groupRows[__builtin_ctz(bits)] & layers1)
            return true;
    }
    return false;
}

struct ObjectSide
{
    const KitActor* actor;
    uint32_t layers;
};

// The user index decides what the user pointer is: a KitShape for a trigger object, a KitActor for
// the rest. Both must be set to match wherever an object is made, or the cast here reads the wrong
// type.
ObjectSide SideOf(const btCollisionObject& object)
{
    if (object.getUserIndex() == kBulletTriggerObject)
    {
        const auto* shape = static_cast<const KitShape*>(object.getUserPointer());
        // A trigger stands for its own layer only, so group 5 gives 0x20, while an actor's object
        // offers the layers of all its solid shapes at once.
        return {shape->actor, 1u << shape->desc.group};
    }
    const auto* actor = static_cast<const KitActor*>(object.getUserPointer());
    return {actor, actor ? actor->solidLayers : 0u};
}

// Children of compound shapes carry their own layers.
bool ChildShapesCollide(const btCollisionShape* shape0, const btCollisionShape* shape1)
{
    // The broadphase tests a whole actor by the union of its layers, so a compound with layers 1
    // and 4 is let through if either one collides. This test then drops the children whose own
    // layer does not.
    const auto* kit0 = static_cast<const KitShape*>(shape0->getUserPointer());
    const auto* kit1 = static_cast<const KitShape*>(shape1->getUserPointer());
    if (!kit0 || !kit1)
        return true;
    // One row is enough because SetGroupCollisionFlag keeps the matrix symmetric.
    return (kit0->actor->scene->groupRows[kit0->desc.group] >> kit1->desc.group) & 1u;
}
} // namespace

bool LayerOverlapFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const
{
    const ObjectSide side0 = SideOf(*static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const ObjectSide side1 = SideOf(*static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    // Comparing actors rather than objects also keeps an actor's triggers from pairing with its
    // own solid shapes.
    if (!side0.actor || !side1.actor || side0.actor == side1.actor)
        return false;
    // Two static actors are never paired, and that includes the triggers of static actors.
    if (!side0.actor->dynamic && !side1.actor->dynamic)
        return false;
    return LayersCollide(m_Scene, side0.layers, side1.layers);
}

// These are globals of Bullet, shared by every world in the process, which is why the callbacks
// find their scene through s_ContactScene or the shapes themselves.
void InstallBulletCallbacks()
{
    gContactAddedCallback = &CombineMaterials;
    gCompoundChildShapePairCallback = &ChildShapesCollide;
    gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
}

// Drag is applied here rather than by Bullet, which clamps damping to 1 per
// second; the maximum angular velocity is the SDK's.
void PreTick(btDynamicsWorld* world, btScalar timeStep)
{
    // The world's user info is the scene that CreateScene passed with the tick callback.
    auto& scene = *static_cast<KitScene*>(world->getWorldUserInfo());
    const float maxAngular = scene.kit->GetParameter(kKitMaxAngularVelocity);
    btAlignedObjectArray<btRigidBody*>& bodies = static_cast<btDiscreteDynamicsWorld*>(world)->getNonStaticRigidBodies();
    for (int i = 0; i < bodies.size(); ++i)
    {
        btRigidBody& body = *bodies[i];
        // Sleeping bodies are left alone, and a kinematic body's velocity comes from its poses, so
        // neither drag nor the limit applies to it.
        if (!body.isActive() || body.isKinematicObject())
            continue;
        const auto& actor = *static_cast<const KitActor*>(body.getUserPointer());
        btVector3 angular = body.getAngularVelocity();
        // Dividing instead of subtracting means that drag, however large, slows a body without
        // reversing it: a drag of 5 over a step of 0.02 divides the velocity by 1.1.
        if (actor.linearDamping > 0.0f)
            body.setLinearVelocity(body.getLinearVelocity() / (1.0f + timeStep * actor.linearDamping));
        if (actor.angularDamping > 0.0f)
            angular /= 1.0f + timeStep * actor.angularDamping;
        const float speed = angular.length();
        // A speed of 14 under a limit of 7 is halved with its axis kept. A negative limit turns
        // the clamp off, and the speed is above zero whenever the division runs.
        if (maxAngular >= 0.0f && speed > maxAngular)
            angular *= maxAngular / speed;
        body.setAngularVelocity(angular);
    }
}

// The kit ----------------------------------------------------------------------------

PhysicsKit* CreateBulletPhysicsKit(PhysicsKitOutput& output)
{
    // The hooks must be in place before the constructor creates the first Bullet objects, since a
    // block from Bullet's default allocator would otherwise end up in FreeForKit.
    btAlignedAllocSetCustom(&AllocateForKitUnaligned, &FreeForKit);
    btAlignedAllocSetCustomAligned(&AllocateForKit, &FreeForKit);
    InstallBulletCallbacks();
    return new BulletPhysicsKit(output);
}

// The configuration, solver and empty shape are made once and shared by all scenes. They are
// declared before m_Scenes, so they outlive the scenes on destruction.
BulletPhysicsKit::BulletPhysicsKit(PhysicsKitOutput& output)
    : m_Output(output)
    , m_Configuration(new btDefaultCollisionConfiguration())
    , m_Solver(new btSequentialImpulseConstraintSolver())
    , m_EmptyShape(new btEmptyShape())
{
    for (const KitParameterDefault& entry : kParameterDefaults)
        m_Parameters[entry.parameter] = entry.value;
}

BulletPhysicsKit::~BulletPhysicsKit()
{
    // ReleaseScene erases the entry it is given, which is what ends this loop.
    while (!m_Scenes.empty())
        ReleaseScene(m_Scenes.back().get());
}

void BulletPhysicsKit::Report(int code, const char* message, int line)
{
    m_Output.ReportError(code, message, kKitSource, line);
}

void BulletPhysicsKit::SetParameter(int parameter, float value)
{
    if (!ValidGroup(parameter, kKitParameterCount))
    {
        Report(kKitErrorInvalidParameter, "SetParameter: unknown parameter", __LINE__);
        return;
    }
    // Rejected here because a NaN would pass through to the thresholds of every body.
    if (!std::isfinite(value))
    {
        Report(kKitErrorInvalidParameter, "SetParameter: the value is not finite", __LINE__);
        return;
    }
    m_Parameters[parameter] = value;
    // Bullet holds its own copies of these three, so existing scenes must be updated now. The
    // maximum angular velocity needs no push: PreTick reads it at each tick.
    if (parameter == kKitBounceThreshold || parameter == kKitSleepLinearVelocitySquared ||
        parameter == kKitSleepAngularVelocitySquared)
    {
        for (std::unique_ptr<KitScene>& scene : m_Scenes)
            ApplySceneParameters(*scene);
    }
}

float BulletPhysicsKit::GetParameter(int parameter) const
{
    return ValidGroup(parameter, kKitParameterCount) ? m_Parameters[parameter] : 0.0f;
}

void BulletPhysicsKit::ApplySleepThresholds(btRigidBody& body) const
{
    // Bullet takes plain speeds, so 0.0225 becomes 0.15. The lower bound of 0 keeps a negative
    // parameter from yielding a NaN root.
    body.setSleepingThresholds(std::sqrt(std::max(0.0f, m_Parameters[kKitSleepLinearVelocitySquared])),
                               std::sqrt(std::max(0.0f, m_Parameters[kKitSleepAngularVelocitySquared])));
}

// Bullet's restitution threshold is the speed below which contacts do not
// bounce, which is the kit's bounce threshold without its sign.
void BulletPhysicsKit::ApplySceneParameters(KitScene& scene) const
{
    // The default of -2 becomes a speed of 2; a positive parameter becomes 0.
    scene.world->getSolverInfo().m_restitutionVelocityThreshold =
        std::max(0.0f, -m_Parameters[kKitBounceThreshold]);
    for (std::unique_ptr<KitActor>& actor : scene.actors)
    {
        // Static actors have no body and nothing to put to sleep.
        if (actor->body)
            ApplySleepThresholds(*actor->body);
    }
}

KitScene* BulletPhysicsKit::CreateScene()
{
    auto scene = std::make_unique<KitScene>();
    scene->kit = this;
    scene->dispatcher.reset(new btCollisionDispatcher(m_Configuration.get()));
    scene->broadphase.reset(new btDbvtBroadphase());
    // The world keeps plain pointers to the dispatcher and broadphase. KitScene declares both
    // before the world, so they are destroyed after it.
    scene->world.reset(
        new btDiscreteDynamicsWorld(scene->dispatcher.get(), scene->broadphase.get(), m_Solver.get(), m_Configuration.get()));
    scene->filter = std::make_unique<LayerOverlapFilter>(*scene);
    scene->world->getPairCache()->setOverlapFilterCallback(scene->filter.get());
    // The last argument asks for the call before each tick rather than after it, so drag and the
    // speed limit act on the velocities the step is about to use.
    scene->world->setInternalTickCallback(&PreTick, scene.get(), true);
    scene->world->getSolverInfo().m_solverMode = kSolverMode;
    // Replaces Bullet's own default gravity, so that the world agrees with the zero in
    // scene->gravity until SetGravity is called.
    scene->world->setGravity(btVector3(0, 0, 0));
    std::fill(std::begin(scene->groupRows), std::end(scene->groupRows), 0xFFFFFFFFu);
    // Slot 0 is the default material that MaterialAt falls back to; CreateMaterial and
    // ReleaseMaterial rely on it being there.
    scene->materials.push_back({KitMaterialDesc(), true});
    ApplySceneParameters(*scene);
    m_Scenes.push_back(std::move(scene));
    // The vector holds owning pointers, so the handle stays valid when it grows.
    return m_Scenes.back().get();
}

void BulletPhysicsKit::ReleaseScene(KitScene* scene)
{
    auto found = std::find_if(m_Scenes.begin(), m_Scenes.end(),
                              [scene](const std::unique_ptr<KitScene>& entry) { return entry.get() == scene; });
    // A scene this kit does not hold is ignored.
    if (found == m_Scenes.end())
        return;
    // Actors go one at a time through ReleaseActor while the world still exists; the loop depends
    // on each call removing its actor from the list.
    while (!scene->actors.empty())
        ReleaseActor(scene->actors.back().get());
    m_Scenes.erase(found);
}

void BulletPhysicsKit::SetGravity(KitScene* scene, const Vector3f& gravity)
{
    scene->gravity = gravity;
    scene->world->setGravity(ToBullet(gravity));
}

Vector3f BulletPhysicsKit::GetGravity(KitScene* scene) const
{
    return scene->gravity;
}

void BulletPhysicsKit::SetGroupCollisionFlag(KitScene* scene, int a, int b, bool collide)
{
    if (!ValidGroup(a, 32) || !ValidGroup(b, 32))
    {
        Report(kKitErrorInvalidParameter, "SetGroupCollisionFlag: groups are 0 to 31", __LINE__);
        return;
    }
    const uint32_t before = scene->groupRows[a];
    // Both rows are written to keep the matrix symmetric: for groups 2 and 5, bit 5 of row 2 and
    // bit 2 of row 5.
    scene->groupRows[a] = collide ? (scene->groupRows[a] | (1u << b)) : (scene->groupRows[a] & ~(1u << b));
    scene->groupRows[b] = collide ? (scene->groupRows[b] | (1u << a)) : (scene->groupRows[b] & ~(1u << a));
    // Comparing one row is enough since the other mirrors it. Setting a flag to the value it
    // already has does not cause the pairs to be filtered again, and a pending change is never
    // cleared here.
    scene->pairsDirty = scene->pairsDirty || before != scene->groupRows[a];
}

bool BulletPhysicsKit::GetGroupCollisionFlag(KitScene* scene, int a, int b) const
{
    return ValidGroup(a, 32) && ValidGroup(b, 32) && ((scene->groupRows[a] >> b) & 1u);
}

void BulletPhysicsKit::SetActorGroupPairFlags(KitScene* scene, int a, int b, uint32_t flags)
{
    // Stored in both orders, so a lookup needs no sorting of the groups. Groups outside 0 to 2 are
    // ignored without a report.
    if (ValidGroup(a, 3) && ValidGroup(b, 3))
        scene->actorGroupPairFlags[a][b] = scene->actorGroupPairFlags[b][a] = flags;
}

uint32_t BulletPhysicsKit::GetActorGroupPairFlags(KitScene* scene, int a, int b) const
{
    return ValidGroup(a, 3) && ValidGroup(b, 3) ? scene->actorGroupPairFlags[a][b] : 0;
}

int BulletPhysicsKit::CreateMaterial(KitScene* scene, const KitMaterialDesc& desc)
{
    if (!IsFiniteMaterial(desc))
    {
        Report(kKitErrorInvalidParameter, "CreateMaterial: the description is not finite", __LINE__);
        return -1;
    }
    std::vector<BulletMaterialSlot>& materials = scene->materials;
    // The search begins after the default material and takes the lowest free slot: with 0, 1 and 3
    // in use the new index is 2.
    size_t index = 1;
    while (index < materials.size() && materials[index].used)
        ++index;
    // 0xFFFF is no material for the shapes.
    if (index >= 0xFFFF)
    {
        Report(kKitErrorOutOfMemory, "CreateMaterial: no material index left", __LINE__);
        return -1;
    }
    if (index == materials.size())
        materials.emplace_back();
    materials[index] = {desc, true};
    // The index may have belonged to a released material whose combined values are still cached.
    scene->lastCombined = {};
    return static_cast<int>(index);
}

// The slot is only marked free, never erased, so the indices held by other shapes stay right.
void BulletPhysicsKit::ReleaseMaterial(KitScene* scene, int index)
{
    // The default material stays.
    if (index > 0 && static_cast<size_t>(index) < scene->materials.size())
        scene->materials[index].used = false;
    scene->lastCombined = {};
}

void BulletPhysicsKit::LoadMaterial(KitScene* scene, int index, const KitMaterialDesc& desc)
{
    if (!IsFiniteMaterial(desc))
    {
        Report(kKitErrorInvalidParameter, "LoadMaterial: the description is not finite", __LINE__);
    }
    else if (index >= 0 && static_cast<size_t>(index) < scene->materials.size() && scene->materials[index].used)
    {
        // Written in place: shapes refer to materials by index, so they pick up the new values
        // without being touched.
        scene->materials[index].desc = desc;
        scene->lastCombined = {};
    }
    else
    {
        Report(kKitErrorInvalidParameter, "LoadMaterial: no material at this index", __LINE__);
    }
}

bool BulletPhysicsKit::SaveMaterial(KitScene* scene, int index, KitMaterialDesc& desc) const
{
    // On failure the caller's description is left as it was.
    if (index < 0 || static_cast<size_t>(index) >= scene->materials.size() || !scene->materials[index].used)
        return false;
    desc = scene->materials[index].desc;
    return true;
}

int BulletPhysicsKit::GetActorCount(KitScene* scene) const
{
    return static_cast<int>(scene->actors.size());
}

void BulletPhysicsKit::Simulate(KitScene* scene, float dt)
{
    // Has to come first, as the poses and the step below work on the objects the layout builds.
    FlushDirtyLayouts(*scene);
    // The count ends the walk as soon as the last pending target is placed, and skips it when
    // there is none.
    for (size_t i = 0; scene->kinematicTargetCount > 0 && i < scene->actors.size(); ++i)
    {
        KitActor& actor = *scene->actors[i];
        if (!actor.hasKinematicTarget)
            continue;
        // Bullet derives the kinematic velocity from the last saved pose to this one.
        PlaceActor(actor, actor.kinematicTarget, false);
        actor.hasKinematicTarget = false;
        --scene->kinematicTargetCount;
    }
    // Bullet breaks constraints on an impulse rather than a force, so the thresholds depend on the
    // length of this step.
    SetJointBreakThresholds(*scene, dt);
    // A world without objects has nothing to move, collide or solve; its step
    // would only walk empty lists and time Bullet's profile zones, every
    // fixed step of a scene that uses no physics.
    if (scene->world->getNumCollisionObjects() > 0 || scene->world->getNumConstraints() > 0)
    {
        const ContactSceneScope contacts(*scene);
        // With 0 substeps Bullet advances by dt in a single step, without splitting it or
        // interpolating; fixed stepping is up to the caller.
        scene->world->stepSimulation(dt, 0);
    }
    ReportJointBreaks(*scene);
    // Runs even when the world was not stepped, so the touches remembered from the last step are
    // still compared with the present ones.
    ReportStep(*scene);
    btAlignedObjectArray<btRigidBody*>& bodies = scene->world->getNonStaticRigidBodies();
    for (int i = 0; scene->actorsWithTriggers > 0 && i < bodies.size(); ++i)
    {
        auto& actor = *static_cast<KitActor*>(bodies[i]->getUserPointer());
        // Triggers are objects of their own and do not move with the body in Bullet. Sleeping
        // bodies have not moved, so their triggers are already in place.
        if (bodies[i]->isActive())
            PlaceTriggers(actor);
    }
}

// Finds and reports contacts without moving anything: no tick runs, and pending kinematic targets
// wait for the next Simulate.
void BulletPhysicsKit::DetectCollisions(KitScene* scene)
{
    FlushDirtyLayouts(*scene);
    {
        const ContactSceneScope contacts(*scene);
        scene->world->performDiscreteCollisionDetection();
    }
    ReportStep(*scene);
}
