// The first set's hand: each issued projectile is taken at its kind's
// offset, presented, handed over for the throw and introduced once per kind.

#include <string>

#include "Tests/scripts/game/RoundSceneSupport.h"

class PresenterTest : public RoundSceneTest
{
};

TEST_F(PresenterTest, AtRestItTakesTheProjectileAtOnceAndHandsItOverAfterThePresentation)
{
    Build();
    Seconds(5.5 + 4 * kRealFrame);
    ASSERT_EQ(Read("controller", "state,currentProjectile"), "2 p0");
    // The countdown's last line is over.
    Scene("StopAudio", "voice");
    // Kind 0 at its offset under the presenter, sliding to the presentation
    // point for 0.5 real seconds.
    EXPECT_EQ(Scene("Pose", "p0").substr(Scene("Pose", "p0").find("under")), "under Presenter");
    EXPECT_EQ(Read("presenter", "kindIndex"), "0");
    EXPECT_EQ(Read("controller", "throwArmed"), "0");
    Seconds(0.5 + 2 * kRealFrame);
    EXPECT_EQ(Read("controller", "throwArmed"), "1");
    EXPECT_EQ(Scene("Pose", "p0").substr(Scene("Pose", "p0").find("under")), "under none");
    EXPECT_EQ(Scene("Voice"), "kind0 talking playing kind0");
}

TEST_F(PresenterTest, AwayFromRestItSlidesBackFirstAndAKindIsIntroducedOnce)
{
    BuildAndPlay();
    Seconds(0.75);
    Scene("StopAudio", "voice");
    // Throw p0: p1 is issued while the presenter is at the presentation point.
    Swipe(108.0f);
    Frames(2);
    ASSERT_EQ(Read("controller", "currentProjectile"), "p1");
    EXPECT_NE(Scene("Pose", "p1").find("under Home"), std::string::npos);
    Seconds(0.5 + kRealFrame);
    EXPECT_NE(Scene("Pose", "p1").find("under Presenter"), std::string::npos);
    EXPECT_EQ(Read("presenter", "kindIndex"), "1");
    Seconds(0.75);
    EXPECT_EQ(Read("controller", "throwArmed"), "1");
    EXPECT_EQ(Scene("Voice"), "kind1 talking playing kind1");
    Scene("StopAudio", "voice");
    Frames(1);
    // Through p2 round to p0 again: its kind was introduced already, so the
    // hand-over is silent.
    for (int i = 0; i < 2; ++i)
    {
        Swipe(108.0f);
        Seconds(1.5);
        Scene("StopAudio", "voice");
        Frames(1);
    }
    ASSERT_EQ(Read("controller", "currentProjectile,throwArmed"), "p0 1");
    EXPECT_EQ(Scene("Voice"), "null silent quiet");
}
