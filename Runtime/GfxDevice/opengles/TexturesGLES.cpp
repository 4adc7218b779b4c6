/*
 * Moves pixels between memory and OpenGL ES: it uploads 2D, cube and sub-rectangle textures, sets
 * sampling state and reads the framebuffer back into an image. The upload functions share one
 * path: a format choice checks the static format table against the device caps, then the pixels go
 * to GL as they are, converted by the blitter, or decoded from a compressed format. The 2D and
 * cube uploads then walk their mip chains through one common routine. Uploads and parameter
 * changes bind the texture on unit 0 through the device and leave it bound. Failures are logged
 * and end the call early, so levels already sent stay in GL.
 */
#include "Runtime/GfxDevice/opengles/TexturesGLES.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
constexpr std::array<TextureFormatGLES, kTexFormatLast + 1> MakeTextureFormatTable()
{
    // Value-initialised, so a format without a row below has internal format 0 and fallback 0.
    // ChooseTextureUploadFormat reads that as no GL form and picks RGBA32.
    std::array<TextureFormatGLES, kTexFormatLast + 1> table{};
    table[kTexFormatAlpha8] = {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 0};
    table[kTexFormatARGB16] = {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0};
    table[kTexFormatRGB24] = {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 0};
    table[kTexFormatRGBA32] = {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 0};
    // Internal format 0 with a fallback means GL has no form for this layout: the pixels are
    // converted on the CPU to the fallback format before the upload.
    table[kTexFormatARGB32] = {0, 0, 0, kTexFormatRGBA32};
    table[kTexFormatARGB128F] = {0, 0, 0, kTexFormatRGBA32};
    table[kTexFormatRGB16] = {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 0};
    table[kTexFormatRGB24Alt] = {0, 0, 0, kTexFormatRGB24};
    table[kTexFormatSingle16] = {0, 0, 0, kTexFormatAlpha8};
    // Compressed rows fill in the internal format alone, since glCompressedTexImage2D takes
    // neither a pixel format nor a type.
    table[kTexFormatDXT1] = {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 0, 0, 0};
    table[kTexFormatDXT3] = {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, 0};
    table[kTexFormatDXT5] = {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, 0};
    table[kTexFormatPVRTC2RGB] = {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0, 0, 0};
    table[kTexFormatPVRTC2RGBA] = {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0, 0, 0};
    table[kTexFormatPVRTC4RGB] = {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0, 0, 0};
    table[kTexFormatPVRTC4RGBA] = {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, 0, 0};
    table[kTexFormatETC1RGB] = {GL_ETC1_RGB8_OES, 0, 0, 0};
    // The row of the extension most drivers have; each version has its own
    // (BGRA32Row).
    table[kTexFormatBGRA32] = {GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 0};
    return table;
}
constexpr std::array<TextureFormatGLES, kTexFormatLast + 1> kTextureFormats = MakeTextureFormatTable();
constexpr TextureFormatGLES kNoTextureFormat = {0, 0, 0, 0};

// The console warning of a compressed family decoded in software.
const char* DecompressionWarning(int format)
{
    // The range tests here and for DXT rely on each family's formats being numbered without a gap
    // or a stranger in between.
    if (format >= kTexFormatPVRTC2RGB && format <= kTexFormatPVRTC4RGBA)
        return "WARNING: PVRTC texture format is not supported, decompressing texture\n";
    if (format >= kTexFormatDXT1 && format <= kTexFormatDXT5)
        return "WARNING: DXT texture format is not supported, decompressing texture\n";
    if (format == kTexFormatETC1RGB)
        return "WARNING: ETC texture format is not supported, decompressing texture\n";
    if (format == kTexFormatATCRGB || format == kTexFormatATCRGBA)
        return "WARNING: ATC texture format is not supported, decompressing texture\n";
    // Null means there is no warning for the format, and the caller then prints nothing.
    return nullptr;
}

bool IsGLES20(const GfxDevice& device)
{
    return device.GetRenderer() == kGfxRendererOpenGLES20;
}

// Each version's own form of the message.
void ReportFormatNotSupported(const GfxDevice& device, int format)
{
    // snprintf cuts the text to the buffer. The two forms differ for negative values: -1 prints as
    // 4294967295 on ES 2.0 and as -1 on ES 1.1.
    char message[64];
    if (IsGLES20(device))
        std::snprintf(message, sizeof(message), "Format not supported: %u!", static_cast<unsigned>(format));
    else
        std::snprintf(message, sizeof(message), "Format not supported: %d!", format);
    ErrorString(message);
}

// BGRA32 on each version. OpenGL ES 2.0 with Apple's extension takes GL_RGBA
// as internal format and GL_BGRA_EXT as format; the EXT and IMG extensions
// (ES 1.1, and ES 2.0 drivers without Apple's) take GL_BGRA_EXT for both. A
// BGRA internal format with an RGBA format is taken by none of them.
const TextureFormatGLES& BGRA32Row(const GfxDevice& device)
{
    // Static storage, because the function returns a reference that callers keep for the whole
    // upload.
    static constexpr TextureFormatGLES kAppleRow = {GL_RGBA, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 0};
    if (IsGLES20(device) && GetGraphicsCaps().bgraTakesRGBAInternalFormat)
        return kAppleRow;
    return kTextureFormats[kTexFormatBGRA32];
}

// The GL form a level of the format is uploaded in on this device.
const TextureFormatGLES& UploadRow(const GfxDevice& device, int format)
{
    // BGRA32 is the one format whose row depends on the device, so upload code has to come through
    // here and not read the table directly.
    return format == kTexFormatBGRA32 ? BGRA32Row(device) : GetTextureFormatGLES(format);
}

// Only logs the shortage; each caller returns right after it, so GL never reads past the end of
// the data.
void ReportShortData(int level, int needed, int left)
{
    char message[128];
    std::snprintf(message, sizeof(message), "Texture data is too short: level %d needs %d bytes, %d are left",
                  level, needed, left);
    ErrorString(message);
}

// Converts w x h pixels of one uncompressed format into another. Single16
// has no blitter layout: its high byte becomes the alpha. False when the
// source cannot be converted (no layout, float pixels).
bool ConvertPixels(const uint8_t* source, TextureFormat sourceFormat, uint8_t* destination,
                   TextureFormat destinationFormat, int width, int height)
{
    if (sourceFormat == kTexFormatSingle16 && destinationFormat == kTexFormatAlpha8)
    {
        // The samples are little-endian, so the high byte is the second one: 0xFF80 is stored as
        // 80 FF and gives alpha FF. The low byte is dropped.
        const size_t count = static_cast<size_t>(width) * height;
        for (size_t i = 0; i < count; ++i)
            destination[i] = source[2 * i + 1];
        return true;
    }
    const BlitterPixelFormat layout = GetBlitterPixelFormat(sourceFormat);
    // Checked before the image references are built, so a format the blitter cannot read fails
    // here with the destination untouched.
    if (layout.bitsPerPixel == 0 || layout.isFloat)
        return false;
    // The cast is there because ImageReference takes a writable pointer; this reference serves
    // only as the blit's source.
    const ImageReference from(width, height, GetRowBytesFromWidthAndFormat(width, sourceFormat), sourceFormat,
                              const_cast<uint8_t*>(source));
    ImageReference to(width, height, GetRowBytesFromWidthAndFormat(width, destinationFormat), destinationFormat,
                      destination);
    if (from.IsEmpty() || to.IsEmpty())
        return false;
    to.BlitImage(from, ImageReference::kBlitCopy);
    return true;
}

// Both uploads start so: the upload format chosen, the texture bound on
// unit 0, rows packed.
TextureUploadFormat BeginUpload(GfxDevice& device, TextureID texture, TextureFormat format,
                                TextureDimension dimension = kTexDim2D)
{
    // Chosen once per upload and passed down, so that all levels and faces use the same format and
    // the decompression warning is printed once, not per level.
    const TextureUploadFormat upload = ChooseTextureUploadFormat(format);
    device.SetTexture(0, texture, dimension);
    // GL's default alignment of 4 would expect padded rows: a 3-pixel RGB24 row is 9 bytes here,
    // but GL would step 12 and skew the image.
    GetGL().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return upload;
}

// Position of the highest set bit: 1024 gives 10, 1000 gives 9. Values of 1 and below, zero
// included, give 0.
int FloorLog2(int value)
{
    int log = 0;
    while (value > 1)
    {
        value >>= 1;
        ++log;
    }
    return log;
}

// One chain's place in GL. A 2D texture's may start past levels the quality
// skips, is limited by the largest size and gets its maximum level; a cube
// face's is uploaded whole, as it is, and keeps the DXT decoder's byte order.
struct LevelRange
{
    // Differs from imageTarget for cubes: parameters go to the cube map as a whole, image data to
    // one of its faces. For a 2D texture both are GL_TEXTURE_2D.
    GLenum bindTarget;
    GLenum imageTarget;
    // A request, not a promise: UploadLevels raises it for oversized levels and clamps it to keep
    // the last level.
    int skipMipLevels;
    bool cubeFace;
};

// The levels of one chain, stored largest first, into one GL image target
// of the bound texture (binding the target the parameters go to).
void UploadLevels(const GfxDevice& device, const LevelRange& range, const TextureUploadFormat& upload,
                  const uint8_t* data, int dataSize, int width, int height, TextureFormat format, int mipCount)
{
    GLDispatch& gl = GetGL();
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Levels larger than the device takes are skipped like the quality's:
    // the chain then starts at GL level 0 with the first level that fits.
    // Left at their own numbers, the GL chain would have no level 0, and GL
    // does not sample an incomplete texture.
    const bool limited = !range.cubeFace;
    const int tooLarge = limited ? CountLevelsOverSize(width, height, mipCount, caps.maxTextureSize) : 0;
    // The larger of the two skips wins; they are not added. A 4096 x 4096 chain with a 2048 limit
    // and a quality skip of 2 starts at level 2, which becomes GL level 0. The clamp leaves at
    // least the last level as a candidate, and a negative skip counts as 0.
    const int skipped = std::clamp(std::max(range.skipMipLevels, tooLarge), 0, mipCount - 1);
    if (caps.hasMipMaxLevel && limited)
        gl.TexParameteri(range.bindTarget, GL_TEXTURE_MAX_LEVEL_APPLE, mipCount - 1);
    // OpenGL ES 1.1 takes no level past the one of a 1 x 1 image at the
    // largest size.
    const int maxLevel = limited && !IsGLES20(device) ? FloorLog2(caps.maxTextureSize) : mipCount;
    const TextureFormatGLES& target = UploadRow(device, upload.format);
    const int uploadBytesPerPixel = GetBytesPerPixel(upload.format);
    const GLenum imageTarget = range.imageTarget;

    // Shared by all levels so that it is allocated rarely: the first level sent is the largest,
    // and the resizes below never shrink it.
    std::vector<uint8_t> work;
    int64_t offset = 0;
    int w = width, h = height;
    for (int level = 0; level < mipCount; ++level)
    {
        // Measured in the source format, because it steps through the source data; the size after
        // conversion may differ.
        const int levelSize = CalculateImageSize(w, h, format);
        const int glLevel = level - skipped;
        // Still needed after the skip: the clamp can leave a last level that is larger than the
        // device takes, and such a level is not sent.
        const bool fits = !limited || (w <= caps.maxTextureSize && h <= caps.maxTextureSize);
        if (level >= skipped && fits && glLevel <= maxLevel)
        {
            // Compared only for levels that are sent, so skipped levels are not checked
            // themselves. The offset may by then be past the end, which makes this negative and is
            // reported as 0 bytes left.
            const int64_t left = dataSize - offset;
            if (levelSize > left)
            {
                ReportShortData(level, levelSize, static_cast<int>(std::max<int64_t>(left, 0)));
                return;
            }
            const uint8_t* pixels = data + offset;
            if (upload.decompress)
            {
                // The decoder writes 4 x 4 pixels at least.
                work.resize(std::max<size_t>(work.size(), static_cast<size_t>(std::max(w, 4)) * std::max(h, 4) *
                                                              uploadBytesPerPixel));
                if (!DecompressNativeTextureFormat(format, w, h, pixels, static_cast<size_t>(levelSize), w, h,
                                                   work.data()))
                {
                    ReportFormatNotSupported(device, format);
                    return;
                }
                // Reverses the four bytes of each pixel, so 10 20 30 40 becomes 40 30 20 10. DXT1
                // and cube faces keep the decoder's order. The stride of 4 holds because these
                // formats have no fallback in the table and so decode to RGBA32.
                if (!range.cubeFace && (format == kTexFormatDXT3 || format == kTexFormatDXT5))
                {
                    PrintConsole("swapping DXT channels\n");
                    for (size_t i = 0; i < static_cast<size_t>(w) * h * 4; i += 4)
                    {
                        std::swap(work[i], work[i + 3]);
                        std::swap(work[i + 1], work[i + 2]);
                    }
                }
                pixels = work.data();
            }
            else if (format != upload.format)
            {
                work.resize(std::max<size_t>(work.size(), static_cast<size_t>(w) * h * uploadBytesPerPixel));
                if (!ConvertPixels(pixels, format, work.data(), upload.format, w, h))
                {
                    ReportFormatNotSupported(device, format);
                    return;
                }
                pixels = work.data();
            }
            // Catches an upload format that has no GL form of its own, before a zero internal
            // format could reach GL.
            if (target.internalFormat <= 0)
            {
                ReportFormatNotSupported(device, upload.format);
                return;
            }
            // levelSize is the source's size and fits here because compressedUpload stays set only
            // when the upload format is the source format itself.
            if (upload.compressedUpload)
                gl.CompressedTexImage2D(imageTarget, glLevel, static_cast<GLenum>(target.internalFormat), w, h,
                                        0, levelSize, pixels);
            else
                gl.TexImage2D(imageTarget, glLevel, target.internalFormat, w, h, 0, target.format, target.type,
                              pixels);
        }
        // Runs for skipped levels too, since their data is still in the chain and the next level
        // starts behind it.
        offset += levelSize;
        // Each side halves on its own and stops at 1, as GL expects of a mip chain: 8 x 2, 4 x 1,
        // 2 x 1, 1 x 1.
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
    }
}

} // namespace

const TextureFormatGLES& GetTextureFormatGLES(int format)
{
    // Any integer may be passed: out of range gives the all-zero row, which callers recognise by
    // its internal format of 0.
    return format >= 0 && format <= kTexFormatLast ? kTextureFormats[format] : kNoTextureFormat;
}

TextureUploadFormat ChooseTextureUploadFormat(TextureFormat source)
{
    // Starts from the best case, the source sent unchanged, and is altered only if the device
    // cannot take it.
    TextureUploadFormat upload = {source, IsCompressedTextureFormat(source), false};
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The range tests come first so that they guard the array index; a format outside the caps
    // array counts as unsupported.
    const bool flagged = source >= 0 && source < kTextureFormatCapsCount && caps.supportsTextureFormat[source];
    const TextureFormatGLES& row = GetTextureFormatGLES(source);
    // Both are required: a GL form in the table and the device's support for it. DXT5 has a row
    // but is still decoded where the caps do not list it.
    if (row.internalFormat > 0 && flagged)
        return upload;
    // ARGB32 goes to RGBA32 and Single16 to Alpha8 by their rows; a format with fallback 0, such
    // as an unsupported RGB24 or DXT1, goes to RGBA32.
    upload.format = row.fallback > 0 ? static_cast<TextureFormat>(row.fallback) : kTexFormatRGBA32;
    if (upload.compressedUpload)
    {
        // The blitter path is for uncompressed pixels, so a compressed source is marked for the
        // decoder instead. At most one of the two flags is set on return.
        upload.compressedUpload = false;
        upload.decompress = true;
        if (const char* warning = DecompressionWarning(source))
            PrintConsole("%s", warning);
    }
    return upload;
}

void UploadTexture2DGLES(GfxDevice& device, TextureID texture, TextureDimension dimension, const uint8_t* data,
                         int dataSize, int width, int height, TextureFormat format, int mipCount, int skipMipLevels)
{
    // Refused before anything is bound, so the texture on unit 0 does not change.
    if (dimension != kTexDim2D)
    {
        char message[64];
        std::snprintf(message, sizeof(message), "Incorrect texture dimension! (dimension = %d)", dimension);
        ErrorString(message);
        return;
    }
    const TextureUploadFormat upload = BeginUpload(device, texture, format, kTexDim2D);
    // Comes after BeginUpload, so a call without data or with an empty size still binds the
    // texture but sends no image.
    if (!data || mipCount <= 0 || width <= 0 || height <= 0)
        return;
    const LevelRange range = {GL_TEXTURE_2D, GL_TEXTURE_2D, skipMipLevels, false};
    UploadLevels(device, range, upload, data, dataSize, width, height, format, mipCount);
}

void UploadTextureCubeGLES(GfxDevice& device, TextureID texture, const uint8_t* data, int dataSize, int faceDataSize,
                           int size, TextureFormat format, int mipCount)
{
    const TextureUploadFormat upload = BeginUpload(device, texture, format, kTexDimCube);
    if (!data || mipCount <= 0 || size <= 0 || faceDataSize <= 0)
        return;
    for (int face = 0; face < 6; ++face)
    {
        // Each face is a whole chain of its own; a face the data does not
        // hold stops the upload.
        const int64_t start = static_cast<int64_t>(face) * faceDataSize;
        // Computed in 64 bits, so that large faces cannot overflow. With 64-byte faces and 320
        // bytes of data, faces 0 to 4 are uploaded and the sixth, which would end at 384, is
        // refused.
        if (start + faceDataSize > dataSize)
        {
            ReportShortData(0, faceDataSize, static_cast<int>(std::max<int64_t>(dataSize - start, 0)));
            return;
        }
        // Adding the face index works because GL numbers the six face targets consecutively: +X,
        // -X, +Y, -Y, +Z, -Z. The data must hold the faces in that order.
        const LevelRange range = {GL_TEXTURE_CUBE_MAP, static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), 0,
                                  true};
        UploadLevels(device, range, upload, data + start, faceDataSize, size, size, format, mipCount);
    }
}

void UploadTextureSubData2DGLES(GfxDevice& device, TextureID texture, const uint8_t* data, int dataSize,
                                int mipLevel, int x, int y, int width, int height, TextureFormat format)
{
    // Tested on the source format, so a compressed texture is refused even on a device where it
    // was decoded to RGBA32.
    if (IsCompressedTextureFormat(format))
    {
        char message[96];
        std::snprintf(message, sizeof(message),
                      "Sub-rectangle updates of compressed textures are not supported (format %d)", format);
        ErrorString(message);
        return;
    }
    // The same choice as the full upload makes, so passing the format the texture was created with
    // yields pixels that match its storage.
    const TextureUploadFormat upload = BeginUpload(device, texture, format);
    GLDispatch& gl = GetGL();
    if (!data || width <= 0 || height <= 0)
        return;
    // The source rows must be tightly packed: the size is that of a width x height image, with no
    // pitch of a larger one.
    const int needed = CalculateImageSize(width, height, format);
    if (needed <= 0 || needed > dataSize)
    {
        ReportShortData(mipLevel, needed, std::max(dataSize, 0));
        return;
    }
    const TextureFormatGLES& target = UploadRow(device, upload.format);
    if (upload.format == format)
    {
        // Level and position reach GL as given, so mipLevel counts from the first level that was
        // kept at upload, not from the first one in the source.
        gl.TexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, target.format, target.type, data);
        return;
    }
    std::vector<uint8_t> converted(static_cast<size_t>(width) * height * GetBytesPerPixel(upload.format));
    if (!ConvertPixels(data, format, converted.data(), upload.format, width, height))
    {
        ReportFormatNotSupported(device, format);
        return;
    }
    gl.TexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, target.format, target.type, converted.data());
}

bool ReadbackImageGLES(ImageReference& image, int x, int y, int width, int height, int destX, int destY)
{
    const TextureFormat format = image.GetFormat();
    int bytesPerPixel = 0;
    // Only these four formats can be filled; any other returns false before GL is touched.
    switch (format)
    {
    case kTexFormatAlpha8:
    case kTexFormatRGB24:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
        bytesPerPixel = GetBytesPerPixel(format);
        break;
    default:
        return false;
    }
    // The rectangle must lie inside the destination image.
    if (image.IsEmpty() || width <= 0 || height <= 0 || destX < 0 || destY < 0 ||
        int64_t{destX} + width > image.GetWidth() || int64_t{destY} + height > image.GetHeight())
        return false;

    GLDispatch& gl = GetGL();
    // The read counterpart of the unpack alignment: without it GL would pad each row to 4 bytes
    // and could write past a tightly packed destination.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    uint8_t* destination = image.GetRowPtr(destY) + static_cast<ptrdiff_t>(destX) * bytesPerPixel;
    // GL writes the rows back to back; a rectangle narrower than the image
    // needs them spread to its row pitch.
    const bool packedRows = height == 1 || image.GetRowBytes() == width * bytesPerPixel;
    // GL ES guarantees RGBA with unsigned bytes for reading. Beyond that it offers one further
    // pair, chosen by the driver, which is queried below for the other formats.
    bool direct = format == kTexFormatRGBA32;
    if (format != kTexFormatRGBA32)
    {
        GLint readFormat = 0, readType = 0;
        gl.GetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT_OES, &readFormat);
        gl.GetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE_OES, &readType);
        const TextureFormatGLES& row = GetTextureFormatGLES(format);
        // ARGB32 has no GL form in the table, so it fails the first test and takes the converted
        // path.
        direct = row.internalFormat > 0 && static_cast<GLenum>(readFormat) == row.format &&
                 static_cast<GLenum>(readType) == row.type;
    }
    // Both conditions must hold to write straight into the image. Reading 100 RGB24 pixels into an
    // image 256 wide gives 300-byte rows against a 768-byte pitch, so it goes through the copy
    // below.
    if (direct && packedRows)
    {
        const TextureFormatGLES& row = GetTextureFormatGLES(format);
        gl.ReadPixels(x, y, width, height, row.format, row.type, destination);
        return true;
    }
    // Reads into a packed RGBA buffer, then lets the blit convert the format and place each row at
    // the image's own pitch.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    gl.ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const ImageReference source(width, height, width * 4, kTexFormatRGBA32, rgba.data());
    ImageReference target = image.ClipImage(destX, destY, width, height);
    target.BlitImage(source, ImageReference::kBlitCopy);
    return true;
}

void SetTextureParamsGLES(GfxDevice& device, TextureID texture, TextureDimension dimension,
                          TextureFilterMode filter, TextureWrapMode wrap, int anisoLevel, bool hasMipMap)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    GLDispatch& gl = GetGL();
    // Has to come first: glTexParameter acts on the texture bound to the active unit.
    device.SetTexture(0, texture, dimension);
    const GLenum target = dimension == kTexDimCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    // Sent only with the extension, as the parameter is otherwise an invalid enum. A request of 16
    // on a device with a maximum of 8 becomes 8.
    if (caps.hasAnisoFilter)
        gl.TexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                         static_cast<GLfloat>(std::min(anisoLevel, caps.maxAnisoLevel)));
    const GLint wrapMode = wrap == kTexWrapClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    gl.TexParameteri(target, GL_TEXTURE_WRAP_S, wrapMode);
    gl.TexParameteri(target, GL_TEXTURE_WRAP_T, wrapMode);
    // Magnification never uses mip levels, so every filter but nearest is plain linear here.
    gl.TexParameteri(target, GL_TEXTURE_MAG_FILTER, filter == kTexFilterNearest ? GL_NEAREST : GL_LINEAR);
    static constexpr GLint kMipFilters[3] = {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST,
                                             GL_LINEAR_MIPMAP_LINEAR};
    // The filter value picks the entry, clamped to the table: 0 nearest, 1 linear within the
    // nearest level, 2 linear between levels too. Without mip maps a mipmap filter would make GL
    // treat the texture as incomplete and not sample it, so a plain one is set.
    const GLint minFilter = hasMipMap ? kMipFilters[std::clamp<int>(filter, 0, 2)]
                                      : (filter == kTexFilterNearest ? GL_NEAREST : GL_LINEAR);
    gl.TexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
}
