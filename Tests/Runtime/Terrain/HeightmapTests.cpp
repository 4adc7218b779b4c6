// Heightmaps: sampling and the two-triangle interpolation, coordinates
// outside the grid, and the height-field asset's stored form, including
// stored fields that do not add up.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Terrain/HeightField.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
[[maybe_unused]] const bool s_Registered = AddObjectModelTestClass(&HeightField::RegisterClass);

// Gives the stored form as one flat vector, which a test can cut or extend before reading it back.
std::vector<uint8_t> WriteObjectBytes(Object& object)
{
    std::vector<uint8_t> bytes;
    WriteObjectToBytes(object, 0, bytes);
    return bytes;
}

// Fills an existing object in place from the bytes. They pass through a block stream with blocks
// of 64, so a longer stored form is also read across block borders. The cache uses the stream and
// the reader until End, so both have to live that long.
void ReadObjectBytes(Object& object, const std::vector<uint8_t>& bytes)
{
    BlockStream stream(bytes, 64);
    MemoryCacherReadBlocks reader(stream.GetBlocks(), stream.GetLength(), 64);
    ReadTransfer transfer;
    transfer.GetCache().Begin(reader, 0, bytes.size());
    object.VirtualTransfer(transfer);
    transfer.GetCache().End();
}

TEST(Heightmap, SamplesScaleAndInterpolateOverTheCellTriangles)
{
    // Sample (x, z) at x * 2 + z: 0, 20 / 10, 30 along x = 0 then x = 1.
    const Heightmap cell(2, 2, Vector3f(1, 32766, 1), {0, 20, 10, 30});
    // The sample value 32766 stands for the full y scale, so 32766 here reads as 50 and -32766 as
    // -50. The cell above has 32766 as its y scale, which makes its heights equal to the raw
    // samples.
    const Heightmap extremes(1, 2, Vector3f(1, 50, 1), {32766, -32766});
    struct Case
    {
        const char* name;
        const Heightmap& map;
        // u runs along x and v along z. The cell's samples lie on the plane 10 * u + 20 * v, so
        // (0.75, 0.25) gives 7.5 + 5 = 12.5 and (0.25, 0.75) gives 2.5 + 15 = 17.5.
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
    // x = -5 becomes 0 and z = 9 becomes 1, and sample (0, 1) is 20.
    EXPECT_FLOAT_EQ(cell.GetHeight(-5, 9), 20) << "indices clamp into the grid";
    // Along x and z the size counts the cells between samples, not the samples: (3 - 1) * 2 = 4
    // and (5 - 1) * 0.5 = 2. The y scale is taken as it is.
    const Vector3f size = Heightmap(3, 5, Vector3f(2, 7, 0.5f), std::vector<int16_t>(15)).GetSize();
    EXPECT_EQ(size, Vector3f(4, 7, 2));
    EXPECT_FLOAT_EQ(Heightmap(2, 2, Vector3f::one, {1, 2, 3}).GetHeight(0, 0), 0) << "a short list leaves it empty";
}

TEST(Heightmap, CoordinatesOutsideTheGridAnswerItsNearestEdge)
{
    const Heightmap cell(2, 2, Vector3f(1, 32766, 1), {0, 20, 10, 30});
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // NaN counts as 0 on its axis, so (NaN, 1) reads sample (0, 1), which is 20. Other values
    // clamp: (3.5, 0.25) becomes (1, 0.25), or 10 + 0.25 * 20 = 15. 1e30 does not fit an int, so
    // the clamp has to come before any conversion to an index.
    const struct
    {
        float u, v, expected;
    } kCases[] = {
        {kNaN, kNaN, 0},  {kNaN, 1, 20},  {kInf, kInf, 30}, {-kInf, kInf, 20},
        {1e30f, 0, 10},   {-1e30f, 0, 0}, {3.5f, 0.25f, 15}, {0, -2, 0},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.u << ", " << c.v);
        EXPECT_FLOAT_EQ(cell.GetInterpolatedHeight(c.u, c.v), c.expected);
    }
    EXPECT_FLOAT_EQ(Heightmap().GetInterpolatedHeight(0.5f, 0.5f), 0) << "an empty map";
}

// Deletes the fields a test asked for, also when an assertion ends the test early.
class HeightFieldTest : public testing::Test
{
protected:
    void TearDown() override
    {
        for (Object* object : objects)
            DeleteObject(object);
    }
    HeightField* NewField()
    {
        objects.push_back(CreateObject<HeightField>(kAfterLoadCreatedInCode, kMemBaseObject));
        return static_cast<HeightField*>(objects.back());
    }
    std::vector<Object*> objects;
};

TEST_F(HeightFieldTest, RoundTripsItsHeightmap)
{
    HeightField* field = NewField();
    // Resolutions and scales differ between the axes, so swapped fields would show. The last
    // sample has index 2 * 2 + 1 = 5, which is (2, 1), and reads as -50.
    field->SetHeightmap(Heightmap(3, 2, Vector3f(2, 50, 4), {1, 2, 3, 4, 5, -32766}));
    HeightField* back = NewField();
    ReadObjectBytes(*back, WriteObjectBytes(*field));
    const Heightmap& map = back->GetHeightmap();
    EXPECT_EQ(map.GetResolutionX(), 3);
    EXPECT_EQ(map.GetResolutionZ(), 2);
    EXPECT_EQ(map.GetScale(), Vector3f(2, 50, 4));
    EXPECT_EQ(map.GetHeights(), (std::vector<int16_t>{1, 2, 3, 4, 5, -32766}));
    EXPECT_FLOAT_EQ(map.GetHeight(2, 1), -50);
}

// Hostile input: stored resolutions that the samples cannot back.
TEST_F(HeightFieldTest, StoredFieldsThatDoNotAddUpAreRefused)
{
    // Both resolutions must be positive and their product no larger than the sample count: 4 x 4
    // needs 16, so 15 are refused while a spare 17th is accepted. 0x7FFFFFFF squared wraps to 1 in
    // 32 bits, which four samples would seem to cover, so the product needs a wider type.
    const struct
    {
        int resolutionX, resolutionZ;
        size_t samples;
        bool refused;
    } kCases[] = {
        {0, 4, 0, true},          {4, -1, 4, true},   {4, 4, 15, true},
        {0x7FFFFFFF, 0x7FFFFFFF, 4, true}, {4, 4, 17, false}, {1, 1, 1, false},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.resolutionX << " x " << c.resolutionZ << ", " << c.samples);
        // The stored form written by hand: name, then the four fields.
        HeightField* source = NewField();
        source->SetName("Ground");
        std::vector<uint8_t> bytes = WriteObjectBytes(*source);
        // An empty field ends with two resolutions, the scale and a sample count of zero, 24 bytes
        // in all. Cutting them leaves what precedes them, the name included.
        bytes.resize(bytes.size() - (4 + 4 + 12 + 4));
        auto put = [&bytes](const void* data, size_t size) {
            const auto* p = static_cast<const uint8_t*>(data);
            bytes.insert(bytes.end(), p, p + size);
        };
        const float scale[3] = {1, 10, 1};
        const int32_t count = static_cast<int32_t>(c.samples);
        put(&c.resolutionX, 4);
        put(&c.resolutionZ, 4);
        put(scale, 12);
        put(&count, 4);
        // Full-scale samples with a y scale of 10 make an accepted map read 10 everywhere.
        const std::vector<int16_t> samples(c.samples, 32766);
        put(samples.data(), samples.size() * 2);
        // Pads with zero bytes to the next multiple of four, so a length of 30 becomes 32.
        bytes.resize((bytes.size() + 3) / 4 * 4);

        HeightField* field = NewField();
        // The field starts with a valid map, so finding it empty shows that a refused read cleared
        // it.
        field->SetHeightmap(Heightmap(1, 1, Vector3f::one, {7}));
        // Created only now, so it holds the messages of this read alone.
        LogCapture log;
        ReadObjectBytes(*field, bytes);
        EXPECT_EQ(field->GetHeightmap().IsEmpty(), c.refused);
        EXPECT_EQ(log.Messages().size(), c.refused ? 1u : 0u);
        if (c.refused)
            EXPECT_NE(log.Messages()[0].find("Height field 'Ground' is refused"), std::string::npos);
        else
            EXPECT_FLOAT_EQ(field->GetHeightmap().GetInterpolatedHeight(1, 1), 10);
    }
}
} // namespace
