#pragma once
// The image files the utility plug-in's fake reads and writes (the photo
// picker's pictures, resized images, player photos), through the
// platform's one picture reader and writers (Platform/ImageFile.h), under
// the names the plug-ins' code knows them by.

#include "Platform/ImageFile.h"

namespace Platform
{
using PluginImage = RGBImage;

constexpr int kMaximumPluginImageSide = kMaximumImageFileSide;

inline bool ReadPluginImage(const std::string& path, PluginImage& image, std::string& error)
{
    return ReadImageFile(path, image, error);
}
inline bool WritePluginJpeg(const std::string& path, const PluginImage& image, float quality, std::string& error)
{
    return WriteJpegFile(path, image, quality, error);
}
inline bool WritePluginPng(const std::string& path, const PluginImage& image, std::string& error)
{
    return WritePngFile(path, image, error);
}
inline bool EncodePluginPng(const PluginImage& image, std::vector<uint8_t>& bytes, std::string& error)
{
    return EncodePng(image, bytes, error);
}
inline PluginImage ScalePluginImage(const PluginImage& image, int width, int height)
{
    return ScaleRGBImage(image, width, height);
}
} // namespace Platform
