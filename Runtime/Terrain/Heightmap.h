#pragma once
// A grid of 16-bit height samples over a rectangle of the ground, and the
// ground height under a point given in coordinates normalised to 0..1 across
// the grid (two triangles per cell). The terrain asset embeds one; the
// navigation height query samples it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "math/Vector3.h"

class Heightmap
{
public:
    // The sample value that stands for the full height scale.
    static constexpr float kMaxSampleValue = 32766.0f;

    Heightmap() = default;
    // Sample (x, z) is heights[x * resolutionZ + z]. A resolution below 1 or
    // a height list shorter than resolutionX * resolutionZ leaves the map empty.
    Heightmap(int resolutionX, int resolutionZ, const Vector3f& scale, std::vector<int16_t> heights);
    // Whether a resolution and a height list of that many samples make a map.
    static bool Fits(int resolutionX, int resolutionZ, size_t sampleCount)
    {
        return resolutionX > 0 && resolutionZ > 0 &&
               sampleCount >= static_cast<size_t>(resolutionX) * static_cast<size_t>(resolutionZ);
    }

    int GetResolutionX() const { return m_ResolutionX; }
    int GetResolutionZ() const { return m_ResolutionZ; }
    // World size of one cell along x and z; y is the height of sample 32766.
    const Vector3f& GetScale() const { return m_Scale; }
    const std::vector<int16_t>& GetHeights() const { return m_Heights; }
    bool IsEmpty() const { return m_Heights.empty(); }

    // Sample (x, z) in world units, x and z clamped into the grid; 0 for an empty map.
    float GetHeight(int x, int z) const;
    // u and v run from 0 to 1 across the grid; outside it (NaN as 0) the
    // nearest edge answers. 0 for an empty map.
    float GetInterpolatedHeight(float u, float v) const;
    // ((resolution x - 1) * scale x, scale y, (resolution z - 1) * scale z).
    Vector3f GetSize() const;

private:
    int m_ResolutionX = 0;
    int m_ResolutionZ = 0;
    Vector3f m_Scale = Vector3f::one;
    std::vector<int16_t> m_Heights;
};
