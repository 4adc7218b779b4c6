// OrvexEngine.GUIText, GUITexture, TextMesh and Graphics.DrawTexture, and the
// guiText, guiTexture and guiElement lookups of components and game objects.
// A destroyed component raises the null error before any body runs.

#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Scripting/ScriptingBinding.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// The script's DrawTextureArguments record, as laid out in the engine module.
struct ScriptDrawTextureArguments
{
    // The record is read in place through a pointer from the script, so the order and size of the
    // fields are a contract with the managed type. A field added, moved or resized on one side
    // alone shifts all that follow it.
    Rectf screenRect;
    // A managed reference, not a native texture; Graphics_DrawTexture turns it, and the material
    // below, into native objects.
    MonoObject* texture;
    Rectf sourceRect;
    // Left, right, top, bottom: the four ints have the same type, so a swapped pair would compile
    // and stretch the wrong edges.
    int leftBorder, rightBorder, topBorder, bottomBorder;
    // This is the ColorRGBA32 type, not the ColorRGBAf that the GUITexture colour calls use.
    ColorRGBA32 color;
    MonoObject* material;
};

void GUIText_Set_text(MonoObject* self, MonoString* text)
{
    if (GUIText* element = ResolveScriptingSelf<GUIText>(self))
        element->SetText(MonoStringToCpp(text));
}

// Reading the material is not a pure read: it can give the element a material of its own, so that
// a script's changes do not reach others that share the original.
MonoObject* GUIText_Get_material(MonoObject* self)
{
    GUIText* element = ResolveScriptingSelf<GUIText>(self);
    if (!element)
        return nullptr;
    // The material the text draws with (its own, its font's or the built-in
    // font's), else the built-in font material.
    Orvex::Material* material = element->GetMaterial();
    // The fallback guarantees a starting material when the element names none, provided the
    // built-in resource loads.
    if (!material)
        material = GetBuiltinResource<Orvex::Material>("Font.mat");
    // Returns either the material passed in or a new instance made for this element; comparing the
    // pointers tells which.
    Orvex::Material* copy = Orvex::Material::GetInstantiatedMaterial(material, element, false);
    // A new instance is stored on the element, so the text draws with the very object the script
    // receives. Without this the script would edit a copy nobody uses. If the pointer is unchanged
    // there is nothing to store.
    if (copy != material)
        element->SetMaterial(PPtr<Orvex::Material>(copy));
    return ObjectToScriptingObject(copy);
}

void GUITexture_Set_texture(MonoObject* self, MonoObject* texture)
{
    // A null texture is passed on as an empty PPtr, which clears the assignment instead of being
    // ignored.
    if (GUITexture* element = ResolveScriptingSelf<GUITexture>(self))
        element->SetTexture(PPtr<Texture>(ScriptingObjectToObject<Texture>(texture)));
}

void GUITexture_Get_color(MonoObject* self, ColorRGBAf* color)
{
    // With no element to ask, the caller's colour stays as it was.
    if (GUITexture* element = ResolveScriptingSelf<GUITexture>(self))
        *color = element->GetColor();
}

void GUITexture_Set_color(MonoObject* self, const ColorRGBAf* color)
{
    if (GUITexture* element = ResolveScriptingSelf<GUITexture>(self))
        element->SetColor(*color);
}

void GUITexture_Set_pixelInset(MonoObject* self, const Rectf* inset)
{
    if (GUITexture* element = ResolveScriptingSelf<GUITexture>(self))
        element->SetPixelInset(*inset);
}

void TextMesh_Set_text(MonoObject* self, MonoString* text)
{
    if (TextMesh* mesh = ResolveScriptingSelf<TextMesh>(self))
        mesh->SetText(MonoStringToCpp(text));
}

void TextMesh_Set_font(MonoObject* self, MonoObject* font)
{
    // The font is held through a PPtr, as the texture of a GUITexture is, and null is likewise
    // passed on.
    if (TextMesh* mesh = ResolveScriptingSelf<TextMesh>(self))
        mesh->SetFont(PPtr<Font>(ScriptingObjectToObject<Font>(font)));
}

void Graphics_DrawTexture(const ScriptDrawTextureArguments* arguments)
{
    // A static call with no self. Both references are resolved as the arguments are built, and
    // neither is tested here, so DrawGUITexture receives null for a texture or material the script
    // left out.
    DrawGUITexture(arguments->screenRect, ScriptingObjectToObject<Texture>(arguments->texture), arguments->sourceRect,
                   arguments->leftBorder, arguments->rightBorder, arguments->topBorder, arguments->bottomBorder,
                   arguments->color, ScriptingObjectToObject<Orvex::Material>(arguments->material));
}

// Goes from the component to its game object and searches there. A component that does not resolve
// and one without a game object both end in null, with no exception raised here for the second.
template <int ClassID>
MonoObject* ComponentLookup(MonoObject* self)
{
    Orvex::Component* component = ResolveScriptingSelf<Orvex::Component>(self);
    GameObject* gameObject = component ? component->GetGameObjectPtr() : nullptr;
    return gameObject ? ObjectToScriptingObject(gameObject->FindComponentDerived(ClassID)) : nullptr;
}

// The same search starting from the game object itself. Derived classes match, so asking for a
// base class finds a component of a more specific one.
template <int ClassID>
MonoObject* GameObjectLookup(MonoObject* self)
{
    GameObject* gameObject = ResolveScriptingSelf<GameObject>(self);
    return gameObject ? ObjectToScriptingObject(gameObject->FindComponentDerived(ClassID)) : nullptr;
}

// One use makes two table rows, for Component and for GameObject. The name must be a string
// literal, since it is joined to the prefix by literal concatenation: "guiText" gives
// "OrvexEngine.Component::get_guiText". The comma between the rows is inside the macro and the one
// after them is not, so a use ends in a comma like any other row.
#define ORVEX_GUI_LOOKUP(name, classID)                                                                    \
    ORVEX_INTERNAL_CALL("OrvexEngine.Component::get_" name, ComponentLookup<classID>),                    \
        ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::get_" name, GameObjectLookup<classID>)

// Nine direct rows and three lookup rows that each expand to two make 15 entries. A lookup for
// another class needs just one more macro row.
const InternalCallEntry kGUIInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIText::set_text", GUIText_Set_text),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIText::get_material", GUIText_Get_material),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUITexture::set_texture", GUITexture_Set_texture),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUITexture::INTERNAL_get_color", GUITexture_Get_color),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUITexture::INTERNAL_set_color", GUITexture_Set_color),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUITexture::INTERNAL_set_pixelInset", GUITexture_Set_pixelInset),
    ORVEX_INTERNAL_CALL("OrvexEngine.TextMesh::set_text", TextMesh_Set_text),
    ORVEX_INTERNAL_CALL("OrvexEngine.TextMesh::set_font", TextMesh_Set_font),
    ORVEX_INTERNAL_CALL("OrvexEngine.Graphics::DrawTexture", Graphics_DrawTexture),
    ORVEX_GUI_LOOKUP("guiText", GUIText::kClassID),
    ORVEX_GUI_LOOKUP("guiTexture", GUITexture::kClassID),
    ORVEX_GUI_LOOKUP("guiElement", GUIElement::kClassID),
};
} // namespace

// Gives the rest of the engine the table; the bindings themselves stay private to this unit.
InternalCallTable GetGUIInternalCalls()
{
    return MakeInternalCallTable(kGUIInternalCalls);
}
