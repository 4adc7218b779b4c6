// OrvexEngine.Material: a material's property values by property name.

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Scripting/ScriptingBinding.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// A null name gives the "not initialised" ID, which names no property.
FastPropertyName PropertyName(MonoString* name)
{
    FastPropertyName property;
    if (name)
        property.Init(MonoStringToCpp(name));
    return property;
}

ColorRGBAf Material_GetColor(MonoObject* self, MonoString* name)
{
    Orvex::Material* material = ResolveScriptingSelf<Orvex::Material>(self);
    // When the material can't be resolved the answer is black with zero alpha. The script can't
    // tell this from a property that really holds (0, 0, 0, 0).
    return material ? material->GetColor(PropertyName(name)) : ColorRGBAf(0, 0, 0, 0);
}

// The colour comes in by address, whereas Material_GetColor returns one by value; the signature
// has to keep the pointer to match the script declaration.
void Material_INTERNAL_CALL_SetColor(MonoObject* self, MonoString* name, const ColorRGBAf* color)
{
    if (Orvex::Material* material = ResolveScriptingSelf<Orvex::Material>(self))
        material->SetColor(PropertyName(name), *color);
}

MonoObject* Material_GetTexture(MonoObject* self, MonoString* name)
{
    Orvex::Material* material = ResolveScriptingSelf<Orvex::Material>(self);
    // The native texture is turned back into its script object. An unresolved material gives null.
    return material ? ObjectToScriptingObject(material->GetTexture(PropertyName(name))) : nullptr;
}

void Material_SetTexture(MonoObject* self, MonoString* name, MonoObject* texture)
{
    // Name and texture are both converted on each call, and only once the material has been
    // resolved.
    if (Orvex::Material* material = ResolveScriptingSelf<Orvex::Material>(self))
        material->SetTexture(PropertyName(name), ScriptingObjectToObject<Texture>(texture));
}

// A queue set by a script stays when the material's shader changes.
void Material_Set_renderQueue(MonoObject* self, int queue)
{
    if (Orvex::Material* material = ResolveScriptingSelf<Orvex::Material>(self))
        material->SetCustomRenderQueue(queue);
}

// Material_INTERNAL_CALL_SetColor is registered under its INTERNAL_CALL name, while the other
// entries carry the plain method or accessor name.
const InternalCallEntry kMaterialInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.Material::GetColor", Material_GetColor),
    ORVEX_INTERNAL_CALL("OrvexEngine.Material::INTERNAL_CALL_SetColor", Material_INTERNAL_CALL_SetColor),
    ORVEX_INTERNAL_CALL("OrvexEngine.Material::GetTexture", Material_GetTexture),
    ORVEX_INTERNAL_CALL("OrvexEngine.Material::SetTexture", Material_SetTexture),
    ORVEX_INTERNAL_CALL("OrvexEngine.Material::set_renderQueue", Material_Set_renderQueue),
};
} // namespace

InternalCallTable GetMaterialInternalCalls()
{
    return MakeInternalCallTable(kMaterialInternalCalls);
}
