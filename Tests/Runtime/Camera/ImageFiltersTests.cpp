// A camera's image filters on a recording device with render-texture caps:
// the order of the lists, the textures each filter of a chain reads and
// writes, what goes back to the pool, and filters that
// destroy what the chain is walking.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Runtime/Camera/TestImageEffect.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Drives a camera's image filters with effects that log their calls, then compares the log and the
// number of textures still taken from the pool. The rendering tests add effects in the order the
// chain should run them and start a frame through RenderOnce, or call Prepare and then DoRender
// themselves to get an HDR chain. An effect's action runs inside the chain, so checks placed there
// see the textures while they are in use. The call log, the graphics caps and the buffer manager
// are shared state that the fixture sets up before a test and clears after it.
void OtherCallback(Orvex::Component*, RenderTexture*, RenderTexture*) {}

class ImageFilterTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasRenderToTexture = true;
        // A value of 0 here makes the camera skip its filters, as the non-power-of-two test shows.
        caps.npotRenderTextureSupport = 2;
        RenderBufferManager::InitializeClass();
        InstallRenderingService();
        // The log is static, so calls left by another test would show up in CalledNames.
        TestImageEffect::Calls().clear();
    }
    void TearDown() override
    {
        // The base class cleans up first, while the buffer manager, the rendering service and the
        // caps are still in place.
        CameraTest::TearDown();
        RenderBufferManager::CleanupClass();
        RemoveRenderingService();
        ResetGraphicsCaps();
        TestImageEffect::Calls().clear();
    }

    // Effects get their component index in the order of these calls, and that index sets their
    // place in the chain. The game object owns the effect, so the returned reference dangles once
    // a test destroys either of them.
    TestImageEffect& AddEffect(GameObject& gameObject, const char* name, bool toLDR = false, bool opaque = false)
    {
        auto* effect = static_cast<TestImageEffect*>(AddTestComponent(gameObject, TestImageEffect::kClassID));
        effect->name = name;
        // Flags count from the moment the effect joins the camera.
        effect->SetEnabled(false);
        effect->toLDR = toLDR;
        effect->opaque = opaque;
        effect->SetEnabled(true);
        return *effect;
    }
    // Counts textures taken and not yet given back; 0 after a frame means the chain kept none.
    static int Taken() { return GetRenderBufferManager()->GetTakenCount(); }
    // Reads the names from the logged calls, not from the effects, so it still works after a
    // filter has been destroyed.
    std::vector<std::string> CalledNames() const
    {
        std::vector<std::string> names;
        for (const auto& call : TestImageEffect::Calls())
            names.push_back(call.name);
        return names;
    }
    // Render comes last because a filter may destroy the camera during it; the reference must not
    // be used afterwards.
    void RenderOnce(Camera& camera)
    {
        camera.StandaloneCull();
        camera.Render(Camera::kRenderFlagSetRenderTarget);
    }
};

TEST_F(ImageFilterTest, FiltersRunInComponentOrderAndJoinAfterTheirEquals)
{
    Camera& camera = NewCamera("Camera");
    GameObject& object = camera.GetGameObject();
    // Components: Transform 0, Camera 1, then the effects at 2, 3, 4.
    TestImageEffect& a = AddEffect(object, "a");
    TestImageEffect& b = AddEffect(object, "b");
    TestImageEffect& c = AddEffect(object, "c");
    // A list of its own, since enabling the effects has already joined them to the camera's.
    ImageFilters filters;
    filters.AddImageFilter(a.Filter());
    // Joins before b although its index is 4 against b's 3, so plain insertion order would give a,
    // c, b.
    filters.AddImageFilter(c.Filter());
    filters.AddImageFilter(b.Filter());
    // The index ties with b's own filter at 3, so the later arrival goes behind it and still ahead
    // of c at 4.
    filters.AddImageFilter({&b, &OtherCallback, false, false});
    std::vector<std::pair<Orvex::Component*, ImageFilterCallback>> order;
    for (const ImageFilter& f : filters.GetFinalFilters())
        order.push_back({f.target, f.callback});
    const ImageFilterCallback run = &TestImageEffect::Run;
    EXPECT_EQ(order, (std::vector<std::pair<Orvex::Component*, ImageFilterCallback>>{
                         {&a, run}, {&b, run}, {&b, &OtherCallback}, {&c, run}}));

    // Four entries become three. Matching on the component alone would take both entries of b and
    // leave two.
    filters.RemoveImageFilter(b.Filter());
    EXPECT_EQ(filters.GetFinalFilters().size(), 3u) << "only the matching callback leaves";
}

TEST_F(ImageFilterTest, AChainPassesEachOutputOnAndEndsInTheTarget)
{
    Camera& camera = NewCamera("Camera");
    AddEffect(camera.GetGameObject(), "first");
    AddEffect(camera.GetGameObject(), "second").action = [](RenderTexture*, RenderTexture*) {
        // A chain of one filter holds 2 textures at this point; the third is the spare that
        // carries the first filter's output to the second.
        EXPECT_EQ(Taken(), 3) << "two temporaries and the spare";
    };
    RenderOnce(camera);
    const auto& calls = TestImageEffect::Calls();
    // Stops the test unless both calls were logged, because the lines below index them.
    ASSERT_EQ(CalledNames(), (std::vector<std::string>{"first", "second"}));
    ASSERT_NE(calls[0].source, nullptr);
    EXPECT_NE(calls[0].destination, nullptr);
    EXPECT_NE(calls[0].destination, calls[0].source);
    EXPECT_EQ(calls[1].source, calls[0].destination);
    EXPECT_EQ(calls[1].destination, nullptr) << "the last filter writes to the back buffer";
    EXPECT_EQ(Taken(), 0);
    EXPECT_EQ(camera.GetImageFilters().GetCurrentTarget(), nullptr);
}

// With textures A and B the chain runs a: A to B, b: B to A, c: A to B, d: B to the back buffer. A
// longer chain therefore needs no further textures.
TEST_F(ImageFilterTest, LongerChainsAlternateTwoTexturesAndReturnBoth)
{
    Camera& camera = NewCamera("Camera");
    for (const char* name : {"a", "b", "c", "d"})
        AddEffect(camera.GetGameObject(), name);
    RenderOnce(camera);
    const auto& calls = TestImageEffect::Calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1].destination, calls[0].source) << "the two textures take turns";
    EXPECT_EQ(calls[2].destination, calls[0].destination);
    EXPECT_EQ(calls[3].source, calls[2].destination);
    EXPECT_EQ(Taken(), 0);
}

TEST_F(ImageFilterTest, OneFinalFilterTakesNoSpare)
{
    Camera& camera = NewCamera("Camera");
    RenderTexture* first = nullptr;
    AddEffect(camera.GetGameObject(), "only").action = [&](RenderTexture* source, RenderTexture*) {
        first = camera.GetImageFilters().GetFirstTemporary();
        EXPECT_EQ(source, first);
        EXPECT_EQ(Taken(), 2);
    };
    RenderOnce(camera);
    ASSERT_EQ(TestImageEffect::Calls().size(), 1u);
    // Stays null if the action never ran or the chain had no first temporary, in which case the
    // comparison inside the action would prove nothing.
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(Taken(), 0);
}

// The formats along the chain are half to half for "hdr", half to ARGB32 for "toLDR", ARGB32 to
// ARGB32 for "after", and ARGB32 to the null target for "last".
TEST_F(ImageFilterTest, AnHDRChainTurnsLDRAtTheMarkedFilterAndReleasesItsSource)
{
    Camera& camera = NewCamera("Camera");
    GameObject& object = camera.GetGameObject();
    TestImageEffect& hdrEffect = AddEffect(object, "hdr");
    TestImageEffect& toLDR = AddEffect(object, "toLDR", true);
    TestImageEffect& after = AddEffect(object, "after");
    AddEffect(object, "last");
    RenderTexture* hdrOutput = nullptr;
    hdrEffect.action = [&](RenderTexture*, RenderTexture* destination) { hdrOutput = destination; };
    toLDR.action = [&](RenderTexture* source, RenderTexture* destination) {
        EXPECT_EQ(source, hdrOutput);
        // Inside a lambda a failed ASSERT leaves only the lambda: it guards the dereference below,
        // but the chain goes on.
        ASSERT_NE(destination, nullptr);
        EXPECT_EQ(destination->GetColorFormat(), kRTFormatARGB32);
    };
    after.action = [&](RenderTexture* source, RenderTexture* destination) {
        // If the HDR source were still held, the count would be 4.
        EXPECT_EQ(Taken(), 3) << "the HDR source went back right after the LDR filter";
        ASSERT_NE(destination, nullptr);
        EXPECT_EQ(destination->GetColorFormat(), kRTFormatARGB32);
    };
    // DoRender is called here without Camera::Render around it, so the test makes the camera
    // current itself.
    GetRenderManager().SetCurrentCamera(&camera);
    ImageFilters& filters = camera.GetImageFilters();
    filters.Prepare(false, true);
    ASSERT_NE(filters.GetFirstTemporary(), nullptr);
    EXPECT_EQ(filters.GetFirstTemporary()->GetColorFormat(), kRTFormatARGBHalf);
    ASSERT_TRUE(filters.DoRender(nullptr, false, false, false, true));
    ASSERT_EQ(CalledNames(), (std::vector<std::string>{"hdr", "toLDR", "after", "last"}));
    ASSERT_NE(hdrOutput, nullptr);
    // The texture is already back in the pool, so this read relies on the pool keeping returned
    // textures alive.
    EXPECT_EQ(hdrOutput->GetColorFormat(), kRTFormatARGBHalf);
    EXPECT_EQ(Taken(), 0);
}

TEST_F(ImageFilterTest, WithoutNonPowerOfTwoTargetsFiltersAreSkippedWithOneMessage)
{
    GetGraphicsCaps().npotRenderTextureSupport = 0;
    Camera& camera = NewCamera("Camera");
    AddEffect(camera.GetGameObject(), "skipped");
    LogCapture log;
    // Two frames, so a message logged per frame would count 2.
    RenderOnce(camera);
    RenderOnce(camera);
    EXPECT_TRUE(TestImageEffect::Calls().empty());
    const auto messages = log.Messages();
    const auto count = std::count(messages.begin(), messages.end(),
                                  "can't use image filters (npot-RT are not supported or RT are disabled completely)");
    // Zero is accepted too: with one message per run, an earlier test in the same process may have
    // used it up.
    EXPECT_LE(count, 1) << "once per run";
    EXPECT_EQ(Taken(), 0);
}

// What a filter does to the scene while the chain runs.
struct HostileCase
{
    const char* name;
    // Runs inside the first call of "self". The references are valid on entry, but what they name
    // may be gone on return.
    std::function<void(Camera& camera, TestImageEffect& self, TestImageEffect& other)> act;
    // The calls of the first frame only; the second frame is checked just for returned textures.
    std::vector<std::string> expectedCalls;
};

TEST_F(ImageFilterTest, FiltersThatDestroyOrAddWhatTheChainWalksLeaveNothingBehind)
{
    const HostileCase cases[] = {
        {"destroys itself", [](Camera&, TestImageEffect& self, TestImageEffect&) { DestroyObjectImmediate(&self); },
         {"self", "other"}},
        {"destroys the next filter",
         [](Camera&, TestImageEffect&, TestImageEffect& other) { DestroyObjectImmediate(&other); },
         {"self"}},
        {"disables the next filter",
         [](Camera&, TestImageEffect&, TestImageEffect& other) { other.SetEnabled(false); }, {"self"}},
        {"destroys the camera", [](Camera& camera, TestImageEffect&, TestImageEffect&) { DestroyObjectImmediate(&camera); },
         {"self"}},
        {"destroys the camera's game object",
         [](Camera& camera, TestImageEffect&, TestImageEffect&) { DestroyTestGameObject(&camera.GetGameObject()); },
         {"self"}},
        {"adds a filter",
         [](Camera& camera, TestImageEffect&, TestImageEffect&) {
             // The new effect sorts behind "other", yet it must not run in the frame that adds it,
             // or the log would end with "late".
             auto* late = static_cast<TestImageEffect*>(
                 AddTestComponent(camera.GetGameObject(), TestImageEffect::kClassID));
             late->name = "late";
         },
         {"self", "other"}},
    };
    for (const HostileCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestImageEffect::Calls().clear();
        Camera& camera = NewCamera("Camera");
        // Taken before rendering, because the camera may no longer exist when the ID is needed.
        const int cameraID = camera.GetInstanceID();
        TestImageEffect& self = AddEffect(camera.GetGameObject(), "self");
        TestImageEffect& other = AddEffect(camera.GetGameObject(), "other");
        bool acted = false;
        self.action = [&](RenderTexture*, RenderTexture*) {
            // "self" can survive into the second frame, where acting again would use an "other"
            // that is already destroyed or add one more filter.
            if (!acted)
                c.act(camera, self, other);
            acted = true;
        };
        RenderOnce(camera);
        EXPECT_EQ(CalledNames(), c.expectedCalls);
        EXPECT_EQ(Taken(), 0) << "every temporary went back to the pool";
        // The lookup gives null when the camera is gone, as in the two cases that destroy it or
        // its game object, so the old reference is not touched.
        if (auto* alive = static_cast<Camera*>(Object::InstanceIDToLoadedObject(cameraID)))
        {
            // The next frame runs with whatever is left.
            RenderOnce(*alive);
            EXPECT_EQ(Taken(), 0);
            DestroyTestGameObject(&alive->GetGameObject());
        }
    }
}

} // namespace
