// The engine's own class table (RegisterAllClasses) and the message table as
// the started player has them: the object-model tests run on stand-ins for
// the classes other subsystems own, these on what the player registers.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Tests/Classes/PlayerTestEnvironment.h"

namespace
{
TEST(EngineClassTableTest, EveryRegisteredClassHasTheListedNameAndBase)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    struct Row
    {
        int classID;
        const char* name;
        int baseClassID;
    };
    // The classes this build has, as the engine's class list names them; 0
    // and 6 register on demand as bases.
    const Row rows[] = {
        {0, "Object", -1},           {1, "GameObject", 18},         {2, "Component", 18},
        {3, "LevelGameManager", 9},  {4, "Transform", 2},           {5, "TimeManager", 6},
        {6, "GlobalGameManager", 9}, {8, "Behaviour", 2},           {9, "GameManager", 0},
        {13, "InputManager", 6},     {18, "EditorExtension", 0},    {47, "QualitySettings", 6},
        {49, "TextAsset", 130},      {52, "NotificationManager", 6}, {78, "TagManager", 6},
        {98, "DelayedCallManager", 6}, {114, "MonoBehaviour", 8},   {115, "MonoScript", 49},
        {116, "MonoManager", 6},     {129, "PlayerSettings", 6},    {130, "NamedObject", 18},
        {141, "BuildSettings", 6},   {142, "AssetBundle", 130},     {147, "ResourceManager", 6},
        {150, "PreloadData", 130},   {23, "MeshRenderer", 25},      {33, "MeshFilter", 2},
        {104, "RenderSettings", 3},  {108, "Light", 8},            {137, "SkinnedMeshRenderer", 25},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Object::ClassIDToString(row.classID), row.name);
        EXPECT_EQ(Object::StringToClassID(row.name), row.classID);
        if (row.baseClassID >= 0)
            EXPECT_EQ(Object::GetSuperClassID(row.classID), row.baseClassID);
    }
    EXPECT_EQ(Object::GetMaximumClassID(), 221);
    // Not in this build: its subsystem registers it when it lands.
    EXPECT_EQ(Object::StringToClassID("SkinnedCloth"), -1);
}

TEST(EngineClassTableTest, DerivationFollowsTheRegisteredTree)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    const struct
    {
        int derived;
        int base;
        bool expected;
    } cases[] = {
        {114, 8, true},  {114, 2, true}, {114, 18, true}, {114, 0, true}, {8, 114, false}, {4, 2, true},
        {1, 2, false},   {115, 49, true}, {115, 130, true}, {49, 115, false}, {98, 6, true}, {98, 9, true},
        {98, 3, false},  {142, 130, true}, {150, 18, true}, {116, 6, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.derived) + " from " + std::to_string(c.base));
        EXPECT_EQ(Object::IsDerivedFromClassID(c.derived, c.base), c.expected);
    }
    // Each subsystem adds its own classes; the core ones must be there, and
    // everything found must really derive from the base, once, in order.
    const auto expectDerived = [](int base, const std::vector<int>& core) {
        SCOPED_TRACE("classes derived from " + std::to_string(base));
        std::vector<int> found;
        Object::FindAllDerivedClasses(base, found, true);
        EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
        EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end());
        for (int classID : found)
            EXPECT_TRUE(Object::IsDerivedFromClassID(classID, base)) << classID;
        for (int classID : core)
            EXPECT_NE(std::find(found.begin(), found.end(), classID), found.end()) << classID;
    };
    expectDerived(6, {5, 13, 47, 52, 78, 98, 116, 129, 141, 147});
    expectDerived(2, {2, 4, 114});
}

TEST(EngineMessageTableTest, ScriptComponentsHearScriptMessagesAndNothingElseListens)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    MessageHandler& handler = GetMessageHandler();
    EXPECT_EQ(handler.GetMessageCount(), 39);
    const struct
    {
        int classID;
        const MessageIdentifier& message;
        bool handled;
    } cases[] = {
        {114, kOnApplicationPause, true}, {114, kOnApplicationQuit, true}, {114, kOnLevelWasLoaded, true},
        {4, kOnApplicationPause, false},  {1, kOnApplicationQuit, false},  {8, kOnLevelWasLoaded, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.classID) + " " + c.message.messageName);
        EXPECT_EQ(handler.HasMessageCallback(c.classID, c.message.messageID), c.handled);
    }
}
} // namespace
