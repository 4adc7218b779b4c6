#pragma once
// Messages sent by method name to the scripts of a game object, of its
// parents or of its whole hierarchy (SendMessage and its relatives), and
// scriptable objects made by a script's own constructor.
//
// Main thread only.

#include <string>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoIncludes.h"

class MonoScript;

// Calls the method of that name, with the optional argument matched to its
// parameter, on every script component of the game object that has a live
// instance, in component order; enabled or not. An inactive game object has
// no receivers. True when some script had the method.
bool SendMessageToGameObject(GameObject& gameObject, const char* methodName, MonoObject* argument);
bool SendMessageToGameObject(GameObject& gameObject, MonoString* methodName, MonoObject* argument);
// The game object, then the game object of each parent up to the root.
bool SendMessageUpwards(GameObject& gameObject, const char* methodName, MonoObject* argument);
bool SendMessageUpwards(GameObject& gameObject, MonoString* methodName, MonoObject* argument);
// The game object, then its children's game objects depth first, in child order.
bool BroadcastMessage(GameObject& gameObject, const char* methodName, MonoObject* argument);
bool BroadcastMessage(GameObject& gameObject, MonoString* methodName, MonoObject* argument);

// A managed scriptable object constructed with "new" instead of
// ScriptableObject.CreateInstance: warns, then gives it an engine object (a
// script component without game object) when its class has a script of the
// scriptable-object kind. An object that is bound already is left as it is.
void CreateScriptableObjectFromScript(MonoObject* managedObject);
// The script of the scriptable-object kind bound to the class; null (logged)
// for a null class, a class without script or a script of another kind.
MonoScript* FindScriptableObjectScript(MonoClass* klass);
