#pragma once
// OnGUI scripts of the test assembly (Scripts/) driven through the GUI event
// manager's queue, as the player's shell drives them: input events are
// queued and dispatched, the repaint follows. The managed GUI is the real
// one, behind the scripting runtime's GUI script host.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GUI/InputEvent.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"

class ScriptedGUITest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A new active game object with a script component of the test class.
    MonoBehaviour& AddGUIScript(const char* className);

    // Queues the events and dispatches them (each with its layout pass).
    void Send(const std::vector<InputEvent>& events);
    void Press(float x, float y, int button = 0);
    void Release(float x, float y, int button = 0);
    void Drag(float x, float y, int button = 0);
    void KeyDown(uint16_t character, uint16_t keyCode, int modifiers = 0);
    // The frame's repaint of every OnGUI script.
    void Repaint();

    // What the probe scripts traced (ScriptedGUITests.GUITrace) since the last drain.
    static std::string DrainTrace();
    // A static method of a test class; its result, null after an exception
    // (which fails the test).
    static MonoObject* CallStatic(const char* className, const char* method, std::vector<void*> arguments = {});
    static std::string CallStaticString(const char* className, const char* method, std::vector<void*> arguments = {});
    // A static field of a test class, written or read.
    template <class T>
    static void SetStatic(const char* className, const char* field, T value)
    {
        SetStaticField(className, field, &value);
    }
    // A reference field takes the object itself.
    static void SetStaticObject(const char* className, const char* field, void* object)
    {
        SetStaticField(className, field, object);
    }
    static void SetStaticField(const char* className, const char* field, void* value);
    static MonoString* String(const std::string& text);

private:
    std::vector<int> m_GameObjects;
};

// Every main-thread log entry while it lives.
class GUILogCapture
{
public:
    GUILogCapture();
    ~GUILogCapture();
    GUILogCapture(const GUILogCapture&) = delete;
    GUILogCapture& operator=(const GUILogCapture&) = delete;
    // The entries whose message contains text.
    int Count(const std::string& text) const;
    const std::vector<std::string>& Messages() const { return m_Messages; }

private:
    static void Record(const char* message, const char* stackTrace, LogType type);
    std::vector<std::string> m_Messages;
};
