/*
 * Plays both the receiver and the script host for one GUI event manager, and answers each callback
 * by running managed code. The constructor looks up the managed methods, builds the managed event
 * and ID lists, starts the manager and resets the probe to its scenario. Queued input and repaints
 * come back from the manager through DoGUI and DoWindows, which both go through RunGUICall. That
 * method copies the native event into the one shared managed event, runs begin, body and end, and
 * reads the event's type back to learn whether it was used.
 */
#include "Tests/Runtime/GUI/GUIControlHarness.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

namespace
{
// Skins are script objects: the real script component class makes them.
[[maybe_unused]] const bool s_BehaviourClassesRegistered =
    AddObjectModelTestClass(&Behaviour::RegisterClass, &Behaviour::InitializeClass) &&
    AddObjectModelTestClass(&MonoBehaviour::RegisterClass, &MonoBehaviour::InitializeClass);

// A missing class or method is recorded as a failure and returned as null, so the constructor goes
// on to its remaining lookups.
MonoMethod* EngineMethod(const char* className, const char* name, int arguments)
{
    MonoClass* klass = GetTestMonoManager().GetEngineClass(className);
    MonoMethod* method = klass ? mono_class_get_method_from_name(klass, name, arguments) : nullptr;
    EXPECT_NE(method, nullptr) << className << "." << name;
    return method;
}

// A phone's portrait screen for the layout of the OnGUI roots.
class PortraitScreen : public ScreenManager
{
public:
    int GetWidth() const override { return 320; }
    int GetHeight() const override { return 480; }
};

// The managed event's fields follow its object header in the engine
// record's order, up to the command name, which the record owns.
constexpr size_t kCopiedBytes = offsetof(InputEvent, commandName);

char* EventFields(MonoObject* event)
{
    // sizeof(MonoObject) covers just the object header, so the result points at the managed
    // event's first field.
    return reinterpret_cast<char*>(event) + sizeof(MonoObject);
}
} // namespace

GUIControlHarness::GUIControlHarness(const char* scenario)
{
    m_SetBeginGUIArguments = EngineMethod("GUIUtility", "SetBeginGUIArguments", 5);
    m_BeginGUI = EngineMethod("GUIUtility", "BeginGUI", 0);
    m_EndGUI = EngineMethod("GUIUtility", "EndGUI", 3);
    m_EndGUIFromException = EngineMethod("GUIUtility", "EndGUIFromException", 1);
    m_BeginWindows = EngineMethod("GUI", "BeginWindows", 3);
    m_Probes = GetTestClass("", "ControlProbes");
    m_OnGUI = mono_class_get_method_from_name(m_Probes, "OnGUI", 0);

    MonoClass* eventClass = GetTestMonoManager().GetEngineClass("Event");
    m_Event = mono_object_new(mono_domain_get(), eventClass);
    mono_runtime_object_init(m_Event);
    // This object is native, so a GC handle keeps the managed event alive; the destructor frees
    // it.
    m_EventHandle = mono_gchandle_new(m_Event, false);
    m_IDList = MakeIDList(m_NativeList, m_ListHandle);
    GUIControlIDState& ids = GetGUIControlIDState();
    // The windows' ID list belongs to global state that outlives this harness, so its handle is
    // saved here and put back by the destructor.
    m_SavedWindowsHandle = ids.GetWindowsIDListHandle();
    m_WindowsIDList = MakeIDList(ids.GetWindowsIDList(), m_WindowsListHandle);
    ids.SetWindowsIDListHandle(m_WindowsListHandle);

    InitScreenManager(std::make_unique<PortraitScreen>());
    InitGUIEventManager(*this);
    m_Manager = &GetGUIEventManager();
    m_Manager->AddGUIScript(*this);

    void* arguments[] = {CreateScriptingString(scenario)};
    // The probe is reset last, when the manager is ready but has run no event yet, so the log
    // begins empty of any setup calls.
    Invoke(mono_class_get_method_from_name(m_Probes, "Reset", 1), arguments);
}

GUIControlHarness::~GUIControlHarness()
{
    // The receiver leaves the manager's list before the manager goes away. The saved windows
    // handle is likewise restored before the harness's own is freed, so the global state does not
    // name a freed handle.
    GetGUINode().Unlink();
    CleanupGUIEventManager();
    ReleaseScreenManager();
    GetGUIControlIDState().SetWindowsIDListHandle(m_SavedWindowsHandle);
    mono_gchandle_free(m_EventHandle);
    mono_gchandle_free(m_ListHandle);
    mono_gchandle_free(m_WindowsListHandle);
}

MonoObject* GUIControlHarness::MakeIDList(IDList& native, uint32_t& handle)
{
    MonoClass* listClass = GetTestMonoManager().GetEngineClass("IDList");
    MonoObject* list = mono_object_new(mono_domain_get(), listClass);
    mono_runtime_object_init(list);
    void* pointer = &native;
    // Mono reads the new value of a value-type field through a pointer, so this passes the address
    // of the local variable that holds the list's address.
    mono_field_set_value(list, mono_class_get_field_from_name(listClass, "m_Ptr"), &pointer);
    handle = mono_gchandle_new(list, false);
    return list;
}

// Runs a static method, hence the null instance. Value arguments must be passed by address and
// object arguments directly. An exception counts as a test failure, so bodies that may throw on
// purpose call mono_runtime_invoke themselves.
MonoObject* GUIControlHarness::Invoke(MonoMethod* method, void** arguments)
{
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &exception);
    if (exception)
    {
        MonoString* text = mono_object_to_string(exception, nullptr);
        ADD_FAILURE() << "managed exception: " << MonoStringToCpp(text);
    }
    return result;
}

void GUIControlHarness::Queue(int type, float x, float y)
{
    InputEvent event;
    event.type = type;
    event.mousePosition = Vector2f(x, y);
    m_Manager->QueueEvent(event);
}

void GUIControlHarness::Wheel(float x, float y, float deltaY)
{
    InputEvent event;
    event.type = 6;
    event.mousePosition = Vector2f(x, y);
    event.delta = Vector2f(0.0f, deltaY);
    m_Manager->QueueEvent(event);
}

void GUIControlHarness::Frame()
{
    // Input goes first, so the repaint already shows what the queued events changed.
    m_Manager->ProcessInputEvents();
    m_Manager->Repaint();
}

void GUIControlHarness::SetClock(double milliseconds)
{
    void* arguments[] = {&milliseconds};
    Invoke(mono_class_get_method_from_name(m_Probes, "SetClock", 1), arguments);
}

std::string GUIControlHarness::Log()
{
    return Probe("Log");
}

std::string GUIControlHarness::Probe(const char* method)
{
    MonoObject* result = Invoke(mono_class_get_method_from_name(m_Probes, method, 0), nullptr);
    // A method that returns nothing gives a null result, which becomes an empty string; any other
    // result must be a managed string.
    return result ? MonoStringToCpp(reinterpret_cast<MonoString*>(result)) : std::string();
}

void GUIControlHarness::CopyIn(const InputEvent& event)
{
    // The copy stops before the command name: copying that pointer too would leave two owners for
    // one string.
    std::memcpy(EventFields(m_Event), static_cast<const void*>(&event), kCopiedBytes);
}

int GUIControlHarness::ManagedType() const
{
    int type = 0;
    // Reads the first field after the header, so type has to stay the first member of the event
    // record.
    std::memcpy(&type, EventFields(m_Event), sizeof(type));
    return type;
}

bool GUIControlHarness::RunGUICall(const InputEvent& event, MonoObject* idList, int instanceID, bool endLayout,
                                   bool windows, MonoMethod* body, MonoObject* bodyArgument)
{
    CopyIn(event);
    int skinMode = 0;
    int useLayout = 1;
    void* begin[] = {m_Event, &skinMode, &instanceID, &useLayout, idList};
    Invoke(m_SetBeginGUIArguments, begin);
    Invoke(m_BeginGUI, nullptr);
    MonoObject* exception = nullptr;
    if (body == m_BeginWindows)
    {
        int ignored = 0;
        int owner = 0;
        void* arguments[] = {&ignored, bodyArgument, &owner};
        mono_runtime_invoke(body, nullptr, arguments, &exception);
    }
    else
    {
        mono_runtime_invoke(body, nullptr, nullptr, &exception);
    }
    // The body's verdict is taken before the end call, since the exception path returns it as it
    // stands.
    const bool used = ManagedType() == InputEvent::kUsed;
    if (exception)
    {
        void* arguments[] = {exception};
        MonoObject* handled = Invoke(m_EndGUIFromException, arguments);
        // When EndGUIFromException returns true the exception needs no log entry and no EndGUI.
        // Otherwise it is logged and the call is closed with the windows flag at 0, so no window
        // pass follows a failed body.
        if (!handled || !*static_cast<bool*>(mono_object_unbox(handled)))
        {
            MonoString* text = mono_object_to_string(exception, nullptr);
            // What the player logs for a failing OnGUI; the probe checks it.
            void* logged[] = {text};
            Invoke(mono_class_get_method_from_name(m_Probes, "Logged", 1), logged);
            int layoutFlag = endLayout ? 1 : 0;
            int windowsFlag = 0;
            void* end[] = {&layoutFlag, &windowsFlag, idList};
            Invoke(m_EndGUI, end);
        }
        return used;
    }
    int layoutFlag = endLayout ? 1 : 0;
    int windowsFlag = windows ? 1 : 0;
    void* end[] = {&layoutFlag, &windowsFlag, idList};
    // The window pass runs the window functions here; what they throw is
    // logged as the player logs a failing OnGUI.
    mono_runtime_invoke(m_EndGUI, nullptr, end, &exception);
    if (exception)
    {
        void* logged[] = {mono_object_to_string(exception, nullptr)};
        Invoke(mono_class_get_method_from_name(m_Probes, "Logged", 1), logged);
    }
    // The event may also be used during EndGUI by a window function, so the type is read a second
    // time.
    return used || ManagedType() == InputEvent::kUsed;
}

// The native event is left unchanged; the manager learns of a use from the return value alone.
bool GUIControlHarness::DoGUI(InputEvent& event, bool, bool endLayout, bool windows, int)
{
    return RunGUICall(event, m_IDList, kInstanceID, endLayout, windows, m_OnGUI, nullptr);
}

bool GUIControlHarness::DoWindows(const InputEvent& event, IDList&)
{
    // The list argument goes unused because m_WindowsIDList already wraps the global windows'
    // list. Both flags are false, so this call's EndGUI is not asked to run a windows pass.
    return RunGUICall(event, m_WindowsIDList, 0, false, false, m_BeginWindows, m_WindowsIDList);
}
