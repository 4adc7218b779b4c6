#pragma once
// Shared by the script-component and coroutine tests: a fixed clock, a frame
// driver that runs the player loop's script points in the loop's order, the
// trace the test scripts write (BehaviourScripts/Trace.cs), and helpers that
// make script components of the test assembly's classes.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"

class MonoScript;

class BehaviourTest : public ::testing::Test
{
protected:
    // Frame time 0.04 s of the fixed clock; the fixed step is the default 0.02 s.
    static constexpr double kFrameTime = 0.04;

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // One frame: time, delayed calls (frame start), each fixed step with its
    // FixedUpdate list and delayed calls, the Update list and delayed calls,
    // the LateUpdate list and delayed calls, the end-of-frame delayed calls,
    // and the releases queued by finalisers. With markers the trace gets
    // "F<n>@<time>" at the frame start and "|fixed", "|update", "|late", "|end"
    // before each pass of delayed calls.
    void RunFrame(bool markers = true);
    void RunFrames(int count, bool markers = true);
    int FrameNumber() const { return m_Frame; }
    // The clock's step per frame from now on (kFrameTime after set-up); real
    // time follows the same clock.
    void SetFrameTime(double seconds) { m_FrameTime = seconds; }

    // The script asset of a test class (made once per class, kept for the program).
    static MonoScript& ScriptOf(const char* className);
    // A new active game object and a script component of the class on it.
    GameObject& NewGameObject(const char* name);
    MonoBehaviour& AddScript(GameObject& gameObject, const char* className);

    static std::string DrainTrace();
    // Calls an instance method of the component's script object with up to two
    // arguments; an exception fails the test.
    static MonoObject* CallOn(MonoBehaviour& behaviour, const char* method, std::vector<void*> arguments = {});
    static MonoObject* CallStatic(const char* className, const char* method, std::vector<void*> arguments = {});

private:
    std::set<int> m_ExistingGameObjects;
    int m_Frame = 0;
    double m_FrameTime = kFrameTime;
};

// Every main-thread log entry while it lives; a capture made while another
// lives records the entries in both, and the outer one records on after it.
class ScriptLogCapture
{
public:
    struct Entry
    {
        std::string message;
        int type;
    };
    ScriptLogCapture();
    ~ScriptLogCapture();
    ScriptLogCapture(const ScriptLogCapture&) = delete;
    ScriptLogCapture& operator=(const ScriptLogCapture&) = delete;
    const std::vector<Entry>& Entries() const { return m_Entries; }
    bool Contains(const std::string& text) const;
    // Entries whose message holds the text.
    int Count(const std::string& text) const;

private:
    static void Record(const char* message, const char* stackTrace, LogType type);
    ScriptLogCapture* m_Outer;
    std::vector<Entry> m_Entries;
};

inline bool Unbox(MonoObject* boxed)
{
    return boxed && *static_cast<MonoBoolean*>(mono_object_unbox(boxed)) != 0;
}
MonoString* Text(const char* text);
// A full collection with the finalisers run, then the releases they queued.
void CollectGarbage();

// The fixed clock itself, for tests that move it.
double& BehaviourTestClock();
