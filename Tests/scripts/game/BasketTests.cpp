// The baskets of both sets: the bonus rule all four score a catch by, the
// main basket's walk-in, pacing, catch, hold and face, what the second
// set's keeps and sends home, and the bonus basket's (the second set's
// bonus target's) opening at a spot, its hold and its closing.

#include <string>

#include "Tests/scripts/game/CatcherSceneSupport.h"

class BasketTest : public CatcherSceneTest
{
protected:
    int Score() { return std::stoi(Read("controller", "score")); }
    // The projectile flies in off the surface and is caught.
    int Catch(const char* basket, const char* projectile, const char* lastSurface = "", int changes = 0)
    {
        int changesArgument = changes;
        CallStatic("CatcherScene", "Fly", {Text(projectile), Text(lastSurface), &changesArgument});
        const int before = Score();
        Call(basket, "Catch", projectile);
        return Score() - before;
    }
    void Pose(const char* deviceClass)
    {
        CallStatic("GameProbe", "PoseModel", {Text("Other")});
        CallStatic("GameProbe", "PoseClass", {Text(deviceClass)});
    }
    void PlaySetSpotOpened(int spot) { CallStatic("CatcherScene", "SpotOpened", {&spot}); }
};

class BasketTwinTest : public BasketTest, public ::testing::WithParamInterface<PlaySetId>
{
protected:
    void SetUp() override
    {
        catcherSet = GetParam();
        BasketTest::SetUp();
    }
    bool First() const { return GetParam() == PlaySetId::First; }
    template <typename T>
    T Per(T first, T second) const
    {
        return First() ? first : second;
    }
    // The level changes to this one and the main basket hears of it: the
    // first set's is told the level, the second set's reads the controller's.
    void EnterLevel(int level)
    {
        Write("controller", "level", std::to_string(level));
        if (First())
            Call("basket", "EnterLevel", std::to_string(level));
        else
            Call("basket", "Enter");
    }
};

INSTANTIATE_TEST_SUITE_P(BothSets, BasketTwinTest, ::testing::Values(PlaySetId::First, PlaySetId::Second),
                         [](const ::testing::TestParamInfo<PlaySetId>& info) {
                             return std::string(SetName(info.param));
                         });

TEST_P(BasketTwinTest, AllBasketsEarnTheBonusOffAnotherSurfaceAndTheFirstSetsAndTheBonusTargetReportIt)
{
    struct Case
    {
        const char* lastSurface;
        int changes;
        int factor;
        int points;
        int scored;
    };
    // A projectile that touched nothing, or only the basket itself, earns
    // no bonus; one off another surface, or off two changes, half again
    // (rounded down) of its points times the basket's factor.
    const Case cases[] = {
        {"", 0, 1, 100, 100},     {"", 3, 1, 100, 100},
        {"@own", 0, 1, 100, 100}, {"@own", 1, 1, 100, 100},
        {"@own", 2, 1, 100, 150}, {"wall", 0, 1, 100, 150},
        {"wall", 1, 1, 7, 10},    {"wall", 2, 1, 100, 150},
        {"wall", 1, 2, 15, 45},
    };
    BuildCatchersAndPlay();
    // No level up on the way (the second set's come with laps of the pool).
    if (First())
        Scene("SetThresholds", "1000000,1000000,1000000,1000000,1000000,1000000,1000000");
    for (const char* basket : {"basket", "bonusBasket"})
    {
        // The second set's main basket reports no achievement.
        const bool reports = First() || std::string(basket) == "bonusBasket";
        for (const Case& c : cases)
        {
            const std::string surface = std::string(c.lastSurface) == "@own" ? basket : c.lastSurface;
            SCOPED_TRACE(std::string(basket) + " off '" + surface + "' " + std::to_string(c.changes) + " x" +
                         std::to_string(c.factor));
            // The bonus basket sends what it held home before it takes the next.
            Write("bonusBasket", "heldProjectile", "null");
            Write(basket, "pointsFactor", std::to_string(c.factor));
            Call("p0", "SetPoints", std::to_string(c.points));
            EXPECT_EQ(Catch(basket, "p0", surface.c_str(), c.changes), c.scored);
            const bool bonus = c.scored != c.points * c.factor;
            EXPECT_EQ(Read(basket, "bonus"), bonus ? "True" : "False");
            EXPECT_EQ(PluginCalls(), bonus && reports ? "_gameCenterReportAchievement(basket.bonus.phone,100)" : "");
        }
        Write(basket, "pointsFactor", "1");
        // The achievement is the device family's; neither family reports
        // none, and the bonus still scores.
        for (const char* family : {"Tablet", "Unknown"})
        {
            SCOPED_TRACE(family);
            Pose(family);
            Write("bonusBasket", "heldProjectile", "null");
            Call("p0", "SetPoints", "100");
            EXPECT_EQ(Catch(basket, "p0", "wall"), 150);
            EXPECT_EQ(PluginCalls(), std::string(family) == "Tablet" && reports
                                         ? "_gameCenterReportAchievement(basket.bonus.tablet,100)"
                                         : "");
        }
        Pose("TallPhone");
    }
}

TEST_F(BasketTest, TheMainBasketWalksInAtAnEnabledLevelThenPacesAtTheLevelsSpeed)
{
    BuildCatchersAndPlay();
    // Level 1 is not enabled: it stays where it is, not entered.
    EXPECT_EQ(Read("basket", "state,entered"), "0 False");
    Call("basket", "EnterLevel", "1");
    EXPECT_EQ(Scene("TweenCount", "basket"), "0");
    Write("controller", "level", "2");
    Call("basket", "EnterLevel", "2");
    EXPECT_EQ(Read("basket", "state,entered"), "1 True");
    EXPECT_EQ(Catchers("Pose", "basket").substr(0, 10), "(-10,-2,0)");
    // From -10 to the drawn entry (1.5) in 2.5 real seconds; then it stands.
    Seconds(2.5 + 2 * kRealFrame);
    EXPECT_EQ(Catchers("Pose", "basket").substr(0, 11), "(1.5,-2,0) ");
    EXPECT_EQ(Scene("TweenCount", "basket"), "0");
    // Entered, the level's change sets it pacing: towards -3 at 1 unit a
    // game second (4.5 game seconds), then back towards 3.
    Call("basket", "EnterLevel", "2");
    Seconds(2.25 - kRealFrame);
    EXPECT_EQ(Read("basket", "side"), "0");
    Seconds(2 * kRealFrame);
    EXPECT_EQ(Catchers("Pose", "basket").substr(0, 9), "(-3,-2,0)");
    EXPECT_EQ(Read("basket", "side"), "1");
    EXPECT_EQ(Scene("TweenCount", "basket"), "1");
    // A level whose speed is 0 (or less) leaves it where its move ends.
    for (const char* level : {"3", "4"})
    {
        SCOPED_TRACE(level);
        Write("controller", "level", level);
        Seconds(3.0 + 2 * kRealFrame);
        const std::string stood = Catchers("Pose", "basket");
        EXPECT_EQ(Scene("TweenCount", "basket"), "0");
        Call("basket", "ResumePatrol");
        Seconds(1.0);
        EXPECT_EQ(Catchers("Pose", "basket"), stood);
        Write("controller", "level", "2");
        Call("basket", "ResumePatrol");
    }
    // A stopped tween goes at the frame's end.
    Call("basket", "StopMoving");
    Frames(1);
    EXPECT_EQ(Scene("TweenCount", "basket"), "0");
    EXPECT_EQ(Read("basket", "speed"), "0");
}

TEST_P(BasketTwinTest, AMainBasketCatchPlaysTheHitThenAHoldThatEachCatchStartsOver)
{
    AddClipResource("sounds/basketcatch", "catchClip", 0.5f);
    AddClipResource("sounds/baskethold", "holdClip");
    AddClipResource("sounds/basketrelease", "releaseClip");
    BuildCatchersAndPlay();
    // The second set's projectiles are worth 100, 200, 300 from level 0.
    const int points = Per(200, 300);
    EnterLevel(2);
    Seconds(2.5 + 2 * kRealFrame);
    EnterLevel(2);
    Frames(1);
    ASSERT_EQ(Scene("TweenCount", "basket"), "1");

    EXPECT_EQ(Catch("basket", "p0"), points);
    EXPECT_EQ(Read("basket", "state,lastTag"), "2 Throwable1");
    EXPECT_EQ(Sounds("basket"), "basket catch");
    EXPECT_EQ(Catchers("Text", "basket score"), std::to_string(points));
    EXPECT_EQ(Catchers("Face"), "tag1a tag1b");
    // A stopped tween goes at the frame's end: the pacing stops where it is.
    Frames(1);
    EXPECT_EQ(Scene("TweenCount", "basket"), "0");
    EXPECT_EQ(Playing("basket body"), "BasketHit");
    EXPECT_EQ(Playing("basket extra"), "BasketExtraHit");
    // While the hit clip plays a second catch only stops the tweens.
    Call("basket", "ResumePatrol");
    EXPECT_EQ(Catch("basket", "p1"), 0);
    EXPECT_EQ(Sounds("basket"), "");
    EXPECT_EQ(Catchers("Face"), "tag1a tag1b");
    EXPECT_EQ(Read("basket", "lastTag"), "Throwable1");
    Frames(1);
    EXPECT_EQ(Scene("TweenCount", "basket"), "0");

    // The hit lasts a game second; then the hold, its sparkles and sounds:
    // the catch clip once, then the hold clip as the source's own.
    Seconds(0.5 + kRealFrame);
    EXPECT_EQ(Read("basket", "state"), "3");
    EXPECT_EQ(Playing("basket body"), "BasketHold");
    EXPECT_EQ(Emitting("basket sparkles"), "on");
    EXPECT_EQ(Sounds("basket"), "catchClip");
    Seconds(0.5 + kRealFrame);
    EXPECT_EQ(Scene("Audio", "basket"), "playing holdClip");

    // Three game seconds of hold, started over by a catch 1 real second in.
    Seconds(0.25);
    EXPECT_EQ(Catch("basket", "p1"), Per(200, 300));
    EXPECT_EQ(Read("basket", "state"), "3");
    Seconds(1.5 - kRealFrame);
    EXPECT_EQ(Read("basket", "state"), "3");
    Frames(2);
    EXPECT_EQ(Read("basket", "state"), "1");
    EXPECT_EQ(Playing("basket body"), "BasketIdle");
    EXPECT_EQ(Playing("basket extra"), "BasketExtraRelease");
    EXPECT_EQ(Emitting("basket sparkles"), "off");
    EXPECT_EQ(Scene("Audio", "basket"), "silent null");
    EXPECT_EQ(Sounds("basket"), "releaseClip");
    EXPECT_EQ(Scene("TweenCount", "basket"), "1") << "it paces on";
}

TEST_P(BasketTwinTest, TheMainBasketsFaceShowsTheKindCaughtOnlyWithEffectsAndTagSevenBringsTheStreakLine)
{
    BuildCatchersAndPlay();
    CallStatic("CatcherScene", "SetTag", {Text("p1"), Text("Throwable7")});
    Scene("StopAudio", "voice");
    Frames(1);
    Catch("basket", "p1");
    EXPECT_EQ(Catchers("Face"), "tag7 tag2b");
    EXPECT_EQ(Scene("Voice"), "streak talking playing streak");
    Scene("StopAudio", "voice");
    Frames(1);
    Catch("basket", "p2");
    EXPECT_EQ(Catchers("Face"), "tag6a tag6b") << "kind 2 is projectile tag 6";
    Write("controller", "effectsOn", "false");
    Catch("basket", "p1");
    EXPECT_EQ(Catchers("Face"), "tag6a tag6b");
    EXPECT_EQ(Scene("Voice"), "null silent quiet");
}

TEST_P(BasketTwinTest, TheBonusBasketShowsOnlyItsSpotHoldsAndClosesOnceWithFinished)
{
    BuildCatchersAndPlay();
    Catchers("ListenToGuest");
    PlaySetSpotOpened(1);
    EXPECT_EQ(Read("bonusBasket", "active,state,spotIndex"), "True 1 1");
    EXPECT_EQ(Catchers("LocalPosition", "bonusBasket"), "(2,-1,0)");
    EXPECT_EQ(Catchers("LocalPosition", "bonus effect"), "(2,-0.5,0)");
    EXPECT_EQ(Burst("bonus effect"), "burst");
    EXPECT_EQ(Sounds("bonus effect"), "");
    EXPECT_EQ(Scene("Audio", "bonus effect"), "playing bonus effect sound");
    // A burst lasts 2 game seconds: an eighth of it later the spot shows.
    Frames(1);
    EXPECT_EQ(Catchers("Shown", "spot0,spot1,spot2,spot3"), "off off off off");
    Frames(1);
    EXPECT_EQ(Catchers("Shown", "spot0,spot1,spot2,spot3"), "off on off off");
    EXPECT_EQ(Catchers("Renders", "bonus marker"), "shown");
    // Open, it takes no second spot.
    PlaySetSpotOpened(2);
    EXPECT_EQ(Read("bonusBasket", "spotIndex"), "1");

    EXPECT_EQ(Catch("bonusBasket", "p0"), 100);
    EXPECT_EQ(Read("bonusBasket", "state"), "2");
    EXPECT_EQ(Sounds("bonusBasket"), "bonus catch");
    Frames(1);
    EXPECT_EQ(Read("bonusBasket", "state"), "3");
    // Two game seconds of hold, started over by a catch half a real second in.
    Seconds(0.5);
    EXPECT_EQ(Catch("bonusBasket", "p1"), 100);
    Seconds(1.0 - kRealFrame);
    EXPECT_EQ(Read("bonusBasket", "state,active"), "3 True");
    Frames(2);
    EXPECT_EQ(Read("bonusBasket", "state,active,finishing"), "1 False True");
    EXPECT_EQ(Burst("bonus effect"), "burst");
    // Closing, neither a second finish nor an opening does anything.
    Call("bonusBasket", "Finish");
    PlaySetSpotOpened(3);
    EXPECT_EQ(Burst("bonus effect"), "");
    EXPECT_EQ(Read("bonusBasket", "spotIndex,finishing"), "1 True");
    Frames(2);
    EXPECT_EQ(Catchers("Shown", "spot1"), "off");
    EXPECT_EQ(Catchers("Renders", "bonus marker"), "hidden");
    // Off the screen once the burst's sound (half a real second) is over,
    // and finished once: the guest may open a second spot again.
    Write("guest", "secondSpotOpened", "true");
    Write("guest", "secondSpotDone", "true");
    EXPECT_EQ(Seconds(0.5), "finished");
    EXPECT_EQ(Catchers("LocalPosition", "bonusBasket"), "(0,1000,0)");
    EXPECT_EQ(Catchers("GuestFlags"), "idle");
    EXPECT_EQ(Seconds(1.0), "");
}

TEST_P(BasketTwinTest, TheGuestsClosedSecondSpotClosesTheBonusBasketWhateverItsState)
{
    BuildCatchersAndPlay();
    Catchers("ListenToGuest");
    PlaySetSpotOpened(0);
    Frames(2);
    Catch("bonusBasket", "p0");
    Frames(1);
    ASSERT_EQ(Read("bonusBasket", "state"), "3");
    Catchers("SpotDone");
    EXPECT_EQ(Read("bonusBasket", "active,finishing,state"), "False True 3");
    EXPECT_EQ(Seconds(0.5 + kRealFrame), "done finished");
    // The next opening is ready again.
    PlaySetSpotOpened(2);
    EXPECT_EQ(Read("bonusBasket", "active,state,spotIndex"), "True 1 2");
}

class SecondBasketTest : public BasketTest
{
protected:
    void SetUp() override
    {
        catcherSet = PlaySetId::Second;
        BasketTest::SetUp();
    }
};

TEST_F(SecondBasketTest, TheMainBasketFollowsTheControllersLevelAndALaterEntryMovesBeforeItPaces)
{
    BuildCatchersAndPlay();
    // Level 0 is not enabled; at level 2 it walks in.
    EXPECT_EQ(Read("basket", "state,entered"), "0 False");
    Write("controller", "level", "2");
    Call("basket", "Enter");
    EXPECT_EQ(Read("basket", "state,entered"), "1 True");
    Seconds(2.5 + 2 * kRealFrame);
    EXPECT_EQ(Catchers("Pose", "basket").substr(0, 11), "(1.5,-2,0) ");
    // A later entry moves to a drawn entry x over half a real second, then
    // paces at the level's speed: towards -3, reached 2.25 real seconds on.
    Call("basket", "Enter");
    Seconds(0.5 + kRealFrame);
    EXPECT_EQ(Scene("TweenCount", "basket"), "1");
    Seconds(2.25 + kRealFrame);
    EXPECT_EQ(Catchers("Pose", "basket").substr(0, 9), "(-3,-2,0)");
    EXPECT_EQ(Read("basket", "side"), "1");
}

TEST_F(SecondBasketTest, TheMainBasketKeepsWhatItCaughtAndSendsItHomeOnlyWithACatchInHand)
{
    BuildCatchersAndPlay();
    Write("controller", "level", "2");
    Call("basket", "Enter");
    Seconds(2.5 + 2 * kRealFrame);
    int none = 0;
    CallStatic("CatcherScene", "Fly", {Text("p0"), Text(""), &none});
    Call("basket", "Catch", "p0");
    EXPECT_EQ(Read("basket", "state,caught"), "2 p0");
    // Remembered, but in states 0 and 1 nothing is sent home.
    for (const char* state : {"0", "1"})
    {
        SCOPED_TRACE(state);
        Write("basket", "state", state);
        Call("basket", "ReleaseCaught");
        EXPECT_EQ(Read("basket", "caught"), "p0");
        EXPECT_EQ(Scene("Active", "p0"), "active") << "not sent home";
    }
    for (const char* state : {"2", "3"})
    {
        SCOPED_TRACE(state);
        Write("basket", "state", state);
        CallStatic("CatcherScene", "Fly", {Text("p0"), Text(""), &none});
        Write("basket", "caught", "p0");
        Call("basket", "ReleaseCaught");
        EXPECT_EQ(Read("basket", "caught"), "null");
        EXPECT_EQ(Read("p0", "phase") + " " + Scene("Active", "p0"), "0 inactive") << "at home";
    }
    // Reappear sends it home and enters again.
    Write("basket", "state", "3");
    CallStatic("CatcherScene", "Fly", {Text("p0"), Text(""), &none});
    Write("basket", "caught", "p0");
    Call("basket", "Reappear");
    EXPECT_EQ(Read("basket", "caught"), "null");
    EXPECT_EQ(Scene("TweenCount", "basket"), "1");
}

TEST_F(SecondBasketTest, BothCatchersIgnoreWhatCarriesNoProjectileOfTheSet)
{
    BuildCatchersAndPlay();
    Write("controller", "level", "2");
    Call("basket", "Enter");
    Seconds(2.5 + 2 * kRealFrame);
    PlaySetSpotOpened(1);
    Frames(2);
    for (bool otherSet : {false, true})
    {
        SCOPED_TRACE(otherSet ? "the first set's projectile" : "a stray collider");
        const std::string name = otherSet ? "stranger" : "stray";
        CallStatic("CatcherScene", "Stray", {Text(name.c_str()), &otherSet});
        const int before = Score();
        Call("basket", "Catch", name);
        Call("bonusBasket", "OnProjectileHit", name);
        EXPECT_EQ(Score(), before);
        EXPECT_EQ(Read("basket", "state,caught"), "1 null");
        EXPECT_EQ(Read("bonusBasket", "state,heldProjectile"), "1 null");
        EXPECT_EQ(Sounds("basket") + Sounds("bonusBasket"), "");
    }
}

TEST_F(SecondBasketTest, TheBonusTargetScoresNothingBeforeItsHoldAndWithNoHoldTimeGoesTwoFramesOn)
{
    BuildCatchersAndPlay();
    Catchers("ListenToGuest");
    Write("bonusBasket", "holdDuration", "0");
    Call("bonusBasket", "OnPropLeft", "1");
    Frames(2);
    EXPECT_EQ(Catch("bonusBasket", "p0"), 100);
    EXPECT_EQ(Read("bonusBasket", "state"), "2");
    Sounds("bonusBasket");
    // A second hit before the next frame scores and plays nothing.
    EXPECT_EQ(Catch("bonusBasket", "p1"), 0);
    EXPECT_EQ(Sounds("bonusBasket"), "");
    EXPECT_EQ(Read("bonusBasket", "heldProjectile"), "p0");
    Frames(1);
    EXPECT_EQ(Read("bonusBasket", "state,active"), "3 True");
    Frames(1);
    EXPECT_EQ(Read("bonusBasket", "state,active,finishing"), "1 False True");
    EXPECT_EQ(Seconds(0.5 + kRealFrame), "finished");
}
