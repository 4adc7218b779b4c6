#pragma once
// Script audio tests: the audio fixture on the loopback output (or another)
// with the script runtime of AudioBindingTests.dll; script components of its
// classes (namespace AudioTests) and calls of its Probe.

#include <string>
#include <vector>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/Audio/Engine/AudioTestSupport.h"

class AudioScriptTest : public AudioTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    MonoBehaviour& AddScript(GameObject& gameObject, const char* className);
    // A static method of AudioTests.Probe; an exception fails the test.
    MonoObject* Probe(const char* method, std::vector<void*> arguments = {});
    std::vector<std::string> ProbeFailures(const char* method, std::vector<void*> arguments = {});
    static int SeenInt(const char* field);
    static std::string SeenString(const char* field);
    AudioClip* ClipOf(MonoObject* managed) { return ScriptingObjectToObject<AudioClip>(managed); }
};
