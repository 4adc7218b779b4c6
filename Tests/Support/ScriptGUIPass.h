#pragma once
// One OnGUI pass of a script component outside the player: the managed
// GUI's begin and end calls around it, as the engine frames a pass
// (automatic layout on, no windows), with an ID list per component kept
// across passes. The skin's script asset is made on first use.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Runtime/GUI/IDList.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "math/Vector2.h"

class MonoBehaviour;

class ScriptGUIPass
{
public:
    ScriptGUIPass();
    ~ScriptGUIPass();
    ScriptGUIPass(const ScriptGUIPass&) = delete;
    ScriptGUIPass& operator=(const ScriptGUIPass&) = delete;

    // An event of the type at the pointer position for the component; the
    // caller runs its OnGUI between the two.
    void Begin(MonoBehaviour& behaviour, int type, Vector2f mouse);
    void End(MonoBehaviour& behaviour);
    // Begin, the component's OnGUI, End.
    void Run(MonoBehaviour& behaviour, int type, Vector2f mouse = Vector2f(0, 0));
    // A layout pass, then one of the type, as the engine sends every event.
    void RunEvent(MonoBehaviour& behaviour, int type, Vector2f mouse = Vector2f(0, 0));

private:
    // Per component: its engine ID list and the managed list over it.
    std::map<int, MonoObject*> m_ManagedLists;
    std::vector<std::unique_ptr<IDList>> m_Lists;
    std::vector<uint32_t> m_Handles;
};
