/*
 * Decides whether a picture of given dimensions may be made, from a process-wide pixel budget and
 * the device's texture limit. The budget is a single relaxed atomic, so a change on one thread
 * needs no lock and orders no other memory.
 */
#include "Runtime/Graphics/ImageLimits.h"

#include <algorithm>
#include <atomic>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
constexpr int kLargestSideWithoutDevice = 10000;

std::atomic<uint64_t> s_PixelBudget{ImageLimitSettings().pixelBudget};
} // namespace

ImageLimitSettings GetImageLimitSettings()
{
    ImageLimitSettings settings;
    settings.pixelBudget = s_PixelBudget.load(std::memory_order_relaxed);
    return settings;
}

void SetImageLimitSettings(const ImageLimitSettings& settings)
{
    s_PixelBudget.store(settings.pixelBudget, std::memory_order_relaxed);
}

int GetLargestImageSide()
{
    if (!IsGfxDevice() || GetGfxDevice().GetRenderer() == kGfxRendererNull)
        return kLargestSideWithoutDevice;
    // Never below 1, whatever the caps report.
    return std::max(GetGraphicsCaps().maxTextureSize, 1);
}

std::string CheckImageSize(int64_t width, int64_t height, bool mipMaps)
{
    const std::string size = "its size " + std::to_string(width) + " x " + std::to_string(height);
    if (width < 0 || height < 0)
        return size + " is negative";
    const int64_t side = GetLargestImageSide();
    if (!mipMaps && (width > side || height > side))
        return size + " has a side over the largest texture of the device (" + std::to_string(side) + ")";
    const uint64_t budget = s_PixelBudget.load(std::memory_order_relaxed);
    // Negative sizes are gone by here, so the casts keep the values. By default 4096 x 2048 equals
    // the budget and passes; 4096 x 2049 does not.
    if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > budget)
        return size + " is more than the " + std::to_string(budget) + " pixels an image may have";
    return std::string();
}
