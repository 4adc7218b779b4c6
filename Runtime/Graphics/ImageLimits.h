#pragma once
// The one size limit of every image a texture is made of: a file decoded at
// run time (downloads, LoadImageIntoTexture, the game service's photos), a
// texture read from a bundle, and one made in code. Each asks before a byte
// is allocated for the pixels, so a small file that declares a huge picture
// costs nothing. The pixels may not exceed the budget, which keeps one
// picture well below the memory of the phones the player runs on; and a
// side may not exceed the largest texture the device takes, unless the
// texture has mip maps: the device then leaves out the levels over its size
// and draws the first one that fits.
//
// Any thread: textures are read on the loading thread too.

#include <cstdint>
#include <string>

struct ImageLimitSettings
{
    // 4096 x 4096: 64 MB of RGBA, with mip maps 85 MB.
    uint64_t pixelBudget = uint64_t(4096) * 4096;
};

ImageLimitSettings GetImageLimitSettings();
void SetImageLimitSettings(const ImageLimitSettings& settings);

// The device's largest texture side; a fixed 10000 while no drawing device
// (only the null one) is there to ask.
int GetLargestImageSide();

// Empty when a width x height image (with mip maps or not) may be made;
// otherwise why not, as a clause ("its size 10000 x 10000 is more than ...").
std::string CheckImageSize(int64_t width, int64_t height, bool mipMaps);
