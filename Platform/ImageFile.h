#pragma once
// Picture files the stand-ins read and write: PNG or JPEG in, JPEG or PNG
// out, as RGB. The cameras show one (CameraCapture's still), the native
// plug-ins' fakes read and write others (the photo picker's pictures,
// resized images, player photos).
// Files come from outside: the reader refuses what it cannot decode and
// pictures larger than its caller allows a side, with a message, before it
// decodes a pixel.

#include <cstdint>
#include <string>
#include <vector>

namespace Platform
{
struct RGBImage
{
    int width = 0;
    int height = 0;
    // Rows top first, three bytes a pixel.
    std::vector<uint8_t> rgb;
};

constexpr int kMaximumImageFileSide = 8192;

// PNG or JPEG, told apart by the file's first bytes.
bool ReadImageFile(const std::string& path, RGBImage& image, std::string& error,
                   int maximumSide = kMaximumImageFileSide);
// Quality 0 to 1, as the platform's JPEG compression takes it.
bool WriteJpegFile(const std::string& path, const RGBImage& image, float quality, std::string& error);
bool WritePngFile(const std::string& path, const RGBImage& image, std::string& error);
// The PNG file's bytes, in memory.
bool EncodePng(const RGBImage& image, std::vector<uint8_t>& bytes, std::string& error);
// Sampled bilinearly to the size (each side at least 1).
RGBImage ScaleRGBImage(const RGBImage& image, int width, int height);
} // namespace Platform
