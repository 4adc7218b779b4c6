#pragma once
// The physics manager (global manager slot 10, stored in "mainData"): the
// project's physics settings, and the player loop's way into the physics
// (the fixed step, the pose write-back, interpolation, the zero-length step
// and the scene rebuild after a level unload).
//
// The kit SDK and its two scenes are process-wide and exist before any
// manager object: the class's initialise callback creates them at engine
// start, its cleanup callback releases them. The main scene is simulated;
// the inactive scene keeps the bodies of inactive game objects and is never
// stepped. Some settings live in the kit only (bounce threshold, sleep
// velocities, maximum angular velocity, minimum penetration): their
// getters ask the kit. Main thread only.

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Dynamics/PhysicsKit.h"
#include "Runtime/Utilities/LinkedList.h"
#include "math/Quaternion.h"
#include "math/Vector2.h"
#include "math/Vector3.h"

class Collider;
class PhysicMaterial;
class Rigidbody;
class Transform;
struct Ray;

// One hit of a ray query.
struct RaycastHit
{
    Vector3f point = Vector3f::zero;
    Vector3f normal = Vector3f::zero;
    uint32_t faceIndex = 0;
    float distance = 0.0f;
    float barycentricU = 0.0f;
    float barycentricV = 0.0f;
    Collider* collider = nullptr;
};

// A body's element in the manager's depth lists, with the body's transform:
// the write-back reaches it without walking the game object's components.
struct RigidbodyListNode : public LinkedListElement
{
    explicit RigidbodyListNode(Rigidbody* owner) : body(owner) {}
    Rigidbody* body;
    Transform* transform = nullptr;
    // Whether a component of the body's game object other than the body and
    // its colliders hears the write-back's change, as of the game objects'
    // component change count kept beside it (0: not yet known).
    uint32_t heardAsOf = 0;
    bool heardByOthers = true;
};
using RigidbodyList = LinkedList<RigidbodyListNode>;

// The pose an interpolated body is blended from, kept by the fixed step.
struct InterpolationRecord : public LinkedListElement
{
    Vector3f previousPosition = Vector3f::zero;
    Quaternionf previousRotation = Quaternionf(0.0f, 0.0f, 0.0f, 0.0f);
    Rigidbody* body = nullptr;
    // Set on creation and by teleports outside the step: the transform stays
    // where it was put until the next fixed step.
    bool skip = true;
};
using InterpolationList = LinkedList<InterpolationRecord>;

class PhysicsManager : public GlobalGameManager
{
    ORVEX_DECLARE_OBJECT(PhysicsManager, GlobalGameManager, 55)
public:
    static constexpr int kDepthListCount = 64;
    static constexpr int kLayerCount = 32;

    PhysicsManager(MemoryLabel label, ObjectCreationMode mode);
    ~PhysicsManager() override;

    // Class callbacks: the SDK and the scenes.
    static void InitializeClass();
    static void CleanupClass();
    // The same start on a kit of the caller's; null stands for a kit that
    // could not start.
    static void InitializeClassWithKit(PhysicsKit* kit);

    void OnAfterLoad(int mode) override;
    // A non-finite gravity read from a file becomes the default.
    void CheckConsistency() override;
    void ResetDefaults() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Settings ------------------------------------------------------------------
    const Vector3f& GetGravity() const { return m_Gravity; }
    void SetGravity(const Vector3f& gravity);
    // The kit-held ones do nothing without the SDK; their getters answer 0
    // then, except the minimum penetration, which answers 1.
    void SetBounceThreshold(float threshold);
    float GetBounceThreshold() const;
    void SetSleepVelocity(float velocity);
    float GetSleepVelocity() const;
    void SetSleepAngularVelocity(float velocity);
    float GetSleepAngularVelocity() const;
    void SetMaxAngularVelocity(float velocity);
    float GetMaxAngularVelocity() const;
    void SetMinPenetrationForPenalty(float penetration);
    float GetMinPenetrationForPenalty() const;
    // Clamped to 1..100; used by bodies created afterwards.
    void SetSolverIterationCount(int count);
    int GetSolverIterationCount() const { return m_SolverIterationCount; }
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    void SetRaycastsHitTriggers(bool hit) { m_RaycastsHitTriggers = hit; }
    PPtr<PhysicMaterial> GetDefaultMaterial() const { return m_DefaultMaterial; }
    void SetDefaultMaterial(PPtr<PhysicMaterial> material);
    // What the default-material setting resolved to when last applied.
    PhysicMaterial* GetCachedDefaultMaterial() const { return m_CachedDefaultMaterial; }
    // Rows as stored; bit j of row i (i <= j) says whether layers i and j collide.
    const std::vector<uint32_t>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }

    void ApplyLayerCollisionMatrix();
    void ApplyDefaultMaterial();

    // The collider classes' "OnTransformChanged" delivery, off while the
    // physics writes poses into transforms.
    void SetTransformMessagesEnabled(bool enabled);
    bool GetTransformMessagesEnabled() const { return m_TransformMessagesEnabled; }

    // The step's bookkeeping ------------------------------------------------------
    // Depth 63 and above share the last list (with a warning above 62).
    void AddBodyToDepthList(int depth, RigidbodyListNode& node);
    InterpolationList& GetInterpolationList() { return m_InterpolationList; }

    // The player loop's hooks -------------------------------------------------------
    void ZeroTimeStepHook() override;
    void BeforeFixedStepsHook() override;
    void FixedStepHook() override;
    void AfterFixedStepsHook() override;
    void LevelClearedHook() override;
    // The character controllers' write-back.
    void AfterUpdateHook() override;
    // Whether anything lies along the ray (flare occlusion).
    bool RaycastHook(const Ray& ray, float distance, int layerMask) override;

    // Ray queries against the main scene -----------------------------------------------
    // The direction is a unit vector; +infinity stands for the largest float.
    // Non-finite rays hit nothing.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask);
    // Every hit, in no particular order, in one vector shared by all callers
    // (valid until the next all-hits query).
    const std::vector<RaycastHit>& RaycastAll(const Ray& ray, float maxDistance, int layerMask);
    bool RaycastAny(const Ray& ray, float maxDistance, int layerMask);

private:
    Vector3f m_Gravity;
    PPtr<PhysicMaterial> m_DefaultMaterial;
    int m_SolverIterationCount = 6;
    bool m_RaycastsHitTriggers = true;
    std::vector<uint32_t> m_LayerCollisionMatrix;

    PhysicMaterial* m_CachedDefaultMaterial = nullptr;
    bool m_TransformMessagesEnabled = true;
    std::vector<int> m_ColliderClassIDs;
    InterpolationList m_InterpolationList;
    RigidbodyList m_DepthLists[kDepthListCount];
    // One depth's awake poses, read before any of them is written: kept so
    // that its storage is reused step to step.
    struct WriteBack
    {
        Transform* transform;
        const Rigidbody* skipped;
        KitPose pose;
        bool heard;
    };
    std::vector<WriteBack> m_WriteBacks;
};

PhysicsManager& GetPhysicsManager();
PhysicsManager* GetPhysicsManagerPtr();
// The process-wide kit objects; null when the physics could not start.
PhysicsKit* GetPhysicsSDK();
KitScene* GetPhysicsScene();
KitScene* GetInactivePhysicsScene();
// Where the kit reports: its errors and assertions reach the engine log.
PhysicsKitOutput& GetPhysicsErrorStream();

// The contact-report group of an actor from its game object's script
// messages: 2 with a collision-stay message, else 1 with enter or exit, else 0.
int ActorGroupForSupportedMessages(int supportedMessages);

RaycastHit ConvertRaycastHit(const KitRaycastHit& hit);
// The texture coordinate at a hit: the face's corners blended by the
// barycentrics, from the second set when asked and present, else the
// first; (0, 0) without a mesh collider, a mesh, the face or coordinates.
Vector2f CalculateRaycastTexCoord(Collider* collider, const Vector2f& barycentric, uint32_t faceIndex,
                                  int textureCoordinateSet);

// Non-finite values are refused before they reach the kit, with
// "Invalid parameter because it was infinity or nan." logged from source.
bool IsFiniteQuaternion(const Quaternionf& value);
void LogNonFiniteParameter(const char* source, int line, int contextInstanceID = 0);
