#pragma once
// The managed GUI while no script host provides one: no receiver is ever
// found, so events are queued and tracked but reach no OnGUI method.

#include "Runtime/GUI/GUIEventManager.h"

class NullGUIScriptHost : public GUIScriptHost
{
public:
    GUIReceiver* FindReceiver(int instanceID) override { return nullptr; }
    void BeginTabControlSearch() override {}
    void EndTabControlSearch(int direction) override {}
    void SetKeyboardControl(int controlID) override {}
    bool DoWindows(const InputEvent& event, IDList& windowsIDList) override { return false; }
};
