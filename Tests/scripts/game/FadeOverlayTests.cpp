// The fade overlays of both sets (the second set's flash): a fade-in that
// fades out by itself and ends the special mode once, a pause that holds
// it, the alpha kept within its goals whatever the fade's length, the
// tolerance that ends a fade early, the set colours, and the large tablet's
// scale.

#include <cstdlib>
#include <string>

#include "Tests/scripts/game/CatcherSceneSupport.h"

class FadeOverlayTest : public CatcherSceneTest, public ::testing::WithParamInterface<PlaySetId>
{
protected:
    void SetUp() override
    {
        catcherSet = GetParam();
        CatcherSceneTest::SetUp();
    }
    bool First() const { return GetParam() == PlaySetId::First; }
    // The operation by each set's name for it.
    const char* FadeIn() const { return First() ? "FadeIn" : "Flash"; }
    const char* ShowDim() const { return First() ? "ShowDim" : "ShowTranslucent"; }
    const char* ShowClear() const { return First() ? "ShowClear" : "Hide"; }
    // What the special mode's end tells its target.
    const char* ModeEnd() const { return First() ? "specialEnd:OnSpecialModeEnd(1)" : "specialEnd:ScoreCatch(1)"; }

    float Alpha() { return std::strtof(Catchers("Alpha").c_str(), nullptr); }
    // Frames until the fade has ended the special mode (at most the count),
    // each frame's alpha checked to lie within 0 to 1 and to move towards
    // the fade's goal; the frames it took.
    int FadeThrough(int frames)
    {
        float last = Alpha();
        bool rising = true;
        for (int i = 1; i <= frames; ++i)
        {
            const std::string trace = Frames(1);
            const float alpha = Alpha();
            EXPECT_GE(alpha, 0.0f) << "frame " << i;
            EXPECT_LE(alpha, 1.0f) << "frame " << i;
            if (Read("fade", "fadeState") == "2" && rising)
                rising = false;
            else
                EXPECT_TRUE(rising ? alpha >= last : alpha <= last) << "frame " << i << ": " << last << " to " << alpha;
            last = alpha;
            if (!trace.empty())
            {
                EXPECT_EQ(trace, ModeEnd());
                return i;
            }
        }
        return -1;
    }
};

INSTANTIATE_TEST_SUITE_P(BothSets, FadeOverlayTest, ::testing::Values(PlaySetId::First, PlaySetId::Second),
                         [](const ::testing::TestParamInfo<PlaySetId>& info) {
                             return std::string(SetName(info.param));
                         });

TEST_P(FadeOverlayTest, AFadeInFadesOutByItselfAndEndsTheSpecialModeOnce)
{
    BuildCatchersAndPlay();
    Write("controller", "specialMode", "true");
    Call("fade", FadeIn());
    // A game second each way: eight frames up, eight down, and the frames
    // that see each goal reached.
    const int took = FadeThrough(40);
    EXPECT_GE(took, 16);
    EXPECT_LE(took, 19);
    EXPECT_EQ(Catchers("Alpha"), "0");
    EXPECT_EQ(Read("controller", "specialMode"), "False");
    EXPECT_EQ(Seconds(2.0), "");
    // A fade-out alone also ends it.
    Call("fade", "FadeOut");
    EXPECT_EQ(Catchers("Alpha"), "1");
    EXPECT_GT(FadeThrough(20), 0);
}

TEST_P(FadeOverlayTest, AnyFadeLengthKeepsTheAlphaWithinItsGoalsAndNoLengthIsInstant)
{
    BuildCatchersAndPlay();
    for (const char* length : {"0.3", "0", "-1"})
    {
        SCOPED_TRACE(length);
        Write("fade", "fadeInTime", length);
        Write("fade", "fadeOutTime", length);
        Call("fade", FadeIn());
        const int took = FadeThrough(40);
        EXPECT_GT(took, 0);
        if (std::string(length) != "0.3")
        {
            EXPECT_LE(took, 4);
        }
    }
}

TEST_P(FadeOverlayTest, APauseHoldsTheFadeWhereItIs)
{
    BuildCatchersAndPlay();
    Call("fade", FadeIn());
    Frames(4);
    Call("controller", "Pause");
    const std::string held = Catchers("Alpha");
    EXPECT_NE(held, "0");
    EXPECT_NE(held, "1");
    EXPECT_EQ(Seconds(2.0), "");
    EXPECT_EQ(Catchers("Alpha"), held);
    Call("controller", "Resume");
    EXPECT_GT(FadeThrough(30), 0);
}

TEST_P(FadeOverlayTest, TheSetColoursShowAtOnceAndTheLargeTabletScalesTheOverlay)
{
    for (const char* deviceClass : {"TallPhone", "RetinaTablet"})
    {
        SCOPED_TRACE(deviceClass);
        BuildCatchers();
        CallStatic("GameProbe", "PoseClass", {Text(deviceClass)});
        Frames(1);
        EXPECT_EQ(Catchers("Scale", "fade quad"),
                  std::string(deviceClass) == "RetinaTablet" ? "(1.2,1.2,1.2)" : "(1,1,1)");
        EXPECT_EQ(Catchers("Alpha"), "0");
        Call("fade", ShowDim());
        EXPECT_EQ(Catchers("Alpha"), "0.85");
        Call("fade", "Clear");
        EXPECT_EQ(Catchers("Alpha"), "0");
        Call("fade", ShowDim());
        Call("fade", ShowClear());
        EXPECT_EQ(Catchers("Alpha"), "0");
        TearDown();
        SetUp();
    }
}

TEST_P(FadeOverlayTest, ATolerancedFadeInTurnsOnceTheAlphaIsWithinItOfTheTop)
{
    BuildCatchersAndPlay();
    Write("fade", "tolerance", "0.05");
    Write("fade", "fadeInTime", "4");
    Call("fade", FadeIn());
    // Each frame first looks at the alpha the frame before left, then steps.
    float earlier = 0.0f;
    float before = 0.0f;
    float last = Alpha();
    int frames = 0;
    while (Read("fade", "fadeState") == "1" && frames < 80)
    {
        earlier = before;
        before = last;
        Frames(1);
        last = Alpha();
        ++frames;
    }
    ASSERT_EQ(Read("fade", "fadeState"), "2");
    // The frame that turned it saw an alpha of at least 0.95; the frame
    // before it had seen less and stepped on.
    EXPECT_GE(before, 0.95f);
    EXPECT_LT(earlier, 0.95f);
    EXPECT_LT(before, 1.0f);
    EXPECT_EQ(last, 1.0f) << "the fade-out starts from the top";
    EXPECT_LT(frames, 32) << "it turned before the fade's whole time (4 game seconds)";
}
