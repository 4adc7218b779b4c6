#pragma once
// Full-screen movies over the game: the player is paused while a movie
// plays and resumed when it ends, and a cancellable movie ends on a touch
// after its first half second. Two contexts, by system version: before 3.2
// a bare movie player that preloads and waits 0.75 s after the previous
// movie; from 3.2 a presented movie view controller that plays at once.
// No script call starts a movie: the shell does, from the events file, and
// tests do. Main thread only.

#include <memory>
#include <string>

#include "Platform/MoviePlayer.h"

struct MovieSettings
{
    float backgroundColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Handed to the system's player unchanged.
    int movieControlMode = 0;
    int scalingMode = 1;
    bool cancelOnTouch = false;
};

// How the contexts reach the player and the clock (SetPlayerPause and the
// shell's clock in the shell). Resuming is left out while the application
// is not active: becoming active again resumes it.
struct MoviePlayerHooks
{
    void (*setPause)(int state) = nullptr;
    bool (*applicationActive)() = nullptr;
    // Seconds; GetTimeSinceStartup when unset.
    double (*now)() = nullptr;
};
void SetMoviePlayerHooks(const MoviePlayerHooks& hooks);

// The transparent view over the screen that catches the cancelling touch.
struct CancelMovieView
{
    double movieStartTime = 0.0;
};

class MoviePlayerContext
{
public:
    // Starts playback with the context the system version asks for.
    static std::unique_ptr<MoviePlayerContext> InitAndPlay(const std::string& path, const MovieSettings& settings);
    // Finishes first while the player is still set.
    virtual ~MoviePlayerContext();

    // The process-wide playing flag.
    static bool IsPlaying();

    virtual void Stop();
    // The delayed start and the player's notices due at now.
    void Update(double now);
    // A touch ended on the cancel view: ignored in the view's first half
    // second, else the view goes and the movie stops.
    void CancelViewTouchEnded(double now);

    bool IsFinished() const { return m_Finished; }
    bool HasCancelView() const { return m_CancelView != nullptr; }
    // Null before the delayed start and after the finish.
    const Platform::MoviePlayer* GetPlayer() const { return m_Player.get(); }

protected:
    MoviePlayerContext(const std::string& path, const MovieSettings& settings);
    virtual void Start(double now);
    virtual void ActuallyStartTheMovie(double now);
    virtual void MoviePreloadDidFinish(double now);
    void MoviePlayBackDidFinish();
    void Finish();
    void AddCancelView(double now);
    void CreatePlayer();

    std::string m_Path;
    MovieSettings m_Settings;
    std::unique_ptr<Platform::MoviePlayer> m_Player;
    std::unique_ptr<CancelMovieView> m_CancelView;
    bool m_Finished = false;

private:
    // The delayed start before 3.2; negative when none is pending.
    double m_StartAt = -1.0;
};

class MoviePlayerContext_OS_3_2 final : public MoviePlayerContext
{
public:
    void Stop() override;
    // The movie view controller's class, looked up by system version.
    const std::string& GetViewControllerClass() const { return m_ViewControllerClass; }

private:
    friend class MoviePlayerContext;
    using MoviePlayerContext::MoviePlayerContext;
    void Start(double now) override;
    void ActuallyStartTheMovie(double now) override;
    void MoviePreloadDidFinish(double) override {}

    std::string m_ViewControllerClass;
};

// The one movie of the shell. A movie asked for while one plays is refused
// with a warning.
bool PlayFullScreenMovie(const std::string& path, const MovieSettings& settings);
// Every turn of the application loop, paused or not.
void UpdateFullScreenMovie();
// True when a touch lands on the movie rather than on the game: while a
// cancel view covers the screen. An ended touch goes to the view.
bool FullScreenMovieTakesTouch(bool ended);
const MoviePlayerContext* GetFullScreenMovie();
// Drops the movie and forgets the last finish time (tests).
void ResetMoviePlayback();
