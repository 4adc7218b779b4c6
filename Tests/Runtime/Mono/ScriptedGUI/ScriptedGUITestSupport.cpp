/*
 * Drives OnGUI scripts through the GUI event manager and collects what they trace and log. The
 * suite setup installs the managers and a fixed portrait screen; a test then adds scripts, sends
 * events or repaints, and reads the result with DrainTrace. Input helpers build an event and pass
 * it to Send, while static script methods run through CallStatic, which turns a script exception
 * into a test failure. TearDown starts a new event manager on the null host, so the managed host
 * has to be installed again after it.
 */
#include "Tests/Runtime/Mono/ScriptedGUI/ScriptedGUITestSupport.h"

#include <map>
#include <set>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/GUI/GUIEventManager.h"
#include "Runtime/GUI/NullGUIScriptHost.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoGUIScriptHost.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

namespace
{
// Registration is a side effect of initializing this constant, so nothing reads it. A false result
// would skip the registrations that follow it in the chain.
[[maybe_unused]] const bool s_ClassesRegistered =
    AddObjectModelTestClass(&Behaviour::RegisterClass, &Behaviour::InitializeClass) &&
    AddObjectModelTestClass(&MonoBehaviour::RegisterClass, &MonoBehaviour::InitializeClass) &&
    AddObjectModelTestClass(&TimeManager::RegisterClass) && AddObjectModelTestClass(&InputManager::RegisterClass) &&
    AddObjectModelTestClass(&DelayedCallManager::RegisterClass) &&
    AddObjectModelTestClass(&ResourceManager::RegisterClass);

constexpr const char* kNamespace = "ScriptedGUITests";

NullGUIScriptHost s_NullHost;

MonoScript& ScriptOf(const char* className)
{
    static std::map<std::string, MonoScript*> s_Scripts;
    // A new name gets a null slot, and the reference stores the script made below in that slot.
    // Later requests for the same class reuse it.
    MonoScript*& script = s_Scripts[className];
    if (!script)
        script = CreateScriptForClass(GetTestClass(kNamespace, className));
    return *script;
}

InputEvent MakeEvent(int type, float x, float y, int button)
{
    InputEvent event;
    event.type = type;
    event.mousePosition = Vector2f(x, y);
    event.button = button;
    return event;
}

// The log callback carries no user pointer, so Record finds its target here. That allows one live
// capture at a time.
GUILogCapture* s_Capture = nullptr;

// Automatic layout sizes its root to the screen.
class PortraitScreen : public ScreenManager
{
public:
    // Tap positions in the dialog tests rest on this size: a dialog 280 wide starts at (320 - 280)
    // / 2 = 20, so its left button, 12 in and 120 wide, is centred at 20 + 12 + 60 = 92.
    int GetWidth() const override { return 320; }
    int GetHeight() const override { return 480; }
};
} // namespace

void ScriptedGUITest::SetUpTestSuite()
{
    InstallGlobalManager<TimeManager>(kTimeManager);
    InstallGlobalManager<InputManager>(kInputManager);
    InstallGlobalManager<DelayedCallManager>(kDelayedCallManager);
    InstallGlobalManager<ResourceManager>(kResourceManager);
    InitScreenManager(std::make_unique<PortraitScreen>());
    if (!IsGUIEventManager())
        InitGUIEventManager(s_NullHost);
    InstallMonoGUIScriptHost();
}

void ScriptedGUITest::SetUp()
{
    // A fatal failure here makes gtest skip the test body, though TearDown still runs.
    ASSERT_TRUE(ScriptingRuntimeStarted());
    ASSERT_EQ(ScriptingSetupReloadResult(), MonoManager::kReloadSucceeded);
    // Every test starts with no finger down and nothing hot or focused.
    Release(0, 0);
    GetGUIEventManager().ProcessInputEvents();
    DrainTrace();
}

void ScriptedGUITest::TearDown()
{
    for (int id : m_GameObjects)
    {
        // Looked up by ID because a test may already have destroyed the object; a kept pointer
        // would dangle.
        if (Object* object = Object::InstanceIDToLoadedObject(id))
            DestroyObjectImmediate(object, true);
    }
    m_GameObjects.clear();
    // Runs after the destruction so that releases queued by it are handled too.
    ProcessQueuedMainThreadReleases();
    // Whatever a test left pressed or focused goes with it.
    InitGUIEventManager(s_NullHost);
    InstallMonoGUIScriptHost();
    CallStatic("GUITrace", "ResetGUI");
    DrainTrace();
}

MonoBehaviour& ScriptedGUITest::AddGUIScript(const char* className)
{
    GameObject* gameObject = NewTestGameObject(className);
    // Recorded before the component is added, so TearDown removes the object even if adding fails.
    m_GameObjects.push_back(gameObject->GetInstanceID());
    std::string error;
    Component* component =
        AddComponentToGameObject(*gameObject, MonoBehaviour::kClassID, &ScriptOf(className), &error);
    EXPECT_NE(component, nullptr) << error;
    return *static_cast<MonoBehaviour*>(component);
}

void ScriptedGUITest::Send(const std::vector<InputEvent>& events)
{
    // The whole batch is queued before any of it is dispatched.
    for (const InputEvent& event : events)
        GetGUIEventManager().QueueEvent(event);
    GetGUIEventManager().ProcessInputEvents();
}

void ScriptedGUITest::Press(float x, float y, int button)
{
    Send({MakeEvent(InputEvent::kMouseDown, x, y, button)});
}

void ScriptedGUITest::Release(float x, float y, int button)
{
    Send({MakeEvent(InputEvent::kMouseUp, x, y, button)});
}

void ScriptedGUITest::Drag(float x, float y, int button)
{
    Send({MakeEvent(InputEvent::kMouseDrag, x, y, button)});
}

void ScriptedGUITest::KeyDown(uint16_t character, uint16_t keyCode, int modifiers)
{
    InputEvent event = MakeEvent(InputEvent::kKeyDown, 0, 0, 0);
    event.character = character;
    event.keyCode = keyCode;
    event.modifiers = modifiers;
    Send({event});
}

void ScriptedGUITest::Repaint()
{
    GetGUIEventManager().Repaint();
}

std::string ScriptedGUITest::DrainTrace()
{
    return CallStaticString("GUITrace", "Drain");
}

MonoObject* ScriptedGUITest::CallStatic(const char* className, const char* method, std::vector<void*> arguments)
{
    MonoMethod* found = GetTestMethod(kNamespace, className, method);
    if (!found)
    {
        ADD_FAILURE() << "no method " << className << "." << method;
        return nullptr;
    }
    MonoObject* exception = nullptr;
    // With an exception slot given, Mono stores a thrown exception there instead of letting it
    // propagate, so the slot is checked before the result is used.
    MonoObject* result =
        mono_runtime_invoke(found, nullptr, arguments.empty() ? nullptr : arguments.data(), &exception);
    if (exception)
    {
        ADD_FAILURE() << method << " threw " << DescribeScriptException(exception);
        return nullptr;
    }
    return result;
}

std::string ScriptedGUITest::CallStaticString(const char* className, const char* method,
                                              std::vector<void*> arguments)
{
    MonoObject* result = CallStatic(className, method, std::move(arguments));
    // The cast is unchecked, so the method must return a string. Null gives an empty string.
    return result ? MonoStringToCpp(reinterpret_cast<MonoString*>(result)) : std::string();
}

void ScriptedGUITest::SetStaticField(const char* className, const char* field, void* value)
{
    MonoClass* klass = GetTestClass(kNamespace, className);
    MonoClassField* found = klass ? mono_class_get_field_from_name(klass, field) : nullptr;
    ASSERT_NE(found, nullptr) << className << "." << field;
    // Mono takes the address of a value for value types but the object itself for references,
    // hence the two setters in the header. The value's size must match the field's.
    mono_field_static_set_value(mono_class_vtable(mono_domain_get(), klass), found, value);
}

MonoString* ScriptedGUITest::String(const std::string& text)
{
    return CreateScriptingString(text);
}

GUILogCapture::GUILogCapture()
{
    // Set before the callback is installed; the destructor undoes both in reverse.
    s_Capture = this;
    SetLogCallback(&GUILogCapture::Record, true);
}

GUILogCapture::~GUILogCapture()
{
    SetLogCallback(nullptr, false);
    s_Capture = nullptr;
}

int GUILogCapture::Count(const std::string& text) const
{
    int count = 0;
    // Counts messages, not occurrences: one message holding the text twice adds 1.
    for (const std::string& message : m_Messages)
        count += message.find(text) != std::string::npos ? 1 : 0;
    return count;
}

void GUILogCapture::Record(const char* message, const char*, LogType)
{
    if (s_Capture)
        s_Capture->m_Messages.push_back(message ? message : "");
}
