// OrvexEngine.Transform: the transform hierarchy (parent, root, children,
// paths and ancestry).

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Scripting/ScriptingBinding.h"

namespace
{
MonoObject* Transform_Get_parent(MonoObject* self)
{
    Transform* transform = ResolveScriptingSelf<Transform>(self);
    return transform ? ObjectToScriptingObject(transform->GetParent()) : nullptr;
}

// A null or destroyed parent detaches; the world pose is kept either way.
void Transform_Set_parent(MonoObject* self, MonoObject* parent)
{
    Transform* transform = ResolveScriptingSelf<Transform>(self);
    if (!transform)
        return;
    transform->SetParent(ScriptingObjectToObject<Transform>(parent), Transform::kWorldPoseStays);
}

MonoObject* Transform_Get_root(MonoObject* self)
{
    Transform* transform = ResolveScriptingSelf<Transform>(self);
    return transform ? ObjectToScriptingObject(&transform->GetRoot()) : nullptr;
}

int Transform_Get_childCount(MonoObject* self)
{
    Transform* transform = ResolveScriptingSelf<Transform>(self);
    return transform ? transform->GetChildrenCount() : 0;
}

MonoObject* Transform_GetChild(MonoObject* self, int index)
{
    Transform* transform = ResolveScriptingSelf<Transform>(self);
    if (!transform)
        return nullptr;
    if (index < 0 || index >= transform->GetChildrenCount())
    {
        RaiseMonoException("Transform child out of bounds");
        return nullptr;
    }
    return ObjectToScriptingObject(&transform->GetChild(index));
}

void Transform_DetachChildren(MonoObject* self)
{
    if (Transform* transform = ResolveScriptingSelf<Transform>(self))
        transform->DetachChildren();
}

MonoObject* Transform_Find(MonoObject* self, MonoString* name)
{
    Transform* transform = ResolveScriptingSelf<Transform>(self);
    return transform ? ObjectToScriptingObject(transform->Find(MonoStringToCpp(name).c_str())) : nullptr;
}

ScriptingBool Transform_IsChildOf(MonoObject* self, MonoObject* parent)
{
    Transform* transform = ResolveScriptingSelf<Transform>(self);
    if (!transform)
        return false;
    Transform* ancestor = ResolveScriptingSelf<Transform>(parent);
    return ancestor && transform->IsChildOf(ancestor);
}

const InternalCallEntry kTransformInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.Transform::get_parent", Transform_Get_parent),
    ORVEX_INTERNAL_CALL("OrvexEngine.Transform::set_parent", Transform_Set_parent),
    ORVEX_INTERNAL_CALL("OrvexEngine.Transform::get_root", Transform_Get_root),
    ORVEX_INTERNAL_CALL("OrvexEngine.Transform::get_childCount", Transform_Get_childCount),
    ORVEX_INTERNAL_CALL("OrvexEngine.Transform::GetChildCount", Transform_Get_childCount),
    ORVEX_INTERNAL_CALL("OrvexEngine.Transform::GetChild", Transform_GetChild),
    ORVEX_INTERNAL_CALL("OrvexEngine.Transform::DetachChildren", Transform_DetachChildren),
    ORVEX_INTERNAL_CALL("OrvexEngine.Transform::Find", Transform_Find),
    ORVEX_INTERNAL_CALL("OrvexEngine.Transform::IsChildOf", Transform_IsChildOf),
};
} // namespace

InternalCallTable GetTransformInternalCalls()
{
    return MakeInternalCallTable(kTransformInternalCalls);
}
