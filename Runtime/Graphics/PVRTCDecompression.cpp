#include "Runtime/Graphics/PVRTCDecompression.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// A PVRTC image is a grid of 64-bit blocks, each covering 4 x 4 pixels (4
// bits per pixel) or 8 x 4 (2 bits per pixel). A block holds a modulation
// word and a colour word with two colours, A and B. Each colour image is
// upscaled bilinearly between block centres, so a pixel is shaped by the
// 2 x 2 blocks whose centres surround it; its own block's modulation then
// blends the two upscaled colours by m / 8.
//
// Integer arithmetic only. The decoder walks the pixels row by row and
// gathers the surrounding blocks again only when they change.

namespace
{
// Colours widened to 8 bits per component.
struct PVRTCColor
{
    int r, g, b, a;
};

// How a block's modulation word is read.
enum PVRTCModulationMode
{
    // 4 bpp: 2 bits per pixel, weights {0, 3, 5, 8}. 2 bpp: 1 bit per pixel,
    // weight 0 or 8.
    kModulationStandard = 0,
    // 4 bpp: weights {0, 4, 4, 8}, value 2 punches the alpha through.
    kModulationPunchThrough = 1,
    // 2 bpp: 2 bits for a checkerboard of 16 pixels, the others averaged
    // from their four neighbours, their left and right, or above and below.
    kModulationAverageFour = 2,
    kModulationAverageHorizontal = 3,
    kModulationAverageVertical = 4,
};

struct PVRTCBlock
{
    PVRTCColor colorA;
    PVRTCColor colorB;
    uint32_t modulation;
    PVRTCModulationMode mode;
};

constexpr int kStandardWeights[4] = {0, 3, 5, 8};
constexpr int kPunchThroughWeights[4] = {0, 4, 4, 8};

int Widen5(uint32_t v)
{
    return static_cast<int>((v << 3) | (v >> 2));
}

int Widen4(uint32_t v)
{
    return static_cast<int>((v << 4) | v);
}

int Widen3(uint32_t v)
{
    return static_cast<int>((v << 5) | (v << 2) | (v >> 1));
}

// The upper half of the colour word: opaque 5:5:5, or 3-bit alpha with 4:4:4.
PVRTCColor UnpackColorB(uint32_t word)
{
    const uint32_t half = word >> 16;
    if (half & 0x8000)
        return {Widen5((half >> 10) & 31), Widen5((half >> 5) & 31), Widen5(half & 31), 255};
    return {Widen4((half >> 8) & 15), Widen4((half >> 4) & 15), Widen4(half & 15), Widen3((half >> 12) & 7)};
}

// The lower half, whose bit 0 is the modulation mode: opaque 5:5:4, or
// 3-bit alpha with 4:4:3.
PVRTCColor UnpackColorA(uint32_t word)
{
    const uint32_t half = word & 0xFFFF;
    if (half & 0x8000)
        return {Widen5((half >> 10) & 31), Widen5((half >> 5) & 31), Widen4((half >> 1) & 15), 255};
    return {Widen4((half >> 8) & 15), Widen4((half >> 4) & 15), Widen3((half >> 1) & 7), Widen3((half >> 12) & 7)};
}

uint32_t ReadWord(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Blocks are stored in Morton order: the bits both coordinates have are
// interleaved, y in the lower bit of each pair, and the remaining high bits
// of the longer side come on top.
uint64_t BlockAddress(uint32_t x, uint32_t y, uint32_t blocksX, uint32_t blocksY)
{
    const uint32_t shorter = std::min(blocksX, blocksY);
    uint64_t address = 0;
    int shift = 0;
    for (uint32_t bit = 1; bit < shorter; bit <<= 1, ++shift)
    {
        if (y & bit)
            address |= uint64_t{1} << (2 * shift);
        if (x & bit)
            address |= uint64_t{2} << (2 * shift);
    }
    const uint64_t rest = (blocksX < blocksY ? y : x) >> shift;
    return address | (rest << (2 * shift));
}

PVRTCBlock UnpackBlock(const uint8_t* bytes, bool twoBit)
{
    PVRTCBlock block;
    block.modulation = ReadWord(bytes);
    const uint32_t colors = ReadWord(bytes + 4);
    block.colorA = UnpackColorA(colors);
    block.colorB = UnpackColorB(colors);
    block.mode = kModulationStandard;
    if (!(colors & 1))
        return block;
    if (!twoBit)
    {
        block.mode = kModulationPunchThrough;
        return block;
    }
    // The first stored pixel has only one bit of its own: its low bit says
    // whether the averaging is one-directional, and then the low bit of the
    // pixel at (4, 2) says which direction. Those one-bit values read as 0
    // or 3.
    uint32_t word = block.modulation;
    block.mode = kModulationAverageFour;
    if (word & 1)
    {
        block.mode = (word & (1u << 20)) ? kModulationAverageVertical : kModulationAverageHorizontal;
        word = (word & (1u << 21)) ? (word | (1u << 20)) : (word & ~(1u << 20));
    }
    word = (word & 2) ? (word | 1) : (word & ~1u);
    block.modulation = word;
    return block;
}

// Decodes one bit rate; the block width is a constant so the bilinear
// weights divide by shifts.
template <bool TwoBit>
class PVRTCDecoder
{
public:
    static constexpr int kBlockWidth = TwoBit ? 8 : 4;
    static constexpr int kBlockHeight = 4;

    // Every block is unpacked once, in grid order: a pixel row crosses each
    // neighbourhood again for each of its block's four rows.
    PVRTCDecoder(const uint8_t* data, int width, int height)
        : m_BlocksX(std::max(width / kBlockWidth, 2)), m_BlocksY(std::max(height / kBlockHeight, 2))
    {
        m_Unpacked.resize(static_cast<size_t>(m_BlocksX) * m_BlocksY);
        for (int y = 0; y < m_BlocksY; ++y)
        {
            for (int x = 0; x < m_BlocksX; ++x)
            {
                const uint64_t address = BlockAddress(static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                                                      static_cast<uint32_t>(m_BlocksX),
                                                      static_cast<uint32_t>(m_BlocksY));
                m_Unpacked[static_cast<size_t>(y) * m_BlocksX + x] =
                    UnpackBlock(data + static_cast<size_t>(address) * 8, TwoBit);
            }
        }
    }

    void Decode(int width, int height, uint8_t* out)
    {
        const uint32_t maskX = static_cast<uint32_t>(m_BlocksX - 1);
        const uint32_t maskY = static_cast<uint32_t>(m_BlocksY - 1);
        uint32_t cachedX = ~0u, cachedY = ~0u;
        for (int y = 0; y < height; ++y)
        {
            const int offsetY = y - kBlockHeight / 2;
            const uint32_t areaY = static_cast<uint32_t>(offsetY >> kHeightShift) & maskY;
            const int j = offsetY & (kBlockHeight - 1);
            for (int x = 0; x < width; ++x, out += 4)
            {
                const int offsetX = x - kBlockWidth / 2;
                const uint32_t areaX = static_cast<uint32_t>(offsetX >> kWidthShift) & maskX;
                const int i = offsetX & (kBlockWidth - 1);
                if (areaX != cachedX || areaY != cachedY)
                {
                    Unpack(areaX, areaY, maskX, maskY);
                    cachedX = areaX;
                    cachedY = areaY;
                }
                WritePixel(i, j, out);
            }
        }
    }

private:
    static constexpr int kWidthShift = TwoBit ? 3 : 2;
    static constexpr int kHeightShift = 2;
    static constexpr int kAreaShift = kWidthShift + kHeightShift;

    // The 2 x 2 blocks around the pixels between four block centres, in
    // data order: P (row 0, column 0), Q (0, 1), R (1, 0), S (1, 1).
    void Unpack(uint32_t areaX, uint32_t areaY, uint32_t maskX, uint32_t maskY)
    {
        for (uint32_t row = 0; row < 2; ++row)
        {
            for (uint32_t column = 0; column < 2; ++column)
            {
                const PVRTCBlock& block = m_Unpacked[static_cast<size_t>((areaY + row) & maskY) * m_BlocksX +
                                                     ((areaX + column) & maskX)];
                m_Blocks[row][column] = block;
                const int corner = static_cast<int>(row * 2 + column);
                const PVRTCColor* colors[2] = {&block.colorA, &block.colorB};
                for (int which = 0; which < 2; ++which)
                {
                    m_Corners[which][0][corner] = colors[which]->r;
                    m_Corners[which][1][corner] = colors[which]->g;
                    m_Corners[which][2][corner] = colors[which]->b;
                    m_Corners[which][3][corner] = colors[which]->a;
                }
            }
        }
    }

    // The stored modulation value (0 to 3) at (x, y) of the neighbourhood,
    // two block widths by two block heights.
    int StoredValue(int x, int y) const
    {
        const PVRTCBlock& block = m_Blocks[y >> kHeightShift][x >> kWidthShift];
        const int localX = x & (kBlockWidth - 1);
        const int localY = y & (kBlockHeight - 1);
        if (!TwoBit)
            return static_cast<int>((block.modulation >> (2 * (localY * 4 + localX))) & 3);
        if (block.mode == kModulationStandard)
            return ((block.modulation >> (localY * 8 + localX)) & 1) ? 3 : 0;
        return static_cast<int>((block.modulation >> (2 * (localY * 4 + localX / 2))) & 3);
    }

    // The modulation weight out of 8 of the pixel at (x, y) of the
    // neighbourhood, and whether its alpha is punched through.
    int Weight(int x, int y, bool& punchThrough) const
    {
        const PVRTCBlock& block = m_Blocks[y >> kHeightShift][x >> kWidthShift];
        punchThrough = false;
        if (!TwoBit)
        {
            const int value = StoredValue(x, y);
            if (block.mode == kModulationPunchThrough)
            {
                punchThrough = value == 2;
                return kPunchThroughWeights[value];
            }
            return kStandardWeights[value];
        }
        if (block.mode == kModulationStandard || ((x ^ y) & 1) == 0)
            return kStandardWeights[StoredValue(x, y)];
        const int left = kStandardWeights[StoredValue(x - 1, y)];
        const int right = kStandardWeights[StoredValue(x + 1, y)];
        const int below = kStandardWeights[StoredValue(x, y - 1)];
        const int above = kStandardWeights[StoredValue(x, y + 1)];
        switch (block.mode)
        {
        case kModulationAverageHorizontal:
            return (left + right + 1) / 2;
        case kModulationAverageVertical:
            return (below + above + 1) / 2;
        default:
            return (left + right + below + above + 2) / 4;
        }
    }

    // i and j are the pixel's distance from P's centre. Every sum is
    // non-negative, so the shifts divide with rounding.
    void WritePixel(int i, int j, uint8_t* out) const
    {
        const int weights[4] = {(kBlockWidth - i) * (kBlockHeight - j), i * (kBlockHeight - j),
                                (kBlockWidth - i) * j, i * j};
        bool punchThrough = false;
        const int modulation = Weight(i + kBlockWidth / 2, j + kBlockHeight / 2, punchThrough);
        for (int channel = 0; channel < 4; ++channel)
        {
            int upscaled[2];
            for (int which = 0; which < 2; ++which)
            {
                const int* corners = m_Corners[which][channel];
                const int sum = corners[0] * weights[0] + corners[1] * weights[1] + corners[2] * weights[2] +
                                corners[3] * weights[3];
                upscaled[which] = (sum + (1 << (kAreaShift - 1))) >> kAreaShift;
            }
            // a x 8 + m x (b - a) = a x (8 - m) + b x m, never negative.
            out[channel] = static_cast<uint8_t>((upscaled[0] * 8 + modulation * (upscaled[1] - upscaled[0])) >> 3);
        }
        if (punchThrough)
            out[3] = 0;
    }

    int m_BlocksX;
    int m_BlocksY;
    std::vector<PVRTCBlock> m_Unpacked;
    PVRTCBlock m_Blocks[2][2];
    // [colour A or B][channel][corner P, Q, R, S], widened to 8 bits.
    int m_Corners[2][4][4];
};
} // namespace

size_t GetPVRTCDataSize(int width, int height, bool twoBitsPerPixel)
{
    if (width <= 0 || height <= 0)
        return 0;
    const int blockWidth = twoBitsPerPixel ? 8 : 4;
    const uint32_t blocksX = static_cast<uint32_t>(std::max(width / blockWidth, 2));
    const uint32_t blocksY = static_cast<uint32_t>(std::max(height / 4, 2));
    // Addresses grow with either coordinate, so the last block is the farthest.
    const uint64_t blocks = BlockAddress(blocksX - 1, blocksY - 1, blocksX, blocksY) + 1;
    return blocks > SIZE_MAX / 8 ? SIZE_MAX : static_cast<size_t>(blocks * 8);
}

bool DecompressPVRTC(const uint8_t* data, size_t dataSize, int width, int height, bool twoBitsPerPixel,
                     uint8_t* destination)
{
    if (!data || !destination || width <= 0 || height <= 0)
        return false;
    if (dataSize < GetPVRTCDataSize(width, height, twoBitsPerPixel))
        return false;
    if (twoBitsPerPixel)
        PVRTCDecoder<true>(data, width, height).Decode(width, height, destination);
    else
        PVRTCDecoder<false>(data, width, height).Decode(width, height, destination);
    return true;
}
