/*
 * Builds a registry of script assets for the behaviour classes of three assemblies and resets the
 * game's state around every test. The suite set-up points the bundle path at the test data, starts
 * the base host and then fills the registry once, from the loaded assemblies' type tables.
 * AddGameScript later looks a class up there by name to put it on an object, so it depends on that
 * set-up having run. Probe turns the result of a managed static call into text that tests can
 * compare.
 */
#include "Tests/scripts/game/GameTestSupport.h"

#include <map>

#include <mono/metadata/tokentype.h>

#include "Platform/Folders.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/OrvexEngineApplication.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

namespace
{
MonoClass* BehaviourBaseClass()
{
    MonoImage* engine = GetTestMonoManager().GetAssemblyImage(MonoManager::kEngineAssembly);
    return engine ? mono_class_from_name(engine, "OrvexEngine", "MonoBehaviour") : nullptr;
}

// True for concrete classes derived from the given base; the base itself, abstract classes and a
// null on either side are refused. With a null base nothing qualifies, so the registry would stay
// empty.
bool IsScriptComponentClass(MonoClass* klass, MonoClass* behaviour)
{
    if (!klass || !behaviour || klass == behaviour)
        return false;
    if (mono_class_get_flags(klass) & MONO_TYPE_ATTR_ABSTRACT)
        return false;
    return mono_class_is_subclass_of(klass, behaviour, false);
}

// The script asset of every behaviour class the scenes may hold, by class
// name, made once for the program: the kits', the REST kit's and the game's.
std::map<std::string, MonoScript*>& ScriptsByName()
{
    static std::map<std::string, MonoScript*> s_Scripts;
    return s_Scripts;
}

void AddScriptsOfImage(MonoImage* image, MonoClass* behaviour)
{
    if (!image)
        return;
    const int rows = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
    // Metadata rows count from one and the first is the module's own pseudo-type, so the loop
    // skips it. With 5 rows, row runs from 1 to 4 and the tokens name rows 2 to 5.
    for (int row = 1; row < rows; ++row)
    {
        MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | (row + 1));
        // Only classes outside a namespace are taken, because the registry is keyed by the bare
        // class name.
        if (!IsScriptComponentClass(klass, behaviour) || *mono_class_get_namespace(klass) != '\0')
            continue;
        // The lookup inserts a null entry for a new name, which the reference then fills. If two
        // assemblies hold a class of the same name, the one scanned first keeps the entry.
        MonoScript*& script = ScriptsByName()[mono_class_get_name(klass)];
        if (!script)
            script = CreateScriptForClass(klass);
    }
}
} // namespace

void GameTest::SetUpTestSuite()
{
    // The host's bundle is the folder whose Data holds the assemblies and
    // the services' settings, so that Application.dataPath is that Data
    // folder as in a player.
    Platform::SetMainBundlePath(PathWithoutLastComponent(ORVEX_SCRIPTING_DATA_FOLDER));
    BehaviourTest::SetUpTestSuite();
    // A function-local static, so the scan runs once for the program although this set-up runs for
    // every suite built on the fixture.
    static const bool s_Scripts = [] {
        MonoClass* behaviour = BehaviourBaseClass();
        EXPECT_NE(behaviour, nullptr) << "the engine module has no MonoBehaviour";
        MonoManager& manager = GetTestMonoManager();
        for (int index : {int(MonoManager::kFirstGameAssembly), MonoManager::kFirstGameAssembly + 1})
            AddScriptsOfImage(manager.GetAssemblyImage(index), behaviour);
        AddScriptsOfImage(GetGameAssemblyImage(), behaviour);
        return true;
    }();
    (void)s_Scripts;
}

void GameTest::SetUp()
{
    BehaviourTest::SetUp();
    GetTimeManager().SetTimeScale(1.0f);
    CallStatic("GameProbe", "ClearTweens");
    CallStatic("GameProbe", "ResetStatics");
}

void GameTest::TearDown()
{
    CallStatic("GameProbe", "ClearTweens");
    GetTimeManager().SetTimeScale(1.0f);
    // Unlike the tweens and the time scale, the platform is not reset in SetUp, so a derived
    // fixture's TearDown has to reach this one or the next test inherits the pose.
    SetReportedPlatform(kReportedPlatformIPhonePlayer);
    BehaviourTest::TearDown();
}

std::string GameTest::Probe(const char* className, const char* method, std::vector<void*> arguments)
{
    MonoObject* result = CallStatic(className, method, std::move(arguments));
    // A void method and a null result look the same to the caller: both give "null".
    if (!result)
        return "null";
    MonoClass* klass = mono_object_get_class(result);
    if (klass == mono_get_string_class())
        return MonoStringToCpp(reinterpret_cast<MonoString*>(result));
    MonoObject* inner = nullptr;
    // Other results go through the object's ToString, so a true bool reads "True". An exception
    // thrown there lands in inner instead of propagating, and the text becomes "?".
    MonoString* text = mono_object_to_string(result, &inner);
    return text ? MonoStringToCpp(text) : "?";
}

MonoBehaviour& GameTest::AddGameScript(GameObject& gameObject, const char* className)
{
    auto found = ScriptsByName().find(className);
    EXPECT_NE(found, ScriptsByName().end()) << "no behaviour class " << className << " in the kits or the game";
    std::string error;
    Component* component = found == ScriptsByName().end()
                               ? nullptr
                               : AddComponentToGameObject(gameObject, MonoBehaviour::kClassID, found->second, &error);
    EXPECT_NE(component, nullptr) << error;
    return *static_cast<MonoBehaviour*>(component);
}

GameObject* GameTest::FindGameObject(const char* name)
{
    Transform* found = FindTransformByPath(name);
    return found ? &found->GetGameObject() : nullptr;
}

std::vector<std::string> LogMessages(const ScriptLogCapture& log)
{
    std::vector<std::string> messages;
    for (const auto& entry : log.Entries())
        messages.push_back(entry.message);
    return messages;
}
