/*
 * Brings up the script runtime once for the whole test program and gives tests access to the
 * loaded assemblies. A GoogleTest environment starts Mono, creates the MonoManager, names the
 * assemblies and loads them, keeping the console output, log lines and reload result in file-level
 * variables that the getters read later. Lookups go from assembly image to class to method, and a
 * missing class or method is recorded as a test failure with null returned. The last functions
 * remove game objects and put exceptions into words.
 */
#include "Tests/Support/ScriptingTestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <mono/metadata/mono-gc.h>

#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

#ifndef ORVEX_SCRIPTING_DATA_FOLDER
#error "orvex_csharp_test_assembly gives a scripting test program its data folder and assembly"
#endif

namespace
{
bool s_ScriptingStarted = false;
// Stays -1 when the runtime did not start and no assemblies were loaded.
int s_ScriptingReloadResult = -1;
std::string s_ScriptingSetupConsole;
std::vector<std::string> s_ScriptingSetupLog;
MonoManager* s_TestMonoManager = nullptr;

void RegisterScriptingClasses()
{
    MonoManager::RegisterClass();
    MonoScript::RegisterClass();
}

[[maybe_unused]] const bool s_ScriptingClassesAdded = AddObjectModelTestClass(&RegisterScriptingClasses);

// The class library's native half stays in the host's library folder; the
// runtime would look for it next to Data/Managed, where a player ships it.
void MapClassLibraryNativeCode()
{
    // The null arguments make each mapping apply to all assemblies and all functions; three
    // library names lead to the same file here.
    const std::string nativeLibrary = std::string(ORVEX_MONO_LIBRARY_FOLDER) + "/libmono-native.so";
    for (const char* name : {"System.Native", "System.Net.Security.Native", "libmono-native"})
        mono_dllmap_insert(nullptr, name, nullptr, nativeLibrary.c_str(), nullptr);
    const std::string posixHelper = std::string(ORVEX_MONO_LIBRARY_FOLDER) + "/libMonoPosixHelper.so";
    mono_dllmap_insert(nullptr, "MonoPosixHelper", nullptr, posixHelper.c_str(), nullptr);
}

void RecordScriptingSetupLine(const char* message, const char*, LogType)
{
    s_ScriptingSetupLog.push_back(message);
}

class ScriptingTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // Producing the manager needs its registered class, so a missing class ends the set-up
        // here; the started flag stays false and the getters keep their initial values.
        if (!Object::GetClassInfo(MonoManager::kClassID) || !Object::GetClassInfo(GameObject::kClassID))
        {
            ADD_FAILURE() << "The object model environment did not register the engine's classes";
            return;
        }
        SetLogCallback(&RecordScriptingSetupLine, true);
        // Holds back standard output until GetCapturedStdout, which has to be reached to give it
        // back; the start-up below therefore has no early return.
        testing::internal::CaptureStdout();

        const std::string managedFolder = JoinPath(ORVEX_SCRIPTING_DATA_FOLDER, "Managed");
        s_ScriptingStarted =
            StartScriptRuntime({managedFolder, ORVEX_MONO_FRAMEWORK_FOLDER}, ORVEX_MONO_CONFIG_FOLDER);
        MapClassLibraryNativeCode();
        SetBaseFolder(ORVEX_SCRIPTING_DATA_FOLDER);
        // Stack traces name script files relative to the source tree.
        SetScriptingProjectFolder(ORVEX_SCRIPTING_PROJECT_FOLDER);
        if (s_ScriptingStarted)
        {
            s_TestMonoManager = static_cast<MonoManager*>(
                Object::Produce(MonoManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
#if defined(ORVEX_SCRIPTING_GAME_ASSEMBLY)
            // The position of a name is the index under which the getters below ask for its image:
            // kits, then bindings, game and tests. A change of order here has to be repeated in
            // GetTestAssemblyIndex and the class lookups.
            s_TestMonoManager->SetAssemblyNames({"OrvexEngine.dll", "", ORVEX_SCRIPTING_KITS_ASSEMBLY,
                                                 ORVEX_SCRIPTING_BINDINGS_ASSEMBLY, ORVEX_SCRIPTING_GAME_ASSEMBLY,
                                                 ORVEX_SCRIPTING_TEST_ASSEMBLY});
#elif defined(ORVEX_SCRIPTING_BINDINGS_ASSEMBLY)
            s_TestMonoManager->SetAssemblyNames({"OrvexEngine.dll", "", ORVEX_SCRIPTING_KITS_ASSEMBLY,
                                                 ORVEX_SCRIPTING_BINDINGS_ASSEMBLY, ORVEX_SCRIPTING_TEST_ASSEMBLY});
#elif defined(ORVEX_SCRIPTING_KITS_ASSEMBLY)
            s_TestMonoManager->SetAssemblyNames(
                {"OrvexEngine.dll", "", ORVEX_SCRIPTING_KITS_ASSEMBLY, ORVEX_SCRIPTING_TEST_ASSEMBLY});
#else
            s_TestMonoManager->SetAssemblyNames({"OrvexEngine.dll", "", ORVEX_SCRIPTING_TEST_ASSEMBLY});
#endif
            // What the player's after-load hook does, with its result kept.
            s_ScriptingReloadResult = s_TestMonoManager->ReloadAssemblies(s_TestMonoManager->GetPlayerAssemblyMask());
        }

        s_ScriptingSetupConsole = testing::internal::GetCapturedStdout();
        SetLogCallback(nullptr, false);
        // Shown as it happened, so that a failed start-up explains itself.
        std::fputs(s_ScriptingSetupConsole.c_str(), stdout);
    }

    void TearDown() override
    {
        // Wrappers the tests let go of release their engine halves now: the
        // quit path below never runs finalisers, and the leak check at exit
        // should see only what nothing owns.
        if (s_ScriptingStarted)
        {
            // Collection comes first because finalisers run only for objects it has found
            // unreachable.
            mono_gc_collect(mono_gc_max_generation());
            mono_gc_invoke_finalizers();
        }
        // The quit path's shutdown, which must come back.
        StopScriptRuntime();
    }
};

// GoogleTest sets environments up in the order they were added and tears them down in reverse. The
// comma expression adds the object model first, so its classes exist in SetUp and its own TearDown
// runs after this one's. GoogleTest owns and deletes the environment.
[[maybe_unused]] testing::Environment* const s_ScriptingEnvironment =
    (RegisterObjectModelTestEnvironment(), testing::AddGlobalTestEnvironment(new ScriptingTestEnvironment()));
} // namespace

bool ScriptingRuntimeStarted()
{
    return s_ScriptingStarted;
}

int ScriptingSetupReloadResult()
{
    return s_ScriptingReloadResult;
}

const std::string& ScriptingSetupConsole()
{
    return s_ScriptingSetupConsole;
}

const std::vector<std::string>& ScriptingSetupLog()
{
    return s_ScriptingSetupLog;
}

// Only valid once the runtime has started: the pointer is null before that, so check
// ScriptingRuntimeStarted first.
MonoManager& GetTestMonoManager()
{
    return *s_TestMonoManager;
}

const char* GetTestAssemblyName()
{
    return ORVEX_SCRIPTING_TEST_ASSEMBLY;
}

// The optional assemblies stack up in front of the tests, so the fullest build is checked first:
// with kits and bindings but no game, the test assembly is at kFirstGameAssembly + 2.
int GetTestAssemblyIndex()
{
#if defined(ORVEX_SCRIPTING_GAME_ASSEMBLY)
    return MonoManager::kFirstGameAssembly + 3;
#elif defined(ORVEX_SCRIPTING_BINDINGS_ASSEMBLY)
    return MonoManager::kFirstGameAssembly + 2;
#elif defined(ORVEX_SCRIPTING_KITS_ASSEMBLY)
    return MonoManager::kFirstGameAssembly + 1;
#else
    return MonoManager::kFirstGameAssembly;
#endif
}

MonoClass* GetKitClass(const char* className)
{
#ifdef ORVEX_SCRIPTING_KITS_ASSEMBLY
    MonoImage* image = s_TestMonoManager ? s_TestMonoManager->GetAssemblyImage(MonoManager::kFirstGameAssembly) : nullptr;
    MonoClass* klass = image ? mono_class_from_name(image, "", className) : nullptr;
#else
    MonoClass* klass = nullptr;
#endif
    // Records a failure without ending the test, so callers still have to handle null.
    if (!klass)
        ADD_FAILURE() << "The script kits have no class " << className;
    return klass;
}

MonoClass* GetBindingsClass(const char* className)
{
#ifdef ORVEX_SCRIPTING_BINDINGS_ASSEMBLY
    MonoImage* image =
        s_TestMonoManager ? s_TestMonoManager->GetAssemblyImage(MonoManager::kFirstGameAssembly + 1) : nullptr;
    MonoClass* klass = image ? mono_class_from_name(image, "", className) : nullptr;
#else
    MonoClass* klass = nullptr;
#endif
    if (!klass)
        ADD_FAILURE() << "The REST kit has no class " << className;
    return klass;
}

// Gives null without recording a failure, so a caller can ask whether there is a game assembly;
// GetGameClass does report.
MonoImage* GetGameAssemblyImage()
{
#ifdef ORVEX_SCRIPTING_GAME_ASSEMBLY
    return s_TestMonoManager ? s_TestMonoManager->GetAssemblyImage(MonoManager::kFirstGameAssembly + 2) : nullptr;
#else
    return nullptr;
#endif
}

MonoClass* GetGameClass(const char* className)
{
    MonoImage* image = GetGameAssemblyImage();
    MonoClass* klass = image ? mono_class_from_name(image, "", className) : nullptr;
    if (!klass)
        ADD_FAILURE() << "The game's assembly has no class " << className;
    return klass;
}

MonoImage* GetTestAssemblyImage()
{
    return s_TestMonoManager ? s_TestMonoManager->GetAssemblyImage(GetTestAssemblyIndex()) : nullptr;
}

MonoClass* GetTestClass(const char* nameSpace, const char* className)
{
    MonoImage* image = GetTestAssemblyImage();
    MonoClass* klass = image ? mono_class_from_name(image, nameSpace, className) : nullptr;
    if (!klass)
        ADD_FAILURE() << "The test assembly has no class " << nameSpace << "." << className;
    return klass;
}

MonoMethod* GetTestMethod(const char* nameSpace, const char* className, const char* methodName)
{
    MonoClass* klass = GetTestClass(nameSpace, className);
    // A parameter count of -1 accepts any signature, so an overloaded name does not say which
    // overload comes back.
    MonoMethod* method = klass ? mono_class_get_method_from_name(klass, methodName, -1) : nullptr;
    // GetTestClass has already reported a missing class; checking klass avoids a second failure
    // for one cause.
    if (klass && !method)
        ADD_FAILURE() << "The test class " << className << " has no method " << methodName;
    return method;
}

std::set<int> CollectGameObjectIDs()
{
    std::vector<int> existing;
    Object::FindInstanceIDsDerivedFrom(GameObject::kClassID, &existing, false);
    return std::set<int>(existing.begin(), existing.end());
}

void DestroyGameObjectsExcept(const std::set<int>& kept)
{
    std::vector<int> gameObjects;
    Object::FindInstanceIDsDerivedFrom(GameObject::kClassID, &gameObjects, true);
    for (int instanceID : gameObjects)
    {
        if (kept.count(instanceID))
            continue;
        // Looked up only now, because destroying an earlier object can take its children with it;
        // a pointer collected beforehand would then dangle, while the ID gives null.
        auto* gameObject = static_cast<GameObject*>(Object::InstanceIDToLoadedObject(instanceID));
        if (gameObject && !gameObject->IsDestroying())
            DestroyObjectImmediate(gameObject, true);
    }
    GetDelayedCallManager().ClearAll();
}

std::string DescribeScriptException(MonoObject* exception)
{
    MonoObject* inner = nullptr;
    // Calls the exception's own ToString, which may throw as well; then the text is null and the
    // fixed wording is returned. The exception itself must not be null.
    MonoString* text = mono_object_to_string(exception, &inner);
    return text ? MonoStringToCpp(text) : std::string("(exception)");
}
