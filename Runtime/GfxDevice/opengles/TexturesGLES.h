#pragma once
// Texture upload, read-back and sampler parameters of both OpenGL ES
// devices. Each engine texture format has a GL form or a fallback format it
// is converted into; compressed formats the driver lacks are decoded in
// software (only PVRTC is decodable). Levels are uploaded one by one from a
// chain stored largest first; levels of a 2D texture over the maximum
// texture size are skipped, and the first that fits becomes GL level 0.
// Rows are packed (alignment 1) both ways. Errors are logged and the upload
// stops; what was uploaded stays.
//
// The versions differ in a few rules, taken from the device's renderer:
// OpenGL ES 1.1 uploads no GL level past log2 of the largest size, BGRA32
// goes to OpenGL ES 2.0 with Apple's extension as an RGBA internal format,
// and the format error names the format signed (1.1) or unsigned (2.0).
// Cube faces (2.0) are uploaded whole: no size limit, no skipped levels.

#include "Runtime/GfxDevice/GLDispatch.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/TextureFormat.h"

class GfxDevice;
class ImageReference;

// The GL form of a texture format. An internal format of 0 means none; the
// fallback (4 when 0) is what such a format is turned into.
struct TextureFormatGLES
{
    GLint internalFormat;
    GLenum format;
    GLenum type;
    int fallback;
};
const TextureFormatGLES& GetTextureFormatGLES(int format);

// What a source format is uploaded as.
struct TextureUploadFormat
{
    TextureFormat format;
    bool compressedUpload;
    bool decompress;
};
// Prints the family's "not supported, decompressing" warning when a
// compressed source must be decoded.
TextureUploadFormat ChooseTextureUploadFormat(TextureFormat source);

// The device binds the texture on unit 0 through SetTexture.
void UploadTexture2DGLES(GfxDevice& device, TextureID texture, TextureDimension dimension, const uint8_t* data,
                         int dataSize, int width, int height, TextureFormat format, int mipCount, int skipMipLevels);
// Six faces of faceDataSize bytes, each a chain stored largest first, in
// the face order +X, -X, +Y, -Y, +Z, -Z. OpenGL ES 2.0 only.
void UploadTextureCubeGLES(GfxDevice& device, TextureID texture, const uint8_t* data, int dataSize, int faceDataSize,
                           int size, TextureFormat format, int mipCount);
void UploadTextureSubData2DGLES(GfxDevice& device, TextureID texture, const uint8_t* data, int dataSize,
                                int mipLevel, int x, int y, int width, int height, TextureFormat format);
// Reads a rectangle of the current target into the image at (destX, destY).
// False for formats other than Alpha8, RGB24, RGBA32 and ARGB32, and for a
// rectangle that does not fit the image.
bool ReadbackImageGLES(ImageReference& image, int x, int y, int width, int height, int destX, int destY);
void SetTextureParamsGLES(GfxDevice& device, TextureID texture, TextureDimension dimension,
                          TextureFilterMode filter, TextureWrapMode wrap, int anisoLevel, bool hasMipMap);
