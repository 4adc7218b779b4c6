#pragma once
// The one size limit of every image a texture gets from a file: one decoded
// at run time (downloads, LoadImageIntoTexture, the game service's photos)
// and a texture read from a bundle (a packed download holds a huge picture
// of one colour in a few bytes). Each asks before a byte is allocated for
// the pixels, so a small file that declares a huge picture costs nothing.
// (Textures the game makes in code are its own: they keep a side limit of
// their own, Texture2D::AllocateImage.) The pixels may not exceed the budget, which keeps one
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
    // 4096 x 2048: 32 MB of RGBA, with mip maps 43 MB, and as much again on
    // the device; decoded, mip-mapped and uploaded in well under a second.
    uint64_t pixelBudget = uint64_t(4096) * 2048;
};

ImageLimitSettings GetImageLimitSettings();
void SetImageLimitSettings(const ImageLimitSettings& settings);

// The device's largest texture side; a fixed 10000 while no drawing device
// (only the null one) is there to ask.
int GetLargestImageSide();

// Empty when a width x height image (with mip maps or not) may be made;
// otherwise why not, as a clause ("its size 10000 x 10000 is more than ...").
std::string CheckImageSize(int64_t width, int64_t height, bool mipMaps);
