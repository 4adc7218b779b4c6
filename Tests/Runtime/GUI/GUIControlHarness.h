#pragma once
// Drives the managed GUI the way the player does, through the engine's GUI
// event queue: one OnGUI receiver (a static method of the test assembly's
// ControlProbes) and the in-game windows' pass, each framed by the managed
// GUIUtility begin and end calls. A test queues presses and releases and
// asks for repaints; the probe writes what its controls returned to a log.

#include <string>

#include "Runtime/GUI/GUIEventManager.h"
#include "Runtime/GUI/IDList.h"
#include "Runtime/GUI/InputEvent.h"
#include "Runtime/Mono/MonoIncludes.h"

class GUIControlHarness : public GUIReceiver, public GUIScriptHost
{
public:
    // scenario names the probe's OnGUI body (ControlProbes.Reset).
    explicit GUIControlHarness(const char* scenario);
    ~GUIControlHarness() override;

    void Press(float x, float y) { Queue(InputEvent::kMouseDown, x, y); }
    void Drag(float x, float y) { Queue(InputEvent::kMouseDrag, x, y); }
    void Release(float x, float y) { Queue(InputEvent::kMouseUp, x, y); }
    void Wheel(float x, float y, float deltaY);
    // Runs the queued events, then one layout and repaint pass.
    void Frame();
    // The held-repeat clock of the managed GUI, in milliseconds.
    void SetClock(double milliseconds);

    // The probe's log since the scenario began, entries separated by spaces.
    std::string Log();
    // A static field of ControlProbes read as text (its ToString).
    std::string Probe(const char* method);

    // GUIReceiver
    int GetInstanceID() const override { return kInstanceID; }
    bool GetUseGUILayout() const override { return true; }
    bool DoGUI(InputEvent& event, bool layout, bool endLayout, bool windows, int mode) override;

    // GUIScriptHost
    GUIReceiver* FindReceiver(int instanceID) override { return instanceID == kInstanceID ? this : nullptr; }
    void BeginTabControlSearch() override {}
    void EndTabControlSearch(int) override {}
    void SetKeyboardControl(int) override {}
    bool DoWindows(const InputEvent& event, IDList& windowsIDList) override;

private:
    static constexpr int kInstanceID = 4242;

    void Queue(int type, float x, float y);
    // Runs begin, body and end of one GUI call; true when the event was used.
    bool RunGUICall(const InputEvent& event, MonoObject* idList, int instanceID, bool endLayout, bool windows,
                    MonoMethod* body, MonoObject* bodyArgument);
    void CopyIn(const InputEvent& event);
    int ManagedType() const;
    MonoObject* MakeIDList(IDList& native, uint32_t& handle);
    MonoObject* Invoke(MonoMethod* method, void** arguments);

    IDList m_NativeList;
    uint32_t m_EventHandle = 0;
    uint32_t m_ListHandle = 0;
    uint32_t m_WindowsListHandle = 0;
    uintptr_t m_SavedWindowsHandle = 0;
    MonoObject* m_Event = nullptr;
    MonoObject* m_IDList = nullptr;
    MonoObject* m_WindowsIDList = nullptr;
    MonoMethod* m_SetBeginGUIArguments = nullptr;
    MonoMethod* m_BeginGUI = nullptr;
    MonoMethod* m_EndGUI = nullptr;
    MonoMethod* m_EndGUIFromException = nullptr;
    MonoMethod* m_BeginWindows = nullptr;
    MonoMethod* m_OnGUI = nullptr;
    MonoClass* m_Probes = nullptr;
    GUIEventManager* m_Manager = nullptr;
};
