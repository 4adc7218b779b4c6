// The physics manager's settings, transfers and class set-up, the SDK and
// scene lifetime, and the kit's error stream. The player-loop hooks are in
// PhysicsStep.cpp.

#include "Runtime/Dynamics/PhysicsManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsContacts.h"
#include "Runtime/Dynamics/PhysicsKitBullet.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TransferNameConversions.h"

// Owns the process-wide kit and its two scenes, and carries the project's physics settings into
// them. Class set-up fills one static record, which the rest of the code tests for a null kit
// before touching a scene. Transfer puts some settings into members and others straight into the
// kit; OnAfterLoad then pushes gravity, the layer matrix and the default material to the main
// scene. After a level unload LevelClearedHook replaces an empty main scene and runs the same load
// step to fill the new one. Clean-up takes things down in the reverse order: materials, scenes,
// kit.
ORVEX_IMPLEMENT_OBJECT(PhysicsManager)

namespace
{
constexpr const char* kManagerSource = "Runtime/Dynamics/PhysicsManager";

const Vector3f kDefaultGravity(0.0f, -9.81f, 0.0f);
constexpr int kDefaultSolverIterationCount = 6;
constexpr float kDefaultSkinWidth = 0.01f;
constexpr float kDefaultFriction = 0.6f;
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// Contact notification asked for by the bodies of each actor group: none;
// start and end of touch; start, end and touch.
constexpr uint32_t kActorGroupNotify[3] = {0, 6, 14};

// Kit reports reach the engine log; the kit's debug warnings are dropped.
class ErrorStream : public PhysicsKitOutput
{
public:
    void ReportError(int code, const char* message, const char* file, int line) override
    {
        if (code == kKitDebugWarning)
            return;
        LogMessage(message, 0, file, line, kLogModeError);
    }
    void ReportAssertViolation(const char* message, const char* file, int line) override
    {
        LogMessage(message, 0, file, line, kLogModeAssert);
    }
    void Print(const char* message) override { LogMessage(message, 0, kManagerSource, __LINE__, kLogModeLog); }
};

// A null sdk means that the physics did not start or was cleaned up; both scenes are null then
// too, so testing sdk is enough before using either.
struct PhysicsRuntime
{
    PhysicsKit* sdk = nullptr;
    KitScene* scene = nullptr;
    KitScene* inactiveScene = nullptr;
};

// Static storage, because the kit reports here until CleanupClass deletes it.
ErrorStream s_ErrorStream;
PhysicsRuntime s_Physics;

// Runs at start and again from LevelClearedHook. The inactive scene is made the first time only,
// so the bodies in it survive a rebuild; the main scene pointer is overwritten, so the old scene
// must be released before the call.
void CreateScenes()
{
    PhysicsKit& kit = *s_Physics.sdk;
    if (!s_Physics.inactiveScene)
        s_Physics.inactiveScene = kit.CreateScene();
    s_Physics.scene = kit.CreateScene();
    kit.SetGravity(s_Physics.scene, kDefaultGravity);
    kit.SetStepReports(s_Physics.scene, &GetPhysicsStepReports());
    // The more demanding side of a pair decides what is reported: groups 0 and 2 give 0 | 14 = 14,
    // groups 0 and 1 give 0 | 6 = 6, and two actors of group 0 give 0, no reports. Both orders (a,
    // b) and (b, a) are set, to the same value.
    for (int a = 0; a < 3; ++a)
    {
        for (int b = 0; b < 3; ++b)
            kit.SetActorGroupPairFlags(s_Physics.scene, a, b, kActorGroupNotify[a] | kActorGroupNotify[b]);
    }
    // Every main scene gets the plain material first and the frictionless one second, ahead of the
    // physic materials' own that LevelClearedHook creates again.
    KitMaterialDesc frictionless;
    frictionless.flags = kKitMaterialDisableFriction;
    kit.CreateMaterial(s_Physics.scene, KitMaterialDesc());
    kit.CreateMaterial(s_Physics.scene, frictionless);
}

// Every physic material's kit material, saved and released.
std::vector<std::pair<PhysicMaterial*, KitMaterialDesc>> CollectMaterials()
{
    std::vector<Object*> objects;
    Object::FindObjectsDerivedFrom(PhysicMaterial::kClassID, &objects, false);
    std::vector<std::pair<PhysicMaterial*, KitMaterialDesc>> collected;
    for (Object* object : objects)
    {
        auto* material = static_cast<PhysicMaterial*>(object);
        KitMaterialDesc desc;
        // Saved before the release, which gives up the kit material the description is read from.
        // A material with nothing to save is released all the same but is missing from the result,
        // so it gets no new kit material after a rebuild.
        if (material->SaveKitMaterial(desc))
            collected.emplace_back(material, desc);
        material->ReleaseKitMaterial();
    }
    return collected;
}

// The lower bound keeps a negative kit value from turning into NaN.
float SquareRootOf(float value)
{
    return std::sqrt(std::max(0.0f, value));
}

// A setting the kit holds: read into a temporary and handed to its setter,
// written from its getter.
template <class TransferFunction>
void TransferKitSetting(TransferFunction& transfer, PhysicsManager& manager, const char* name,
                        float (PhysicsManager::*get)() const, void (PhysicsManager::*set)(float))
{
    // The getter seeds the temporary, so a field that a read leaves untouched hands the kit its
    // own current value back. When writing, the setter is not called.
    float value = (manager.*get)();
    transfer.Transfer(value, name);
    if (transfer.IsReading())
        (manager.*set)(value);
}
} // namespace

// Class set-up ---------------------------------------------------------------------

void PhysicsManager::InitializeClass()
{
    InitializeClassWithKit(CreateBulletPhysicsKit(s_ErrorStream));
}

void PhysicsManager::InitializeClassWithKit(PhysicsKit* kit)
{
    // Registered ahead of the null test, so files with the older spelling are still understood
    // when the kit could not start.
    RegisterFieldRename("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    // The kit belongs to this class from here on: CleanupClass deletes it, so the caller must not.
    s_Physics.sdk = kit;
    if (!kit)
    {
        LogMessage("Couldn't load physics", 0, kManagerSource, __LINE__, kLogModeAllocatorFailure);
        return;
    }
    CreateScenes();
}

void PhysicsManager::CleanupClass()
{
    PhysicsKit* kit = s_Physics.sdk;
    if (!kit)
        return;
    // Called for the release alone; the saved descriptions are dropped. It has to come before the
    // scenes go, as the kit materials were created in the main scene.
    CollectMaterials();
    kit->ReleaseScene(s_Physics.scene);
    kit->ReleaseScene(s_Physics.inactiveScene);
    delete kit;
    // Back to null pointers, so later calls behave as if the kit had not started instead of
    // reaching freed scenes.
    s_Physics = PhysicsRuntime();
}

PhysicsManager::PhysicsManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_Gravity(kDefaultGravity)
    , m_LayerCollisionMatrix(kLayerCount, kAllLayers)
{
    PhysicsKit* kit = s_Physics.sdk;
    if (!kit)
        return;
    // These parameters belong to the shared kit, not to this object: constructing a manager
    // overwrites the skin width that an earlier one had set.
    kit->SetParameter(kKitSkinWidth, kDefaultSkinWidth);
    kit->SetParameter(kKitContinuousCollision, 1.0f);
    // The default-material setting is still empty here, so this loads friction 0.6 into the
    // scene's material 0.
    ApplyDefaultMaterial();
    // The list SetTransformMessagesEnabled walks. Without a kit it stays empty and that method
    // only records its flag.
    Object::FindAllDerivedClasses(Collider::kClassID, m_ColliderClassIDs, true);
}

PhysicsManager::~PhysicsManager() = default;

void PhysicsManager::ResetDefaults()
{
    if (!s_Physics.sdk)
        return;
    m_Gravity = kDefaultGravity;
    m_LayerCollisionMatrix.resize(kLayerCount, kAllLayers);
    m_SolverIterationCount = kDefaultSolverIterationCount;
    s_Physics.sdk->SetParameter(kKitSkinWidth, kDefaultSkinWidth);
}

void PhysicsManager::CheckConsistency()
{
    Super::CheckConsistency();
    if (!IsFinite(m_Gravity))
        m_Gravity = kDefaultGravity;
}

void PhysicsManager::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    if (!s_Physics.sdk)
        return;
    // Transfer fills only the members for gravity and the layers, so a loaded value has no effect
    // on the simulation until this step.
    s_Physics.sdk->SetGravity(s_Physics.scene, m_Gravity);
    ApplyLayerCollisionMatrix();
    // The default material is applied only once a physics manager sits in the global slot; before
    // that, the scene keeps what the constructor loaded.
    GameManager* installed = GetGlobalManagerIfExists(kPhysicsManager);
    if (installed && installed->IsDerivedFrom(PhysicsManager::kClassID))
        ApplyDefaultMaterial();
}

template <class TransferFunction>
void PhysicsManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Gravity, "m_Gravity", 0x800);
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial", 0x800);
    TransferKitSetting(transfer, *this, "m_BounceThreshold", &PhysicsManager::GetBounceThreshold,
                       &PhysicsManager::SetBounceThreshold);
    TransferKitSetting(transfer, *this, "m_SleepVelocity", &PhysicsManager::GetSleepVelocity,
                       &PhysicsManager::SetSleepVelocity);
    TransferKitSetting(transfer, *this, "m_SleepAngularVelocity", &PhysicsManager::GetSleepAngularVelocity,
                       &PhysicsManager::SetSleepAngularVelocity);
    TransferKitSetting(transfer, *this, "m_MaxAngularVelocity", &PhysicsManager::GetMaxAngularVelocity,
                       &PhysicsManager::SetMaxAngularVelocity);
    TransferKitSetting(transfer, *this, "m_MinPenetrationForPenalty", &PhysicsManager::GetMinPenetrationForPenalty,
                       &PhysicsManager::SetMinPenetrationForPenalty);
    // Read into a local so that the value passes through the clamp: a stored 0 becomes 1 and a
    // stored 250 becomes 100.
    int iterations = m_SolverIterationCount;
    transfer.TransferWithTypeString(iterations, "m_SolverIterationCount", "int");
    if (transfer.IsReading())
        SetSolverIterationCount(iterations);
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", 1);
}

// Settings ---------------------------------------------------------------------------

void PhysicsManager::SetGravity(const Vector3f& gravity)
{
    if (!IsFinite(gravity))
    {
        LogNonFiniteParameter(kManagerSource, __LINE__);
        return;
    }
    // Reached by finite values only, so a refused one leaves both the member and the scene as they
    // were. Without a kit the member still takes the value.
    m_Gravity = gravity;
    if (s_Physics.sdk)
        s_Physics.sdk->SetGravity(s_Physics.scene, gravity);
}

void PhysicsManager::SetBounceThreshold(float threshold)
{
    // The kit holds the threshold with the opposite sign: 2 is stored as -2, and the getter
    // negates it again. Setter and getter must change together.
    if (s_Physics.sdk)
        s_Physics.sdk->SetParameter(kKitBounceThreshold, -threshold);
}

float PhysicsManager::GetBounceThreshold() const
{
    return s_Physics.sdk ? -s_Physics.sdk->GetParameter(kKitBounceThreshold) : 0.0f;
}

void PhysicsManager::SetSleepVelocity(float velocity)
{
    // The kit compares squares: 0.15 is stored as 0.0225 and read back as about 0.15. The sign is
    // lost, so -0.15 also reads back as 0.15.
    if (s_Physics.sdk)
        s_Physics.sdk->SetParameter(kKitSleepLinearVelocitySquared, velocity * velocity);
}

float PhysicsManager::GetSleepVelocity() const
{
    return s_Physics.sdk ? SquareRootOf(s_Physics.sdk->GetParameter(kKitSleepLinearVelocitySquared)) : 0.0f;
}

void PhysicsManager::SetSleepAngularVelocity(float velocity)
{
    if (s_Physics.sdk)
        s_Physics.sdk->SetParameter(kKitSleepAngularVelocitySquared, velocity * velocity);
}

float PhysicsManager::GetSleepAngularVelocity() const
{
    return s_Physics.sdk ? SquareRootOf(s_Physics.sdk->GetParameter(kKitSleepAngularVelocitySquared)) : 0.0f;
}

void PhysicsManager::SetMaxAngularVelocity(float velocity)
{
    if (s_Physics.sdk)
        s_Physics.sdk->SetParameter(kKitMaxAngularVelocity, velocity);
}

float PhysicsManager::GetMaxAngularVelocity() const
{
    return s_Physics.sdk ? s_Physics.sdk->GetParameter(kKitMaxAngularVelocity) : 0.0f;
}

void PhysicsManager::SetMinPenetrationForPenalty(float penetration)
{
    if (s_Physics.sdk)
        s_Physics.sdk->SetParameter(kKitSkinWidth, penetration);
}

float PhysicsManager::GetMinPenetrationForPenalty() const
{
    return s_Physics.sdk ? s_Physics.sdk->GetParameter(kKitSkinWidth) : 1.0f;
}

void PhysicsManager::SetSolverIterationCount(int count)
{
    m_SolverIterationCount = std::clamp(count, 1, 100);
}

void PhysicsManager::SetDefaultMaterial(PPtr<PhysicMaterial> material)
{
    m_DefaultMaterial = material;
    ApplyDefaultMaterial();
}

// A stored matrix of fewer rows than layers would be read past its end:
// the missing rows collide with everything.
void PhysicsManager::ApplyLayerCollisionMatrix()
{
    if (!s_Physics.sdk)
        return;
    for (int i = 0; i < kLayerCount; ++i)
    {
        const uint32_t row = static_cast<size_t>(i) < m_LayerCollisionMatrix.size() ? m_LayerCollisionMatrix[i]
                                                                                    : kAllLayers;
        // Only the diagonal and the bits above it are read, so a pair is taken from the row of its
        // lower layer. For layers 8 and 10 that is bit 10 of row 8; bit 8 of row 10 has no effect.
        for (int j = i; j < kLayerCount; ++j)
            s_Physics.sdk->SetGroupCollisionFlag(s_Physics.scene, i, j, ((row >> j) & 1u) != 0);
    }
}

void PhysicsManager::ApplyDefaultMaterial()
{
    Object* resolved = m_DefaultMaterial.Get();
    // The cached pointer is set before the kit test, so it is right without a kit as well. A
    // reference that resolves to nothing, or to another type, counts as no material.
    m_CachedDefaultMaterial =
        resolved && resolved->IsDerivedFrom(PhysicMaterial::kClassID) ? static_cast<PhysicMaterial*>(resolved) : nullptr;
    if (!s_Physics.sdk)
        return;
    if (m_CachedDefaultMaterial)
    {
        m_CachedDefaultMaterial->CopyToDefaultMaterial();
        return;
    }
    KitMaterialDesc desc;
    desc.staticFriction = kDefaultFriction;
    desc.dynamicFriction = kDefaultFriction;
    // Writes over material 0 in place, so going back from a chosen material to none restores
    // friction 0.6 without creating another.
    s_Physics.sdk->LoadMaterial(s_Physics.scene, 0, desc);
}

void PhysicsManager::SetTransformMessagesEnabled(bool enabled)
{
    MessageHandler& handler = GetMessageHandler();
    for (int classID : m_ColliderClassIDs)
        handler.SetMessageEnabled(classID, kOnTransformChanged.messageID, enabled);
    m_TransformMessagesEnabled = enabled;
}

// The level-unload reset ------------------------------------------------------------

// A scene that bodies kept across the load still live in is left alone.
void PhysicsManager::LevelClearedHook()
{
    PhysicsKit* kit = s_Physics.sdk;
    if (!kit || kit->GetActorCount(s_Physics.scene) != 0)
        return;
    // The descriptions must be saved while the old scene still exists, and the materials must let
    // go of it before it is released.
    const std::vector<std::pair<PhysicMaterial*, KitMaterialDesc>> materials = CollectMaterials();
    kit->ReleaseScene(s_Physics.scene);
    CreateScenes();
    for (const auto& [material, desc] : materials)
    {
        // The new kit material is in place before the material runs its own load step.
        material->AdoptKitMaterial(kit->CreateMaterial(s_Physics.scene, desc));
        material->OnAfterLoad(kAfterLoadDefault);
    }
    // Comes last because CreateScenes gave the new scene the default gravity and no layer flags;
    // this brings back the project's gravity, layers and default material.
    OnAfterLoad(kAfterLoadDefault);
}

// Access -----------------------------------------------------------------------------

PhysicsManager& GetPhysicsManager()
{
    // Unchecked: the slot must already hold a physics manager. GetPhysicsManagerPtr tests for that
    // and answers null instead.
    return static_cast<PhysicsManager&>(GetGlobalManager(kPhysicsManager));
}

PhysicsManager* GetPhysicsManagerPtr()
{
    GameManager* manager = GetGlobalManagerIfExists(kPhysicsManager);
    return manager && manager->IsDerivedFrom(PhysicsManager::kClassID) ? static_cast<PhysicsManager*>(manager)
                                                                      : nullptr;
}

PhysicsKit* GetPhysicsSDK()
{
    return s_Physics.sdk;
}

KitScene* GetPhysicsScene()
{
    return s_Physics.scene;
}

KitScene* GetInactivePhysicsScene()
{
    return s_Physics.inactiveScene;
}

PhysicsKitOutput& GetPhysicsErrorStream()
{
    return s_ErrorStream;
}

int ActorGroupForSupportedMessages(int supportedMessages)
{
    // Stay is tested first because group 2 also notifies start and end: an object with both kinds
    // of message gets 2 and misses nothing. The result is an index into kActorGroupNotify.
    if (supportedMessages & kHasCollisionStay)
        return 2;
    if (supportedMessages & kHasCollisionEnterExit)
        return 1;
    return 0;
}

bool IsFiniteQuaternion(const Quaternionf& value)
{
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z) && std::isfinite(value.w);
}

void LogNonFiniteParameter(const char* source, int line, int contextInstanceID)
{
    LogMessage("Invalid parameter because it was infinity or nan.", 0, source, line, kLogModeError,
               contextInstanceID);
}
