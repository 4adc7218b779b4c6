#pragma once
// How long the loading side sleeps before it looks again at work another
// thread owes it: the loading thread while its queue is empty, and the
// loading thread waiting for the main thread to integrate what it read. The
// player polls every 0.1 s; tests set a short poll, as they do the file retry
// sleep, so that a level load costs them no waiting.

#include <atomic>

constexpr double kDefaultLoadingPollSeconds = 0.1;

inline std::atomic<double>& LoadingPollSeconds()
{
    static std::atomic<double> seconds{kDefaultLoadingPollSeconds};
    return seconds;
}

inline double GetLoadingPollSeconds()
{
    return LoadingPollSeconds().load(std::memory_order_relaxed);
}

// Zero or less restores the player's poll.
inline void SetLoadingPollSeconds(double seconds)
{
    LoadingPollSeconds().store(seconds > 0.0 ? seconds : kDefaultLoadingPollSeconds, std::memory_order_relaxed);
}
