// OrvexEngine.Physics, RaycastHit, Collider and its kinds, Rigidbody, and
// the physics shortcuts of Component and GameObject; the collision report
// scripts receive with collision messages.
//
// Hits and contact points cross as the script records' layout: on 64-bit a
// RaycastHit is 48 bytes with its collider at 40, a ContactPoint 40 bytes.

#include <cmath>
#include <cstddef>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/PhysicsContacts.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingBinding.h"
#include "Runtime/Scripting/ScriptingPhysics.h"
#include "math/Ray.h"

namespace
{
// Directions not longer than this hit nothing.
constexpr float kSmallestDirection = 0.00001f;

// Written straight into script memory, so field order and sizes are a contract with the script
// record. The offsets run point 0, normal 12, faceIndex 24, distance 28, barycentric 32 and, with
// 8-byte pointers, collider 40. That gives 48 bytes with no padding.
struct ScriptRaycastHit
{
    Vector3f point;
    Vector3f normal;
    uint32_t faceIndex;
    float distance;
    Vector2f barycentric;
    MonoObject* collider;
};
// The first operand makes the check pass on 32-bit builds, where the pointer takes 4 bytes and the
// total differs. Only a 64-bit build therefore catches a changed field.
static_assert(sizeof(void*) != 8 || (sizeof(ScriptRaycastHit) == 48 && offsetof(ScriptRaycastHit, collider) == 40),
              "the script RaycastHit layout");

// Element type of the contact array built in CollisionRecordToScript. Two 12-byte vectors end at
// 24, which is already aligned for the two 8-byte references, hence 40 bytes on 64-bit.
struct ScriptContactPoint
{
    Vector3f point;
    Vector3f normal;
    MonoObject* thisCollider;
    MonoObject* otherCollider;
};
static_assert(sizeof(void*) != 8 || sizeof(ScriptContactPoint) == 40, "the script ContactPoint layout");

// Overwrites every field of the record, so callers may pass memory that still holds an older hit.
// The two barycentric floats of the engine hit are packed into one Vector2f, and the engine
// collider is swapped for its script object.
void ToScriptHit(const RaycastHit& hit, ScriptRaycastHit& out)
{
    out.point = hit.point;
    out.normal = hit.normal;
    out.faceIndex = hit.faceIndex;
    out.distance = hit.distance;
    out.barycentric = Vector2f(hit.barycentricU, hit.barycentricV);
    out.collider = ObjectToScriptingObject(hit.collider);
}

// The ray of a script query: false for a zero (or non-finite) direction.
bool ScriptRay(const Vector3f& origin, const Vector3f& direction, Ray& ray)
{
    const float length = Magnitude(direction);
    // The comparison is negated so that a NaN length, for which every comparison is false, is
    // rejected too. The second test catches infinity, which would pass the first. A length of
    // exactly kSmallestDirection is also refused.
    if (!(length > kSmallestDirection) || !std::isfinite(length))
        return false;
    ray.origin = origin;
    // The division is by a length already known to be above zero. A direction of (0, 3, 4) has
    // length 5 and becomes (0, 0.6, 0.8), so (0, 0, 10) and (0, 0, 1) describe the same ray. When
    // the function returns false, ray is not written.
    ray.direction = direction / length;
    return true;
}

// Common end of both shortcut templates below. It accepts a null game object, which lets them pass
// on a failed resolve without testing it themselves.
MonoObject* DerivedComponentOf(GameObject* gameObject, int classID)
{
    return gameObject ? ObjectToScriptingObject(gameObject->FindComponentDerived(classID)) : nullptr;
}

// Null has two sources here: self resolves to no component, or the component reports no game
// object. DerivedComponentOf treats them alike.
GameObject* GameObjectOfComponent(MonoObject* self)
{
    Orvex::Component* component = ResolveScriptingSelf<Orvex::Component>(self);
    return component ? component->GetGameObjectPtr() : nullptr;
}

// OrvexEngine.Physics and OrvexEngine.RaycastHit ----------------------------------------

MonoBoolean Physics_Raycast(const Vector3f* origin, const Vector3f* direction, ScriptRaycastHit* hit, float distance,
                            int layerMask)
{
    // Cleared before anything can fail, so a miss leaves a null collider and not one from an
    // earlier query. The other fields keep what the caller had in them on a miss.
    hit->collider = nullptr;
    Ray ray;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    RaycastHit engineHit;
    // The order matters: the manager is tested before it is used, and ray holds a usable value
    // only once ScriptRay has returned true. engineHit is read only after the query succeeds.
    if (!manager || !ScriptRay(*origin, *direction, ray) || !manager->Raycast(ray, distance, engineHit, layerMask))
        return false;
    ToScriptHit(engineHit, *hit);
    return true;
}

MonoArray* Physics_RaycastAll(const Vector3f* origin, const Vector3f* direction, float distance, int layerMask)
{
    MonoClass* hitClass = GetMonoManager().GetCommonClasses().raycastHit;
    Ray ray;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // Stays null when there is no physics manager or the direction is refused; both cases then
    // count as zero hits. Otherwise it points at the list RaycastAll returns by reference, so that
    // list must stay unchanged until the copy loop is done.
    const std::vector<RaycastHit>* hits = nullptr;
    if (manager && ScriptRay(*origin, *direction, ray))
        hits = &manager->RaycastAll(ray, distance, layerMask);
    const size_t count = hits ? hits->size() : 0;
    // Allocated even for a count of 0, so scripts get an empty array and can loop over the result
    // without a null test.
    MonoArray* array = mono_array_new(mono_domain_get(), hitClass, count);
    // The array holds the records inline, not references to boxed objects, so each hit is
    // converted directly in its slot. The stride is the native struct size: on 64-bit, element 2
    // starts 96 bytes into the data. It must equal the element size of the script class.
    for (size_t i = 0; i < count; ++i)
        ToScriptHit((*hits)[i], *reinterpret_cast<ScriptRaycastHit*>(
                                    mono_array_addr_with_size(array, sizeof(ScriptRaycastHit), i)));
    return array;
}

// The unnamed vector parameter is not used, but it has to stay so that the arguments after it line
// up with the script declaration. The result travels through value because the function itself
// returns nothing.
void RaycastHit_CalculateRaycastTexCoord(MonoObject* collider, const Vector2f* barycentric, const Vector3f*,
                                         int faceIndex, int textureCoordinateSet, Vector2f* value)
{
    *value = CalculateRaycastTexCoord(ScriptingObjectToObject<Collider>(collider), *barycentric,
                                      static_cast<uint32_t>(faceIndex), textureCoordinateSet);
}

// OrvexEngine.Collider and its kinds ------------------------------------------------------

MonoBoolean Collider_Get_isTrigger(MonoObject* self)
{
    Collider* collider = ResolveScriptingSelf<Collider>(self);
    return collider && collider->GetIsTrigger();
}

// MonoBoolean is an integer type, so value is reduced to true or false before it is compared or
// passed on; a 2 counts as true. The setter runs only on a real change, so assigning the current
// state does not reach it.
void Collider_Set_isTrigger(MonoObject* self, MonoBoolean value)
{
    if (Collider* collider = ResolveScriptingSelf<Collider>(self))
    {
        if (collider->GetIsTrigger() != (value != 0))
            collider->SetIsTrigger(value != 0);
    }
}

// Unlike the trigger setter, this forwards each call without first comparing it with the current
// state.
void Collider_Set_enabled(MonoObject* self, MonoBoolean value)
{
    if (Collider* collider = ResolveScriptingSelf<Collider>(self))
        collider->SetEnabled(value != 0);
}

// A collider without a body and a self that does not resolve are different paths: the first still
// goes through the object conversion, the second returns null directly.
MonoObject* Collider_Get_attachedRigidbody(MonoObject* self)
{
    Collider* collider = ResolveScriptingSelf<Collider>(self);
    return collider ? ObjectToScriptingObject(collider->GetAttachedRigidbody()) : nullptr;
}

// This collider's own closest hit along the ray.
MonoBoolean Collider_Raycast(MonoObject* self, const Ray* scriptRay, ScriptRaycastHit* hit, float distance)
{
    // Every condition is checked before the query, including that the collider has a shape at all.
    // The script's ray is only read; the normalised direction goes into the local copy. On any
    // false return hit is left as it was, so callers must test the result before reading it.
    Collider* collider = ResolveScriptingSelf<Collider>(self);
    PhysicsManager* manager = GetPhysicsManagerPtr();
    Ray ray;
    if (!collider || !collider->GetShape() || !manager || !ScriptRay(scriptRay->origin, scriptRay->direction, ray))
        return false;
    const RaycastHit* best = nullptr;
    // The mask -1 has all bits set, so the collider's own layer cannot exclude it. The query
    // covers the whole scene and the loop then keeps only entries for this collider.
    for (const RaycastHit& entry : manager->RaycastAll(ray, distance, -1))
    {
        // The strict comparison keeps the earlier entry on a tie: with distances 7, 3 and 3 for
        // this collider, the second entry wins. best points into the list being walked, so it is
        // converted before any other query is made.
        if (entry.collider == collider && (!best || entry.distance < best->distance))
            best = &entry;
    }
    if (!best)
        return false;
    ToScriptHit(*best, *hit);
    // Replaces the converted reference with the very object the script made the call on.
    hit->collider = self;
    return true;
}

// The accessor is a template argument, so each property gets its own plain function whose address
// can go in the call table. Nothing is written when self does not resolve, and the caller's vector
// then keeps its contents.
template <class T, const Vector3f& (T::*Get)() const>
void GetVector(MonoObject* self, Vector3f* value)
{
    if (T* object = ResolveScriptingSelf<T>(self))
        *value = (object->*Get)();
}

// Setting the value held changes nothing.
template <class T, const Vector3f& (T::*Get)() const, void (T::*Set)(const Vector3f&)>
void SetVector(MonoObject* self, const Vector3f* value)
{
    T* object = ResolveScriptingSelf<T>(self);
    if (object && (object->*Get)() != *value)
        (object->*Set)(*value);
}

// For values small enough to return directly. V() is the fallback, so a collider that does not
// resolve reports 0 for a radius, height or direction.
template <class T, class V, V (T::*Get)() const>
V GetPlain(MonoObject* self)
{
    T* object = ResolveScriptingSelf<T>(self);
    return object ? (object->*Get)() : V();
}

// V must be exactly the type of both accessors, since the member pointers are matched against it
// at compile time. For floats, NaN compares unequal to itself, so writing NaN reaches the setter
// even when NaN is already held.
template <class T, class V, V (T::*Get)() const, void (T::*Set)(V)>
void SetPlain(MonoObject* self, V value)
{
    T* object = ResolveScriptingSelf<T>(self);
    if (object && (object->*Get)() != value)
        (object->*Set)(value);
}

MonoObject* MeshCollider_Get_sharedMesh(MonoObject* self)
{
    MeshCollider* collider = ResolveScriptingSelf<MeshCollider>(self);
    return collider ? ObjectToScriptingObject(collider->GetSharedMesh()) : nullptr;
}

// The mesh is an ordinary argument and not the call's target, so it is converted with
// ScriptingObjectToObject instead of the self lookup. The result is handed to the collider without
// a test here.
void MeshCollider_Set_sharedMesh(MonoObject* self, MonoObject* mesh)
{
    if (MeshCollider* collider = ResolveScriptingSelf<MeshCollider>(self))
        collider->SetSharedMesh(ScriptingObjectToObject<Mesh>(mesh));
}

MonoBoolean MeshCollider_Get_convex(MonoObject* self)
{
    MeshCollider* collider = ResolveScriptingSelf<MeshCollider>(self);
    return collider && collider->GetConvex();
}

// Passed on unconditionally, as with the other mesh collider setters; any shortcut for an
// unchanged value would have to be in the collider itself.
void MeshCollider_Set_convex(MonoObject* self, MonoBoolean value)
{
    if (MeshCollider* collider = ResolveScriptingSelf<MeshCollider>(self))
        collider->SetConvex(value != 0);
}

MonoBoolean MeshCollider_Get_smoothSphereCollisions(MonoObject* self)
{
    MeshCollider* collider = ResolveScriptingSelf<MeshCollider>(self);
    return collider && collider->GetSmoothSphereCollisions();
}

void MeshCollider_Set_smoothSphereCollisions(MonoObject* self, MonoBoolean value)
{
    if (MeshCollider* collider = ResolveScriptingSelf<MeshCollider>(self))
        collider->SetSmoothSphereCollisions(value != 0);
}

// OrvexEngine.Rigidbody ----------------------------------------------------------------------

MonoBoolean Rigidbody_Get_isKinematic(MonoObject* self)
{
    Rigidbody* body = ResolveScriptingSelf<Rigidbody>(self);
    return body && body->GetIsKinematic();
}

void Rigidbody_Set_isKinematic(MonoObject* self, MonoBoolean value)
{
    if (Rigidbody* body = ResolveScriptingSelf<Rigidbody>(self))
        body->SetIsKinematic(value != 0);
}

// Copies the velocity out through the pointer, and leaves the caller's vector alone if the body
// does not resolve.
void Rigidbody_Get_velocity(MonoObject* self, Vector3f* value)
{
    if (Rigidbody* body = ResolveScriptingSelf<Rigidbody>(self))
        *value = body->GetVelocity();
}

// No comparison with the present velocity is made, in contrast to SetVector, so even an equal
// value reaches the body.
void Rigidbody_Set_velocity(MonoObject* self, const Vector3f* value)
{
    if (Rigidbody* body = ResolveScriptingSelf<Rigidbody>(self))
        body->SetVelocity(*value);
}

// The mode is an integer handed through unchanged; this layer does not check its range. The same
// holds for the torque and explosion calls.
void Rigidbody_AddRelativeForce(MonoObject* self, const Vector3f* force, int mode)
{
    if (Rigidbody* body = ResolveScriptingSelf<Rigidbody>(self))
        body->AddRelativeForce(*force, mode);
}

void Rigidbody_AddRelativeTorque(MonoObject* self, const Vector3f* torque, int mode)
{
    if (Rigidbody* body = ResolveScriptingSelf<Rigidbody>(self))
        body->AddRelativeTorque(*torque, mode);
}

void Rigidbody_AddExplosionForce(MonoObject* self, float force, const Vector3f* position, float radius,
                                 float upwardsModifier, int mode)
{
    if (Rigidbody* body = ResolveScriptingSelf<Rigidbody>(self))
        body->AddExplosionForce(force, *position, radius, upwardsModifier, mode);
}

void Rigidbody_MovePosition(MonoObject* self, const Vector3f* position)
{
    if (Rigidbody* body = ResolveScriptingSelf<Rigidbody>(self))
        body->MovePosition(*position);
}

void Rigidbody_MoveRotation(MonoObject* self, const Quaternionf* rotation)
{
    if (Rigidbody* body = ResolveScriptingSelf<Rigidbody>(self))
        body->MoveRotation(*rotation);
}

// Shortcuts -------------------------------------------------------------------------------

template <int ClassID>
MonoObject* ComponentShortcut(MonoObject* self)
{
    return DerivedComponentOf(GameObjectOfComponent(self), ClassID);
}

// Differs from ComponentShortcut only in the first step: self already is the game object, so there
// is no component to go through.
template <int ClassID>
MonoObject* GameObjectShortcut(MonoObject* self)
{
    return DerivedComponentOf(ResolveScriptingSelf<GameObject>(self), ClassID);
}

// Expands to two table entries. Adjacent string literals are joined, so the name "collider" yields
// OrvexEngine.Component::get_collider and OrvexEngine.GameObject::get_collider. The name must
// therefore be a literal, and the class ID a compile-time constant. The comma after the second
// entry comes from the place of use.
#define ORVEX_PHYSICS_SHORTCUT(name, classID)                                                              \
    ORVEX_INTERNAL_CALL("OrvexEngine.Component::get_" name, ComponentShortcut<classID>),                  \
        ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::get_" name, GameObjectShortcut<classID>)

// Mono does not compare a native function with the script declaration, so parameter count, order
// and types must be kept in step by hand. Vectors and quaternions go by address, scalars by value.
// Template functions with several arguments are wrapped in parentheses, because the preprocessor
// would otherwise split them at their commas.
const InternalCallEntry kPhysicsInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.Physics::INTERNAL_CALL_Internal_Raycast", Physics_Raycast),
    ORVEX_INTERNAL_CALL("OrvexEngine.Physics::INTERNAL_CALL_RaycastAll", Physics_RaycastAll),
    ORVEX_INTERNAL_CALL("OrvexEngine.RaycastHit::INTERNAL_CALL_CalculateRaycastTexCoord",
                        RaycastHit_CalculateRaycastTexCoord),
    ORVEX_INTERNAL_CALL("OrvexEngine.Collider::get_isTrigger", Collider_Get_isTrigger),
    ORVEX_INTERNAL_CALL("OrvexEngine.Collider::set_isTrigger", Collider_Set_isTrigger),
    ORVEX_INTERNAL_CALL("OrvexEngine.Collider::set_enabled", Collider_Set_enabled),
    ORVEX_INTERNAL_CALL("OrvexEngine.Collider::get_attachedRigidbody", Collider_Get_attachedRigidbody),
    ORVEX_INTERNAL_CALL("OrvexEngine.Collider::INTERNAL_CALL_Internal_Raycast", Collider_Raycast),
    ORVEX_INTERNAL_CALL("OrvexEngine.BoxCollider::INTERNAL_get_center", (GetVector<BoxCollider, &BoxCollider::GetCenter>)),
    ORVEX_INTERNAL_CALL("OrvexEngine.BoxCollider::INTERNAL_set_center",
                        (SetVector<BoxCollider, &BoxCollider::GetCenter, &BoxCollider::SetCenter>)),
    ORVEX_INTERNAL_CALL("OrvexEngine.BoxCollider::INTERNAL_get_size", (GetVector<BoxCollider, &BoxCollider::GetSize>)),
    ORVEX_INTERNAL_CALL("OrvexEngine.BoxCollider::INTERNAL_set_size",
                        (SetVector<BoxCollider, &BoxCollider::GetSize, &BoxCollider::SetSize>)),
    ORVEX_INTERNAL_CALL("OrvexEngine.SphereCollider::INTERNAL_get_center",
                        (GetVector<SphereCollider, &SphereCollider::GetCenter>)),
    ORVEX_INTERNAL_CALL("OrvexEngine.SphereCollider::INTERNAL_set_center",
                        (SetVector<SphereCollider, &SphereCollider::GetCenter, &SphereCollider::SetCenter>)),
    ORVEX_INTERNAL_CALL("OrvexEngine.SphereCollider::get_radius",
                        (GetPlain<SphereCollider, float, &SphereCollider::GetRadius>)),
    ORVEX_INTERNAL_CALL("OrvexEngine.SphereCollider::set_radius",
                        (SetPlain<SphereCollider, float, &SphereCollider::GetRadius, &SphereCollider::SetRadius>)),
    ORVEX_INTERNAL_CALL("OrvexEngine.CapsuleCollider::INTERNAL_get_center",
                        (GetVector<CapsuleCollider, &CapsuleCollider::GetCenter>)),
    ORVEX_INTERNAL_CALL("OrvexEngine.CapsuleCollider::INTERNAL_set_center",
                        (SetVector<CapsuleCollider, &CapsuleCollider::GetCenter, &CapsuleCollider::SetCenter>)),
    ORVEX_INTERNAL_CALL("OrvexEngine.CapsuleCollider::get_radius",
                        (GetPlain<CapsuleCollider, float, &CapsuleCollider::GetRadius>)),
    ORVEX_INTERNAL_CALL("OrvexEngine.CapsuleCollider::set_radius",
                        (SetPlain<CapsuleCollider, float, &CapsuleCollider::GetRadius, &CapsuleCollider::SetRadius>)),
    ORVEX_INTERNAL_CALL("OrvexEngine.CapsuleCollider::get_height",
                        (GetPlain<CapsuleCollider, float, &CapsuleCollider::GetHeight>)),
    ORVEX_INTERNAL_CALL("OrvexEngine.CapsuleCollider::set_height",
                        (SetPlain<CapsuleCollider, float, &CapsuleCollider::GetHeight, &CapsuleCollider::SetHeight>)),
    ORVEX_INTERNAL_CALL("OrvexEngine.CapsuleCollider::get_direction",
                        (GetPlain<CapsuleCollider, int, &CapsuleCollider::GetDirection>)),
    ORVEX_INTERNAL_CALL("OrvexEngine.CapsuleCollider::set_direction",
                        (SetPlain<CapsuleCollider, int, &CapsuleCollider::GetDirection, &CapsuleCollider::SetDirection>)),
    ORVEX_INTERNAL_CALL("OrvexEngine.MeshCollider::get_sharedMesh", MeshCollider_Get_sharedMesh),
    ORVEX_INTERNAL_CALL("OrvexEngine.MeshCollider::set_sharedMesh", MeshCollider_Set_sharedMesh),
    ORVEX_INTERNAL_CALL("OrvexEngine.MeshCollider::get_convex", MeshCollider_Get_convex),
    ORVEX_INTERNAL_CALL("OrvexEngine.MeshCollider::set_convex", MeshCollider_Set_convex),
    ORVEX_INTERNAL_CALL("OrvexEngine.MeshCollider::get_smoothSphereCollisions", MeshCollider_Get_smoothSphereCollisions),
    ORVEX_INTERNAL_CALL("OrvexEngine.MeshCollider::set_smoothSphereCollisions", MeshCollider_Set_smoothSphereCollisions),
    ORVEX_INTERNAL_CALL("OrvexEngine.Rigidbody::get_isKinematic", Rigidbody_Get_isKinematic),
    ORVEX_INTERNAL_CALL("OrvexEngine.Rigidbody::set_isKinematic", Rigidbody_Set_isKinematic),
    ORVEX_INTERNAL_CALL("OrvexEngine.Rigidbody::INTERNAL_get_velocity", Rigidbody_Get_velocity),
    ORVEX_INTERNAL_CALL("OrvexEngine.Rigidbody::INTERNAL_set_velocity", Rigidbody_Set_velocity),
    ORVEX_INTERNAL_CALL("OrvexEngine.Rigidbody::INTERNAL_CALL_AddRelativeForce", Rigidbody_AddRelativeForce),
    ORVEX_INTERNAL_CALL("OrvexEngine.Rigidbody::INTERNAL_CALL_AddRelativeTorque", Rigidbody_AddRelativeTorque),
    ORVEX_INTERNAL_CALL("OrvexEngine.Rigidbody::INTERNAL_CALL_AddExplosionForce", Rigidbody_AddExplosionForce),
    ORVEX_INTERNAL_CALL("OrvexEngine.Rigidbody::INTERNAL_CALL_MovePosition", Rigidbody_MovePosition),
    ORVEX_INTERNAL_CALL("OrvexEngine.Rigidbody::INTERNAL_CALL_MoveRotation", Rigidbody_MoveRotation),
    ORVEX_PHYSICS_SHORTCUT("rigidbody", Rigidbody::kClassID),
    ORVEX_PHYSICS_SHORTCUT("collider", Collider::kClassID),
    ORVEX_PHYSICS_SHORTCUT("constantForce", ConstantForce::kClassID),
    ORVEX_PHYSICS_SHORTCUT("hingeJoint", Orvex::HingeJoint::kClassID),
};
} // namespace

InternalCallTable GetPhysicsInternalCalls()
{
    // The entry array has static storage, so it outlives the returned table.
    return MakeInternalCallTable(kPhysicsInternalCalls);
}

// Builds the script object in two stages: first the array of contacts, then the collision object
// that refers to it. The record is only read.
MonoObject* CollisionRecordToScript(const CollisionRecord& record)
{
    const CommonScriptingClasses& classes = GetMonoManager().GetCommonClasses();
    // Without both script classes neither allocation below could be made, so the caller gets null
    // and must be ready for it.
    if (!classes.collision || !classes.contactPoint)
        return nullptr;
    MonoDomain* domain = mono_domain_get();
    const CollisionView view = ViewCollision(record);
    // Sized from the record, so a record with no contacts gives an empty array, not a null one.
    MonoArray* contacts = mono_array_new(domain, classes.contactPoint, record.contacts.size());
    for (size_t i = 0; i < record.contacts.size(); ++i)
    {
        const CollisionContact& contact = record.contacts[i];
        // A reference into the array's own storage, so the assignments below fill the script
        // element in place with no copy afterwards.
        auto& out = *reinterpret_cast<ScriptContactPoint*>(
            mono_array_addr_with_size(contacts, sizeof(ScriptContactPoint), i));
        Collider* own;
        Collider* other;
        out.point = contact.point;
        // The point is taken from the contact as it is, while the normal and the two colliders
        // come from ViewContact. own and other start uninitialised and may be read only after this
        // call.
        ViewContact(record, contact, out.normal, own, other);
        out.thisCollider = ObjectToScriptingObject(own);
        out.otherCollider = ObjectToScriptingObject(other);
    }
    MonoObject* collision = mono_object_new(domain, classes.collision);
    // A modifiable copy, needed because view is const and the field setter takes a non-const
    // pointer.
    Vector3f velocity = view.relativeVelocity;
    // mono_field_set_value expects the address of the data for a value-type field but the object
    // pointer itself for a reference field. That is why only the velocity is passed with an
    // ampersand. A field name the class lacks is skipped silently, leaving the rest of the object
    // filled, so renaming a script field needs the same change in the strings below.
    auto set = [collision, &classes](const char* name, void* value) {
        if (MonoClassField* field = mono_class_get_field_from_name(classes.collision, name))
            mono_field_set_value(collision, field, value);
    };
    set("m_RelativeVelocity", &velocity);
    set("m_Rigidbody", ObjectToScriptingObject(view.otherBody));
    set("m_Collider", ObjectToScriptingObject(view.otherCollider));
    set("m_Contacts", contacts);
    return collision;
}
