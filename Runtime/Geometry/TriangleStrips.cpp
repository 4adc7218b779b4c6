/*
 * Expands 16-bit triangle strips into lists and, the other way, turns a 32-bit list into one
 * strip. Both expanders and the append share one template, whose skip test must match the
 * counter's, because the count sizes the output.
 */
#include "Runtime/Geometry/TriangleStrips.h"

#include <algorithm>

#include "Runtime/Geometry/TriangleStripifier.h"

namespace
{
template <class Out>
void StripToTriangles(const uint16_t* strip, size_t count, Out* out)
{
    // Written as j + 2 < count so that counts below 2 cannot wrap the unsigned arithmetic.
    for (size_t j = 0; j + 2 < count; ++j)
    {
        const uint16_t a = strip[j], b = strip[j + 1], c = strip[j + 2];
        if (a == b || a == c || b == c)
            continue;
        // Strip 0 1 2 3 gives (0, 1, 2), then window 1 swaps to (2, 1, 3).
        const bool odd = (j & 1) != 0;
        *out++ = odd ? b : a;
        *out++ = odd ? a : b;
        *out++ = c;
    }
}
} // namespace

int CountNonDegenerateStripTriangles(const uint16_t* strip, size_t count)
{
    int triangles = 0;
    for (size_t j = 0; j + 2 < count; ++j)
    {
        const uint16_t a = strip[j], b = strip[j + 1], c = strip[j + 2];
        triangles += (a != b && a != c && b != c) ? 1 : 0;
    }
    return triangles;
}

void StripToTriangles16(const uint16_t* strip, size_t count, uint16_t* out)
{
    StripToTriangles(strip, count, out);
}

void StripToTriangles32(const uint16_t* strip, size_t count, uint32_t* out)
{
    StripToTriangles(strip, count, out);
}

void AppendStripAsTriangles(const uint16_t* strip, size_t count, dynamic_array<uint32_t>& list)
{
    const size_t added = static_cast<size_t>(CountNonDegenerateStripTriangles(strip, count)) * 3;
    const size_t oldSize = list.size();
    list.resize_initialized(oldSize + added, 0);
    // data() is read after the resize, which may move the storage.
    StripToTriangles32(strip, count, list.data() + oldSize);
}

int StripifyToSingleStrip(const uint32_t* list, size_t indexCount, dynamic_array<uint32_t>& out)
{
    TriangleStripifier stripifier;
    TriangleStripifier::Result result;
    if (!stripifier.SetTriangles(indexCount / 3, list) || !stripifier.BuildStrip(result) || result.stripCount != 1)
        return 0;
    const size_t length = result.lengths[0];
    out.clear();
    // Reallocates unless the capacity already fits exactly.
    if (out.capacity() != length)
    {
        dynamic_array<uint32_t> exact(kMemGeometryTemp);
        exact.reserve(length);
        out.swap(exact);
    }
    // Copied because the result's buffers die with the local stripifier.
    out.assign(result.indices, result.indices + length);
    return 1;
}
