#include "Runtime/GUI/GUIEventManager.h"

#include <algorithm>
#include <memory>

#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/GUI/IDList.h"

namespace
{
std::unique_ptr<GUIEventManager> s_Manager;

constexpr uint16_t kTabCharacter = 9;
constexpr uint16_t kBackTabCharacter = 25;

// Bits exist for buttons 0 to 31; other button numbers press nothing.
int ButtonBit(int button)
{
    return button >= 0 && button < 32 ? static_cast<int>(1u << button) : 0;
}
} // namespace

void GUIEventManager::QueueEvent(const InputEvent& event)
{
    switch (event.type)
    {
    case InputEvent::kMouseMove:
        m_LastEvent = event;
        return;
    case InputEvent::kIgnore:
        return;
    case InputEvent::kMouseDown:
        m_PressedButtons |= ButtonBit(event.button);
        break;
    case InputEvent::kMouseUp:
        m_PressedButtons &= ~ButtonBit(event.button);
        break;
    default:
        break;
    }
    if (event.type == InputEvent::kMouseDown || event.type == InputEvent::kMouseUp ||
        event.type == InputEvent::kKeyDown)
        m_LastInputTime = static_cast<float>(GetTimeSinceStartup());
    m_LastEvent = event;
    m_Queue.push_back(event);
}

void GUIEventManager::ProcessInputEvents()
{
    while (!m_Queue.empty())
    {
        // A receiver may queue more events; the front stays put while it runs.
        InputEvent event = m_Queue.front();
        m_Queue.pop_front();
        DoGUIEvent(event, true);
    }
}

void GUIEventManager::Repaint()
{
    InputEvent event = m_LastEvent;
    event.type = InputEvent::kRepaint;
    DoGUIEvent(event, false);
}

void GUIEventManager::AddGUIScript(GUIReceiver& receiver)
{
    m_Receivers.PushBack(receiver.GetGUINode());
}

void GUIEventManager::SetMouseUsed(bool used)
{
    if (m_InBackToFront)
        m_MouseUsed = used;
}

bool GUIEventManager::CurrentScriptHasKeyboardFocus() const
{
    return m_CurrentReceiverID != 0 && m_CurrentReceiverID == m_KeyboardFocus;
}

bool GUIEventManager::DoWindows(const InputEvent& event)
{
    m_WindowsAteLastEvent = false;
    return m_Host->DoWindows(event, GetGUIControlIDState().GetWindowsIDList());
}

bool GUIEventManager::CallOnGUI(const DepthEntry& entry, InputEvent& event, bool windows)
{
    // An earlier OnGUI of this event may have destroyed it.
    GUIReceiver* receiver = m_Host->FindReceiver(entry.instanceID);
    if (!receiver)
        return false;
    m_CurrentReceiverID = entry.instanceID;
    return receiver->DoGUI(event, true, true, windows, 0);
}

void GUIEventManager::CollectReceivers(InputEvent& event, GUIReceiver* dialog)
{
    m_Collected.clear();
    if (dialog)
    {
        m_Collected.push_back(dialog->GetInstanceID());
        return;
    }
    // OnGUI may add, remove or destroy receivers while we walk: walk a
    // snapshot of IDs and take only those still alive and still listed.
    std::vector<int> snapshot;
    for (GUIReceiverNode& node : m_Receivers)
        snapshot.push_back(node.receiver.GetInstanceID());
    for (int instanceID : snapshot)
    {
        GUIReceiver* receiver = m_Host->FindReceiver(instanceID);
        if (!receiver || !receiver->GetGUINode().IsInList())
            continue;
        if (receiver->GetUseGUILayout())
        {
            m_Collected.push_back(instanceID);
            continue;
        }
        m_CurrentDepth = 1;
        m_HasKeyboardControl = false;
        receiver->DoGUI(event, false, false, false, 0);
    }
}

void GUIEventManager::LayoutPass(InputEvent& event)
{
    event.type = InputEvent::kLayout;
    DoWindows(event);
    m_DepthList.clear();
    size_t count = 0;
    for (int instanceID : m_Collected)
    {
        GUIReceiver* receiver = m_Host->FindReceiver(instanceID);
        if (!receiver)
            continue;
        ++count;
        m_CurrentDepth = 1;
        m_HasKeyboardControl = false;
        receiver->DoGUI(event, true, true, count == m_Collected.size(), 0);
        m_DepthList.push_back({m_CurrentDepth, instanceID});
    }
    std::stable_sort(m_DepthList.begin(), m_DepthList.end(),
                     [](const DepthEntry& a, const DepthEntry& b) { return a.depth < b.depth; });
}

void GUIEventManager::UpdateKeyboardFocus()
{
    const bool focusListed = std::any_of(m_DepthList.begin(), m_DepthList.end(), [this](const DepthEntry& entry) {
        return entry.instanceID == m_KeyboardFocus;
    });
    if (!focusListed)
        m_KeyboardFocus = m_DepthList.empty() ? 0 : m_DepthList.front().instanceID;
}

bool GUIEventManager::FrontToBack(InputEvent& event)
{
    bool windowsDone = false;
    for (size_t i = 0; i < m_DepthList.size(); ++i)
    {
        const DepthEntry& entry = m_DepthList[i];
        bool windows = false;
        if (!windowsDone && (i + 1 == m_DepthList.size() || entry.depth > 0))
        {
            windowsDone = true;
            if (DoWindows(event))
                return true;
            windows = true;
        }
        if (CallOnGUI(entry, event, windows))
            return true;
    }
    return false;
}

void GUIEventManager::BackToFront(InputEvent& event)
{
    m_InBackToFront = true;
    m_MouseUsed = false;
    DoWindows(event);
    bool windowsPassed = false;
    for (size_t i = m_DepthList.size(); i-- > 0;)
    {
        const bool frontMost = i == 0;
        const bool windowsHere = !windowsPassed && (frontMost || m_DepthList[i - 1].depth <= 0);
        windowsPassed = windowsPassed || windowsHere;
        CallOnGUI(m_DepthList[i], event, windowsHere);
    }
    m_InBackToFront = false;
}

void GUIEventManager::DoGUIEvent(InputEvent& event, bool frontToBack)
{
    GUIReceiver* dialog = m_Host->GetAuthorizationDialog();
    if (m_Receivers.empty() && !dialog)
    {
        m_MouseUsed = false;
        return;
    }

    const int incomingType = event.type;
    int tabDirection = 0;
    if (incomingType == InputEvent::kKeyDown &&
        (event.character == kTabCharacter || event.character == kBackTabCharacter))
    {
        tabDirection = (event.modifiers & InputEvent::kShift) ? -1 : 1;
        m_Host->BeginTabControlSearch();
    }

    CollectReceivers(event, dialog);
    if (m_Collected.empty())
        return;

    LayoutPass(event);
    UpdateKeyboardFocus();
    event.type = incomingType;

    bool used = false;
    if (frontToBack)
    {
        used = FrontToBack(event);
        if (incomingType == InputEvent::kMouseDown && !used)
            m_Host->SetKeyboardControl(0);
        if (incomingType == InputEvent::kMouseUp && !used)
            m_Host->ReleaseHotControl();
        if ((incomingType == InputEvent::kMouseDown || incomingType == InputEvent::kMouseUp) && used)
            m_MouseUsed = true;
    }
    else
    {
        BackToFront(event);
    }

    if (tabDirection != 0 && !used)
        m_Host->EndTabControlSearch(tabDirection);
}

void InitGUIEventManager(GUIScriptHost& host)
{
    s_Manager = std::make_unique<GUIEventManager>(host);
}

void CleanupGUIEventManager()
{
    s_Manager.reset();
}

bool IsGUIEventManager()
{
    return s_Manager != nullptr;
}

GUIEventManager& GetGUIEventManager()
{
    return *s_Manager;
}
