// Animation components that play only while they are seen, against real
// renderers, the scene and a camera: culled by renderers, by clip bounds and
// by user bounds; catching up when seen again; two renderer-culled
// components over one hierarchy; renderers destroyed under a component.

#include <gtest/gtest.h>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationScripting.h"
#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Input/TimeManager.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Runs during static initialisation, so the classes are known before a test starts. The && chain
// registers them from left to right and stops at the first call that returns false.
[[maybe_unused]] const bool s_AnimationClassesRegistered =
    AddObjectModelTestClass(&AnimationClip::RegisterClass, &AnimationClip::InitializeClass) &&
    AddObjectModelTestClass(&Animation::RegisterClass, &Animation::InitializeClass) &&
    AddObjectModelTestClass(&AnimationManager::RegisterClass);

// Moves `path` in local x from 0 to 1 over one second, looping; with an
// event at 0.1 s calling `eventFunction` when one is named.
AnimationClip* SlideClip(const char* path, const char* eventFunction = nullptr)
{
    auto* clip = static_cast<AnimationClip*>(
        Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    clip->SetName("Slide");
    Vector3Curve track;
    track.path = path;
    // A slope of 1 at both keys matches the rise of 1 over one second, so the curve is a straight
    // line and local x equals the clip time: at 0.25 s it is 0.25. The tests rely on this to read
    // from x when a clip was last sampled.
    const Vector3f slope(1.0f, 0.0f, 0.0f);
    const KeyframeTpl<Vector3f> keys[] = {KeyframeTpl<Vector3f>(0.0f, Vector3f::zero, slope, slope),
                                          KeyframeTpl<Vector3f>(1.0f, Vector3f(1.0f, 0.0f, 0.0f), slope, slope)};
    track.curve.SetKeys(keys, 2);
    clip->GetPositionCurves().push_back(track);
    if (eventFunction)
    {
        AnimationEvent event;
        event.time = 0.1f;
        event.functionName = eventFunction;
        clip->GetEvents().push_back(event);
    }
    clip->SetWrapMode(kWrapModeLoop);
    // Comes last, once the curves, events and wrap mode are all in place.
    clip->OnAfterLoad(kAfterLoadDefault);
    return clip;
}

// Adds the time manager, the animation manager and the culling service to the camera fixture, and
// steps them frame by frame through Run. It owns the managers and the clips made by AddAnimation.
class AnimationCullingTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // The service and both managers are installed before a test can create an Animation.
        InstallAnimationCullingService();
        time = CreateObject<TimeManager>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kTimeManager, time);
        time->ResetTime();
        animations = CreateObject<AnimationManager>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kAnimationManager, animations);
    }
    void TearDown() override
    {
        // The base fixture is torn down first and the clips go after it. The managers and the
        // service then leave in the reverse of the order in which SetUp installed them, and each
        // slot is emptied before its manager is deleted.
        CameraTest::TearDown();
        for (AnimationClip* clip : m_Clips)
            DeleteObject(clip);
        SetGlobalManager(kAnimationManager, nullptr);
        DeleteObject(animations);
        SetGlobalManager(kTimeManager, nullptr);
        DeleteObject(time);
        RemoveAnimationCullingService();
    }

    // A component on `owner` whose clip slides `path`, loaded with the
    // culling type and playing.
    Animation& AddAnimation(GameObject& owner, const char* path, int cullingType, const AABB& userBounds = AABB::zero,
                            const char* eventFunction = nullptr)
    {
        auto& animation = *static_cast<Animation*>(AddTestComponent(owner, Animation::kClassID));
        // The component does not free its clip; keeping it in m_Clips is what gets it deleted in
        // TearDown.
        m_Clips.push_back(SlideClip(path, eventFunction));
        m_Clips.back()->SetBounds(AABB(Vector3f::zero, Vector3f(1.0f, 1.0f, 1.0f)));
        animation.SetClips({m_Clips.back()});
        animation.SetCullingType(cullingType);
        animation.SetUserAABB(userBounds);
        // Loading collects the renderers to be culled by, so the culling type and the box must be
        // set before it, and renderers must already be on the hierarchy when this helper is
        // called.
        animation.OnAfterLoad(kAfterLoadDefault);
        EXPECT_TRUE(animation.PlayByName("Slide", kStopSameLayer));
        return animation;
    }
    GameObject& NewChild(GameObject& parent, const char* name, const Vector3f& localPosition = Vector3f::zero)
    {
        GameObject& child = NewObject(name);
        TransformOf(child).SetParent(&TransformOf(parent), 0);
        // Set after parenting, so the position is relative to the parent and not to the world.
        TransformOf(child).SetLocalPosition(localPosition);
        return child;
    }
    TestRenderer& AddRenderer(GameObject& gameObject)
    {
        return *static_cast<TestRenderer*>(AddTestComponent(gameObject, TestRenderer::kClassID));
    }

    // One player frame at `seconds`: the became-invisible pass, the
    // animation step, the pending renderers, then the cameras.
    void Run(double seconds)
    {
        // Takes absolute time, not a step. The invisible pass runs before the animation step and
        // judges by the previous frame, so an object that has just left the view is still sampled
        // once more. The cameras come last, so one that comes into view is caught up during the
        // cull, in the same frame.
        time->SetTime(seconds);
        scene->NotifyBecameInvisible();
        animations->Update();
        Renderer::FlushPendingUpdates();
        manager->RenderOffscreenCameras();
        manager->RenderCameras();
    }

    static float LocalX(GameObject& gameObject) { return TransformOf(gameObject).GetLocalPosition().x; }
    // Being in the manager's list is what makes a component get updated, so this tells whether it
    // counts as seen.
    static bool IsUpdated(Animation& animation) { return animation.GetManagerNode().IsInList(); }

    TimeManager* time = nullptr;
    AnimationManager* animations = nullptr;

private:
    std::vector<AnimationClip*> m_Clips;
};

// The camera looks along +z from the origin; from z = 20 everything at
// z = 10 is behind it.
const Vector3f kFacing(0.0f, 0.0f, 0.0f);
const Vector3f kAway(0.0f, 0.0f, 20.0f);

TEST_F(AnimationCullingTest, ARendererCulledAnimationSamplesOnlyWhileItsRendererIsSeenAndCatchesUpWhenSeenAgain)
{
    Camera& camera = NewCamera("Camera", kFacing);
    GameObject& rig = NewObject("Rig", Vector3f(0.0f, 0.0f, 10.0f));
    GameObject& body = NewChild(rig, "Body");
    TestRenderer& renderer = AddRenderer(body);
    Animation& animation = AddAnimation(rig, "Body", kCullByRenderers);
    // The link is checked from both ends: the component lists the renderer, and the renderer
    // points back to the component.
    ASSERT_EQ(animation.GetCullingRenderers(), std::vector<Renderer*>{&renderer});
    EXPECT_EQ(renderer.GetAnimationCulling(), &animation);
    EXPECT_FALSE(IsUpdated(animation)) << "the renderer has not been seen yet";

    // The animation step of this frame skips the component, which is not in the list yet. The
    // camera then sees the renderer, and the component is added and sampled at 0.25 on the spot.
    Run(0.25);
    EXPECT_TRUE(IsUpdated(animation));
    EXPECT_NEAR(LocalX(body), 0.25f, 1e-4f) << "brought to the time it became visible at, before the draw";
    Run(0.5);
    EXPECT_NEAR(LocalX(body), 0.5f, 1e-4f);

    TransformOf(camera.GetGameObject()).SetPosition(kAway);
    Run(0.6); // still counted as seen in the last frame
    EXPECT_NEAR(LocalX(body), 0.6f, 1e-4f);
    // The invisible pass now finds that the renderer was not drawn at 0.6 and takes the component
    // out before the step, so x stays at 0.6.
    Run(0.7);
    Run(0.8);
    EXPECT_FALSE(IsUpdated(animation));
    EXPECT_NEAR(LocalX(body), 0.6f, 1e-4f) << "no sampling while unseen";

    TransformOf(camera.GetGameObject()).SetPosition(kFacing);
    // The catch-up jumps straight from 0.6 to the current time, without playing the frames that
    // were missed.
    Run(0.9);
    EXPECT_NEAR(LocalX(body), 0.9f, 1e-4f);

    // Hiding the renderer takes it out of the scene at once.
    renderer.SetEnabled(false);
    // No frame is run in between: disabling the renderer has to reach the component directly.
    EXPECT_FALSE(IsUpdated(animation));
}

TEST_F(AnimationCullingTest, TheSecondRendererCulledComponentOverOneHierarchyFallsBackToAlways)
{
    // Faces away from the rig, so whatever moves in this test moves without being seen.
    NewCamera("Camera", kAway);
    GameObject& rig = NewObject("Rig", Vector3f(0.0f, 0.0f, 10.0f));
    GameObject& body = NewChild(rig, "Body");
    GameObject& arm = NewChild(body, "Arm");
    TestRenderer& renderer = AddRenderer(body);
    Animation& first = AddAnimation(rig, "Body", kCullByRenderers);

    // Starts after the first component is loaded, so the list holds only what adding the second
    // one logs.
    LogCapture log;
    Animation& second = AddAnimation(body, "Arm", kCullByRenderers);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Multiple visibility culling animations in the same hierarchy, "
                                                       "animation culling for animation component in Body will be "
                                                       "turned off."});
    // The body's renderer is already linked to the first component. The second one switches its
    // type to always and keeps an empty list, so that no renderer has two owners.
    EXPECT_EQ(second.GetCullingType(), kCullAlways);
    EXPECT_TRUE(second.GetCullingRenderers().empty());
    EXPECT_EQ(renderer.GetAnimationCulling(), &first) << "the first keeps its renderer";

    Run(0.5);
    EXPECT_NEAR(LocalX(arm), 0.5f, 1e-4f) << "the second plays unseen";
    EXPECT_FALSE(IsUpdated(first));
}

TEST_F(AnimationCullingTest, ADestroyedRendererLeavesTheComponentsListAndTheOthersKeepTheirLinks)
{
    NewCamera("Camera", kFacing);
    GameObject& rig = NewObject("Rig", Vector3f(0.0f, 0.0f, 10.0f));
    GameObject& nearBody = NewChild(rig, "Near");
    // 1000 units to the side at a depth of 10 is well outside the view, so only the near renderer
    // makes the component count as seen.
    GameObject& farBody = NewChild(rig, "Far", Vector3f(1000.0f, 0.0f, 0.0f));
    AddRenderer(nearBody);
    TestRenderer& far = AddRenderer(farBody);
    Animation& animation = AddAnimation(rig, "Near", kCullByRenderers);
    ASSERT_EQ(animation.GetCullingRenderers().size(), 2u);
    Run(0.25);
    // Without this the later check for "not updated" could pass without the destruction having any
    // effect.
    ASSERT_TRUE(IsUpdated(animation));

    // The only seen renderer goes: the component is no longer seen.
    Destroy(nearBody);
    EXPECT_EQ(animation.GetCullingRenderers(), std::vector<Renderer*>{&far});
    EXPECT_EQ(far.GetAnimationCulling(), &animation);
    // Checked before another Run: losing the last seen renderer must remove the component at once,
    // while the unseen far one stays linked.
    EXPECT_FALSE(IsUpdated(animation));

    // Collecting again releases and walks only what is left.
    animation.OnAfterLoad(kAfterLoadDefault);
    EXPECT_EQ(animation.GetCullingRenderers(), std::vector<Renderer*>{&far});
    Run(0.5);
    EXPECT_FALSE(IsUpdated(animation));
}

TEST_F(AnimationCullingTest, ABoundsCulledAnimationPlaysWhileACameraSeesItsBoxInItsLayer)
{
    Camera& camera = NewCamera("Camera", kFacing);
    // The last argument puts the object in layer 3, the layer that the camera mask below leaves
    // out.
    GameObject& spinner = NewObject("Spinner", Vector3f(0.0f, 0.0f, 10.0f), 3);
    GameObject& arm = NewChild(spinner, "Arm");
    Animation& animation = AddAnimation(spinner, "Arm", kCullByUserBounds, AABB(Vector3f::zero, Vector3f::one));
    EXPECT_FALSE(IsUpdated(animation));

    Run(0.25);
    EXPECT_NEAR(LocalX(arm), 0.25f, 1e-4f) << "caught up during the cull";

    TransformOf(camera.GetGameObject()).SetPosition(kAway);
    // A box-culled component leaves one frame later than a renderer-culled one. It is still
    // sampled at 0.5 and 0.6 after the camera turned away, and only the frame at 0.7 finds it out
    // of the list.
    Run(0.5); // seen by the last frame's camera
    Run(0.6); // updated, then told it is unseen before this frame's camera
    Run(0.7);
    EXPECT_FALSE(IsUpdated(animation));
    EXPECT_NEAR(LocalX(arm), 0.6f, 1e-4f) << "no sampling while unseen";

    TransformOf(camera.GetGameObject()).SetPosition(kFacing);
    Run(0.8);
    EXPECT_NEAR(LocalX(arm), 0.8f, 1e-4f);

    // A camera that does not draw the layer does not see it.
    camera.SetCullingMask(~(1u << 3));
    // Two frames again, for the same reason: the first is the last one to follow a seen frame, and
    // during the second the component is told that it is unseen.
    Run(0.85);
    Run(0.9);
    EXPECT_FALSE(IsUpdated(animation));

    // Destroyed, it leaves the scene's list.
    Destroy(spinner);
    // The camera draws layer 3 again, so a leftover entry for the destroyed component would be
    // visited in the next frame. That frame has no check of its own; it only has to complete.
    camera.SetCullingMask(~0u);
    Run(1.0);
}

TEST_F(AnimationCullingTest, TheCullingBoxIsTheClipsOrTheUsersBoxInWorldSpace)
{
    GameObject& spinner = NewObject("Spinner", Vector3f(0.0f, 0.0f, 10.0f));
    // The scale doubles both centre and extent before the position is added. The joined clip box
    // (0.25, 0, 0) ± (1.75, 1, 1) becomes (0.5, 0, 10) ± (3.5, 2, 2), and the user box (0, 1, 0) ±
    // 1 becomes (0, 2, 10) ± 2. The two types without a box give an empty one at the object's
    // position.
    TransformOf(spinner).SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    const struct
    {
        int cullingType;
        Vector3f center, extent;
    } cases[] = {
        // Clip boxes (1, 0, 0) ± 1 and (-1, 0, 0) ± 0.5 make (0.25, 0, 0) ± (1.75, 1, 1).
        {kCullByClipBounds, Vector3f(0.5f, 0.0f, 10.0f), Vector3f(3.5f, 2.0f, 2.0f)},
        {kCullByUserBounds, Vector3f(0.0f, 2.0f, 10.0f), Vector3f(2.0f, 2.0f, 2.0f)},
        {kCullByRenderers, Vector3f(0.0f, 0.0f, 10.0f), Vector3f::zero},
        {kCullAlways, Vector3f(0.0f, 0.0f, 10.0f), Vector3f::zero},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.cullingType);
        auto& animation = *static_cast<Animation*>(AddTestComponent(spinner, Animation::kClassID));
        AnimationClip* a = SlideClip("A");
        AnimationClip* b = SlideClip("B");
        a->SetBounds(AABB(Vector3f(1.0f, 0.0f, 0.0f), Vector3f::one));
        b->SetBounds(AABB(Vector3f(-1.0f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f)));
        animation.SetClips({a, b});
        animation.SetUserAABB(AABB(Vector3f(0.0f, 1.0f, 0.0f), Vector3f::one));
        // Clip boxes and user box are set in every case, so the culling type alone decides which
        // of them is used.
        animation.SetCullingType(c.cullingType);
        animation.OnAfterLoad(kAfterLoadDefault);
        const AABB world = animation.GetWorldAABB();
        ExpectNear(world.m_Center, c.center);
        ExpectNear(world.m_Extent, c.extent);
        // The component just added is the last one. It is detached before it is deleted, so the
        // spinner keeps no pointer to it, and the clips go after the component that refers to
        // them. The next case starts with a bare spinner.
        spinner.RemoveComponentAtIndex(spinner.GetComponentCount() - 1);
        DeleteObject(&animation);
        DeleteObject(a);
        DeleteObject(b);
    }
}

// Stands in for the script host: an event named "Destroy" destroys the game
// object of the component that plays it.
class DestroyingScripting final : public AnimationScripting
{
public:
    Orvex::Component* FindScriptBehaviour(Orvex::GameObject&, Object*) override { return nullptr; }
    bool BindScriptField(Orvex::Component&, const std::string&, BoundAttribute&) override { return false; }
    // After the destruction the component and its animation state are gone, so nothing may be read
    // from them here or by the caller; the function only returns.
    bool FireAnimationEvent(AnimationEvent& event, AnimationState&, Animation& component) override
    {
        if (event.functionName == "Destroy")
            DestroyTestGameObject(&component.GetGameObject());
        return true;
    }
};

TEST_F(AnimationCullingTest, ACatchUpWhoseEventDestroysTheSeenObjectLeavesTheCullCleanForTheNext)
{
    DestroyingScripting scripting;
    const ScopedService<AnimationScripting> installed(scripting);
    NewCamera("Camera", kFacing);
    // Both ways of being seen are covered, since a box and a renderer each start their catch-up
    // from within the cull.
    for (int cullingType : {kCullByUserBounds, kCullByRenderers})
    {
        SCOPED_TRACE(cullingType);
        // The first pass leaves the clock at 0.6. Back at 0, the clips start before their event at
        // 0.1, so the catch-up to 0.25 passes over it.
        time->SetTime(0.0);
        GameObject& doomed = NewObject("Doomed", Vector3f(-1.0f, 0.0f, 10.0f));
        GameObject& other = NewObject("Other", Vector3f(1.0f, 0.0f, 10.0f));
        GameObject& arm = NewChild(other, "Arm");
        NewChild(doomed, "Arm");
        AddRenderer(doomed);
        AddRenderer(other);
        const AABB box(Vector3f::zero, Vector3f::one);
        // The ID is saved now because the reference to the object is dead once the event has run;
        // the registry is then asked by number.
        const int doomedID = doomed.GetInstanceID();
        AddAnimation(doomed, "Arm", cullingType, box, "Destroy");
        Animation& otherAnimation = AddAnimation(other, "Arm", cullingType, box);

        Run(0.25);
        EXPECT_EQ(Object::InstanceIDToLoadedObject(doomedID), nullptr) << "the event ran during the cull";
        // The cull was in the middle of its work when the doomed object vanished, and the other
        // component must still have been visited.
        EXPECT_TRUE(IsUpdated(otherAnimation)) << "the rest of the cull went on";
        EXPECT_NEAR(LocalX(arm), 0.25f, 1e-4f);
        Run(0.5);
        EXPECT_NEAR(LocalX(arm), 0.5f, 1e-4f);
        Destroy(other);
        // Both animated objects are gone by now; one more frame shows that neither left an entry
        // behind.
        Run(0.6);
    }
}
} // namespace
