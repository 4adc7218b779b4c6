#pragma once
// Game time: the per-frame clock, the fixed-step clock that paces physics and
// FixedUpdate, the time scale, frame counts, real time since start-up and the
// frame-rate limiter. One global manager, stored in "mainData".
//
// Each frame the player loop calls Sync (the limiter), then Update, then
// StepFixedTime until it answers false, running one fixed step per true.
// Everything that reads "the time" or "the delta time" reads the active
// clock, which is the fixed clock inside that loop and the frame clock
// everywhere else.

#include "Runtime/BaseClasses/GameManager.h"

// One clock: its time now and at the previous step.
struct TimeHolder
{
    double curFrameTime = 0.0;
    double lastFrameTime = 0.0;
    float deltaTime = 0.0f;
    // Exponentially smoothed deltaTime.
    float smoothDeltaTime = 0.0f;
    // 1 / deltaTime, or 1 while deltaTime is too small to divide by.
    float invDeltaTime = 0.0f;
};

class TimeManager : public GlobalGameManager
{
    ORVEX_DECLARE_OBJECT(TimeManager, GlobalGameManager, 5)
public:
    // The platform clock in seconds and the limiter's sleep. The defaults
    // are the engine clock and Thread::SleepSeconds; tests put a clock of
    // their own in so that no timing rule waits on real time.
    using TimeSourceFunction = double (*)();
    using SleepFunction = void (*)(double seconds);

    TimeManager(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnAfterLoad(int mode) override;
    // Brings the settings of a loaded file into the range the clocks can run
    // with; the loaders call it right before OnAfterLoad.
    void CheckConsistency() override;

    // Null restores the default.
    void SetTimeSource(TimeSourceFunction source);
    void SetSleepFunction(SleepFunction sleep);

    // Game time back to 0 and the counts to 0; the next Update, the one after
    // it and the next fixed step follow the first-frame rules.
    void ResetTime();
    // Once per frame: advances the frame clock.
    void Update();
    // The condition of the fixed-step loop: true runs one fixed step at the
    // fixed clock's new time, false ends the loop for this frame.
    bool StepFixedTime();
    // The frame-rate limiter: holds the frame back until 1 / limit seconds
    // (less 0.1 ms) have passed since the last frame it let through.
    // A limit of 0 or less lets every frame through.
    void Sync(int frameRateLimit);

    // Sets the frame clock to this game time; game time runs on from there.
    void SetTime(double time);
    void SetTimeScale(float scale);
    // Any change of the player pause state: the next frame advances by
    // exactly one nominal frame (time scale x 0.02) whatever real time passed.
    void SetPause(bool paused);
    void DidFinishLoadingLevel();

    // Seconds of the platform clock since the last reset; not affected by
    // the time scale or by setting the game time.
    double GetRealtime() const;

    double GetCurTime() const { return activeTime.curFrameTime; }
    float GetDeltaTime() const { return activeTime.deltaTime; }
    float GetInvDeltaTime() const { return activeTime.invDeltaTime; }
    float GetSmoothDeltaTime() const { return activeTime.smoothDeltaTime; }
    float GetFixedDeltaTime() const { return fixedTime.deltaTime; }
    float GetMaximumTimestep() const { return maximumTimestep; }
    float GetTimeScale() const { return m_TimeScale; }
    int GetFrameCount() const { return frameCount; }
    int GetRenderFrameCount() const { return renderFrameCount; }
    bool IsUsingFixedTimeStep() const { return activeIsFixed; }
    // Minus the game time at which the last level finished loading.
    double GetLevelLoadOffset() const { return levelLoadOffset; }
    // Platform clock minus zero time, as read by the last Update.
    double GetRealtimeStartOfFrame() const { return realtimeStartOfFrame; }
    double GetLastSyncTime() const { return lastSyncTime; }

    const TimeHolder& GetFixedTime() const { return fixedTime; }
    const TimeHolder& GetDynamicTime() const { return dynamicTime; }

private:
    double ReadClock() const { return m_TimeSource(); }
    // Steps 2 to 4 of SetTime, shared with the unscaled advance of Update.
    void FinishDynamicStep();
    // The wait of Sync once the frame came early.
    void WaitForPeriod(double period, double clockAtEntry);

    TimeHolder fixedTime;
    TimeHolder dynamicTime;
    TimeHolder activeTime;
    bool firstFrame = false;
    bool firstFrameAfterPause = false;
    bool firstFixedFrame = false;
    int frameCount = 0;
    int renderFrameCount = 0;
    // The platform clock at game time 0; moved whenever game time is set.
    double zeroTime = 0.0;
    // The platform clock at the last reset; never moved otherwise.
    double realZeroTime = 0.0;
    double levelLoadOffset = 0.0;
    double realtimeStartOfFrame = 0.0;
    bool activeIsFixed = false;
    float m_TimeScale = 1.0f;
    float maximumTimestep = 1.0f / 3.0f;
    double lastSyncTime = 0.0;

    TimeSourceFunction m_TimeSource;
    SleepFunction m_Sleep;
};

TimeManager& GetTimeManager();
