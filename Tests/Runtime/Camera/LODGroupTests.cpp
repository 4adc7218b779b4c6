// LOD groups: the manager's masks and fades for a camera, and the groups'
// registration of their renderers into the scene nodes.

#include <gtest/gtest.h>

#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Checks which LOD levels the manager shows at a given camera distance, how they fade, and what a
// group writes into its renderers' scene nodes. NewGroup builds a registered group from a list of
// heights, and MasksAt has the manager compute the masks, which are indexed by the group's index.
// Fades are read after MasksAt, since they depend on the distance last computed. Groups are
// changed between Unregister and Register, and their index is read after that because registration
// assigns it.
class LODGroupTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        lods = &GetLODGroupManager();
        // The manager is reached through a global accessor and one test changes both values, so
        // they are set afresh here.
        lods->SetLODBias(1.0f);
        lods->SetMaximumLODLevel(0);
    }

    // A group of the size with one level per height, each with a renderer.
    LODGroup& NewGroup(const std::vector<float>& heights, float size = 1.0f, float transition = 0.0f)
    {
        GameObject& gameObject = NewObject("Group");
        auto* group = static_cast<LODGroup*>(AddTestComponent(gameObject, LODGroup::kClassID));
        std::vector<LOD> levels;
        for (float height : heights)
        {
            LOD level;
            level.screenRelativeHeight = height;
            TestRenderer& renderer = NewRenderer("Level", Vector3f::zero);
            level.renderers.push_back({PPtr<Renderer>(&renderer)});
            levels.push_back(level);
        }
        // The new component is taken out before it changes, so that Register hands the manager the
        // final levels, size and transition.
        group->Unregister();
        group->SetLODs(levels);
        group->SetSize(size);
        group->SetScreenRelativeTransitionHeight(transition);
        group->Register();
        return *group;
    }

    // Perspective with a 90 degree field of view (factor 2) at a distance.
    const uint8_t* MasksAt(float distance, bool orthographic = false, float orthographicSize = 1.0f)
    {
        CullingParameters parameters;
        parameters.fieldOfView = 90.0f;
        parameters.orthographic = orthographic;
        parameters.orthographicSize = orthographicSize;
        // The groups sit at the origin, so moving the viewpoint along z alone sets the distance.
        parameters.lodPosition = Vector3f(0.0f, 0.0f, -distance);
        return lods->CalculateLODMasks(parameters);
    }

    LODGroupManager* lods = nullptr;
};

TEST_F(LODGroupTest, LevelsSwitchAtTheirThresholds)
{
    // Thresholds size / height: 2, 4, 10 in relative distance (distance x 2).
    LODGroup& group = NewGroup({0.5f, 0.25f, 0.1f});
    const int index = group.GetLODGroupIndex();
    // Index 0 stands for no group, which is what a disabled group reports, so the first registered
    // one gets 1.
    ASSERT_EQ(index, 1);
    const struct
    {
        float distance;
        // One bit per level: level 2 is 1 << 2 = 4, and 0 shows nothing. A distance equal to a
        // threshold already belongs to the next level: 1.0 x 2 = 2 gives mask 2.
        uint8_t mask;
    } cases[] = {{0.5f, 1}, {0.999f, 1}, {1.0f, 2}, {1.5f, 2}, {2.0f, 4}, {4.9f, 4}, {5.0f, 0}, {50.0f, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(MasksAt(c.distance)[index], c.mask) << c.distance;

    lods->SetLODBias(2.0f);
    // The bias divides the relative distance: 1.9 x 2 / 2 = 1.9, still below the first threshold
    // of 2.
    EXPECT_EQ(MasksAt(1.9f)[index], 1) << "a bias of 2 switches at twice the distance";
    lods->SetLODBias(1.0f);
    lods->SetMaximumLODLevel(1);
    EXPECT_EQ(MasksAt(0.5f)[index], 2) << "level 0 is never shown";
    lods->SetMaximumLODLevel(8);
    // The group has levels 0 to 2, so a minimum of 8 leaves none to show.
    EXPECT_EQ(MasksAt(0.5f)[index], 0);
    lods->SetMaximumLODLevel(0);
    // Orthographic: the factor 2 x size stands for the distance.
    EXPECT_EQ(MasksAt(100.0f, true, 1.5f)[index], 2);
}

TEST_F(LODGroupTest, FadesInTheTransitionBand)
{
    LODGroup& plain = NewGroup({0.5f, 0.25f});
    MasksAt(0.5f);
    // A level that is not fading reports 0.999, not 1.
    EXPECT_FLOAT_EQ(lods->GetLODFade(plain.GetLODGroupIndex(), 1), 0.999f);

    // Width = 1 / (0.5 - 0.1) - 1 / 0.5 = 0.5 below the threshold of 2.
    LODGroup& fading = NewGroup({0.5f, 0.25f}, 1.0f, 0.1f);
    const int index = fading.GetLODGroupIndex();
    const uint8_t mask = MasksAt(0.9f)[index]; // relative distance 1.8, 0.2 before the threshold
    // Both bits are set, since levels 0 and 1 are drawn together inside the band from 1.5 to 2.
    EXPECT_EQ(mask, 3);
    // The outgoing level keeps 0.2 / 0.5 = 0.4, and the incoming one gets the rest, 0.6.
    EXPECT_NEAR(lods->GetLODFade(index, 1), 0.4f, 1e-4f);
    EXPECT_NEAR(lods->GetLODFade(index, 2), 0.6f, 1e-4f);
    // The second argument is a level mask; two bits or none select no single level and give the
    // unfaded value.
    EXPECT_FLOAT_EQ(lods->GetLODFade(index, 3), 0.999f);
    EXPECT_FLOAT_EQ(lods->GetLODFade(index, 0), 0.999f);
}

TEST_F(LODGroupTest, RegistrationWritesTheRenderersNodes)
{
    TestRenderer& shared = NewRenderer("Shared", Vector3f::zero);
    Renderer::FlushPendingUpdates();
    GameObject& gameObject = NewObject("Group");
    auto* group = static_cast<LODGroup*>(AddTestComponent(gameObject, LODGroup::kClassID));
    group->Unregister();
    std::vector<LOD> levels(3);
    levels[0].renderers.push_back({PPtr<Renderer>(&shared)});
    levels[2].renderers.push_back({PPtr<Renderer>(&shared)});
    for (LOD& level : levels)
        level.screenRelativeHeight = 0.5f;
    group->SetLODs(levels);
    group->Register();
    // A reference, not a copy, so the check after Unregister sees the cleared mask.
    const SceneNode& node = scene->GetRendererNode(shared.GetSceneHandle());
    // Listed in levels 0 and 2: 1 + 4 = 5.
    EXPECT_EQ(node.lodIndexMask, 5u);
    EXPECT_EQ(node.lodGroup, static_cast<uint32_t>(group->GetLODGroupIndex()));

    // A second group that lists it warns and leaves it with the first.
    LogCapture log;
    GameObject& otherObject = NewObject("Other");
    auto* other = static_cast<LODGroup*>(AddTestComponent(otherObject, LODGroup::kClassID));
    other->Unregister();
    other->SetLODs(levels);
    other->Register();
    // One warning per listing: the renderer appears in two levels of the second group.
    ASSERT_EQ(log.Messages().size(), 2u);
    EXPECT_EQ(log.Messages()[0], "Renderer 'Shared' is registered with more than one LODGroup ('Other' and 'Group').");
    EXPECT_EQ(shared.GetLODGroup(), group);

    // Removing the first group moves the last into its index; the nodes follow.
    const int firstIndex = group->GetLODGroupIndex();
    group->Unregister();
    EXPECT_EQ(node.lodIndexMask, 0u);
    EXPECT_EQ(other->GetLODGroupIndex(), firstIndex);
    // The renderer does not pass to the second group, although that group lists it too.
    EXPECT_EQ(shared.GetLODGroup(), nullptr);
}

TEST_F(LODGroupTest, ADisabledGroupHidesItsRenderersAndTwelveLevelsAreCutToEight)
{
    TestRenderer& renderer = NewRenderer("Hidden", Vector3f(0.0f, 0.0f, 5.0f));
    Renderer::FlushPendingUpdates();
    GameObject& gameObject = NewObject("Group");
    auto* group = static_cast<LODGroup*>(AddTestComponent(gameObject, LODGroup::kClassID));
    group->Unregister();
    std::vector<LOD> levels(12);
    for (size_t i = 0; i < levels.size(); ++i)
    {
        levels[i].screenRelativeHeight = 1.0f / static_cast<float>(i + 2);
        levels[i].renderers.push_back({PPtr<Renderer>(&renderer)});
    }
    group->SetLODs(levels);
    group->Register();
    // Twelve listings, but only the first eight levels count, which fills the eight bits.
    EXPECT_EQ(scene->GetRendererNode(renderer.GetSceneHandle()).lodIndexMask, 0xFFu);
    EXPECT_EQ(lods->GetEntry(group->GetLODGroupIndex()).levelCount, 8);
    Camera& camera = NewCamera("Camera");
    Frame();
    EXPECT_EQ(camera.GetVisibleNodes().size(), 1u);

    group->Unregister();
    group->SetEnabled(false);
    group->Register();
    EXPECT_EQ(group->GetLODGroupIndex(), 0);
    Frame();
    // Index 0 does not make the renderer free of LOD: a disabled group hides it.
    EXPECT_TRUE(camera.GetVisibleNodes().empty());

    group->CheckConsistency();
    // The levelCount check read the manager's entry; this one reads the group's own list.
    EXPECT_EQ(group->GetLODs().size(), 8u);
}
} // namespace
