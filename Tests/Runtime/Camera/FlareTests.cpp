// Lens flares without drawing: the manager's handles and visibility arrays,
// how visibilities follow their targets, which sources count as on screen,
// and where the elements' images and centres fall.

#include <gtest/gtest.h>

#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/LensFlare.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
using FlareTest = CameraTest;

// The engine-wide manager outlives tests: each starts from no records in use.
void ReleaseAllFlares()
{
    // Handles are indices into the record list, so counting through it reaches every record,
    // including ones already released.
    FlareManager& flares = GetFlareManager();
    for (size_t i = 0; i < flares.GetRecords().size(); ++i)
        flares.RemoveFlare(static_cast<int>(i));
}

TEST_F(FlareTest, RemovedRecordsAreReusedWithTheirVisibilityCleared)
{
    ReleaseAllFlares();
    FlareManager& flares = GetFlareManager();
    Camera& camera = NewCamera("Camera");
    flares.AddCamera(camera);
    const int a = flares.AddFlare();
    const int b = flares.AddFlare();
    ASSERT_NE(a, b);
    flares.UpdateFlare(a, nullptr, Vector3f(0, 0, 10), false, 1.0f, ColorRGBAf(1, 1, 1, 1), 1, 0);
    // RenderFlares works for the manager's current camera, so outside a camera's own rendering the
    // test has to name one.
    GetRenderManager().SetCurrentCamera(&camera);
    flares.RenderFlares();
    EXPECT_GT((*flares.GetVisibilities(camera))[a], 0.0f);
    flares.RemoveFlare(a);
    // A freed record is handed out again under its old handle, and its visibility has to be back
    // at 0, or the new flare would begin as bright as the old one ended.
    EXPECT_EQ(flares.AddFlare(), a);
    EXPECT_EQ((*flares.GetVisibilities(camera))[a], 0.0f);
    // Handles outside the list, negative or far too large, are expected to be ignored.
    flares.UpdateFlare(-1, nullptr, Vector3f::zero, false, 1, ColorRGBAf(), 1, 0);
    flares.RemoveFlare(-1);
    flares.RemoveFlare(1 << 20);
    flares.RemoveCamera(camera);
    EXPECT_EQ(flares.GetVisibilities(camera), nullptr);
    ReleaseAllFlares();
}

// With a step of 0.3, visibility rises through 0.3, 0.6 and 0.9 and then stops at 1 instead of
// 1.2. It falls by 0.15, so 1 becomes 0.85, and 0.1 stops at 0 instead of going negative.
TEST(FlareVisibility, RisesByTheStepAndFallsByHalfOfIt)
{
    float v = 0.0f;
    std::vector<float> seen;
    for (int frame = 0; frame < 4; ++frame)
        seen.push_back(v = StepFlareVisibility(v, 1.0f, 0.3f));
    EXPECT_NEAR(seen[0], 0.3f, 1e-6f);
    EXPECT_NEAR(seen[1], 0.6f, 1e-6f);
    EXPECT_NEAR(seen[2], 0.9f, 1e-6f);
    EXPECT_EQ(seen[3], 1.0f);
    EXPECT_NEAR(StepFlareVisibility(1.0f, 0.0f, 0.3f), 0.85f, 1e-6f);
    EXPECT_EQ(StepFlareVisibility(0.1f, 0.0f, 0.3f), 0.0f);
}

TEST_F(FlareTest, OnlySourcesStrictlyInsideTheViewAndOnUnignoredLayersBecomeVisible)
{
    ReleaseAllFlares();
    FlareManager& flares = GetFlareManager();
    Camera& camera = NewCamera("Camera");
    flares.AddCamera(camera);
    GetRenderManager().SetCurrentCamera(&camera);
    // The camera looks along +z from the origin; its viewport edges at depth 10.
    const float halfHeight = 10.0f * std::tan(camera.GetFov() * 0.5f * 3.14159265f / 180.0f);
    // At depth 10 the view reaches 10 x tan(fov / 2) up and down, and that times the aspect to
    // each side. Sources placed exactly there must count as outside.
    const float halfWidth = halfHeight * camera.GetAspect();
    struct SourceCase
    {
        const char* name;
        Vector3f position;
        uint32_t layerMask;
        uint32_t ignoreLayers;
        bool visible;
    };
    // A flare is ignored when its layer mask shares a bit with the ignored layers: 1 & 6 is 0 and
    // leaves it visible, while 2 & 6 is 2 and hides it.
    const SourceCase cases[] = {
        {"centre", Vector3f(0, 0, 10), 1, 6, true},
        {"left edge", Vector3f(-halfWidth, 0, 10), 1, 6, false},
        {"right edge", Vector3f(halfWidth, 0, 10), 1, 6, false},
        {"beyond the far plane", Vector3f(0, 0, 2000), 1, 6, false},
        {"ignored layer", Vector3f(0, 0, 10), 2, 6, false},
    };
    std::vector<int> handles;
    for (const SourceCase& c : cases)
    {
        handles.push_back(flares.AddFlare());
        flares.UpdateFlare(handles.back(), nullptr, c.position, false, 1.0f, ColorRGBAf(1, 1, 1, 1), c.layerMask,
                           c.ignoreLayers);
    }
    flares.RenderFlares();
    const std::vector<float>& visibilities = *flares.GetVisibilities(camera);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(visibilities[handles[i]] > 0.0f, cases[i].visible) << cases[i].name;
    flares.RemoveCamera(camera);
    ReleaseAllFlares();
}

TEST(FlareLayout, ImageRectanglesFollowTheLayout)
{
    struct RectCase
    {
        int layout;
        unsigned image;
        FlareImageRect expected;
    };
    // Image 0 of layout 0 takes the full width and half the height; from image 1 on, the small
    // ones fill two columns in rows a quarter high, so image 4 lands in the second row on the
    // right. Layout 3 is a 2 x 2 grid, and index 5 falls in its third row: v runs from 1 to 1.5,
    // neither wrapped nor clamped.
    const RectCase cases[] = {
        {0, 0, {0.0f, 1.0f, 0.0f, 0.5f}},        {0, 1, {0.0f, 0.5f, 0.5f, 0.75f}},
        {0, 4, {0.5f, 1.0f, 0.75f, 1.0f}},      {1, 2, {0.0f, 0.5f, 0.75f, 1.0f}},
        {1, 4, {0.75f, 1.0f, 0.5f, 0.625f}},    {3, 5, {0.5f, 1.0f, 1.0f, 1.5f}},
    };
    for (const RectCase& c : cases)
    {
        const FlareImageRect r = GetFlareImageRect(c.layout, c.image, 0.0f, 0.0f);
        SCOPED_TRACE(testing::Message() << "layout " << c.layout << " image " << c.image);
        EXPECT_FLOAT_EQ(r.u0, c.expected.u0);
        EXPECT_FLOAT_EQ(r.u1, c.expected.u1);
        EXPECT_FLOAT_EQ(r.v0, c.expected.v0);
        EXPECT_FLOAT_EQ(r.v1, c.expected.v1);
    }
    // The inset pulls the borders inwards: u0 goes from 0 to 0.01 and v1 from 0.5 to 0.48.
    const FlareImageRect inset = GetFlareImageRect(0, 0, 0.01f, 0.02f);
    EXPECT_FLOAT_EQ(inset.u0, 0.01f);
    EXPECT_FLOAT_EQ(inset.v1, 0.48f);
}
} // namespace
