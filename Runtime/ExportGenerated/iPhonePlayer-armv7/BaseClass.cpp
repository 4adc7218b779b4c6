// OrvexEngine.Object: identity, names, text form, cloning, finding and
// destruction of engine objects; the scriptable-object constructor and the
// text of text assets.

#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ObjectCloning.h"
#include "Runtime/Scripting/ScriptingBinding.h"
#include "Runtime/Scripting/ScriptingMessages.h"
#include "Runtime/Scripting/ScriptingObjectQueries.h"
#include "Runtime/Scripting/TextAsset.h"

namespace
{
ScriptingBool Object_CompareBaseObjects(MonoObject* lhs, MonoObject* rhs)
{
    // Gets the script objects unresolved, so null and destroyed references are left to
    // CompareScriptingObjects to judge.
    return CompareScriptingObjects(lhs, rhs);
}

void Object_Destroy(MonoObject* object, float delay)
{
    // The object is passed on unresolved and the delay unchecked; DestroyObjectDelayed has to deal
    // with both.
    DestroyObjectDelayed(object, delay);
}

// allowDestroyingAssets is accepted and not consulted: the player has no
// assets a script could destroy by accident.
void Object_DestroyImmediate(MonoObject* object, ScriptingBool allowDestroyingAssets)
{
    // A reference that resolves to no engine object is skipped here without an error.
    if (Object* engineObject = ScriptingObjectToObject(object))
        DestroyObjectImmediate(engineObject, false);
}

MonoArray* Object_FindObjectsOfType(MonoReflectionType* type)
{
    return FindObjectsOfType(type, 1);
}

MonoString* Object_Get_name(MonoObject* self)
{
    Object* object = ResolveScriptingSelfObject(self);
    // The script then receives a null string, which is distinct from the empty string of an
    // unnamed object.
    if (!object)
        return nullptr;
    return CreateScriptingString(object->GetName());
}

void Object_Set_name(MonoObject* self, MonoString* name)
{
    Object* object = ResolveScriptingSelfObject(self);
    if (!object)
        return;
    // The converted string is a temporary that lives until the end of this statement, so SetName
    // must not keep the pointer it is given.
    object->SetName(MonoStringToCpp(name).c_str());
}

MonoString* Object_ToString(MonoObject* self)
{
    // Unlike the name calls, this does not test the resolved object: GetObjectDescription receives
    // the null and must supply a text for it.
    return CreateScriptingString(GetObjectDescription(ScriptingObjectToObject(self)));
}

MonoObject* Object_Internal_CloneSingle(MonoObject* data)
{
    Object* source = ResolveScriptingSelfObject(data);
    // CloneObject takes a reference, so a missing source has to be turned away before it is
    // dereferenced.
    if (!source)
        return nullptr;
    return ObjectToScriptingObject(CloneObject(*source));
}

MonoObject* Object_INTERNAL_CALL_Internal_InstantiateSingle(MonoObject* data, const Vector3f* position,
                                                           const Quaternionf* rotation)
{
    Object* source = ResolveScriptingSelfObject(data);
    if (!source)
        return nullptr;
    // Mono hands the two structs over by address. Both are dereferenced without a test, so the
    // managed side must pass real values.
    return ObjectToScriptingObject(InstantiateObject(*source, *position, *rotation));
}

// A scriptable object made with "new": the engine object is made for it here.
void ScriptableObject_CONSTRUCTOR(MonoObject* self)
{
    // The runtime has allocated self before a constructor runs, so nothing is returned; just the
    // engine side is still to be made.
    CreateScriptableObjectFromScript(self);
}

MonoString* TextAsset_Get_text(MonoObject* self)
{
    TextAsset* textAsset = ResolveScriptingSelf<TextAsset>(self);
    // A self that does not resolve to a text asset yields null instead of an empty text.
    return textAsset ? CreateScriptingString(textAsset->GetText()) : nullptr;
}

// Mono finds these functions by the text, so each entry must match the managed namespace, class
// and method exactly, as in get_name; the C++ name is free. Parameter and return types must match
// the managed declaration as well, since the call goes through a plain function pointer. A new
// function here stays out of reach of scripts until it has an entry.
const InternalCallEntry kObjectInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.Object::CompareBaseObjects", Object_CompareBaseObjects),
    ORVEX_INTERNAL_CALL("OrvexEngine.Object::Destroy", Object_Destroy),
    ORVEX_INTERNAL_CALL("OrvexEngine.Object::DestroyImmediate", Object_DestroyImmediate),
    ORVEX_INTERNAL_CALL("OrvexEngine.Object::FindObjectsOfType", Object_FindObjectsOfType),
    ORVEX_INTERNAL_CALL("OrvexEngine.Object::get_name", Object_Get_name),
    ORVEX_INTERNAL_CALL("OrvexEngine.Object::set_name", Object_Set_name),
    ORVEX_INTERNAL_CALL("OrvexEngine.Object::ToString", Object_ToString),
    ORVEX_INTERNAL_CALL("OrvexEngine.Object::Internal_CloneSingle", Object_Internal_CloneSingle),
    ORVEX_INTERNAL_CALL("OrvexEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle",
                        Object_INTERNAL_CALL_Internal_InstantiateSingle),
    ORVEX_INTERNAL_CALL("OrvexEngine.ScriptableObject::.ctor", ScriptableObject_CONSTRUCTOR),
    ORVEX_INTERNAL_CALL("OrvexEngine.TextAsset::get_text", TextAsset_Get_text),
};
} // namespace

InternalCallTable GetBaseClassInternalCalls()
{
    // The array has static storage, so a table that refers to it stays valid after this returns.
    return MakeInternalCallTable(kObjectInternalCalls);
}
