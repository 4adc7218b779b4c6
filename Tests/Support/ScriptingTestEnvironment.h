#pragma once
// A test program that runs scripts links this environment after the object
// model's (Tests/Support/ObjectModelTestEnvironment.cpp must come first in the
// program's sources). Before the first test it starts the runtime, once per
// process, with the build's Data/Managed folder; creates the script manager
// with the engine module, the editor slot (never loaded) and the program's
// own assembly (orvex_csharp_test_assembly); and loads them as the player's
// after-load hook does. The script host's classes register with the object
// model through it.

#include <set>
#include <string>
#include <vector>

#include "Runtime/Mono/MonoManager.h"

// What start-up produced, for tests of start-up itself.
bool ScriptingRuntimeStarted();
int ScriptingSetupReloadResult();
const std::string& ScriptingSetupConsole();
const std::vector<std::string>& ScriptingSetupLog();

MonoManager& GetTestMonoManager();
// The program's own assembly ("<name>.dll" in Data/Managed) and its index.
const char* GetTestAssemblyName();
int GetTestAssemblyIndex();
MonoImage* GetTestAssemblyImage();
// A class of the program's own assembly; null (with a test failure) when absent.
MonoClass* GetTestClass(const char* nameSpace, const char* className);
// A class of the script kits, for programs whose assembly is built with KITS.
MonoClass* GetKitClass(const char* className);
// A class of the REST kit, for programs whose assembly is built with BINDINGS.
MonoClass* GetBindingsClass(const char* className);
// The game's assembly and a class of it, for programs whose assembly is built
// with GAME; the class is null (with a test failure) when absent.
MonoImage* GetGameAssemblyImage();
MonoClass* GetGameClass(const char* className);
// A static method of a class of the program's own assembly, by name.
MonoMethod* GetTestMethod(const char* nameSpace, const char* className, const char* methodName);

// The game objects that exist now, and the clean-up after a test: every game
// object not among them destroyed, and no delayed call left.
std::set<int> CollectGameObjectIDs();
void DestroyGameObjectsExcept(const std::set<int>& kept);

// The runtime's own text of a managed exception, for failure messages.
std::string DescribeScriptException(MonoObject* exception);
