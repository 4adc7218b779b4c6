// Cameras through the render manager: drawing order, list changes during a
// walk, the camera's load repairs, its render sequence and culling, with C++
// listeners standing in for scripts.

#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Camera/Culler.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "External/shaderlang/Library/shaderkeywords.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using RenderManagerTest = CameraTest;

// Returns what follows the message and one space in each entry that starts with it, in log order:
// "OnPreRender A" gives "A". An entry must have something after the message, because substr throws
// when its start lies past the end.
std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& message)
{
    std::vector<std::string> found;
    for (const std::string& entry : log)
    {
        if (entry.rfind(message, 0) == 0)
            found.push_back(entry.substr(message.size() + 1));
    }
    return found;
}

TEST_F(RenderManagerTest, CamerasDrawInDepthOrderAndEqualDepthsInArrival)
{
    // Lower depths draw first, so B at -1 leads although it arrived second, and A stays ahead of C
    // because it was added earlier.
    Camera& first = NewCamera("A", Vector3f::zero, 0.0f);
    Camera& second = NewCamera("B", Vector3f::zero, -1.0f);
    Camera& third = NewCamera("C", Vector3f::zero, 0.0f);
    for (Camera* camera : {&first, &second, &third})
        Listen(camera->GetGameObject());
    Frame();
    EXPECT_EQ(Only(Log(), "OnPreRender"), (std::vector<std::string>{"B", "A", "C"}));

    Log().clear();
    // Setting a depth takes the camera out and adds it again even if the value is unchanged, so A
    // now counts as the latest arrival at depth 0.
    first.SetDepth(0.0f); // the same depth again: behind the other depth-0 camera
    Frame();
    EXPECT_EQ(Only(Log(), "OnPreRender"), (std::vector<std::string>{"B", "C", "A"}));
}

TEST_F(RenderManagerTest, ChangesDuringAWalkWaitForItsEnd)
{
    Camera& a = NewCamera("A", Vector3f::zero, 0.0f);
    Camera& b = NewCamera("B", Vector3f::zero, 1.0f);
    Camera* added = nullptr;
    MessageListener& listener = Listen(a.GetGameObject());
    Listen(b.GetGameObject());
    // Runs between A's drawing and B's turn. B is passed over at once because it is disabled,
    // while Late waits for the next frame although its depth of 2 would still lie ahead in this
    // walk. Testing added keeps the second frame from creating another camera.
    listener.action = [&](const std::string& message) {
        if (message != "OnPostRender" || added)
            return;
        b.SetEnabled(false);
        added = &NewCamera("Late", Vector3f::zero, 2.0f);
        Listen(added->GetGameObject());
    };
    Frame();
    EXPECT_EQ(Only(Log(), "OnPreRender"), std::vector<std::string>{"A"}) << "B disabled, Late added in the walk";
    // By the end of the frame both changes have been applied: B is out and Late is in.
    EXPECT_EQ(manager->GetOnscreenCameras().size(), 2u);
    Log().clear();
    Frame();
    EXPECT_EQ(Only(Log(), "OnPreRender"), (std::vector<std::string>{"A", "Late"}));
}

TEST_F(RenderManagerTest, ACameraDestroyedDuringTheWalkLeavesTheList)
{
    Camera& a = NewCamera("A", Vector3f::zero, 0.0f);
    Camera& b = NewCamera("B", Vector3f::zero, 1.0f);
    GameObject& doomed = b.GetGameObject();
    Listen(a.GetGameObject()).action = [&](const std::string& message) {
        if (message == "OnPostRender" && Object::InstanceIDToLoadedObject(doomed.GetInstanceID()))
            Destroy(doomed);
    };
    Frame();
    // The list holds instance IDs instead of pointers, so a camera destroyed in the middle of the
    // walk can be looked up and found missing. After the frame no camera is left as the current
    // one.
    EXPECT_EQ(manager->GetOnscreenCameras(), std::vector<int>{a.GetInstanceID()});
    EXPECT_EQ(manager->GetCurrentCamera(), nullptr);
}

TEST_F(RenderManagerTest, OffscreenCamerasRestoreTheViewportAndRemovalPicksTheNextCurrent)
{
    auto* texture = CreateObject<RenderTexture>(kAfterLoadCreatedInCode, kMemTexture);
    texture->SetWidth(64);
    texture->SetHeight(64);
    Camera& offscreen = AddCamera(NewObject("Offscreen"));
    // The camera entered the onscreen list when it was added, and giving it a texture does not
    // move it. SetDepth adds it again, and only then does the target put it in the offscreen list.
    offscreen.SetTargetTexture(texture);
    EXPECT_TRUE(manager->GetOffscreenCameras().empty()) << "its list is chosen when it is added";
    offscreen.SetDepth(0.0f);
    EXPECT_EQ(manager->GetOffscreenCameras().size(), 1u);

    // An unlikely rectangle, so that finding it again proves a restore: neither the 64 x 64
    // texture nor the window would produce it.
    manager->SetCurrentViewport(RectInt{1, 2, 3, 4});
    manager->RenderOffscreenCameras();
    EXPECT_EQ(manager->GetCurrentViewport(), (RectInt{1, 2, 3, 4}));

    Camera& onscreen = NewCamera("Onscreen");
    manager->SetCurrentCamera(&offscreen);
    // Removing the current camera hands the role to one still listed. Once the onscreen camera is
    // disabled as well, none is left and the current camera becomes null.
    manager->RemoveCamera(&offscreen);
    EXPECT_EQ(manager->GetCurrentCamera(), &onscreen);
    manager->SetCurrentCamera(&onscreen);
    onscreen.SetEnabled(false);
    EXPECT_EQ(manager->GetCurrentCamera(), nullptr);
    offscreen.SetTargetTexture(nullptr);
    DeleteObject(texture);
}

TEST_F(RenderManagerTest, RenderablesAndRenderObjectListenersKeepTheirOrder)
{
    struct Drawing : Renderable
    {
        void RenderRenderable() override {}
    } first, second, other;
    // Lower queues come first whatever the order of adding, so 1000 goes ahead of both entries at
    // 3000, and those two keep the order in which they were added.
    manager->AddCameraRenderable(&first, 3000);
    manager->AddCameraRenderable(&other, 1000);
    manager->AddCameraRenderable(&second, 3000);
    std::vector<Renderable*> order;
    for (const auto& [queue, renderable] : manager->GetRenderables())
        order.push_back(renderable);
    EXPECT_EQ(order, (std::vector<Renderable*>{&other, &first, &second}));
    manager->RemoveCameraRenderable(&first);
    EXPECT_EQ(manager->GetRenderables().size(), 2u);

    // The listener is itself a node of the manager's list, which is why it can take itself out
    // with Unlink and needs no call to the manager.
    struct Listener : RenderObjectListener
    {
        std::vector<int>* calls;
        int id;
        std::function<void()> action;
        void InvokeOnRenderObject() override
        {
            calls->push_back(id);
            if (action)
                action();
        }
    };
    std::vector<int> calls;
    Listener a, b, c, late;
    for (auto [listener, id] : {std::pair{&a, 1}, {&b, 2}, {&c, 3}, {&late, 4}})
    {
        listener->calls = &calls;
        listener->id = id;
    }
    manager->AddOnRenderObject(a);
    manager->AddOnRenderObject(b);
    manager->AddOnRenderObject(c);
    // Changes the list from inside the first callback. The unlinked c is not called any more, and
    // late, added in the middle of the walk, is not called until the next one.
    a.action = [&] {
        c.Unlink();
        manager->AddOnRenderObject(late);
    };
    manager->InvokeOnRenderObjectCallbacks();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    calls.clear();
    // Without this the second walk would add late once more. The expected 1, 4, 2 follows from the
    // first walk: a was linked back, its action then appended late, and b was linked back after
    // that.
    a.action = nullptr;
    manager->InvokeOnRenderObjectCallbacks();
    EXPECT_EQ(calls, (std::vector<int>{1, 4, 2})) << "each is linked back at the end as it is called";
}

using CameraComponentTest = CameraTest;

TEST_F(CameraComponentTest, LoadingUpgradesClearFlagsAndRepairsClipPlanes)
{
    // Old bit masks are turned into the small numbers used now: a mask with 0x4000 becomes 2,
    // 0x100 alone becomes 3 and an empty mask becomes 4. The values 1 and 3 are kept, and 5, which
    // is neither a known mask nor in range, becomes 1.
    const struct
    {
        uint32_t stored;
        int loaded;
    } flags[] = {{0x4100, 2}, {0x4000, 2}, {0x100, 3}, {0, 4}, {5, 1}, {3, 3}, {1, 1}};
    Camera& camera = NewCamera("Camera");
    for (const auto& c : flags)
    {
        camera.SetClearFlags(static_cast<int>(c.stored));
        camera.OnAfterLoad(kAfterLoadFromDisk);
        EXPECT_EQ(camera.GetClearFlags(), c.loaded) << c.stored;
    }

    // Near is repaired first and far is then measured against the result. A perspective near is at
    // least 0.01, and far is at least 0.01 beyond near: 0.3 and 0.3 give 0.3 and 0.31. For -5 and
    // -10 near becomes 0.01 and far 0.02; the other order would have compared far with the bad
    // near. An orthographic near of 0 is kept.
    const struct
    {
        bool orthographic;
        float nearIn, farIn, nearOut, farOut;
    } planes[] = {
        {false, 0.0f, 1000.0f, 0.01f, 1000.0f},
        {true, 0.0f, 1000.0f, 0.0f, 1000.0f},
        {false, 0.3f, 0.3f, 0.3f, 0.31f},
        {false, -5.0f, -10.0f, 0.01f, 0.02f},
    };
    for (const auto& c : planes)
    {
        camera.SetOrthographic(c.orthographic);
        camera.SetNear(c.nearIn);
        camera.SetFar(c.farIn);
        camera.CheckConsistency();
        EXPECT_FLOAT_EQ(camera.GetNear(), c.nearOut);
        EXPECT_FLOAT_EQ(camera.GetFar(), c.farOut);
    }
    // A setting above the range comes down to 2, the highest one.
    camera.SetRenderingPath(7);
    camera.CheckConsistency();
    EXPECT_EQ(camera.GetRenderingPathSetting(), 2);
}

TEST_F(CameraComponentTest, AnInvalidViewportRendersNothing)
{
    Camera& camera = NewCamera("Camera");
    Listen(camera.GetGameObject());
    // In turn no width, a start on the right edge, no height, and a rectangle wholly below the
    // window. None covers a pixel, so the camera must send no messages and make no device calls,
    // not even a clear.
    const Rectf viewports[] = {{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 0.0f},
                               {0.0f, -1.0f, 1.0f, 1.0f}};
    for (const Rectf& viewport : viewports)
    {
        camera.SetNormalizedViewportRect(viewport);
        Frame();
    }
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(device->calls.empty());
}

TEST_F(CameraComponentTest, ClearFlagsPickTheDeviceClear)
{
    Camera& camera = NewCamera("Camera");
    // Only the right half of the 480 x 320 window, which is 240, 0, 240, 320 in pixels. A full
    // viewport could not show whether the clear is confined.
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 1.0f));
    const struct
    {
        int flags;
        int mask;
    } cases[] = {{kClearSkybox, kGfxClearAll}, {kClearSolidColor, kGfxClearAll}, {kClearDepthOnly, 6}, {kClearNothing, -1}};
    for (const auto& c : cases)
    {
        device->calls.clear();
        camera.SetClearFlags(c.flags);
        Frame();
        const auto clear = std::find_if(device->calls.begin(), device->calls.end(),
                                        [](const RecordingDevice::Call& call) { return call.name == "Clear"; });
        // A mask of -1 in the table means that no clear may be recorded at all.
        if (c.mask < 0)
        {
            EXPECT_EQ(clear, device->calls.end());
            continue;
        }
        ASSERT_NE(clear, device->calls.end()) << c.flags;
        EXPECT_EQ(clear->values[0], c.mask);
        // The scissor has to come directly before the clear. In OpenGL a clear is bounded by the
        // scissor and not by the viewport, so without it the left half would be wiped too.
        const RecordingDevice::Call& scissor = *(clear - 1);
        EXPECT_EQ(scissor.name, "Scissor");
        EXPECT_EQ((std::vector<int>(scissor.values, scissor.values + 4)), (std::vector<int>{240, 0, 240, 320}));
    }
    // Called directly with true as the fourth argument, kClearSkybox leaves the color alone
    // because the sky will cover it. In the frames above the same flag clears everything.
    camera.ClearWithFlags(kClearSkybox, Rectf(0, 0, 8, 8), ColorRGBAf(), true, 1.0f, 0);
    EXPECT_EQ(device->calls.back().name, "Clear");
    EXPECT_EQ(device->calls.back().values[0], kGfxClearDepth | kGfxClearStencil) << "a skybox clears depth only";
}

// Whatever turned the soft-particle keyword on, each camera draws with it
// off: also the second camera, after the first one's listener set it again.
TEST_F(CameraComponentTest, EveryCameraDrawsWithTheSoftParticleKeywordOff)
{
    const ShaderKeywordMask softParticles = ShaderKeyword::MaskOf(ShaderKeyword::Create("SOFTPARTICLES_ON"));
    Camera& first = NewCamera("A", Vector3f::zero, 0.0f);
    Camera& second = NewCamera("B", Vector3f::zero, 1.0f);
    std::vector<std::string> seen;
    for (Camera* camera : {&first, &second})
    {
        const std::string name = camera->GetGameObject().GetName();
        // The name and the mask are captured by value because the callback outlives this loop
        // pass; seen lives until the end of the test and can be captured by reference.
        Listen(camera->GetGameObject()).action = [&seen, name, softParticles](const std::string& message) {
            if (message == "OnPreRender")
                seen.push_back(name + (ShaderLang::GetGlobalKeywordMask() & softParticles ? " on" : " off"));
            else if (message == "OnPostRender")
                ShaderLang::SetGlobalKeywordMask(ShaderLang::GetGlobalKeywordMask() | softParticles);
        };
    }
    // On before the frame starts, so even the first camera has to turn it off itself.
    ShaderLang::SetGlobalKeywordMask(ShaderLang::GetGlobalKeywordMask() | softParticles);
    Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"A off", "B off"}));
    // The keyword mask is global to the process, so a bit left on would reach later tests.
    ShaderLang::SetGlobalKeywordMask(ShaderLang::GetGlobalKeywordMask() & ~softParticles);
}

TEST_F(CameraComponentTest, VelocityIsTheMovementPerSecond)
{
    auto* time = CreateObject<TimeManager>(kAfterLoadCreatedInCode, kMemBaseObject);
    SetGlobalManager(kTimeManager, time);
    // The clock is reset at 0 and updated at 0.02, which makes the frame 0.02 seconds long and its
    // inverse 1 / 0.02 = 50.
    time->SetTimeSource([] { return 0.0; });
    time->ResetTime();
    time->SetTimeSource([] { return 0.02; });
    time->Update();
    Camera& camera = NewCamera("Camera");
    // The first render gives the camera a position to measure from. The second finds it one unit
    // further along x, so the velocity is 1 * 50 = 50 units per second.
    camera.Render(0);
    TransformOf(camera.GetGameObject()).SetPosition(Vector3f(1.0f, 0.0f, 0.0f));
    camera.Render(0);
    EXPECT_NEAR(camera.GetVelocity().x, 1.0f * time->GetInvDeltaTime(), 1e-3f);
    EXPECT_NEAR(time->GetInvDeltaTime(), 50.0f, 1e-2f);
    // The slot is cleared before the object is deleted, so nothing can find a dead time manager
    // through it.
    SetGlobalManager(kTimeManager, nullptr);
    DeleteObject(time);
}

TEST_F(CameraComponentTest, RenderingPathFollowsTheDeviceLevel)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    // The capabilities are global and are edited in place below, so a copy is put back at the end.
    // The checks are EXPECT and not ASSERT, which means a failing case still reaches that restore.
    const GraphicsCaps saved = caps;
    Camera& camera = NewCamera("Camera");
    // The setting is a wish that the device may lower. At level 30 with fragment programs, 2 comes
    // down to path 1, while 1 and 0 stay as they are. At level 6 without them, every setting ends
    // at path 0.
    const struct
    {
        int shaderCaps;
        bool fragmentPrograms;
        int setting;
        int path;
    } cases[] = {{30, true, 2, 1}, {30, true, 1, 1}, {30, true, 0, 0}, {6, false, 2, 0}, {6, false, 1, 0}, {6, false, 0, 0}};
    for (const auto& c : cases)
    {
        caps.shaderCaps = c.shaderCaps;
        caps.hasFragmentPrograms = c.fragmentPrograms;
        camera.SetRenderingPath(c.setting);
        EXPECT_EQ(camera.GetRenderingPath(), c.path) << c.shaderCaps << " " << c.setting;
    }
    caps = saved;
}

TEST_F(CameraComponentTest, AnHDRCameraWarnsOnLoadWhenItCannotHaveHDR)
{
    Camera& camera = NewCamera("Camera");
    camera.SetHDR(true);
    // Capturing starts after SetHDR, so the single entry must come from loading.
    LogCapture log;
    camera.OnAfterLoad(kAfterLoadFromDisk);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message,
              "HDR RenderTexture format is not supported on this platform. This camera will render without HDR "
              "buffers.");
}

TEST_F(CameraComponentTest, TimeValuesFollowTheClock)
{
    auto* time = CreateObject<TimeManager>(kAfterLoadCreatedInCode, kMemBaseObject);
    SetGlobalManager(kTimeManager, time);
    time->SetTimeSource([] { return 0.0; });
    time->ResetTime();
    time->SetTimeSource([] { return 10.0; });
    time->Update();
    Camera& camera = NewCamera("Camera");
    camera.SetCameraShaderProps();
    // Expectations use the manager's own time instead of 10, so they hold however it turns the
    // source into its clock. If t were 10, x would be 0.5 and w would be 30.
    const float t = static_cast<float>(time->GetCurTime());
    const Vector4f value = device->GetBuiltinParamValues().GetVectorParam(kShaderVecTime);
    EXPECT_FLOAT_EQ(value.x, t / 20.0f);
    EXPECT_FLOAT_EQ(value.w, t * 3.0f);
    // This time wraps at pi, so it stays small however long the program runs: for 10 it is 10 - 3
    // * 3.14159265 = 0.575.
    EXPECT_NEAR(device->GetBuiltinParamValues().GetVectorParam(kShaderVecPiTime).x, std::fmod(t, 3.14159265f), 1e-4f);
    SetGlobalManager(kTimeManager, nullptr);
    DeleteObject(time);
}

using CullerTest = CameraTest;

TEST_F(CullerTest, VisibilityAcrossTwoCamerasAndFrames)
{
    // Both cameras stand one unit off the axis and look along +z, so the box ten units away is in
    // view of each. It becomes visible once for the scene but is announced for rendering once per
    // camera.
    NewCamera("Left", Vector3f(-1.0f, 0.0f, 0.0f));
    NewCamera("Right", Vector3f(1.0f, 0.0f, 0.0f));
    TestRenderer& box = NewRenderer("Box", Vector3f(0.0f, 0.0f, 10.0f));
    Listen(box.GetGameObject(), true);
    Frame();
    // Became-visible goes out from the first camera's scene cull, before its
    // culler sends OnWillRenderObject.
    EXPECT_EQ(Log(), (std::vector<std::string>{"OnBecameVisible Box", "OnWillRenderObject Box",
                                               "OnWillRenderObject Box"}));
    EXPECT_TRUE(box.IsVisibleInScene());
    Log().clear();
    // Now behind both cameras. Two frames pass, yet the message may come only once, because it
    // marks the change and not the state.
    TransformOf(box.GetGameObject()).SetPosition(Vector3f(0.0f, 0.0f, -10.0f));
    Frame();
    Frame();
    EXPECT_EQ(Log(), std::vector<std::string>{"OnBecameInvisible Box"});
}

TEST_F(CullerTest, ARendererMovedInOnWillRenderObjectIsDrawnWhereItMoved)
{
    Camera& camera = NewCamera("Camera");
    TestRenderer& box = NewRenderer("Box", Vector3f(0.0f, 0.0f, 10.0f));
    MessageListener& listener = Listen(box.GetGameObject(), true);
    listener.action = [&](const std::string& message) {
        // The move comes after the box has passed culling, so the node must take its matrix after
        // the callback or it would draw at the old place. At distance 10 the view reaches 10 *
        // tan(30 degrees) = 5.77 up, so y = 3 is still in sight.
        if (message == "OnWillRenderObject")
            TransformOf(box.GetGameObject()).SetPosition(Vector3f(0.0f, 3.0f, 10.0f));
    };
    Frame();
    ASSERT_EQ(camera.GetVisibleNodes().size(), 1u);
    EXPECT_EQ(camera.GetVisibleNodes()[0].transformInfo.worldMatrix.GetPosition(), Vector3f(0.0f, 3.0f, 10.0f));
}

TEST_F(CullerTest, RenderersRemovedOrAddedInCallbacksAreSafe)
{
    Camera& camera = NewCamera("Camera");
    TestRenderer& first = NewRenderer("First", Vector3f(0.0f, 0.0f, 10.0f));
    TestRenderer& second = NewRenderer("Second", Vector3f(0.0f, 0.0f, 12.0f));
    GameObject& doomed = second.GetGameObject();
    TestRenderer* late = nullptr;
    MessageListener& listener = Listen(first.GetGameObject(), true);
    // While the culler is announcing its visible renderers, one of them is destroyed and a new one
    // appears. Testing late limits this to the first call, so the second frame changes nothing.
    listener.action = [&](const std::string& message) {
        if (message != "OnWillRenderObject" || late)
            return;
        Destroy(doomed);
        late = &NewRenderer("Late", Vector3f(0.0f, 0.0f, 11.0f));
        // Turning it off and on again also removes and re-adds a renderer that has not joined the
        // scene yet. It must still join exactly once.
        late->SetEnabled(false);
        late->SetEnabled(true);
    };
    Frame();
    ASSERT_EQ(camera.GetVisibleNodes().size(), 1u) << "the destroyed renderer is not drawn";
    EXPECT_EQ(camera.GetVisibleNodes()[0].renderer, static_cast<BaseRenderer*>(&first));
    Frame();
    EXPECT_EQ(camera.GetVisibleNodes().size(), 2u) << "the late one joins at the next flush";
}

TEST_F(CullerTest, AMaskOfZeroSeesNothingAndARecursiveCullIsRefused)
{
    Camera& camera = NewCamera("Camera");
    TestRenderer& box = NewRenderer("Box", Vector3f(0.0f, 0.0f, 10.0f));
    MessageListener& listener = Listen(box.GetGameObject(), true);
    // No layer passes a mask of 0, so the box is neither listed nor told that it will be rendered.
    // The mask ~0u used below lets every layer through.
    camera.SetCullingMask(0);
    Frame();
    EXPECT_TRUE(camera.GetVisibleNodes().empty());
    EXPECT_TRUE(Only(Log(), "OnWillRenderObject").empty());

    camera.SetCullingMask(~0u);
    LogCapture log;
    // The value -1 means not yet measured, and 0 is the result hoped for, so the two cannot be
    // confused.
    int nestingInside = -1;
    listener.action = [&](const std::string& message) {
        if (message != "OnWillRenderObject" || nestingInside != -1)
            return;
        const int before = GetRenderNestingCount();
        // The same camera is already culling at this point. The refused call must log its error
        // and leave the nesting count as it found it.
        camera.StandaloneCull();
        nestingInside = GetRenderNestingCount() - before;
    };
    Frame();
    EXPECT_EQ(nestingInside, 0);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Recursive culling with the same camera is not possible"});
    // One unbalanced step anywhere in the frame would leave this above 0.
    EXPECT_EQ(GetRenderNestingCount(), 0);
}

TEST_F(CullerTest, FlushingAllCullersEmptiesEveryListQuietlyOutsideRendering)
{
    Camera& camera = NewCamera("Camera");
    NewRenderer("Box", Vector3f(0.0f, 0.0f, 10.0f));
    Frame();
    // Visible nodes outlive the frame that gathered them, so there is something to flush.
    ASSERT_EQ(camera.GetVisibleNodes().size(), 1u);
    // Capturing begins after the frame, so any entry would come from the flush itself.
    LogCapture log;
    Culler::FlushAllCullers();
    EXPECT_TRUE(camera.GetVisibleNodes().empty());
    EXPECT_TRUE(log.Entries().empty());
}
} // namespace
