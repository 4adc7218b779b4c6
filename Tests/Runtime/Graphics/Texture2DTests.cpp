// Texture2D: allocation limits, the image block, non-power-of-two uploads,
// readable rules, pixel access, the loading thread's queue, and files that
// lie about their pixels.

#include <cstring>

#include "External/shaderlang/Library/texenv.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/ImageLimits.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "TextureTestSupport.h"

namespace
{

using Texture2DTest = TextureDeviceTest;

// Each refused row breaks one rule: a width one above 10000, a negative height, or a format
// outside the valid set. The last two rows are accepted, and 10000 x 1 shows that the limit itself
// is still allowed.
TEST_F(Texture2DTest, AllocateImageRefusesBadSizesAndFormatsAndKeepsTheOldImage)
{
    const struct
    {
        int width, height, format;
        const char* message;
        bool allocates;
    } cases[] = {
        {10001, 4, kTexFormatRGBA32, "Texture has out of range widht / height", false},
        {4, -1, kTexFormatRGBA32, "Texture has out of range widht / height", false},
        {4, 4, 21, "TextureFormat is invalid!", false},
        {4, 4, 0, "TextureFormat is invalid!", false},
        {4, 4, kTexFormatBGRA32, nullptr, true},
        {10000, 1, kTexFormatAlpha8, nullptr, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " format " + std::to_string(c.format));
        Texture2D* texture = NewTexture();
        // A refusal needs an earlier image to keep. The checks below would prove nothing on an
        // empty texture.
        ASSERT_TRUE(texture->AllocateImage(2, 2, kTexFormatRGB24, 0, 1));
        LogRecorder log;
        EXPECT_EQ(texture->AllocateImage(c.width, c.height, c.format, 0, 1), c.allocates);
        // The whole list is compared, so a refusal logs exactly one message and a success logs
        // none.
        EXPECT_EQ(LoggedTexts(log), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        if (!c.allocates)
        {
            EXPECT_EQ(texture->GetWidth(), 2);
            EXPECT_EQ(texture->GetTextureFormat(), kTexFormatRGB24);
        }
        DeleteObject(texture);
    }
}

TEST_F(Texture2DTest, ANewImageIsZeroed)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->AllocateImage(64, 64, kTexFormatRGBA32, Texture2D::kMipMapFlag, 1));
    const int size = texture->GetCompleteImageSize();
    // The chain runs from 64 x 64 to 1 x 1: 4096 + 1024 + 256 + 64 + 16 + 4 + 1 = 5461 pixels of
    // four bytes, which is 21844.
    EXPECT_EQ(size, 21844);
    for (int i = 0; i < size; ++i)
        ASSERT_EQ(texture->GetImageData()[i], 0) << "byte " << i;
    DeleteObject(texture);
}

// A 100 x 60 mip-mapped texture: 7 data levels, 8 uploaded levels of 128 x 64.
TEST_F(Texture2DTest, NonPowerOfTwoUploadsScaledAndPaddedCopies)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->AllocateImage(100, 60, kTexFormatRGBA32, Texture2D::kMipMapFlag, 1));
    // The data chain halves the real size, rounding down: 100, 50, 25, 12, 6, 3, 1. The uploaded
    // chain halves 128 instead, which takes one level more.
    EXPECT_EQ(texture->GetDataMipCount(), 7);
    EXPECT_EQ(texture->GetGLMipCount(), 8);
    uint8_t* pixels = texture->GetImageData();
    for (int y = 0; y < 60; ++y)
    {
        for (int x = 0; x < 100; ++x)
        {
            // Each pixel holds its own column and row, so a texel in the upload tells which source
            // pixel it came from. Both values fit in a byte, as they stay below 100.
            uint8_t* p = pixels + (y * 100 + x) * 4;
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = 7;
            p[3] = 255;
        }
    }
    // Only level 0 was written above, so the smaller levels have to be rebuilt before the upload.
    texture->RebuildMipMapsAndUpload();
    // The order matters to the checks below: the scaled copy is recorded first and the padded one
    // second.
    ASSERT_EQ(device->uploads.size(), 2u);
    const RecordedUpload& scaled = device->uploads[0];
    const RecordedUpload& padded = device->uploads[1];
    EXPECT_EQ(scaled.texture, texture->GetTextureID());
    EXPECT_EQ(padded.texture, texture->GetPaddedTextureIDAlways());
    EXPECT_EQ(texture->GetPaddedTextureID(), texture->GetPaddedTextureIDAlways());
    for (const RecordedUpload* upload : {&scaled, &padded})
    {
        EXPECT_EQ(upload->width, 128);
        EXPECT_EQ(upload->height, 64);
        EXPECT_EQ(upload->mipCount, 8);
        EXPECT_EQ(upload->dataSize, CalculateMipMapsSize(128, 64, kTexFormatRGBA32));
        EXPECT_TRUE(upload->fullUpload);
    }
    // Reads level 0 of the padded copy, which starts at byte 0 with rows of 128 texels. Texel
    // (127, 20) lies past the 100 source columns, so it must equal source pixel (99, 20).
    auto texel = [&](int x, int y) { return std::vector<uint8_t>(&padded.data[(y * 128 + x) * 4], &padded.data[(y * 128 + x) * 4 + 4]); };
    EXPECT_EQ(texel(10, 20), (std::vector<uint8_t>{10, 20, 7, 255}));
    EXPECT_EQ(texel(127, 20), (std::vector<uint8_t>{99, 20, 7, 255})) << "the last column repeats to the right";
    EXPECT_EQ(texel(10, 63), (std::vector<uint8_t>{10, 59, 7, 255})) << "the last row repeats upwards";
    EXPECT_EQ(texel(127, 63), (std::vector<uint8_t>{99, 59, 7, 255}));
    // The texel size follows the uploaded size; a second upload is not a full one.
    EXPECT_FLOAT_EQ(texture->GetTexelSizeX(), 1.0f / 128);
    // This adds one more pair of uploads, at indices 2 and 3, for the same two device textures.
    texture->UploadKeepingMipMaps();
    EXPECT_FALSE(device->uploads[2].fullUpload);
    EXPECT_FALSE(device->uploads[3].fullUpload);

    LogRecorder log;
    ColorRGBAf color;
    // Level 7 is the first one out of range for seven data levels, although the uploaded chain
    // does have a level 7.
    EXPECT_FALSE(texture->GetPixels(0, 0, 1, 1, 7, &color));
    EXPECT_EQ(LoggedTexts(log), std::vector<std::string>{"Invalid mip level"});
    DeleteObject(texture);
    EXPECT_EQ(device->deleted.size(), 2u) << "both device copies go with the texture";
}

// Once the pixels are dropped, two different errors can follow. While the texture is unreadable
// the access is refused by its name, and after it is made readable again the same texture reports
// that it has no data.
TEST_F(Texture2DTest, UnreadableTexturesDropTheirPixelsAfterTheFirstUpload)
{
    Texture2D* texture = NewTexture("Locked");
    ASSERT_TRUE(texture->AllocateImage(4, 4, kTexFormatRGBA32, 0, 1));
    texture->SetIsReadable(false);
    texture->UploadKeepingMipMaps();
    EXPECT_EQ(texture->GetImageData(), nullptr);
    EXPECT_EQ(texture->GetCompleteImageSize(), 0);
    ColorRGBAf color;
    LogRecorder log;
    EXPECT_FALSE(texture->GetPixels(0, 0, 1, 1, 0, &color));
    // The width is 0. The call succeeds even on an unreadable texture and logs nothing, which is
    // why the list below holds only two messages.
    EXPECT_TRUE(texture->GetPixels(0, 0, 0, 1, 0, &color)) << "an empty block does no work";
    // Making the texture readable again lifts the access check but does not bring the pixels back.
    texture->SetIsReadable(true);
    texture->SetPixels(0, 0, 1, 1, 1, &color);
    EXPECT_EQ(LoggedTexts(log),
              (std::vector<std::string>{"Texture 'Locked' is not readable, the texture memory can not be accessed "
                                        "from scripts. You can make the texture readable in the Texture Import "
                                        "Settings.",
                                        "Texture 'Locked' has no data"}));
    DeleteObject(texture);
}

TEST_F(Texture2DTest, PixelsRoundTripThroughSetAndGet)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->AllocateImage(4, 4, kTexFormatARGB32, 0, 1));
    // The channels are only 0 or 1, which eight bits store exactly, so the colours can be compared
    // for equality after the round trip.
    const ColorRGBAf colors[2] = {ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 1, 0, 0)};
    // The fifth argument is the number of colours passed, two for a 2 x 1 block. GetPixels takes
    // the mip level in that place.
    texture->SetPixels(1, 2, 2, 1, 2, colors);
    ColorRGBAf back[2];
    ASSERT_TRUE(texture->GetPixels(1, 2, 2, 1, 0, back));
    EXPECT_EQ(back[0], colors[0]);
    EXPECT_EQ(back[1], colors[1]);
    // ARGB32 stores alpha first.
    EXPECT_EQ(texture->GetImageData()[(2 * 4 + 1) * 4], 255);
    DeleteObject(texture);
}

// Both batch sizes must behave alike from outside: every queued texture is uploaded once and the
// queue ends empty, whichever way the lock is handled.
TEST_F(Texture2DTest, TheUploadQueueHoldsItsLockOnlyForLargeBatches)
{
    const struct
    {
        int count;
        bool holdsLock;
    } cases[] = {{20, true}, {10, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        std::vector<Texture2D*> textures;
        for (int i = 0; i < c.count; ++i)
        {
            Texture2D* texture = NewTexture();
            // 32 KB each.
            ASSERT_TRUE(texture->AllocateImage(128, 64, kTexFormatRGBA32, 0, 1));
            // The threaded hook only queues the texture. The device sees nothing until
            // UploadPendingTextures runs.
            texture->OnAfterLoadThreaded(kAfterLoadThreaded);
            textures.push_back(texture);
        }
        EXPECT_EQ(Texture2D::GetPendingUploadCount(), c.count);
        // The two batches must fall on either side of the threshold: 20 * 32768 = 655360 bytes is
        // over it and 10 * 32768 = 327680 is not. A change of the threshold beyond these values
        // needs new counts here.
        EXPECT_EQ(c.count * 32768 > Texture2D::kUploadQueueLockThreshold, c.holdsLock);
        // Drops what the previous batch recorded, so that the size below counts this batch alone.
        device->uploads.clear();
        Texture2D::UploadPendingTextures();
        EXPECT_EQ(device->uploads.size(), static_cast<size_t>(c.count));
        EXPECT_EQ(Texture2D::GetPendingUploadCount(), 0);
        // The later main-thread hook of a threaded load does not upload again.
        textures[0]->OnAfterLoad(kAfterLoadThreaded);
        EXPECT_EQ(device->uploads.size(), static_cast<size_t>(c.count));
        for (Texture2D* texture : textures)
            DeleteObject(texture);
    }
}

// The queue refers to textures that can be destroyed before their upload. Destruction has to take
// the entry out, or the next upload would work on a deleted object.
TEST_F(Texture2DTest, ATextureDestroyedInTheQueueLeavesIt)
{
    Texture2D* kept = NewTexture();
    Texture2D* destroyed = NewTexture();
    for (Texture2D* texture : {kept, destroyed})
    {
        ASSERT_TRUE(texture->AllocateImage(4, 4, kTexFormatRGBA32, 0, 1));
        texture->OnAfterLoadThreaded(kAfterLoadThreaded);
    }
    DeleteObject(destroyed);
    EXPECT_EQ(Texture2D::GetPendingUploadCount(), 1);
    Texture2D::UploadPendingTextures();
    ASSERT_EQ(device->uploads.size(), 1u);
    // One upload alone could be the wrong one, so its ID is matched with the surviving texture.
    EXPECT_EQ(device->uploads[0].texture, kept->GetTextureID());
    DeleteObject(kept);
}

TEST_F(Texture2DTest, AFreshTextureWithoutPixelsDoesNotUpload)
{
    Texture2D* texture = NewTexture();
    // No image was allocated, so the load hook has nothing to send and must not create an empty
    // device texture.
    texture->OnAfterLoad(kAfterLoadCreatedInCode);
    EXPECT_TRUE(device->uploads.empty());
    DeleteObject(texture);
}

// The device gets a value worked out from the filter, the texture's own setting and the global
// mode. Mode 0 gives 1 whatever the texture asks for, and so does nearest filtering. Mode 1 takes
// the texture's value up to 16, so 20 becomes 16. Mode 2 raises 4 to 9, but a texture set to 0
// stays at 1.
TEST_F(Texture2DTest, SettingsReachTheDeviceWithTheEffectiveAnisotropy)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->AllocateImage(4, 4, kTexFormatRGBA32, 0, 1));
    const struct
    {
        int filter, aniso, mode, expected;
    } cases[] = {
        {kTexFilterNearest, 4, 1, 1}, {kTexFilterBilinear, 4, 2, 9}, {kTexFilterBilinear, 0, 2, 1},
        {kTexFilterBilinear, 20, 1, 16}, {kTexFilterTrilinear, 4, 0, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        // Writing through GetSettings changes the fields without telling the device, so
        // ApplySettings is needed to send them.
        texture->GetSettings().m_FilterMode = c.filter;
        texture->GetSettings().m_Aniso = c.aniso;
        Texture::SetAnisotropicFiltering(c.mode);
        device->params.clear();
        texture->ApplySettings();
        ASSERT_EQ(device->params.size(), 1u);
        EXPECT_EQ(device->params[0].aniso, c.expected);
    }
    // The mode is shared by all textures and the last row left it at 0.
    Texture::SetAnisotropicFiltering(1);
    // An equal filter mode does not reach the device again.
    device->params.clear();
    // The last row left the filter trilinear, so the first call is a real change and is recorded.
    // The second one sets the same value and adds nothing.
    texture->SetFilterMode(kTexFilterNearest);
    texture->SetFilterMode(kTexFilterNearest);
    EXPECT_EQ(device->params.size(), 1u);
    DeleteObject(texture);
}

// Both limits are stored as given, even though 0 is under the lowest and 17 over the highest value
// that passes without an error.
TEST_F(Texture2DTest, AnisotropyLimitsOutOfRangeAreReportedButKept)
{
    LogRecorder log;
    TextureSettings::SetAnisoLimits(0, 17);
    int minimum = 0, maximum = 0;
    TextureSettings::GetAnisoLimits(minimum, maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 17);
    EXPECT_EQ(LoggedTexts(log), (std::vector<std::string>{"gUserMinAniso < 1", "gUserMaxAniso > 16"}));
    // The limits are static and outlive this test, so valid ones are put back.
    TextureSettings::SetAnisoLimits(1, 16);
}

// The device takes 32 at most: copies start at the first GL level that fits
// and the quality skips only beyond it; without mip maps nothing fits and no
// copy is made.
TEST_F(Texture2DTest, CopiesStartAtTheFirstLevelTheDeviceTakes)
{
    // The 100 x 60 picture is uploaded as 128 x 64. Levels 128 x 64 and 64 x 32 are over 32, so
    // the copy starts at 32 x 16 and keeps 8 - 2 = 6 levels.
    GetGraphicsCaps().maxTextureSize = 32;
    const struct
    {
        const char* name;
        bool mipMaps;
        int quality;
        int uploads, width, height, mipCount, skip;
    } cases[] = {
        {"two levels over", true, 0, 2, 32, 16, 6, 0},
        {"quality within them", true, 1, 2, 32, 16, 6, 0},
        {"quality beyond them", true, 3, 2, 32, 16, 6, 1},
        {"no mip maps", false, 0, 0, 0, 0, 0, 0},
    };
    // The levels dropped for size count towards the quality setting. Quality 1 lies within the two
    // dropped levels and skips none, while quality 3 leaves 3 - 2 = 1 to skip.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        device->uploads.clear();
        Texture::SetTextureQuality(c.quality, false);
        Texture2D* texture = NewTexture();
        ASSERT_TRUE(texture->AllocateImage(100, 60, kTexFormatRGBA32, c.mipMaps ? Texture2D::kMipMapFlag : 0, 1));
        texture->UploadKeepingMipMaps();
        // Two uploads stand for the scaled and the padded copy. This is an ASSERT because with no
        // uploads the loop below would check nothing.
        ASSERT_EQ(device->uploads.size(), static_cast<size_t>(c.uploads));
        for (const RecordedUpload& upload : device->uploads)
        {
            EXPECT_EQ(upload.width, c.width);
            EXPECT_EQ(upload.height, c.height);
            EXPECT_EQ(upload.mipCount, c.mipCount);
            EXPECT_EQ(upload.skipMipLevels, c.skip);
            // The data begins at the first level that fits, so its size is that of a chain from 32
            // x 16 and not from 128 x 64.
            EXPECT_EQ(upload.dataSize, CalculateMipMapsSize(c.width, c.height, kTexFormatRGBA32));
        }
        DeleteObject(texture);
    }
    // The quality is static and would make later tests skip levels.
    Texture::SetTextureQuality(0, false);
}

TEST_F(Texture2DTest, TextureQualitySkipsLevelsAtTheNextUploadOnly)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->AllocateImage(8, 8, kTexFormatRGBA32, Texture2D::kMipMapFlag, 1));
    texture->UploadKeepingMipMaps();
    // The second argument asks for a re-upload of existing textures. With false the new quality
    // waits for each texture's next upload.
    Texture::SetTextureQuality(2, false);
    EXPECT_EQ(device->uploads.size(), 1u) << "without re-upload no texture is touched";
    texture->UploadKeepingMipMaps();
    EXPECT_EQ(device->uploads.back().skipMipLevels, 2);
    // With true the texture is uploaded again inside this call, without a call on the texture
    // itself.
    Texture::SetTextureQuality(0, true);
    EXPECT_EQ(device->uploads.back().skipMipLevels, 0);
    EXPECT_TRUE(device->uploads.back().fullUpload) << "the re-upload is a full one";
    DeleteObject(texture);
}

// A slot and its texture know of each other: setting the texture makes the slot one of its users.
// When the texture goes it clears those slots, or they would be left with a dangling pointer.
TEST_F(Texture2DTest, DestroyingATextureUnlinksTheSlotsShowingIt)
{
    Texture2D* texture = NewTexture();
    ShaderLang::TexEnv slot;
    slot.SetTextureFromObject(texture, nullptr, -1);
    EXPECT_EQ(texture->GetTexEnvUserCount(), 1u);
    DeleteObject(texture);
    EXPECT_EQ(slot.GetTexture(), nullptr);
}

// A face must be square and a power of two: 64 x 32 fails the first rule and 48 x 48 the second,
// each with its own message.
TEST_F(Texture2DTest, CubemapAllocationAndUploadRules)
{
    Cubemap* cube = NewTexture<Cubemap>();
    LogRecorder log;
    EXPECT_FALSE(cube->AllocateImage(64, 32, kTexFormatRGBA32, 0, 1));
    EXPECT_FALSE(cube->AllocateImage(48, 48, kTexFormatRGBA32, 0, 1));
    ASSERT_TRUE(cube->AllocateImage(64, 64, kTexFormatRGBA32, Texture2D::kMipMapFlag, 1));
    EXPECT_EQ(LoggedTexts(log),
              (std::vector<std::string>{"Cubemap faces must be square", "Texture has non-power of two size"}));
    EXPECT_EQ(cube->GetImageCount(), 6);
    // The complete size counts one face with its mip maps, while the upload below carries all six.
    EXPECT_EQ(cube->GetCompleteImageSize(), 21844);

    // Without cube maps (ES 1.1) nothing uploads.
    cube->UploadKeepingMipMaps();
    EXPECT_TRUE(device->cubeUploads.empty());
    EXPECT_FALSE(cube->IsUploaded());
    // The capability is looked at on each upload, so the cube refused above goes through now
    // without a new allocation.
    GetGraphicsCaps().hasCubeMaps = true;
    cube->UploadKeepingMipMaps();
    ASSERT_EQ(device->cubeUploads.size(), 1u);
    EXPECT_EQ(device->cubeUploads[0].dataSize, 6 * 21844);
    // The test never sets the wrap mode; the cube map has it clamped by itself.
    EXPECT_EQ(cube->GetSettings().m_WrapMode, kTexWrapClamp);
    DeleteObject(cube);

    Texture3D* volume = NewTexture<Texture3D>();
    EXPECT_TRUE(volume->AllocateImage(4, 4, kTexFormatAlpha8, 0, 16));
    EXPECT_EQ(volume->GetImageCount(), 16);
    // The depth has to be a power of two as well: 16 slices are accepted, 12 are refused.
    EXPECT_FALSE(volume->AllocateImage(4, 4, kTexFormatAlpha8, 0, 12));
    DeleteObject(volume);
}

// Files ------------------------------------------------------------------------------------

Texture2D* NewPatternTexture(const char* name)
{
    // Makes a 3 x 2 image of three bytes per pixel, 18 bytes in all. The values climb to 170, so
    // every byte is different. The caller deletes the texture.
    Texture2D* texture = NewTexture(name);
    EXPECT_TRUE(texture->AllocateImage(3, 2, kTexFormatRGB24, 0, 1));
    for (int i = 0; i < 18; ++i)
        texture->GetImageData()[i] = static_cast<uint8_t>(i * 10);
    texture->GetSettings().m_FilterMode = kTexFilterTrilinear;
    texture->GetSettings().m_WrapMode = kTexWrapClamp;
    return texture;
}

// Field offsets after the name "Broken" (4 + 8 bytes).
constexpr size_t kWidthOffset = 12;
// The offsets rest on the name's length: six letters are padded to eight, after four bytes of
// length. A name of more than eight letters would move every field.
constexpr size_t kCompleteSizeOffset = 20;
constexpr size_t kFormatOffset = 24;
constexpr size_t kImageCountOffset = 32;
// The pixel bytes follow this count at offset 68.
constexpr size_t kDataCountOffset = 64;

// Overwrites four bytes in place, in the byte order of the machine. The offset must leave four
// bytes before the end, as nothing is checked here.
void PutInt(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    std::memcpy(&bytes[offset], &value, 4);
}

// Every row spoils one thing in a good file, and the size fields are checked against each other
// before the pixels are believed. An image count of 6 would need 6 * 18 = 108 bytes where 18 are
// stored. A width of 5000 would need 5000 * 2 * 3 = 30000 bytes while the stored size stays 18.
TEST_F(Texture2DTest, CorruptFilesAreReportedAndLoadEmpty)
{
    const struct
    {
        const char* name;
        void (*patch)(std::vector<uint8_t>&);
        const char* problem;
    } cases[] = {
        {"short data", [](std::vector<uint8_t>& b) { b.resize(b.size() - 8); },
         "its image data does not hold its images"},
        {"bad format", [](std::vector<uint8_t>& b) { PutInt(b, kFormatOffset, 21); }, "its texture format is invalid"},
        {"negative width", [](std::vector<uint8_t>& b) { PutInt(b, kWidthOffset, -3); },
         "its width or height is out of range"},
        {"lying image count", [](std::vector<uint8_t>& b) { PutInt(b, kImageCountOffset, 6); },
         "its image data does not hold its images"},
        {"lying image size", [](std::vector<uint8_t>& b) { PutInt(b, kCompleteSizeOffset, 4); },
         "its image size does not match its width, height, format and mip maps"},
        {"wider than its bytes", [](std::vector<uint8_t>& b) { PutInt(b, kWidthOffset, 5000); },
         "its image size does not match its width, height, format and mip maps"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Texture2D* texture = NewPatternTexture("Broken");
        std::vector<uint8_t> bytes = WriteObjectBytes(*texture);
        // Guards the offsets above: 64 + 4 + 20 = 88 bytes. If the file form changes, this stops
        // the test before a patch lands in the wrong field.
        ASSERT_EQ(bytes.size(), kDataCountOffset + 4 + 20u) << "18 pixel bytes and their padding";
        ASSERT_EQ(bytes[kDataCountOffset], 18);
        DeleteObject(texture);
        c.patch(bytes);
        Texture2D* back = NewTexture();
        LogRecorder log;
        ReadObjectBytes(*back, bytes);
        const std::vector<std::string> texts = LoggedTexts(log);
        ASSERT_FALSE(texts.empty());
        // Only the last message is compared, so a row may log others before it.
        EXPECT_EQ(texts.back(), std::string("The texture \"Broken\" is corrupted (") + c.problem +
                                    "); it was loaded empty.");
        EXPECT_EQ(back->GetImageData(), nullptr);
        EXPECT_EQ(back->GetWidth(), 0);
        EXPECT_EQ(back->GetImageCount(), 0);
        // A texture that was loaded empty must still get through the load hook and a pixel read
        // without touching missing data.
        back->OnAfterLoad(kAfterLoadFromDisk);
        ColorRGBAf color;
        EXPECT_FALSE(back->GetPixels(0, 0, 1, 1, 0, &color));
        DeleteObject(back);
    }
}

// The image limit holds for a texture read from a file as for a decoded
// one: a packed bundle can hold a huge picture of one colour in a few bytes.
// Over it, the texture loads empty with one error, its pixels skipped; a
// texture the game makes in code is not held to it.
TEST_F(Texture2DTest, ATextureReadOverTheImageLimitLoadsEmpty)
{
    // Its constructor writes to the shared capabilities, so the size limit takes effect as soon as
    // the device is made.
    class PhoneDevice : public TextureRecordingDevice
    {
    public:
        explicit PhoneDevice(int side)
        {
            m_Renderer = kGfxRendererOpenGLES;
            GetGraphicsCaps().maxTextureSize = side;
        }
    };
    Texture2D* texture = NewPatternTexture("Broken");
    const std::vector<uint8_t> bytes = WriteObjectBytes(*texture);
    DeleteObject(texture);
    // The limits are global, so they are saved here and put back after the last row.
    const ImageLimitSettings saved = GetImageLimitSettings();
    const struct
    {
        const char* name;
        int side;
        uint64_t budget;
        const char* problem;
    } cases[] = {
        {"over the budget", 4096, 5, "its size 3 x 2 is more than the 5 pixels an image may have"},
        {"over the device's side", 2, 1000, "its size 3 x 2 has a side over the largest texture of the device (2)"},
    };
    // Each row breaks only one limit. The 3 x 2 picture has 6 pixels against a budget of 5, with a
    // side of 4096 allowed. In the second row the budget of 1000 is ample, but the width 3 is over
    // the side of 2.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The fixture's device pointer is moved along with the installed device, so it does not
        // stay on the replaced one.
        SetGfxDevice(device = new PhoneDevice(c.side));
        ImageLimitSettings settings;
        settings.pixelBudget = c.budget;
        SetImageLimitSettings(settings);
        Texture2D* back = NewTexture();
        LogRecorder log;
        ReadObjectBytes(*back, bytes);
        EXPECT_EQ(LoggedTexts(log), std::vector<std::string>{std::string("The texture \"Broken\" is too large (") +
                                                             c.problem + "); it was loaded empty."});
        EXPECT_EQ(back->GetImageData(), nullptr);
        EXPECT_EQ(back->GetWidth(), 0);
        // The very size refused from the file is accepted here, with the same limits still in
        // force.
        EXPECT_TRUE(back->AllocateImage(3, 2, kTexFormatRGB24, 0, 1)) << "made in code, by the game";
        DeleteObject(back);
    }
    SetImageLimitSettings(saved);
}

TEST_F(Texture2DTest, FileFieldsComeBackAndOutOfRangeSettingsAreClamped)
{
    Texture2D* texture = NewPatternTexture("Pattern");
    // Values outside the enums are written straight into the settings, so that they reach the file
    // unchanged.
    texture->GetSettings().m_FilterMode = 7;
    texture->GetSettings().m_WrapMode = -3;
    const std::vector<uint8_t> bytes = WriteObjectBytes(*texture);
    Texture2D* back = NewTexture();
    ReadObjectBytes(*back, bytes);
    // The settings are brought into range here: filter mode 7 drops to 2, the highest, and wrap
    // mode -3 rises to 0.
    back->CheckConsistency();
    EXPECT_EQ(back->GetWidth(), 3);
    // The stored width stays 3; the uploaded width is the next power of two.
    EXPECT_EQ(back->GetGLWidth(), 4);
    EXPECT_EQ(std::memcmp(back->GetImageData(), texture->GetImageData(), 18), 0);
    EXPECT_EQ(back->GetSettings().m_FilterMode, 2);
    EXPECT_EQ(back->GetSettings().m_WrapMode, 0);
    DeleteObject(texture);
    DeleteObject(back);
}
} // namespace
