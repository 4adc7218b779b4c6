// Triangle strips: counting and expanding strips, the stripifier's strips for
// small lists whose result is known, its refusals, and a property over random
// grids: the strip's triangles are the list's triangles with their winding.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "Runtime/Geometry/TriangleStripifier.h"
#include "Runtime/Geometry/TriangleStrips.h"

namespace
{
using Indices = std::vector<uint32_t>;

// Copies the expanded list into a plain vector, so that tests can compare it with EXPECT_EQ.
Indices Expand(const std::vector<uint16_t>& strip)
{
    dynamic_array<uint32_t> list;
    AppendStripAsTriangles(strip.data(), strip.size(), list);
    return Indices(list.begin(), list.end());
}

// An empty result means the stripifier refused the list, so a test that needs a strip checks
// empty() before it compares triangles.
Indices Stripify(const Indices& list)
{
    dynamic_array<uint32_t> out;
    if (!StripifyToSingleStrip(list.data(), list.size(), out))
        return {};
    return Indices(out.begin(), out.end());
}

// Each triangle rotated to start at its smallest index (winding kept), sorted.
Indices Canonical(const Indices& list)
{
    std::vector<std::array<uint32_t, 3>> triangles;
    for (size_t i = 0; i + 2 < list.size(); i += 3)
    {
        std::array<uint32_t, 3> t = {list[i], list[i + 1], list[i + 2]};
        // Rotating, unlike sorting the three indices, keeps the winding visible: {2, 0, 1} becomes
        // {0, 1, 2}, while the reversed {1, 0, 2} becomes {0, 2, 1} and still compares as
        // different.
        std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
        triangles.push_back(t);
    }
    std::sort(triangles.begin(), triangles.end());
    Indices out;
    for (const auto& t : triangles)
        out.insert(out.end(), t.begin(), t.end());
    return out;
}

Indices StripAsList(const Indices& strip)
{
    // The strip is narrowed to 16 bits for Expand, so callers must keep vertex numbers below
    // 65536; the largest grid here has 13 x 13 = 169 vertices.
    std::vector<uint16_t> narrow(strip.begin(), strip.end());
    return Expand(narrow);
}

TEST(TriangleStrips, StripsExpandToTheirRealTrianglesWithOneWinding)
{
    struct Case
    {
        std::vector<uint16_t> strip;
        int count;
        // Triangles at odd strip positions have their first two indices swapped, and those with a
        // repeated index are dropped but still count as positions. In {0, 1, 2, 2, 3, 3, 4, 5} the
        // last triangle (3, 4, 5) is at position 5, so it comes out as 4, 3, 5.
        Indices triangles;
    } cases[] = {
        {{0, 1, 2, 3}, 2, {0, 1, 2, 2, 1, 3}},
        {{0, 1, 2, 2, 3, 3, 4, 5}, 2, {0, 1, 2, 4, 3, 5}},
        {{0, 1, 2, 2, 3, 4, 5}, 3, {0, 1, 2, 3, 2, 4, 3, 4, 5}},
        {{0, 1}, 0, {}},
        {{}, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.strip.size());
        EXPECT_EQ(CountNonDegenerateStripTriangles(c.strip.data(), c.strip.size()), c.count);
        EXPECT_EQ(Expand(c.strip), c.triangles);
        std::vector<uint16_t> narrow(c.triangles.size());
        // StripToTriangles16 is given no output size, so the buffer must already have room for
        // every real triangle.
        StripToTriangles16(c.strip.data(), c.strip.size(), narrow.data());
        EXPECT_EQ(Indices(narrow.begin(), narrow.end()), c.triangles);
    }
    // Appending keeps what the list held.
    dynamic_array<uint32_t> list;
    list.push_back(9);
    const uint16_t strip[] = {0, 1, 2};
    AppendStripAsTriangles(strip, 3, list);
    EXPECT_EQ(Indices(list.begin(), list.end()), Indices({9, 0, 1, 2}));
}

TEST(TriangleStripifier, SmallListsGiveTheirKnownStrips)
{
    struct Case
    {
        const char* name;
        Indices list;
        // The strips are compared index for index, so a change in the choice of start or direction
        // fails even if the triangles stay right. In the joined case 5 stands three times: that
        // puts (5, 3, 4) at position 6, an even one, where its winding is kept. With one 5 fewer
        // it would be at position 5 and come out reversed.
        Indices strip;
    } cases[] = {
        {"one triangle, its winding fixed", {0, 1, 2}, {2, 0, 1}},
        {"two sharing an edge", {0, 1, 2, 2, 1, 3}, {3, 2, 1, 0}},
        {"two apart, joined", {0, 1, 2, 3, 4, 5}, {2, 0, 1, 1, 5, 5, 5, 3, 4}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Stripify(c.list), c.strip);
    }
}

TEST(TriangleStripifier, RefusesWhatItCannotStripAndLeavesTheOutputAlone)
{
    dynamic_array<uint32_t> out;
    out.push_back(42);
    const Indices fan = {0, 1, 2, 0, 1, 3, 1, 0, 4}; // edge 0-1 in three triangles
    // StripifyToSingleStrip takes a count of indices, here 9, while SetTriangles below takes a
    // count of triangles, 3 for the same list.
    EXPECT_EQ(StripifyToSingleStrip(fan.data(), fan.size(), out), 0);
    EXPECT_EQ(Indices(out.begin(), out.end()), Indices({42}));
    EXPECT_EQ(StripifyToSingleStrip(fan.data(), 0, out), 0) << "no triangles";

    TriangleStripifier stripifier;
    TriangleStripifier::Result result;
    EXPECT_FALSE(stripifier.BuildStrip(result)) << "nothing set";
    EXPECT_FALSE(stripifier.SetTriangles(3, fan.data()));
    // After a refused SetTriangles there is still nothing to build from.
    EXPECT_FALSE(stripifier.BuildStrip(result));
}

TEST(TriangleStripifier, InconsistentWindingStopsAStripAtThatEdge)
{
    // The second triangle runs the shared edge 1 -> 2 the same way as the first.
    const Indices list = {0, 1, 2, 1, 2, 3};
    const Indices strip = Stripify(list);
    ASSERT_FALSE(strip.empty());
    EXPECT_EQ(Canonical(StripAsList(strip)), Canonical(list));
    // The four indices 0, 1, 2, 3 would expand to 0, 1, 2 and 2, 1, 3, which reverses the second
    // triangle. Keeping both windings therefore takes a longer strip.
    EXPECT_GT(strip.size(), 4u) << "two strips joined, not one of four indices";
}

TEST(TriangleStripifier, TheSameStripifierServesASmallerListAfterALargerOne)
{
    TriangleStripifier stripifier;
    TriangleStripifier::Result result;
    Indices large;
    // No two of these triangles share a vertex, so none can continue another's strip and the
    // stripifier handles 300 separate pieces before the small list.
    for (uint32_t i = 0; i < 300; ++i)
        large.insert(large.end(), {3 * i, 3 * i + 1, 3 * i + 2});
    ASSERT_TRUE(stripifier.SetTriangles(300, large.data()));
    ASSERT_TRUE(stripifier.BuildStrip(result));
    const Indices small = {0, 1, 2, 2, 1, 3};
    ASSERT_TRUE(stripifier.SetTriangles(2, small.data()));
    ASSERT_TRUE(stripifier.BuildStrip(result));
    // The same strip as a fresh stripifier gives for this list, so nothing of the 300 triangles
    // may remain in the result.
    EXPECT_EQ(Indices(result.indices, result.indices + result.lengths[0]), Indices({3, 2, 1, 0}));
    const uint16_t small16[] = {0, 1, 2, 2, 1, 3};
    // 16-bit indices go in the third argument with the 32-bit pointer null, and must give the same
    // strip.
    ASSERT_TRUE(stripifier.SetTriangles(2, nullptr, small16));
    ASSERT_TRUE(stripifier.BuildStrip(result));
    EXPECT_EQ(Indices(result.indices, result.indices + result.lengths[0]), Indices({3, 2, 1, 0}));
}

TEST(RadixRankSorter, SortsSignedKeysStablyAndRefinesEarlierSorts)
{
    RadixRankSorter sorter;
    const int32_t first[] = {3, -1, 3, 0x7FFFFFFF, -300, 0, 3};
    // Sort returns the positions of the keys in ascending order, not the keys: -300 is at position
    // 4, so 4 comes first. The three 3s keep their order 0, 2, 6.
    const uint32_t* ranks = sorter.Sort(first, 7);
    EXPECT_EQ(Indices(ranks, ranks + 7), Indices({4, 1, 5, 0, 2, 6, 3}));
    // Equal keys keep the previous sort's order.
    const int32_t second[] = {1, 1, 0, 1, 0, 1, 0};
    // This sort starts from the order 4, 1, 5, 0, 2, 6, 3 left by the first. The zeros are met
    // there as 4, 2, 6 and the ones as 1, 5, 0, 3; a sorter without that memory would give 2, 4,
    // 6, 0, 1, 3, 5.
    ranks = sorter.Sort(second, 7);
    EXPECT_EQ(Indices(ranks, ranks + 7), Indices({4, 2, 6, 1, 5, 0, 3}));
}

// A w × h grid of quads, two triangles each, with some quads left out, the
// triangles shuffled and each one's indices rotated (the winding kept).
Indices RandomGrid(std::mt19937& random, int w, int h, double holes)
{
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::vector<std::array<uint32_t, 3>> triangles;
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            if (chance(random) < holes)
                continue;
            // A row has w + 1 vertices, one more than its quads. With w = 2, the quad at x = 1, y
            // = 1 has a = 4, b = 5, c = 7 and d = 8.
            const uint32_t a = y * (w + 1) + x, b = a + 1, c = a + (w + 1), d = c + 1;
            const bool flip = chance(random) < 0.5; // either diagonal
            if (flip)
            {
                // With either diagonal, neighbouring triangles run their shared edge in opposite
                // directions, and no edge belongs to more than two, so the stripifier has no
                // reason to refuse a grid.
                triangles.push_back({a, b, d});
                triangles.push_back({a, d, c});
            }
            else
            {
                triangles.push_back({a, b, c});
                triangles.push_back({c, b, d});
            }
        }
    }
    std::shuffle(triangles.begin(), triangles.end(), random);
    Indices list;
    for (auto& t : triangles)
    {
        std::rotate(t.begin(), t.begin() + random() % 3, t.end());
        list.insert(list.end(), t.begin(), t.end());
    }
    return list;
}

TEST(TriangleStripifier, TheStripHoldsExactlyTheListsTrianglesWithTheirWinding)
{
    // The fixed seed makes a failing round come back on the next run with the same standard
    // library.
    std::mt19937 random(21);
    for (int round = 0; round < 200; ++round)
    {
        const int w = 1 + static_cast<int>(random() % 12);
        const int h = 1 + static_cast<int>(random() % 12);
        const double holes = (random() % 4) * 0.15;
        const Indices list = RandomGrid(random, w, h, holes);
        // With holes a small grid can lose all its quads, and a list without triangles is refused
        // rather than stripped.
        if (list.empty())
            continue;
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << w << " x " << h);
        const Indices strip = Stripify(list);
        ASSERT_FALSE(strip.empty());
        ASSERT_EQ(Canonical(StripAsList(strip)), Canonical(list));
    }
}
} // namespace
