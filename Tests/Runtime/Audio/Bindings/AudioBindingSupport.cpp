/*
 * Connects the audio tests to C# test classes running in the Mono runtime. Set-up makes sure the
 * runtime and the delayed call manager exist before the base fixture runs, then resets the static
 * fields of the Seen class. Tests attach scripts to game objects or invoke static probe methods,
 * and read back what the scripts recorded through the static fields of Seen. Failures on the
 * managed side are turned into test failures here.
 */
#include "Tests/Runtime/Audio/Bindings/AudioBindingSupport.h"

#include <map>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoScript.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

namespace
{
// The classes are added by the initialiser of this variable, during static initialisation. Nothing
// reads the value, hence the attribute. If the first call returns false, the second is not made.
[[maybe_unused]] const bool s_ScriptAudioClassesRegistered =
    AddObjectModelTestClass(&MonoBehaviour::RegisterClass, &MonoBehaviour::InitializeClass) &&
    AddObjectModelTestClass(&DelayedCallManager::RegisterClass);

MonoClassField* SeenField(const char* field)
{
    MonoClass* seen = GetTestClass("AudioTests", "Seen");
    return seen ? mono_class_get_field_from_name(seen, field) : nullptr;
}
} // namespace

void AudioScriptTest::SetUp()
{
    // A fatal failure here leaves set-up early, and the test body is then skipped, so no test runs
    // without the runtime.
    ASSERT_TRUE(ScriptingRuntimeStarted());
    if (!GetGlobalManagerPtr(kDelayedCallManager))
        SetGlobalManager(kDelayedCallManager, CreateObject<DelayedCallManager>(kAfterLoadCreatedInCode, kMemBaseObject));
    AudioTest::SetUp();
    // Comes last, so that what the set-up above may have caused scripts to record is gone before
    // the test starts.
    Probe("Reset");
}

void AudioScriptTest::TearDown()
{
    AudioTest::TearDown();
}

MonoBehaviour& AudioScriptTest::AddScript(GameObject& gameObject, const char* className)
{
    // Shared by all tests in the program: the script for a class name is made on first use and
    // reused by later calls. A null entry is tried again.
    static std::map<std::string, MonoScript*> s_Scripts;
    MonoScript*& script = s_Scripts[className];
    if (!script)
        script = CreateScriptForClass(GetTestClass("AudioTests", className));
    std::string error;
    Component* component = AddComponentToGameObject(gameObject, MonoBehaviour::kClassID, script, &error);
    EXPECT_NE(component, nullptr) << error;
    auto& behaviour = *static_cast<MonoBehaviour*>(component);
    return behaviour;
}

MonoObject* AudioScriptTest::Probe(const char* method, std::vector<void*> arguments)
{
    // Reset belongs to Seen; all other methods are looked up in Probe.
    MonoMethod* found = GetTestMethod("AudioTests", std::string(method) == "Reset" ? "Seen" : "Probe", method);
    if (!found)
        return nullptr;
    MonoObject* exception = nullptr;
    // The null target means the method must be static. Mono expects a pointer to the value for
    // value types and the object itself for references.
    MonoObject* result = mono_runtime_invoke(found, nullptr, arguments.empty() ? nullptr : arguments.data(), &exception);
    if (exception)
    {
        // Receives an exception thrown by the ToString call itself, so that describing one failure
        // does not raise another.
        MonoObject* inner = nullptr;
        ADD_FAILURE() << method << " threw " << MonoStringToCpp(mono_object_to_string(exception, &inner));
        return nullptr;
    }
    return result;
}

std::vector<std::string> AudioScriptTest::ProbeFailures(const char* method, std::vector<void*> arguments)
{
    std::vector<std::string> failures;
    // The cast is unchecked, so the method has to return an array of strings.
    auto* array = reinterpret_cast<MonoArray*>(Probe(method, std::move(arguments)));
    for (int i = 0; i < GetMonoArrayLength(array); ++i)
        failures.push_back(MonoStringToCpp(mono_array_get(array, MonoString*, i)));
    return failures;
}

int AudioScriptTest::SeenInt(const char* field)
{
    // Mono writes the field's value straight into this variable, so the field has to be a 32-bit
    // integer.
    int value = 0;
    if (MonoClassField* found = SeenField(field))
        mono_field_static_get_value(mono_class_vtable(mono_domain_get(), GetTestClass("AudioTests", "Seen")), found,
                                    &value);
    return value;
}

std::string AudioScriptTest::SeenString(const char* field)
{
    // For a reference field Mono stores the object pointer, so the variable holds the managed
    // string itself until it is converted.
    MonoString* value = nullptr;
    if (MonoClassField* found = SeenField(field))
        mono_field_static_get_value(mono_class_vtable(mono_domain_get(), GetTestClass("AudioTests", "Seen")), found,
                                    &value);
    return MonoStringToCpp(value);
}
