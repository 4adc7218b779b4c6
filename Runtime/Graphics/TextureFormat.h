#pragma once
// The texture format numbers (the value of a texture's m_TextureFormat) and
// the size rules of every format: bytes per pixel, image sizes and mip
// chains. Sizes saturate at INT_MAX and are 0 for sides of 0 or less, so a
// hostile size cannot wrap into a small allocation.

#include <cstdint>

enum TextureFormat : int32_t
{
    kTexFormatAlpha8 = 1,
    kTexFormatARGB16 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    // Four floats A, R, G, B.
    kTexFormatARGB128F = 6,
    kTexFormatRGB16 = 7,
    // Converted with the layout of RGB24.
    kTexFormatRGB24Alt = 8,
    kTexFormatSingle16 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    // 13 to 20: compressed formats of aligned blocks, sized by their tables.
    kTexFormatFirstAlignedBlock = 13,
    kTexFormatLastAlignedBlock = 20,
    kTexFormatPVRTC2RGB = 30,
    kTexFormatPVRTC2RGBA = 31,
    kTexFormatPVRTC4RGB = 32,
    kTexFormatPVRTC4RGBA = 33,
    kTexFormatETC1RGB = 34,
    kTexFormatATCRGB = 35,
    kTexFormatATCRGBA = 36,
    kTexFormatBGRA32 = 37,
    // 38 to 40: compressed, with no image data of their own.
    kTexFormatLast = 40,
};

// 1 to 20 and 30 to 40.
bool IsValidTextureFormat(int format);
// 10 to 20, 30 to 36 and 38 to 40.
bool IsCompressedTextureFormat(int format);
// Uncompressed formats only (0 for the others).
int GetBytesPerPixel(int format);
int GetRowBytesFromWidthAndFormat(int width, int format);

// Formats 13 to 20 are stored in units of this alignment.
struct AlignedBlockLayout
{
    int widthAlign;
    int heightAlign;
    int bitsPerPixel;
};
AlignedBlockLayout GetAlignedBlockLayout(int format);

// Bytes of one image of that size; depth counts for the block formats.
int CalculateImageSize(int width, int height, int format, int depth = 1);
// The index of the highest set bit of the largest side, plus 1.
int CalculateMipMapCount(int width, int height, int depth = 1);
// How many of the first mipCount levels have a side over maxSize: the
// levels a device of that maximum texture size cannot take.
int CountLevelsOverSize(int width, int height, int mipCount, int maxSize);
// Bytes of levels 0 to level - 1; 0 when width or height is 0.
int CalculateMipMapOffset(int width, int height, int format, int level);
// Bytes of the whole chain.
int CalculateMipMapsSize(int width, int height, int format);
