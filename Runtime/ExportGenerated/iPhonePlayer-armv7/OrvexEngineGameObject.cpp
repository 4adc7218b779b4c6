// OrvexEngine.Component, OrvexEngine.GameObject, OrvexEngine.Behaviour and
// OrvexEngine.MonoBehaviour: component lookup, tags, layers, activation,
// creation and the enabled flag.

#include <vector>

#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/CreatePrimitive.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingBinding.h"
#include "Runtime/Scripting/ScriptingMessages.h"
#include "Runtime/Scripting/ScriptingObjectQueries.h"

namespace
{
// The game object of a component receiver: null, with the error recorded,
// for an unresolved receiver or one attached to no game object.
GameObject* ResolveComponentGameObject(MonoObject* self)
{
    // ResolveScriptingSelf records its own error for a receiver with no engine object, so the
    // first null return adds nothing to it. The two failures therefore carry different messages.
    Component* component = ResolveScriptingSelf<Component>(self);
    if (!component)
        return nullptr;
    // A component can exist without an owner, so the pointer is tested even though the component
    // itself resolved.
    GameObject* gameObject = component->GetGameObjectPtr();
    if (!gameObject)
        RaiseMonoException("The component is not attached to any game object!");
    // Raising records the error and lets control continue, so the detached case reaches this
    // return with gameObject null. Callers need one null test for both failures.
    return gameObject;
}

// Accepts a null game object so that a resolver's result can be passed straight in: the resolver
// has then recorded the error, and null goes back to the script. Both transform getters are built
// on it.
MonoObject* ExactComponentOf(GameObject* gameObject, int classID)
{
    return gameObject ? ObjectToScriptingObject(gameObject->FindComponentExact(classID)) : nullptr;
}

// OrvexEngine.Component -------------------------------------------------------------

MonoObject* Component_Get_gameObject(MonoObject* self)
{
    // Resolves the component directly instead of through ResolveComponentGameObject, so a
    // component without a game object raises no "not attached" error here. The other Component
    // calls do raise it.
    Component* component = ResolveScriptingSelf<Component>(self);
    if (!component)
        return nullptr;
    return ObjectToScriptingObject(component->GetGameObjectPtr());
}

// The argument is evaluated first, so a failed receiver has its error recorded before
// ExactComponentOf sees the null. The lookup is by exact class ID, with no managed type involved.
MonoObject* Component_Get_transform(MonoObject* self)
{
    return ExactComponentOf(ResolveComponentGameObject(self), Transform::kClassID);
}

// Searches the game object that owns the receiver, so the result may be the receiver itself or one
// of its siblings. GameObject_GetComponent runs the same search from the game object.
MonoObject* Component_GetComponent(MonoObject* self, MonoReflectionType* type)
{
    GameObject* gameObject = ResolveComponentGameObject(self);
    return gameObject ? GetComponentByType(*gameObject, type) : nullptr;
}

MonoArray* Component_GetComponents(MonoObject* self, MonoReflectionType* type)
{
    GameObject* gameObject = ResolveComponentGameObject(self);
    // The three flags have the same order as in GameObject_GetComponentsInternal: search type as
    // array type off, recursion off, inactive included. Swapping the last two would search
    // recursively and drop inactive components.
    return gameObject ? GetComponentsByType(*gameObject, type, false, false, true) : nullptr;
}

// The options of the message calls are accepted and not consulted: a
// missing receiver is silent either way.
void Component_SendMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int options)
{
    // The pointer declared in the condition is tested and scoped in one step, so an unresolved or
    // detached receiver sends nothing and leaves just the recorded error.
    if (GameObject* gameObject = ResolveComponentGameObject(self))
        SendMessageToGameObject(*gameObject, methodName, value);
}

// Differs from Component_SendMessage in the engine function it hands the game object to. The
// method name and value pass through untouched, and options is ignored here too.
void Component_SendMessageUpwards(MonoObject* self, MonoString* methodName, MonoObject* value, int options)
{
    if (GameObject* gameObject = ResolveComponentGameObject(self))
        SendMessageUpwards(*gameObject, methodName, value);
}

void Component_BroadcastMessage(MonoObject* self, MonoString* methodName, MonoObject* parameter, int options)
{
    // The broadcast starts at the game object owning the component, not at the component, so the
    // receiver's siblings are in reach as well.
    if (GameObject* gameObject = ResolveComponentGameObject(self))
        BroadcastMessage(*gameObject, methodName, parameter);
}

// OrvexEngine.GameObject --------------------------------------------------------------

void GameObject_SendMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int options)
{
    // Here the receiver is the game object itself, so ResolveScriptingSelf is enough and the "not
    // attached" error of the Component versions cannot arise. The two calls below follow the same
    // pattern.
    if (GameObject* gameObject = ResolveScriptingSelf<GameObject>(self))
        SendMessageToGameObject(*gameObject, methodName, value);
}

void GameObject_SendMessageUpwards(MonoObject* self, MonoString* methodName, MonoObject* value, int options)
{
    if (GameObject* gameObject = ResolveScriptingSelf<GameObject>(self))
        SendMessageUpwards(*gameObject, methodName, value);
}

void GameObject_BroadcastMessage(MonoObject* self, MonoString* methodName, MonoObject* parameter, int options)
{
    if (GameObject* gameObject = ResolveScriptingSelf<GameObject>(self))
        BroadcastMessage(*gameObject, methodName, parameter);
}

// The receiver is not resolved first, unlike in the neighbouring calls: it is the managed object
// under construction and gets its engine object from this call.
void GameObject_Internal_CreateGameObject(MonoObject* self, MonoString* name)
{
    GameObject* gameObject = CreateGameObjectFromScript(name);
    // Ties the managed object to the new game object. It has to come after the creation, and the
    // later calls on self depend on it, since they start by resolving the engine object behind the
    // receiver.
    BindScriptingObject(self, gameObject);
}

MonoObject* GameObject_CreatePrimitive(int type)
{
    return ObjectToScriptingObject(CreatePrimitive(type));
}

MonoObject* GameObject_Find(MonoString* name)
{
    // The converted string is a temporary that lives until the end of this statement, so the
    // character pointer is good for the search but must not be kept for later use.
    Transform* found = FindTransformByPath(MonoStringToCpp(name).c_str());
    // The search yields a transform, while the script expects a game object, hence the step to its
    // owner. A path that matches nothing gives null without raising an error.
    return found ? ObjectToScriptingObject(found->GetGameObjectPtr()) : nullptr;
}

MonoObject* GameObject_FindGameObjectWithTag(MonoString* tag)
{
    // StringToTagOrRaise reports an undefined tag itself and returns -1, so -1 means the error is
    // already recorded and the tag calls just leave.
    const int number = StringToTagOrRaise(tag);
    if (number == -1)
        return nullptr;
    // A defined tag that no object carries takes this path, not the -1 path, so it ends without
    // the undefined tag error.
    return ObjectToScriptingObject(FindGameObjectWithTag(number));
}

MonoArray* GameObject_FindGameObjectsWithTag(MonoString* tag)
{
    const int number = StringToTagOrRaise(tag);
    // An undefined tag returns null with the error recorded. A defined tag with no matches goes on
    // and builds an array from an empty vector, so the two outcomes stay distinct.
    if (number == -1)
        return nullptr;
    std::vector<GameObject*> gameObjects;
    FindGameObjectsWithTag(number, gameObjects);
    // The array's element class is looked up from the engine class ID, so the script receives an
    // array of game objects rather than of the base object type.
    MonoClass* gameObjectClass = GetMonoManager().ClassIDToScriptingClass(GameObject::kClassID);
    // A vector of GameObject pointers does not convert to a vector of Object pointers, so the
    // elements are copied through the iterator range, each one converted to its base. The order of
    // the search is kept.
    return MakeScriptingArray(gameObjectClass, std::vector<Object*>(gameObjects.begin(), gameObjects.end()));
}

// The tag is read before the receiver: an undefined tag fails first.
ScriptingBool GameObject_CompareTag(MonoObject* self, MonoString* tag)
{
    const int number = StringToTagOrRaise(tag);
    if (number == -1)
        return false;
    // From here number is a defined tag. An unresolved receiver compares as false, with its error
    // recorded, so false alone does not prove that the tags differ.
    GameObject* gameObject = ResolveScriptingSelf<GameObject>(self);
    return gameObject && static_cast<int>(gameObject->GetTag()) == number;
}

MonoString* GameObject_Get_tag(MonoObject* self)
{
    GameObject* gameObject = ResolveScriptingSelf<GameObject>(self);
    if (!gameObject)
        return nullptr;
    // The tag is stored as a number and turned back into its name here. An empty name means that
    // the number has no defined tag.
    const std::string name = TagToString(gameObject->GetTag());
    if (name.empty())
    {
        RaiseMonoException("GameObject has undefined tag!");
        // The raise above returns to this code, so an explicit return is needed; otherwise the
        // empty name would go on to be made into a script string.
        return nullptr;
    }
    return CreateScriptingString(name);
}

void GameObject_Set_tag(MonoObject* self, MonoString* tag)
{
    // As in GameObject_CompareTag, the tag is checked before the receiver. An undefined tag leaves
    // the object's tag unchanged, and if both are bad the tag's error comes first.
    const int number = StringToTagOrRaise(tag);
    if (number == -1)
        return;
    if (GameObject* gameObject = ResolveScriptingSelf<GameObject>(self))
        gameObject->SetTag(number);
}

int GameObject_Get_layer(MonoObject* self)
{
    GameObject* gameObject = ResolveScriptingSelf<GameObject>(self);
    // An unresolved receiver yields 0, which is also a legal layer number, so the recorded error
    // is what tells the two apart.
    return gameObject ? static_cast<int>(gameObject->GetLayer()) : 0;
}

// The engine refuses layers from 32 up, so a negative layer, read unsigned, is refused too.
void GameObject_Set_layer(MonoObject* self, int layer)
{
    // For example, -1 becomes 4294967295 after the cast and falls under the same upper limit as 32
    // does. The value is not tested here.
    if (GameObject* gameObject = ResolveScriptingSelf<GameObject>(self))
        gameObject->SetLayer(static_cast<unsigned>(layer));
}

ScriptingBool GameObject_Get_active(MonoObject* self)
{
    GameObject* gameObject = ResolveScriptingSelf<GameObject>(self);
    // The null test comes first, so IsActive runs on a resolved object, and a failed receiver
    // reads as inactive.
    return gameObject && gameObject->IsActive();
}

void GameObject_Set_active(MonoObject* self, ScriptingBool value)
{
    GameObject* gameObject = ResolveScriptingSelf<GameObject>(self);
    if (!gameObject)
        return;
    // Activating and deactivating are separate engine calls, and the second takes a mode; scripts
    // get the normal one. This affects the one object, while SetActiveRecursively below hands the
    // state on for its children too.
    if (value)
        gameObject->Activate();
    else
        gameObject->Deactivate(kNormalDeactivate);
}

void GameObject_SetActiveRecursively(MonoObject* self, ScriptingBool state)
{
    // The script's boolean is a number, so it is compared with zero to pass a true bool whatever
    // nonzero value arrives.
    if (GameObject* gameObject = ResolveScriptingSelf<GameObject>(self))
        gameObject->SetActiveRecursively(state != 0);
}

// Static batching does not exist in this player: never static.
ScriptingBool GameObject_Get_isStatic(MonoObject* self)
{
    // The result is dropped on purpose: the call is made so that an unresolved receiver still
    // records its error, as in the other getters.
    ResolveScriptingSelf<GameObject>(self);
    return false;
}

// The value is discarded, so setting true and reading back gives false. The receiver is still
// resolved for its error.
void GameObject_Set_isStatic(MonoObject* self, ScriptingBool value)
{
    ResolveScriptingSelf<GameObject>(self);
}

// Gives the same constant answer as GameObject_Get_isStatic, with the same check of the receiver.
ScriptingBool GameObject_Get_isStaticBatchable(MonoObject* self)
{
    ResolveScriptingSelf<GameObject>(self);
    return false;
}

// Skips the owner lookup of Component_GetComponent because the receiver is already the game
// object.
MonoObject* GameObject_GetComponent(MonoObject* self, MonoReflectionType* type)
{
    GameObject* gameObject = ResolveScriptingSelf<GameObject>(self);
    return gameObject ? GetComponentByType(*gameObject, type) : nullptr;
}

// The script chooses all three options here, while Component_GetComponents fixes them. Each flag
// is compared with zero, and their order must stay in step with GetComponentsByType, since three
// bools swapped by mistake would still compile.
MonoArray* GameObject_GetComponentsInternal(MonoObject* self, MonoReflectionType* type,
                                            ScriptingBool useSearchTypeAsArrayReturnType, ScriptingBool recursive,
                                            ScriptingBool includeInactive)
{
    GameObject* gameObject = ResolveScriptingSelf<GameObject>(self);
    if (!gameObject)
        return nullptr;
    return GetComponentsByType(*gameObject, type, useSearchTypeAsArrayReturnType != 0, recursive != 0,
                               includeInactive != 0);
}

// Searches by a name string instead of a reflected type; an unresolved receiver gives null before
// the name is looked at.
MonoObject* GameObject_GetComponentByName(MonoObject* self, MonoString* type)
{
    GameObject* gameObject = ResolveScriptingSelf<GameObject>(self);
    return gameObject ? GetComponentByName(*gameObject, type) : nullptr;
}

// Adds by class name, while Internal_AddComponentWithType below adds by reflected type. Both
// return what the engine's add function hands back.
MonoObject* GameObject_AddComponent(MonoObject* self, MonoString* className)
{
    GameObject* gameObject = ResolveScriptingSelf<GameObject>(self);
    return gameObject ? AddComponentByName(*gameObject, className) : nullptr;
}

MonoObject* GameObject_Internal_AddComponentWithType(MonoObject* self, MonoReflectionType* componentType)
{
    GameObject* gameObject = ResolveScriptingSelf<GameObject>(self);
    return gameObject ? AddComponentByType(*gameObject, componentType) : nullptr;
}

MonoObject* GameObject_Get_transform(MonoObject* self)
{
    return ExactComponentOf(ResolveScriptingSelf<GameObject>(self), Transform::kClassID);
}

void GameObject_StopAnimation(MonoObject* self)
{
    // Logs an error and records no exception, so the calling script runs on. The receiver is not
    // resolved because nothing is done to it.
    ErrorString("gameObject.StopAnimation(); is not supported anymore. Use animation.Stop();");
}

// OrvexEngine.Behaviour and OrvexEngine.MonoBehaviour ------------------------------------

ScriptingBool Behaviour_Get_enabled(MonoObject* self)
{
    Behaviour* behaviour = ResolveScriptingSelf<Behaviour>(self);
    // An unresolved receiver reads as disabled, and the order of the test keeps GetEnabled off a
    // null pointer.
    return behaviour && behaviour->GetEnabled();
}

void Behaviour_Set_enabled(MonoObject* self, ScriptingBool value)
{
    if (Behaviour* behaviour = ResolveScriptingSelf<Behaviour>(self))
        behaviour->SetEnabled(value != 0);
}

// A script component's instance is made by its component, which binds it;
// the managed constructor has nothing to do.
void MonoBehaviour_CONSTRUCTOR(MonoObject* self)
{
}

// Each entry pairs the managed method's full name with the function that serves it. The runtime
// passes arguments by the managed declaration without checking the C++ one, so a changed parameter
// list has to be changed on both sides.
const InternalCallEntry kGameObjectInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.Component::get_gameObject", Component_Get_gameObject),
    ORVEX_INTERNAL_CALL("OrvexEngine.Component::get_transform", Component_Get_transform),
    ORVEX_INTERNAL_CALL("OrvexEngine.Component::GetComponent", Component_GetComponent),
    ORVEX_INTERNAL_CALL("OrvexEngine.Component::GetComponents", Component_GetComponents),
    ORVEX_INTERNAL_CALL("OrvexEngine.Component::SendMessage", Component_SendMessage),
    ORVEX_INTERNAL_CALL("OrvexEngine.Component::SendMessageUpwards", Component_SendMessageUpwards),
    ORVEX_INTERNAL_CALL("OrvexEngine.Component::BroadcastMessage", Component_BroadcastMessage),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::Internal_CreateGameObject", GameObject_Internal_CreateGameObject),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::CreatePrimitive", GameObject_CreatePrimitive),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::Find", GameObject_Find),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::FindGameObjectWithTag", GameObject_FindGameObjectWithTag),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::FindGameObjectsWithTag", GameObject_FindGameObjectsWithTag),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::CompareTag", GameObject_CompareTag),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::get_tag", GameObject_Get_tag),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::set_tag", GameObject_Set_tag),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::get_layer", GameObject_Get_layer),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::set_layer", GameObject_Set_layer),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::get_active", GameObject_Get_active),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::set_active", GameObject_Set_active),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::SetActiveRecursively", GameObject_SetActiveRecursively),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::get_isStatic", GameObject_Get_isStatic),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::set_isStatic", GameObject_Set_isStatic),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::get_isStaticBatchable", GameObject_Get_isStaticBatchable),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::GetComponent", GameObject_GetComponent),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::GetComponentsInternal", GameObject_GetComponentsInternal),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::GetComponentByName", GameObject_GetComponentByName),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::AddComponent", GameObject_AddComponent),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::Internal_AddComponentWithType",
                        GameObject_Internal_AddComponentWithType),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::get_transform", GameObject_Get_transform),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::SendMessage", GameObject_SendMessage),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::SendMessageUpwards", GameObject_SendMessageUpwards),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::BroadcastMessage", GameObject_BroadcastMessage),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::StopAnimation", GameObject_StopAnimation),
    ORVEX_INTERNAL_CALL("OrvexEngine.Behaviour::get_enabled", Behaviour_Get_enabled),
    ORVEX_INTERNAL_CALL("OrvexEngine.Behaviour::set_enabled", Behaviour_Set_enabled),
    ORVEX_INTERNAL_CALL("OrvexEngine.MonoBehaviour::.ctor", MonoBehaviour_CONSTRUCTOR),
};
} // namespace

// The one function here visible outside the file, since the rest sits in the unnamed namespace.
// The entry array has static storage, so a table referring to it stays valid after the return.
InternalCallTable GetGameObjectInternalCalls()
{
    return MakeInternalCallTable(kGameObjectInternalCalls);
}
