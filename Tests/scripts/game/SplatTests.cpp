// Both sets' splats: the draws of a showing, the picture by kind, the
// pop, fade and slide along the chosen curve, and a showing over a running
// one.

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>

#include "Tests/scripts/game/TargetSceneSupport.h"

class SplatTest : public TwinTargetTest
{
protected:
    std::string ShowSplat(int splat, int kind) { return Targets("ShowSplat", {&splat, &kind}); }
    std::string State(int splat) { return Targets("SplatState", {&splat}); }
    float Height(int splat)
    {
        std::istringstream words(State(splat));
        float scale = 0, y = 0;
        words >> scale >> y;
        return y;
    }
};

INSTANTIATE_ON_BOTH_SETS(SplatTest);

TEST_P(SplatTest, AShowingDrawsItsScaleOffsetSlideDelayAndCurveWithinTheirRanges)
{
    BuildTargetsAndPlay();
    std::set<int> scales, offsets, slides, curves;
    float shortest = 1, longest = 0;
    for (int i = 0; i < 400; ++i)
    {
        std::istringstream words(ShowSplat(0, 0).substr(2));
        float scale, dx, dy, slide, delay, curve;
        words >> scale >> dx >> dy >> slide >> delay >> curve;
        ASSERT_EQ(scale, std::floor(scale));
        scales.insert(static_cast<int>(scale));
        offsets.insert(static_cast<int>(dx));
        offsets.insert(static_cast<int>(dy));
        slides.insert(static_cast<int>(slide));
        curves.insert(static_cast<int>(curve));
        shortest = std::min(shortest, delay);
        longest = std::max(longest, delay);
    }
    // Whole scales 4 to 20, offsets within 10 of the place, slides of 50 to
    // 145 after 0.1 to 0.2 real seconds, every one of the seven curves.
    EXPECT_EQ(*scales.begin(), 4);
    EXPECT_EQ(*scales.rbegin(), 20);
    EXPECT_EQ(*offsets.begin(), -10);
    EXPECT_EQ(*offsets.rbegin(), 10);
    EXPECT_EQ(*slides.begin(), 50);
    EXPECT_EQ(*slides.rbegin(), 145);
    EXPECT_GE(shortest, 0.1f);
    EXPECT_LT(shortest, 0.11f);
    EXPECT_LE(longest, 0.2f);
    EXPECT_GT(longest, 0.19f);
    EXPECT_EQ(curves, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_P(SplatTest, ThePictureFollowsTheProjectilesKindAndAnUnknownKindKeepsIt)
{
    BuildTargetsAndPlay();
    // Kinds 1 and 6 share picture 1, kinds 4 and 7 picture 5.
    const char* pictures[] = {"0", "1", "3", "4", "5", "2", "1", "5", "6", "", ""};
    for (int kind = 0; kind <= 10; ++kind)
    {
        SCOPED_TRACE(kind);
        const std::string shown = ShowSplat(1, kind);
        EXPECT_EQ(shown.substr(0, shown.find('|')), pictures[kind]);
    }
}

TEST_P(SplatTest, ItPopsFromTheSmallestScaleFadesOutAndHidesAtTheEndOfItsSlide)
{
    BuildTargetsAndPlay();
    Write("splat2", "fadeDuration", "1");
    Write("splat2", "minSlideDelay", "0.25");
    Write("splat2", "maxSlideDelay", "0.25");
    Call("splat2", "Show", "p0");
    const std::string drawn = Read("splat2", "slideDistance");
    EXPECT_EQ(State(2).substr(0, 2), "4 ");
    const float placed = Height(2);
    // The pop lasts 0.15 real seconds (3 frames).
    Frames(3);
    EXPECT_NE(State(2).substr(0, 2), "4 ");
    // The fade runs a second, the slide starts a quarter of a second into
    // it (and steps from the frame after) and runs as long: transparent
    // before its end, then hidden.
    Frames(4);
    EXPECT_EQ(Height(2), placed);
    Seconds(0.75);
    EXPECT_EQ(State(2).substr(State(2).size() - 8), " 0 shown");
    Seconds(0.25);
    EXPECT_EQ(State(2).substr(State(2).size() - 6), "hidden");
    EXPECT_FLOAT_EQ(Height(2), placed - std::stof(drawn));
}

TEST_P(SplatTest, TheSlideFollowsTheCurveOfItsIndex)
{
    BuildTargetsAndPlay();
    struct Case
    {
        int curve;
        float halfway;
    };
    // A slide of 60 over a real second (16 frames), halfway: linear, cubic,
    // exponential, quadratic, quartic, quintic and sine in.
    for (const Case& c : {Case{0, 30.0f}, Case{1, 7.5f}, Case{2, 1.875f}, Case{3, 15.0f}, Case{4, 3.75f},
                          Case{5, 1.875f}, Case{6, 17.5736f}})
    {
        SCOPED_TRACE(c.curve);
        Write("splat3", "fadeDuration", "1");
        Write("splat3", "minSlideDelay", "0");
        Write("splat3", "maxSlideDelay", "0");
        ShowSplat(3, 0);
        Write("splat3", "slideCurve", std::to_string(c.curve));
        Write("splat3", "slideDistance", "60");
        const float placed = Height(3);
        // The slide starts on the next frame and steps from the one after.
        Frames(1 + 8);
        EXPECT_NEAR(placed - Height(3), c.halfway, 1e-3f);
        Frames(8);
        EXPECT_EQ(State(3).substr(State(3).size() - 6), "hidden");
        EXPECT_FLOAT_EQ(placed - Height(3), 60.0f);
    }
}

TEST_P(SplatTest, AShowingOverARunningOneStartsOverAndTheOldSlideCannotHideIt)
{
    BuildTargetsAndPlay();
    Write("splat0", "fadeDuration", "1");
    Write("splat0", "minSlideDelay", "0");
    Write("splat0", "maxSlideDelay", "0");
    ShowSplat(0, 0);
    Seconds(0.75);
    ASSERT_EQ(Targets("RunningAnimations"), "2") << "the fade and the slide";
    // Shown again with its old slide a quarter of a second from its end and
    // a new slide delay of a second.
    Write("splat0", "minSlideDelay", "1");
    Write("splat0", "maxSlideDelay", "1");
    Call("splat0", "Show", "p0");
    EXPECT_EQ(Targets("RunningAnimations"), "1") << "only the new pop";
    EXPECT_EQ(State(0).substr(State(0).size() - 8), " 1 shown");
    const float placed = Height(0);
    // The old slide would have ended, and its pending step would start now.
    Seconds(0.5);
    EXPECT_EQ(State(0).substr(State(0).size() - 5), "shown");
    EXPECT_EQ(Height(0), placed);
    // The new slide starts a second after the pop and runs a second.
    Seconds(1.75);
    EXPECT_EQ(State(0).substr(State(0).size() - 6), "hidden");
}
