// Texture upload, read-back and sampler parameters of the OpenGL ES 1.1
// device over the recording GL fake: the GL form or fallback of each
// format, software decoding and its refusals, mip skipping and the size
// limit, sub-rectangles, and the read-back rectangle checks.

#include "GLESTestSupport.h"
#include "Runtime/Graphics/Image.h"

using Texts = std::vector<std::string>;

namespace
{

// Keeps the upload calls in the order they were made. The two searches cover different names:
// glCompressedTexImage2D contains TexImage2D and so is caught by the first, while glTexSubImage2D
// does not and needs the second.
Texts UploadCalls(const RecordingGL& gl)
{
    Texts uploads;
    for (const std::string& call : gl.GetCallTexts())
    {
        if (call.find("TexImage2D") != std::string::npos || call.find("TexSubImage2D") != std::string::npos)
            uploads.push_back(call);
    }
    return uploads;
}
} // namespace

class TexturesGLESTest : public RecordingDeviceTest
{
protected:
    // Uploads and returns what the console printed.
    std::string Upload(TextureFormat format, int width, int height, int mipCount, int skip, int dataSize = -1)
    {
        // A negative dataSize asks for exactly the bytes of the whole chain: the offset just past
        // the last level is the sum of all levels. For 4 x 4 RGBA32 with two levels that is 64 +
        // 16 = 80. The tests of short data pass their own size instead.
        const int size = dataSize >= 0 ? dataSize : CalculateMipMapOffset(width, height, format, mipCount);
        // At least one byte is allocated because data() of an empty vector may be null, while the
        // device is still told the real size.
        std::vector<uint8_t> data(static_cast<size_t>(std::max(size, 1)), 0x7F);
        // Several tests upload more than once on one device, so the record and the log are emptied
        // here and the checks that follow see this upload alone.
        gl.ClearCalls();
        log.Clear();
        // GoogleTest allows one stdout capture at a time, so nothing between this line and
        // GetCapturedStdout may return early.
        testing::internal::CaptureStdout();
        device->UploadTexture2D(TextureID(9), kTexDim2D, data.data(), size, width, height, format, mipCount, true,
                                skip, 0, 0);
        return testing::internal::GetCapturedStdout();
    }
};

// Each row builds a device with its own extension string and uploads one square level. A row with
// an empty upload list expects a refusal, which must leave an error in the log and no texture call
// at all.
TEST_F(TexturesGLESTest, EachFormatUploadsInItsGLFormOrItsFallback)
{
    // These texts end in a newline and are compared as the start of the console output, so an
    // error logged after the warning does not disturb the match.
    const std::string dxtWarning = "WARNING: DXT texture format is not supported, decompressing texture\n";
    const std::string pvrtcWarning = "WARNING: PVRTC texture format is not supported, decompressing texture\n";
    const std::string etcWarning = "WARNING: ETC texture format is not supported, decompressing texture\n";
    const struct
    {
        const char* name;
        const char* extensions;
        TextureFormat format;
        // The side of the square in texels. The compressed rows expect the byte size that follows
        // from it: DXT1 takes 8 bytes per 4 x 4 block, and PVRTC at 4 bits a texel takes 8 * 8 / 2
        // = 32 bytes.
        int size;
        std::string printed;
        Texts uploads;
        Texts errors;
    } cases[] = {
        {"RGBA32", "", kTexFormatRGBA32, 4, "",
         {GLCallText("glTexImage2D", GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, kAnyPointer)},
         {}},
        {"RGB16", "", kTexFormatRGB16, 4, "",
         {GLCallText("glTexImage2D", GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, kAnyPointer)},
         {}},
        {"ARGB32 becomes RGBA32", "", kTexFormatARGB32, 4, "",
         {GLCallText("glTexImage2D", GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, kAnyPointer)},
         {}},
        {"Single16 becomes Alpha8", "", kTexFormatSingle16, 4, "",
         {GLCallText("glTexImage2D", GL_TEXTURE_2D, 0, GL_ALPHA, 4, 4, 0, GL_ALPHA, GL_UNSIGNED_BYTE, kAnyPointer)},
         {}},
        {"RGB24Alt becomes RGB24", "", kTexFormatRGB24Alt, 4, "",
         {GLCallText("glTexImage2D", GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, kAnyPointer)},
         {}},
        {"BGRA32 in the extension's form", "", kTexFormatBGRA32, 4, "",
         {GLCallText("glTexImage2D", GL_TEXTURE_2D, 0, GL_BGRA_EXT, 4, 4, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                     kAnyPointer)},
         {}},
        {"DXT1 with the extension", "GL_EXT_texture_compression_dxt1", kTexFormatDXT1, 4, "",
         {GLCallText("glCompressedTexImage2D", GL_TEXTURE_2D, 0, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 4, 4, 0, 8,
                     kAnyPointer)},
         {}},
        {"PVRTC with the extension", "GL_IMG_texture_compression_pvrtc", kTexFormatPVRTC4RGBA, 8, "",
         {GLCallText("glCompressedTexImage2D", GL_TEXTURE_2D, 0, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 8, 8, 0, 32,
                     kAnyPointer)},
         {}},
        {"PVRTC decoded without it", "", kTexFormatPVRTC4RGBA, 8, pvrtcWarning,
         {GLCallText("glTexImage2D", GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, kAnyPointer)},
         {}},
        // The decoder cannot decode these: nothing is uploaded from a buffer
        // it never wrote.
        {"DXT5 without S3TC", "GL_EXT_texture_compression_dxt1", kTexFormatDXT5, 2, dxtWarning, {},
         {"Format not supported: 12!"}},
        {"ETC1 without the extension", "", kTexFormatETC1RGB, 4, etcWarning, {}, {"Format not supported: 34!"}},
        {"float pixels have no conversion", "", kTexFormatARGB128F, 4, "", {}, {"Format not supported: 6!"}},
        {"no such format", "", static_cast<TextureFormat>(25), 4, "", {}, {"Format not supported: 25!"}},
        {"a negative format, named signed", "", static_cast<TextureFormat>(-3), 4, "", {},
         {"Format not supported: -3!"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The extension string decides between the compressed form and decoding, so a device
        // cannot be shared between rows. The last number is the largest texture size, 2048 here,
        // which no row comes near.
        CreateDevice({c.extensions, "Fake", 2, 2048});
        // The console also carries the logged errors: look for the warning.
        const std::string printed = Upload(c.format, c.size, c.size, 1, 0);
        // Without an expected warning the output need not be empty, since a refused format also
        // prints its error. Only the word WARNING must be absent.
        if (c.printed.empty())
            EXPECT_EQ(printed.find("WARNING"), std::string::npos) << printed;
        else
            EXPECT_EQ(printed.rfind(c.printed, 0), 0u) << printed;
        EXPECT_EQ(UploadCalls(gl), c.uploads);
        EXPECT_EQ(Errors(), c.errors);
        // The texture is bound on unit 0 by its engine ID, with packed rows.
        EXPECT_TRUE(Called(GLCallText("glBindTexture", GL_TEXTURE_2D, 9)));
        // GL's default alignment of 4 would expect padded rows: a 2 texel wide RGB24 row has 6
        // bytes, and GL would step 8. This and the bind are checked for refused formats as well.
        EXPECT_TRUE(Called(GLCallText("glPixelStorei", GL_UNPACK_ALIGNMENT, 1)));
    }
}

// Covers the two reasons to leave out leading levels, the skip asked for and the device's size
// limit, and how the remaining source levels are renumbered from GL level 0.
TEST_F(TexturesGLESTest, SkippedLevelsAndTheSizeLimit)
{
    // Mip count 10 with 2 skipped: source levels 2 to 9 become GL levels 0
    // to 7, and the maximum level is still 9.
    CreateDevice({"GL_APPLE_texture_max_level", "Fake", 2, 2048});
    // 512 shifted right by 2 is 128, the size of the first level that goes up.
    Upload(kTexFormatRGBA32, 512, 512, 10, 2);
    EXPECT_TRUE(Called(GLCallText("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL_APPLE, 9)));
    Texts expected;
    // The size halves from 128 through 64, 32, 16, 8, 4 and 2 to 1, which makes exactly eight
    // levels.
    for (int level = 0, size = 128; level < 8; ++level, size /= 2)
        expected.push_back(GLCallText("glTexImage2D", GL_TEXTURE_2D, level, GL_RGBA, size, size, 0, GL_RGBA,
                                      GL_UNSIGNED_BYTE, kAnyPointer));
    EXPECT_EQ(UploadCalls(gl), expected);

    // Levels larger than the device takes are left out and the first that
    // fits is GL level 0, so the chain stays complete; a quality skip that
    // reaches further decides. A skip beyond the chain keeps its last level.
    CreateDevice({"", "Fake", 2, 64});
    // Level 0 is 128 wide and over the limit of 64, so source level 1 (64 x 16) becomes GL level 0
    // and source level 2 (32 x 8) becomes GL level 1. The larger side decides, as the height of 32
    // alone would have fitted.
    Upload(kTexFormatRGB24, 128, 32, 3, 0);
    EXPECT_EQ(UploadCalls(gl),
              (Texts{GLCallText("glTexImage2D", GL_TEXTURE_2D, 0, GL_RGB, 64, 16, 0, GL_RGB, GL_UNSIGNED_BYTE, kAnyPointer),
                     GLCallText("glTexImage2D", GL_TEXTURE_2D, 1, GL_RGB, 32, 8, 0, GL_RGB, GL_UNSIGNED_BYTE, kAnyPointer)}));
    // The limit alone would drop one level and the skip drops two. The larger of the two counts,
    // not their sum, so one level is left.
    Upload(kTexFormatRGB24, 128, 32, 3, 2);
    EXPECT_EQ(UploadCalls(gl),
              (Texts{GLCallText("glTexImage2D", GL_TEXTURE_2D, 0, GL_RGB, 32, 8, 0, GL_RGB, GL_UNSIGNED_BYTE, kAnyPointer)}));
    Upload(kTexFormatRGB24, 128, 32, 1, 0);
    EXPECT_EQ(UploadCalls(gl), Texts{}) << "a single level too large has nothing to fall back on";
    // Two levels and a skip of 5: the skip is cut to 1, and the 4 x 4 level still goes up.
    Upload(kTexFormatRGB24, 8, 8, 2, 5);
    EXPECT_EQ(UploadCalls(gl),
              (Texts{GLCallText("glTexImage2D", GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, kAnyPointer)}));

    // No GL level past log2 of the largest size: a chain longer than its
    // size needs stops at the 1 x 1 level of a 4 x 4 limit.
    CreateDevice({"", "Fake", 2, 4});
    Upload(kTexFormatAlpha8, 4, 4, 5, 0);
    // log2 of 4 is 2, so GL levels 0, 1 and 2 are filled and the last two of the five source
    // levels are dropped.
    EXPECT_EQ(UploadCalls(gl).size(), 3u);
}

// The length is checked level by level, just before each one is used, so levels that came before
// the shortage have already reached GL.
TEST_F(TexturesGLESTest, DataShorterThanItsLevelsStopsTheUpload)
{
    // Two levels of 4 x 4 and 2 x 2 RGBA32 need 80 bytes.
    Upload(kTexFormatRGBA32, 4, 4, 2, 0, 79);
    EXPECT_EQ(UploadCalls(gl).size(), 1u);
    EXPECT_EQ(Errors(), Texts{"Texture data is too short: level 1 needs 16 bytes, 15 are left"});
    // A short PVRTC level is refused before the decoder reads it.
    Upload(kTexFormatPVRTC4RGB, 8, 8, 1, 0, 31);
    EXPECT_EQ(UploadCalls(gl), Texts{});
    EXPECT_EQ(Errors(), Texts{"Texture data is too short: level 0 needs 32 bytes, 31 are left"});
}

// All rows update the same 2 x 2 rectangle at (2, 3) of mip level 1, so the GL arguments differ
// only in format and type.
TEST_F(TexturesGLESTest, SubRectanglesGoStraightOrThroughTheirFallback)
{
    // 64 bytes cover the largest dataSize in the table. The rows that claim less still point at
    // valid memory.
    std::vector<uint8_t> pixels(64, 0x40);
    const struct
    {
        const char* name;
        TextureFormat format;
        // Counted in the source format, before any conversion: four Single16 texels are 8 bytes
        // although only 4 alpha bytes reach GL. The compressed row passes plenty of data, so its
        // refusal comes from the format and not from the length.
        int dataSize;
        Texts uploads;
        Texts errors;
    } cases[] = {
        {"RGBA32 as it is", kTexFormatRGBA32, 16,
         {GLCallText("glTexSubImage2D", GL_TEXTURE_2D, 1, 2, 3, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, kAnyPointer)},
         {}},
        {"RGB16 as it is", kTexFormatRGB16, 8,
         {GLCallText("glTexSubImage2D", GL_TEXTURE_2D, 1, 2, 3, 2, 2, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, kAnyPointer)},
         {}},
        {"ARGB32 converted", kTexFormatARGB32, 16,
         {GLCallText("glTexSubImage2D", GL_TEXTURE_2D, 1, 2, 3, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, kAnyPointer)},
         {}},
        {"Single16 converted", kTexFormatSingle16, 8,
         {GLCallText("glTexSubImage2D", GL_TEXTURE_2D, 1, 2, 3, 2, 2, GL_ALPHA, GL_UNSIGNED_BYTE, kAnyPointer)},
         {}},
        {"short data", kTexFormatRGBA32, 15, {}, {"Texture data is too short: level 1 needs 16 bytes, 15 are left"}},
        {"compressed", kTexFormatPVRTC4RGB, 64, {},
         {"Sub-rectangle updates of compressed textures are not supported (format 32)"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        gl.ClearCalls();
        log.Clear();
        device->UploadTextureSubData2D(TextureID(9), pixels.data(), c.dataSize, 1, 2, 3, 2, 2, c.format, 0);
        EXPECT_EQ(UploadCalls(gl), c.uploads);
        EXPECT_EQ(Errors(), c.errors);
    }
}

// The return value and the glReadPixels calls are checked together: a refused rectangle must
// return false without having read anything.
TEST_F(TexturesGLESTest, ReadbackChecksTheRectangleAndConvertsWhatGLCannotRead)
{
    Image rgba(8, 8, kTexFormatRGBA32);
    Image rgb(8, 8, kTexFormatRGB24);
    Image rgb16(8, 8, kTexFormatRGB16);
    const struct
    {
        const char* name;
        Image& image;
        // x and y are the corner read from the framebuffer, destX and destY the corner written in
        // the 8 x 8 image. The destination has to fit whole: rows 4 to 7 are accepted for a height
        // of 4 at destY 4, while 5 + 4 = 9 columns are not.
        int x, y, width, height, destX, destY;
        // The format the fake reports as its preferred read format. It is 0 in the rows whose
        // outcome does not depend on it.
        GLint readFormat;
        bool result;
        Texts reads;
    } cases[] = {
        {"RGBA32 straight in", rgba, 0, 0, 8, 8, 0, 0, 0, true,
         {GLCallText("glReadPixels", 0, 0, 8, 8, GL_RGBA, GL_UNSIGNED_BYTE, kAnyPointer)}},
        {"RGB24 when GL reads RGB", rgb, 2, 3, 8, 4, 0, 4, GL_RGB, true,
         {GLCallText("glReadPixels", 2, 3, 8, 4, GL_RGB, GL_UNSIGNED_BYTE, kAnyPointer)}},
        {"RGB24 through RGBA", rgb, 0, 0, 8, 8, 0, 0, GL_RGBA, true,
         {GLCallText("glReadPixels", 0, 0, 8, 8, GL_RGBA, GL_UNSIGNED_BYTE, kAnyPointer)}},
        // A narrower rectangle goes through a buffer to keep the image's row pitch.
        {"RGB24 narrower than the image", rgb, 0, 0, 4, 4, 2, 2, GL_RGB, true,
         {GLCallText("glReadPixels", 0, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, kAnyPointer)}},
        {"larger than the image", rgba, 0, 0, 9, 8, 0, 0, 0, false, {}},
        {"past the right edge", rgba, 0, 0, 4, 4, 5, 0, 0, false, {}},
        {"negative destination", rgba, 0, 0, 4, 4, 0, -1, 0, false, {}},
        {"empty", rgba, 0, 0, 0, 4, 0, 0, 0, false, {}},
        {"a format it cannot read into", rgb16, 0, 0, 4, 4, 0, 0, 0, false, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The device is not rebuilt between rows, so it has to take the new answer into account at
        // each read-back.
        gl.SetIntegers(GL_IMPLEMENTATION_COLOR_READ_FORMAT_OES, {c.readFormat});
        gl.SetIntegers(GL_IMPLEMENTATION_COLOR_READ_TYPE_OES, {GL_UNSIGNED_BYTE});
        gl.ClearCalls();
        EXPECT_EQ(device->ReadbackImage(c.image, c.x, c.y, c.width, c.height, c.destX, c.destY), c.result);
        Texts reads;
        for (const std::string& call : Calls())
        {
            // Other GL calls may surround the read, so only those starting with glReadPixels are
            // compared.
            if (call.rfind("glReadPixels", 0) == 0)
                reads.push_back(call);
        }
        EXPECT_EQ(reads, c.reads);
    }
}

// Wrap and magnification follow from their own setting alone, while the minification filter
// depends on both the filter mode and whether the texture has mip maps.
TEST_F(TexturesGLESTest, SamplerParametersPerFilterWrapAndMipMaps)
{
    // The anisotropy parameter belongs to this extension, and each row below expects it to be set.
    CreateDevice({"GL_EXT_texture_filter_anisotropic", "Fake", 2, 2048});
    const struct
    {
        TextureFilterMode filter;
        TextureWrapMode wrap;
        // Without mip maps the minification filter must be one that reads level 0 only. GL treats
        // a texture with a mip map filter and an unfilled chain as incomplete and does not sample
        // it.
        bool mips;
        GLint wrapMode, mag, min;
    } cases[] = {
        {kTexFilterNearest, kTexWrapRepeat, false, GL_REPEAT, GL_NEAREST, GL_NEAREST},
        {kTexFilterBilinear, kTexWrapClamp, false, GL_CLAMP_TO_EDGE, GL_LINEAR, GL_LINEAR},
        {kTexFilterNearest, kTexWrapRepeat, true, GL_REPEAT, GL_NEAREST, GL_NEAREST_MIPMAP_NEAREST},
        {kTexFilterBilinear, kTexWrapRepeat, true, GL_REPEAT, GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST},
        {kTexFilterTrilinear, kTexWrapClamp, true, GL_CLAMP_TO_EDGE, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.filter << " " << c.wrap << " " << c.mips);
        gl.ClearCalls();
        // An anisotropy of 16 is requested so that the clamp has something to cut.
        device->SetTextureParams(TextureID(3), kTexDim2D, c.filter, c.wrap, 16, c.mips, 0);
        // The anisotropy is clamped to the device's maximum (1 here).
        EXPECT_TRUE(Called(GLCallText("glTexParameterf", GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 1.0f)));
        EXPECT_TRUE(Called(GLCallText("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, c.wrapMode)));
        EXPECT_TRUE(Called(GLCallText("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, c.wrapMode)));
        EXPECT_TRUE(Called(GLCallText("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, c.mag)));
        EXPECT_TRUE(Called(GLCallText("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, c.min)));
    }
}

// The device remembers the texture of each unit and leaves out a bind that would change nothing.
// Deletion must clear that memory, or the last SetTexture would be skipped and the unit would draw
// without a texture.
TEST_F(TexturesGLESTest, DeletingATextureForgetsItOnEveryUnit)
{
    device->SetTexture(0, TextureID(5), kTexDim2D);
    // Unit 1 is set last and checked after the deletion, so its remembered texture is the one that
    // must have been cleared.
    device->SetTexture(1, TextureID(5), kTexDim2D);
    device->DeleteTexture(TextureID(5));
    gl.ClearCalls();
    // The unit binds the name again: GL unbound it with the deletion.
    device->SetTexture(1, TextureID(5), kTexDim2D);
    EXPECT_TRUE(Called(GLCallText("glBindTexture", GL_TEXTURE_2D, 5)));
}
