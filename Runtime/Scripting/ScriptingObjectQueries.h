#pragma once
// The object model as scripts ask for it: components by type or name, objects
// of a type, destruction from scripts, tags by name, and game objects and
// components made from scripts. The internal calls of the object-model
// bindings are thin layers over these.
//
// Functions that can fail into the script record their exception
// (ScriptingExceptions.h) and return a neutral value; callers inside a
// binding then return at once.
//
// Main thread only.

#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoIncludes.h"

// Component queries ---------------------------------------------------------------

// An engine type (a class of the engine assembly that is no script behaviour
// class) matches components deriving from its engine class; any other type
// matches script components whose script class derives from it or
// implements it. The game object's own components only, inactive or not.
MonoObject* GetComponentByType(GameObject& gameObject, MonoReflectionType* type);
// Every match; with recurse, the children's too, depth first. An inactive
// game object contributes only with includeInactive (its children are still
// searched). The array's element class is the type's class when asked, else
// OrvexEngine.Component.
MonoArray* GetComponentsByType(GameObject& gameObject, MonoReflectionType* type, bool useSearchTypeAsArrayType,
                               bool recurse, bool includeInactive);
// By engine class name (a Component class), else by script class name.
MonoObject* GetComponentByName(GameObject& gameObject, MonoString* name);

// Objects of a type -------------------------------------------------------------------

// Mode 1 leaves out what is not part of the running scene: objects stored in
// files, inactive game objects and components on them (script components of
// the scriptable-object kind excepted), and objects flagged 4. Mode 2 keeps
// those. Null, with an error logged, for a type that stands for no engine class.
MonoArray* FindObjectsOfType(MonoReflectionType* type, int mode);

// The counterparts of the objects in a new array of the class; objects
// without counterpart leave their element null.
MonoArray* MakeScriptingArray(MonoClass* elementClass, Object* const* objects, size_t count);
MonoArray* MakeScriptingArray(MonoClass* elementClass, const std::vector<Object*>& objects);

// Destruction -----------------------------------------------------------------------

// After the delay (seconds). With no delay the behaviours go quiet at once:
// a behaviour is disabled, a game object has the behaviours of its own and of
// its direct children disabled. Outside play mode only an error is logged.
void DestroyObjectDelayed(MonoObject* object, float delay);

// Tags ------------------------------------------------------------------------------

// The tag number; -1 with "Tag: %s is not defined!" recorded as the engine's
// script exception.
int StringToTagOrRaise(MonoString* tag);

// Creation --------------------------------------------------------------------------

// Named "New Game Object" for a null name; one component, its Transform.
GameObject* CreateGameObjectFromScript(MonoString* name);
// Engine classes by their class ID, script classes through their script. A
// refusal is logged (mode 4, the game object as context) and gives null.
MonoObject* AddComponentByType(GameObject& gameObject, MonoReflectionType* type);
MonoObject* AddComponentByName(GameObject& gameObject, MonoString* className);
