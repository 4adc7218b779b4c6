// OrvexEngine.Renderer and the renderer lookups of Component and GameObject.
//
// The "shared" members read and write the renderer's material references;
// the others hand out the renderer's own copy of a material, which takes
// that material's place in the list.

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Filters/Mesh/GameObjectBounds.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingBinding.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// Connects script-side renderer properties and lookups to the native objects. Each bound call
// first resolves its script receiver; when that gives nothing, a getter answers null, false or a
// default-constructed box, and a setter leaves without touching anything. Materials cross as
// script wrappers, and the array getters share one helper that builds a typed array and differ in
// how they fetch an entry. The functions have internal linkage, so the table at the end is how the
// scripting side reaches them.
MonoClass* MaterialClass()
{
    return GetScriptingManager().ClassIDToScriptingClass(Orvex::Material::kClassID);
}

// The material list as script objects, one per entry; `wrap` gives entry i's.
template <class Wrap>
MonoArray* MaterialArray(int count, Wrap wrap)
{
    // The element class is Material, so scripts get a Material array; a renderer with no entries
    // gives an array of length 0, not null.
    MonoArray* array = mono_array_new(mono_domain_get(), MaterialClass(), count);
    // The array itself is part of the loop condition: if it could not be made, nothing is stored
    // and null goes back. References are stored with mono_array_setref because the collector has
    // to learn of them; a plain pointer store would bypass that.
    for (int i = 0; array && i < count; ++i)
        mono_array_setref(array, i, wrap(i));
    return array;
}

ScriptingBool Renderer_Get_enabled(MonoObject* self)
{
    Renderer* renderer = ResolveScriptingSelf<Renderer>(self);
    // The pointer is tested first, so an unresolved receiver reads as disabled.
    return renderer && renderer->GetEnabled();
}

void Renderer_Set_enabled(MonoObject* self, ScriptingBool enabled)
{
    if (Renderer* renderer = ResolveScriptingSelf<Renderer>(self))
        renderer->SetEnabled(enabled != 0);
}

MonoObject* Renderer_Get_sharedMaterial(MonoObject* self)
{
    Renderer* renderer = ResolveScriptingSelf<Renderer>(self);
    // The count is tested before entry 0 is read, so an empty list answers null and never reaches
    // the index.
    if (!renderer || renderer->GetMaterialCount() == 0)
        return nullptr;
    return ObjectToScriptingObject(renderer->GetMaterial(0));
}

// Entry 0 changes; a longer list keeps its other entries. The instance ID
// is the script object's own, unresolved.
void Renderer_Set_sharedMaterial(MonoObject* self, MonoObject* material)
{
    Renderer* renderer = ResolveScriptingSelf<Renderer>(self);
    if (!renderer)
        return;
    // Index 0 has to exist before it is written. An empty list grows to one entry; a list of three
    // skips this step and stays three long.
    if (renderer->GetMaterialCount() < 1)
        renderer->SetMaterialCount(1);
    // A null material is stored as a reference with instance ID 0, so assigning null clears the
    // entry and does not shorten the list.
    renderer->SetMaterial(PPtr<Orvex::Material>::FromInstanceID(material ? GetInstanceIDOfScriptingObject(material) : 0), 0);
}

MonoObject* Renderer_Get_material(MonoObject* self)
{
    Renderer* renderer = ResolveScriptingSelf<Renderer>(self);
    // This getter changes the renderer: the copy replaces entry 0, so a later read of
    // sharedMaterial returns the copy too.
    return renderer ? ObjectToScriptingObject(renderer->GetAndAssignInstantiatedMaterial(0, false)) : nullptr;
}

MonoArray* Renderer_Get_sharedMaterials(MonoObject* self)
{
    Renderer* renderer = ResolveScriptingSelf<Renderer>(self);
    if (!renderer)
        return nullptr;
    // The array is new on each call. A script that changes an element changes its own array, and
    // the renderer sees it only when the array is assigned back.
    return MaterialArray(renderer->GetMaterialCount(),
                         [renderer](int i) { return ObjectToScriptingObject(renderer->GetMaterial(i)); });
}

void Renderer_Set_sharedMaterials(MonoObject* self, MonoArray* materials)
{
    Renderer* renderer = ResolveScriptingSelf<Renderer>(self);
    if (!renderer)
        return;
    // A null array raises and leaves the list as it was. An empty array is different: its length
    // of 0 is accepted and empties the list.
    if (!materials)
    {
        RaiseNullException("material array is null");
        return;
    }
    const int count = GetMonoArrayLength(materials);
    // The length is set before the entries, since the loop writes by index. Assigning two
    // materials to a renderer with three leaves a list of two, with entries 0 and 1 overwritten.
    renderer->SetMaterialCount(count);
    for (int i = 0; i < count; ++i)
        renderer->SetMaterial(ScriptingObjectToObject<Orvex::Material>(mono_array_get(materials, MonoObject*, i)), i);
}

MonoArray* Renderer_Get_materials(MonoObject* self)
{
    Renderer* renderer = ResolveScriptingSelf<Renderer>(self);
    if (!renderer)
        return nullptr;
    return MaterialArray(renderer->GetMaterialCount(), [renderer](int i) {
        // Reading this property swaps in a copy entry by entry: with three entries the helper asks
        // for 0, 1 and 2, and each of them becomes the renderer's own.
        return ObjectToScriptingObject(renderer->GetAndAssignInstantiatedMaterial(i, false));
    });
}

AABB Renderer_Get_bounds(MonoObject* self)
{
    // This default-constructed box is the answer when the receiver does not resolve or has no game
    // object. Otherwise the box is computed from the game object, not from the renderer alone.
    AABB bounds;
    if (Renderer* renderer = ResolveScriptingSelf<Renderer>(self))
    {
        if (GameObject* gameObject = renderer->GetGameObjectPtr())
            CalculateWorldAABB(*gameObject, bounds);
    }
    return bounds;
}

// The lookups ------------------------------------------------------------------------

MonoObject* RendererOf(GameObject* gameObject)
{
    return gameObject ? ObjectToScriptingObject(gameObject->FindComponentDerived(Renderer::kClassID)) : nullptr;
}

MonoObject* Component_Get_renderer(MonoObject* self)
{
    Orvex::Component* component = ResolveScriptingSelf<Orvex::Component>(self);
    if (!component)
        return nullptr;
    GameObject* gameObject = component->GetGameObjectPtr();
    // No return follows the raise; RendererOf answers null for a null game object, so the result
    // is defined here as well. A component that does not resolve has already left above, without
    // this message.
    if (!gameObject)
        RaiseMonoException("The component is not attached to any game object!");
    return RendererOf(gameObject);
}

MonoObject* GameObject_Get_renderer(MonoObject* self)
{
    return RendererOf(ResolveScriptingSelf<GameObject>(self));
}

// set_material and set_sharedMaterial share one function, so assigning either stores the given
// material without copying it; only the two getters differ.
const InternalCallEntry kRendererInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.Renderer::get_enabled", Renderer_Get_enabled),
    ORVEX_INTERNAL_CALL("OrvexEngine.Renderer::set_enabled", Renderer_Set_enabled),
    ORVEX_INTERNAL_CALL("OrvexEngine.Renderer::get_sharedMaterial", Renderer_Get_sharedMaterial),
    ORVEX_INTERNAL_CALL("OrvexEngine.Renderer::set_sharedMaterial", Renderer_Set_sharedMaterial),
    // Scripts ask for it every frame; it never waits (a copy is made at most once).
    ORVEX_RAW_INTERNAL_CALL("OrvexEngine.Renderer::get_material", Renderer_Get_material),
    ORVEX_INTERNAL_CALL("OrvexEngine.Renderer::set_material", Renderer_Set_sharedMaterial),
    ORVEX_INTERNAL_CALL("OrvexEngine.Renderer::get_sharedMaterials", Renderer_Get_sharedMaterials),
    ORVEX_INTERNAL_CALL("OrvexEngine.Renderer::set_sharedMaterials", Renderer_Set_sharedMaterials),
    ORVEX_INTERNAL_CALL("OrvexEngine.Renderer::get_materials", Renderer_Get_materials),
    ORVEX_INTERNAL_CALL("OrvexEngine.Renderer::get_bounds", Renderer_Get_bounds),
    ORVEX_INTERNAL_CALL("OrvexEngine.Component::get_renderer", Component_Get_renderer),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::get_renderer", GameObject_Get_renderer),
};
} // namespace

InternalCallTable GetRendererInternalCalls()
{
    // The table has static storage, so its entries stay valid after this call.
    return MakeInternalCallTable(kRendererInternalCalls);
}
