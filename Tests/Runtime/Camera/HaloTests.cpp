// The halo manager's records: handles, updates by handle, and the records
// lights keep while they draw a halo.

#include <gtest/gtest.h>

#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
// Adds a halo manager in its global slot to the camera fixture, for lights to register their halos
// with.
class HaloTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        halos = CreateObject<HaloManager>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kHaloManager, halos);
    }
    void TearDown() override
    {
        // The base goes first because it destroys the game objects: a light left over from a test
        // can then still give up its record while the manager exists.
        CameraTest::TearDown();
        SetGlobalManager(kHaloManager, nullptr);
        DeleteObject(halos);
    }
    HaloManager* halos = nullptr;
};

// A new handle is the last record's plus one, or 1 for an empty list. Deleting 3 leaves 2 at the
// end, so 3 is given out again; deleting 1 leaves 3 at the end, so 4 follows. Deleting the unknown
// handle 42 changes nothing.
TEST_F(HaloTest, HandlesFollowTheLastRecordAndNeverRepeatZero)
{
    EXPECT_EQ(halos->AddHalo(), 1);
    EXPECT_EQ(halos->AddHalo(), 2);
    EXPECT_EQ(halos->AddHalo(), 3);
    halos->DeleteHalo(3);
    EXPECT_EQ(halos->AddHalo(), 3);
    halos->DeleteHalo(1);
    EXPECT_EQ(halos->AddHalo(), 4);
    halos->DeleteHalo(42);
    std::vector<int> handles;
    for (const HaloRecord& h : halos->GetHalos())
        handles.push_back(h.handle);
    EXPECT_EQ(handles, (std::vector<int>{2, 3, 4})) << "order kept";
}

TEST_F(HaloTest, UpdatesReachOnlyTheirRecord)
{
    const int a = halos->AddHalo();
    halos->AddHalo();
    halos->UpdateHalo(a, Vector3f(1, 2, 3), ColorRGBA32(10, 20, 30, 40), 2.5f, 8);
    // Neither 0 nor 77 belongs to a record, so both updates must be dropped; the second record is
    // checked below to still have its initial size and colour.
    halos->UpdateHalo(0, Vector3f(9, 9, 9), ColorRGBA32(), 9.0f, 9);
    halos->UpdateHalo(77, Vector3f(9, 9, 9), ColorRGBA32(), 9.0f, 9);
    const HaloRecord& first = halos->GetHalos()[0];
    EXPECT_EQ(first.position.z, 3.0f);
    EXPECT_EQ(first.color, ColorRGBA32(10, 20, 30, 40));
    EXPECT_EQ(first.size, 2.5f);
    EXPECT_EQ(first.layerMask, 8u);
    const HaloRecord& second = halos->GetHalos()[1];
    EXPECT_EQ(second.size, 1.0f);
    EXPECT_EQ(second.color, ColorRGBA32(0, 0, 0, 255));
}

TEST_F(HaloTest, ALightKeepsAHaloRecordWhileItDrawsOneAndIsEnabled)
{
    GameObject& object = NewObject("Lamp", Vector3f(1, 2, 3), 4);
    auto& light = *static_cast<Light*>(AddTestComponent(object, Light::kClassID));
    EXPECT_TRUE(halos->GetHalos().empty());
    light.SetDrawHalo(true);
    ASSERT_EQ(halos->GetHalos().size(), 1u);
    // Refers into the manager's list, so it is read only while the light still has its record.
    const HaloRecord& halo = halos->GetHalos()[0];
    EXPECT_EQ(halo.handle, light.GetHaloHandle());
    EXPECT_EQ(halo.position.y, 2.0f);
    EXPECT_EQ(halo.size, 5.0f) << "halo strength 0.5 x range 10";
    EXPECT_EQ(halo.color, ColorRGBA32(128, 128, 128, 128));
    EXPECT_EQ(halo.layerMask, 1u << 4);
    // Disabling the light removes its record and sets its handle back to 0; enabling it makes a
    // record again.
    light.SetEnabled(false);
    EXPECT_TRUE(halos->GetHalos().empty());
    EXPECT_EQ(light.GetHaloHandle(), 0);
    light.SetEnabled(true);
    EXPECT_EQ(halos->GetHalos().size(), 1u);
    // Destroyed here rather than in TearDown, to show that the halo goes along with its light.
    DestroyTestGameObject(&object);
    EXPECT_TRUE(halos->GetHalos().empty());
}
// A level's settings load after lights already standing (an additive
// load, a kept lamp): its halo strength reaches them once it has loaded,
// unless the load asks for no refresh.
TEST_F(HaloTest, LoadedRenderSettingsRefreshTheLightsHalos)
{
    auto* settings = CreateObject<RenderSettings>(kAfterLoadCreatedInCode, kMemBaseObject);
    // Installed before the light exists, so the first size of 5 already stands for the settings'
    // initial strength of 0.5 times range 10.
    SetGlobalManager(kRenderSettings, settings);
    GameObject& object = NewObject("Lamp", Vector3f(0, 0, 0), 0);
    auto& light = *static_cast<Light*>(AddTestComponent(object, Light::kClassID));
    light.SetDrawHalo(true);
    ASSERT_EQ(halos->GetHalos().size(), 1u);
    EXPECT_EQ(halos->GetHalos()[0].size, 5.0f);

    settings->SetHaloStrength(0.25f);
    // The size is still 5 after this call, which also shows that setting the strength does not
    // reach the lights by itself.
    settings->OnAfterLoad(1);
    EXPECT_EQ(halos->GetHalos()[0].size, 5.0f) << "mode bit 0 leaves the lights alone";
    settings->OnAfterLoad(0);
    EXPECT_EQ(halos->GetHalos()[0].size, 2.5f) << "strength 0.25 x range 10";

    // The lamp goes while the settings are still installed, and the slot is emptied before they
    // are deleted.
    DestroyTestGameObject(&object);
    SetGlobalManager(kRenderSettings, nullptr);
    DeleteObject(settings);
}
} // namespace
