// OrvexEngine.Time: the time manager's clocks for the current frame.

#include "Runtime/Input/TimeManager.h"
#include "Runtime/Scripting/ScriptingBinding.h"

namespace
{
// Passes script reads of the frame clocks, frame count and time scale to the one time manager,
// asking it afresh on each call and keeping no state here. The time scale is the one value scripts
// can write.
float Time_Get_time()
{
    // A float has 24 significant bits, so from 131072 seconds on, about 36 hours, neighbouring
    // results lie 1/64 second apart.
    return static_cast<float>(GetTimeManager().GetCurTime());
}

float Time_Get_deltaTime()
{
    return GetTimeManager().GetDeltaTime();
}

float Time_Get_fixedDeltaTime()
{
    return GetTimeManager().GetFixedDeltaTime();
}

int Time_Get_frameCount()
{
    return GetTimeManager().GetFrameCount();
}

float Time_Get_realtimeSinceStartup()
{
    // Narrowed to float as well, so differences between two readings grow coarser the longer the
    // player runs.
    return static_cast<float>(GetTimeManager().GetRealtime());
}

float Time_Get_timeScale()
{
    return GetTimeManager().GetTimeScale();
}

// The time manager refuses 100 and up (and not-a-number) with its own error,
// keeping the old scale.
void Time_Set_timeScale(float value)
{
    GetTimeManager().SetTimeScale(value);
}

const InternalCallEntry kTimeInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.Time::get_time", Time_Get_time),
    ORVEX_INTERNAL_CALL("OrvexEngine.Time::get_deltaTime", Time_Get_deltaTime),
    ORVEX_INTERNAL_CALL("OrvexEngine.Time::get_fixedDeltaTime", Time_Get_fixedDeltaTime),
    ORVEX_INTERNAL_CALL("OrvexEngine.Time::get_frameCount", Time_Get_frameCount),
    ORVEX_INTERNAL_CALL("OrvexEngine.Time::get_realtimeSinceStartup", Time_Get_realtimeSinceStartup),
    ORVEX_INTERNAL_CALL("OrvexEngine.Time::get_timeScale", Time_Get_timeScale),
    ORVEX_INTERNAL_CALL("OrvexEngine.Time::set_timeScale", Time_Set_timeScale),
};
} // namespace

InternalCallTable GetTimeInternalCalls()
{
    return MakeInternalCallTable(kTimeInternalCalls);
}
