#pragma once
// Player photos as the packages keep them: PNG files. A PNG picture is
// written as it is, a JPEG one is decoded and written as PNG; anything else
// is refused. The file appears whole or not at all (a temporary file is
// renamed over it).

#include <string>

namespace Platform
{
// Decoded pictures larger than this on either side are refused.
constexpr unsigned kMaximumPhotoSide = 2048;

bool WritePhotoAsPNG(const std::string& bytes, const std::string& path, std::string& error);
} // namespace Platform
