#include <gtest/gtest.h>

#include "Runtime/Terrain/Heightmap.h"

namespace
{
TEST(Heightmap, SamplesScaleAndInterpolateOverTheCellTriangles)
{
    // Sample (x, z) at x * 2 + z: 0, 20 / 10, 30 along x = 0 then x = 1.
    const Heightmap cell(2, 2, Vector3f(1, 32766, 1), {0, 20, 10, 30});
    const Heightmap extremes(1, 2, Vector3f(1, 50, 1), {32766, -32766});
    struct Case
    {
        const char* name;
        const Heightmap& map;
        float u, v, expected;
    } cases[] = {
        {"full scale is the height", extremes, 0, 0, 50},
        {"negative full scale", extremes, 0, 1, -50},
        {"lower triangle of the cell", cell, 0.75f, 0.25f, 12.5f},
        {"upper triangle of the cell", cell, 0.25f, 0.75f, 17.5f},
        {"the far corner reads the last sample", cell, 1, 1, 30},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.map.GetInterpolatedHeight(c.u, c.v), c.expected);
    }
    EXPECT_FLOAT_EQ(cell.GetHeight(-5, 9), 20) << "indices clamp into the grid";
    const Vector3f size = Heightmap(3, 5, Vector3f(2, 7, 0.5f), std::vector<int16_t>(15)).GetSize();
    EXPECT_EQ(size, Vector3f(4, 7, 2));
    EXPECT_FLOAT_EQ(Heightmap(2, 2, Vector3f::one, {1, 2, 3}).GetHeight(0, 0), 0) << "a short list leaves it empty";
}
} // namespace
