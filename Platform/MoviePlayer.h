#pragma once
// The stand-in for the system's full-screen movie player. It plays no
// pictures: a movie is its file's length of time on the clock the caller
// passes in, so a run with a scripted clock ends every movie on the same
// frame. What the system posts as notifications (preload finished, playback
// finished) the player hands out one at a time from Poll, never from inside
// another call, so the owner may drop the player in answer to any of them.
// Main thread only.

#include <string>

namespace Platform
{
enum class MovieNotice
{
    kNone,
    kPreloadFinished, // "MPMoviePlayerContentPreloadDidFinishNotification"
    kPlaybackFinished, // "MPMoviePlayerPlaybackDidFinishNotification"
};

class MoviePlayer
{
public:
    // Reads the file's length at once; an unreadable file is reported with
    // the first notice.
    explicit MoviePlayer(const std::string& path);

    // Kept as given: the stand-in draws nothing.
    void SetBackgroundColor(float r, float g, float b, float a);
    void SetMovieControlMode(int mode) { m_ControlMode = mode; }
    void SetScalingMode(int mode) { m_ScalingMode = mode; }
    void SetControlStyle(int style) { m_ControlStyle = style; }
    int GetMovieControlMode() const { return m_ControlMode; }
    int GetScalingMode() const { return m_ScalingMode; }
    int GetControlStyle() const { return m_ControlStyle; }
    const float* GetBackgroundColor() const { return m_Background; }

    // Starts or resumes at the clock's now. A player whose file could not be
    // read finishes instead.
    void Play(double now);
    void Pause(double now);
    // Playback finished follows on the next Poll.
    void Stop();

    // The next notice due at now, kNone when there is none. The first is
    // always the preload notice; the movie's end comes when its length has
    // played.
    MovieNotice Poll(double now);

    bool IsPlaying() const { return m_State == kPlaying; }
    double GetDuration() const { return m_Duration; }
    // The reason the file could not be played; empty when it can.
    const std::string& GetError() const { return m_Error; }

private:
    enum State
    {
        kReady,
        kPlaying,
        kPaused,
        kEnded, // playback finished is due
        kDone,  // and handed out
    };
    State m_State = kReady;
    bool m_PreloadPosted = false;
    double m_Duration = 0.0;
    double m_Played = 0.0;    // seconds played before the last Play
    double m_StartedAt = 0.0; // the clock at the last Play
    std::string m_Error;
    float m_Background[4] = {0, 0, 0, 1};
    int m_ControlMode = 0;
    int m_ScalingMode = 1;
    int m_ControlStyle = 0;
};
} // namespace Platform
