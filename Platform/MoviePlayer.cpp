#include "Platform/MoviePlayer.h"

#include "Platform/MovieFile.h"

namespace Platform
{
MoviePlayer::MoviePlayer(const std::string& path)
{
    if (!ReadMovieDuration(path, m_Duration, m_Error))
        m_Duration = 0.0;
}

void MoviePlayer::SetBackgroundColor(float r, float g, float b, float a)
{
    m_Background[0] = r, m_Background[1] = g, m_Background[2] = b, m_Background[3] = a;
}

void MoviePlayer::Play(double now)
{
    if (m_State != kReady && m_State != kPaused)
        return;
    m_State = m_Error.empty() ? kPlaying : kEnded;
    m_StartedAt = now;
}

void MoviePlayer::Pause(double now)
{
    if (m_State != kPlaying)
        return;
    m_Played += now - m_StartedAt;
    m_State = kPaused;
}

void MoviePlayer::Stop()
{
    if (m_State != kDone)
        m_State = kEnded;
}

MovieNotice MoviePlayer::Poll(double now)
{
    if (!m_PreloadPosted)
    {
        m_PreloadPosted = true;
        return MovieNotice::kPreloadFinished;
    }
    // A clock in steps of a frame lands on the end give or take rounding.
    if (m_State == kPlaying && m_Played + (now - m_StartedAt) >= m_Duration - 1e-9)
        m_State = kEnded;
    if (m_State != kEnded)
        return MovieNotice::kNone;
    m_State = kDone;
    return MovieNotice::kPlaybackFinished;
}
} // namespace Platform
