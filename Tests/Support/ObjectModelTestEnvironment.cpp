#include "Tests/Support/ObjectModelTestEnvironment.h"

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// registerClass is called without a check and must be set; initializeClass may be null.
struct TestClass
{
    void (*registerClass)();
    void (*initializeClass)();
};

// The list is created on first use, so it is ready even when AddObjectModelTestClass runs during
// the static initialisation of another source file, before the globals here exist.
std::vector<TestClass>& TestClasses()
{
    static std::vector<TestClass> classes;
    return classes;
}

// Engine classes that other subsystems implement, by ID, name and base, so
// that derivation, requirement and message tests see the engine's class tree.
struct StandInClass
{
    int classID;
    const char* name;
    // Names another row or a class registered elsewhere: Camera (20) has base 8, which is a row,
    // and 8 has base 2, which is not.
    int baseClassID;
    bool isAbstract;
};

// Being constexpr, the table can supply class IDs as template arguments in RegisterStandIns. Rows
// may stand before their base, as 15 does before 88.
constexpr StandInClass kStandIns[] = {
    {5, "TimeManager", 6, false},        {8, "Behaviour", 2, true},
    {11, "AudioManager", 6, false},      {12, "ParticleAnimator", 2, false},
    {13, "InputManager", 6, false},      {15, "EllipsoidParticleEmitter", 88, false},
    {20, "Camera", 8, false},            {21, "Material", 130, false},
    {23, "MeshRenderer", 25, false},     {25, "Renderer", 2, true},
    {26, "ParticleRenderer", 25, false}, {27, "Texture", 130, true},
    {28, "Texture2D", 27, false},        {29, "Scene", 3, false},
    {30, "RenderManager", 6, false},     {33, "MeshFilter", 2, false},
    {43, "Mesh", 130, false},            {47, "QualitySettings", 6, false},
    {54, "Rigidbody", 2, false},         {55, "PhysicsManager", 6, false},
    {56, "Collider", 2, true},           {57, "Joint", 2, true},
    {59, "HingeJoint", 57, false},       {64, "MeshCollider", 56, false},
    {65, "BoxCollider", 56, false},      {75, "ConstantForce", 8, false},
    {81, "AudioListener", 180, false},   {82, "AudioSource", 180, false},
    {88, "ParticleEmitter", 2, true},    {98, "DelayedCallManager", 6, false},
    {108, "Light", 8, false},            {114, "MonoBehaviour", 8, false},
    {116, "MonoManager", 6, false},      {129, "PlayerSettings", 6, false},
    {135, "SphereCollider", 56, false},  {136, "CapsuleCollider", 56, false},
    {137, "SkinnedMeshRenderer", 25, false}, {141, "BuildSettings", 6, false},
    {143, "CharacterController", 56, false}, {147, "ResourceManager", 6, false},
    {148, "NetworkView", 8, false},      {180, "AudioBehaviour", 8, true},
    {71, "AnimationManager", 6, false},  {94, "ScriptMapper", 6, false},
    {104, "RenderSettings", 3, false},   {126, "NavMeshLayers", 6, false},
    {127, "HaloManager", 3, false},      {149, "NetworkManager", 6, false},
    {155, "MasterServerInterface", 6, false}, {157, "LightmapSettings", 3, false},
    {196, "NavMeshSettings", 3, false},
};

// Stand-in components answer with the class ID they were made for.
class StandInComponent : public Component
{
public:
    StandInComponent(MemoryLabel label, ObjectCreationMode mode, int classID)
        : Component(label, mode)
        , m_StandInClassID(classID)
    {
    }
    int GetClassIDVirtual() const override { return m_StandInClassID; }

private:
    int m_StandInClassID;
};

// A factory receives only a label and a mode, so the class ID is built in as a template argument,
// which gives one function per row.
template <int ClassID>
Object* CreateStandIn(MemoryLabel label, ObjectCreationMode mode)
{
    void* memory = AllocateWithLabel(sizeof(StandInComponent), label, __FILE__, __LINE__);
    return new (memory) StandInComponent(label, mode, ClassID);
}

// Climbs the base IDs in the table, without asking the registry. An ID is compared with
// Component's before its row is looked up, because Component itself has no row. Any other ID
// without a row gives base -1, which ends the loop with false.
bool DerivesFromComponent(int classID)
{
    while (classID != 0 && classID != -1)
    {
        if (classID == Component::kClassID)
            return true;
        int base = -1;
        for (const StandInClass& standIn : kStandIns)
        {
            if (standIn.classID == classID)
                base = standIn.baseClassID;
        }
        classID = base;
    }
    return false;
}

template <size_t... Index>
void RegisterStandIns(std::index_sequence<Index...>)
{
    // The pack expands in table order, so factories[i] belongs to kStandIns[i]. The array is
    // needed because the loop's index is a run-time value and cannot be a template argument.
    ObjectFactoryFunction factories[] = {&CreateStandIn<kStandIns[Index].classID>...};
    // Bases first: the table's order does not guarantee it, so repeat until
    // every class found its registered base.
    for (int pass = 0; pass < 4; ++pass)
    {
        for (size_t i = 0; i < sizeof...(Index); ++i)
        {
            const StandInClass& standIn = kStandIns[i];
            // Skips an ID that is already taken, by an earlier pass or by a real class, and a row
            // whose base is not registered yet. Row 15 is passed over in the first pass, which
            // then adds its base 88, and is added in the second.
            if (Object::GetClassInfo(standIn.classID) || !Object::GetClassInfo(standIn.baseClassID))
                continue;
            // A StandInComponent can only pose as a component, so abstract classes and those
            // outside Component get no factory and exist just as entries in the class tree.
            const bool canMake = !standIn.isAbstract && DerivesFromComponent(standIn.classID);
            Object::RegisterClass(standIn.classID, standIn.baseClassID, standIn.name, sizeof(StandInComponent),
                                  canMake ? factories[i] : nullptr, standIn.isAbstract);
        }
    }
}

// The engine classes come first because rows of the table build on bases without a row, IDs 2, 3,
// 6 and 130. A row whose base stays unregistered is silently left out.
void RegisterObjectModelClasses()
{
    Object::RegisterObjectClass();
    EditorExtension::RegisterClass();
    NamedObject::RegisterClass();
    GameObject::RegisterClass();
    Component::RegisterClass();
    Transform::RegisterClass();
    GameManager::RegisterClass();
    GlobalGameManager::RegisterClass();
    LevelGameManager::RegisterClass();
    NotificationManager::RegisterClass();
    TagManager::RegisterClass();
    // A test's own classes before the stand-ins: a test program that links
    // the real class of a stand-in's ID gets the real one.
    for (const TestClass& testClass : TestClasses())
        testClass.registerClass();
    RegisterStandIns(std::make_index_sequence<std::size(kStandIns)>());
}

std::vector<std::string> s_SetupLog;

// The text is copied into a string, so the list does not depend on how long the caller's buffer
// lives.
void RecordSetupLine(const char* message, const char*, LogType)
{
    s_SetupLog.push_back(message);
}

class ObjectModelTestEnvironment : public testing::Environment
{
public:
    // The order matters. The log callback goes in first, so that messages from all later steps are
    // kept, and comes out last, which leaves the callback free for a test's own capture. The
    // notification manager is produced by class ID, so this waits until the classes are registered
    // and initialised.
    void SetUp() override
    {
        SetLogCallback(&RecordSetupLine, true);
        RegisterMaximumClassID(221);
        RegisterClassCallbacks(1, &RegisterObjectModelClasses, nullptr, nullptr);
        Object::InitializeClassHierarchy();
        MessageHandler::InitializeMessageIdentifiers();
        InitializeGlobalManagerClassIDs();
        RegisterDefaultTagsAndLayers();
        for (const TestClass& testClass : TestClasses())
        {
            if (testClass.initializeClass)
                testClass.initializeClass();
        }
        Object::CallInitializeClassCallbacks();
        BuildMessageHandler();

        auto* notifications = static_cast<NotificationManager*>(
            Object::Produce(NotificationManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetGlobalManager(kNotificationManager, notifications);
        SetLogCallback(nullptr, false);
    }
};

// The comma expression runs the registration while globals are initialised, so the environment is
// known before the tests start. The value itself carries no information.
[[maybe_unused]] const bool s_EnvironmentRegistered = (RegisterObjectModelTestEnvironment(), true);
} // namespace

// The local static makes repeated calls harmless: the environment is added once, whoever calls
// first. googletest takes ownership of it, so nothing here deletes it.
void RegisterObjectModelTestEnvironment()
{
    static const testing::Environment* const environment =
        testing::AddGlobalTestEnvironment(new ObjectModelTestEnvironment());
    (void)environment;
}

const std::vector<std::string>& ObjectModelSetupLog()
{
    return s_SetupLog;
}

// Must be called before SetUp walks the list, since a later entry would not be registered. The
// constant result lets the initialiser of a global make the call.
bool AddObjectModelTestClass(void (*registerClass)(), void (*initializeClass)())
{
    TestClasses().push_back({registerClass, initializeClass});
    return true;
}

// The Transform is attached before Activate, so the object is never active without one. The caller
// ends its life with DestroyTestGameObject.
GameObject* NewTestGameObject(const char* name)
{
    auto* gameObject =
        static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->ResetDefaults();
    gameObject->SetName(name);
    AddTestComponent(*gameObject, Transform::kClassID);
    gameObject->Activate();
    return gameObject;
}

// Returns null and leaves the game object untouched when Produce makes nothing. The cast is
// unchecked, so classID must belong to a class derived from Component.
Component* AddTestComponent(GameObject& gameObject, int classID)
{
    auto* component = static_cast<Component*>(Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault));
    if (!component)
        return nullptr;
    component->ResetDefaults();
    gameObject.AddComponentInternal(component);
    return component;
}

// Destroys the whole hierarchy below the object, children before their parent; null is ignored.
void DestroyTestGameObject(GameObject* gameObject)
{
    if (!gameObject)
        return;
    if (Transform* transform = gameObject->QueryComponentExact<Transform>())
    {
        while (transform->GetChildrenCount() > 0)
        {
            // The last child is taken each time and detached before the recursion. Detaching
            // lowers the count, which is what ends the loop, and the child's game object is
            // fetched first because its transform is deleted along with it.
            Transform& child = transform->GetChild(transform->GetChildrenCount() - 1);
            GameObject* childObject = &child.GetGameObject();
            child.RemoveFromParent();
            DestroyTestGameObject(childObject);
        }
        transform->RemoveFromParent();
    }
    // Called while all components are still attached; the loop below then takes them away.
    gameObject->WillDestroyGameObject();
    while (gameObject->GetComponentCount() > 0)
    {
        // The pointer is taken before the removal, because the index no longer leads to the
        // component afterwards. Components go from the highest index down, for example 2, 1, 0,
        // and the emptied game object is deleted last.
        Component* component = &gameObject->GetComponentAtIndex(gameObject->GetComponentCount() - 1);
        gameObject->RemoveComponentAtIndex(gameObject->GetComponentCount() - 1);
        DeleteObject(component);
    }
    DeleteObject(gameObject);
}
