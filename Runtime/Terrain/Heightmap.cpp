/*
 * Stores the sample grid and answers height queries on it. Lookups by normalised position are
 * scaled to grid units, clamped, split into cell and fraction, and blended from three corner
 * samples, which GetHeight converts to world units.
 */
#include "Runtime/Terrain/Heightmap.h"

#include <algorithm>
#include <cmath>
#include <utility>

Heightmap::Heightmap(int resolutionX, int resolutionZ, const Vector3f& scale, std::vector<int16_t> heights)
    : m_Scale(scale)
{
    if (Fits(resolutionX, resolutionZ, heights.size()))
    {
        m_ResolutionX = resolutionX;
        m_ResolutionZ = resolutionZ;
        m_Heights = std::move(heights);
    }
}

float Heightmap::GetHeight(int x, int z) const
{
    if (m_Heights.empty())
        return 0.0f;
    x = std::clamp(x, 0, m_ResolutionX - 1);
    z = std::clamp(z, 0, m_ResolutionZ - 1);
    // With a y scale of 100, sample 16383 gives 16383 * 100 / 32766 = 50.
    return m_Heights[static_cast<size_t>(x) * m_ResolutionZ + z] * m_Scale.y / kMaxSampleValue;
}

namespace
{
// Into 0..last before the integer conversion, which is undefined for NaN,
// infinities and values past the int range; NaN counts as 0.
float ClampToGrid(float f, int last)
{
    // The negated test also catches NaN, for which every ordered comparison is false.
    if (!(f > 0.0f))
        return 0.0f;
    return std::min(f, static_cast<float>(last));
}
} // namespace

float Heightmap::GetInterpolatedHeight(float u, float v) const
{
    if (m_Heights.empty())
        return 0.0f;
    const float fx = ClampToGrid(u * (m_ResolutionX - 1), m_ResolutionX - 1);
    const float fz = ClampToGrid(v * (m_ResolutionZ - 1), m_ResolutionZ - 1);
    // With 5 samples, u = 0.6 gives 2.4, so cell 2 and fraction 0.4. At u = 1 the cell is 4 and
    // the fraction 0; GetHeight clamps the neighbour 5 back to 4.
    const int ix = static_cast<int>(fx);
    const int iz = static_cast<int>(fz);
    const float tx = fx - ix;
    const float tz = fz - iz;
    const float h00 = GetHeight(ix, iz);
    const float h11 = GetHeight(ix + 1, iz + 1);
    // The cell's diagonal runs from (0, 0) to (1, 1); each half is one plane.
    if (tx > tz)
    {
        // With h00 = 0, h10 = 10, h11 = 20, tx = 0.5 and tz = 0.25 the result is 5 + 2.5 = 7.5. On
        // the diagonal both formulas agree, so the seam has no step.
        const float h10 = GetHeight(ix + 1, iz);
        return h00 + tx * (h10 - h00) + tz * (h11 - h10);
    }
    const float h01 = GetHeight(ix, iz + 1);
    return h00 + tz * (h01 - h00) + tx * (h11 - h01);
}

Vector3f Heightmap::GetSize() const
{
    return Vector3f((m_ResolutionX - 1) * m_Scale.x, m_Scale.y, (m_ResolutionZ - 1) * m_Scale.z);
}
