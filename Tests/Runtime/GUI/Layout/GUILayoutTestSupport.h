#pragma once
// The behaviour test host for automatic layout and text editing: probes of
// the program's assembly (Scripts/) are called by name and answer in text.

#include <memory>
#include <string>
#include <vector>

#include "math/Vector2.h"
#include "Tests/Runtime/Mono/BehaviourTestSupport.h"
#include "Tests/Support/ScriptedGUIPass.h"

class GUILayoutScriptTest : public BehaviourTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // One pass of the behaviour's OnGUI for an event of this type at this
    // pointer position, framed by the managed GUI's begin and end calls as
    // the engine frames it (automatic layout on, no windows).
    void RunGUIPass(MonoBehaviour& behaviour, int type, Vector2f mouse = Vector2f(0, 0));
    // A layout pass, then one of the given type.
    void RunGUIEvent(MonoBehaviour& behaviour, int type, Vector2f mouse = Vector2f(0, 0));

    // A static probe method; text results come back as text, numbers and
    // bools as their text, null as "null".
    static std::string Probe(const char* className, const char* method, std::vector<void*> arguments = {});

private:
    ScriptedGUIPasses m_Passes;
};

inline void* Arg(int& value)
{
    return &value;
}
inline void* Arg(MonoBoolean& value)
{
    return &value;
}
