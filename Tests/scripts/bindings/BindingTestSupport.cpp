/*
 * Hosts tests that run script code against the plug-in fakes. Script assets for the kit classes
 * are created once and shared by the suites, while the fakes, their hooks and the scratch folder
 * are set up and taken down around each test. Answers from the fakes gather in s_World, and
 * DeliverAnswers later sends them to scripts on the test's own thread. The clock and the pause
 * flag live there too, and the fakes reach them through the shell hooks. The remaining helpers
 * turn script results, recorded calls and log entries into values that a test can compare.
 */
#include "Tests/scripts/bindings/BindingTestSupport.h"

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <mutex>

#include "Platform/ExternalScreen.h"
#include "Platform/Folders.h"
#include "Platform/Plugins/PluginHub.h"
#include "Platform/Plugins/PluginShell.h"
#include "PlatformDependent/iPhonePlayer/WebRequestLoader.h"
#include "PlatformDependent/iPhonePlayer/iPhoneNotifications.h"
#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/OrvexEngineApplication.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Scripting/ScriptingMessages.h"

#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

namespace
{
// Lives as long as the process, so the scripts made for the first suite serve the later ones; a
// map that is not empty tells SetUpTestSuite that its work is done.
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
          "AuxiliaryPluginEventListener", "SundrioManager", "SundrioEventListener", "SundrioTwoManager",
          "SundrioTwoEventListener", "FlurryManager", "FlurryEventListener", "GameCenterManager",
          "GameCenterEventListener", "MoPubManager", "MoPubEventListener", "SundrioDemoScreen",
          "SundrioDeviceDemoScreen", "SundrioDemoScreenTwo", "SundrioDemoSpinner", "SundrioTwoDemoScreen",
          "FlurryDemoScreen", "TwitterManager", "TwitterEventListener", "TwitterDemoGUI", "FacebookManager",
          "FacebookEventListener", "FacebookDemoGUI", "VungleManager", "VungleEventListener", "VungleDemoGUI"})
        KitScripts()[className] = CreateScriptForClass(GetBindingsClass(className));
    // This class comes from the test assembly and is not put in the map, so AddKitScript does not
    // find it by name.
    CreateScriptForClass(GetTestClass("", "ProbeManager"));
}

// The class must be one of those listed in SetUpTestSuite, since the script asset is looked up by
// that name.
MonoBehaviour& BindingTest::AddKitScript(GameObject& gameObject, const char* className)
{
    std::string error;
    MonoScript* script = KitScripts()[className];
    Component* component =
        script ? AddComponentToGameObject(gameObject, MonoBehaviour::kClassID, script, &error) : nullptr;
    EXPECT_NE(component, nullptr) << className << ": " << error;
    return *static_cast<MonoBehaviour*>(component);
}

std::string BindingTest::AwaitTrace()
{
    std::string trace;
    for (int frame = 0; frame < 2000 && trace.empty(); ++frame)
    {
        // Read before the requests are stepped, so that a transfer ending during the step or the
        // frame already counts as new when the wait below begins.
        const uint64_t ended = GetEndedWebTransferCount();
        UpdateWebRequests();
        RunFrames(1, false);
        trace = DrainTrace();
        if (trace.empty())
            WaitForEndedWebTransfers(ended, 0.002);
    }
    return trace;
}

void BindingTest::TearDown()
{
    // The reported platform outlasts the fixture, so a test that posed as another one must not
    // pass it on to the next.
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
    // Receives an exception thrown by the object's own text conversion; the result is then "?"
    // instead of a failure in the caller. A boxed true comes back as "True".
    MonoObject* thrown = nullptr;
    MonoString* text = mono_object_to_string(result, &thrown);
    return text ? MonoStringToCpp(text) : "?";
}

std::string DescribedValue(const std::string& description, const std::string& key)
{
    // The added newline lets the search demand a line start for the first line too, so the key
    // "Frames" does not match inside "mirroredFrames=20".
    const std::string line = "\n" + description;
    const size_t at = line.find("\n" + key + "=");
    if (at == std::string::npos)
        return "?";
    // Skips the newline, the key and the equals sign. With "a=1\nb=2" and the key "b", at is 4 and
    // start is 7, where the "2" stands. On a last line without a newline the length is huge and
    // substr stops at the end.
    const size_t start = at + key.size() + 2;
    return line.substr(start, line.find('\n', start) - start);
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

namespace
{
// The mutex guards only the list of answers, which is filled from the worker that hands them over.
// The one instance outlasts each test, which is why SetUp resets the pause flag and the clock.
struct FakeWorld
{
    std::mutex mutex;
    std::vector<Platform::PluginAnswer> handed;
    bool paused = false;
    double clock = 0.0;
};
FakeWorld s_World;

void CollectAnswer(const char* target, const char* method, const char* text)
{
    std::lock_guard<std::mutex> lock(s_World.mutex);
    s_World.handed.push_back({target, method, text});
}
} // namespace

void PluginFakeTest::SetUp()
{
    BindingTest::SetUp();
    // A writable array, because mkdtemp replaces the X characters in place. If it fails, m_Scratch
    // stays empty and TearDown removes nothing.
    char pattern[] = "/tmp/orvex-plugins-XXXXXX";
    m_Scratch = mkdtemp(pattern) ? pattern : "";
    m_SavedUserRoot = Platform::GetUserRoot();
    Platform::SetUserRoot(m_Scratch);
    Platform::ResetPlugins();
    ResetNotifications();
    s_World.paused = false;
    s_World.clock = 0.0;
    // The sink and the hooks go in before the fakes start, so a fake finds them from its first
    // step.
    Platform::SetPluginAnswerSink(&CollectAnswer);
    Platform::SetPluginShellHooks({[](bool paused) { s_World.paused = paused; }, [] { return s_World.paused; },
                                   nullptr, [] { return s_World.clock; }});
    Platform::StartPluginFakes();
}

void PluginFakeTest::TearDown()
{
    // Comes first, so that no answer is still on its way when the fakes stop and the sink is
    // cleared.
    Platform::WaitForPluginAnswersHandedOver();
    Platform::StopPluginFakes();
    Platform::SetPluginShellHooks({});
    Platform::SetPluginAnswerSink(nullptr);
    Platform::ResetPlugins();
    ResetNotifications();
    Platform::DisconnectExternalScreen();
    Platform::SetUserRoot(m_SavedUserRoot);
    // With an error code remove_all reports a failed deletion there instead of throwing out of the
    // teardown.
    std::error_code ignored;
    if (!m_Scratch.empty())
        std::filesystem::remove_all(m_Scratch, ignored);
    BindingTest::TearDown();
}

void PluginFakeTest::Turns(int count)
{
    for (int i = 0; i < count; ++i)
        Platform::StepPluginShell();
}

std::string PluginFakeTest::DeliverAnswers()
{
    Platform::StepPluginFrame();
    Platform::WaitForPluginAnswersHandedOver();
    std::vector<Platform::PluginAnswer> answers;
    {
        // Takes the whole list under the lock and delivers it after the lock is released. A script
        // method may cause further answers, and CollectAnswer needs the same mutex to store them;
        // they wait for the next call.
        std::lock_guard<std::mutex> lock(s_World.mutex);
        answers.swap(s_World.handed);
    }
    std::string delivered;
    for (const Platform::PluginAnswer& answer : answers)
    {
        // Noted before the target is looked up, so the returned text also lists an answer whose
        // object or method turns out to be missing; that failure is reported separately.
        delivered += (delivered.empty() ? "" : " ") + answer.target + "." + answer.method + "(" + answer.text + ")";
        Transform* target = FindTransformByPath(answer.target.c_str());
        EXPECT_NE(target, nullptr) << "no object " << answer.target;
        if (target)
            EXPECT_TRUE(SendMessageToGameObject(target->GetGameObject(), answer.method.c_str(),
                                                reinterpret_cast<MonoObject*>(Text(answer.text.c_str()))))
                << answer.target << " has no " << answer.method;
    }
    return delivered;
}

std::string PluginFakeTest::TakeCalls()
{
    std::string calls;
    for (const Platform::PluginCall& call : Platform::TakePluginCalls())
    {
        std::string arguments;
        // Empty arguments at the end keep their commas: 20, t, a, 0 and two empty texts give
        // "20,t,a,0,,".
        for (const std::string& argument : call.arguments)
            arguments += (arguments.empty() ? "" : ",") + argument;
        calls += (calls.empty() ? "" : " ") + call.entry + "(" + arguments + ")";
    }
    return calls;
}

void PluginFakeTest::SetClock(double seconds)
{
    // Only stores the time. Whatever fires on a step of the shell needs a call of Turns
    // afterwards.
    s_World.clock = seconds;
}

bool PluginFakeTest::PlayerPaused()
{
    return s_World.paused;
}

std::string PluginFakeTest::DocumentsFolder()
{
    return Platform::SearchPathForUserDirectory(Platform::kDocumentDirectory, true);
}

MonoBehaviour& PluginFakeTest::PlaceManager(const char* className)
{
    // The object takes the class name, so an answer addressed to that name is found by the path
    // lookup in DeliverAnswers.
    GameObject& holder = NewGameObject(className);
    return AddKitScript(holder, className);
}
