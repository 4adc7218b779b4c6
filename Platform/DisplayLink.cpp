/*
 * Counts unpaused refreshes and resets the count before running the target at the interval.
 */
#include "Platform/DisplayLink.h"

namespace Platform
{
bool DisplayLink::Refresh()
{
    if (m_Paused)
        return false;
    if (++m_RefreshesSinceFrame < m_FrameInterval)
        return false;
    m_RefreshesSinceFrame = 0;
    m_Target();
    return true;
}
} // namespace Platform
