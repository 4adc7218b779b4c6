// The built-in textures: their texels, slots, texel vectors and default IDs
// per dimension on the device kinds.

#include "External/shaderlang/Library/bindabletexture.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "TextureTestSupport.h"

namespace
{

class BuiltinTexturesTest : public TextureDeviceTest
{
protected:
    // The order matters: the built-in pointers are forgotten before their textures are deleted,
    // and the base class is torn down last, after the textures are gone.
    void TearDown() override
    {
        ForgetBuiltinTextures();
        std::vector<Object*> textures;
        Object::FindObjectsDerivedFrom(Texture::kClassID, &textures, false);
        for (Object* texture : textures)
            DeleteObject(texture);
        TextureDeviceTest::TearDown();
    }

    // Goes from the slot to the texture ID stored on the device and then searches the live
    // textures for the object with that ID. Returns null when none has it. The cast holds for
    // slots with 2D textures, the ones asked for here.
    const Texture2D* SlotTexture(int slot)
    {
        const TextureID id = device->GetBuiltinParamValues().GetTextureParam(slot).texture;
        std::vector<Object*> textures;
        Object::FindObjectsDerivedFrom(Texture::kClassID, &textures, false);
        for (Object* object : textures)
        {
            if (static_cast<Texture*>(object)->GetTextureID() == id)
                return static_cast<Texture2D*>(object);
        }
        return nullptr;
    }
};

std::vector<uint8_t> Texel(const Texture2D& texture, int x, int y)
{
    // Rows follow each other without padding, so texel (x, y) starts at (y * width + x) * bytes.
    // The coordinates are not checked, and the format must have a whole number of bytes per pixel.
    const int bytes = GetBytesPerPixel(texture.GetTextureFormat());
    const uint8_t* p = texture.GetImageData() + (y * texture.GetWidth() + x) * bytes;
    return std::vector<uint8_t>(p, p + bytes);
}

TEST_F(BuiltinTexturesTest, TexelsSlotsAndVectors)
{
    // Has to come before the textures are made, because the format of the attenuation texture is
    // chosen then.
    GetGraphicsCaps().supportsTextureFormat[kTexFormatSingle16] = false;
    InitializeBuiltinTextures();
    const struct
    {
        const char* name;
        // The slot is where the texture is bound, and vector is the index of the parameter that
        // holds its size.
        int slot, vector, x, y;
        std::vector<uint8_t> texel;
        int wrap;
    } cases[] = {
        {"bump", kShaderTexBump, 70, 1, 1, {127, 127, 255, 127}, 0},
        {"white", kShaderTexWhite, 63, 3, 3, {255, 255, 255, 255}, 0},
        {"black", kShaderTexBlack, 64, 0, 0, {0, 0, 0, 0}, 0},
        {"lightmap is black", kShaderTexOrvexLightmapThird, 74, 0, 0, {0, 0, 0, 0}, 0},
        {"red", kShaderTexRed, 65, 2, 2, {255, 0, 0, 0}, 0},
        {"grey", kShaderTexGrey, 67, 0, 0, {127, 127, 127, 127}, 0},
        {"ramp", kShaderTexGrayscaleRamp, 68, 200, 1, {200, 200, 200, 200}, 1},
        {"ramp by its other name", kShaderTexGreyscaleRamp, 69, 13, 0, {13, 13, 13, 13}, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Texture2D* texture = SlotTexture(c.slot);
        ASSERT_NE(texture, nullptr);
        // In the ramp a texel equals its x, so x = 200 gives 200 in each of the four bytes. The
        // two ramp cases read different rows to show that the value does not depend on y.
        EXPECT_EQ(Texel(*texture, c.x, c.y), c.texel);
        EXPECT_EQ(texture->GetSettings().m_WrapMode, c.wrap);
        EXPECT_EQ(texture->GetObjectFlags(), 13);
        const Vector4f& size = device->GetBuiltinParamValues().GetVectorParam(c.vector);
        // The vector holds the width in z and its reciprocal in x, so a texture 4 wide would give
        // 4 and 0.25.
        EXPECT_EQ(size.z, static_cast<float>(texture->GetGLWidth()));
        EXPECT_EQ(size.x, 1.0f / texture->GetGLWidth());
    }
    const Texture2D* halo = GetHaloFalloffTexture();
    ASSERT_NE(halo, nullptr);
    // The halo is full at its centre and has faded to nothing at the corner, in one byte per
    // texel.
    EXPECT_EQ(Texel(*halo, 32, 32), std::vector<uint8_t>{255});
    EXPECT_EQ(Texel(*halo, 0, 0), std::vector<uint8_t>{0});
    const Texture2D* attenuation = GetLightAttenuationTexture();
    ASSERT_NE(attenuation, nullptr);
    EXPECT_EQ(attenuation->GetTextureFormat(), kTexFormatAlpha8) << "ES 1.1 has no 16-bit single channel";
    // The falloff runs along x from 255 at the first texel to 0 at texel 1023.
    EXPECT_EQ(Texel(*attenuation, 0, 0), std::vector<uint8_t>{255});
    EXPECT_EQ(Texel(*attenuation, 1023, 0), std::vector<uint8_t>{0});
    EXPECT_EQ(GetWhiteTexture(), SlotTexture(kShaderTexWhite));
    EXPECT_EQ(GetBlackTextureID(), device->GetBuiltinParamValues().GetTextureParam(kShaderTexBlack).texture);

    // Once only.
    const size_t uploads = device->uploads.size();
    InitializeBuiltinTextures();
    EXPECT_EQ(device->uploads.size(), uploads);
}

TEST_F(BuiltinTexturesTest, DefaultTextureIDsFollowTheDeviceCapabilities)
{
    const struct
    {
        const char* name;
        bool cube, threeD;
    } cases[] = {{"ES 1.1", false, false}, {"ES 2.0", true, false}, {"with 3D textures", true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set before initialization, which decides from these flags which of the textures to
        // create.
        GetGraphicsCaps().hasCubeMaps = c.cube;
        GetGraphicsCaps().has3DTextures = c.threeD;
        InitializeBuiltinTextures();
        EXPECT_TRUE(GetDefaultTextureID(2).IsValid());
        // Dimension 5 shares the 2D default, while 4 follows cube map support and 3 follows 3D
        // texture support.
        EXPECT_EQ(GetDefaultTextureID(5), GetDefaultTextureID(2));
        EXPECT_EQ(GetDefaultTextureID(4).IsValid(), c.cube);
        EXPECT_EQ(GetDefaultTextureID(3).IsValid(), c.threeD);
        // The shader library has its own lookup, which must return the same IDs as the engine's.
        EXPECT_EQ(ShaderLang::GetDefaultTextureID(4), GetDefaultTextureID(4));
        EXPECT_EQ(GetDitherMaskTexture() != nullptr, c.threeD);
        if (Texture3D* dither = GetDitherMaskTexture())
        {
            const uint8_t* slices = dither->GetImageData();
            // The size of one slice in bytes, used as the step from slice to slice in the volume.
            const int slice = dither->GetCompleteImageSize();
            // Texel 2 of the pattern is 3: on from slice 4; slice 15 is slice 0's complement.
            EXPECT_EQ(slices[3 * slice + 2], 0);
            // A texel is on when its pattern value is below the slice number: 3 < 3 is false and 3
            // < 4 is true.
            EXPECT_EQ(slices[4 * slice + 2], 255);
            EXPECT_EQ(slices[15 * slice + 0], 255);
            // Slice 7 has this texel on, since 3 < 7, so its complement has it off. The pairs add
            // up to 15, as in 7 + 8 and 0 + 15.
            EXPECT_EQ(slices[8 * slice + 2], 0) << "the complement of slice 7";
        }
        // Initialization happens once, so the textures must be forgotten before the next set of
        // capabilities can take effect. The SetUp that follows leaves a live device for the next
        // pass and, after the last one, for the framework's own TearDown.
        TearDown();
        SetUp();
    }
}
} // namespace
