#pragma once
// The image files the utility plug-in's fake reads and writes (the photo
// picker's pictures, resized images, player photos): PNG or JPEG in, JPEG
// or PNG out, as RGB.
// Files come from scripts: both readers refuse what they cannot decode,
// and pictures over 8192 pixels a side, with a message.

#include <cstdint>
#include <string>
#include <vector>

namespace Platform
{
struct PluginImage
{
    int width = 0;
    int height = 0;
    // Rows top first, three bytes a pixel.
    std::vector<uint8_t> rgb;
};

constexpr int kMaximumPluginImageSide = 8192;

// PNG or JPEG, told apart by the file's first bytes.
bool ReadPluginImage(const std::string& path, PluginImage& image, std::string& error);
// Quality 0 to 1, as the platform's JPEG compression takes it.
bool WritePluginJpeg(const std::string& path, const PluginImage& image, float quality, std::string& error);
bool WritePluginPng(const std::string& path, const PluginImage& image, std::string& error);
// The PNG file's bytes, in memory.
bool EncodePluginPng(const PluginImage& image, std::vector<uint8_t>& bytes, std::string& error);
// Sampled bilinearly to the size (each side at least 1).
PluginImage ScalePluginImage(const PluginImage& image, int width, int height);
} // namespace Platform
