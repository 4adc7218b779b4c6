// The script side of the GUI components: colours cross by reference both
// ways, the component lookups, and destroyed components raise.

#include <gtest/gtest.h>

#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/Mono/BindingTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

namespace
{
void RegisterGUIBindingClasses()
{
    Mesh::RegisterClass();
    Font::RegisterClass();
    TextMesh::RegisterClass();
    GUIElement::RegisterClass();
    GUILayer::RegisterClass();
    GUITexture::RegisterClass();
}
const bool s_GUIBindingClasses = AddObjectModelTestClass(&RegisterGUIBindingClasses, &TextMesh::InitializeClass);

TEST_F(BindingScriptTest, GUITextureColourRoundTripsAndLookupsFindTheElement)
{
    GameObject* object = NewTestGameObject("Image");
    auto* image = static_cast<GUITexture*>(AddTestComponent(*object, GUITexture::kClassID));
    MonoObject* script = ObjectToScriptingObject(image);
    float r = 0.25f, g = 0.5f, b = 0.75f, a = 1.5f;
    MonoObject* boxed = InvokeProbe("ColorRoundTrip", {script, &r, &g, &b, &a});
    ASSERT_NE(boxed, nullptr);
    const ColorRGBAf color = *static_cast<ColorRGBAf*>(mono_object_unbox(boxed));
    EXPECT_EQ(color, ColorRGBAf(0.25f, 0.5f, 0.75f, 1.5f));
    EXPECT_EQ(image->GetColor(), color);

    EXPECT_EQ(InvokeProbe("GUITextureOf", {ObjectToScriptingObject(object)}), script);
    EXPECT_EQ(InvokeProbe("GUIElementOf", {ObjectToScriptingObject(&object->GetComponent<Transform>())}), script);
}

TEST_F(BindingScriptTest, DestroyedGUIComponentsRaiseTheNullError)
{
    GameObject* object = NewTestGameObject("Text");
    auto* mesh = static_cast<TextMesh*>(AddTestComponent(*object, TextMesh::kClassID));
    MonoObject* script = ObjectToScriptingObject(mesh);
    MonoString* text = CreateScriptingString("Hello");
    InvokeProbe("SetText", {script, text});
    EXPECT_EQ(mesh->GetText(), "Hello");

    DestroyTestGameObject(object);
    MonoException* raised = InvokeProbeExpectingException("SetText", {script, text});
    ASSERT_NE(raised, nullptr);
    EXPECT_STREQ(mono_class_get_name(mono_object_get_class(reinterpret_cast<MonoObject*>(raised))),
                 "NullReferenceException");
}
} // namespace
