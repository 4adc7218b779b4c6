// Light probe interpolation: a cube of eight probes in five tetrahedra, an
// outer cell solved by hand, and probe sets that must light with zeros.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/LightProbes.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
// What the offline bake precomputes for an inner cell: the inverse of the
// matrix whose columns are P0 - P3, P1 - P3, P2 - P3, stored by columns.
void SetInnerMatrix(const std::vector<Vector3f>& positions, LightProbeTetrahedron& t)
{
    const Vector3f p3 = positions[t.indices[3]];
    const Vector3f c0 = positions[t.indices[0]] - p3, c1 = positions[t.indices[1]] - p3,
                   c2 = positions[t.indices[2]] - p3;
    // Rows of the inverse are the cross products of the columns over the determinant.
    const float det = Dot(c0, Cross(c1, c2));
    const Vector3f r0 = Cross(c1, c2) / det, r1 = Cross(c2, c0) / det, r2 = Cross(c0, c1) / det;
    const Vector3f rows[3] = {r0, r1, r2};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            t.matrix[c * 3 + r] = rows[r][c];
}

// Coefficient k of a probe at p: (k + 1)(x + 2y + 3z) + k, linear, so a
// barycentric blend reproduces it exactly.
LightProbeCoefficients LinearCoefficients(const Vector3f& p)
{
    LightProbeCoefficients c;
    for (int k = 0; k < kLightProbeCoefficientCount; ++k)
        c.sh[k] = (k + 1) * (p.x + 2 * p.y + 3 * p.z) + k;
    return c;
}

// The unit cube's corners (index x + 2y + 4z) in five cells: the central
// one and one at each of the corners 0, 3, 5 and 6.
LightProbes CubeProbes()
{
    LightProbes probes;
    for (int i = 0; i < 8; ++i)
    {
        const Vector3f p(i & 1, (i >> 1) & 1, (i >> 2) & 1);
        probes.positions.push_back(p);
        probes.coefficients.push_back(LinearCoefficients(p));
    }
    const int cells[5][4] = {{1, 2, 4, 7}, {1, 2, 4, 0}, {1, 2, 7, 3}, {1, 4, 7, 5}, {2, 4, 7, 6}};
    for (const auto& corners : cells)
    {
        LightProbeTetrahedron t = {};
        std::copy(corners, corners + 4, t.indices);
        SetInnerMatrix(probes.positions, t);
        probes.tetrahedra.push_back(t);
    }
    // Across the face opposite corner i: the other cell holding the other three.
    for (size_t a = 0; a < probes.tetrahedra.size(); ++a)
    {
        LightProbeTetrahedron& t = probes.tetrahedra[a];
        for (int i = 0; i < 4; ++i)
        {
            t.neighbours[i] = -1;
            for (size_t b = 0; b < probes.tetrahedra.size(); ++b)
            {
                const int* other = probes.tetrahedra[b].indices;
                int shared = 0;
                for (int j = 0; j < 4; ++j)
                    shared += j != i && std::find(other, other + 4, t.indices[j]) != other + 4;
                if (b != a && shared == 3)
                    t.neighbours[i] = static_cast<int>(b);
            }
        }
    }
    return probes;
}

TEST(LightProbeTest, EightProbesInFiveCellsBlendExactlyFromAnyStartCell)
{
    const LightProbes probes = CubeProbes();
    ASSERT_EQ(probes.tetrahedra[0].neighbours[0], 4) << "the centre borders the cell of corner 6 across 2-4-7";
    for (float x : {0.1f, 0.5f, 0.9f})
        for (float y : {0.2f, 0.6f})
            for (float z : {0.15f, 0.85f})
                for (int start = 0; start < 5; ++start)
                {
                    const Vector3f p(x, y, z);
                    int cell = start, steps = 0;
                    float w[4], parameter;
                    ASSERT_TRUE(probes.FindTetrahedron(p, cell, w, parameter, steps));
                    EXPECT_NEAR(w[0] + w[1] + w[2] + w[3], 1.0f, 1e-6f);
                    EXPECT_TRUE(std::all_of(w, w + 4, [](float v) { return v >= 0.0f; }));
                    float out[kLightProbeCoefficientCount];
                    probes.GetInterpolatedLightProbe(p, nullptr, out);
                    const LightProbeCoefficients expected = LinearCoefficients(p);
                    for (int k = 0; k < kLightProbeCoefficientCount; ++k)
                        ASSERT_NEAR(out[k], expected.sh[k], 1e-4f) << k;
                }
}

TEST(LightProbeTest, AQuadraticOuterCellByHand)
{
    // Hull face (0,0,0) (1,0,0) (0,1,0) with rays down -z; outside is z < 0.
    // The cell's polynomial is t² + z (a = 1, b = 0, c = z), so t = sqrt(-z);
    // the moved triangle stays parallel to the xy plane, where p's weights
    // are 1 - x - y, x and y.
    LightProbes probes;
    probes.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (const Vector3f& p : probes.positions)
        probes.coefficients.push_back(LinearCoefficients(p));
    probes.hullRays = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    LightProbeTetrahedron outer = {{0, 1, 2, -2}, {-1, -1, -1, -1}, {}};
    outer.matrix[8] = 1.0f; // c = z
    outer.matrix[9] = 1.0f; // a = 1
    probes.tetrahedra.push_back(outer);

    float w[4], parameter;
    ASSERT_TRUE(probes.GetBarycentric(0, Vector3f(0.25f, 0.25f, -4.0f), w, parameter));
    EXPECT_FLOAT_EQ(parameter, 2.0f);
    EXPECT_FLOAT_EQ(w[0], 0.5f);
    EXPECT_FLOAT_EQ(w[1], 0.25f);
    EXPECT_FLOAT_EQ(w[2], 0.25f);
    EXPECT_EQ(w[3], 0.0f);

    ASSERT_TRUE(probes.GetBarycentric(0, Vector3f(0.25f, 0.25f, 1.0f), w, parameter));
    EXPECT_EQ(w[3], -1.0f) << "inside the hull relative to this face";
    EXPECT_FLOAT_EQ(parameter, -1.0f);
}

TEST_F(CameraTest, AnEmptyProbeSetLightsWithZerosAndForgetsTheCell)
{
    TestRenderer& renderer = NewRenderer("Box", Vector3f::zero);
    renderer.SetLightProbeCache(3);
    LightProbes probes;
    float out[kLightProbeCoefficientCount];
    std::fill(out, out + kLightProbeCoefficientCount, 5.0f);
    probes.GetInterpolatedLightProbe(Vector3f::zero, &renderer, out);
    EXPECT_TRUE(std::all_of(out, out + kLightProbeCoefficientCount, [](float v) { return v == 0.0f; }));
    EXPECT_EQ(renderer.GetLightProbeCache(), -1);

    // A stored cell past the set starts the walk at 0 and is replaced.
    probes = CubeProbes();
    renderer.SetLightProbeCache(99);
    probes.GetInterpolatedLightProbe(Vector3f(0.9f, 0.9f, 0.1f), &renderer, out);
    EXPECT_EQ(renderer.GetLightProbeCache(), 2) << "the cell of corner 3";
}

TEST(LightProbeTest, BadIndicesAndEndlessWalksGiveZeros)
{
    struct Case
    {
        const char* name;
        void (*spoil)(LightProbes&);
        Vector3f position;
    };
    const Case cases[] = {
        {"corner past the probes", [](LightProbes& p) { p.tetrahedra[0].indices[2] = 8; }, {0.4f, 0.4f, 0.4f}},
        {"negative inner corner", [](LightProbes& p) { p.tetrahedra[0].indices[0] = -7; }, {0.4f, 0.4f, 0.4f}},
        {"neighbour past the cells", [](LightProbes& p) { p.tetrahedra[0].neighbours[0] = 1000; }, {0.1f, 0.9f, 0.9f}},
        {"missing coefficients", [](LightProbes& p) { p.coefficients.resize(2); }, {0.4f, 0.4f, 0.4f}},
        {"outside the hull", [](LightProbes&) {}, {5.0f, 5.0f, 5.0f}},
        {"cells that send each other back",
         [](LightProbes& p) {
             for (auto& t : p.tetrahedra)
                 std::fill(t.neighbours, t.neighbours + 4, &t == &p.tetrahedra[0] ? 1 : 0);
         },
         {5.0f, 5.0f, 5.0f}},
    };
    for (const Case& c : cases)
    {
        LightProbes probes = CubeProbes();
        c.spoil(probes);
        float out[kLightProbeCoefficientCount];
        std::fill(out, out + kLightProbeCoefficientCount, 5.0f);
        probes.GetInterpolatedLightProbe(c.position, nullptr, out);
        EXPECT_TRUE(std::all_of(out, out + kLightProbeCoefficientCount, [](float v) { return v == 0.0f; })) << c.name;
    }
}
} // namespace
