#pragma once
// Inside the Bullet kit: the records behind the kit handles and the helpers
// the kit's source files share. Nothing outside Runtime/Dynamics/BulletKit*
// includes this header.
//
// An actor is one Bullet collision object: a btRigidBody for a dynamic actor,
// a plain btCollisionObject for a static one. Bullet's object frame is the
// centre of mass, so the object's transform is the actor pose times the
// mass-local pose, and the solid shapes hang off the object in that frame:
// one shape whose local pose is the mass-local pose is the object's shape
// itself, anything else a btCompoundShape. Triggers never join the object:
// each has a collision object of its own without contact response that
// follows its actor. The layout is rebuilt lazily, before the scene next
// detects collisions.

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "Runtime/Dynamics/PhysicsKit.h"

class BulletPhysicsKit;

// Told apart by the collision object's user index.
enum BulletObjectKind
{
    kBulletActorObject = 1,
    kBulletTriggerObject = 2,
};

struct KitShape
{
    KitActor* actor = nullptr;
    KitShapeDesc desc;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> triggerObject;

    bool IsTrigger() const { return (desc.flags & kKitShapeTrigger) != 0; }
};

// A cooked mesh: the hull points of a convex one, or the triangles of a
// triangle mesh over which every shape shares one bounding-volume tree.
struct KitMesh
{
    bool convex = false;
    // Cooked wound the other way: triangles are (i0, i2, i1) of the source.
    bool flipped = false;
    std::vector<btVector3> hullPoints;
    std::vector<Vector3f> points;
    std::vector<uint16_t> indices;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    // Built once; the shapes take its tree.
    std::unique_ptr<btBvhTriangleMeshShape> prototype;
};

// A revolute joint as a six-degree constraint with only the angle about
// the hinge axis free. The frames are the description's, in the actors'
// frames; the constraint's are in the bodies' centre-of-mass frames.
struct KitJoint
{
    KitScene* scene = nullptr;
    KitRevoluteJointDesc desc;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    int state = kKitJointSimulating;
};

struct alignas(64) KitActor
{
    // What every step reads of every body comes first, in one cache line:
    // the pose write-back, the trigger placing, the kinematic test and the
    // contact reports' pair flags then cost one line of the record per body.
    btRigidBody* body = nullptr; // the object, for dynamic actors
    // The centre of mass in the actor's frame; for a static actor, its one
    // shape's local pose (the object sits on the shape).
    KitPose massLocalPose;
    uint32_t bodyFlags = 0;
    // Trigger objects that follow the actor, as of the last layout.
    int triggerCount = 0;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    int group = 0;
    bool dynamic = false;
    bool hasKinematicTarget = false;
    bool layoutDirty = false;
    bool inWorld = false;

    std::unique_ptr<btCollisionObject> object;
    KitScene* scene = nullptr;
    void* userData = nullptr;
    std::vector<std::unique_ptr<KitShape>> shapes;
    // A static actor's own frame; a body's follows from its object.
    KitPose staticPose;
    std::unique_ptr<btCompoundShape> compound;
    // Shapes replaced or released since the layout was last built: the
    // object may still point at them until then.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    std::unique_ptr<btCompoundShape> retiredCompound;
    float mass = 1.0f;
    Vector3f inertia = Vector3f::one;
    KitPose kinematicTarget;
    // Layers of the solid shapes, for the broadphase filter.
    uint32_t solidLayers = 0;
    size_t sceneIndex = 0;
};

struct BulletMaterialSlot
{
    KitMaterialDesc desc;
    bool used = false;
};

class LayerOverlapFilter : public btOverlapFilterCallback
{
public:
    explicit LayerOverlapFilter(KitScene& scene) : m_Scene(scene) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

private:
    KitScene& m_Scene;
};

struct KitScene
{
    BulletPhysicsKit* kit = nullptr;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<LayerOverlapFilter> filter;
    Vector3f gravity = Vector3f::zero;
    // Bit j of row i: groups i and j collide (kept symmetric).
    uint32_t groupRows[32];
    uint32_t actorGroupPairFlags[3][3] = {};
    // The actors of each contact-report group: pairs of groups without
    // actors ask for nothing, whatever their flags.
    size_t actorsInGroup[3] = {};
    std::vector<BulletMaterialSlot> materials;
    // The last pair of material indices the contact callback combined
    // without anisotropy, and what it gave: most of a step's contacts are of
    // one pair. Forgotten whenever a material changes.
    struct CombinedMaterials
    {
        int index0 = -1;
        int index1 = -1;
        float friction = 0.0f;
        float restitution = 0.0f;
    };
    mutable CombinedMaterials lastCombined;
    std::vector<std::unique_ptr<KitActor>> actors;
    // Of the actors: how many hold a kinematic target and how many have
    // triggers, so that a step without either walks no actor for them.
    size_t kinematicTargetCount = 0;
    size_t actorsWithTriggers = 0;
    std::vector<KitActor*> dirtyActors;
    // The collision matrix changed: every pair is filtered again.
    bool pairsDirty = false;
    KitStepReports* reports = nullptr;
    std::vector<std::unique_ptr<KitJoint>> joints;
    // What touched after the last step: actor pairs and trigger pairs, each
    // list sorted and without repeats.
    std::vector<std::pair<const KitActor*, const KitActor*>> touching;
    std::vector<std::pair<const KitShape*, const KitShape*>> triggerOverlaps;
    // A step's report work, kept so that its storage is reused step to step.
    struct ReportScratch
    {
        struct Group
        {
            std::pair<const KitActor*, const KitActor*> key;
            int manifold;
        };
        std::vector<Group> groups;
        std::vector<KitContactPoint> points;
        // This step's pairs and the last step's, walked while reporting: a
        // report that makes the kit forget a pair changes only the scene's.
        std::vector<std::pair<const KitActor*, const KitActor*>> touching, touchingBefore;
        std::vector<std::pair<const KitShape*, const KitShape*>> overlaps, overlapsBefore;
    } reportScratch;
};

class BulletPhysicsKit : public PhysicsKit
{
public:
    explicit BulletPhysicsKit(PhysicsKitOutput& output);
    ~BulletPhysicsKit() override;

    PhysicsKitOutput& GetOutput() { return m_Output; }
    btCollisionShape* GetEmptyShape() { return m_EmptyShape.get(); }
    // Reports through the output with this file as the kit's source.
    void Report(int code, const char* message, int line);

    void SetParameter(int parameter, float value) override;
    float GetParameter(int parameter) const override;
    KitScene* CreateScene() override;
    void ReleaseScene(KitScene* scene) override;

    void SetGravity(KitScene* scene, const Vector3f& gravity) override;
    Vector3f GetGravity(KitScene* scene) const override;
    void SetGroupCollisionFlag(KitScene* scene, int a, int b, bool collide) override;
    bool GetGroupCollisionFlag(KitScene* scene, int a, int b) const override;
    void SetActorGroupPairFlags(KitScene* scene, int a, int b, uint32_t flags) override;
    uint32_t GetActorGroupPairFlags(KitScene* scene, int a, int b) const override;
    int CreateMaterial(KitScene* scene, const KitMaterialDesc& desc) override;
    void ReleaseMaterial(KitScene* scene, int index) override;
    void LoadMaterial(KitScene* scene, int index, const KitMaterialDesc& desc) override;
    bool SaveMaterial(KitScene* scene, int index, KitMaterialDesc& desc) const override;
    int GetActorCount(KitScene* scene) const override;
    KitActor* CreateActor(KitScene* scene, const KitActorDesc& desc) override;
    void Simulate(KitScene* scene, float dt) override;
    void DetectCollisions(KitScene* scene) override;
    void SetStepReports(KitScene* scene, KitStepReports* reports) override;
    bool RaycastClosest(KitScene* scene, const Vector3f& origin, const Vector3f& direction, float maxDistance,
                        uint32_t groupMask, KitRaycastHit& hit) override;
    int RaycastAll(KitScene* scene, const Vector3f& origin, const Vector3f& direction, float maxDistance,
                   uint32_t groupMask, KitRaycastReport& report) override;
    bool RaycastAny(KitScene* scene, const Vector3f& origin, const Vector3f& direction, float maxDistance,
                    uint32_t groupMask) override;
    bool CookMesh(const KitMeshDesc& desc, Orvex::MemoryStream& stream) override;
    KitMesh* CreateMesh(Orvex::MemoryStream& stream) override;
    void ReleaseMesh(KitMesh* mesh) override;
    bool IsConvexMesh(KitMesh* mesh) const override;
    KitMesh* GetShapeMesh(KitShape* shape) const override;
    uint32_t GetShapeMeshFlags(KitShape* shape) const override;
    KitJoint* CreateRevoluteJoint(KitScene* scene, const KitRevoluteJointDesc& desc) override;
    void ReleaseJoint(KitJoint* joint) override;
    int GetJointState(KitJoint* joint) const override;
    void SaveJointToDesc(KitJoint* joint, KitRevoluteJointDesc& desc) const override;
    bool LoadJointFromDesc(KitJoint* joint, const KitRevoluteJointDesc& desc) override;

    void ReleaseActor(KitActor* actor) override;
    KitScene* GetActorScene(KitActor* actor) const override;
    void* GetActorUserData(KitActor* actor) const override;
    bool IsDynamic(KitActor* actor) const override;
    void SetActorGroup(KitActor* actor, int group) override;
    int GetActorGroup(KitActor* actor) const override;
    int GetShapeCount(KitActor* actor) const override;
    KitShape* GetShape(KitActor* actor, int index) const override;
    KitShape* CreateShape(KitActor* actor, const KitShapeDesc& desc) override;
    KitPose GetGlobalPose(KitActor* actor) const override;
    void SetGlobalPose(KitActor* actor, const KitPose& pose) override;
    void SetGlobalPosition(KitActor* actor, const Vector3f& position) override;
    void SetGlobalOrientation(KitActor* actor, const Quaternionf& rotation) override;
    void MoveGlobalPose(KitActor* actor, const KitPose& pose) override;
    void MoveGlobalPosition(KitActor* actor, const Vector3f& position) override;
    void MoveGlobalOrientation(KitActor* actor, const Quaternionf& rotation) override;

    bool IsSleeping(KitActor* actor) const override;
    bool GetAwakeGlobalPose(KitActor* actor, KitPose& pose, bool& kinematic) const override;
    void WakeUp(KitActor* actor, float wakeCounter) override;
    void RaiseBodyFlag(KitActor* actor, uint32_t flags) override;
    void ClearBodyFlag(KitActor* actor, uint32_t flags) override;
    bool ReadBodyFlag(KitActor* actor, uint32_t flag) const override;
    void SetMass(KitActor* actor, float mass) override;
    float GetMass(KitActor* actor) const override;
    void SetCMassOffsetLocalPosition(KitActor* actor, const Vector3f& offset) override;
    KitPose GetCMassLocalPose(KitActor* actor) const override;
    Vector3f GetCMassGlobalPosition(KitActor* actor) const override;
    void SetMassSpaceInertiaTensor(KitActor* actor, const Vector3f& inertia) override;
    Vector3f GetMassSpaceInertiaTensor(KitActor* actor) const override;
    void UpdateMassFromShapes(KitActor* actor, float density, float totalMass) override;
    void SetLinearDamping(KitActor* actor, float damping) override;
    float GetLinearDamping(KitActor* actor) const override;
    void SetAngularDamping(KitActor* actor, float damping) override;
    float GetAngularDamping(KitActor* actor) const override;
    void SetLinearVelocity(KitActor* actor, const Vector3f& velocity) override;
    Vector3f GetLinearVelocity(KitActor* actor) const override;
    void SetAngularVelocity(KitActor* actor, const Vector3f& velocity) override;
    Vector3f GetAngularVelocity(KitActor* actor) const override;
    void AddForce(KitActor* actor, const Vector3f& force, int mode, bool local) override;
    void AddTorque(KitActor* actor, const Vector3f& torque, int mode, bool local) override;
    void AddForceAtPosition(KitActor* actor, const Vector3f& force, const Vector3f& position, int mode) override;
    void SaveBodyToDesc(KitActor* actor, KitBodyDesc& desc) const override;

    void ReleaseShape(KitShape* shape) override;
    KitActor* GetShapeActor(KitShape* shape) const override;
    void* GetShapeUserData(KitShape* shape) const override;
    KitShapeType GetShapeType(KitShape* shape) const override;
    void SetShapeLocalPose(KitShape* shape, const KitPose& pose) override;
    KitPose GetShapeLocalPose(KitShape* shape) const override;
    void SetShapeGlobalPose(KitShape* shape, const KitPose& pose) override;
    void SetShapeGroup(KitShape* shape, int group) override;
    int GetShapeGroup(KitShape* shape) const override;
    void SetShapeMaterial(KitShape* shape, uint16_t materialIndex) override;
    uint16_t GetShapeMaterial(KitShape* shape) const override;
    void SetShapeFlag(KitShape* shape, uint32_t flag, bool value) override;
    bool GetShapeFlag(KitShape* shape, uint32_t flag) const override;
    void SetBoxDimensions(KitShape* shape, const Vector3f& halfExtents) override;
    Vector3f GetBoxDimensions(KitShape* shape) const override;
    void SetShapeRadius(KitShape* shape, float radius) override;
    float GetShapeRadius(KitShape* shape) const override;
    void SetCapsuleHeight(KitShape* shape, float height) override;
    float GetCapsuleHeight(KitShape* shape) const override;
    AABBMinMax GetShapeWorldBounds(KitShape* shape) const override;

private:
    void ApplySleepThresholds(btRigidBody& body) const;
    void ApplySceneParameters(KitScene& scene) const;

    PhysicsKitOutput& m_Output;
    float m_Parameters[kKitParameterCount] = {};
    std::unique_ptr<btDefaultCollisionConfiguration> m_Configuration;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_Solver;
    std::unique_ptr<btCollisionShape> m_EmptyShape;
    std::vector<std::unique_ptr<KitScene>> m_Scenes;
};

// Conversions ---------------------------------------------------------------------
inline btVector3 ToBullet(const Vector3f& v)
{
    return btVector3(v.x, v.y, v.z);
}
inline Vector3f FromBullet(const btVector3& v)
{
    return Vector3f(v.x(), v.y(), v.z());
}
inline btQuaternion ToBullet(const Quaternionf& q)
{
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternionf FromBullet(const btQuaternion& q)
{
    return Quaternionf(q.x(), q.y(), q.z(), q.w());
}
inline btTransform ToBullet(const KitPose& pose)
{
    return btTransform(ToBullet(pose.rotation), ToBullet(pose.position));
}
inline KitPose FromBullet(const btTransform& transform)
{
    KitPose pose;
    pose.position = FromBullet(transform.getOrigin());
    pose.rotation = FromBullet(transform.getRotation());
    return pose;
}

// Shared by the kit's source files ----------------------------------------------
// The actor's own frame, from the object's centre-of-mass frame.
KitPose GetActorPose(const KitActor& actor);
// Places the object so that the actor's frame is at the pose. A teleport
// also resets the pose Bullet derives a kinematic body's velocity from.
void PlaceActor(KitActor& actor, const KitPose& pose, bool teleport = true);
// The solid shapes or the triggers changed: rebuilt before the next step.
void MarkLayoutDirty(KitActor& actor);
void RebuildLayout(KitActor& actor);
void FlushDirtyLayouts(KitScene& scene);
void AddActorToWorld(KitActor& actor);
void RemoveActorFromWorld(KitActor& actor);
// Moves the triggers of the actor with it.
void PlaceTriggers(KitActor& actor);
std::unique_ptr<btCollisionShape> MakeBulletMeshShape(const KitShapeDesc& desc);
std::unique_ptr<btCollisionShape> MakeBulletShape(const KitShapeDesc& desc, float skinWidth, KitShape& owner);
// Box, sphere and capsule volumes; the mass share of a shape.
float ShapeVolume(const KitShapeDesc& desc);
void InstallBulletCallbacks();
// After a step's results: the touch, trigger and joint-break reports.
void ReportStep(KitScene& scene);
// An actor or shape going away leaves the remembered touches without a report.
void ForgetTouches(KitScene& scene, const KitActor* actor, const KitShape* shape);
// Joints on an actor that goes away go with it; one whose actor changed
// frames takes the new centre-of-mass frame.
void ReleaseJointsOf(KitActor& actor);
void UpdateJointFrames(KitActor& actor);
void SetJointBreakThresholds(KitScene& scene, float dt);
void ReportJointBreaks(KitScene& scene);
// A shape's world pose (the actor's pose times its local pose).
KitPose ShapeWorldPose(const KitShape& shape);
// Whether the shape counts towards its body's mass.
bool HasMass(const KitShapeDesc& desc);
void PreTick(btDynamicsWorld* world, btScalar timeStep);
