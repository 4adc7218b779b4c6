// Procedural materials: their defaults, the stored order of an input and its
// flag fix-up on read, and the copy a renderer's instancing makes.

#include "Runtime/Shaders/ProceduralMaterial.h"
#include "ShaderTestSupport.h"
#include "Tests/Runtime/Graphics/TextureTestSupport.h"

namespace
{
// Adds the class during static initialization, ahead of the tests that create objects of it.
const bool s_ProceduralRegistered = AddObjectModelTestClass(&ProceduralMaterial::RegisterClass);

class ProceduralMaterialTest : public ShaderTest
{
protected:
    void TearDown() override
    {
        // The list owns its objects, including instances a test adds itself, and they go before
        // the shader fixture is torn down.
        for (Object* object : objects)
            DeleteObject(object);
        ShaderTest::TearDown();
    }
    // Creates the object by its type, since producing one by class ID returns null for this class.
    // The fixture deletes it.
    ProceduralMaterial* NewProcedural()
    {
        auto* material = CreateObject<ProceduralMaterial>(kAfterLoadCreatedInCode, kMemBaseObject);
        objects.push_back(material);
        return material;
    }
    std::vector<Object*> objects;
};

// Reads four bytes in the machine's own byte order. Copying them avoids an unaligned read, but
// nothing checks the range: at + 4 must not exceed the size.
uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t word;
    std::memcpy(&word, bytes.data() + at, 4);
    return word;
}

TEST_F(ProceduralMaterialTest, AnInputIsStoredFlagsAndSetBeforeItsEnumValues)
{
    SubstanceInput input;
    input.flags = 0x10;
    // Given out of order on purpose: the set sorts them, so 3 is stored before 7.
    input.alteredTexturesUID = {7, 3};
    input.enumValues = {{5, "five"}};
    const std::vector<uint8_t> bytes = WriteField(input);
    // name, group (empty: a count each), type, value (four floats and a
    // reference of two words), internalType, internalIndex,
    // internalIdentifier, minimum, maximum, step: 15 words.
    const size_t flagsAt = 15 * 4;
    // The flags start at byte 60 and are written unchanged. The fix-up tested below happens on
    // reading.
    EXPECT_EQ(WordAt(bytes, flagsAt), 0x10u);
    EXPECT_EQ(WordAt(bytes, flagsAt + 4), 2u) << "the set's count";
    EXPECT_EQ(WordAt(bytes, flagsAt + 8), 3u) << "ascending order";
    EXPECT_EQ(WordAt(bytes, flagsAt + 12), 7u);
    EXPECT_EQ(WordAt(bytes, flagsAt + 16), 1u) << "then the enum values";
    EXPECT_EQ(WordAt(bytes, flagsAt + 20), 5u);

    // Reading clears bit 4 and sets bit 8, leaving the others alone. For 0xF, clearing 4 gives
    // 0xB, which already has bit 8; for 0x10, setting 8 gives 0x18.
    const struct
    {
        uint32_t stored, read;
    } kFlags[] = {{4, 8}, {0xF, 0xB}, {0, 8}, {0x10, 0x18}};
    for (const auto& c : kFlags)
    {
        SCOPED_TRACE(c.stored);
        input.flags = c.stored;
        SubstanceInput back;
        // Starts from zero, so the flags checked below come from the read and not from a default.
        back.flags = 0;
        ReadField(WriteField(input), back);
        EXPECT_EQ(back.flags, c.read);
        EXPECT_EQ(back.alteredTexturesUID, (std::set<uint32_t>{3, 7}));
        ASSERT_EQ(back.enumValues.size(), 1u);
        EXPECT_EQ(back.enumValues[0].text, "five");
    }
}

TEST_F(ProceduralMaterialTest, RoundTripsThroughItsStoredForm)
{
    ProceduralMaterial* material = NewProcedural();
    EXPECT_EQ(material->GetClassIDVirtual(), 185);
    EXPECT_TRUE(material->IsDerivedFrom(Material::kClassID));
    // The defaults of a fresh object, checked before anything is set or read.
    EXPECT_EQ(material->GetWidth(), 9);
    EXPECT_EQ(material->GetHeight(), 9);
    EXPECT_EQ(material->GetAnimationUpdateRate(), 42);
    EXPECT_EQ(Object::Produce(ProceduralMaterial::kClassID, 0, kMemBaseObject, kCreateObjectDefault), nullptr)
        << "no instance by class ID";

    // The material's own flags come back as written, unlike those of an input.
    material->SetFlags(0x31);
    SubstanceInput input;
    input.name = "brick_size";
    input.value.scalar[2] = 0.5f;
    material->GetInputs().push_back(input);
    // The reference holds just an instance ID and no texture is created, so the test compares the
    // ID without resolving it.
    material->GetTextures().push_back(PPtr<ProceduralTexture>::FromInstanceID(1234));
    ProceduralMaterial* back = NewProcedural();
    ReadObjectBytes(*back, WriteObjectBytes(*material));
    EXPECT_EQ(back->GetFlags(), 0x31u);
    ASSERT_EQ(back->GetInputs().size(), 1u);
    EXPECT_EQ(back->GetInputs()[0].name, "brick_size");
    EXPECT_EQ(back->GetInputs()[0].value.scalar[2], 0.5f);
    ASSERT_EQ(back->GetTextures().size(), 1u);
    EXPECT_EQ(back->GetTextures()[0].GetInstanceID(), 1234);
}

TEST_F(ProceduralMaterialTest, InstancingClonesTheProceduralPartWithItsOwnFlags)
{
    // The copy loses the bits 0x22 and gains 0x88. From 0xFF, removing 0x22 leaves 0xDD, which
    // already contains 0x88; from 0x22 nothing is left, so the result is 0x88 alone.
    const struct
    {
        uint32_t flags, cloned;
    } kCases[] = {{0xFF, 0xDD}, {0, 0x88}, {0x22, 0x88}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.flags);
        ProceduralMaterial* shared = NewProcedural();
        shared->SetName("Bricks");
        shared->SetFlags(c.flags);
        shared->SetSubstancePackage(PPtr<SubstanceArchive>::FromInstanceID(88));
        SubstanceInput input;
        input.name = "mortar";
        shared->GetInputs().push_back(input);
        Object* renderer = NewProcedural();
        // Called through the base class with a procedural material; the copy must still have the
        // derived type.
        Material* instance = Material::GetInstantiatedMaterial(shared, renderer, false);
        ASSERT_NE(instance, nullptr);
        objects.push_back(instance);
        // Stops the test if the class is wrong, because the cast on the next line does no check of
        // its own.
        ASSERT_EQ(instance->GetClassIDVirtual(), ProceduralMaterial::kClassID);
        auto* copy = static_cast<ProceduralMaterial*>(instance);
        EXPECT_EQ(copy->GetFlags(), c.cloned);
        EXPECT_EQ(copy->GetSubstancePackage().GetInstanceID(), 88);
        ASSERT_EQ(copy->GetInputs().size(), 1u);
        // Changes the source after the copy was made. If the two shared their inputs, the copy
        // would show the new name.
        shared->GetInputs()[0].name = "changed";
        EXPECT_EQ(copy->GetInputs()[0].name, "mortar") << "a deep copy";
        EXPECT_STREQ(copy->GetName(), "Bricks (Instance)") << "the material part is filled as for any material";
        EXPECT_EQ(copy->GetInstanceOwner(), renderer->GetInstanceID());
    }
}
} // namespace
