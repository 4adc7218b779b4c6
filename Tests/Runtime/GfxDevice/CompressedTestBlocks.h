#pragma once
// Compressed texture data made by hand for the device pixel tests: every
// block of an image the same, so that each decodes (in GL or in software)
// to one known colour wherever it is sampled.

#include <cstdint>
#include <vector>

#include "Runtime/Graphics/PVRTCDecompression.h"

// Blocks of 4 x 4 pixels covering width x height.
inline size_t CountBlocks4x4(int width, int height)
{
    return static_cast<size_t>((width + 3) / 4) * static_cast<size_t>((height + 3) / 4);
}

inline std::vector<uint8_t> RepeatBlock(const std::vector<uint8_t>& block, size_t count)
{
    std::vector<uint8_t> data;
    data.reserve(block.size() * count);
    for (size_t i = 0; i < count; ++i)
        data.insert(data.end(), block.begin(), block.end());
    return data;
}

// PVRTC blocks: 32 bits of modulation, then colours B and A.
inline std::vector<uint8_t> PVRTCBlocks(int width, int height, uint32_t modulation, uint32_t colors)
{
    std::vector<uint8_t> block(8);
    for (int i = 0; i < 4; ++i)
    {
        block[i] = static_cast<uint8_t>(modulation >> (8 * i));
        block[4 + i] = static_cast<uint8_t>(colors >> (8 * i));
    }
    return RepeatBlock(block, GetPVRTCDataSize(width, height, false) / 8);
}

// Opaque colour B (upper half) and A (lower half, with the mode bit).
inline uint32_t OpaquePVRTCColors(uint32_t r5, uint32_t g5, uint32_t b4, bool modeBit)
{
    const uint32_t b = 0x8000u | r5 << 10 | g5 << 5 | (b4 << 1 | b4 >> 3);
    const uint32_t a = 0x8000u | r5 << 10 | g5 << 5 | b4 << 1 | (modeBit ? 1u : 0u);
    return b << 16 | a;
}

// DXT5 blocks of one 5:6:5 colour and one alpha: both end points the same,
// every index 0.
inline std::vector<uint8_t> DXT5Blocks(int width, int height, uint16_t rgb565, uint8_t alpha)
{
    const std::vector<uint8_t> block = {alpha, alpha, 0, 0, 0, 0, 0, 0,
                                        static_cast<uint8_t>(rgb565), static_cast<uint8_t>(rgb565 >> 8),
                                        static_cast<uint8_t>(rgb565), static_cast<uint8_t>(rgb565 >> 8),
                                        0, 0, 0, 0};
    return RepeatBlock(block, CountBlocks4x4(width, height));
}

// ETC1 blocks in individual mode with two equal 4-bit base colours, table 0
// and every pixel index 0: each channel decodes to base x 17 + 2.
inline std::vector<uint8_t> ETC1Blocks(int width, int height, uint8_t r4, uint8_t g4, uint8_t b4)
{
    const std::vector<uint8_t> block = {static_cast<uint8_t>(r4 << 4 | r4), static_cast<uint8_t>(g4 << 4 | g4),
                                        static_cast<uint8_t>(b4 << 4 | b4), 0, 0, 0, 0, 0};
    return RepeatBlock(block, CountBlocks4x4(width, height));
}
