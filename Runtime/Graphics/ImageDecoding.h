#pragma once
// Image files from memory into textures (JPEG, then PNG, then an 8 x 8
// question mark, so a texture always results) and images into PNG bytes
// (screenshots). The bytes are hostile: a header over the image limit
// (ImageLimits.h) fails the decoder, with one error, before anything large
// is allocated, and a JPEG of more scans than its size allows stops there.
//
// Decoding runs on the main thread; encoding on any thread, on an image the
// caller owns.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ImageReference;
class Texture2D;

// Always true: the placeholder stands in when neither decoder manages. With
// markNonReadable the pixels are freed once they are on the device.
bool LoadMemoryBufferIntoTexture(Texture2D& texture, const void* data, size_t size, bool markNonReadable);
// RGB24 pixels; false for anything libjpeg refuses or the texture cannot hold.
bool DecodeJPEGIntoTexture(Texture2D& texture, const void* data, size_t size);
// ARGB32 pixels.
bool DecodePNGIntoTexture(Texture2D& texture, const void* data, size_t size);

// RGB for RGB24 and RGB16 sources, RGBA for the others; true when bytes came out.
bool ConvertImageToPNGBuffer(const ImageReference& image, std::vector<uint8_t>& buffer);
bool ConvertImageToPNGString(const ImageReference& image, std::string& result);

// The placeholder's 192 RGB24 bytes, bottom row first.
const uint8_t* GetPlaceholderImageBytes();
