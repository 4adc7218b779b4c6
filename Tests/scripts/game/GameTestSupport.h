#pragma once
// The behaviour test host with the game's assembly: every script component
// class of the kits, the REST kit and the game has a script asset (so scenes
// built in code add them by name, as the bundle's do), every test starts
// with an empty tween registry, time scale 1 and the game's statics as a
// fresh run has them, and ends as the iPhone player again (tests pose as
// other platforms); the probes in
// GameScripts (namespace BehaviourTests, as every probe of the host) are
// called by name with their results as text.

#include <string>
#include <vector>

#include "Tests/Runtime/Mono/BehaviourTestSupport.h"

class GameTest : public BehaviourTest
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A static probe method of the test assembly; text
    // results come back as text, numbers and bools as their decimal text.
    static std::string Probe(const char* className, const char* method, std::vector<void*> arguments = {});
    // A component of a class of the kits, the REST kit or the game, by name.
    MonoBehaviour& AddGameScript(GameObject& gameObject, const char* className);
    // The active root object of that name (or path); null without one.
    static GameObject* FindGameObject(const char* name);
};

// The messages of the captured log entries, in order.
std::vector<std::string> LogMessages(const ScriptLogCapture& log);
