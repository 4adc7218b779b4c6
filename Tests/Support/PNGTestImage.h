#pragma once
// PNG files as tests read and compare them: decoded to RGBA bytes, top row
// first, through libpng and nothing of the engine, so the engine's writer
// is checked by an independent reader. Golden pictures compare with a
// tolerance per channel on nearly every pixel; ORVEX_UPDATE_GOLDEN_IMAGES=1
// writes the candidate beside the golden one for review instead of failing.

#include <cstdint>
#include <string>
#include <vector>

struct PNGTestImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    const uint8_t* Pixel(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

// False for a missing or undecodable file.
bool ReadPNGTestImage(const std::string& path, PNGTestImage& image);
bool WritePNGTestImage(const std::string& path, const PNGTestImage& image);
// RGBA rows from the bottom (as glReadPixels gives them) into an image.
PNGTestImage ImageFromBottomUpRows(int width, int height, const std::vector<uint8_t>& rgba);

// The share of pixels whose every channel lies within tolerance; 0 for
// pictures of different sizes.
double ShareOfMatchingPixels(const PNGTestImage& a, const PNGTestImage& b, int tolerance);

// An empty string when the picture matches the golden file (3/255 on at least
// 99.5 % of the pixels), else what differs. With ORVEX_UPDATE_GOLDEN_IMAGES=1
// the picture is written as the golden file's ".candidate.png" and the
// mismatch is still reported.
std::string CompareWithGoldenImage(const PNGTestImage& picture, const std::string& goldenPath);
