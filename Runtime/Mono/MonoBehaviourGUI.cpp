// OnGUI for script components, and the script host that lets the GUI event
// manager reach OnGUI behaviours and the managed GUI's statics.
//
// Each GUI pass of one OnGUI call runs, on the managed side,
// GUIUtility.SetBeginGUIArguments, BeginGUI, the script's OnGUI and then
// EndGUI; when OnGUI throws, GUIUtility.EndGUIFromException closes the frame
// for the GUI's own exit exception and every other exception is logged. The
// native event goes in as a fresh managed Event and comes back from it.

#include "Runtime/Mono/MonoGUIScriptHost.h"

#include <cstring>

#include "Runtime/BaseClasses/AliveWatch.h"
#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GUI/GUIEventManager.h"
#include "Runtime/GUI/IDList.h"
#include "Runtime/GUI/InputEvent.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/UserAuthorizationManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The instance ID the windows' own GUI passes run under.
constexpr int kWindowsInstanceID = -16789;

// The fields the managed Event shares with the engine's record, up to the
// command name, which stays the engine's.
constexpr size_t kSharedEventBytes = offsetof(InputEvent, commandName);

void* EventFields(MonoObject* managed)
{
    return reinterpret_cast<char*>(managed) + sizeof(MonoObject);
}

MonoObject* NewManagedEvent(const InputEvent& event)
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* klass = manager ? manager->GetCommonClasses().guiEvent : nullptr;
    MonoObject* managed = klass ? mono_object_new(mono_domain_get(), klass) : nullptr;
    if (managed)
        std::memcpy(EventFields(managed), static_cast<const void*>(&event), kSharedEventBytes);
    return managed;
}

void CopyManagedEventBack(MonoObject* managed, InputEvent& event)
{
    std::memcpy(static_cast<void*>(&event), EventFields(managed), kSharedEventBytes);
}

int ManagedEventType(MonoObject* managed)
{
    int type = 0;
    std::memcpy(&type, EventFields(managed), sizeof(type));
    return type;
}

// A static engine method with the runtime's argument array; its exception
// is returned, not logged.
MonoException* CallEngineStatic(MonoMethod* method, void** arguments)
{
    if (!method)
        return nullptr;
    ScriptCall call;
    call.method = method;
    call.arguments = arguments;
    call.logException = false;
    return InvokeScriptMethod(call).exception;
}

// Whether the GUI's exit exception ended the call (the frame is then
// closed); any other exception is logged against the context.
bool EndFromException(MonoException* exception, int contextInstanceID)
{
    void* arguments[] = {exception};
    MonoObject* handled = CallStaticMethodAnywhere("GUIUtility", "EndGUIFromException", arguments);
    if (handled && *static_cast<MonoBoolean*>(mono_object_unbox(handled)))
        return true;
    LogScriptException(exception, contextInstanceID);
    // What the script pushed is dropped with the call.
    GetGUIClipState().EndThroughException();
    return false;
}

// One managed GUI frame around body: begin, body, end. The result is
// whether the managed event reads "used" afterwards; a failing body is
// handled as an OnGUI exception.
template <class Body>
bool RunGUIFrame(InputEvent& event, int mode, int instanceID, bool layout, bool endLayout, bool windows,
                 MonoObject* idList, int contextInstanceID, Body body)
{
    MonoManager* manager = GetMonoManagerPtr();
    if (!manager)
        return false;
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    MonoObject* managedEvent = NewManagedEvent(event);
    if (!managedEvent || !common.setBeginGUIArguments || !common.beginGUI || !common.endGUI)
        return false;
    int useLayout = layout ? 1 : 0;
    void* beginArguments[] = {managedEvent, &mode, &instanceID, &useLayout, idList};
    MonoException* exception = CallEngineStatic(common.setBeginGUIArguments, beginArguments);
    if (!exception)
        exception = CallEngineStatic(common.beginGUI, nullptr);
    if (!exception)
        exception = body(managedEvent);
    if (exception)
    {
        if (!EndFromException(exception, contextInstanceID))
            return false;
        return ManagedEventType(managedEvent) == InputEvent::kUsed;
    }
    int layoutFlag = endLayout ? 1 : 0;
    int windowsFlag = windows ? 1 : 0;
    void* endArguments[] = {&layoutFlag, &windowsFlag, idList};
    if (MonoException* endException = CallEngineStatic(common.endGUI, endArguments))
        LogScriptException(endException, contextInstanceID);
    CopyManagedEventBack(managedEvent, event);
    return ManagedEventType(managedEvent) == InputEvent::kUsed;
}

// The managed object over an engine ID list: the pinned wrapper whose first
// field holds the list's address.
MonoObject* HandleTarget(uint32_t handle)
{
    return handle ? mono_gchandle_get_target(handle) : nullptr;
}

void* WrappedPointer(MonoObject* wrapper)
{
    void* pointer = nullptr;
    const int offset = wrapper ? GetFirstInstanceFieldOffset(mono_object_get_class(wrapper)) : -1;
    if (offset >= 0)
        std::memcpy(&pointer, reinterpret_cast<char*>(wrapper) + offset, sizeof(pointer));
    return pointer;
}

void SetWrappedPointer(MonoObject* wrapper, void* pointer)
{
    const int offset = wrapper ? GetFirstInstanceFieldOffset(mono_object_get_class(wrapper)) : -1;
    if (offset >= 0)
        std::memcpy(reinterpret_cast<char*>(wrapper) + offset, &pointer, sizeof(pointer));
}
} // namespace

// [SECTION] The GUI state of a script component ----------------------------------------------

class MonoBehaviourGUIState final : public GUIReceiver
{
public:
    explicit MonoBehaviourGUIState(MonoBehaviour& owner) : m_Owner(owner) {}
    ~MonoBehaviourGUIState() override { ReleaseHandle(); }

    int GetInstanceID() const override { return m_Owner.GetInstanceID(); }
    bool GetUseGUILayout() const override { return m_Owner.GetUseGUILayout(); }
    bool DoGUI(InputEvent& event, bool layout, bool endLayout, bool windows, int mode) override
    {
        return m_Owner.DoGUI(event, layout, endLayout, windows, mode);
    }

    // The wrapper's pointer is cleared first, so that a script still holding
    // it meets the bindings' destroyed-behaviour error, not freed memory.
    void ReleaseHandle()
    {
        if (!m_IDListHandle)
            return;
        SetWrappedPointer(HandleTarget(m_IDListHandle), nullptr);
        mono_gchandle_free(m_IDListHandle);
        m_IDListHandle = 0;
    }

    IDList idList;
    uint32_t m_IDListHandle = 0;

private:
    MonoBehaviour& m_Owner;
};

void MonoBehaviour::GUIStateDeleter::operator()(MonoBehaviourGUIState* state) const
{
    delete state;
}

GUIReceiver* MonoBehaviour::GetGUIReceiver() const
{
    return m_GUIState.get();
}

void MonoBehaviour::JoinGUIManager()
{
    if (!m_GUIState)
        m_GUIState.reset(new MonoBehaviourGUIState(*this));
    if (IsGUIEventManager())
        GetGUIEventManager().AddGUIScript(*m_GUIState);
}

void MonoBehaviour::ReleaseGUIIDList()
{
    if (m_GUIState)
        m_GUIState->ReleaseHandle();
}

MonoObject* MonoBehaviour::GetGUIIDList()
{
    if (!m_GUIState)
        m_GUIState.reset(new MonoBehaviourGUIState(*this));
    MonoBehaviourGUIState& state = *m_GUIState;
    if (MonoObject* wrapper = HandleTarget(state.m_IDListHandle))
    {
        if (WrappedPointer(wrapper))
            return wrapper;
        // Something cleared the list's pointer under us: make a new one.
        state.ReleaseHandle();
        if (Object::InstanceIDToLoadedObject(GetInstanceID()) != this)
            ORVEX_LOG("dynamic_instanceID_cast<MonoBehaviour*> (GetInstanceID()) != this", kLogModeError,
                      GetInstanceID());
        ORVEX_LOG(FormatString("GUI ID List is invalid. Recreating GUI ID List: %s class: %s", GetName(),
                               GetScriptClassNameOfComponent().c_str()),
                  kLogModeError, GetInstanceID());
    }
    MonoManager* manager = GetMonoManagerPtr();
    if (!manager || !manager->GetCommonClasses().idList)
        return nullptr;
    state.m_IDListHandle = manager->CreatePinnedWrapper(&state.idList, manager->GetCommonClasses().idList);
    return HandleTarget(state.m_IDListHandle);
}

bool MonoBehaviour::DoGUI(InputEvent& event, bool layout, bool endLayout, bool windows, int mode)
{
    if (!HasLiveInstance() || !GetMethod(kGUI))
        return false;
    const AliveWatch alive(*this);
    CallStart();
    if (!alive || !HasLiveInstance())
        return false;
    MonoMethod* method = GetMethod(kGUI);
    if (!method)
        return false;
    if (mono_signature_get_param_count(mono_method_signature(method)) != 0)
    {
        ORVEX_LOG("Trying to call input method with no parameters but method requires parameters",
                  kLogModeError, GetInstanceID());
        return false;
    }
    MonoObject* idList = GetGUIIDList();
    if (!idList)
        return false;
    const int instanceID = GetInstanceID();
    return RunGUIFrame(event, mode, instanceID, layout, endLayout, windows, idList, instanceID,
                       [&](MonoObject*) -> MonoException* {
                           ScriptCall call = MakeScriptCall(method);
                           call.logException = false;
                           return InvokeScriptMethod(call).exception;
                       });
}

// [SECTION] The script host --------------------------------------------------------------------

namespace
{
class MonoGUIScriptHost final : public GUIScriptHost
{
public:
    GUIReceiver* FindReceiver(int instanceID) override
    {
        MonoBehaviour* behaviour = AsMonoBehaviour(Object::InstanceIDToLoadedObject(instanceID));
        return behaviour ? behaviour->GetGUIReceiver() : nullptr;
    }

    // Made on demand by the authorization manager while a request waits
    // for the user's answer.
    GUIReceiver* GetAuthorizationDialog() override
    {
        UserAuthorizationManager& authorization = GetUserAuthorizationManager();
        if (authorization.GetAuthorizationRequestMode() == 0)
            return nullptr;
        MonoBehaviour* dialog = AsMonoBehaviour(authorization.GetAuthorizationDialog());
        return dialog ? dialog->GetGUIReceiver() : nullptr;
    }

    void BeginTabControlSearch() override { CallCommon(&CommonScriptingClasses::beginTabControlSearch, nullptr); }

    void EndTabControlSearch(int direction) override
    {
        void* arguments[] = {&direction};
        CallCommon(&CommonScriptingClasses::endTabControlSearch, arguments);
    }

    void SetKeyboardControl(int controlID) override
    {
        void* arguments[] = {&controlID};
        CallCommon(&CommonScriptingClasses::setKeyboardControl, arguments);
    }

    // Only on a release nobody used: looked up then, in the loaded engine module.
    void ReleaseHotControl() override
    {
        MonoManager* manager = GetMonoManagerPtr();
        MonoClass* eventClass = manager ? manager->GetCommonClasses().guiEvent : nullptr;
        MonoClass* utility =
            eventClass ? mono_class_from_name(mono_class_get_image(eventClass), "OrvexEngine", "GUIUtility") : nullptr;
        MonoMethod* setter = utility ? mono_class_get_method_from_name(utility, "set_hotControl", 1) : nullptr;
        if (!setter)
            return;
        int none = 0;
        void* arguments[] = {&none};
        if (MonoException* exception = CallEngineStatic(setter, arguments))
            LogScriptException(exception, 0);
    }

    // A GUI frame of its own for the windows' list, in which the windows
    // take the events that belong to them.
    bool DoWindows(const InputEvent& event, IDList& windowsIDList) override
    {
        MonoManager* manager = GetMonoManagerPtr();
        MonoObject* idList = WindowsIDListObject(windowsIDList);
        if (!manager || !idList || !manager->GetCommonClasses().beginWindows)
            return false;
        MonoMethod* beginWindows = manager->GetCommonClasses().beginWindows;
        InputEvent local = event;
        return RunGUIFrame(local, 0, kWindowsInstanceID, false, false, false, idList, 0,
                           [&](MonoObject*) -> MonoException* {
                               int ignored = 0;
                               int owner = 0;
                               void* arguments[] = {&ignored, idList, &owner};
                               return CallEngineStatic(beginWindows, arguments);
                           });
    }

private:
    static void CallCommon(MonoMethod* CommonScriptingClasses::*member, void** arguments)
    {
        MonoManager* manager = GetMonoManagerPtr();
        if (!manager)
            return;
        if (MonoException* exception = CallEngineStatic(manager->GetCommonClasses().*member, arguments))
            LogScriptException(exception, 0);
    }

    // The script manager's windows list object, pointed at the engine's
    // list once per assembly load.
    static MonoObject* WindowsIDListObject(IDList& windowsIDList)
    {
        MonoManager* manager = GetMonoManagerPtr();
        const uint32_t handle = manager ? manager->GetGUIIDListHandle() : 0;
        MonoObject* wrapper = HandleTarget(handle);
        if (!wrapper)
            return nullptr;
        GUIControlIDState& ids = GetGUIControlIDState();
        if (ids.GetWindowsIDListHandle() != handle || WrappedPointer(wrapper) != &windowsIDList)
        {
            SetWrappedPointer(wrapper, &windowsIDList);
            ids.SetWindowsIDListHandle(handle);
        }
        return wrapper;
    }
};

MonoGUIScriptHost s_Host;
} // namespace

void InstallMonoGUIScriptHost()
{
    if (IsGUIEventManager())
        GetGUIEventManager().SetScriptHost(&s_Host);
}

void RemoveMonoGUIScriptHost()
{
    if (IsGUIEventManager())
        GetGUIEventManager().SetScriptHost(nullptr);
}
