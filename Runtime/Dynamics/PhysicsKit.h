#pragma once
// The physics kit as the engine's physics classes see it: an SDK with
// process-wide parameters, scenes, actors that carry shapes, and materials
// by index. The engine talks only to this interface; the Bullet back end
// (PhysicsKitBullet.h) implements it, and tests wrap it to see exactly what
// the engine hands over.
//
// Handles are opaque: a KitScene, KitActor or KitShape is valid from its
// creation until its release (releasing an actor releases its shapes;
// releasing a scene releases its actors). Main thread only.
//
// Poses are rigid (rotation and position, no scale). An actor's pose is its
// own frame; a dynamic actor's centre of mass sits at an offset in that frame
// (the mass-local pose), as the engine's bodies expect.

#include <cstdint>
#include <vector>

#include "math/AABB.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"

struct KitScene;
struct KitActor;
struct KitShape;
struct KitMesh;
struct KitJoint;

namespace Orvex
{
class MemoryStream;
}

struct KitPose
{
    Vector3f position = Vector3f::zero;
    Quaternionf rotation = Quaternionf::identity;

    bool operator==(const KitPose& other) const
    {
        return position == other.position && rotation == other.rotation;
    }
    bool operator!=(const KitPose& other) const { return !(*this == other); }
};

// a * b: b expressed in a's frame, carried into the frame a lives in.
KitPose operator*(const KitPose& a, const KitPose& b);
KitPose InversePose(const KitPose& pose);
bool IsFinitePose(const KitPose& pose);

// SDK parameters the engine sets. Parameters not listed here are kept for
// their getter and have no effect.
enum KitParameter
{
    kKitSkinWidth = 1,
    kKitSleepLinearVelocitySquared = 2,
    kKitSleepAngularVelocitySquared = 3,
    // Negative: relative normal speeds below its magnitude do not bounce.
    kKitBounceThreshold = 4,
    kKitMaxAngularVelocity = 7,
    // Non-zero enables continuous collision detection for shapes that ask for it.
    kKitContinuousCollision = 8,
    kKitParameterCount = 128,
};

// Body flags of a dynamic actor.
enum KitBodyFlags : uint32_t
{
    kKitBodyDisableGravity = 0x01,
    kKitBodyFreezePositionX = 0x02,
    kKitBodyFreezePositionY = 0x04,
    kKitBodyFreezePositionZ = 0x08,
    kKitBodyFreezeRotationX = 0x10,
    kKitBodyFreezeRotationY = 0x20,
    kKitBodyFreezeRotationZ = 0x40,
    kKitBodyFreezeAll = 0x7E,
    kKitBodyKinematic = 0x80,
};

// Shape flags.
enum KitShapeFlags : uint32_t
{
    kKitShapeTriggerOnEnter = 0x01,
    kKitShapeTriggerOnLeave = 0x02,
    kKitShapeTriggerOnStay = 0x04,
    kKitShapeTrigger = 0x07,
    // Skipped by ray casts.
    kKitShapeDisableRaycasting = 0x40,
    // Continuous collision also against other dynamic shapes.
    kKitShapeDynamicDynamicCCD = 0x2000,
};

enum KitShapeType
{
    kKitShapeSphere = 1,
    kKitShapeBox = 2,
    kKitShapeCapsule = 3,
    kKitShapeConvexMesh = 5,
    kKitShapeTriangleMesh = 6,
};

// Flags of a mesh shape.
enum KitMeshShapeFlags : uint32_t
{
    kKitMeshSmoothSphereCollisions = 0x01,
};

// How a force is applied; the values are the engine's script-visible modes.
enum KitForceMode
{
    kKitForce = 0,
    kKitImpulse = 1,
    kKitVelocityChange = 2,
    kKitAcceleration = 5,
};

// Combine modes of a material pair; the pair uses the larger of its two modes.
enum KitCombineMode
{
    kKitCombineAverage = 0,
    kKitCombineMinimum = 1,
    kKitCombineMultiply = 2,
    kKitCombineMaximum = 3,
};

enum KitMaterialFlags : uint32_t
{
    kKitMaterialAnisotropic = 0x01,
    kKitMaterialDisableFriction = 0x10,
};

struct KitMaterialDesc
{
    float dynamicFriction = 0.0f;
    float staticFriction = 0.0f;
    float restitution = 0.0f;
    // The second friction pair, along the direction of anisotropy (shape space).
    float dynamicFrictionV = 0.0f;
    float staticFrictionV = 0.0f;
    Vector3f dirOfAnisotropy = Vector3f::xAxis;
    uint32_t flags = 0;
    int frictionCombineMode = kKitCombineAverage;
    int restitutionCombineMode = kKitCombineAverage;
};

// Cooking ---------------------------------------------------------------------------

// What a mesh is cooked from: positions and 16-bit triangle indices.
struct KitMeshDesc
{
    const Vector3f* points = nullptr;
    uint32_t pointCount = 0;
    // Three per triangle; ignored for a convex hull.
    const uint16_t* triangles = nullptr;
    uint32_t triangleCount = 0;
    bool convex = false;
    // Triangles wound the other way (a mirrored copy).
    bool flipNormals = false;
};

// Ray queries --------------------------------------------------------------------------

struct KitRaycastHit
{
    KitShape* shape = nullptr;
    Vector3f point = Vector3f::zero;
    Vector3f normal = Vector3f::zero;
    // The triangle of a mesh shape; 0 for the other kinds.
    uint32_t faceID = 0;
    float distance = 0.0f;
    // Of the point in that triangle; 0 for the other kinds.
    float u = 0.0f;
    float v = 0.0f;
};

// Receives every hit of an all-hits query; false stops the query.
class KitRaycastReport
{
public:
    virtual ~KitRaycastReport() = default;
    virtual bool OnHit(const KitRaycastHit& hit) = 0;
};

// Reports of a step ------------------------------------------------------------------

// The touch events of an actor pair.
enum KitContactEvents : uint32_t
{
    kKitContactStartTouch = 2,
    kKitContactEndTouch = 4,
    kKitContactTouch = 8,
};

// A trigger's status towards another shape.
enum KitTriggerStatus
{
    kKitTriggerEnter = 1,
    kKitTriggerLeave = 2,
    kKitTriggerStay = 4,
};

struct KitContactPoint
{
    KitShape* shape0 = nullptr;
    KitShape* shape1 = nullptr;
    Vector3f point = Vector3f::zero;
    // Points from actor 1's surface towards actor 0.
    Vector3f normal = Vector3f::zero;
};

struct KitContactPair
{
    KitActor* actors[2] = {nullptr, nullptr};
    // The first solid shape of each actor; null without one.
    KitShape* shapes[2] = {nullptr, nullptr};
    const KitContactPoint* points = nullptr;
    size_t pointCount = 0;
};

// What a scene reports once a step's results are in: touching pairs (as the
// actor groups' pair flags ask), trigger overlaps (as the trigger shapes'
// flags ask) and broken joints. The reports must not release kit objects;
// a joint break answered true releases the joint.
class KitStepReports
{
public:
    virtual ~KitStepReports() = default;
    virtual void OnTrigger(KitShape* triggerShape, KitShape* otherShape, int status) = 0;
    virtual void OnContact(const KitContactPair& pair, uint32_t events) = 0;
    virtual bool OnJointBreak(float breakingImpulse, KitJoint* joint) = 0;
};

// Joints ---------------------------------------------------------------------------------

struct KitJointSpring
{
    float spring = 0.0f;
    float damper = 0.0f;
    float targetValue = 0.0f;
};

struct KitJointMotor
{
    float velTarget = 0.0f;
    float maxForce = 0.0f;
    int32_t freeSpin = 0;
};

struct KitJointLimit
{
    float value = 0.0f;
    float restitution = 0.0f;
    float hardness = 0.0f;
};

struct KitJointLimitPair
{
    KitJointLimit low;
    KitJointLimit high;
};

enum KitRevoluteFlags : uint32_t
{
    kKitRevoluteLimitEnabled = 1,
    kKitRevoluteMotorEnabled = 2,
    kKitRevoluteSpringEnabled = 4,
};

enum KitJointState
{
    kKitJointUnbound = 0,
    kKitJointSimulating = 1,
    kKitJointBroken = 2,
};

// A revolute joint between actor 0 and actor 1 (null: the world), turning
// about the local axes; angles in radians.
struct KitRevoluteJointDesc
{
    KitActor* actors[2] = {nullptr, nullptr};
    Vector3f localAnchor[2] = {Vector3f::zero, Vector3f::zero};
    Vector3f localAxis[2] = {Vector3f::zAxis, Vector3f::zAxis};
    Vector3f localNormal[2] = {Vector3f::xAxis, Vector3f::xAxis};
    float maxForce = 3.4028235e38f;
    float maxTorque = 3.4028235e38f;
    void* userData = nullptr;
    KitJointLimitPair limit;
    KitJointMotor motor;
    KitJointSpring spring;
    uint32_t flags = 0;

    // Finite frames with unit axes and normals, positive break limits, and at
    // least one dynamic actor.
    bool IsValid() const;
};

// Error codes the kit reports through its output.
enum KitErrorCode
{
    kKitErrorInvalidParameter = 1,
    kKitErrorInvalidOperation = 2,
    kKitErrorOutOfMemory = 3,
    // Noise the engine does not show.
    kKitDebugWarning = 206,
};

// Where the kit reports what it refuses.
class PhysicsKitOutput
{
public:
    virtual ~PhysicsKitOutput() = default;
    virtual void ReportError(int code, const char* message, const char* file, int line) = 0;
    // The kit always goes on after an assertion.
    virtual void ReportAssertViolation(const char* message, const char* file, int line) = 0;
    virtual void Print(const char* message) = 0;
};

struct KitShapeDesc
{
    KitShapeType type = kKitShapeBox;
    Vector3f boxHalfExtents = Vector3f::zero;
    float radius = 0.0f;
    // A capsule's length between its two cap centres.
    float height = 0.0f;
    KitPose localPose;
    // -1: the SDK's skin width.
    float skinWidth = -1.0f;
    uint16_t materialIndex = 0;
    // The collision group (the game object's layer, 0 to 31).
    uint16_t group = 0;
    uint32_t flags = 0;
    // Continuous collision detection for this shape's body.
    bool continuousCollision = false;
    void* userData = nullptr;
    // A mesh shape's cooked mesh (of the shape's kind) and its flags. The
    // mesh outlives every shape made from it.
    KitMesh* mesh = nullptr;
    uint32_t meshFlags = 0;

    // Finite pose, group at most 31, material index not 0xFFFF, skin width -1
    // or not negative, and the kind's own dimensions: box half extents finite
    // and not negative; sphere radius, capsule radius and height finite and
    // positive; a mesh shape's mesh present.
    bool IsValid() const;
};

struct KitBodyDesc
{
    float mass = 1.0f;
    Vector3f massSpaceInertia = Vector3f::one;
    // The centre of mass and the inertia axes in the actor's frame.
    KitPose massLocalPose;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    uint32_t flags = 0;
    int solverIterationCount = 4;
    Vector3f linearVelocity = Vector3f::zero;
    Vector3f angularVelocity = Vector3f::zero;
    bool sleeping = false;
};

struct KitActorDesc
{
    KitPose globalPose;
    // Null: a static actor.
    const KitBodyDesc* body = nullptr;
    std::vector<KitShapeDesc> shapes;
    uint16_t group = 0;
    void* userData = nullptr;
};

class PhysicsKit
{
public:
    virtual ~PhysicsKit() = default;

    // SDK ------------------------------------------------------------------------
    virtual void SetParameter(int parameter, float value) = 0;
    // What was last set, or the kit's default.
    virtual float GetParameter(int parameter) const = 0;
    virtual KitScene* CreateScene() = 0;
    virtual void ReleaseScene(KitScene* scene) = 0;

    // Scenes -----------------------------------------------------------------
    virtual void SetGravity(KitScene* scene, const Vector3f& gravity) = 0;
    virtual Vector3f GetGravity(KitScene* scene) const = 0;
    // Whether shapes of collision groups a and b (0 to 31) collide; symmetric.
    virtual void SetGroupCollisionFlag(KitScene* scene, int a, int b, bool collide) = 0;
    virtual bool GetGroupCollisionFlag(KitScene* scene, int a, int b) const = 0;
    // The contact notification of actor groups a and b (0 to 2).
    virtual void SetActorGroupPairFlags(KitScene* scene, int a, int b, uint32_t flags) = 0;
    virtual uint32_t GetActorGroupPairFlags(KitScene* scene, int a, int b) const = 0;
    // Index 0 exists from the scene's creation: its default material.
    // CreateMaterial answers the new index, or -1.
    virtual int CreateMaterial(KitScene* scene, const KitMaterialDesc& desc) = 0;
    virtual void ReleaseMaterial(KitScene* scene, int index) = 0;
    virtual void LoadMaterial(KitScene* scene, int index, const KitMaterialDesc& desc) = 0;
    // False for an index that holds no material.
    virtual bool SaveMaterial(KitScene* scene, int index, KitMaterialDesc& desc) const = 0;
    virtual int GetActorCount(KitScene* scene) const = 0;
    // Null, with the kit's report, when the description is not valid.
    virtual KitActor* CreateActor(KitScene* scene, const KitActorDesc& desc) = 0;
    // Advances the scene by exactly dt seconds in one step.
    virtual void Simulate(KitScene* scene, float dt) = 0;
    // Finds contacts without advancing time.
    virtual void DetectCollisions(KitScene* scene) = 0;
    // Where the scene's step reports go; null: nowhere.
    virtual void SetStepReports(KitScene* scene, KitStepReports* reports) = 0;

    // Ray queries against every shape of the scene whose group is in the
    // mask and that takes part in ray casts. The direction is a unit vector.
    virtual bool RaycastClosest(KitScene* scene, const Vector3f& origin, const Vector3f& direction,
                                float maxDistance, uint32_t groupMask, KitRaycastHit& hit) = 0;
    // Every hit, in no particular order; answers the number reported.
    virtual int RaycastAll(KitScene* scene, const Vector3f& origin, const Vector3f& direction, float maxDistance,
                           uint32_t groupMask, KitRaycastReport& report) = 0;
    virtual bool RaycastAny(KitScene* scene, const Vector3f& origin, const Vector3f& direction, float maxDistance,
                            uint32_t groupMask) = 0;

    // Meshes -------------------------------------------------------------------
    // Cooks into the stream; false, with a report, when the description
    // cannot be cooked.
    virtual bool CookMesh(const KitMeshDesc& desc, Orvex::MemoryStream& stream) = 0;
    // The mesh of a cooked stream; null, with a report, for a stream that is
    // not one.
    virtual KitMesh* CreateMesh(Orvex::MemoryStream& stream) = 0;
    virtual void ReleaseMesh(KitMesh* mesh) = 0;
    virtual bool IsConvexMesh(KitMesh* mesh) const = 0;
    virtual KitMesh* GetShapeMesh(KitShape* shape) const = 0;
    virtual uint32_t GetShapeMeshFlags(KitShape* shape) const = 0;

    // Joints -------------------------------------------------------------------
    // Null, with a report, when the description is not valid.
    virtual KitJoint* CreateRevoluteJoint(KitScene* scene, const KitRevoluteJointDesc& desc) = 0;
    virtual void ReleaseJoint(KitJoint* joint) = 0;
    virtual int GetJointState(KitJoint* joint) const = 0;
    virtual void SaveJointToDesc(KitJoint* joint, KitRevoluteJointDesc& desc) const = 0;
    // False, with a report, when the description is not valid; a joint
    // whose actors change is made anew by the caller.
    virtual bool LoadJointFromDesc(KitJoint* joint, const KitRevoluteJointDesc& desc) = 0;

    // Actors -----------------------------------------------------------------
    virtual void ReleaseActor(KitActor* actor) = 0;
    virtual KitScene* GetActorScene(KitActor* actor) const = 0;
    virtual void* GetActorUserData(KitActor* actor) const = 0;
    virtual bool IsDynamic(KitActor* actor) const = 0;
    virtual void SetActorGroup(KitActor* actor, int group) = 0;
    virtual int GetActorGroup(KitActor* actor) const = 0;
    virtual int GetShapeCount(KitActor* actor) const = 0;
    virtual KitShape* GetShape(KitActor* actor, int index) const = 0;
    virtual KitShape* CreateShape(KitActor* actor, const KitShapeDesc& desc) = 0;

    virtual KitPose GetGlobalPose(KitActor* actor) const = 0;
    // Teleports.
    virtual void SetGlobalPose(KitActor* actor, const KitPose& pose) = 0;
    virtual void SetGlobalPosition(KitActor* actor, const Vector3f& position) = 0;
    virtual void SetGlobalOrientation(KitActor* actor, const Quaternionf& rotation) = 0;
    // Kinematic moves: the actor reaches the target during the next step.
    virtual void MoveGlobalPose(KitActor* actor, const KitPose& pose) = 0;
    virtual void MoveGlobalPosition(KitActor* actor, const Vector3f& position) = 0;
    virtual void MoveGlobalOrientation(KitActor* actor, const Quaternionf& rotation) = 0;

    // Bodies (dynamic actors) -----------------------------------------------------
    virtual bool IsSleeping(KitActor* actor) const = 0;
    // False for a sleeping body; else its pose, as GetGlobalPose gives it,
    // and whether it is kinematic. The step's write-back asks this of every body.
    virtual bool GetAwakeGlobalPose(KitActor* actor, KitPose& pose, bool& kinematic) const = 0;
    virtual void WakeUp(KitActor* actor, float wakeCounter) = 0;
    virtual void RaiseBodyFlag(KitActor* actor, uint32_t flags) = 0;
    virtual void ClearBodyFlag(KitActor* actor, uint32_t flags) = 0;
    virtual bool ReadBodyFlag(KitActor* actor, uint32_t flag) const = 0;
    virtual void SetMass(KitActor* actor, float mass) = 0;
    virtual float GetMass(KitActor* actor) const = 0;
    virtual void SetCMassOffsetLocalPosition(KitActor* actor, const Vector3f& offset) = 0;
    virtual KitPose GetCMassLocalPose(KitActor* actor) const = 0;
    virtual Vector3f GetCMassGlobalPosition(KitActor* actor) const = 0;
    virtual void SetMassSpaceInertiaTensor(KitActor* actor, const Vector3f& inertia) = 0;
    virtual Vector3f GetMassSpaceInertiaTensor(KitActor* actor) const = 0;
    // Mass, centre of mass and inertia from the solid shapes: density 0 shares
    // totalMass out by volume.
    virtual void UpdateMassFromShapes(KitActor* actor, float density, float totalMass) = 0;
    virtual void SetLinearDamping(KitActor* actor, float damping) = 0;
    virtual float GetLinearDamping(KitActor* actor) const = 0;
    virtual void SetAngularDamping(KitActor* actor, float damping) = 0;
    virtual float GetAngularDamping(KitActor* actor) const = 0;
    // Refused for a kinematic body, with a report.
    virtual void SetLinearVelocity(KitActor* actor, const Vector3f& velocity) = 0;
    virtual Vector3f GetLinearVelocity(KitActor* actor) const = 0;
    virtual void SetAngularVelocity(KitActor* actor, const Vector3f& velocity) = 0;
    virtual Vector3f GetAngularVelocity(KitActor* actor) const = 0;
    // World or actor-local vectors; each wakes the body.
    virtual void AddForce(KitActor* actor, const Vector3f& force, int mode, bool local) = 0;
    virtual void AddTorque(KitActor* actor, const Vector3f& torque, int mode, bool local) = 0;
    virtual void AddForceAtPosition(KitActor* actor, const Vector3f& force, const Vector3f& position,
                                    int mode) = 0;
    virtual void SaveBodyToDesc(KitActor* actor, KitBodyDesc& desc) const = 0;

    // Shapes -----------------------------------------------------------------
    virtual void ReleaseShape(KitShape* shape) = 0;
    virtual KitActor* GetShapeActor(KitShape* shape) const = 0;
    virtual void* GetShapeUserData(KitShape* shape) const = 0;
    virtual KitShapeType GetShapeType(KitShape* shape) const = 0;
    // Relative to the actor.
    virtual void SetShapeLocalPose(KitShape* shape, const KitPose& pose) = 0;
    virtual KitPose GetShapeLocalPose(KitShape* shape) const = 0;
    // Keeps the actor where it is and changes the local pose.
    virtual void SetShapeGlobalPose(KitShape* shape, const KitPose& pose) = 0;
    virtual void SetShapeGroup(KitShape* shape, int group) = 0;
    virtual int GetShapeGroup(KitShape* shape) const = 0;
    virtual void SetShapeMaterial(KitShape* shape, uint16_t materialIndex) = 0;
    virtual uint16_t GetShapeMaterial(KitShape* shape) const = 0;
    virtual void SetShapeFlag(KitShape* shape, uint32_t flag, bool value) = 0;
    virtual bool GetShapeFlag(KitShape* shape, uint32_t flag) const = 0;
    virtual void SetBoxDimensions(KitShape* shape, const Vector3f& halfExtents) = 0;
    virtual Vector3f GetBoxDimensions(KitShape* shape) const = 0;
    virtual void SetShapeRadius(KitShape* shape, float radius) = 0;
    virtual float GetShapeRadius(KitShape* shape) const = 0;
    virtual void SetCapsuleHeight(KitShape* shape, float height) = 0;
    virtual float GetCapsuleHeight(KitShape* shape) const = 0;
    virtual AABBMinMax GetShapeWorldBounds(KitShape* shape) const = 0;
};
