/*
 * Checks the lookup of tags and layers by name and number, the loading and saving of user-defined
 * ones, and the table of global managers. Tags, layers and manager slots are global state: the tag
 * fixture restores the defaults after each test, and the manager test puts in its own TagManager
 * and deletes it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
class TagsTest : public testing::Test
{
protected:
    void TearDown() override { RegisterDefaultTagsAndLayers(); }

    // Applies the settings and returns what was logged meanwhile. The layers pointer must lead to
    // an array of kNumLayers names.
    static std::string ApplyCapturing(const std::vector<std::string>& tags, const std::string* layers)
    {
        testing::internal::CaptureStdout();
        TagManager::ApplyStoredTagsAndLayers(tags, layers);
        return testing::internal::GetCapturedStdout();
    }
};
} // namespace

TEST_F(TagsTest, BuiltInTagsAndLayers)
{
    EXPECT_EQ(StringToTag("Player"), 6);
    // Tag lookup is case-sensitive, and -1 means there is no such tag.
    EXPECT_EQ(StringToTag("player"), -1);
    EXPECT_EQ(StringToTag("MainCamera"), 5);
    EXPECT_EQ(TagToString(4), "");
    EXPECT_EQ(TagToString(0), "Untagged");
    EXPECT_EQ(LayerToString(2), "Ignore Raycast");
    EXPECT_EQ(LayerToString(3), "");
    testing::internal::CaptureStdout();
    // Valid layers end at 31. Index 32 gives an empty name and a log line, whereas the unnamed
    // layer 3 gives an empty name and is valid.
    EXPECT_EQ(LayerToString(32), "");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Layer index out of bounds"), std::string::npos);
}

TEST_F(TagsTest, StoredTagsAndLayersRoundTrip)
{
    std::string layers[kNumLayers];
    layers[3] = "Ignored";
    layers[8] = "Water";
    layers[9] = "Enemies";
    const std::string out = ApplyCapturing({"Enemy", "Pickup", ""}, layers);
    // User tags are numbered by list position from 20000, so the second one is 20001. The empty
    // last entry gets no name.
    EXPECT_EQ(StringToTag("Enemy"), 20000);
    EXPECT_EQ(StringToTag("Pickup"), 20001);
    EXPECT_EQ(TagToString(20002), "");
    EXPECT_EQ(TagManager::CollectUserTagsForWriting(), (std::vector<std::string>{"Enemy", "Pickup", ""}));
    EXPECT_EQ(LayerToString(3), "") << "built-in layers keep their default names";
    // The clash over the name is logged, yet layer 8 still takes it.
    EXPECT_EQ(LayerToString(8), "Water");
    EXPECT_EQ(LayerToString(9), "Enemies");
    EXPECT_NE(out.find("Default GameObject BitMask: Water already registered"), std::string::npos);

    // A second call replaces the user tags instead of adding to them: Pickup is gone. The
    // collected list ends with an empty string even though this input had none.
    ApplyCapturing({"Enemy"}, layers);
    EXPECT_EQ(TagManager::CollectUserTagsForWriting(), (std::vector<std::string>{"Enemy", ""}));
}

TEST_F(TagsTest, AUserTagNamedLikeABuiltInOneKeepsTheBuiltInID)
{
    std::string layers[kNumLayers];
    const std::string out = ApplyCapturing({"Player"}, layers);
    EXPECT_NE(out.find("Default GameObject Tag: Player already registered"), std::string::npos);
    EXPECT_EQ(StringToTag("Player"), 6);
    // The number still gives the name, but the name leads to the built-in 6, so the round trip
    // from 20000 does not return to 20000.
    EXPECT_EQ(TagToString(20000), "Player");
}

TEST(ManagerTableTest, ClassIDsBySlot)
{
    // Listed in slot order; moving or inserting a slot shifts every class ID after it.
    const int expected[kManagerCount] = {129, 13, 78, 11,  94,  116, 30,  5,   71,  98,  55, 141,
                                         52,  47, 147, 149, 155, 126, 29, 104, 127, 157, 196};
    const ManagerTable& table = GetGlobalManagerTable();
    for (int slot = 0; slot < kManagerCount; ++slot)
    {
        SCOPED_TRACE(slot);
        EXPECT_EQ(table.classIDs[slot], expected[slot]);
    }
    EXPECT_TRUE(IsInPlayMode());
}

TEST(ManagerTableTest, DestroyingAManagerEmptiesItsSlotOnly)
{
    auto* tags = static_cast<TagManager*>(Object::Produce(TagManager::kClassID, 0, kMemBaseObject,
                                                          kCreateObjectDefault));
    GameManager* notifications = GetGlobalManagerPtr(kNotificationManager);
    SetGlobalManager(kTagManager, tags);
    EXPECT_EQ(&GetGlobalManager(kTagManager), tags);
    EXPECT_STREQ(tags->GetName(), "TagManager");
    DeleteObject(tags);
    // Deleting the manager must clear its slot, or the table would keep pointing at freed memory.
    EXPECT_EQ(GetGlobalManagerIfExists(kTagManager), nullptr);
    EXPECT_EQ(GetGlobalManagerPtr(kNotificationManager), notifications);
    EXPECT_EQ(GetGlobalManagerIfExists(kPhysicsManager), nullptr);
}
