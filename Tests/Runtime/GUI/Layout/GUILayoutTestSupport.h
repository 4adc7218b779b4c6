#pragma once
// The behaviour test host for automatic layout and text editing: probes of
// the program's assembly (Scripts/) are called by name and answer in text.

#include <string>
#include <vector>

#include "Tests/Runtime/Mono/BehaviourTestSupport.h"

class GUILayoutScriptTest : public BehaviourTest
{
protected:
    // A static probe method; text results come back as text, numbers and
    // bools as their text, null as "null".
    static std::string Probe(const char* className, const char* method, std::vector<void*> arguments = {});
};

inline void* Arg(int& value)
{
    return &value;
}
inline void* Arg(MonoBoolean& value)
{
    return &value;
}
