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
};

// The messages of the captured log entries, in order.
std::vector<std::string> LogMessages(const ScriptLogCapture& log);
// How many captured entries are errors or exceptions.
int CountLogErrors(const ScriptLogCapture& log);
