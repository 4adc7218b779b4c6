/*
 * Keeps one clip's playback position, weight and fade, and moves them forward by the global time
 * passed since the last update. UpdateAnimation advances the unbounded m_Time, derives the wrapped
 * time from it, has events delivered, then lets UpdateFading and StepFade change the weight and
 * perhaps call Stop. The setters keep derived values in step: the stop time follows speed, range
 * and wrap mode, and the event index is marked lost when the position jumps. The clip reaches its
 * states through a user list, by which OnClipChanged refreshes their range.
 */
#include "Runtime/Animation/AnimationState.h"

#include <cmath>
#include <limits>

#include "Runtime/Animation/Animation.h"
#include "Runtime/BaseClasses/AliveWatch.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"

// Stays null until a script host sets it, so the destructor tests it before the call.
void (*AnimationState::s_ReleaseScriptObject)(AnimationState& state) = nullptr;

namespace
{
constexpr float kEndless = std::numeric_limits<float>::infinity();
// Fades this short arrive in the next update.
constexpr float kInstantFadeSpeed = 100000.0f;

// A zero-length range holds its start instead of dividing by zero.
double RepeatTime(double t, double length)
{
    // Floor rather than truncation keeps negative times in range: t = -0.5 with length 2 gives
    // -0.5 + 2 = 1.5.
    if (length == 0.0)
        return 0.0;
    return t - std::floor(t / length) * length;
}

// Folds a period of twice the length into a rise and a fall: with length 2, t = 3 gives 2 - |3 -
// 2| = 1, on the way back.
float PingPongStateTime(float t, float length)
{
    return length - std::fabs(static_cast<float>(RepeatTime(t, length * 2.0f)) - length);
}

int SignOf(float value)
{
    return (value > 0.0f) - (value < 0.0f);
}
} // namespace

// Times already inside the range return unchanged. Once and HoldAtEnd clamp and can return stop
// itself, while Loop maps stop back to start. Default leaves the time outside the range.
float WrapAnimationTime(float time, std::pair<float, float> range, int wrapMode)
{
    const auto [start, stop] = range;
    if (time >= start && time < stop)
        return time;
    switch (wrapMode)
    {
    case kWrapModeLoop:
        return start + static_cast<float>(RepeatTime(time - start, stop - start));
    case kWrapModeOnce:
    case kWrapModeHoldAtEnd:
        return time < start ? start : stop;
    case kWrapModePingPong:
        return start + PingPongStateTime(time - start, stop - start);
    default:
        return time;
    }
}

AnimationState::AnimationState()
{
    m_ClipUser.owner = this;
}

// Unlinking keeps the clip's user list from pointing at a dead state. The script object goes last,
// and only if a handle exists.
AnimationState::~AnimationState()
{
    m_Clip = nullptr;
    m_MixingTransforms.clear();
    ReleaseBoundCurves();
    m_ClipUser.Unlink();
    if (m_ScriptHandle != 0 && s_ReleaseScriptObject)
        s_ReleaseScriptObject(*this);
}

void AnimationState::Init(const std::string& name, AnimationClip* clip, double globalTime, int wrapMode,
                          bool isClone)
{
    // Assigning the whole byte also clears the event seek bits; they are set again below.
    m_ExtraFlags = isClone ? kIsClone : 0;
    m_Clip = clip;
    m_Flags &= ~kHasEvents;
    if (clip)
    {
        m_ClipRange = clip->GetTimeRange();
        clip->GetUserList().PushBack(m_ClipUser);
        m_Name = name;
        if (!clip->GetEvents().empty())
            m_Flags |= kHasEvents;
    }
    m_EventIndex = -1;
    m_BlendMode = kBlendModeBlend;
    SetEventSeek(kEventIndexLost);
    m_Layer = 0;
    m_Time = 0.0;
    m_Weight = 0.0f;
    m_LastGlobalTime = globalTime;
    m_FadeOutLength = 0.0f;
    m_WrappedTime = 0.0f;
    m_Speed = m_SyncedSpeed = 1.0f;
    // Ownership of the curve array must survive, or an array allocated earlier would not be freed.
    // The other flags drop, so the state starts disabled and without a fade.
    m_Flags &= kOwnsCurves | kHasEvents;
    // Needs the range and speed set above, because it also computes the stop time.
    SetWrapMode(wrapMode);
    SetTime(0.0f);
    m_Dirty = kRebuildBindings | kResortStates;
}

// Default and Once end at the edge they play towards: range 0 to 2 stops at 2 forward and at 0 in
// reverse. The other modes get an infinite stop time. Call this after a change of speed, range or
// wrap mode. Speed 0 counts as forward.
void AnimationState::UpdateStopTime()
{
    const bool forward = m_Speed >= 0.0f;
    if (m_WrapMode == kWrapModeDefault || m_WrapMode == kWrapModeOnce)
        m_StopTime = forward ? m_ClipRange.second : m_ClipRange.first;
    else
        m_StopTime = forward ? kEndless : -kEndless;
}

void AnimationState::SetTime(float seconds)
{
    m_Time = seconds;
    m_WrappedTime = WrapAnimationTime(seconds, m_ClipRange, m_WrapMode);
    // The event index belongs to the old position, so it has to be searched for again.
    SetEventSeek(kEventIndexLost);
}

void AnimationState::SetWrapMode(int wrapMode)
{
    m_WrapMode = wrapMode;
    m_WrappedTime = WrapAnimationTime(static_cast<float>(m_Time), m_ClipRange, wrapMode);
    UpdateStopTime();
}

bool AnimationState::SetSpeed(float speed)
{
    if (!std::isfinite(speed))
    {
        ErrorString("Animation state '" + m_Name + "': the speed must be a finite number.");
        return false;
    }
    const uint8_t seek = GetEventSeek();
    // A change to or from zero counts as a change of sign too.
    if (seek != kPausedOnEvent && SignOf(m_Speed) != SignOf(speed))
        SetEventSeek(kEventIndexLost);
    // The index still stands on the event that paused playback. Resuming steps it to the neighbour
    // in the direction of play, so that event is not considered again. A new speed of 0 leaves the
    // state paused.
    if (seek == kPausedOnEvent && SignOf(speed) != 0)
    {
        int direction = SignOf(speed);
        const float length = m_ClipRange.second - m_ClipRange.first;
        if (m_WrapMode == kWrapModePingPong && length > 0.0f)
        {
            // On odd passes ping-pong runs through the clip backwards, which turns the index step
            // round. With range 0 to 2 and time 3, loops is 1.5 and count 1, so forward speed
            // steps the index by -1. The subtraction makes the cast round down for negative times:
            // -0.5 becomes pass -1.
            const double loops = (m_Time - m_ClipRange.first) / length;
            const long long count = static_cast<long long>(loops >= 0.0 ? loops : loops - 0.99999994);
            if (count % 2 != 0)
                direction = -direction;
        }
        m_EventIndex += direction <= 0 ? -1 : 1;
        SetEventSeek(kEventIndexValid);
    }
    m_Speed = m_SyncedSpeed = speed;
    UpdateStopTime();
    return true;
}

void AnimationState::SetEnabled(bool enabled)
{
    // Restarts the clock so that disabled time is not played: enabled at 15 and updated at 15.02,
    // the state moves by 0.02. Enabling it twice must not reset the clock, or the time since the
    // last update would be lost.
    if (enabled && !IsEnabled())
        m_LastGlobalTime = GetTimeManager().GetCurTime();
    m_Flags = enabled ? (m_Flags | kEnabled) : (m_Flags & ~kEnabled);
}

bool AnimationState::UpdateAnimation(double globalTime, Animation* component)
{
    const float delta = static_cast<float>(globalTime - m_LastGlobalTime);
    m_LastGlobalTime = globalTime;
    const float step = delta * m_SyncedSpeed;
    if (step != 0.0f)
    {
        const double t0 = m_Time;
        m_Time += step;
        const float before = m_WrappedTime;
        const auto [start, stop] = m_ClipRange;
        float wrapped = before + step;
        switch (m_WrapMode)
        {
        case kWrapModeLoop:
            // Rewraps from the double m_Time once the step leaves the range: with range 0 to 2,
            // m_Time 4.2 gives 0.2.
            if (wrapped >= stop || wrapped < start)
                wrapped = static_cast<float>(start + RepeatTime(m_Time - start, static_cast<double>(stop) - start));
            break;
        case kWrapModeOnce:
        case kWrapModeHoldAtEnd:
            wrapped = static_cast<float>(m_Time < start ? start : (m_Time > stop ? stop : m_Time));
            break;
        case kWrapModeDefault:
            break;
        case kWrapModePingPong:
            wrapped = start + PingPongStateTime(static_cast<float>(m_Time) - start, stop - start);
            break;
        default:
            ErrorString("Unknown wrapMode");
            break;
        }
        if ((m_Flags & kHasEvents) && m_Clip && component)
        {
            // An event function may destroy the component and with it this state.
            const AliveWatch alive(*component);
            FireEventsOfUpdate(t0, before, step, wrapped, *component);
            if (!alive)
                return false;
        }
        // If an event function moved the wrapped time, its value wins over the one computed before
        // the call.
        if (m_WrappedTime == before)
            m_WrappedTime = wrapped;
    }
    // Fades run on unscaled time, so they go on at speed 0.
    return UpdateFading(delta);
}

// Starts the closing fade of Default and Once states when less than the fade-out length remains,
// then steps any fade in progress. With stop time 2 and fade-out length 0.5, time 1.6 gives an
// overshoot of 0.1.
bool AnimationState::UpdateFading(float delta)
{
    bool stopped = false;
    if (!(m_Flags & kFadeOutStarted) && (m_WrapMode == kWrapModeDefault || m_WrapMode == kWrapModeOnce))
    {
        const float overshoot = static_cast<float>(m_Speed >= 0.0f ? m_Time - (m_StopTime - m_FadeOutLength)
                                                                   : (m_StopTime + m_FadeOutLength) - m_Time);
        if (overshoot > 0.0f)
        {
            SetWeightTarget(0.0f, m_FadeOutLength, true);
            // Must follow SetWeightTarget, which clears this flag; without it the closing fade
            // would start anew in each update.
            m_Flags |= kFadeOutStarted;
            // A fade-out length of 0 forces arrival, so the state stops here.
            stopped = StepFade(overshoot, m_FadeOutLength == 0.0f);
        }
    }
    if (m_Flags & kFading)
        stopped = StepFade(delta, false);
    return stopped;
}

// Returns true only when the fade arrived and stopped the state. The weight snaps to the target
// once it has passed it.
bool AnimationState::StepFade(float delta, bool force)
{
    m_Weight += delta * m_FadeSpeed;
    const bool arrived =
        force || (m_FadeSpeed > 0.0f && m_Weight > m_FadeTarget) || (m_FadeSpeed <= 0.0f && m_Weight < m_FadeTarget);
    if (!arrived)
        return false;
    m_Weight = m_FadeTarget;
    m_Flags &= ~(kFading | kFadeOutStarted);
    if (!(m_Flags & kStopWhenFaded))
        return false;
    // Saved before Stop resets the time, for the last-frame sample.
    m_SavedTime = m_WrappedTime;
    Stop();
    return true;
}

bool AnimationState::SetWeightTarget(float target, float fadeLength, bool stopWhenFaded)
{
    if (!std::isfinite(target) || !std::isfinite(fadeLength))
    {
        ErrorString("Animation state '" + m_Name + "': the weight and fade length must be finite numbers.");
        return false;
    }
    const float newSpeed = fadeLength > 0.001f ? (target - m_Weight) / fadeLength : (target - m_Weight) * kInstantFadeSpeed;
    // Repeating a fade to the same target must not slow it down: a running speed of -2 is kept
    // over a new -0.5.
    const bool keepFaster = (m_Flags & kFading) && std::fabs(m_FadeTarget - target) < 0.0001f &&
                            std::fabs(m_FadeSpeed) > std::fabs(newSpeed);
    if (!keepFaster)
        m_FadeSpeed = newSpeed;
    m_FadeTarget = target;
    m_Flags |= kFading;
    m_Flags = stopWhenFaded ? (m_Flags | kStopWhenFaded) : (m_Flags & ~kStopWhenFaded);
    m_Flags &= ~kFadeOutStarted;
    // With the weight already at its target the speed would be near 0 and the fade would never
    // arrive.
    if (std::fabs(m_FadeSpeed) < 0.0001f)
        m_FadeSpeed = kInstantFadeSpeed;
    return true;
}

bool AnimationState::SetWeightImmediate(float weight, bool stopWhenFaded)
{
    if (!std::isfinite(weight))
    {
        ErrorString("Animation state '" + m_Name + "': the weight must be a finite number.");
        return false;
    }
    m_Weight = weight;
    m_Flags = stopWhenFaded ? (m_Flags | kStopWhenFaded) : (m_Flags & ~kStopWhenFaded);
    // Clearing the fade-out mark lets UpdateFading start the closing fade again.
    m_Flags &= ~(kFading | kFadeOutStarted);
    return true;
}

void AnimationState::Stop()
{
    // Tested before kEnabled is cleared, so stopping an already disabled state does not mark it.
    if ((m_Flags & kEnabled) && (m_Flags & kAutoCleanup))
        m_Flags |= kPendingDestruction;
    m_Flags &= ~kEnabled;
    SetTime(0.0f);
    m_Flags &= ~(kFading | kStopWhenFaded);
}

// Borrows the array without owning it; the other state must keep it for as long as it is used
// here.
void AnimationState::ShareCurvesOf(const AnimationState& other)
{
    ReleaseBoundCurves();
    m_Curves = other.m_Curves;
}

void AnimationState::ReleaseBoundCurves()
{
    if (m_Flags & kOwnsCurves)
        delete[] m_Curves;
    m_Curves = nullptr;
    m_Flags &= ~kOwnsCurves;
}

// Release the old curves first, since the pointer is overwritten. The entries start null, and a
// count of 0 still allocates one.
void AnimationState::AllocateBoundCurves(int count)
{
    m_Curves = new BoundCurve[count > 0 ? count : 1]();
    m_Flags |= kOwnsCurves;
}

// Expects a stopped state and must be paired with RestoreAfterLastFrameSample, whose second swap
// puts both times back and which leaves the state disabled.
void AnimationState::PrepareLastFrameSample()
{
    std::swap(m_WrappedTime, m_SavedTime);
    m_SavedWeight = m_Weight;
    m_Weight = 0.0001001f;
    m_Flags |= kEnabled;
}

void AnimationState::RestoreAfterLastFrameSample()
{
    std::swap(m_WrappedTime, m_SavedTime);
    m_Weight = m_SavedWeight;
    m_Flags &= ~kEnabled;
}

bool AnimationState::IsAffectedTransform(Transform& transform) const
{
    // No mixing transforms means the state affects all of them.
    if (m_MixingTransforms.empty())
        return true;
    for (const auto& [key, withChildren] : m_MixingTransforms)
        if (key == &transform || (withChildren && transform.IsChildOf(key)))
            return true;
    return false;
}

float AnimationState::GetNormalizedTime() const
{
    // Divides by the stop time, not by the range's length; a stop of 0 yields 0.
    return m_ClipRange.second != 0.0f ? static_cast<float>(m_Time) / m_ClipRange.second : 0.0f;
}

float AnimationState::GetNormalizedSpeed() const
{
    return m_ClipRange.second != 0.0f ? m_Speed / m_ClipRange.second : 0.0f;
}

void AnimationState::OnClipChanged(AnimationClip* clip, AnimationClip::UserList& users, int)
{
    for (LinkedListElement& node : users)
    {
        AnimationState& state = *static_cast<ClipUser&>(node).owner;
        if (clip)
        {
            state.m_ClipRange = clip->GetTimeRange();
            state.m_Flags = clip->GetEvents().empty() ? (state.m_Flags & ~kHasEvents) : (state.m_Flags | kHasEvents);
            // A reloaded range moves where Default and Once states end.
            state.UpdateStopTime();
        }
        else
        {
            // The clip is going away, so the pointer must not outlive this call.
            state.m_Clip = nullptr;
            state.m_Flags &= ~kHasEvents;
        }
        state.m_Dirty |= kRebuildBindings;
    }
}
