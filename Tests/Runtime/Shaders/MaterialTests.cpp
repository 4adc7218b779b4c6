// Materials: saved and live values, colour space, queues, instances and the
// file form.

#include "ShaderTestSupport.h"
#include "Tests/Runtime/Graphics/TextureTestSupport.h"

namespace
{
// The first subshader has one pass and the second has two, so a pass count shows which one was
// picked. There is one property each of colour, texture and float, and the Queue tag gives the
// first subshader a render queue other than the default.
const char kTextured[] = R"_(Shader "Textured" {
Properties { _Color ("c", Color) = (1,1,1,1) _MainTex ("t", 2D) = "white" {} _Gloss ("g", Float) = 0.25 }
SubShader { Tags { "Queue" = "Transparent" } Pass { Color [_Color] SetTexture [_MainTex] { combine texture * primary } } }
SubShader { Pass { } Pass { } }
})_";
} // namespace

class MaterialTest : public ShaderTest
{
protected:
    void TearDown() override
    {
        // Materials go before the base class tears down the shader side, as they still refer to
        // their shaders.
        for (Object* object : objects)
            DeleteObject(object);
        ShaderTest::TearDown();
    }
    // The fixture owns the result and deletes it in TearDown, so a test must not delete it. A null
    // shader is allowed.
    Material* NewMaterial(Shader* shader)
    {
        Material* material = Material::CreateMaterial(shader, 0);
        objects.push_back(material);
        return material;
    }
    // Everything in this list is deleted once per entry, so an object may be added just once.
    std::vector<Object*> objects;
};

TEST_F(MaterialTest, NewMaterialSavesTheShadersDefaults)
{
    Shader* shader = AddShader(kTextured);
    Material* material = NewMaterial(shader);
    EXPECT_STREQ(material->GetName(), "Textured");
    const OrvexPropertySheet& saved = material->GetSavedProperties();
    ASSERT_EQ(saved.m_Colors.size(), 1u) << "the texture's _ST and _TexelSize companions are not saved";
    EXPECT_EQ(saved.m_Colors.begin()->first, FastPropertyName("_Color"));
    EXPECT_EQ(saved.m_Colors.begin()->second, ColorRGBAf(1, 1, 1, 1));
    ASSERT_EQ(saved.m_TexEnvs.count(FastPropertyName("_MainTex")), 1u);
    const OrvexTexEnv& texture = saved.m_TexEnvs.at(FastPropertyName("_MainTex"));
    EXPECT_EQ(texture.m_Scale, Vector2f(1, 1));
    EXPECT_EQ(texture.m_Offset, Vector2f(0, 0));
    EXPECT_EQ(saved.m_Floats.at(FastPropertyName("_Gloss")), 0.25f);
    // A material counts as a user of its shader from its creation.
    EXPECT_EQ(shader->GetMaterialUserCount(), 1);
    // The Transparent tag stands for queue 3000. A shader without the tag gets 2000, as a later
    // test shows.
    EXPECT_EQ(material->GetRenderQueue(), 3000);
    EXPECT_EQ(material->GetPassCount(), 1) << "the first subshader's passes";
}

TEST_F(MaterialTest, SettersWriteSavedValuesOnlyForSavedNames)
{
    Material* material = NewMaterial(AddShader(kTextured));
    // The shader declares no such property. The value reaches the live sheet, but no saved entry
    // is made for it.
    material->SetFloat(FastPropertyName("_Unsaved"), 2.0f);
    material->SetFloat(FastPropertyName("_Gloss"), 0.75f);
    EXPECT_EQ(*material->GetPropertySheet()->GetFloat(FastPropertyName("_Unsaved")), 2.0f);
    EXPECT_EQ(material->GetSavedProperties().m_Floats.count(FastPropertyName("_Unsaved")), 0u);
    EXPECT_EQ(material->GetSavedProperties().m_Floats.at(FastPropertyName("_Gloss")), 0.75f);
    EXPECT_TRUE(material->ArePropertiesChanged());
    // Applying a pass brings the live sheet up to date and clears the changed mark that the
    // setters left.
    material->SetPass(0);
    EXPECT_FALSE(material->ArePropertiesChanged());
    // Components 0 and 1 are the scale's x and y, 2 and 3 the offset's. Component 3 therefore
    // changes the offset from (0, 0) to (0, 0.5).
    material->SetTextureScaleOffsetComponent(FastPropertyName("_MainTex"), 3, 0.5f);
    EXPECT_EQ(material->GetSavedProperties().m_TexEnvs.at(FastPropertyName("_MainTex")).m_Offset, Vector2f(0, 0.5f));
}

TEST_F(MaterialTest, LinearColourSpaceConvertsOnlyTheLiveColours)
{
    SetCurrentColorSpace(1);
    Material* material = NewMaterial(AddShader(kTextured));
    const FastPropertyName color("_Color");
    material->SetColor(color, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    const Vector4f live = *material->GetPropertySheet()->GetVector(color);
    // The sRGB curve maps 0.5 to ((0.5 + 0.055) / 1.055) ^ 2.4, about 0.214. Alpha stays out of
    // the conversion, so it can be compared exactly.
    EXPECT_NEAR(live.x, 0.214f, 0.001f);
    EXPECT_NEAR(live.z, 0.214f, 0.001f);
    EXPECT_EQ(live.w, 0.5f);
    EXPECT_EQ(material->GetSavedProperties().m_Colors.at(color), ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    // Reading converts the live value back, so callers get the colour they set. The tolerance
    // covers the rounding of the two conversions.
    const ColorRGBAf back = material->GetColor(color);
    EXPECT_NEAR(back.r, 0.5f, 1e-4f);
    EXPECT_EQ(back.a, 0.5f);
    material->SetColorComponent(color, 3, 0.25f);
    EXPECT_EQ(material->GetPropertySheet()->GetVector(color)->w, 0.25f) << "alpha is never converted";
    // The shader does not declare this name as a colour, so the value goes to the live sheet
    // unconverted, even in linear space.
    material->SetColor(FastPropertyName("_NotAColour"), ColorRGBAf(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(material->GetPropertySheet()->GetVector(FastPropertyName("_NotAColour"))->x, 0.5f);
}

TEST_F(MaterialTest, InstancesBelongToTheirRenderer)
{
    Material* shared = NewMaterial(AddShader(kTextured));
    shared->SetName("Shared");
    // The owner is passed as a plain Object, so a material without a shader can play the renderer.
    // Its instance ID is what the instance records.
    Object* renderer = Material::CreateMaterial(nullptr, 0);
    objects.push_back(renderer);
    Material* instance = Material::GetInstantiatedMaterial(shared, renderer, false);
    ASSERT_NE(instance, shared);
    // Added only after the check that it differs from shared. Otherwise TearDown would delete the
    // same object twice.
    objects.push_back(instance);
    EXPECT_STREQ(instance->GetName(), "Shared (Instance)");
    EXPECT_EQ(instance->GetInstanceOwner(), renderer->GetInstanceID());
    EXPECT_EQ(instance->GetShaderPPtr(), shared->GetShaderPPtr());
    EXPECT_NE(instance->GetPropertySheet(), shared->GetPropertySheet()) << "a sheet of its own";
    // An instance that already belongs to this renderer is returned as it is, so repeated calls do
    // not make copies of copies.
    EXPECT_EQ(Material::GetInstantiatedMaterial(instance, renderer, false), instance);
    instance->SetFloat(FastPropertyName("_Gloss"), 1.0f);
    EXPECT_EQ(shared->GetSavedProperties().m_Floats.at(FastPropertyName("_Gloss")), 0.25f);
    EXPECT_EQ(shared->GetShader()->GetMaterialUserCount(), 2);

    EXPECT_EQ(Material::GetInstantiatedMaterial(nullptr, renderer, false), nullptr)
        << "without the built-in resources there is no default material";
    // A lookup that is installed but finds nothing gives the same null result. The lookup is
    // static, so it is removed again below and does not reach later tests.
    Material::SetBuiltinMaterialLookup([](const char*) -> Material* { return nullptr; });
    EXPECT_EQ(Material::GetInstantiatedMaterial(nullptr, renderer, false), nullptr);
    Material::SetBuiltinMaterialLookup(nullptr);
}

TEST_F(MaterialTest, AScriptQueueOutlastsShaderChanges)
{
    Shader* transparent = AddShader(kTextured);
    Shader* geometry = AddShader("Shader \"Plain\" { SubShader { Pass { } } }");
    Material* follows = NewMaterial(transparent);
    Material* pinned = NewMaterial(transparent);
    // Sets the same number the shader already gives. The pin must hold even so: after the switch
    // to the plain shader, follows drops to 2000 and pinned stays at 3000.
    pinned->SetCustomRenderQueue(3000);
    follows->SetShader(geometry);
    pinned->SetShader(geometry);
    EXPECT_EQ(follows->GetRenderQueue(), 2000);
    EXPECT_EQ(pinned->GetRenderQueue(), 3000);
}

TEST_F(MaterialTest, AMaterialWithoutShaderDrawsWithTheDefaultOne)
{
    Material* material = NewMaterial(nullptr);
    EXPECT_EQ(material->GetShader(), Shader::GetDefaultShader());
    EXPECT_EQ(material->GetPassCount(), 1);
    // The missing shader is replaced at use, so the pass can be applied although the material was
    // given none.
    EXPECT_NE(material->SetPass(0), nullptr);
}

TEST_F(MaterialTest, FileFormRoundTrips)
{
    Shader* shader = AddShader(kTextured);
    Material* material = NewMaterial(shader);
    material->SetFloat(FastPropertyName("_Gloss"), 0.5f);
    material->SetColor(FastPropertyName("_Color"), ColorRGBAf(0.25f, 0.5f, 0.75f, 1));
    // Component 0 is the scale's x, which turns (1, 1) into (2, 1).
    material->SetTextureScaleOffsetComponent(FastPropertyName("_MainTex"), 0, 2.0f);
    const std::vector<uint8_t> bytes = WriteObjectBytes(*material);

    Material* back = CreateObject<Material>(kAfterLoadCreatedInCode, kMemBaseObject);
    objects.push_back(back);
    ReadObjectBytes(*back, bytes);
    // Reading fills the stored values, and this call then does the work that follows a load from
    // disk. It must come after the read and before the live values are checked.
    back->OnAfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(back->GetShaderPPtr(), PPtr<Shader>(shader));
    const OrvexPropertySheet& saved = back->GetSavedProperties();
    EXPECT_EQ(saved.m_Floats.at(FastPropertyName("_Gloss")), 0.5f);
    EXPECT_EQ(saved.m_Colors.at(FastPropertyName("_Color")), ColorRGBAf(0.25f, 0.5f, 0.75f, 1));
    EXPECT_EQ(saved.m_TexEnvs.at(FastPropertyName("_MainTex")).m_Scale, Vector2f(2, 1));
    EXPECT_EQ(back->GetColor(FastPropertyName("_Color")), ColorRGBAf(0.25f, 0.5f, 0.75f, 1)) << "the live sheet is rebuilt";
    // Writing the loaded material again must give identical bytes, which also covers fields not
    // compared one by one above.
    EXPECT_EQ(WriteObjectBytes(*back), bytes);
}
