#pragma once
// The engine of a scripting benchmark program, started once per process the
// way the player starts it (script modules, every class, the message table, the manager
// table), with the time manager, the delayed calls and the notification
// manager a player loads from its data, and the script runtime with
// OrvexEngine.dll, the script kits when the assembly is built with KITS, the
// REST kit with BINDINGS, the game's assembly with GAME, and the program's
// own assembly.

#include <vector>

#include "Runtime/Mono/MonoIncludes.h"

// The program's assembly; null when the runtime or an assembly did not load.
MonoImage* StartScriptingBenchmarkHost();

// A static script method, its exception printed; null after one.
MonoObject* InvokeBenchmarkMethod(MonoMethod* method, void** arguments = nullptr);

namespace Orvex
{
class GameObject;
}

// Every root game object of the process but the kept ones switched off with
// all its children while it lives, each object switched on again when it
// ends if it was on. A program's benchmarks share one process and run in any
// order: a frame of one would otherwise run the scenes the others left on,
// and the others find their scenes as they left them.
class OtherScenesOff
{
public:
    explicit OtherScenesOff(const std::vector<Orvex::GameObject*>& kept);
    ~OtherScenesOff();
    OtherScenesOff(const OtherScenesOff&) = delete;
    OtherScenesOff& operator=(const OtherScenesOff&) = delete;

private:
    std::vector<int> m_WereOn;
};
