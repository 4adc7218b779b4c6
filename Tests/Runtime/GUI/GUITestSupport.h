/*
 * Lets GUI dispatch run against fakes that append to a caller's log, which has to outlive them.
 * The script host looks receivers up by instance ID and owns them through its map, while the
 * dialog pointer is borrowed. Whether an event counts as used is set by a test through usesType
 * and windowsUseType, which are compared with the event's type.
 */
#pragma once
// Recorders standing in for OnGUI behaviours and the managed GUI: every call
// is written to one shared log as a short text, so a test can check the order
// of a whole dispatch at once.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/GUI/GUIEventManager.h"
#include "Runtime/GUI/IDList.h"

using CallLog = std::vector<std::string>;

class RecordingReceiver : public GUIReceiver
{
public:
    RecordingReceiver(CallLog& log, int instanceID, int depth, bool useLayout = true)
        : m_Log(log), m_InstanceID(instanceID), m_Depth(depth), m_UseLayout(useLayout)
    {
    }

    int GetInstanceID() const override { return m_InstanceID; }
    bool GetUseGUILayout() const override { return m_UseLayout; }
    // The entry is written before the callback runs, so whatever the callback logs comes after it.
    bool DoGUI(InputEvent& event, bool layout, bool endLayout, bool windows, int mode) override
    {
        std::string entry = std::to_string(m_InstanceID);
        if (event.type == InputEvent::kLayout)
            entry += " layout";
        if (windows)
            entry += " +windows";
        m_Log.push_back(entry);
        // A depth other than 1 is reported during layout only, and only if the test has set
        // manager.
        if (event.type == InputEvent::kLayout && m_Depth != 1 && manager)
            manager->SetDepth(m_Depth);
        if (onGUI)
            onGUI(event);
        // The callback gets the event by reference, so a type it changes is the one compared here.
        return event.type == usesType;
    }

    GUIEventManager* manager = nullptr;
    int usesType = -1;
    std::function<void(InputEvent&)> onGUI;

private:
    CallLog& m_Log;
    int m_InstanceID;
    int m_Depth;
    bool m_UseLayout;
};

class RecordingScriptHost : public GUIScriptHost
{
public:
    explicit RecordingScriptHost(CallLog& log) : m_Log(log) {}

    GUIReceiver* FindReceiver(int instanceID) override
    {
        // find, unlike operator[], adds no empty entry for an unknown ID; such an ID gives null.
        auto it = receivers.find(instanceID);
        return it == receivers.end() ? nullptr : it->second.get();
    }
    GUIReceiver* GetAuthorizationDialog() override { return dialog; }
    void BeginTabControlSearch() override { m_Log.push_back("begin tab"); }
    void EndTabControlSearch(int direction) override { m_Log.push_back("end tab " + std::to_string(direction)); }
    void SetKeyboardControl(int controlID) override { m_Log.push_back("keyboard " + std::to_string(controlID)); }
    void ReleaseHotControl() override { m_Log.push_back("release hot"); }
    bool DoWindows(const InputEvent& event, IDList&) override
    {
        m_Log.push_back(event.type == InputEvent::kLayout ? "windows layout" : "windows");
        return event.type == windowsUseType;
    }

    std::map<int, std::unique_ptr<RecordingReceiver>> receivers;
    GUIReceiver* dialog = nullptr;
    int windowsUseType = -1;

private:
    CallLog& m_Log;
};
