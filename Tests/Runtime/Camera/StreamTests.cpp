// What cameras, renderers and LOD groups read from a file, and data that
// lies: the stream forms round-trip, and hostile values load without a crash
// or a NaN reaching scripts.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
using StreamTest = CameraTest;

void ReadInto(Object& object, const std::vector<uint8_t>& bytes)
{
    BlockStream stream(bytes, 256);
    MemoryCacherReadBlocks reader(stream.GetBlocks(), stream.GetLength(), 256);
    ReadTransfer transfer(0);
    transfer.GetCache().Begin(reader, 0, bytes.size());
    object.VirtualTransfer(transfer);
    EXPECT_EQ(transfer.GetCache().End(), bytes.size());
}

void ReplaceFloat(std::vector<uint8_t>& bytes, float from, float to)
{
    for (size_t i = 0; i + 4 <= bytes.size(); ++i)
    {
        float value;
        std::memcpy(&value, &bytes[i], 4);
        if (value == from)
            std::memcpy(&bytes[i], &to, 4);
    }
}

TEST_F(StreamTest, ACameraRoundTripsItsFieldsInStreamOrder)
{
    Camera& source = NewCamera("Source");
    source.SetClearFlags(kClearSolidColor);
    source.SetNormalizedViewportRect(Rectf(0.25f, 0.0f, 0.5f, 1.0f));
    source.SetFov(45.0f);
    source.SetDepth(3.0f);
    source.SetCullingMask(0x0000F00Fu);
    source.SetRenderingPath(kRenderPathVertexLit);
    source.SetHDR(true);
    std::vector<uint8_t> bytes;
    WriteObjectToBytes(source, 0, bytes);
    EXPECT_EQ(bytes.size() % 4, 1u) << "no alignment after the HDR byte";

    // Read back over changed settings: the stream names the camera's own game object.
    source.SetClearFlags(kClearNothing);
    source.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    source.SetFov(60.0f);
    source.SetCullingMask(~0u);
    source.SetRenderingPath(kRenderPathUsePlayerSettings);
    source.SetHDR(false);
    Camera& copy = source;
    ReadInto(copy, bytes);
    EXPECT_EQ(copy.GetClearFlags(), kClearSolidColor);
    EXPECT_EQ(copy.GetNormalizedViewportRect(), Rectf(0.25f, 0.0f, 0.5f, 1.0f));
    EXPECT_FLOAT_EQ(copy.GetFov(), 45.0f);
    EXPECT_FLOAT_EQ(copy.GetDepth(), 3.0f);
    EXPECT_EQ(copy.GetCullingMask(), 0x0000F00Fu);
    EXPECT_EQ(copy.GetRenderingPathSetting(), kRenderPathVertexLit);
    EXPECT_TRUE(copy.GetHDR());
}

TEST_F(StreamTest, ACameraOfNonsenseLoadsAndRendersNothingWithoutNaN)
{
    Camera& source = NewCamera("Source");
    source.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    std::vector<uint8_t> bytes;
    WriteObjectToBytes(source, 0, bytes);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ReplaceFloat(bytes, 60.0f, nan);    // field of view
    ReplaceFloat(bytes, 0.3f, nan);     // near
    ReplaceFloat(bytes, 1000.0f, -1e30f); // far

    Camera& copy = source;
    Listen(copy.GetGameObject());
    ReadInto(copy, bytes);
    copy.CheckConsistency();
    copy.OnAfterLoad(kAfterLoadFromDisk);
    EXPECT_FLOAT_EQ(copy.GetNear(), 0.01f);
    EXPECT_FLOAT_EQ(copy.GetFar(), 0.02f);
    Frame();
    EXPECT_TRUE(Log().empty()) << "a NaN field of view is not valid to render";
    const Ray ray = copy.ScreenPointToRay(Vector2f(10.0f, 10.0f));
    EXPECT_TRUE(IsFinite(ray.origin) && IsFinite(ray.direction));
}

TEST_F(StreamTest, ALODGroupFromAFileWithTwelveLevelsKeepsEight)
{
    LODGroup& source = *static_cast<LODGroup*>(AddTestComponent(NewObject("Source"), LODGroup::kClassID));
    TestRenderer& renderer = NewRenderer("Level", Vector3f(0.0f, 0.0f, 5.0f));
    std::vector<LOD> levels(12);
    for (size_t i = 0; i < levels.size(); ++i)
    {
        levels[i].screenRelativeHeight = 0.9f / static_cast<float>(i + 1);
        levels[i].renderers.push_back({PPtr<Renderer>(&renderer)});
    }
    source.Unregister();
    source.SetLODs(levels);
    std::vector<uint8_t> bytes;
    WriteObjectToBytes(source, 0, bytes);

    LODGroup& copy = source;
    copy.SetLODs({});
    ReadInto(copy, bytes);
    EXPECT_EQ(copy.GetLODs().size(), 12u);
    copy.OnAfterLoad(kAfterLoadFromDisk);
    ASSERT_GT(copy.GetLODGroupIndex(), 0);
    EXPECT_EQ(GetLODGroupManager().GetEntry(copy.GetLODGroupIndex()).levelCount, 8);
    copy.CheckConsistency();
    EXPECT_EQ(copy.GetLODs().size(), 8u);
    Renderer::FlushPendingUpdates();
    EXPECT_EQ(scene->GetRendererNode(renderer.GetSceneHandle()).lodIndexMask, 0xFFu);
}
} // namespace
