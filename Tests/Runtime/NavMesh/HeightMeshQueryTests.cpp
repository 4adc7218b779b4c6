// Ground heights from detail triangles at two levels and from height fields.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Runtime/NavMesh/HeightMeshQuery.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Terrain/HeightField.h"
#include "Tests/Runtime/NavMesh/NavMeshTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
using namespace NavMeshFixture;

// The initialiser registers the class before the tests start, so that HeightFields can later
// produce objects by class id. The variable itself only gives the call a place to run.
const bool s_HeightFieldRegistered = AddObjectModelTestClass(&HeightField::RegisterClass);

constexpr float kClimb = 0.4f;

// One 2 x 2 polygon at y 0 whose detail mesh covers it twice: at y 0 and at y 1.
struct TwoLevelTile
{
    TwoLevelTile()
    {
        HandTile tile;
        tile.vertices = {{0, 0, 0}, {0, 0, 2}, {2, 0, 2}, {2, 0, 0}};
        HandTilePolygon polygon{{0, 1, 2, 3}};
        // Detail triangles index the polygon's own vertices first and these after them: 0 to 3 are
        // the corners at y 0, 4 to 7 the ones at y 1. The first two triangles thus form the lower
        // level and the last two the upper.
        polygon.detailVertices = {{0, 1, 0}, {0, 1, 2}, {2, 1, 2}, {2, 1, 0}};
        polygon.detailTriangles = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
        tile.polygons.push_back(polygon);
        tile.boundsMin = Vector3f(0, 0, 0);
        tile.boundsMax = Vector3f(2, 1, 2);
        tile.agentClimb = kClimb;
        NavMeshTileSet tiles;
        tiles.tileWidth = tiles.tileHeight = 2;
        tiles.tiles.push_back(WriteHandTile(tile));
        // The order matters: each step needs the one before it, and the first failure skips the
        // rest and leaves built false.
        built = !tiles.tiles[0].empty() && BuildMesh(mesh, tiles) && dtStatusSucceed(query.InitQuery(&mesh, 64));
        const float centre[3] = {1, 0, 1};
        float nearest[3];
        // The reference stays 0 if nothing is found, so tests check it, or built, before they use
        // the tile.
        query.NearestPolygon(centre, kExtents, filter, &ref, nearest);
    }

    bool built = false;
    dtTiledNavMesh mesh;
    dtMeshQuery query;
    dtAreaFilter filter;
    dtPolyId ref = 0;
};

struct Field
{
    Vector3f origin;
    int resolution;
    float cellSize;
    int16_t sample; // every sample; scale y 32766 makes it the height in units
};

class HeightFields
{
public:
    explicit HeightFields(const std::vector<Field>& fields)
    {
        for (const Field& field : fields)
        {
            auto* asset = static_cast<HeightField*>(
                Object::Produce(HeightField::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            const size_t samples = static_cast<size_t>(field.resolution) * field.resolution;
            asset->SetHeightmap(Heightmap(field.resolution, field.resolution,
                                          Vector3f(field.cellSize, 32766, field.cellSize),
                                          std::vector<int16_t>(samples, field.sample)));
            m_Assets.push_back(asset);
            m_Instances.push_back({field.origin, PPtr<Object>(asset)});
        }
    }
    // The instances only refer to the assets, so the objects produced above are deleted here, once
    // each.
    ~HeightFields()
    {
        for (Object* asset : m_Assets)
            DeleteObject(asset);
    }
    // The height query is given a pointer to this list, so a HeightFields object has to outlive
    // the query's use of it. The tests declare it first, which destroys it last.
    const std::vector<HeightmapInstance>& Instances() const { return m_Instances; }

private:
    std::vector<Object*> m_Assets;
    std::vector<HeightmapInstance> m_Instances;
};

TEST(HeightMeshQuery, TheDetailLevelNearestTheRaisedProbeWins)
{
    TwoLevelTile tile;
    ASSERT_TRUE(tile.built);
    ASSERT_NE(tile.ref, 0u);
    HeightMeshQuery heights;
    // Passing null for the height fields leaves the detail triangles as the only source of
    // heights.
    heights.SetUp(&tile.query, nullptr, kClimb);
    tile.query.SetHeightQuery(&heights);
    struct Case
    {
        float y, expected;
    } cases[] = {
        {0.0f, 0.0f},
        // Nearer the lower level, but the probe 1.05 x climb up is nearer the upper one.
        {0.45f, 1.0f},
        {0.7f, 1.0f},
    };
    // The probe is 1.05 x 0.4 = 0.42 above the position. From y 0 it is 0.42 from the lower level
    // and 0.58 from the upper, so 0 wins; from y 0.45 it is at 0.87, only 0.13 from the upper
    // level, so 1 wins.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.y);
        const float position[3] = {1.2f, c.y, 0.7f};
        float height = -1;
        EXPECT_EQ(tile.query.PolyHeightAt(tile.ref, position, &height), DT_SUCCESS);
        EXPECT_FLOAT_EQ(height, c.expected);
    }
    const float outside[3] = {5, 0, 5};
    float height = 0;
    EXPECT_EQ(heights.HeightAt(tile.ref, outside, &height), DT_FAILURE) << "no triangle and no height field";
    EXPECT_EQ(height, 0.0f);
}

TEST(HeightMeshQuery, HeightFieldsGiveTheHighestSampleBelowTheProbe)
{
    TwoLevelTile tile;
    ASSERT_TRUE(tile.built);
    const float probe = 1.05f * kClimb;
    // Most cases stand at x and z 4 or more, outside the 2 x 2 polygon whose reference is still
    // passed. The detail triangles then give nothing and the fields alone decide.
    struct Case
    {
        const char* name;
        float x, y;
        std::vector<Field> fields;
        dtResult result;
        float expected;
    } cases[] = {
        {"a sample level with the probe is not used", 5, 1.0f - probe, {{{4, 0, 4}, 3, 1, 1}}, DT_FAILURE,
         1.0f - probe},
        {"a sample below the probe", 5, 0.7f, {{{4, 0, 4}, 3, 1, 1}}, DT_SUCCESS, 1.0f},
        {"the higher of two", 5, 3.0f, {{{4, 0, 4}, 3, 1, 1}, {{4, 2, 4}, 3, 1, 1}}, DT_SUCCESS, 3.0f},
        {"a probe beside the field", 9, 3.0f, {{{4, 0, 4}, 3, 1, 1}}, DT_FAILURE, 3.0f},
        // At the field's origin these give 0 / 0 for u and v.
        {"a field one sample wide", 4, 3.0f, {{{4, 0, 4}, 1, 1, 1}}, DT_FAILURE, 3.0f},
        {"a field of zero scale", 4, 3.0f, {{{4, 0, 4}, 3, 0, 1}}, DT_FAILURE, 3.0f},
        {"a field nearer the probe than the detail", 1, 0.0f, {{{0, 0.3f, 0}, 3, 1, 0}}, DT_SUCCESS, 0.3f},
        {"the detail nearer the probe than a field", 1, 0.0f, {{{0, -0.5f, 0}, 3, 1, 0}}, DT_SUCCESS, 0.0f},
    };
    // The first case puts the probe at exactly 1, level with the sample, and fails; from y 0.7 it
    // is at 1.12 and the sample counts. In the last two the probe is at 0.42 over detail at 0: a
    // field at 0.3 is 0.12 away and wins, one at -0.5 is 0.92 away and loses to the detail.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HeightFields fields(c.fields);
        HeightMeshQuery heights;
        heights.SetUp(&tile.query, &fields.Instances(), kClimb);
        const float position[3] = {c.x, c.y, c.x};
        // The start value matches no expected height. The failing cases expect the position's own
        // y, so a failed call must still write that height.
        float height = -100;
        EXPECT_EQ(heights.HeightAt(tile.ref, position, &height), c.result);
        EXPECT_FLOAT_EQ(height, c.expected);
    }

    HeightFields fields({{{0, 0, 0}, 3, 1, 1}});
    HeightMeshQuery heights;
    heights.SetUp(&tile.query, &fields.Instances(), kClimb);
    // Comparisons with NaN are false, so a range check that only looks for values outside the
    // field would let this one through to the sample lookup. The field covers x and z 0 to 2, so
    // only the NaN can be the reason for the failure.
    const float nan[3] = {NAN, 0, 1};
    float height = 7;
    EXPECT_EQ(heights.HeightAt(tile.ref, nan, &height), DT_FAILURE) << "no finite probe, no sample";
}
} // namespace
