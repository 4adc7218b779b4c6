// The script side of the GUI components: colours cross by reference both
// ways, the component lookups, and destroyed components raise.

#include <gtest/gtest.h>

#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Mono/BindingTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

namespace
{
// The list holds more than the types the tests create: GUIElement, for one, is here because a
// lookup below asks for the base class. It is registered before GUITexture and GUIText.
void RegisterGUIBindingClasses()
{
    Mesh::RegisterClass();
    Font::RegisterClass();
    TextMesh::RegisterClass();
    GUIElement::RegisterClass();
    GUILayer::RegisterClass();
    GUITexture::RegisterClass();
    GUIText::RegisterClass();
    Shader::RegisterClass();
    Orvex::Material::RegisterClass();
}
// The call sits in the initializer of a namespace-scope constant so that it runs during static
// initialization, before the first test starts.
const bool s_GUIBindingClasses = AddObjectModelTestClass(&RegisterGUIBindingClasses, &TextMesh::InitializeClass);

TEST_F(BindingScriptTest, GUITextureColourRoundTripsAndLookupsFindTheElement)
{
    GameObject* object = NewTestGameObject("Image");
    auto* image = static_cast<GUITexture*>(AddTestComponent(*object, GUITexture::kClassID));
    MonoObject* script = ObjectToScriptingObject(image);
    // The four values are exact in binary, so the colours can be compared with == and no
    // tolerance. Alpha lies above 1 to show that the setter and getter do not limit it to 0..1.
    float r = 0.25f, g = 0.5f, b = 0.75f, a = 1.5f;
    MonoObject* boxed = InvokeProbe("ColorRoundTrip", {script, &r, &g, &b, &a});
    ASSERT_NE(boxed, nullptr);
    // Unboxing gives a pointer into the managed object, so the colour is copied out before further
    // script calls are made.
    const ColorRGBAf color = *static_cast<ColorRGBAf*>(mono_object_unbox(boxed));
    EXPECT_EQ(color, ColorRGBAf(0.25f, 0.5f, 0.75f, 1.5f));
    EXPECT_EQ(image->GetColor(), color);

    // Comparing pointers is enough because an object keeps one script object: each lookup must
    // return the very one made above. The second starts from the Transform and asks for the base
    // class, so it also covers the step to the game object and the match of a derived type.
    EXPECT_EQ(InvokeProbe("GUITextureOf", {ObjectToScriptingObject(object)}), script);
    EXPECT_EQ(InvokeProbe("GUIElementOf", {ObjectToScriptingObject(&object->GetComponent<Transform>())}), script);
}

// The built-in font "Arial.ttf" with its material, and "Font.mat", as the
// resources file names them, without the file.
class BuiltinFontResources
{
public:
    // The table is copied in the initializer list, before the body registers anything, so the
    // destructor can put back the state from before this object.
    BuiltinFontResources() : m_SavedTable(GetBuiltinResourceManager())
    {
        m_Persistent = new PathNamePersistentManager(0, 2);
        fontMaterial = MakeMaterial("Font Material");
        fontMat = MakeMaterial("Font.mat");
        font = CreateObject<Font>(kAfterLoadCreatedInCode, kMemFont);
        font->SetMaterial(PPtr<Orvex::Material>(fontMaterial));
        Persist(*fontMaterial, 10100);
        Persist(*fontMat, 10104);
        Persist(*font, 10102);
        GetBuiltinResourceManager().RegisterBuiltinResources();
    }
    // Each object is taken out of the persistent manager while that manager still exists, and only
    // then deleted. The font goes before the material it refers to, and the saved table returns
    // last.
    ~BuiltinFontResources()
    {
        for (Object* object : {static_cast<Object*>(font), static_cast<Object*>(fontMaterial),
                               static_cast<Object*>(fontMat)})
        {
            m_Persistent->MakeObjectUnpersistent(object->GetInstanceID(), 0);
            DeleteObject(object);
        }
        delete m_Persistent;
        GetBuiltinResourceManager() = m_SavedTable;
    }

    Orvex::Material* fontMaterial = nullptr;
    Orvex::Material* fontMat = nullptr;
    Font* font = nullptr;

private:
    // The name matters to the test: the copy of "Font Material" has to be called "Font Material
    // (Instance)".
    static Orvex::Material* MakeMaterial(const char* name)
    {
        Orvex::Material* material = Orvex::Material::CreateMaterial(nullptr, 0);
        material->SetName(name);
        return material;
    }
    void Persist(Object& object, int localID)
    {
        m_Persistent->MakeObjectPersistent(object.GetInstanceID(), kBuiltinResourcesPath, localID);
    }

    BuiltinResourceManager m_SavedTable;
    // Owned: created in the constructor and deleted in the destructor, after the three objects
    // have left it.
    PersistentManager* m_Persistent = nullptr;
};

// Asks through the script property, not the native getter, since reading that property is what
// makes the copy. The returned script object is turned back into its native material.
Orvex::Material* MaterialOf(GUIText& text)
{
    return ScriptingObjectToObject<Orvex::Material>(InvokeProbe("MaterialOf", {ObjectToScriptingObject(&text)}));
}

// A text without material of its own gets a copy of the material it draws
// with, kept as its own from then on; a shared material is never changed.
TEST_F(BindingScriptTest, GUITextMaterialIsTheTextsOwnCopy)
{
    // Declared outside the loop, so the built-in material serves all three cases and outlives each
    // text that draws with it.
    BuiltinFontResources builtins;
    const struct
    {
        const char* what;
        bool ownFont;
        bool ownMaterial;
    } cases[] = {{"the built-in font's material", false, false},
                 {"its font's material", true, false},
                 {"its own material", false, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        GameObject* object = NewTestGameObject("Label");
        auto* text = static_cast<GUIText*>(AddTestComponent(*object, GUIText::kClassID));
        Font* ownFont = nullptr;
        // The material the text is expected to draw with. It starts as the built-in font's, for a
        // text with neither font nor material, and the two branches below replace it.
        Orvex::Material* shared = builtins.fontMaterial;
        if (c.ownFont)
        {
            ownFont = CreateObject<Font>(kAfterLoadCreatedInCode, kMemFont);
            shared = Orvex::Material::CreateMaterial(nullptr, 0);
            ownFont->SetMaterial(PPtr<Orvex::Material>(shared));
            text->SetFont(PPtr<Font>(ownFont));
        }
        if (c.ownMaterial)
        {
            shared = Orvex::Material::CreateMaterial(nullptr, 0);
            text->SetMaterial(PPtr<Orvex::Material>(shared));
        }
        // Taken as a string of its own before the property is read, so a renamed shared material
        // would show up in the comparison below.
        const std::string sharedName = shared->GetName();

        Orvex::Material* copy = MaterialOf(*text);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, shared);
        EXPECT_NE(copy, builtins.fontMat) << "Font.mat stands in only where nothing else is";
        EXPECT_EQ(std::string(copy->GetName()), sharedName + " (Instance)");
        EXPECT_EQ(std::string(shared->GetName()), sharedName);
        EXPECT_EQ(text->GetMaterialReference().Get(), copy);
        EXPECT_EQ(MaterialOf(*text), copy) << "the copy is made once";

        // The text goes first, while the materials and font it refers to still exist. The copy is
        // not deleted along with it and has to be deleted here. The built-in material belongs to
        // the fixture object, which deletes it itself, and later cases still need it.
        DestroyTestGameObject(object);
        DeleteObject(copy);
        if (shared != builtins.fontMaterial)
            DeleteObject(shared);
        if (ownFont)
            DeleteObject(ownFont);
    }
}

TEST_F(BindingScriptTest, DestroyedGUIComponentsRaiseTheNullError)
{
    GameObject* object = NewTestGameObject("Text");
    auto* mesh = static_cast<TextMesh*>(AddTestComponent(*object, TextMesh::kClassID));
    MonoObject* script = ObjectToScriptingObject(mesh);
    MonoString* text = CreateScriptingString("Hello");
    InvokeProbe("SetText", {script, text});
    // Shows that the probe works on a live component, so the exception further down can only come
    // from the destruction.
    EXPECT_EQ(mesh->GetText(), "Hello");

    // This destroys the native side only. The script object stays, and the same pointer is passed
    // again.
    DestroyTestGameObject(object);
    MonoException* raised = InvokeProbeExpectingException("SetText", {script, text});
    ASSERT_NE(raised, nullptr);
    // The cast holds because a MonoException begins with its MonoObject header. The class name
    // comes without its namespace.
    EXPECT_STREQ(mono_class_get_name(mono_object_get_class(reinterpret_cast<MonoObject*>(raised))),
                 "NullReferenceException");
}
} // namespace
