// Which clip events an animation state fires in an update, across loop and
// ping-pong boundaries and around event functions that retime, turn or
// pause the state. The scripts are called through AnimationScripting.

#include <cmath>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationScripting.h"
#include "Runtime/BaseClasses/AliveWatch.h"

namespace
{
// Gives -1, 0 or 1, so FireEvents can tell a turn from a mere change of pace: 1 to 2 keeps the
// sign, 1 to -1 or to 0 does not.
int SpeedSign(float value)
{
    return (value > 0.0f) - (value < 0.0f);
}

// The integer part, taken below for negative numbers.
long long EventLoopCount(double x)
{
    // The cast cuts toward zero, so negative values are shifted down first: -0.25 becomes -1, and
    // -1.0 stays -1 instead of dropping to -2.
    return static_cast<long long>(x >= 0.0 ? x : x - 0.99999994);
}
} // namespace

// Walks m_EventIndex toward target and fires what it passes. False means an event function moved,
// turned, paused or destroyed something, and the caller must fire nothing more in this update.
// timeOffset is the state time that belongs to clip time loopStart; with reverse, state time falls
// while clip time rises.
bool AnimationState::FireEvents(float target, bool forward, Animation& component, float loopStart, float timeOffset,
                                bool reverse)
{
    if (!m_Clip)
        return true;
    AnimationClip::Events* events = &m_Clip->GetEvents();
    int count = static_cast<int>(events->size());
    // An event exactly at the wrapped time counts as found. With events at 0.2, 0.5 and 0.9 and a
    // wrapped time of 0.6, forward starts at index 2 and backward at index 1.
    if (GetEventSeek() == kEventIndexLost)
    {
        int found = -1;
        if (forward)
        {
            for (int i = 0; i < count && found < 0; ++i)
                if ((*events)[i].time >= m_WrappedTime)
                    found = i;
        }
        else
        {
            for (int i = count - 1; i >= 0 && found < 0; --i)
                if ((*events)[i].time <= m_WrappedTime)
                    found = i;
        }
        if (found >= 0)
        {
            m_EventIndex = found;
            SetEventSeek(kEventIndexValid);
        }
        else
            SetEventSeek(kNoEventFound);
    }
    const float speedBefore = m_SyncedSpeed;
    const float wrappedBefore = m_WrappedTime;
    const AliveWatch alive(component);
    while (m_EventIndex >= 0 && m_EventIndex < count)
    {
        AnimationEvent& event = (*events)[m_EventIndex];
        // Copied before the call, because the function may change the event list and the
        // turn-around below still needs this time.
        const float eventTime = event.time;
        // An event exactly on the target fires now; the index then moves past it, so the next walk
        // does not fire it again.
        if (forward ? eventTime > target : eventTime < target)
            break;
        GetService<AnimationScripting>().FireAnimationEvent(event, *this, component);
        if (!alive)
            return false;
        // The function may have destroyed the clip or changed its events.
        if (!m_Clip)
            return false;
        events = &m_Clip->GetEvents();
        count = static_cast<int>(events->size());
        if (GetEventSeek() == kEventIndexLost)
        {
            // With the same direction or a new wrapped time the index stays lost, and the next
            // walk searches again.
            if (SpeedSign(m_SyncedSpeed) == SpeedSign(speedBefore) || m_WrappedTime != wrappedBefore)
                return false;
            // Turned around, time left alone: continue from the event itself.
            m_WrappedTime = eventTime;
            // With loopStart 0, timeOffset 4 and an event at 0.25, the state time becomes 4.25, or
            // 3.75 in reverse.
            m_Time = reverse ? timeOffset - (eventTime - loopStart) : timeOffset + (eventTime - loopStart);
            if (m_SyncedSpeed == 0.0f)
            {
                SetEventSeek(kPausedOnEvent);
                return false;
            }
            // This event has fired already, so the walk back starts at its neighbour: turned at
            // index 1 while going forward, it continues at 0.
            m_EventIndex += forward ? -1 : 1;
            SetEventSeek(kEventIndexValid);
            return false;
        }
        m_EventIndex += forward ? 1 : -1;
    }
    return true;
}

// Needs a clip. t0 and w0 are the state and wrapped time before the update, w is the wrapped time
// after it, and m_Time has already advanced.
void AnimationState::FireEventsOfUpdate(double t0, float w0, float step, float w, Animation& component)
{
    const auto [a, b] = m_ClipRange;
    const float length = b - a;
    const float t = static_cast<float>(m_Time);
    const bool forward = m_SyncedSpeed >= 0.0f;
    const int eventCount = static_cast<int>(m_Clip->GetEvents().size());
    // A zero-length range has no boundary to cross.
    const bool wraps = length > 0.0f;
    switch (m_WrapMode)
    {
    case kWrapModeLoop:
        if (wraps && w0 + step >= b)
        {
            // The stretch up to b comes first, then the one from a to w. For range 0 to 1, w0 0.9,
            // step 0.3 and t 3.2, the offsets are 2 and 3, so an event at 0.95 maps to 2.95 and
            // one at 0.1 to 3.1.
            if (FireEvents(b, forward, component, a, t - (w - a) - length, false))
            {
                m_EventIndex = 0;
                SetEventSeek(kEventIndexValid);
                FireEvents(w, forward, component, a, t - (w - a), false);
            }
        }
        else if (wraps && w0 + step < a)
        {
            if (FireEvents(a, forward, component, a, t + (b - w), false))
            {
                m_EventIndex = eventCount - 1;
                SetEventSeek(kEventIndexValid);
                FireEvents(w, forward, component, a, t + (b - w) - length, false);
            }
        }
        else
            FireEvents(w, forward, component, a, t - (w - a), false);
        return;
    case kWrapModeOnce:
    case kWrapModeHoldAtEnd:
        // The target is the unwrapped time, so once it is past the end the remaining events fire
        // too.
        FireEvents(t, forward, component, a, a, false);
        return;
    case kWrapModePingPong:
    {
        const long long before = wraps ? EventLoopCount((t0 - a) / length) : 0;
        const long long now = wraps ? EventLoopCount((m_Time - a) / length) : 0;
        // Even legs run from a to b and odd legs back; a negative speed swaps the two.
        const bool legForward = (now % 2 != 0) ? !forward : forward;
        if (before == now)
        {
            FireEvents(w, legForward, component, a, t - (w - a), false);
            return;
        }
        if (legForward)
        {
            // Bounced at the start.
            const float offset = forward ? t - (w - a) : t + (w - a);
            if (!FireEvents(a, false, component, a, offset, forward) || !m_Clip)
                return;
            AnimationClip::Events& events = m_Clip->GetEvents();
            // An event exactly at a fired on the way down, so the way up starts behind it.
            m_EventIndex = !events.empty() && events.front().time == a ? 1 : 0;
            SetEventSeek(kEventIndexValid);
            FireEvents(w, true, component, b, offset, !forward);
        }
        else
        {
            // Bounced at the end.
            const float offset = forward ? t - (b - w) : t + (b - w);
            if (!FireEvents(b, true, component, b, offset, !forward) || !m_Clip)
                return;
            AnimationClip::Events& events = m_Clip->GetEvents();
            const int count = static_cast<int>(events.size());
            // The same at the end: with three events, the last one at b, the way back starts at
            // index 1. A lone event at b gives -1, which ends the walk at once.
            m_EventIndex = count > 0 && events.back().time == b ? count - 2 : count - 1;
            SetEventSeek(kEventIndexValid);
            FireEvents(w, false, component, a, offset, forward);
        }
        return;
    }
    default:
        FireEvents(w, forward, component, a, a, false);
        return;
    }
}
