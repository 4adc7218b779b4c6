#include "Runtime/Input/TimeManager.h"

#include <cmath>

#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/Logging/LogSites.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Word.h"

ORVEX_IMPLEMENT_OBJECT(TimeManager)

namespace
{

// The nominal frame: the delta of the first frames after a reset or a pause.
constexpr float kNominalFrame = 0.02f;
constexpr double kMinimumFrameAdvance = 1e-5;
constexpr float kTimeScaleLimit = 100.0f;

// The fixed step a loaded file may hold. Any positive step advances the fixed
// clock (game times stay far above the double resolution where adding 0.0001
// could be lost), so the lower bound only caps the number of fixed steps a
// frame can run: 1/3 s of default maximum timestep at 0.0001 s is about 3,300
// steps, a slow frame but a finite one. Zero or a negative step would never
// move the fixed clock past the frame clock, and the fixed-step loop would
// never end.
constexpr float kMinimumFixedTimestep = 0.0001f;
constexpr float kMaximumFixedTimestep = 10.0f;

// The limiter spins on the clock for the last part of the period; a clock
// that stopped is noticed this many readings later.
constexpr int kSpinReadingsPerClockCheck = 1000;

float SafeInverse(float delta)
{
    return delta > 1e-5f ? 1.0f / delta : 1.0f;
}
} // namespace

TimeManager::TimeManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_TimeSource(&GetTimeSinceStartup)
    , m_Sleep(&Thread::SleepSeconds)
{
    fixedTime.deltaTime = kNominalFrame;
    m_TimeScale = 1.0f;
    maximumTimestep = 1.0f / 3.0f;
    lastSyncTime = 0.0;
    ResetTime();
}

template <class TransferFunction>
void TimeManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(fixedTime.deltaTime, "Fixed Timestep", 0x800);
    transfer.Transfer(maximumTimestep, "Maximum Allowed Timestep", 0x800);
    transfer.Transfer(m_TimeScale, "m_TimeScale", 0x800);
}

void TimeManager::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    fixedTime.smoothDeltaTime = fixedTime.deltaTime;
    fixedTime.invDeltaTime = 1.0f / fixedTime.deltaTime;
}

void TimeManager::CheckConsistency()
{
    Super::CheckConsistency();

    // Written so that a NaN read from the file fails the test and is replaced.
    float& step = fixedTime.deltaTime;
    if (!(step >= kMinimumFixedTimestep && step <= kMaximumFixedTimestep))
    {
        const float clamped = step > kMaximumFixedTimestep ? kMaximumFixedTimestep : kMinimumFixedTimestep;
        WarningStringObject(FormatString("\"Fixed Timestep\" %g is out of range [%g, %g]; using %g.", step,
                                         kMinimumFixedTimestep, kMaximumFixedTimestep, clamped),
                            GetInstanceID());
        step = clamped;
    }
    if (!(maximumTimestep >= step))
        maximumTimestep = step;

    // The file bypasses SetTimeScale; a scale it would refuse could make one
    // frame run an unbounded number of fixed steps.
    if (!(m_TimeScale >= 0.0f && m_TimeScale < kTimeScaleLimit))
    {
        const float replacement = m_TimeScale < 0.0f ? 0.0f : 1.0f;
        WarningStringObject(
            FormatString("\"m_TimeScale\" %g is out of range [0, 100); using %g.", m_TimeScale, replacement),
            GetInstanceID());
        m_TimeScale = replacement;
    }
}

void TimeManager::SetTimeSource(TimeSourceFunction source)
{
    m_TimeSource = source ? source : &GetTimeSinceStartup;
}

void TimeManager::SetSleepFunction(SleepFunction sleep)
{
    m_Sleep = sleep ? sleep : &Thread::SleepSeconds;
}

void TimeManager::ResetTime()
{
    fixedTime.curFrameTime = fixedTime.lastFrameTime = 0.0;
    dynamicTime.curFrameTime = dynamicTime.lastFrameTime = 0.0;

    dynamicTime.deltaTime = kNominalFrame;
    dynamicTime.invDeltaTime = 1.0f / kNominalFrame;
    dynamicTime.smoothDeltaTime = 0.0f;
    fixedTime.invDeltaTime = 1.0f / fixedTime.deltaTime;

    frameCount = renderFrameCount = 0;
    activeTime = dynamicTime;

    firstFrame = firstFrameAfterPause = firstFixedFrame = true;

    levelLoadOffset = 0.0;
    realtimeStartOfFrame = 0.0;
    zeroTime = realZeroTime = ReadClock();
}

void TimeManager::FinishDynamicStep()
{
    dynamicTime.invDeltaTime = SafeInverse(dynamicTime.deltaTime);
    if (dynamicTime.smoothDeltaTime == 0.0f)
        dynamicTime.smoothDeltaTime = dynamicTime.deltaTime;
    else
        dynamicTime.smoothDeltaTime = 0.2f * dynamicTime.deltaTime + 0.8f * dynamicTime.smoothDeltaTime;
    activeTime = dynamicTime;
}

void TimeManager::SetTime(double time)
{
    dynamicTime.lastFrameTime = dynamicTime.curFrameTime;
    dynamicTime.curFrameTime = time;
    dynamicTime.deltaTime = time == 0.0 ? kNominalFrame : static_cast<float>(time - dynamicTime.lastFrameTime);
    FinishDynamicStep();
    zeroTime = ReadClock() - time;
}

void TimeManager::Update()
{
    ++frameCount;
    ++renderFrameCount;

    // The first frame after a reset keeps the nominal delta of ResetTime.
    if (firstFrame)
    {
        firstFrame = false;
        return;
    }
    const double cur = dynamicTime.curFrameTime;
    // Whatever real time a pause or a load took, the game sees one frame.
    if (firstFrameAfterPause)
    {
        firstFrameAfterPause = false;
        SetTime(cur + static_cast<double>(m_TimeScale) * kNominalFrame);
        return;
    }

    const double now = ReadClock() - zeroTime;
    realtimeStartOfFrame = now;
    const double elapsed = now - cur;

    if (elapsed > maximumTimestep)
    {
        SetTime(cur + static_cast<double>(maximumTimestep) * m_TimeScale);
    }
    else if (elapsed < kMinimumFrameAdvance)
    {
        SetTime(cur + kMinimumFrameAdvance);
    }
    else if (std::fabs(m_TimeScale - 1.0f) < 1e-6f)
    {
        // At real speed game time is the clock itself: zero time stays put.
        dynamicTime.lastFrameTime = cur;
        dynamicTime.curFrameTime = now;
        dynamicTime.deltaTime = static_cast<float>(elapsed);
        FinishDynamicStep();
    }
    else
    {
        SetTime(cur + m_TimeScale * elapsed);
    }
}

bool TimeManager::StepFixedTime()
{
    const double next = fixedTime.curFrameTime + fixedTime.deltaTime;
    if (next > dynamicTime.curFrameTime && !firstFixedFrame)
    {
        activeTime = dynamicTime;
        activeIsFixed = false;
        return false;
    }

    fixedTime.lastFrameTime = fixedTime.curFrameTime;
    // The first fixed step after a reset runs at fixed time 0.
    if (!firstFixedFrame)
        fixedTime.curFrameTime = next;
    activeTime = fixedTime;
    firstFixedFrame = false;
    activeIsFixed = true;
    return true;
}

void TimeManager::Sync(int frameRateLimit)
{
    const double now = ReadClock();
    if (frameRateLimit <= 0 || std::fabs(static_cast<float>(now) - static_cast<float>(lastSyncTime)) < 1e-6f)
    {
        lastSyncTime = now;
        return;
    }

    const double period = 1.0 / frameRateLimit - 0.0001;
    const double elapsed = now - lastSyncTime;
    if (elapsed < period)
        WaitForPeriod(period, now);
    else
        lastSyncTime = now;
}

void TimeManager::WaitForPeriod(double period, double clockAtEntry)
{
    // Sleep for most of the rest, then spin to hit the boundary precisely.
    m_Sleep(period - (clockAtEntry - lastSyncTime));

    double lastCheckedClock = clockAtEntry;
    for (int readings = 1;; ++readings)
    {
        const double now = ReadClock();
        if (now - lastSyncTime >= period)
        {
            // From the boundary, not from now: a late wake-up must not slow
            // the rate down.
            lastSyncTime += period;
            return;
        }
        if (readings % kSpinReadingsPerClockCheck == 0)
        {
            if (now == lastCheckedClock)
            {
                lastSyncTime = now;
                return;
            }
            lastCheckedClock = now;
        }
    }
}

void TimeManager::SetTimeScale(float scale)
{
    if (!(scale < kTimeScaleLimit) || scale < 0.0f)
    {
        ORVEX_LOG_SITE(kTimeScaleOutOfRange, "Time.timeScale is out of range. Needs to be between 0.01 and 100.",
                       kLogModeError, GetInstanceID());
        // Too large (or not a number) is refused; below zero would run game
        // time backwards and is held at zero, the pause.
        if (!(scale < 0.0f))
            return;
        scale = 0.0f;
    }
    m_TimeScale = scale;
}

void TimeManager::SetPause(bool)
{
    firstFrameAfterPause = true;
}

void TimeManager::DidFinishLoadingLevel()
{
    levelLoadOffset = -dynamicTime.curFrameTime;
}

double TimeManager::GetRealtime() const
{
    return ReadClock() - realZeroTime;
}

TimeManager& GetTimeManager()
{
    return static_cast<TimeManager&>(GetGlobalManager(kTimeManager));
}
