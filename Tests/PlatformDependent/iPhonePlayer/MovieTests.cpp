// Full-screen movies: the player paused while one plays and resumed after,
// the old player's wait after the previous movie, the cancelling touch's
// grace time, unreadable files, and movies on a scripted clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Device.h"
#include "Platform/MovieFile.h"
#include "PlatformDependent/iPhonePlayer/iPhoneVideo.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/ScratchFolder.h"

namespace
{
double s_MovieClock = 0.0;
bool s_MovieAppActive = true;
std::vector<int> s_MoviePauseStates;

class MovieTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_MovieClock = 0.0;
        s_MovieAppActive = true;
        s_MoviePauseStates.clear();
        SetMoviePlayerHooks({[](int state) { s_MoviePauseStates.push_back(state); }, [] { return s_MovieAppActive; },
                             [] { return s_MovieClock; }});
        ResetMoviePlayback();
        Platform::SetSystemVersion("6.0");
    }
    void TearDown() override
    {
        ResetMoviePlayback();
        SetMoviePlayerHooks({});
        Platform::SetSystemVersion("6.0");
    }

    // Plays at the time given and steps the clock to the end.
    static void PlayAt(double now, const std::string& path, bool cancelOnTouch = false)
    {
        s_MovieClock = now;
        MovieSettings settings;
        settings.cancelOnTouch = cancelOnTouch;
        ASSERT_TRUE(PlayFullScreenMovie(path, settings));
        UpdateFullScreenMovie();
    }
    static void StepTo(double now)
    {
        s_MovieClock = now;
        UpdateFullScreenMovie();
    }

    // The movie files of one test, removed after it.
    ScratchFolder m_Folder;
    const std::string m_OneSecond = m_Folder.Write("movie-1s.mp4", Platform::MakeMovieFile(1.0));
    const std::string m_Broken = m_Folder.Write("movie-broken.mp4", "not a movie at all");
};

TEST_F(MovieTest, AMoviePausesThePlayerUntilItsLengthHasPlayed)
{
    const std::string path = m_Folder.Write("movie-2.5s.mp4", Platform::MakeMovieFile(2.5));
    for (const char* version : {"3.1", "6.0"})
    {
        SCOPED_TRACE(version);
        ResetMoviePlayback();
        s_MoviePauseStates.clear();
        Platform::SetSystemVersion(version);
        PlayAt(10.0, path);
        EXPECT_TRUE(MoviePlayerContext::IsPlaying());
        EXPECT_EQ(s_MoviePauseStates, std::vector<int>{2});
        StepTo(12.49);
        EXPECT_TRUE(MoviePlayerContext::IsPlaying());
        StepTo(12.5);
        EXPECT_FALSE(MoviePlayerContext::IsPlaying());
        EXPECT_EQ(GetFullScreenMovie(), nullptr);
        EXPECT_EQ(s_MoviePauseStates, (std::vector<int>{2, 0}));
    }
}

TEST_F(MovieTest, TheOldPlayerWaitsAfterThePreviousMovie)
{
    Platform::SetSystemVersion("3.1");
    PlayAt(0.0, m_OneSecond);
    StepTo(1.0);
    ASSERT_FALSE(MoviePlayerContext::IsPlaying());

    // 0.2 s after the finish: 0.75 - 0.2 + 0.1 = 0.65 s before the player.
    PlayAt(1.2, m_OneSecond);
    EXPECT_TRUE(MoviePlayerContext::IsPlaying());
    StepTo(1.84);
    ASSERT_NE(GetFullScreenMovie(), nullptr);
    EXPECT_EQ(GetFullScreenMovie()->GetPlayer(), nullptr);
    StepTo(1.85);
    ASSERT_NE(GetFullScreenMovie()->GetPlayer(), nullptr);
    EXPECT_TRUE(GetFullScreenMovie()->GetPlayer()->IsPlaying());
    StepTo(2.85);
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());

    // The newer player does not wait.
    Platform::SetSystemVersion("6.0");
    PlayAt(3.0, m_OneSecond);
    ASSERT_NE(GetFullScreenMovie()->GetPlayer(), nullptr);
    EXPECT_TRUE(GetFullScreenMovie()->GetPlayer()->IsPlaying());
}

TEST_F(MovieTest, ATouchCancelsOnlyAfterTheFirstHalfSecond)
{
    for (const char* version : {"3.1", "6.0"})
    {
        SCOPED_TRACE(version);
        ResetMoviePlayback();
        s_MoviePauseStates.clear();
        Platform::SetSystemVersion(version);
        PlayAt(20.0, m_OneSecond, true);
        s_MovieClock = 20.4;
        EXPECT_TRUE(FullScreenMovieTakesTouch(true));
        StepTo(20.4);
        EXPECT_TRUE(MoviePlayerContext::IsPlaying());
        s_MovieClock = 20.6;
        EXPECT_TRUE(FullScreenMovieTakesTouch(false)); // a finger down is the view's too
        EXPECT_TRUE(MoviePlayerContext::IsPlaying());
        EXPECT_TRUE(FullScreenMovieTakesTouch(true));
        StepTo(20.6);
        EXPECT_FALSE(MoviePlayerContext::IsPlaying());
        EXPECT_EQ(s_MoviePauseStates, (std::vector<int>{2, 0}));
        EXPECT_FALSE(FullScreenMovieTakesTouch(true));
    }

    // Without the cancel flag touches go to the game and the movie runs on.
    PlayAt(30.0, m_OneSecond, false);
    s_MovieClock = 30.9;
    EXPECT_FALSE(FullScreenMovieTakesTouch(true));
    EXPECT_TRUE(MoviePlayerContext::IsPlaying());
}

TEST_F(MovieTest, AnUnreadableFileLogsItsReasonAndResumesWithoutPlaying)
{
    for (const char* version : {"3.1", "6.0"})
    {
        SCOPED_TRACE(version);
        ResetMoviePlayback();
        s_MoviePauseStates.clear();
        Platform::SetSystemVersion(version);
        LogCapture log;
        PlayAt(0.0, m_Broken);
        StepTo(0.0);
        EXPECT_FALSE(MoviePlayerContext::IsPlaying());
        EXPECT_EQ(s_MoviePauseStates, (std::vector<int>{2, 0}));
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].type, kLogTypeError);
        EXPECT_NE(log.Entries()[0].message.find("The movie could not be played: a box"), std::string::npos)
            << log.Entries()[0].message;
        EXPECT_EQ(log.Entries()[0].message.find("orvex-movie-broken"), std::string::npos);
    }
}

TEST_F(MovieTest, TheFinishNeverResumesAnInactiveApplicationAndASecondMovieIsRefused)
{
    PlayAt(0.0, m_OneSecond);
    LogCapture log;
    EXPECT_FALSE(PlayFullScreenMovie(m_OneSecond, MovieSettings()));
    EXPECT_EQ(log.Entries().size(), 1u);
    s_MovieAppActive = false;
    StepTo(1.0);
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(s_MoviePauseStates, std::vector<int>{2});
}

TEST_F(MovieTest, TheViewControllerClassFollowsTheSystemVersion)
{
    const struct
    {
        const char* version;
        const char* viewController;
    } kCases[] = {{"3.2", "OrvexVideoViewController_preIOS6"}, {"5.1", "OrvexVideoViewController_preIOS6"},
                  {"6.0", "OrvexVideoViewController_IOS6"}};
    for (const auto& c : kCases)
    {
        ResetMoviePlayback();
        Platform::SetSystemVersion(c.version);
        PlayAt(0.0, m_OneSecond);
        const auto* context = dynamic_cast<const MoviePlayerContext_OS_3_2*>(GetFullScreenMovie());
        ASSERT_NE(context, nullptr) << c.version;
        EXPECT_EQ(context->GetViewControllerClass(), c.viewController);
    }
}
} // namespace
