/*
 * Copies or stretches one bitmap into another, converting the pixel format row by row. BlitBitmap
 * rejects unusable input, then picks a plain copy, a nearest or a bilinear stretch. Each of these
 * builds RowConversion objects, which choose once per blit between a memcpy, a loop compiled for a
 * pair of byte layouts, and a general conversion through channel masks. The stretches compute
 * their column positions up front and reuse them for every row. Nothing is kept between calls;
 * scratch rows live in local vectors.
 */
#include "Runtime/Graphics/ImageBlitter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "Runtime/Logging/LogAssert.h"

namespace
{
// Layouts ------------------------------------------------------------------

// One byte per channel: the index of each channel's byte, -1 when absent.
struct ByteLayout
{
    int bytes;
    int r, g, b, a;
};

// A position in this table is the layout's number, used to index kByteConverters and as a template
// argument, so entries and converters stay in step only through this order. Five layouts make 25
// converters.
constexpr ByteLayout kByteLayouts[] = {
    {1, -1, -1, -1, 0}, // alpha only
    {3, 0, 1, 2, -1},   // R G B
    {4, 0, 1, 2, 3},    // R G B A
    {4, 1, 2, 3, 0},    // A R G B
    {4, 2, 1, 0, 3},    // B G R A
};
constexpr int kByteLayoutCount = static_cast<int>(std::size(kByteLayouts));
constexpr int kRGBA32Layout = 2;

// The working format of the bilinear filter when the source has no 4-byte
// layout of its own.
constexpr BlitterPixelFormat kRGBA32 = {32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, false};

// Gives the mask of a byte in a value read low byte first: index 1 is 0x0000FF00, index 3 is
// 0xFF000000, and an absent channel is 0.
uint32_t ByteMask(int index)
{
    return index < 0 ? 0u : 0xFFu << (8 * index);
}

// Pixel size and all four masks must match, so a 32-bit format without alpha finds no entry and
// goes through the mask conversion.
int FindByteLayout(const BlitterPixelFormat& format)
{
    for (int i = 0; i < kByteLayoutCount; ++i)
    {
        const ByteLayout& layout = kByteLayouts[i];
        if (format.bitsPerPixel == 8 * layout.bytes && format.redMask == ByteMask(layout.r) &&
            format.greenMask == ByteMask(layout.g) && format.blueMask == ByteMask(layout.b) &&
            format.alphaMask == ByteMask(layout.a))
            return i;
    }
    return -1;
}

// Turns away the all-zero descriptor given to formats without a layout, and sizes that ReadPixel
// could not hold in 32 bits.
bool IsUsableLayout(const BlitterPixelFormat& format)
{
    const int bits = format.bitsPerPixel;
    return (bits == 8 || bits == 16 || bits == 24 || bits == 32) &&
           (format.redMask | format.greenMask | format.blueMask | format.alphaMask) != 0;
}

// Byte-layout conversions, one loop per pair of layouts -------------------

template <int Source, int Destination>
void ConvertBytes(const uint8_t* src, uint8_t* dst, int count)
{
    // Both layouts are compile-time constants, so stores to channels the destination lacks are not
    // compiled in. A channel missing from the source is written as 0xFF: RGB becomes opaque, and
    // alpha-only becomes white.
    constexpr ByteLayout s = kByteLayouts[Source];
    constexpr ByteLayout d = kByteLayouts[Destination];
    for (int i = 0; i < count; ++i, src += s.bytes, dst += d.bytes)
    {
        if constexpr (d.r >= 0)
            dst[d.r] = s.r >= 0 ? src[s.r] : 0xFF;
        if constexpr (d.g >= 0)
            dst[d.g] = s.g >= 0 ? src[s.g] : 0xFF;
        if constexpr (d.b >= 0)
            dst[d.b] = s.b >= 0 ? src[s.b] : 0xFF;
        if constexpr (d.a >= 0)
            dst[d.a] = s.a >= 0 ? src[s.a] : 0xFF;
    }
}

using ByteConverter = void (*)(const uint8_t*, uint8_t*, int);

template <size_t... Pairs>
constexpr std::array<ByteConverter, sizeof...(Pairs)> MakeByteConverters(std::index_sequence<Pairs...>)
{
    // Unfolds a flat pair number into source and destination: 9 is 9 / 5 = 1 and 9 % 5 = 4, the
    // converter from R G B to B G R A. RowConversion must build its index the same way.
    return {&ConvertBytes<Pairs / kByteLayoutCount, Pairs % kByteLayoutCount>...};
}

constexpr auto kByteConverters =
    MakeByteConverters(std::make_index_sequence<kByteLayoutCount * kByteLayoutCount>());

// Mask conversions ---------------------------------------------------------

struct ChannelBits
{
    uint32_t mask = 0;
    int shift = 0;
    uint32_t maximum = 0; // 2^bits - 1
};

// Expects the mask's set bits to be adjacent, as the maximum is simply the mask shifted down:
// 0x07E0 gives shift 5 and maximum 63. An absent channel keeps a maximum of 0, which ConvertMasks
// tests for.
ChannelBits DescribeChannel(uint32_t mask)
{
    ChannelBits channel;
    channel.mask = mask;
    if (mask == 0)
        return channel;
    // The early return for 0 is what lets this loop end, as it looks for the lowest set bit.
    while (((mask >> channel.shift) & 1u) == 0)
        ++channel.shift;
    channel.maximum = mask >> channel.shift;
    return channel;
}

struct MaskLayout
{
    int bytes;
    ChannelBits channels[4]; // r, g, b, a
};

MaskLayout DescribeLayout(const BlitterPixelFormat& format)
{
    return {format.bitsPerPixel / 8,
            {DescribeChannel(format.redMask), DescribeChannel(format.greenMask), DescribeChannel(format.blueMask),
             DescribeChannel(format.alphaMask)}};
}

// Assembles the value byte by byte, lowest address in the low bits, so the masks mean the same on
// any host byte order and the pointer needs no alignment.
uint32_t ReadPixel(const uint8_t* p, int bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<uint32_t>(p[i]) << (8 * i);
    return value;
}

void WritePixel(uint8_t* p, int bytes, uint32_t value)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

void ConvertMasks(const MaskLayout& from, const MaskLayout& to, const uint8_t* src, uint8_t* dst, int count)
{
    for (int i = 0; i < count; ++i, src += from.bytes, dst += to.bytes)
    {
        const uint32_t in = ReadPixel(src, from.bytes);
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c)
        {
            const ChannelBits& target = to.channels[c];
            if (target.maximum == 0)
                continue;
            const ChannelBits& source = from.channels[c];
            // A channel the source lacks starts and stays at full value, the mask counterpart of
            // the 0xFF in ConvertBytes.
            uint32_t value = target.maximum;
            if (source.maximum != 0)
            {
                const uint32_t raw = (in & source.mask) >> source.shift;
                // Rescales with rounding, half the divisor being added first: a 5-bit 16 to 8 bits
                // is (16 * 255 + 15) / 31 = 132. The ends map exactly, 0 to 0 and 31 to 255.
                value = (raw * target.maximum + source.maximum / 2) / source.maximum;
            }
            out |= value << target.shift;
        }
        WritePixel(dst, to.bytes, out);
    }
}

// One row conversion between two layouts.
class RowConversion
{
public:
    // The mask descriptions are always built, but Run uses them only when the formats differ and
    // at least one has no byte layout.
    RowConversion(const BlitterPixelFormat& from, const BlitterPixelFormat& to)
        : m_Identity(from == to), m_SourceBytes(from.bitsPerPixel / 8), m_From(DescribeLayout(from)),
          m_To(DescribeLayout(to))
    {
        const int s = FindByteLayout(from);
        const int d = FindByteLayout(to);
        if (s >= 0 && d >= 0)
            m_Bytes = kByteConverters[s * kByteLayoutCount + d];
    }

    bool IsIdentity() const { return m_Identity; }

    // The count is in pixels, and both rows must hold that many in their own format.
    void Run(const uint8_t* src, uint8_t* dst, int count) const
    {
        if (m_Identity)
            std::memcpy(dst, src, static_cast<size_t>(count) * m_SourceBytes);
        else if (m_Bytes)
            m_Bytes(src, dst, count);
        else
            ConvertMasks(m_From, m_To, src, dst, count);
    }

private:
    bool m_Identity;
    int m_SourceBytes;
    ByteConverter m_Bytes = nullptr;
    MaskLayout m_From;
    MaskLayout m_To;
};

uint8_t* RowAt(const BlitterBitmap& bitmap, int row)
{
    return bitmap.pixels + static_cast<ptrdiff_t>(row) * bitmap.rowBytes;
}

// Stretch steps --------------------------------------------------------------

// 16.16 fixed-point sampling positions along one axis.
struct Steps
{
    int64_t start;
    int64_t step;
};

// Both sizes must be above 0, which BlitBitmap has checked. Shrinking samples the centre of each
// destination pixel: 4 to 2 gives step 2.0 and start 0.5, so each result averages two neighbours.
Steps BilinearSteps(int source, int destination)
{
    if (destination < source)
    {
        const int64_t step = static_cast<int64_t>(source) * 65536 / destination;
        return {step / 2 - 32768, step};
    }
    // The first and last pixels of both images coincide.
    const int64_t divisor = destination > 1 ? destination - 1 : 1;
    // Enlarging 3 to 5 gives a step of 2 / 4 = 0.5 and positions 0, 0.5, 1, 1.5 and 2. The divisor
    // falls back to 1 for a single destination pixel, which would otherwise divide by zero.
    return {0, (static_cast<int64_t>(source) * 65536 - 65536) / divisor};
}

Steps NearestSteps(int source, int destination)
{
    // Starting half a step in picks the pixel under each centre: 4 to 2 samples at 1.0 and 3.0,
    // and 2 to 4 yields the pixels 0, 0, 1, 1.
    const int64_t step = static_cast<int64_t>(source) * 65536 / destination;
    return {step / 2, step};
}

int ClampIndex(int64_t position, int size)
{
    return static_cast<int>(std::clamp<int64_t>(position >> 16, 0, size - 1));
}

// The two source pixels and the weight (0 to 256, towards the second) of one
// destination coordinate.
struct Tap
{
    int first;
    int second;
    int weight;
};

std::vector<Tap> BilinearTaps(int source, int destination)
{
    const Steps steps = BilinearSteps(source, destination);
    std::vector<Tap> taps(destination);
    for (int i = 0; i < destination; ++i)
    {
        const int64_t position = std::max<int64_t>(steps.start + steps.step * i, 0);
        const int first = ClampIndex(position, source);
        // At the last source pixel the second index is held back to the same pixel, so the filter
        // never reads past the edge. The weight is the top 8 bits of the fraction: position 0.5
        // gives 128.
        taps[i] = {first, std::min(first + 1, source - 1), static_cast<int>((position >> 8) & 0xFF)};
    }
    return taps;
}

// Blits ------------------------------------------------------------------------

void Copy(const BlitterBitmap& dst, const BlitterBitmap& src)
{
    const RowConversion conversion(src.format, dst.format);
    // Only the area common to both bitmaps is written, starting at the first pixel of the first
    // row; destination pixels beyond it keep their values.
    const int width = std::min(src.width, dst.width);
    const int height = std::min(src.height, dst.height);
    for (int y = 0; y < height; ++y)
        conversion.Run(RowAt(src, y), RowAt(dst, y), width);
}

void StretchNearest(const BlitterBitmap& dst, const BlitterBitmap& src)
{
    const RowConversion conversion(src.format, dst.format);
    const int bytes = src.format.bitsPerPixel / 8;
    const Steps xSteps = NearestSteps(src.width, dst.width);
    const Steps ySteps = NearestSteps(src.height, dst.height);
    std::vector<int> columns(dst.width);
    // Byte offsets in the source row, computed once because the horizontal positions are the same
    // for every row.
    for (int x = 0; x < dst.width; ++x)
        columns[x] = ClampIndex(xSteps.start + xSteps.step * x, src.width) * bytes;

    std::vector<uint8_t> gathered(static_cast<size_t>(dst.width) * bytes);
    for (int y = 0; y < dst.height; ++y)
    {
        const uint8_t* row = RowAt(src, ClampIndex(ySteps.start + ySteps.step * y, src.height));
        // With equal formats the pixels are gathered straight into the destination; otherwise they
        // are collected in the source format and converted in one run per row.
        uint8_t* out = conversion.IsIdentity() ? RowAt(dst, y) : gathered.data();
        for (int x = 0; x < dst.width; ++x)
            std::memcpy(out + x * bytes, row + columns[x], bytes);
        if (!conversion.IsIdentity())
            conversion.Run(gathered.data(), RowAt(dst, y), dst.width);
    }
}

// Filters two rows of 4-byte pixels into one.
void FilterRow(const uint8_t* top, const uint8_t* bottom, int rowWeight, const Tap* taps, int count, uint8_t* out)
{
    const int topWeight = 256 - rowWeight;
    for (int x = 0; x < count; ++x, out += 4)
    {
        const uint8_t* t0 = top + taps[x].first * 4;
        const uint8_t* t1 = top + taps[x].second * 4;
        const uint8_t* b0 = bottom + taps[x].first * 4;
        const uint8_t* b1 = bottom + taps[x].second * 4;
        const int w1 = taps[x].weight;
        const int w0 = 256 - w1;
        for (int c = 0; c < 4; ++c)
        {
            const int upper = t0[c] * w0 + t1[c] * w1;
            const int lower = b0[c] * w0 + b1[c] * w1;
            // The four weights sum to 256 * 256 = 65536, so the shift by 16 normalises and 32768
            // rounds. Values 10 and 20 at weight 128 in both rows come to 983040, and the result
            // is 15.
            out[c] = static_cast<uint8_t>((upper * topWeight + lower * rowWeight + 32768) >> 16);
        }
    }
}

void StretchBilinear(const BlitterBitmap& dst, const BlitterBitmap& src)
{
    // The filter works on 4-byte pixels: the source's own when it has such a
    // byte layout, RGBA32 otherwise.
    const int sourceLayout = FindByteLayout(src.format);
    // Filtering in the source's own layout works because FilterRow treats all four bytes alike,
    // whatever channel they hold; it also saves the conversion of the source rows.
    const bool filterInSource = sourceLayout >= 0 && kByteLayouts[sourceLayout].bytes == 4;
    const BlitterPixelFormat working = filterInSource ? src.format : kRGBA32;
    const RowConversion toWorking(src.format, working);
    const RowConversion toDestination(working, dst.format);

    const std::vector<Tap> columns = BilinearTaps(src.width, dst.width);
    const std::vector<Tap> rows = BilinearTaps(src.height, dst.height);

    // Two source rows in the working format, reused while the destination
    // rows step between the same pair.
    std::vector<uint8_t> cache[2];
    int cachedRow[2] = {-1, -1};
    // Returns a source row in the working format, converting it only when the slot holds another
    // row. The returned pointer stays valid until its slot is refilled.
    auto workingRow = [&](int row, int slot) -> const uint8_t* {
        if (filterInSource)
            return RowAt(src, row);
        if (cachedRow[slot] != row)
        {
            cache[slot].resize(static_cast<size_t>(src.width) * 4);
            toWorking.Run(RowAt(src, row), cache[slot].data(), src.width);
            cachedRow[slot] = row;
        }
        return cache[slot].data();
    };

    std::vector<uint8_t> filtered(toDestination.IsIdentity() ? 0 : static_cast<size_t>(dst.width) * 4);
    for (int y = 0; y < dst.height; ++y)
    {
        const Tap& tap = rows[y];
        // Slots by row parity, so stepping down a row keeps the other one.
        const uint8_t* top = workingRow(tap.first, tap.first & 1);
        // The two rows of a tap are neighbours, so they fall in different slots and this call
        // cannot overwrite the top row. At the last source row both are the same row, and the
        // second call finds it cached.
        const uint8_t* bottom = workingRow(tap.second, tap.second & 1);
        uint8_t* out = toDestination.IsIdentity() ? RowAt(dst, y) : filtered.data();
        FilterRow(top, bottom, tap.weight, columns.data(), dst.width, out);
        if (!toDestination.IsIdentity())
            toDestination.Run(filtered.data(), RowAt(dst, y), dst.width);
    }
}
} // namespace

void BlitBitmap(const BlitterBitmap& destination, const BlitterBitmap& source, BlitterMode mode)
{
    if (!destination.pixels || !source.pixels || destination.width <= 0 || destination.height <= 0 ||
        source.width <= 0 || source.height <= 0)
        return;
    // This comes before the layout check, which would also refuse a float descriptor but without
    // logging an error.
    if (destination.format.isFloat || source.format.isFloat)
    {
        ErrorString("Float blitting is not supported in the standalone player");
        return;
    }
    if (!IsUsableLayout(destination.format) || !IsUsableLayout(source.format))
        return;

    // Equal sizes take the plain copy whatever the mode, since no resampling is needed; this also
    // means the stretches run only when at least one side differs.
    const bool sameSize = destination.width == source.width && destination.height == source.height;
    if (mode == kBlitterCopy || sameSize)
        Copy(destination, source);
    else if (mode == kBlitterNearest)
        StretchNearest(destination, source);
    else
        StretchBilinear(destination, source);
}
