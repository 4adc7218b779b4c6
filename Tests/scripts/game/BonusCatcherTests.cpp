// The bonus catchers of both sets: the three-step meter, the catch mode
// that a full meter opens for ten real seconds and the lane it takes
// meanwhile, the catch that sticks a projectile by its kind (one a mode),
// the release and the finish, the first set's release after time-up, the
// score of a catch, and the second set's chain from the finish through the
// flash to the score of the blast.

#include <string>

#include "Tests/scripts/game/CatcherSceneSupport.h"

class BonusCatcherTest : public CatcherSceneTest
{
protected:
    void Charged(int charges)
    {
        for (int i = 0; i < charges; ++i)
            Call("catcher", "Charge");
        Sounds("catcher");
        Scene("Played", "catcher meter");
    }
    // A full meter opens the mode; the commentator's line is quiet again.
    void Opened()
    {
        Charged(3);
        Call("catcher", "OpenCatchMode");
        ASSERT_EQ(Read("catcher", "catchMode"), "True");
        Sounds("catcher");
        Scene("StopAudio", "voice");
        DrainTrace();
    }
    void Thrown(const char* projectile)
    {
        int none = 0;
        CallStatic("CatcherScene", "Fly", {Text(projectile), Text(""), &none});
        Catchers("Witness", projectile);
    }
};

class BonusCatcherTwinTest : public BonusCatcherTest, public ::testing::WithParamInterface<PlaySetId>
{
protected:
    void SetUp() override
    {
        catcherSet = GetParam();
        BonusCatcherTest::SetUp();
    }
    bool First() const { return GetParam() == PlaySetId::First; }
    template <typename T>
    T Per(T first, T second) const
    {
        return First() ? first : second;
    }
    // Lane closures are traced as "closed(n)".
    void ListenToLanes() const
    {
        if (First())
            Scene("ListenToLanes");
        else
            Second("ListenToLanes");
    }
};

INSTANTIATE_TEST_SUITE_P(BothSets, BonusCatcherTwinTest, ::testing::Values(PlaySetId::First, PlaySetId::Second),
                         [](const ::testing::TestParamInfo<PlaySetId>& info) {
                             return std::string(SetName(info.param));
                         });

class SecondCatcherTest : public BonusCatcherTest
{
protected:
    void SetUp() override
    {
        catcherSet = PlaySetId::Second;
        BonusCatcherTest::SetUp();
    }
};

TEST_P(BonusCatcherTwinTest, ThreeChargesFillTheMeterAndAFourthChangesNothing)
{
    BuildCatchersAndPlay();
    for (int i = 0; i < 4; ++i)
        Call("catcher", "Charge");
    EXPECT_EQ(Scene("Played", "catcher meter"), "1,2,4");
    EXPECT_EQ(Sounds("catcher"), "charge charge charge");
    EXPECT_EQ(Read("catcher", "charge"), "3");
}

TEST_P(BonusCatcherTwinTest, ANotFullMeterOnlySoundsAndAfterTimeUpOnlyTheSecondSetsOpens)
{
    BuildCatchersAndPlay();
    ListenToLanes();
    Charged(2);
    Call("catcher", "OpenCatchMode");
    EXPECT_EQ(Sounds("catcher"), "notReady");
    EXPECT_EQ(Read("catcher", "catchMode,charge"), "False 2");
    EXPECT_EQ(Frames(0), "");
    Call("catcher", "Charge");
    // The second set's catcher has no time-out to look at: it opens.
    if (First())
        Write("controller", "timedOut", "true");
    Call("catcher", "OpenCatchMode");
    if (!First())
    {
        EXPECT_EQ(Sounds("catcher"), "charge open");
        EXPECT_EQ(Read("catcher", "catchMode,charge"), "True 0");
        return;
    }
    Charged(0);
    Call("catcher", "OpenCatchMode");
    EXPECT_EQ(Sounds("catcher"), "");
    EXPECT_EQ(Read("catcher", "catchMode,charge"), "False 3");
    EXPECT_EQ(Read("controller", "lane2OpenA"), "True");
}

TEST_P(BonusCatcherTwinTest, AnUnusedCatchModeClosesAfterTenSecondsAndTheLaneOpensAfterTheCloseClip)
{
    BuildCatchersAndPlay();
    ListenToLanes();
    Scene("StopAudio", "voice");
    Charged(3);
    Call("catcher", "OpenCatchMode");
    EXPECT_EQ(Frames(0), "closed(2)");
    EXPECT_EQ(Read("catcher", "catchMode,charge"), "True 0");
    EXPECT_EQ(Read("controller", "lane2OpenA"), "False");
    EXPECT_EQ(Sounds("catcher"), "open");
    EXPECT_EQ(Scene("Played", "catcher meter"), "0");
    EXPECT_EQ(Catchers("Shown", "catcher zone"), "on");
    EXPECT_EQ(Scene("Voice"), "bonusMode talking playing bonusMode");
    Frames(1);
    EXPECT_EQ(Playing("catcher body"), "CatcherOpen");
    // A charge while open does not count.
    Call("catcher", "Charge");
    EXPECT_EQ(Read("catcher", "charge"), "0");
    Seconds(10.0 - 2 * kRealFrame);
    EXPECT_EQ(Read("catcher", "catchMode"), "True");
    Frames(2);
    EXPECT_EQ(Read("catcher", "catchMode"), "False");
    EXPECT_EQ(Sounds("catcher"), "close");
    EXPECT_EQ(Catchers("Shown", "catcher zone"), "off");
    EXPECT_EQ(Playing("catcher body"), "CatcherClose");
    // The close clip lasts 2 game seconds at speed 1 (its state's length):
    // two real seconds.
    Seconds(2.0 - 2 * kRealFrame);
    EXPECT_EQ(Read("controller", "lane2OpenA"), "False");
    Frames(2);
    EXPECT_EQ(Read("controller", "lane2OpenA"), "True");
    EXPECT_EQ(Frames(0), "") << "the lane opens without a signal";
}

TEST_P(BonusCatcherTwinTest, ACatchSticksByKindThenReleasesAndFinishesWithTheBlastAndOneSpecialModeEnd)
{
    for (bool voice : {true, false})
    {
        SCOPED_TRACE(voice ? "voice" : "no voice");
        BuildCatchersAndPlay();
        Write("controller", "voiceOn", voice ? "true" : "false");
        Opened();
        // Kind 1 (projectile tag 2) sticks a tenth up, turned 90 degrees.
        Thrown("p1");
        Call("catcher", "Catch", "p1");
        EXPECT_EQ(Frames(0), "StickAtCountedAlt(5,0.1,0)(0,0,90)");
        EXPECT_EQ(Catchers("Pose", "catcher point"), "(5,0,0) (0,0,0)");
        EXPECT_EQ(Read("controller", "specialMode"), "True");
        EXPECT_EQ(Catchers("Shown", "catcher zone"), "off");
        // Half a real second later the mode closes; the catch line (1.5
        // real seconds) or one real second without the voice; the release.
        Seconds(0.5 + kRealFrame);
        EXPECT_EQ(Read("catcher", "catchMode"), "False");
        EXPECT_EQ(Sounds("catcher"), voice ? "close catchVoice" : "close");
        const double line = voice ? 1.5 : 1.0;
        Seconds(line - 2 * kRealFrame);
        EXPECT_EQ(Sounds("catcher"), "");
        Frames(2);
        EXPECT_EQ(Sounds("catcher"), "release");
        EXPECT_EQ(Read("p1", "phase") + " " + Scene("Active", "p1"), "0 inactive") << "at home";
        Frames(1);
        EXPECT_EQ(Playing("catcher body"), "CatcherRelease");
        EXPECT_EQ(Read("catcher", "catchMode,charge"), "False 0");
        // Three real seconds on: the finish; the overlay fades in and out,
        // and the special mode ends once.
        Seconds(3.0 - 3 * kRealFrame);
        EXPECT_EQ(Read("controller", "specialCount"), "0");
        Frames(2);
        EXPECT_EQ(Read("controller", "specialMode,specialCount"), "False 1");
        EXPECT_EQ(Playing("catcher body"), "BossIdle");
        EXPECT_EQ(Read("fade", "fadeState"), "1");
        EXPECT_EQ(Sounds("catcher"), "finish");
        EXPECT_EQ(Seconds(1.5), Per("specialEnd:OnSpecialModeEnd(1)", "specialEnd:ScoreCatch(1)"));
        EXPECT_EQ(Seconds(2.0), "");
        TearDown();
        SetUp();
    }
}

TEST_P(BonusCatcherTwinTest, EachKindSticksAtItsOffsetAndAngleAndOtherTagsAsThePointIs)
{
    struct Case
    {
        const char* tag;
        const char* pose;
    };
    // Offsets are a tenth of the kind up; kind 8 (projectile tag 7) and a
    // tag of no kind stick as the point is.
    const Case cases[] = {
        {"Throwable1", "(5,0,0)(0,0,0)"},   {"Throwable2", "(5,0.1,0)(0,0,90)"},
        {"Throwable6", "(5,0.2,0)(0,0,0)"}, {"Throwable3", "(5,0.3,0)(0,0,0)"},
        {"Throwable4", "(5,0.4,0)(0,0,90)"}, {"Throwable5", "(5,0.5,0)(0,0,300)"},
        {"Throwable8", "(5,0.6,0)(0,0,90)"}, {"Throwable9", "(5,0.7,0)(0,0,0)"},
        {"Throwable7", "(5,0,0)(0,0,0)"},   {"Untagged", "(5,0,0)(0,0,0)"},
    };
    BuildCatchersAndPlay();
    Thrown("p0");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tag);
        CallStatic("CatcherScene", "SetTag", {Text("p0"), Text(c.tag)});
        // A mode of its own for each catch: one object is caught per mode.
        Write("catcher", "catchMode", "true");
        Write("catcher", "caughtInMode", "-1");
        Call("catcher", "Catch", "p0");
        EXPECT_EQ(Frames(0), std::string("StickAtCountedAlt") + c.pose);
    }
    // Closed, it catches nothing.
    Write("catcher", "catchMode", "false");
    Call("catcher", "Catch", "p0");
    EXPECT_EQ(Frames(0), "");
}

TEST_F(BonusCatcherTest, AReleaseAfterTimeUpSendsTheProjectileHomeEndsTheSpecialModeAndTheRoundEnds)
{
    BuildCatchersAndPlay();
    // The projectile in hand is caught and the next one issued; the clock
    // has a second left.
    Opened();
    Thrown("p0");
    Call("catcher", "Catch", "p0");
    Call("controller", "NextProjectile");
    Call("timer", "StartTimer", "1");
    Seconds(1.0 + kRealFrame);
    ASSERT_EQ(Read("controller", "state"), "3");
    // The release comes 2 real seconds after the catch: it cannot hold the
    // round, so it only plays its sound and lets the projectile go.
    Seconds(1.0);
    EXPECT_EQ(Sounds("catcher"), "close catchVoice release");
    EXPECT_EQ(Read("p0", "phase") + " " + Scene("Active", "p0"), "0 inactive") << "at home";
    EXPECT_EQ(Read("controller", "specialMode,specialCount"), "False 0");
    const std::string after = Seconds(5.0);
    EXPECT_NE(after.find("results:ShowResults"), std::string::npos) << after;
    EXPECT_EQ(Read("controller", "state,specialCount"), "4 0");
    EXPECT_EQ(Read("fade", "fadeState"), "0") << "no finish, no fade";
}

TEST_P(BonusCatcherTwinTest, AScoredCatchIsTheLevelsPointsTimesFiveHundredTimesTheCount)
{
    BuildCatchersAndPlay();
    Write("controller", "level", "3");
    const int before = std::stoi(Read("controller", "score"));
    Call("catcher", "ScoreCatch", "2");
    EXPECT_EQ(std::stoi(Read("controller", "score")) - before, 3000);
    EXPECT_EQ(Catchers("Text", "catcher score"), "3000");
    Frames(1);
    EXPECT_EQ(Playing("catcher body"), "BossIdle");
    Seconds(1.5 + 2 * kRealFrame);
    EXPECT_EQ(Catchers("Text", "catcher score"), "");
}

TEST_P(BonusCatcherTwinTest, AModeCatchesOneObjectOnly)
{
    BuildCatchersAndPlay();
    Opened();
    // Two objects in the zone before its closing takes effect.
    Thrown("p0");
    Thrown("p1");
    Call("catcher", "Catch", "p0");
    Call("catcher", "Catch", "p1");
    EXPECT_EQ(Frames(0), "StickAtCountedAlt(5,0,0)(0,0,0)");
    EXPECT_EQ(Read("catcher", "caughtObject"), "p0");
    // One release and one finish: the special count grows by one.
    Seconds(6.0);
    EXPECT_EQ(Read("controller", "specialMode,specialCount"), "False 1");
    EXPECT_EQ(Read("p1", "phase"), "2") << "still in flight";
    // The next mode catches again.
    Charged(3);
    Call("catcher", "OpenCatchMode");
    Call("catcher", "Catch", "p1");
    EXPECT_EQ(Read("catcher", "caughtObject"), "p1");
}

TEST_F(SecondCatcherTest, ALevelsPointsEntryScoresTheCatch)
{
    BuildCatchersAndPlay();
    Write("controller", "level", "0");
    Catchers("FirstLevelPoints", "3");
    const int before = std::stoi(Read("controller", "score"));
    Call("catcher", "ScoreCatch", "2");
    EXPECT_EQ(std::stoi(Read("controller", "score")) - before, 3000);
    EXPECT_EQ(Catchers("Text", "catcher score"), "3000");
}

// Catch, release, finish with the blast, the flash, the special mode's end
// with the blast count, and the catcher's score of it: two projectiles in
// flight when the blast comes make a count of 3.
TEST_F(SecondCatcherTest, TheFinishFlashesAndTheModesEndScoresTheBlastsCount)
{
    BuildCatchersAndPlay();
    Write("controller", "level", "0");
    Catchers("FirstLevelPoints", "3");
    Write("controller", "specialEndTarget", "catcher");
    Write("controller", "voiceOn", "false");
    Opened();
    Thrown("p0");
    Call("catcher", "Catch", "p0");
    Call("p1", "Arm");
    Call("p2", "Arm");
    const int before = std::stoi(Read("controller", "score"));
    // The release 1.5 real seconds on, the finish 3 after it.
    Seconds(4.5 + 2 * kRealFrame);
    EXPECT_EQ(Read("controller", "specialCount,blastCount"), "1 3");
    EXPECT_EQ(Read("fade", "fadeState"), "1");
    // The flash: a game second in, a game second out.
    Seconds(1.0 + 2 * kRealFrame);
    EXPECT_EQ(Read("fade", "fadeState"), "0");
    EXPECT_EQ(Read("controller", "specialMode,blastCount"), "False 1");
    EXPECT_EQ(std::stoi(Read("controller", "score")) - before, 4500);
    EXPECT_EQ(Catchers("Text", "catcher score"), "4500");
}
