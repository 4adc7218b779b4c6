/*
 * Brings up the engine and the Mono runtime for script benchmarks and hands back the image of the
 * last assembly loaded, the test assembly. Start does this in a fixed order and gives up with null
 * at the first step that reports failure. StartScriptingBenchmarkHost keeps the outcome for the
 * whole process, so a failed start is not tried again. InvokeBenchmarkMethod then runs static
 * script methods, while an OtherScenesOff object keeps unrelated game objects switched off for as
 * long as it lives.
 */
#include "Benchmarks/Support/ScriptingBenchmarkHost.h"

#include <algorithm>
#include <string>

#include "Classes/PlayerStartup.h"
#include "Classes/ShellEngine.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Utilities/PathNameUtility.h"

#ifndef ORVEX_SCRIPTING_DATA_FOLDER
#error "orvex_csharp_test_assembly gives a scripting benchmark its data folder and assembly"
#endif

namespace
{
template <class T>
void CreateGlobalManager(int slot)
{
    // A manager already in the slot is kept; only an empty slot gets a new one.
    if (!GetGlobalManagerPtr(slot))
        SetGlobalManager(slot, CreateObject<T>(kAfterLoadCreatedInCode, kMemBaseObject));
}

MonoImage* Start()
{
    if (!RegisterScriptModules())
        return nullptr;
    InitializeEngineNoGraphics();
    InitializeEngineGraphics();
    CreateGlobalManager<NotificationManager>(kNotificationManager);
    CreateGlobalManager<TimeManager>(kTimeManager);
    CreateGlobalManager<DelayedCallManager>(kDelayedCallManager);

    const std::string managed = JoinPath(ORVEX_SCRIPTING_DATA_FOLDER, "Managed");
    if (!StartScriptRuntime({managed, ORVEX_MONO_FRAMEWORK_FOLDER}, ORVEX_MONO_CONFIG_FOLDER))
        return nullptr;
    MapClassLibraryNativeCode(ORVEX_MONO_LIBRARY_FOLDER);
    SetBaseFolder(ORVEX_SCRIPTING_DATA_FOLDER);
    // Made, not loaded: its after-load hook would reload the assemblies first.
    auto* manager =
        static_cast<MonoManager*>(Object::Produce(MonoManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
#if defined(ORVEX_SCRIPTING_GAME_ASSEMBLY)
    // In each of these variants the test assembly must stay last, because the image returned below
    // is picked by position: with six names that is index 5.
    manager->SetAssemblyNames({"OrvexEngine.dll", "", ORVEX_SCRIPTING_KITS_ASSEMBLY, ORVEX_SCRIPTING_BINDINGS_ASSEMBLY,
                               ORVEX_SCRIPTING_GAME_ASSEMBLY, ORVEX_SCRIPTING_TEST_ASSEMBLY});
#elif defined(ORVEX_SCRIPTING_BINDINGS_ASSEMBLY)
    manager->SetAssemblyNames({"OrvexEngine.dll", "", ORVEX_SCRIPTING_KITS_ASSEMBLY, ORVEX_SCRIPTING_BINDINGS_ASSEMBLY,
                               ORVEX_SCRIPTING_TEST_ASSEMBLY});
#elif defined(ORVEX_SCRIPTING_KITS_ASSEMBLY)
    manager->SetAssemblyNames({"OrvexEngine.dll", "", ORVEX_SCRIPTING_KITS_ASSEMBLY, ORVEX_SCRIPTING_TEST_ASSEMBLY});
#else
    manager->SetAssemblyNames({"OrvexEngine.dll", "", ORVEX_SCRIPTING_TEST_ASSEMBLY});
#endif
    if (manager->ReloadAssemblies(manager->GetPlayerAssemblyMask()) != MonoManager::kReloadSucceeded)
        return nullptr;
    return manager->GetAssemblyImage(static_cast<int>(manager->GetAssemblyNames().size()) - 1);
}
} // namespace

MonoImage* StartScriptingBenchmarkHost()
{
    static MonoImage* const image = Start();
    return image;
}

// Passes no instance, so the method must be static. A null method, a thrown exception and a method
// that returns nothing all give null; only the exception is printed.
MonoObject* InvokeBenchmarkMethod(MonoMethod* method, void** arguments)
{
    MonoObject* exception = nullptr;
    MonoObject* result = method ? mono_runtime_invoke(method, nullptr, arguments, &exception) : nullptr;
    if (exception)
        mono_print_unhandled_exception(exception);
    return exception ? nullptr : result;
}

namespace
{
// Records a parent before its children. An inactive object is left out, but its children are still
// visited.
void CollectActive(GameObject& gameObject, std::vector<int>& active)
{
    if (gameObject.IsActive())
        active.push_back(gameObject.GetInstanceID());
    if (Transform* transform = gameObject.QueryComponent<Transform>())
    {
        for (int i = 0; i < transform->GetChildrenCount(); ++i)
            CollectActive(transform->GetChild(i).GetGameObject(), active);
    }
}
} // namespace

OtherScenesOff::OtherScenesOff(const std::vector<GameObject*>& kept)
{
    std::vector<int> instanceIDs;
    Object::FindInstanceIDsDerivedFrom(GameObject::kClassID, &instanceIDs, false);
    for (int instanceID : instanceIDs)
    {
        auto* gameObject = dynamic_cast<GameObject*>(Object::InstanceIDToLoadedObject(instanceID));
        // The kept list is compared with the object itself, not its parents. A kept child still
        // goes off with its root if the root is not listed.
        if (!gameObject || gameObject->IsPersistent() || (gameObject->GetObjectFlags() & kHideFlagsDontSave) ||
            std::find(kept.begin(), kept.end(), gameObject) != kept.end())
            continue;
        Transform* transform = gameObject->QueryComponent<Transform>();
        // Only roots are handled here, since the calls below reach their children. Objects without
        // a Transform are left as they are.
        if (!transform || transform->GetParent())
            continue;
        // Must come before the deactivation, which would wipe out the state being recorded.
        CollectActive(*gameObject, m_WereOn);
        gameObject->SetActiveRecursively(false);
    }
}

OtherScenesOff::~OtherScenesOff()
{
    for (int instanceID : m_WereOn)
    {
        // IDs are stored instead of pointers because an object may have been deleted in the
        // meantime; the cast then gives null and it is skipped. Objects that were inactive
        // beforehand are not in the list and stay off.
        if (auto* gameObject = dynamic_cast<GameObject*>(Object::InstanceIDToLoadedObject(instanceID)))
            gameObject->Activate();
    }
}
