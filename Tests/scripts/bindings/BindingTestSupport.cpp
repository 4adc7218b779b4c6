#include "Tests/scripts/bindings/BindingTestSupport.h"

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/OrvexEngineApplication.h"
#include <map>

#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

namespace
{
std::map<std::string, MonoScript*>& KitScripts()
{
    static std::map<std::string, MonoScript*> s_Scripts;
    return s_Scripts;
}
} // namespace

void BindingTest::SetUpTestSuite()
{
    BehaviourTest::SetUpTestSuite();
    // As a bundle carries them: one script asset per behaviour scripts add.
    if (!KitScripts().empty())
        return;
    for (const char* className :
         {"RestKitBehaviour", "MainThreadQueue", "SignalPluginManager", "SignalPluginEventListener",
          "NumberPairPluginManager", "NumberPairPluginEventListener", "AuxiliaryPluginManager",
          "AuxiliaryPluginEventListener", "GameCenterManager", "GameCenterEventListener", "MoPubManager",
          "MoPubEventListener"})
        KitScripts()[className] = CreateScriptForClass(GetBindingsClass(className));
    CreateScriptForClass(GetTestClass("", "ProbeManager"));
}

MonoBehaviour& BindingTest::AddKitScript(GameObject& gameObject, const char* className)
{
    std::string error;
    MonoScript* script = KitScripts()[className];
    Component* component =
        script ? AddComponentToGameObject(gameObject, MonoBehaviour::kClassID, script, &error) : nullptr;
    EXPECT_NE(component, nullptr) << className << ": " << error;
    return *static_cast<MonoBehaviour*>(component);
}

void BindingTest::TearDown()
{
    SetReportedPlatform(kReportedPlatformIPhonePlayer);
    BehaviourTest::TearDown();
}

std::string BindingTest::Probe(const char* className, const char* method, std::vector<void*> arguments)
{
    MonoObject* result = CallStatic(className, method, std::move(arguments));
    if (!result)
        return "null";
    if (mono_object_get_class(result) == mono_get_string_class())
        return MonoStringToCpp(reinterpret_cast<MonoString*>(result));
    MonoObject* thrown = nullptr;
    MonoString* text = mono_object_to_string(result, &thrown);
    return text ? MonoStringToCpp(text) : "?";
}

std::vector<std::string> LogMessages(const ScriptLogCapture& log)
{
    std::vector<std::string> messages;
    for (const auto& entry : log.Entries())
        messages.push_back(entry.message);
    return messages;
}

int CountLogErrors(const ScriptLogCapture& log)
{
    int errors = 0;
    for (const auto& entry : log.Entries())
        errors += entry.type == kLogTypeError || entry.type == kLogTypeException;
    return errors;
}
