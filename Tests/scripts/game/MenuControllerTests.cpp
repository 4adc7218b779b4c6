// The front end's controller as the services use it: it starts the game
// service through the one social services helper, making none when one
// lives, and tells the edition by the marker object.

#include "Tests/scripts/game/ServicesTestSupport.h"

namespace
{
class MenuControllerTest : public GameServicesTest
{
};

TEST_F(MenuControllerTest, ItStartsTheGameServiceThroughTheHelperThatLivesAndMakesNoSecond)
{
    GameObject& helper = NewGameObject("SocialHelper");
    AddGameScript(helper, "SocialHelper");
    NewGameObject("AdEditionMarker");
    GameObject& menu = NewGameObject("Menu");
    AddGameScript(menu, "MenuController");
    TakeCalls();
    ScriptLogCapture log;
    RunFrame(false);
    EXPECT_EQ(TakeCalls(), "_gameCenterIsGameCenterAvailable() _gameCenterAuthenticateLocalPlayer() "
                           "_flurryLogEvent(Game service available,0)");
    EXPECT_EQ(Probe("MenuProbe", "Describe"), "helpers=1 adEdition=True");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(MenuControllerTest, WithoutTheHelpersPrefabItSaysSoOnceAndGoesOn)
{
    GameObject& menu = NewGameObject("Menu");
    AddGameScript(menu, "MenuController");
    ScriptLogCapture log;
    RunFrame(false);
    EXPECT_EQ(LogMessages(log), std::vector<std::string>{"MenuController: no SocialHelper prefab in the resources"});
    EXPECT_EQ(Probe("MenuProbe", "Describe"), "helpers=0 adEdition=False");
    EXPECT_EQ(TakeCalls(), "");
}
} // namespace
