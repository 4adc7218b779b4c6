#include "PlatformDependent/iPhonePlayer/iPhoneVideo.h"

#include "Platform/Device.h"
#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// The pause states of the player (kPlayerPaused, kPlayerRunning).
constexpr int kPaused = 2;
constexpr int kRunning = 0;
// The old player needs this long after a movie before it plays the next.
constexpr double kRestartGap = 0.75;
constexpr double kRestartSlack = 0.1;
constexpr double kCancelGrace = 0.5;
constexpr double kNeverFinished = -1e300;

MoviePlayerHooks s_Hooks;
bool s_MoviePlaying = false;
double s_LastFinishTime = kNeverFinished;
std::unique_ptr<MoviePlayerContext> s_Movie;

double Now()
{
    return s_Hooks.now ? s_Hooks.now() : GetTimeSinceStartup();
}

void SetPause(int state)
{
    if (!s_Hooks.setPause)
        return;
    if (state == kRunning && s_Hooks.applicationActive && !s_Hooks.applicationActive())
        return;
    s_Hooks.setPause(state);
}

bool AtLeast(const char* version)
{
    return CompareDottedVersions(Platform::GetSystemVersion().c_str(), version) >= 0;
}
} // namespace

void SetMoviePlayerHooks(const MoviePlayerHooks& hooks)
{
    s_Hooks = hooks;
}

std::unique_ptr<MoviePlayerContext> MoviePlayerContext::InitAndPlay(const std::string& path,
                                                                    const MovieSettings& settings)
{
    std::unique_ptr<MoviePlayerContext> context(AtLeast("3.2") ? new MoviePlayerContext_OS_3_2(path, settings)
                                                               : new MoviePlayerContext(path, settings));
    s_MoviePlaying = true;
    SetPause(kPaused);
    context->Start(Now());
    return context;
}

MoviePlayerContext::MoviePlayerContext(const std::string& path, const MovieSettings& settings)
    : m_Path(path)
    , m_Settings(settings)
{
}

MoviePlayerContext::~MoviePlayerContext()
{
    if (m_Player)
        Finish();
}

bool MoviePlayerContext::IsPlaying()
{
    return s_MoviePlaying;
}

void MoviePlayerContext::Start(double now)
{
    const double elapsed = now - s_LastFinishTime;
    if (elapsed < kRestartGap)
        m_StartAt = now + kRestartGap - elapsed + kRestartSlack;
    else
        ActuallyStartTheMovie(now);
}

void MoviePlayerContext::CreatePlayer()
{
    m_Player = std::make_unique<Platform::MoviePlayer>(m_Path);
    const float* color = m_Settings.backgroundColor;
    m_Player->SetBackgroundColor(color[0], color[1], color[2], color[3]);
}

void MoviePlayerContext::ActuallyStartTheMovie(double)
{
    CreatePlayer();
    m_Player->SetMovieControlMode(m_Settings.movieControlMode);
    m_Player->SetScalingMode(m_Settings.scalingMode);
}

void MoviePlayerContext::MoviePreloadDidFinish(double now)
{
    if (!m_Player->GetError().empty())
    {
        ErrorString("The movie could not be played: " + m_Player->GetError());
        Finish();
        return;
    }
    m_Player->Play(now);
    if (m_Settings.cancelOnTouch)
        AddCancelView(now);
}

void MoviePlayerContext::MoviePlayBackDidFinish()
{
    // Only the newer context gets here with an unreadable file: it has no
    // preload step to report it.
    if (!m_Player->GetError().empty())
        ErrorString("The movie could not be played: " + m_Player->GetError());
    Finish();
}

void MoviePlayerContext::AddCancelView(double now)
{
    m_CancelView = std::make_unique<CancelMovieView>(CancelMovieView{now});
}

void MoviePlayerContext::Update(double now)
{
    if (m_StartAt >= 0.0 && now >= m_StartAt)
    {
        m_StartAt = -1.0;
        ActuallyStartTheMovie(now);
    }
    // Finishing drops the player, so each notice is read from a live one.
    while (m_Player)
    {
        const Platform::MovieNotice notice = m_Player->Poll(now);
        if (notice == Platform::MovieNotice::kNone)
            return;
        if (notice == Platform::MovieNotice::kPreloadFinished)
            MoviePreloadDidFinish(now);
        else
            MoviePlayBackDidFinish();
    }
}

void MoviePlayerContext::CancelViewTouchEnded(double now)
{
    if (!m_CancelView || now - m_CancelView->movieStartTime < kCancelGrace)
        return;
    m_CancelView.reset();
    Stop();
}

void MoviePlayerContext::Stop()
{
    if (m_Player)
        m_Player->Stop();
}

void MoviePlayerContext::Finish()
{
    if (m_Finished)
        return;
    m_CancelView.reset();
    if (m_Player)
    {
        m_Player->Pause(Now());
        m_Player->Stop();
        m_Player.reset();
    }
    m_StartAt = -1.0;
    m_Finished = true;
    SetPause(kRunning);
    s_LastFinishTime = Now();
    s_MoviePlaying = false;
}

void MoviePlayerContext_OS_3_2::Start(double now)
{
    ActuallyStartTheMovie(now);
}

void MoviePlayerContext_OS_3_2::ActuallyStartTheMovie(double now)
{
    m_ViewControllerClass = AtLeast("6.0") ? "OrvexVideoViewController_IOS6" : "OrvexVideoViewController_preIOS6";
    CreatePlayer();
    m_Player->SetControlStyle(1);
    m_Player->SetControlStyle(m_Settings.movieControlMode);
    m_Player->SetScalingMode(m_Settings.scalingMode);
    // Presented at once: the controller's player plays without waiting for
    // the preload notice, which this context leaves alone. An unreadable
    // file ends with playback finished, carrying the reason.
    m_Player->Play(now);
    if (m_Settings.cancelOnTouch)
        AddCancelView(now);
}

void MoviePlayerContext_OS_3_2::Stop()
{
    Finish();
}

bool PlayFullScreenMovie(const std::string& path, const MovieSettings& settings)
{
    if (MoviePlayerContext::IsPlaying())
    {
        WarningString("A movie is already playing; the next one was not started.");
        return false;
    }
    s_Movie = MoviePlayerContext::InitAndPlay(path, settings);
    return true;
}

void UpdateFullScreenMovie()
{
    if (!s_Movie)
        return;
    s_Movie->Update(Now());
    if (s_Movie->IsFinished())
        s_Movie.reset();
}

bool FullScreenMovieTakesTouch(bool ended)
{
    if (!s_Movie || !s_Movie->HasCancelView())
        return false;
    if (ended)
        s_Movie->CancelViewTouchEnded(Now());
    if (s_Movie->IsFinished())
        s_Movie.reset();
    return true;
}

const MoviePlayerContext* GetFullScreenMovie()
{
    return s_Movie.get();
}

void ResetMoviePlayback()
{
    s_Movie.reset();
    s_MoviePlaying = false;
    s_LastFinishTime = kNeverFinished;
}
