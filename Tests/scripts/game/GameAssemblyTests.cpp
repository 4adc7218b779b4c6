#include "Tests/scripts/game/GameTestSupport.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

class GameAssemblyTest : public GameTest
{
};

TEST_F(GameAssemblyTest, TheGameLoadsAfterTheKitsAndTheRestKit)
{
    ASSERT_TRUE(ScriptingRuntimeStarted());
    EXPECT_EQ(ScriptingSetupReloadResult(), 0) << ScriptingSetupConsole();
    EXPECT_NE(GetGameClass("GameLiterals"), nullptr);
    EXPECT_EQ(Probe("GameProbe", "GameAssemblyName"), "OrvexGame");
}

TEST_F(GameAssemblyTest, ScenesBuiltInCodeAddKitAndBindingBehavioursByName)
{
    GameObject& holder = NewGameObject("Holder");
    for (const char* className : {"BriskTimer", "UIPanel", "GameCenterManager", "TwitterManager"})
    {
        SCOPED_TRACE(className);
        EXPECT_NE(AddGameScript(holder, className).GetInstance(), nullptr);
    }
}

// The game's stage files are XML: the class library's serializer starts in
// the script domain, set up as the player sets up its own.
TEST_F(GameAssemblyTest, XmlStagesReadThroughTheClassLibrarysSerializer)
{
    EXPECT_EQ(Probe("GameProbe", "ReadStage",
                    {Text("<ProbeStage speed=\"1.5\"><name>dunes</name><waves><int>3</int><int>5</int></waves>"
                          "</ProbeStage>")}),
              "dunes 1.5 [3,5]");
}
