// OrvexEngine.Transform: world and local position, rotation and scale, the
// world matrices, points and directions between the spaces, turning and
// looking, and the transform hierarchy (parent, root, children, paths and
// ancestry).
//
// Value types cross by address: an "INTERNAL_get_" call writes the whole
// record through its pointer, an "INTERNAL_set_" call reads it, and an
// "INTERNAL_CALL_" method takes the receiver first, its value arguments by
// address and its result through a final out-pointer.

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Scripting/ScriptingBinding.h"
#include "math/Quaternion.h"

namespace
{
// Directions not longer than this cannot be looked along.
constexpr float kTransformLookAtMinimumLength = 0.00001f;

// A vector a script hands over by address, read one field at a time. The
// script has most often just changed one field in place (position.x += step)
// with a store of that field's size: a wider load spanning the field and its
// neighbour cannot take its value from the store still in flight and waits
// for the store to reach the cache, which cost a position write more than
// the rest of its body.
Vector3f ReadScriptVector(const Vector3f* value)
{
    const volatile float* fields = &value->x;
    return Vector3f(fields[0], fields[1], fields[2]);
}

// Positions, rotations and scale ----------------------------------------------------

void Transform_INTERNAL_get_position(MonoObject* self, Vector3f* value)
{
    if (Transform* transform = ResolveScriptingSelf<Transform>(self))
        *value = transform->GetPosition();
}

void Transform_INTERNAL_set_position(MonoObject* self, const Vector3f* value)
{
    if (Transform* transform = ResolveScriptingSelf<Transform>(self))
        transform->SetPosition(ReadScriptVector(value));
}

// What the position getter reads in place for a root, asked once.
int Transform_INTERNAL_GetInPlaceFatherWordOffset()
{
    return Transform::GetInPlacePositionLayout().fatherWordOffset;
}

int Transform_INTERNAL_GetInPlacePositionOffset()
{
    return Transform::GetInPlacePositionLayout().positionOffset;
}

// An int the getter finds zero while no thread runs script code off the main thread.
const void* Transform_INTERNAL_GetThreadsRunningScriptsOffMainThread()
{
    static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free);
    return GetThreadsRunningScriptsOffMainThread();
}

void Transform_INTERNAL_get_localPosition(MonoObject* self, Vector3f* value)
{
    if (Transform* transform = ResolveScriptingSelf<Transform>(self))
        *value = transform->GetLocalPosition();
}

void Transform_INTERNAL_set_localPosition(MonoObject* self, const Vector3f* value)
{
    if (Transform* transform = ResolveScriptingSelf<Transform>(self))
        transform->SetLocalPosition(ReadScriptVector(value));
}

void Transform_INTERNAL_get_rotation(MonoObject* self, Quaternionf* value)
{
    if (Transform* transform = ResolveScriptingSelf<Transform>(self))
        *value = transform->GetRotation();
}

void Transform_INTERNAL_set_rotation(MonoObject* self, const Quaternionf* value)
{
    if (Transform* transform = ResolveScriptingSelf<Transform>(self))
        transform->SetRotation(*value);
}

void Transform_INTERNAL_get_localRotation(MonoObject* self, Quaternionf* value)
{
    if (Transform* transform = ResolveScriptingSelf<Transform>(self))
        *value = transform->GetLocalRotation();
}

// Stored normalised.
void Transform_INTERNAL_set_localRotation(MonoObject* self, const Quaternionf* value)
{
    if (Transform* transform = ResolveScriptingSelf<Transform>(self))
        transform->SetLocalRotation(*value);
}

// Degrees on the script side; the engine converts with 57.295776 and 0.017453294.
void Transform_INTERNAL_get_localEulerAngles(MonoObject* self, Vector3f* value)
{
    if (Transform* transform = ResolveScriptingSelf<Transform>(self))
        *value = transform->GetLocalEulerAngles();
}

void Transform_INTERNAL_set_localEulerAngles(MonoObject* self, const Vector3f* value)
{
    if (Transform* transform = ResolveScriptingSelf<Transform>(self))
        transform->SetLocalEulerAngles(*value);
}

void Transform_INTERNAL_get_localScale(MonoObject* self, Vector3f* value)
{
    if (Transform* transform = ResolveScriptingSelf<Transform>(self))
        *value = transform->GetLocalScale();
}

void Transform_INTERNAL_set_localScale(MonoObject* self, const Vector3f* value)
{
    if (Transform* transform = ResolveScriptingSelf<Transform>(self))
        transform->SetLocalScale(*value);
}

void Transform_INTERNAL_get_lossyScale(MonoObject* self, Vector3f* value)
{
    if (Transform* transform = ResolveScriptingSelf<Transform>(self))
        *value = transform->GetLossyScale();
}

void Transform_INTERNAL_get_localToWorldMatrix(MonoObject* self, Matrix4x4f* value)
{
    if (Transform* transform = ResolveScriptingSelf<Transform>(self))
        *value = transform->GetLocalToWorldMatrix();
}

void Transform_INTERNAL_get_worldToLocalMatrix(MonoObject* self, Matrix4x4f* value)
{
    if (Transform* transform = ResolveScriptingSelf<Transform>(self))
        *value = transform->GetWorldToLocalMatrix();
}

// Points and directions -------------------------------------------------------------

void Transform_INTERNAL_CALL_TransformPoint(MonoObject* self, const Vector3f* point, Vector3f* value)
{
    if (Transform* transform = ResolveScriptingSelf<Transform>(self))
        *value = transform->TransformPoint(*point);
}

void Transform_INTERNAL_CALL_InverseTransformPoint(MonoObject* self, const Vector3f* point, Vector3f* value)
{
    if (Transform* transform = ResolveScriptingSelf<Transform>(self))
        *value = transform->InverseTransformPoint(*point);
}

void Transform_INTERNAL_CALL_TransformDirection(MonoObject* self, const Vector3f* direction, Vector3f* value)
{
    if (Transform* transform = ResolveScriptingSelf<Transform>(self))
        *value = transform->TransformDirection(*direction);
}

void Transform_INTERNAL_CALL_InverseTransformDirection(MonoObject* self, const Vector3f* direction, Vector3f* value)
{
    if (Transform* transform = ResolveScriptingSelf<Transform>(self))
        *value = transform->InverseTransformDirection(*direction);
}

// Turning ---------------------------------------------------------------------------

// Radians; an axis of squared length 0.00001 or less changes nothing.
void Transform_INTERNAL_CALL_RotateAroundLocal(MonoObject* self, const Vector3f* axis, float angle)
{
    if (Transform* transform = ResolveScriptingSelf<Transform>(self))
        transform->RotateAroundLocal(*axis, angle);
}

// A world axis, taken into local space first; radians.
void Transform_INTERNAL_CALL_RotateAround(MonoObject* self, const Vector3f* axis, float angle)
{
    if (Transform* transform = ResolveScriptingSelf<Transform>(self))
        transform->RotateAround(*axis, angle);
}

// The look rotation of the direction to the point; when it cannot be built
// (a zero direction, or one along the up vector), the turn from the z axis to
// the direction, and nothing at all for a direction not above 0.00001 long.
void Transform_INTERNAL_CALL_LookAt(MonoObject* self, const Vector3f* worldPosition, const Vector3f* worldUp)
{
    Transform* transform = ResolveScriptingSelf<Transform>(self);
    if (!transform)
        return;
    const Vector3f direction = *worldPosition - transform->GetPosition();
    Quaternionf rotation;
    if (!LookRotationToQuaternion(direction, *worldUp, rotation))
    {
        const float length = Magnitude(direction);
        if (!(length > kTransformLookAtMinimumLength))
            return;
        rotation = FromToQuaternion(Vector3f::zAxis, direction / length);
    }
    transform->SetRotation(rotation);
}

// Hierarchy -------------------------------------------------------------------------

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
    ORVEX_RAW_INTERNAL_CALL("OrvexEngine.Transform::INTERNAL_get_position", Transform_INTERNAL_get_position),
    ORVEX_RAW_INTERNAL_CALL("OrvexEngine.Transform::INTERNAL_set_position", Transform_INTERNAL_set_position),
    // Asked by a class initialiser, which may run first on the mixer's thread.
    ORVEX_ANY_THREAD_INTERNAL_CALL("OrvexEngine.Transform::INTERNAL_GetInPlaceFatherWordOffset",
                                   Transform_INTERNAL_GetInPlaceFatherWordOffset),
    ORVEX_ANY_THREAD_INTERNAL_CALL("OrvexEngine.Transform::INTERNAL_GetInPlacePositionOffset",
                                   Transform_INTERNAL_GetInPlacePositionOffset),
    ORVEX_ANY_THREAD_INTERNAL_CALL("OrvexEngine.Transform::INTERNAL_GetThreadsRunningScriptsOffMainThread",
                                   Transform_INTERNAL_GetThreadsRunningScriptsOffMainThread),
    ORVEX_INTERNAL_CALL("OrvexEngine.Transform::INTERNAL_get_localPosition", Transform_INTERNAL_get_localPosition),
    ORVEX_INTERNAL_CALL("OrvexEngine.Transform::INTERNAL_set_localPosition", Transform_INTERNAL_set_localPosition),
    ORVEX_INTERNAL_CALL("OrvexEngine.Transform::INTERNAL_get_localEulerAngles",
                        Transform_INTERNAL_get_localEulerAngles),
    ORVEX_INTERNAL_CALL("OrvexEngine.Transform::INTERNAL_set_localEulerAngles",
                        Transform_INTERNAL_set_localEulerAngles),
    ORVEX_INTERNAL_CALL("OrvexEngine.Transform::INTERNAL_get_rotation", Transform_INTERNAL_get_rotation),
    ORVEX_INTERNAL_CALL("OrvexEngine.Transform::INTERNAL_set_rotation", Transform_INTERNAL_set_rotation),
    ORVEX_INTERNAL_CALL("OrvexEngine.Transform::INTERNAL_get_localRotation", Transform_INTERNAL_get_localRotation),
    ORVEX_INTERNAL_CALL("OrvexEngine.Transform::INTERNAL_set_localRotation", Transform_INTERNAL_set_localRotation),
    ORVEX_INTERNAL_CALL("OrvexEngine.Transform::INTERNAL_get_localScale", Transform_INTERNAL_get_localScale),
    ORVEX_INTERNAL_CALL("OrvexEngine.Transform::INTERNAL_set_localScale", Transform_INTERNAL_set_localScale),
    ORVEX_INTERNAL_CALL("OrvexEngine.Transform::INTERNAL_get_lossyScale", Transform_INTERNAL_get_lossyScale),
    ORVEX_INTERNAL_CALL("OrvexEngine.Transform::INTERNAL_get_worldToLocalMatrix",
                        Transform_INTERNAL_get_worldToLocalMatrix),
    ORVEX_INTERNAL_CALL("OrvexEngine.Transform::INTERNAL_get_localToWorldMatrix",
                        Transform_INTERNAL_get_localToWorldMatrix),
    ORVEX_INTERNAL_CALL("OrvexEngine.Transform::INTERNAL_CALL_RotateAround", Transform_INTERNAL_CALL_RotateAround),
    ORVEX_INTERNAL_CALL("OrvexEngine.Transform::INTERNAL_CALL_RotateAroundLocal",
                        Transform_INTERNAL_CALL_RotateAroundLocal),
    ORVEX_INTERNAL_CALL("OrvexEngine.Transform::INTERNAL_CALL_LookAt", Transform_INTERNAL_CALL_LookAt),
    ORVEX_INTERNAL_CALL("OrvexEngine.Transform::INTERNAL_CALL_TransformDirection",
                        Transform_INTERNAL_CALL_TransformDirection),
    ORVEX_INTERNAL_CALL("OrvexEngine.Transform::INTERNAL_CALL_InverseTransformDirection",
                        Transform_INTERNAL_CALL_InverseTransformDirection),
    ORVEX_INTERNAL_CALL("OrvexEngine.Transform::INTERNAL_CALL_TransformPoint", Transform_INTERNAL_CALL_TransformPoint),
    ORVEX_INTERNAL_CALL("OrvexEngine.Transform::INTERNAL_CALL_InverseTransformPoint",
                        Transform_INTERNAL_CALL_InverseTransformPoint),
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
