// The game service button over the game service's fake: a sign-in request
// on every press until the player has signed in (always, without the
// service), then the achievements view; the alias label follows a sign-in
// and nothing else.

#include "Platform/Plugins/PluginHub.h"
#include "Platform/SocialService.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/scripts/game/ServicesTestSupport.h"
#include "Tests/scripts/kits/BitmapFontFixture.h"

namespace
{
// Each test builds its own button through PlaceButton and reads two outputs: the plug-in calls a
// press made, and the label probe's text.
class GameServiceButtonTest : public GameServicesTest
{
protected:
    void SetUp() override
    {
        GameServicesTest::SetUp();
        m_Font = NewFontAsset(kFixtureFont, "fixture");
        PlaceManager("GameCenterManager");
    }
    void TearDown() override
    {
        GameServicesTest::TearDown();
        if (Object* font = Object::InstanceIDToLoadedObject(m_Font->GetInstanceID()))
            DeleteObject(font);
    }
    MonoBehaviour& PlaceButton()
    {
        GameObject& holder = NewGameObject("ServiceButton");
        MonoBehaviour& button = AddGameScript(holder, "GameServiceButton");
        CallStatic("SocialProbe", "GiveButtonLabel", {ObjectToScriptingObject(m_Font)});
        // Drops whatever calls placing the button caused, so the first Press returns only its own.
        TakeCalls();
        return button;
    }
    // Presses, and the calls each made, space-separated.
    std::string Press(MonoBehaviour& button, int times = 1)
    {
        // The calls are taken once, after the loop, so two presses come back as two calls joined
        // by a space. Calls still pending from before the press would be in the text too.
        for (int i = 0; i < times; ++i)
            CallOn(button, "ShowAchievementsOrSignIn");
        return TakeCalls();
    }

private:
    TextAsset* m_Font = nullptr;
};

TEST_F(GameServiceButtonTest, WithoutTheServiceEveryPressAsksForASignIn)
{
    Platform::SetPluginResult("_gameCenterIsGameCenterAvailable", "0");
    MonoBehaviour& button = PlaceButton();
    EXPECT_EQ(Press(button), "_gameCenterAuthenticateLocalPlayer()");
    // Answers are delivered between the presses to show that an answered request changes nothing
    // here: the next two presses still ask, and the label stays as it was.
    DeliverAnswers();
    EXPECT_EQ(Press(button, 2), "_gameCenterAuthenticateLocalPlayer() _gameCenterAuthenticateLocalPlayer()");
    EXPECT_EQ(Probe("SocialProbe", "ButtonLabel"), "before signedIn=False");
}

TEST_F(GameServiceButtonTest, ASignInShowsTheAliasAndThenThePressOpensTheAchievements)
{
    MonoBehaviour& button = PlaceButton();
    EXPECT_EQ(Press(button), "_gameCenterAuthenticateLocalPlayer()");
    // The request alone does not touch the label; the alias appears only once DeliverAnswers has
    // run.
    EXPECT_EQ(Probe("SocialProbe", "ButtonLabel"), "before signedIn=False");
    DeliverAnswers();
    EXPECT_EQ(Probe("SocialProbe", "ButtonLabel"), "Player One signedIn=True");
    // Clears the calls made while the answer was handled, so the next check sees the press alone.
    TakeCalls();
    EXPECT_EQ(Press(button), "_gameCenterShowAchievements()");
}

TEST_F(GameServiceButtonTest, AFailedSignInKeepsTheLabelAndANullAliasShowsNothing)
{
    std::string error;
    // The scripted answer makes the sign-in fail, and its trailing text comes back as the failure
    // message checked below.
    ASSERT_TRUE(Platform::ConfigureSocialService({m_Folder / "game.json", 1, {"authenticate 2 The user cancelled"}},
                                                 error))
        << error;
    MonoBehaviour& button = PlaceButton();
    Press(button);
    EXPECT_EQ(DeliverAnswers(), "GameCenterManager.playerAuthenticationFailed(The user cancelled)");
    EXPECT_EQ(Probe("SocialProbe", "ButtonLabel"), "before signedIn=False");
    EXPECT_EQ(Press(button), "_gameCenterAuthenticateLocalPlayer()");

    // Nobody is signed in, so the service has no alias.
    CallOn(button, "ShowAlias");
    // A missing alias is written as empty text, so only the separating space stands before
    // signedIn.
    EXPECT_EQ(Probe("SocialProbe", "ButtonLabel"), " signedIn=False");
}
} // namespace
