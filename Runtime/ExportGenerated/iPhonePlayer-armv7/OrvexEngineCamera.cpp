// OrvexEngine.Camera and OrvexEngine.Light, and the camera and light lookups
// of Component and GameObject.
//
// Screen points are in the camera's pixel rectangle with z the distance from
// the camera; value types cross by address as in the Transform unit.

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingBinding.h"
#include "math/Ray.h"
#include "math/Rect.h"

namespace
{
// OrvexEngine.Camera -----------------------------------------------------------------------

MonoObject* Camera_Get_main()
{
    // A static property without self; the main camera is looked up anew on each call and nothing
    // is cached here.
    return ObjectToScriptingObject(FindMainCamera());
}

float Camera_Get_depth(MonoObject* self)
{
    Camera* camera = ResolveScriptingSelf<Camera>(self);
    // 0.0f is also a possible real depth, so a script cannot tell a missing camera from this value
    // alone.
    return camera ? camera->GetDepth() : 0.0f;
}

// The render manager re-sorts an enabled camera at once.
void Camera_Set_depth(MonoObject* self, float depth)
{
    if (Camera* camera = ResolveScriptingSelf<Camera>(self))
        camera->SetDepth(depth);
}

float Camera_Get_farClipPlane(MonoObject* self)
{
    Camera* camera = ResolveScriptingSelf<Camera>(self);
    return camera ? camera->GetFar() : 0.0f;
}

float Camera_Get_aspect(MonoObject* self)
{
    Camera* camera = ResolveScriptingSelf<Camera>(self);
    // A camera that does not resolve reports 0.0f, which is no usable ratio to divide by.
    return camera ? camera->GetAspect() : 0.0f;
}

void Camera_Set_aspect(MonoObject* self, float aspect)
{
    if (Camera* camera = ResolveScriptingSelf<Camera>(self))
        camera->SetAspect(aspect);
}

void Camera_INTERNAL_set_rect(MonoObject* self, const Rectf* rect)
{
    // The rectangle is in normalised viewport units, while the pixelWidth and pixelHeight getters
    // below read the camera's pixel rectangle. The pointer is followed only once the camera has
    // resolved.
    if (Camera* camera = ResolveScriptingSelf<Camera>(self))
        camera->SetNormalizedViewportRect(*rect);
}

float Camera_Get_pixelWidth(MonoObject* self)
{
    Camera* camera = ResolveScriptingSelf<Camera>(self);
    // The whole rectangle is fetched and one side returned, as a float with no rounding here.
    return camera ? camera->GetPixelRect().width : 0.0f;
}

float Camera_Get_pixelHeight(MonoObject* self)
{
    Camera* camera = ResolveScriptingSelf<Camera>(self);
    return camera ? camera->GetPixelRect().height : 0.0f;
}

void Camera_INTERNAL_CALL_WorldToScreenPoint(MonoObject* self, const Vector3f* position, Vector3f* value)
{
    // The result goes through the caller's pointer. If the camera does not resolve nothing is
    // written, and the variable keeps the value it had before the call.
    if (Camera* camera = ResolveScriptingSelf<Camera>(self))
        *value = camera->WorldToScreenPoint(*position);
}

void Camera_INTERNAL_CALL_ScreenToWorldPoint(MonoObject* self, const Vector3f* position, Vector3f* value)
{
    // All three components count here: z says how far from the camera the point lies, so the same
    // x and y with another z is another place in the world.
    if (Camera* camera = ResolveScriptingSelf<Camera>(self))
        *value = camera->ScreenToWorldPoint(*position);
}

// A point the camera cannot unproject gives the ray from the camera's
// position along +z.
void Camera_INTERNAL_CALL_ScreenPointToRay(MonoObject* self, const Vector3f* position, Ray* value)
{
    // Only x and y are used. A ray covers all distances, so (100, 50, 0) and (100, 50, 7) give the
    // same one.
    if (Camera* camera = ResolveScriptingSelf<Camera>(self))
        *value = camera->ScreenPointToRay(Vector2f(position->x, position->y));
}

// OrvexEngine.Light ------------------------------------------------------------------------

void Light_INTERNAL_get_color(MonoObject* self, ColorRGBAf* value)
{
    // The colour is returned by address, and like the point conversions above leaves the caller's
    // variable alone when the light is missing.
    if (Light* light = ResolveScriptingSelf<Light>(self))
        *value = light->GetColor();
}

void Light_INTERNAL_set_color(MonoObject* self, const ColorRGBAf* value)
{
    if (Light* light = ResolveScriptingSelf<Light>(self))
        light->SetColor(*value);
}

// The lookups: a camera of a derived class counts, a light only as itself ------------------

template <bool Exact>
MonoObject* ComponentOf(GameObject* gameObject, int classID)
{
    // The null test sits here so that both lookups below can pass on a game object pointer as they
    // got it.
    if (!gameObject)
        return nullptr;
    // Exact is fixed at compile time and picks the search: true matches the class ID itself, false
    // takes derived classes too.
    return ObjectToScriptingObject(Exact ? gameObject->FindComponentExact(classID)
                                         : gameObject->FindComponentDerived(classID));
}

// The class and the kind of match are template arguments because a script's call passes nothing
// but self. Each instantiation is thus an ordinary function whose address can go into the table.
template <int ClassID, bool Exact>
MonoObject* Component_Lookup(MonoObject* self)
{
    Orvex::Component* component = ResolveScriptingSelf<Orvex::Component>(self);
    // A component without a game object gives null and raises nothing here, unlike the audio
    // lookup, which raises an exception for the same case.
    return component ? ComponentOf<Exact>(component->GetGameObjectPtr(), ClassID) : nullptr;
}

template <int ClassID, bool Exact>
MonoObject* GameObject_Lookup(MonoObject* self)
{
    // The result of the resolve is not tested on this line; ComponentOf answers null for null.
    return ComponentOf<Exact>(ResolveScriptingSelf<GameObject>(self), ClassID);
}

// The lookup rows wrap their function in an extra pair of parentheses. The preprocessor does not
// know template brackets, so the comma in Component_Lookup<Camera::kClassID, false> would
// otherwise split the macro's argument in two. Cameras pass false and lights true for Exact;
// swapping them changes which components scripts find.
const InternalCallEntry kCameraInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.Camera::get_main", Camera_Get_main),
    ORVEX_INTERNAL_CALL("OrvexEngine.Camera::get_depth", Camera_Get_depth),
    ORVEX_INTERNAL_CALL("OrvexEngine.Camera::set_depth", Camera_Set_depth),
    ORVEX_INTERNAL_CALL("OrvexEngine.Camera::get_farClipPlane", Camera_Get_farClipPlane),
    ORVEX_INTERNAL_CALL("OrvexEngine.Camera::get_aspect", Camera_Get_aspect),
    ORVEX_INTERNAL_CALL("OrvexEngine.Camera::set_aspect", Camera_Set_aspect),
    ORVEX_INTERNAL_CALL("OrvexEngine.Camera::INTERNAL_set_rect", Camera_INTERNAL_set_rect),
    ORVEX_INTERNAL_CALL("OrvexEngine.Camera::get_pixelWidth", Camera_Get_pixelWidth),
    ORVEX_INTERNAL_CALL("OrvexEngine.Camera::get_pixelHeight", Camera_Get_pixelHeight),
    ORVEX_INTERNAL_CALL("OrvexEngine.Camera::INTERNAL_CALL_WorldToScreenPoint",
                        Camera_INTERNAL_CALL_WorldToScreenPoint),
    ORVEX_INTERNAL_CALL("OrvexEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint",
                        Camera_INTERNAL_CALL_ScreenToWorldPoint),
    ORVEX_INTERNAL_CALL("OrvexEngine.Camera::INTERNAL_CALL_ScreenPointToRay", Camera_INTERNAL_CALL_ScreenPointToRay),
    ORVEX_INTERNAL_CALL("OrvexEngine.Light::INTERNAL_get_color", Light_INTERNAL_get_color),
    ORVEX_INTERNAL_CALL("OrvexEngine.Light::INTERNAL_set_color", Light_INTERNAL_set_color),
    ORVEX_INTERNAL_CALL("OrvexEngine.Component::get_camera", (Component_Lookup<Camera::kClassID, false>)),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::get_camera", (GameObject_Lookup<Camera::kClassID, false>)),
    ORVEX_INTERNAL_CALL("OrvexEngine.Component::get_light", (Component_Lookup<Light::kClassID, true>)),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::get_light", (GameObject_Lookup<Light::kClassID, true>)),
};
} // namespace

// The only way into this unit from outside: the functions and the table have internal linkage.
InternalCallTable GetCameraInternalCalls()
{
    return MakeInternalCallTable(kCameraInternalCalls);
}
