// Property sheets (values, texture properties and their companion vectors,
// copies) and the lookups that resolve a property through a sheet, the
// global sheet and the device.

#include <gtest/gtest.h>

#include "External/shaderlang/Library/parsermodel.h"
#include "External/shaderlang/Library/properties.h"
#include "External/shaderlang/Library/shaderglobals.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Tests/External/shaderlang/ShaderLangTestSupport.h"
#include "Tests/Support/LogCapture.h"

using namespace ShaderLang;

namespace
{
// Sheets are reference counted, so the pointer gives up its one reference through Release instead
// of deleting the sheet while others may hold it.
struct SheetDeleter
{
    void operator()(PropertySheet* sheet) const { sheet->Release(); }
};
using SheetPointer = std::unique_ptr<PropertySheet, SheetDeleter>;

// The pointer takes over the reference a new sheet starts with and adds none of its own.
SheetPointer NewSheet()
{
    return SheetPointer(new PropertySheet);
}

// Records that a sheet told its owner about a change. The flag is never lowered, so it answers
// only whether this has happened at least once.
struct MaterialFlag : PropertySheetOwner
{
    void SetPropertiesChanged() override { changed = true; }
    bool changed = false;
};

// Builds an environment the way a shader's property declaration would, with a dimension and a
// default name but no texture. In these tests 2 is a 2D texture, 4 a cube map and 5 accepts
// either.
std::unique_ptr<TexEnv> DeclaredTexEnv(int dimension, const char* defaultTexture = "")
{
    ParserTexEnv parsed;
    parsed.dimension = dimension;
    parsed.defaultTextureName = defaultTexture;
    return std::make_unique<TexEnv>(parsed);
}

// Returns the device's live values by reference, so what a test writes here is what the lookups
// read.
BuiltinShaderParams& DeviceValues()
{
    return GetGfxDevice().GetBuiltinParamValues();
}
} // namespace

class PropertySheetTest : public ShaderLangTest
{
};

TEST_F(PropertySheetTest, ValuesAreSetInsertedAndReadBack)
{
    SheetPointer sheet = NewSheet();
    const FastPropertyName color("_Color");
    // Setting one component of a vector that does not exist yet creates it with the other
    // components at 0.
    sheet->SetVectorComponent(color, 2, 0.5f);
    EXPECT_EQ(*sheet->GetVector(color), Vector4f(0, 0, 0.5f, 0));
    sheet->SetFloat(FastPropertyName("_Glossiness"), 0.25f);
    // The second assignment overwrites the first in place, so the memory check below counts this
    // float once.
    sheet->SetFloat(FastPropertyName("_Glossiness"), 0.75f);
    EXPECT_EQ(*sheet->GetFloat(FastPropertyName("_Glossiness")), 0.75f);
    EXPECT_EQ(sheet->GetMatrix(FastPropertyName("_Absent")), nullptr);
    EXPECT_TRUE(sheet->HasProperty(color));
    EXPECT_FALSE(sheet->HasProperty(FastPropertyName("_Absent")));
    sheet->MarkColorProperty(color);
    EXPECT_TRUE(sheet->IsColorProperty(color));
    // 132 + a vector, a float and a colour-set entry.
    EXPECT_EQ(sheet->GetMemoryUsage(), 132u + 20 + 8 + 8);
}

TEST_F(PropertySheetTest, TexturePropertiesBindTheirCompanionVectors)
{
    SheetPointer sheet = NewSheet();
    // An existing scale-and-offset value stays.
    sheet->SetVector(FastPropertyName("_BumpMap_ST"), Vector4f(2, 2, 0.5f, 0));
    const PropertySheet::TextureProperty& main = sheet->GetOrCreateTextureProperty(FastPropertyName("_MainTex"));
    const PropertySheet::TextureProperty& bump = sheet->GetOrCreateTextureProperty(FastPropertyName("_BumpMap"));
    // Compares addresses, not values: the texture property points at the sheet's own "_ST" vector,
    // so a change through either is seen by both.
    EXPECT_EQ(main.scaleOffsetValue, sheet->GetVector(FastPropertyName("_MainTex_ST")));
    EXPECT_EQ(*main.scaleOffsetValue, Vector4f(1, 1, 0, 0));
    EXPECT_EQ(*main.texelSizeValue, Vector4f(1, 1, 1, 1));
    EXPECT_EQ(*bump.scaleOffsetValue, Vector4f(2, 2, 0.5f, 0));

    // A built-in companion is the device's own record.
    const PropertySheet::TextureProperty& lightmap = sheet->GetOrCreateTextureProperty(FastPropertyName("lightmap"));
    int index = 0;
    // Has to stop the test on failure, since the index it fills in is used for the device's values
    // from here on.
    ASSERT_TRUE(IsBuiltinVectorParamName("lightmap_TexelSize", &index));
    EXPECT_EQ(lightmap.texelSizeValue, &DeviceValues().GetVectorParam(index));

    // The companion pointers survive any number of later inserts.
    for (int i = 0; i < 200; ++i)
        sheet->SetVector(FastPropertyName("_V" + std::to_string(i)), Vector4f());
    FakeTexture texture(7, 2, 128, 64);
    sheet->SetTexture(FastPropertyName("_MainTex"), &texture);
    // The size is written through the pointer bound before the 200 inserts, then read by name. Had
    // the storage moved, the named vector would still hold 1, 1, 1, 1. The layout is 1 / width, 1
    // / height, width, height.
    EXPECT_EQ(*sheet->GetVector(FastPropertyName("_MainTex_TexelSize")), Vector4f(1.0f / 128, 1.0f / 64, 128, 64));
    sheet->SetTexture(FastPropertyName("lightmap"), &texture);
    // No copy is kept in between: assigning the sheet's lightmap changes the device's own vector.
    EXPECT_EQ(DeviceValues().GetVectorParam(index), Vector4f(1.0f / 128, 1.0f / 64, 128, 64));
}

TEST_F(PropertySheetTest, AssignedTexturesSetScaleOffsetAndReset)
{
    SheetPointer sheet = NewSheet();
    const FastPropertyName main("_MainTex");
    FakeTexture texture(7, 2);
    texture.uvScaleX = 0.5f;
    sheet->SetTexture(main, &texture, Vector2f(2, 3), Vector2f(0.25f, 0.5f), Vector2f(), 0.0f);
    // The scale is multiplied by the texture's UV scale, 2 * 0.5 = 1 and 3 * 1 = 3, while the
    // offset is stored as given.
    EXPECT_EQ(*sheet->GetVector(FastPropertyName("_MainTex_ST")), Vector4f(1, 3, 0.25f, 0.5f));
    EXPECT_EQ(sheet->GetTexEnv(main)->GetTextureID(), TextureID(7));

    // The component is the unscaled value, so 4 is stored as 4 * 0.5 = 2. Component 3 is an offset
    // and is not multiplied.
    sheet->SetTextureScaleOffsetComponent(main, 0, 4.0f);
    sheet->SetTextureScaleOffsetComponent(main, 3, -1.0f);
    EXPECT_EQ(*sheet->GetVector(FastPropertyName("_MainTex_ST")), Vector4f(2, 3, 0.25f, -1.0f));

    // The texture's later UV scale change reaches the sheet and its owner.
    MaterialFlag owner;
    sheet->SetOwner(&owner);
    texture.uvScaleX = 1.0f;
    // Changing the field alone does nothing; the notification makes the environments using the
    // texture recompute. The result, 4 * 1 = 4, needs the original scale of 4, so the sheet has to
    // remember it apart from the product.
    texture.NotifyUVScaleChanged();
    EXPECT_EQ(*sheet->GetVector(FastPropertyName("_MainTex_ST")), Vector4f(4, 3, 0.25f, -1.0f));
    EXPECT_TRUE(owner.changed);

    // Clearing the texture returns both companion vectors to their defaults and takes the
    // environment off the texture's list of users, so no later notification reaches it.
    sheet->SetTexture(main, nullptr);
    EXPECT_FALSE(sheet->GetTexEnv(main)->GetTextureID().IsValid());
    EXPECT_EQ(*sheet->GetVector(FastPropertyName("_MainTex_ST")), Vector4f(1, 1, 0, 0));
    EXPECT_EQ(*sheet->GetVector(FastPropertyName("_MainTex_TexelSize")), Vector4f(1, 1, 1, 1));
    EXPECT_EQ(texture.GetTexEnvUserCount(), 0u);
}

TEST_F(PropertySheetTest, DimensionMismatchIsReportedAndTheTextureStays)
{
    SheetPointer sheet = NewSheet();
    sheet->AddTextureProperty(FastPropertyName("_MainTex"), DeclaredTexEnv(2));
    // Declared for any dimension, so the cube map is accepted here without a message.
    sheet->AddTextureProperty(FastPropertyName("_Anything"), DeclaredTexEnv(5));
    FakeTexture cube(9, 4);
    LogCapture log;
    sheet->SetTexture(FastPropertyName("_Anything"), &cube);
    EXPECT_TRUE(log.Messages().empty());
    sheet->SetTexture(FastPropertyName("_MainTex"), &cube);
    // One mismatch gives two messages in this order, and only the second names the property. The
    // whole list is compared, so an extra message would fail too.
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{
                                  "Error assigning cubemap texture to 2D texture property: Dimensions must match",
                                  "Error assigning cubemap texture to 2D texture property '_MainTex': Dimensions must "
                                  "match"}));
    EXPECT_EQ(sheet->GetTexEnv(FastPropertyName("_MainTex"))->GetTextureID(), TextureID(9));
    // The environment takes on the dimension of the assigned texture, 4, in place of the declared
    // 2.
    EXPECT_EQ(sheet->GetTexEnv(FastPropertyName("_MainTex"))->GetTextureDimension(), 4);
}

TEST_F(PropertySheetTest, CopiesOwnTheirEnvironmentsAndFollowTheirTextures)
{
    SheetPointer source = NewSheet();
    MaterialFlag sourceOwner;
    source->SetOwner(&sourceOwner);
    FakeTexture texture(3, 2);
    source->SetFloat(FastPropertyName("_F"), 1.5f);
    source->SetTexture(FastPropertyName("_MainTex"), &texture, Vector2f(2, 2), Vector2f(), Vector2f(), 0.0f);
    source->SetTexture(FastPropertyName("lightmap"), &texture);

    SheetPointer copy(new PropertySheet(*source));
    // The owner does not come along with a copy, so a change in the copy is not reported to the
    // source's owner.
    EXPECT_EQ(copy->GetOwner(), nullptr);
    EXPECT_EQ(copy->GetRefCount(), 1);
    EXPECT_EQ(*copy->GetFloat(FastPropertyName("_F")), 1.5f);
    TexEnv* copied = copy->GetTexEnv(FastPropertyName("_MainTex"));
    // Each sheet needs environments of its own, because an environment points back to one owning
    // sheet.
    ASSERT_NE(copied, source->GetTexEnv(FastPropertyName("_MainTex")));
    EXPECT_EQ(copied->GetOwner(), copy.get());
    EXPECT_EQ(copied->GetTexture(), &texture);
    // Two sheets with two textured properties each, "_MainTex" and "lightmap", make four users of
    // the one texture.
    EXPECT_EQ(texture.GetTexEnvUserCount(), 4u);
    const PropertySheet::TextureProperty* property = copy->GetTextureProperty(FastPropertyName("_MainTex"));
    // The companion pointer must be bound again to the copy's own vector. A pointer copied as it
    // stands would refer to the source's storage.
    EXPECT_EQ(property->scaleOffsetValue, copy->GetVector(FastPropertyName("_MainTex_ST")));
    EXPECT_EQ(*property->scaleOffsetValue, Vector4f(2, 2, 0, 0));

    // The copy's own "_ST" follows the texture, not the source's.
    texture.uvScaleY = 0.5f;
    texture.NotifyUVScaleChanged();
    // Both sheets recompute from their own scale, 2 * 0.5 = 1 in the second component.
    EXPECT_EQ(*copy->GetVector(FastPropertyName("_MainTex_ST")), Vector4f(2, 1, 0, 0));
    EXPECT_EQ(*source->GetVector(FastPropertyName("_MainTex_ST")), Vector4f(2, 1, 0, 0));

    // This drops the copy's last reference. Its two environments leave the texture's users, and
    // the source's two remain.
    copy.reset();
    EXPECT_EQ(texture.GetTexEnvUserCount(), 2u);
}

TEST_F(PropertySheetTest, LookupsFallBackThroughTheGlobalSheetAndTheDevice)
{
    SheetPointer sheet = NewSheet();
    const FastPropertyName own("_Own"), global("_GlobalOnly");
    sheet->SetFloat(own, 1.0f);
    // The same name is set in both sheets with different values, so the result shows which of them
    // answered.
    GlobalShaderProperties->SetFloat(own, 2.0f);
    GlobalShaderProperties->SetFloat(global, 3.0f);
    GlobalShaderProperties->SetVector(global, Vector4f(1, 2, 3, 4));
    DeviceValues().SetVectorParam(kShaderVecTime, Vector4f(5, 6, 7, 8));

    EXPECT_EQ(GetFloatProperty(sheet.get(), own.index), 1.0f);
    // A null sheet is allowed and simply passes the lookup on to the global sheet.
    EXPECT_EQ(GetFloatProperty(nullptr, own.index), 2.0f);
    EXPECT_EQ(GetFloatProperty(nullptr, global.index), 3.0f);
    // "_Time" is a vector, and reading it as a float gives its first component, 5.
    EXPECT_EQ(GetFloatProperty(sheet.get(), FastPropertyName("_Time").index), 5.0f);
    // A name found nowhere reads as 0, as does the index -1 of a name never set. A matrix found
    // nowhere reads as the identity, so its first element is 1.
    EXPECT_EQ(GetFloatProperty(sheet.get(), FastPropertyName("_Nowhere").index), 0.0f);
    EXPECT_EQ(GetFloatProperty(sheet.get(), -1), 0.0f);
    EXPECT_EQ(GetVectorProperty(sheet.get(), global.index), Vector4f(1, 2, 3, 4));
    EXPECT_EQ(GetVectorProperty(sheet.get(), FastPropertyName("_Time").index), Vector4f(5, 6, 7, 8));
    EXPECT_EQ(GetVectorProperty(sheet.get(), -1), Vector4f());
    EXPECT_EQ(GetMatrixProperty(sheet.get(), FastPropertyName("_Nowhere").index)[0], 1.0f);

    // The device evaluates constant-or-property references through them.
    FloatRef named;
    named.name = own.index;
    EXPECT_EQ(EvaluateFloatRef(named, sheet.get()), 1.0f);
    // Each component is resolved by itself: x is the constant 9, w reads "_Own" from the sheet,
    // and y and z keep their default of 0.
    VectorRef mixed;
    mixed.x.val = 9.0f;
    mixed.w = named;
    EXPECT_EQ(EvaluateVectorRef(mixed, sheet.get()), Vector4f(9, 0, 0, 1));
    Matrix4x4f squash = Matrix4x4f::identity;
    squash.data[0] = 0.5f;
    GlobalShaderProperties->SetMatrix(global, squash);
    EXPECT_EQ(EvaluateMatrixProperty(sheet.get(), global.index).data[0], 0.5f);
    // "_Own" exists only as a float. Values are looked up by kind as well as by name, so the
    // matrix lookup finds none and gives the identity.
    EXPECT_EQ(EvaluateMatrixProperty(sheet.get(), own.index).data[0], 1.0f);
}

TEST_F(PropertySheetTest, TextureLookupTriesEachSourceBeforeTheDefault)
{
    SetDefaultTextureID(2, TextureID(100));
    DeviceValues().SetTextureParam(kShaderTexWhite, BuiltinTextureSlot{TextureID(50), kTexDim2D});
    const FastPropertyName main("_MainTex"), fallback("_Fallback"), empty("_Empty");
    FakeTexture flat(1, 2), cube(2, 4), globalCube(3, 4);

    SheetPointer sheet = NewSheet();
    // Declared for any dimension but then given a 2D texture, so a request for a cube map has to
    // look past the sheet.
    sheet->AddTextureProperty(main, DeclaredTexEnv(5, "_Fallback"));
    sheet->SetTexture(main, &flat);
    sheet->AddTextureProperty(empty, DeclaredTexEnv(2, "white"));

    // The sheet's texture when its dimension fits.
    EXPECT_EQ(&GetTexEnvProperty(sheet.get(), main.index, 2), sheet->GetTexEnv(main));
    // Dimension 5 asks for whatever is there, so it accepts the 2D texture as well.
    EXPECT_EQ(&GetTexEnvProperty(sheet.get(), main.index, 5), sheet->GetTexEnv(main));
    // Asked for a cube map: the default name, the global sheet, the default
    // environment of the dimension, in that order.
    EXPECT_EQ(&GetTexEnvProperty(sheet.get(), main.index, 4), &DefaultTextureEnvironments[4]);
    GlobalShaderProperties->SetTexture(main, &globalCube);
    EXPECT_EQ(&GetTexEnvProperty(sheet.get(), main.index, 4), GlobalShaderProperties->GetTexEnv(main));
    GlobalShaderProperties->SetTexture(fallback, &cube);
    EXPECT_EQ(&GetTexEnvProperty(sheet.get(), main.index, 4), GlobalShaderProperties->GetTexEnv(fallback));

    // A built-in default name reads the device's slot.
    EXPECT_EQ(GetTexEnvProperty(sheet.get(), empty.index, 2).GetEffectiveTextureID(), TextureID(50));
    EXPECT_EQ(GetTexEnvProperty(sheet.get(), FastPropertyName("white").index, 5).GetEffectiveTextureID(),
              TextureID(50));
    EXPECT_EQ(GetTexturePropertyInfo(sheet.get(), FastPropertyName("white").index).dimension, 2);
    // Reports the dimension of the texture assigned, 2, not the declared 5. A name with no texture
    // anywhere reports -1.
    EXPECT_EQ(GetTexturePropertyInfo(sheet.get(), main.index).dimension, 2);
    EXPECT_EQ(GetTexturePropertyInfo(sheet.get(), FastPropertyName("_None").index).dimension, -1);
    EXPECT_EQ(GetTexturePropertyDimension(sheet.get(), main.index), 2);

    // Nothing anywhere: the default environment, which binds the default
    // texture of its dimension when drawn.
    TexEnv& none = GetTexEnvProperty(nullptr, FastPropertyName("_None").index, 2);
    EXPECT_EQ(&none, &DefaultTextureEnvironments[2]);
    TexEnvBinding binding;
    // The default environment holds no texture itself; the ID set for dimension 2 at the top of
    // the test is filled in when the binding is prepared.
    none.PrepareBinding(-1, nullptr, binding);
    EXPECT_EQ(binding.textureID, TextureID(100));
}

TEST_F(PropertySheetTest, FixedFunctionStagesBindTheSheetsTextureSlot)
{
    // Sets the default for any dimension, which is the one the last lookup of this test falls back
    // to.
    SetDefaultTextureID(kTexEnvDimAny, TextureID(100));
    const FastPropertyName main("_MainTex");
    FakeTexture texture(7, 2);
    texture.mipBias = -0.5f;
    SheetPointer sheet = NewSheet();
    sheet->AddTextureProperty(main, DeclaredTexEnv(2));
    sheet->SetTexture(main, &texture);

    TextureSlotBinding slot;
    ASSERT_TRUE(GetTexturePropertyBinding(sheet.get(), main.index, slot));
    EXPECT_EQ(slot.texture, TextureID(7));
    EXPECT_EQ(slot.dimension, kTexDim2D);
    EXPECT_EQ(slot.texGen, kTexGenDisabled);
    // With scale 1 and offset 0 there is nothing for the matrix to do, and the flag says so.
    EXPECT_TRUE(slot.identityMatrix);
    EXPECT_EQ(slot.mipBias, -0.5f);

    // The material's scale reaches the stage's texture matrix.
    sheet->SetTextureScaleOffsetComponent(main, 0, 2.0f);
    // The same slot is filled again, so the flag and the matrix have to be rewritten and not left
    // over from the first call.
    ASSERT_TRUE(GetTexturePropertyBinding(sheet.get(), main.index, slot));
    EXPECT_FALSE(slot.identityMatrix);
    EXPECT_EQ(slot.matrix[0], 2.0f);

    // A stage does not say which dimension it expects: a name nothing holds
    // samples the default texture of any dimension, as a 2D texture.
    ASSERT_TRUE(GetTexturePropertyBinding(sheet.get(), FastPropertyName("_None").index, slot));
    EXPECT_EQ(slot.texture, TextureID(100));
    EXPECT_EQ(slot.dimension, kTexDim2D);
}
