/*
 * Runs a queue of delayed calls through hand-made frames and checks at which point of which frame
 * a call runs, how often, and when its user data is released. A test queues probes as user data,
 * Frame sets the game time and runs the passes in player-loop order, and the callback logs
 * "name@pass#frame" for comparison with the expected list. The log, frame counter and pass label
 * are file-wide state that SetUp resets. The queue holds plain pointers to probes that are locals
 * of the tests, so calls must have ended before their probes go out of scope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
const bool s_DelayedCallClassesRegistered = AddObjectModelTestClass(&DelayedCallManager::RegisterClass) &&
                                            AddObjectModelTestClass(&TimeManager::RegisterClass);

// No test moves this clock, so the game time the passes see is the one Frame sets.
double s_Clock = 0.0;
double ReadTestClock()
{
    return s_Clock;
}

// The label of the pass that is running, and every call made, as
// "name@pass#frame".
std::string s_Pass;
int s_FrameIndex = 0;
std::vector<std::string> s_Calls;

// The user data of a test call: what it is called, what it does when it runs.
struct CallProbe
{
    explicit CallProbe(std::string callName, std::function<void()> run = nullptr)
        : name(std::move(callName))
        , onRun(std::move(run))
    {
    }

    std::string name;
    std::function<void()> onRun;
    // runs and cleanups are counted apart: a cancelled or dropped call is released without having
    // run, and a repeating one can run many times before its single release.
    int runs = 0;
    int cleanups = 0;
};

void RunProbe(Object*, void* userData)
{
    auto* probe = static_cast<CallProbe*>(userData);
    ++probe->runs;
    // Logged before onRun, so the call stands in the log ahead of anything its hook brings about.
    // A probe named "call" that runs in the first frame's pass after Update becomes
    // "call@update#0".
    s_Calls.push_back(probe->name + "@" + s_Pass + "#" + std::to_string(s_FrameIndex));
    if (probe->onRun)
        probe->onRun();
}

// The same, under another callback identity, for the cancel tests.
void RunOtherProbe(Object* target, void* userData)
{
    RunProbe(target, userData);
}

int s_NullCleanups = 0;
void CleanUpProbe(void* userData)
{
    if (!userData)
    {
        ++s_NullCleanups;
        return;
    }
    ++static_cast<CallProbe*>(userData)->cleanups;
}

// callUserData comes from the queued call, matchData from whoever cancels. The first is cast to a
// CallProbe, so this predicate must not be used against calls with other user data.
bool SameName(void* callUserData, void* matchData)
{
    return static_cast<CallProbe*>(callUserData)->name == *static_cast<std::string*>(matchData);
}

std::vector<std::string> s_Errors;
void RecordErrors(const std::string& message, std::string&, std::string&, int, std::string&, int&, int mode, int)
{
    if (mode & kLogModeError)
        s_Errors.push_back(message);
}

// Frames as the player loop runs them, with the time manager and the
// delayed-call manager in their slots. The frame clock is set outright each
// frame; the fixed passes read it too, which is all the queue cares about.
class DelayedCallTest : public testing::Test
{
protected:
    // The hook point decides what is left of the frame for a call queued there: from kDuringUpdate
    // the update, late and end passes, from kInFirstUpdatePass just the late and end passes.
    enum Hook
    {
        kAtFrameStart,       // before the frame-start pass
        kDuringUpdate,       // between the fixed steps and the pass after Update
        kInFirstUpdatePass,  // from a callback run by the pass after Update
    };

    void SetUp() override
    {
        s_Clock = 0.0;
        s_Calls.clear();
        s_Errors.clear();
        s_NullCleanups = 0;
        s_FrameIndex = -1;
        s_Pass = "outside";
        time = CreateObject<TimeManager>(kAfterLoadCreatedInCode, kMemBaseObject);
        time->SetTimeSource(&ReadTestClock);
        time->ResetTime();
        calls = CreateObject<DelayedCallManager>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kTimeManager, time);
        SetGlobalManager(kDelayedCallManager, calls);
        target = NewTestGameObject("target");
        otherTarget = NewTestGameObject("other");
    }

    void TearDown() override
    {
        // The queue goes first, because deleting it runs the cleanups of calls still queued. Their
        // probes must be alive then, so a test that may leave calls behind has to call Restart
        // before the probes go out of scope.
        DeleteObject(calls);
        DeleteObject(time);
        DestroyTestGameObject(target);
        DestroyTestGameObject(otherTarget);
    }

    // Between the cases of a table, while the case's calls are still alive:
    // the manager runs their cleanups as it goes.
    void Restart()
    {
        TearDown();
        SetUp();
    }

    void Pass(int mask, const char* label)
    {
        s_Pass = label;
        calls->Update(mask);
        s_Pass = "outside";
    }

    // One frame at this game time: frame start, the fixed steps, Update,
    // LateUpdate, end of frame. The hook runs at its point of the frame.
    void Frame(double gameTime, int fixedSteps = 1, Hook hookPoint = kAtFrameStart,
               const std::function<void()>& hook = nullptr)
    {
        ++s_FrameIndex;
        time->Update();
        // Set after Update, so that this value is the one the passes of the frame see.
        time->SetTime(gameTime);
        if (hook && hookPoint == kAtFrameStart)
            hook();
        Pass(kRunStartupFrame, "start");
        for (int i = 0; i < fixedSteps; ++i)
            Pass(kRunFixedFrameRate, "fixed");
        if (hook && hookPoint == kDuringUpdate)
            hook();
        // To get the hook inside a pass, it is wrapped in a call of its own with delay 0, which
        // runs in the first update pass below. The launcher can be a local because that call has
        // ended before Frame returns.
        CallProbe launcher{"launcher", hook};
        if (hook && hookPoint == kInFirstUpdatePass)
            calls->ScheduleCall(&RunProbe, target, 0.0f, &launcher, 0.0f, nullptr, kRunDynamicFrameRate);
        Pass(kRunDynamicFrameRate, "update");
        Pass(kRunDynamicFrameRate, "late");
        Pass(kEndOfFrame, "end");
        s_Calls.erase(std::remove_if(s_Calls.begin(), s_Calls.end(),
                                     [](const std::string& call) { return call.rfind("launcher@", 0) == 0; }),
                      s_Calls.end());
    }

    void Schedule(CallProbe& probe, float delay, float repeatRate, int mode, GameObject* on = nullptr)
    {
        calls->ScheduleCall(&RunProbe, on ? on : target, delay, &probe, repeatRate, &CleanUpProbe, mode);
    }

    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
    GameObject* target = nullptr;
    GameObject* otherTarget = nullptr;
};

TEST(DelayedCallManagerTest, IsTheGlobalManagerOfClass98)
{
    const Object::ClassInfo* info = Object::GetClassInfo(DelayedCallManager::kClassID);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name, "DelayedCallManager");
    EXPECT_FALSE(info->isAbstract);
    ASSERT_NE(info->base, nullptr);
    EXPECT_EQ(info->base->classID, GlobalGameManager::kClassID);
    Object* made = Object::Produce(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(made, nullptr);
    SetGlobalManager(kDelayedCallManager, static_cast<GameManager*>(made));
    EXPECT_EQ(&GetDelayedCallManager(), made);
    // Deleting the manager also empties its global slot, with no call here to do so.
    DeleteObject(made);
    EXPECT_EQ(GetGlobalManagerPtr(kDelayedCallManager), nullptr);
}

TEST_F(DelayedCallTest, CallsRunAtTheFramePointsTheirTimeFrameAndModeAllow)
{
    // Frames at game times 10, 10.25, 10.5, 10.75 and 11 (frames #0 to #4),
    // then one level-loaded pass. The call is queued at game time 10.
    struct Case
    {
        const char* what;
        float delay;
        float repeatRate;
        int mode;
        Hook queuedAt;
        std::vector<std::string> runs;
    };
    // mode is a set of bits: 3 allows the fixed passes (1) and the update passes (2). Take the
    // repeating call from a second ago: queued at 10 with delay 0, it is due at 9. It runs in
    // update#0 and moves to 9.5, in late#0 and moves to 10, in update#1 (10.25) and moves to 10.5,
    // in update#2 and moves to 11, and then in update#4. The frame at 10.75 comes too early for
    // it.
    const Case cases[] = {
        {"delay 0 from Update runs in the pass right after Update", 0.0f, 0.0f, 3, kDuringUpdate, {"update#0"}},
        {"delay 0 at frame start runs after the first fixed step", 0.0f, 0.0f, 3, kAtFrameStart, {"fixed#0"}},
        {"delay 0 from the pass after Update runs after LateUpdate", 0.0f, 0.0f, 3, kInFirstUpdatePass, {"late#0"}},
        {"mode 10 from Update waits for the next frame's first update pass", 0.0f, 0.0f, 10, kDuringUpdate,
         {"update#1"}},
        {"mode 10 queued in a pass waits for the next frame too", 0.0f, 0.0f, 10, kInFirstUpdatePass, {"update#1"}},
        {"a delay runs at the first pass whose time reached it", 0.5f, 0.0f, 2, kDuringUpdate, {"update#2"}},
        {"a delay that is not reached never runs", 5.0f, 0.0f, 3, kDuringUpdate, {}},
        {"rate 0.5 runs at the due time and half a second later", 0.25f, 0.5f, 3, kDuringUpdate,
         {"fixed#1", "fixed#3"}},
        {"a repeating call from a second ago catches up one pass at a time", 0.0f, 0.5f, 2, kDuringUpdate,
         {"update#0", "late#0", "update#1", "update#2", "update#4"}},
        {"rate -1 with mode 10 runs once in every later frame", 0.0f, -1.0f, 10, kDuringUpdate,
         {"update#1", "update#2", "update#3", "update#4"}},
        {"mode 1 from Update runs after the next fixed step", 0.0f, 0.0f, 1, kDuringUpdate, {"fixed#1"}},
        {"mode 4 from Update runs at the next frame start", 0.0f, 0.0f, 4, kDuringUpdate, {"start#1"}},
        {"mode 32 from Update runs at the end of the frame", 0.0f, 0.0f, 32, kDuringUpdate, {"end#0"}},
        {"mode 16 waits for a level load", 0.0f, 0.0f, 16, kDuringUpdate, {"loaded#4"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CallProbe probe{"call"};
        const auto queue = [&]() { Schedule(probe, c.delay, c.repeatRate, c.mode); };
        Frame(10.0, 1, c.queuedAt, queue);
        for (double gameTime : {10.25, 10.5, 10.75, 11.0})
            Frame(gameTime);
        // No new frame begins here, so a call that waited for this pass is logged with the last
        // frame's number, #4.
        Pass(kAfterLoadingCompleted, "loaded");

        std::vector<std::string> expected;
        for (const std::string& run : c.runs)
            expected.push_back("call@" + run);
        EXPECT_EQ(s_Calls, expected);
        // A single call that ran has ended; anything else is still queued.
        const bool ended = c.repeatRate == 0.0f && !c.runs.empty();
        // A repeating call does not end by itself, and the one with delay 5 was not reached, so
        // these still hold their user data here.
        EXPECT_EQ(probe.cleanups, ended ? 1 : 0);
        DeleteObject(calls);
        // Restart's TearDown deletes the manager in this field, so the deleted one must not stay
        // there.
        calls = nullptr;
        EXPECT_EQ(probe.cleanups, 1) << "the end of the manager ends every call";
        Restart();
    }
}

TEST_F(DelayedCallTest, EachModeBitReachesOnlyItsOwnPasses)
{
    struct Case
    {
        int mode;
        std::vector<std::string> runs;
    };
    const Case cases[] = {
        {kRunFixedFrameRate, {"fixed#0", "fixed#0"}},
        {kRunDynamicFrameRate, {"update#0", "late#0"}},
        {kRunStartupFrame, {"start#0"}},
        {kEndOfFrame, {"end#0"}},
        {kAfterLoadingCompleted, {"loaded#0"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        // Always due and never later: it runs in every pass that lets it.
        CallProbe probe{"call"};
        Schedule(probe, 0.0f, -1.0f, c.mode);
        // Two fixed steps, so the fixed mode has to run twice; the update mode also gets two runs,
        // from the passes after Update and after LateUpdate.
        Frame(10.0, 2);
        Pass(kAfterLoadingCompleted, "loaded");
        std::vector<std::string> expected;
        for (const std::string& run : c.runs)
            expected.push_back("call@" + run);
        EXPECT_EQ(s_Calls, expected);
        Restart();
    }
}

TEST_F(DelayedCallTest, EqualTimesRunInQueuingOrderAndDelayZeroGoesAhead)
{
    CallProbe a{"a"}, b{"b"}, c{"c"}, now{"now"};
    // Brings the game time to 10, so the half-second delays fall due exactly in the frame at 10.5.
    Frame(10.0);
    Schedule(a, 0.5f, 0.0f, 2);
    Schedule(b, 0.5f, 0.0f, 2);
    Schedule(c, 0.5f, 0.0f, 2);
    Schedule(now, 0.0f, 0.0f, 2);
    Frame(10.5);
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"now@update#1", "a@update#1", "b@update#1", "c@update#1"}));
}

// Late in a game a float due time no longer moves by a small repeat rate:
// two such calls due at the same time used to overtake each other in one
// pass without end. A call that cannot advance waits for the next pass; one
// that can still catches up within the pass.
TEST_F(DelayedCallTest, RepeatingCallsThatCannotAdvanceRunOncePerPass)
{
    struct Case
    {
        const char* what;
        double gameTime;
        float repeatRate;
        int runsEach;
    };
    // Between 32768 and 65536 a float moves in steps of 1/256, about 0.0039, and adding less than
    // half a step is rounded away, so 0.001 leaves the due time where it was. After ten minutes
    // the step is 1/16384, about 0.00006, and 0.00002 is lost the same way. 0.125 is 32 whole
    // steps at 40,000, so that call does advance.
    const Case cases[] = {
        {"rate 0.001 at 40,000 s (a float step there is 0.0039)", 40000.0, 0.001f, 1},
        {"rate 0.00002 after ten minutes", 600.0, 0.00002f, 1},
        // Queued one second early (delay 0): due at 39999, 39999.125, ... 40000.
        {"rate 0.125 at 40,000 s still catches up", 40000.0, 0.125f, 9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CallProbe a{"a"}, b{"b"};
        Frame(c.gameTime);
        Schedule(a, 0.0f, c.repeatRate, kRunDynamicFrameRate);
        Schedule(b, 0.0f, c.repeatRate, kRunDynamicFrameRate);
        s_Pass = "update";
        calls->Update(kRunDynamicFrameRate);
        // At rate 0.125 the due times go from 39999 to 40000, both included: 1 / 0.125 + 1 = 9
        // runs in the one pass.
        EXPECT_EQ(a.runs, c.runsEach);
        EXPECT_EQ(b.runs, c.runsEach);
        Restart();
    }
}

TEST_F(DelayedCallTest, CallbacksMayChangeTheQueueWhileAPassRuns)
{
    enum Change
    {
        kCancelNext,
        kCancelOwnRepeats,
        kClearAll,
        kQueueDueNow,
        kDestroyNextTarget,
    };
    struct Case
    {
        const char* what;
        Change change;
        bool firstRepeats;
        std::vector<std::string> runs;
        int secondCleanups;
    };
    const Case cases[] = {
        {"cancelling the next call skips it and releases it", kCancelNext, false, {"first@update#0"}, 1},
        {"a repeating call that cancels itself runs once", kCancelOwnRepeats, true,
         {"first@update#0", "second@update#0", "second@late#0"}, 0},
        {"clearing the queue ends the pass", kClearAll, false, {"first@update#0"}, 1},
        {"a call queued for now waits for the next pass", kQueueDueNow, false,
         {"first@update#0", "second@update#0", "queued@late#0"}, 1},
        {"destroying the next call's target drops it", kDestroyNextTarget, false, {"first@update#0"}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CallProbe first{"first"}, second{"second"}, queued{"queued"};
        // Both calls are due in the first update pass and first is queued ahead of second, so
        // first's callback changes the queue while second still waits.
        Schedule(first, 0.0f, c.firstRepeats ? -1.0f : 0.0f, 2);
        // On another target, so that cancelling all calls of first's target leaves this one
        // queued.
        Schedule(second, 0.0f, c.firstRepeats ? -1.0f : 0.0f, 2, otherTarget);
        first.onRun = [&]() {
            switch (c.change)
            {
            case kCancelNext: calls->CancelCalls(otherTarget, &RunProbe); break;
            case kCancelOwnRepeats: calls->CancelAllCalls(target); break;
            case kClearAll: calls->ClearAll(); break;
            case kQueueDueNow: Schedule(queued, 0.0f, 0.0f, 2); break;
            case kDestroyNextTarget:
                DestroyTestGameObject(otherTarget);
                // TearDown destroys otherTarget, so a live object has to take the place of the
                // destroyed one.
                otherTarget = NewTestGameObject("other");
                break;
            }
        };
        Frame(10.0);
        EXPECT_EQ(s_Calls, c.runs);
        EXPECT_EQ(first.runs, 1);
        // In the repeating case second is still queued after the frame and has not been released
        // yet; in the others it was cancelled, dropped or ran to its end.
        EXPECT_EQ(second.cleanups, c.secondCleanups);
        if (c.firstRepeats)
        {
            EXPECT_EQ(first.cleanups, 1) << "cancelling released the repeating call";
        }
        Restart();
    }
}

TEST_F(DelayedCallTest, CancellingRemovesOnlyTheMatchingCallsOfTheTargetAndReleasesThem)
{
    struct Case
    {
        const char* what;
        std::function<void(DelayedCallManager&, GameObject*)> cancel;
        std::vector<std::string> cancelled;
    };
    std::string matchName = "x";
    const Case cases[] = {
        {"by callback and predicate",
         [&](DelayedCallManager& m, GameObject* t) { m.CancelCalls(t, &RunProbe, &SameName, &matchName); },
         {"x"}},
        {"by callback", [](DelayedCallManager& m, GameObject* t) { m.CancelCalls(t, &RunProbe); }, {"x", "y"}},
        {"by either of two callbacks",
         [](DelayedCallManager& m, GameObject* t) { m.CancelCallsWithCallbacks(t, &RunProbe, &RunOtherProbe); },
         {"x", "y", "other x"}},
        {"all of the target", [](DelayedCallManager& m, GameObject* t) { m.CancelAllCalls(t); },
         {"x", "y", "other x", "third"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // On the target: RunProbe with "x" and "y", RunOtherProbe with "x",
        // and a third callback; on the other target, RunProbe with "x".
        CallProbe x{"x"}, y{"y"}, otherX{"other x"}, third{"third"}, elsewhere{"x"};
        Schedule(x, 0.0f, 0.0f, 2);
        Schedule(y, 0.0f, 0.0f, 2);
        calls->ScheduleCall(&RunOtherProbe, target, 0.0f, &otherX, 0.0f, &CleanUpProbe, 2);
        calls->ScheduleCall([](Object* o, void* u) { RunProbe(o, u); }, target, 0.0f, &third, 0.0f, &CleanUpProbe,
                            2);
        // Same callback and same name as x, so the target is the one thing that keeps it from
        // being cancelled.
        Schedule(elsewhere, 0.0f, 0.0f, 2, otherTarget);
        c.cancel(*calls, target);
        Frame(10.0);
        for (CallProbe* probe : {&x, &y, &otherX, &third})
        {
            const bool cancelled = std::find(c.cancelled.begin(), c.cancelled.end(), probe->name) != c.cancelled.end();
            EXPECT_EQ(probe->runs, cancelled ? 0 : 1) << probe->name;
            // Released once either way: by the cancel, or after the call ran in the frame.
            EXPECT_EQ(probe->cleanups, 1) << probe->name;
        }
        EXPECT_EQ(elsewhere.runs, 1) << "another target's call stays";
        Restart();
    }
}

TEST_F(DelayedCallTest, ACallWhoseTargetDiedIsDroppedWhenDueAndReleased)
{
    CallProbe probe{"call"};
    GameObject* doomed = NewTestGameObject("doomed");
    Frame(10.0);
    Schedule(probe, 0.5f, 0.0f, 2, doomed);
    DestroyTestGameObject(doomed);
    Frame(10.25);
    EXPECT_EQ(probe.cleanups, 0) << "nothing happens before the call is due";
    // Due at 10.5: this frame is the first to reach it, finds the target gone and releases the
    // user data without a call.
    Frame(10.75);
    EXPECT_EQ(probe.runs, 0);
    EXPECT_EQ(probe.cleanups, 1);

    // A call without user data has nothing to release.
    calls->ScheduleCall([](Object*, void*) {}, target, 0.0f, nullptr, 0.0f, &CleanUpProbe, 2);
    // The call is due and ends in this frame. It has a cleanup function but null user data, so the
    // function must not be called.
    Frame(11.0);
    EXPECT_EQ(s_NullCleanups, 0);
}

TEST_F(DelayedCallTest, ACallWithoutAFiniteDelayAndRateOrWithoutACallbackIsRefused)
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float kInfinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        float delay;
        float repeatRate;
        DelayedCallFunction callback;
        const char* complaint;
    };
    // Each row spoils one argument and leaves the others usable. NaN matters for the order: a
    // less-than or greater-than comparison with it is false, so a NaN due time would have no place
    // in a queue sorted by time.
    const Case cases[] = {
        {"NaN delay", kNaN, 0.0f, &RunProbe, "finite"},
        {"infinite delay", kInfinity, 0.0f, &RunProbe, "finite"},
        {"minus infinite delay", -kInfinity, 0.0f, &RunProbe, "finite"},
        {"NaN repeat rate", 0.5f, kNaN, &RunProbe, "finite"},
        {"infinite repeat rate", 0.5f, kInfinity, &RunProbe, "finite"},
        {"no callback", 0.5f, 0.0f, nullptr, "callback"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CallProbe early{"early"}, refused{"refused"}, late{"late"};
        Frame(10.0);
        SetLogRewriteHook(&RecordErrors);
        // late is queued before the refused call and early after it, so the queue has to put the
        // two in time order around the refusal.
        Schedule(late, 0.5f, 0.0f, 2);
        calls->ScheduleCall(c.callback, target, c.delay, &refused, c.repeatRate, &CleanUpProbe, 2);
        Schedule(early, 0.25f, 0.0f, 2);
        // Taken off before the assertions, because a failing ASSERT leaves the function and the
        // hook would stay set for other tests.
        SetLogRewriteHook(nullptr);
        ASSERT_EQ(s_Errors.size(), 1u);
        EXPECT_NE(s_Errors[0].find(c.complaint), std::string::npos) << s_Errors[0];
        EXPECT_EQ(refused.cleanups, 1) << "the refused call's user data is released at once";

        // The queue keeps its order around the refused call.
        Frame(10.25);
        Frame(10.5);
        // Far beyond both due times, this frame gives a refused call that was queued after all
        // another chance to show up.
        Frame(100.0);
        EXPECT_EQ(s_Calls, (std::vector<std::string>{"early@update#1", "late@update#2"}));
        EXPECT_EQ(refused.runs, 0);
        Restart();
    }
}
} // namespace
