#pragma once
// The display link: calls its target on every frameInterval-th refresh of
// the display (60 a second) while it is not paused. Nothing drives it by
// itself: the application loop calls Refresh once per display refresh, on
// the steady clock or, under the fixed clock and in tests, by hand, so
// frames never depend on the wall clock. Main thread only.

#include <functional>

namespace Platform
{
class DisplayLink
{
public:
    static constexpr int kRefreshRate = 60;

    explicit DisplayLink(std::function<void()> target) : m_Target(std::move(target)) {}

    // Values below 1 are taken as 1.
    void SetFrameInterval(int interval) { m_FrameInterval = interval < 1 ? 1 : interval; }
    int GetFrameInterval() const { return m_FrameInterval; }
    void SetPaused(bool paused) { m_Paused = paused; }
    bool IsPaused() const { return m_Paused; }

    // One display refresh. True when the target ran.
    bool Refresh();

private:
    std::function<void()> m_Target;
    int m_FrameInterval = 1;
    int m_RefreshesSinceFrame = 0;
    bool m_Paused = false;
};
} // namespace Platform
