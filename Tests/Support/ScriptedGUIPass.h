#pragma once
// Runs a script component's OnGUI for one event, framed by the managed GUI's
// begin and end calls as the engine frames it (automatic layout on, no
// windows), with one engine control-ID list per component kept across
// passes. Needs the script runtime with the engine module loaded.

#include <memory>
#include <vector>

#include "Runtime/GUI/IDList.h"
#include "math/Vector2.h"

class MonoBehaviour;

class ScriptedGUIPasses
{
public:
    ScriptedGUIPasses();
    ~ScriptedGUIPasses();

    // One pass for an event of this type at this pointer position.
    void Run(MonoBehaviour& behaviour, int type, Vector2f mouse = Vector2f(0, 0));
    // A layout pass, then one of the given type.
    void RunEvent(MonoBehaviour& behaviour, int type, Vector2f mouse = Vector2f(0, 0));
    // Drops the lists and their managed handles.
    void Clear();

private:
    struct ManagedList;
    std::vector<std::unique_ptr<ManagedList>> m_Lists;
};
