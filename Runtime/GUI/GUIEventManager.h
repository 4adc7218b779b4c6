#pragma once
// The immediate-mode GUI's input side: the queue of input events, their
// dispatch to every OnGUI behaviour (a layout pass, then the event in depth
// order with the in-game windows at their place), and the small GUI state
// scripts read and write (depth, mouse-used flag, keyboard focus, pressed
// buttons, the text cursor's flash clock).
//
// The engine knows OnGUI behaviours and the managed GUI only through the two
// interfaces below; the script host provides both.
//
// Main thread only.

#include <deque>
#include <vector>

#include "Runtime/GUI/InputEvent.h"
#include "Runtime/Utilities/LinkedList.h"

class IDList;
class GUIReceiver;

struct GUIReceiverNode : LinkedListElement
{
    explicit GUIReceiverNode(GUIReceiver& owner) : receiver(owner) {}
    GUIReceiver& receiver;
};

// A behaviour with an OnGUI method. Destroying it takes it out of the list.
class GUIReceiver
{
public:
    virtual ~GUIReceiver() = default;
    virtual int GetInstanceID() const = 0;
    virtual bool GetUseGUILayout() const = 0;
    // Runs OnGUI for event (script exceptions are handled inside). layout
    // goes to the managed BeginGUI, endLayout and windows to its EndGUI.
    // True when the event was used.
    virtual bool DoGUI(InputEvent& event, bool layout, bool endLayout, bool windows, int mode) = 0;

    GUIReceiverNode& GetGUINode() { return m_GUINode; }

private:
    GUIReceiverNode m_GUINode{*this};
};

// The managed GUI's static entries and the lookups the dispatch needs.
class GUIScriptHost
{
public:
    virtual ~GUIScriptHost() = default;
    // The receiver with this instance ID, or null once it is destroyed.
    virtual GUIReceiver* FindReceiver(int instanceID) = 0;
    // While the user-authorization dialog shows: its receiver (made on demand).
    virtual GUIReceiver* GetAuthorizationDialog() { return nullptr; }
    virtual void BeginTabControlSearch() = 0;
    virtual void EndTabControlSearch(int direction) = 0;
    virtual void SetKeyboardControl(int controlID) = 0;
    // A release that no control used ends the press all the same: the
    // control that took the pointer is gone (its level was unloaded while
    // the finger was down) or never frees it (the touch text field), and
    // would otherwise keep every later press that needs a free pointer out.
    virtual void ReleaseHotControl() {}
    // Copies event into the managed current event, begins a GUI pass for the
    // windows' list and lays out or draws the in-game windows. True when the
    // managed event's type reads "used" afterwards.
    virtual bool DoWindows(const InputEvent& event, IDList& windowsIDList) = 0;
};

class GUIEventManager
{
public:
    explicit GUIEventManager(GUIScriptHost& host) : m_Host(&host), m_OwnHost(host) {}

    // The scripting runtime's host in place of the one given at construction
    // (null puts that back).
    void SetScriptHost(GUIScriptHost* host) { m_Host = host ? host : &m_OwnHost; }

    void QueueEvent(const InputEvent& event);
    void ProcessInputEvents();
    void Repaint();
    void AddGUIScript(GUIReceiver& receiver);
    void DoGUIEvent(InputEvent& event, bool frontToBack);

    // State read and written by the scripts.
    int GetDepth() const { return m_CurrentDepth; }
    void SetDepth(int depth) { m_CurrentDepth = depth; }
    bool GetMouseUsed() const { return m_MouseUsed; }
    // Only the repaint pass may change it.
    void SetMouseUsed(bool used);
    int GetKeyboardFocus() const { return m_KeyboardFocus; }
    void SetKeyboardFocus(int instanceID) { m_KeyboardFocus = instanceID; }
    bool CurrentScriptHasKeyboardFocus() const;
    int GetKeyboardDirection() const { return m_KeyboardDirection; }
    void SetKeyboardDirection(int direction) { m_KeyboardDirection = direction; }
    void SetHasKeyboardControl() { m_HasKeyboardControl = true; }
    bool GetDidGUIWindowsEatLastEvent() const { return m_WindowsAteLastEvent; }
    void SetDidGUIWindowsEatLastEvent(bool ate) { m_WindowsAteLastEvent = ate; }
    bool AnyTouchesOnScreen() const { return m_PressedButtons != 0; }
    int GetPressedButtons() const { return m_PressedButtons; }
    // Real time of the last queued mouse down, mouse up or key down.
    float GetLastInputTime() const { return m_LastInputTime; }
    const InputEvent& GetLastEvent() const { return m_LastEvent; }
    size_t GetQueuedEventCount() const { return m_Queue.size(); }

private:
    struct DepthEntry
    {
        int depth;
        int instanceID;
    };

    bool DoWindows(const InputEvent& event);
    bool CallOnGUI(const DepthEntry& entry, InputEvent& event, bool windows);
    void CollectReceivers(InputEvent& event, GUIReceiver* dialog);
    void LayoutPass(InputEvent& event);
    void UpdateKeyboardFocus();
    bool FrontToBack(InputEvent& event);
    void BackToFront(InputEvent& event);

    GUIScriptHost* m_Host;
    GUIScriptHost& m_OwnHost;
    LinkedList<GUIReceiverNode> m_Receivers;
    std::deque<InputEvent> m_Queue;
    std::vector<int> m_Collected;
    std::vector<DepthEntry> m_DepthList;
    InputEvent m_LastEvent;
    int m_CurrentDepth = 1;
    int m_KeyboardDirection = 0;
    int m_PressedButtons = 0;
    int m_KeyboardFocus = 0;
    int m_CurrentReceiverID = 0;
    float m_LastInputTime = 0.0f;
    bool m_MouseUsed = false;
    bool m_WindowsAteLastEvent = false;
    bool m_InBackToFront = false;
    bool m_HasKeyboardControl = false;
};

void InitGUIEventManager(GUIScriptHost& host);
void CleanupGUIEventManager();
bool IsGUIEventManager();
GUIEventManager& GetGUIEventManager();
