#pragma once
// The behaviour test host with the script kits and the REST kit: the kit
// behaviours and the plugin managers have script assets (so scripts add them
// by type), every test runs as the iPhone player unless it poses as another
// platform, and the probes in BindingScripts are called by name with their
// results as text.

#include <string>
#include <vector>

#include "Tests/Runtime/Mono/BehaviourTestSupport.h"

class BindingTest : public BehaviourTest
{
public:
    // A static probe method of the test assembly; text results come back as
    // text, anything else as its script text form, null as "null".
    static std::string Probe(const char* className, const char* method, std::vector<void*> arguments = {});

protected:
    static void SetUpTestSuite();
    void TearDown() override;

    // A script component of a class of the REST kit on the game object.
    MonoBehaviour& AddKitScript(GameObject& gameObject, const char* className);
    // Frames, with the web requests stepped, until a callback has written
    // the trace (at most 2,000); the trace.
    std::string AwaitTrace();
};

// The plug-in fakes under scripts: the user-domain folders in a scratch
// folder, a stand-in player to pause, a clock the test moves, and the
// answers the packages hand over delivered to the scripts of the objects
// they name, as the player's message queue would.
class PluginFakeTest : public BindingTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Turns of the shell: screens appear and close, fakes step.
    static void Turns(int count = 1);
    // A frame's answers: what is due goes to the worker, then to scripts.
    // The answers delivered, "target.method(text)" each, space-separated.
    static std::string DeliverAnswers();
    // The entries called since the last look, "entry(argument,...)" each,
    // space-separated.
    static std::string TakeCalls();
    static void SetClock(double seconds);
    static bool PlayerPaused();
    static std::string DocumentsFolder();
    // Adds a kit behaviour (a scene-held manager) on an object of its own.
    MonoBehaviour& PlaceManager(const char* className);

private:
    std::string m_SavedUserRoot;
    std::string m_Scratch;
};

// The value of a "key=value" line of a fake's description; "?" without one.
std::string DescribedValue(const std::string& description, const std::string& key);
// The messages of the captured log entries, in order.
std::vector<std::string> LogMessages(const ScriptLogCapture& log);
// How many captured entries are errors or exceptions.
int CountLogErrors(const ScriptLogCapture& log);
