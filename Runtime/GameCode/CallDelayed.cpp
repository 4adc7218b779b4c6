#include "Runtime/GameCode/CallDelayed.h"

#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Word.h"

ORVEX_IMPLEMENT_OBJECT_COMMON(DelayedCallManager, false)

// The allocation is reported under the engine's own name for this source.
Object* DelayedCallManager::CreateInstance(MemoryLabel label, ObjectCreationMode mode)
{
    void* memory = AllocateWithLabel(sizeof(DelayedCallManager), label, "Runtime/GameCode/CallDelayed", 24);
    return memory ? new (memory) DelayedCallManager(label, mode) : nullptr;
}

namespace
{
// A delay of exactly 0 is due one second in the past: ahead of the calls
// queued for now, and due in the very next pass whatever the clock does.
constexpr double kImmediateCallOffset = -1.0;

struct PendingCleanup
{
    CleanupUserDataFunction cleanup;
    void* userData;
};

void RunCleanup(CleanupUserDataFunction cleanup, void* userData)
{
    if (cleanup && userData)
        cleanup(userData);
}
} // namespace

DelayedCallManager::DelayedCallManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_CallPool(true, "mempoolalloc", kCallNodeBlockSize, kCallPoolBubbleSize, kMemPoolAlloc)
    , m_CallObjects(Container::allocator_type(&m_CallPool))
    , m_NextIterator(m_CallObjects.end())
{
}

DelayedCallManager::~DelayedCallManager()
{
    ClearAll();
}

void DelayedCallManager::ScheduleCall(DelayedCallFunction callback, PPtr<Object> target, float delay, void* userData,
                                      float repeatRate, CleanupUserDataFunction cleanup, int mode)
{
    // A NaN key would break the ordering of the whole queue, and an infinite
    // delay or rate can never come due (or would keep the pass repeating).
    if (!callback || !std::isfinite(delay) || !std::isfinite(repeatRate))
    {
        const std::string message =
            callback ? FormatString("A delayed call needs a finite delay and repeat rate (delay %g, repeat rate %g); "
                                    "the call was not queued.",
                                    delay, repeatRate)
                     : std::string("A delayed call needs a callback; the call was not queued.");
        ErrorStringObject(message, target.GetInstanceID());
        // The user data was handed over with the call, which has now ended.
        RunCleanup(cleanup, userData);
        return;
    }

    const TimeManager& time = GetTimeManager();
    DelayedCall call;
    const double offset = delay == 0.0f ? kImmediateCallOffset : static_cast<double>(delay);
    call.time = static_cast<float>(offset + time.GetCurTime());
    call.frame = (mode & kWaitForNextFrame) ? time.GetFrameCount() + 1 : -1;
    call.repeatRate = repeatRate;
    call.repeat = repeatRate != 0.0f;
    call.userData = userData;
    call.callback = callback;
    call.cleanup = cleanup;
    call.object = target.GetInstanceID();
    call.mode = mode;
    call.timeStamp = m_TimeStamp;
    // A multimap inserts after every entry of equal key: equal times run in queuing order.
    m_CallObjects.insert(Container::value_type(call.time, call));
}

void DelayedCallManager::Update(int modeMask)
{
    const TimeManager& time = GetTimeManager();
    const float now = static_cast<float>(time.GetCurTime());
    const int frame = time.GetFrameCount();
    ++m_TimeStamp;

    // A callback may queue and cancel calls, its own included: the walk goes
    // on from m_NextIterator, which every erase keeps valid.
    Container::iterator entry = m_CallObjects.begin();
    while (entry != m_CallObjects.end() && !(entry->first > now))
    {
        m_NextIterator = std::next(entry);
        const DelayedCall& queued = entry->second;
        const bool skipped = (modeMask & queued.mode) == 0 || queued.timeStamp == m_TimeStamp || frame < queued.frame;
        if (skipped)
        {
            entry = m_NextIterator;
            continue;
        }

        Object* target = Object::InstanceIDToLoadedObject(queued.object);
        if (!target)
        {
            EraseCallWithCleanup(entry);
            entry = m_NextIterator;
            continue;
        }

        DelayedCall call = queued;
        if (call.repeat)
        {
            // The copy keeps its old stamp: a new time that is still due and
            // sorts after m_NextIterator runs again in this pass.
            DelayedCall next = call;
            next.time += next.repeatRate;
            // Mend: late in a game, time + rate rounds back to time in a
            // float, and two calls due at the same time would overtake each
            // other in this pass for ever. A call that did not advance is
            // stamped as queued in this pass: it runs again in the next one.
            if (!(next.time > call.time) && next.repeatRate > 0.0f)
                next.timeStamp = m_TimeStamp;
            if (next.mode & kWaitForNextFrame)
                next.frame = time.GetFrameCount() + 1;
            m_CallObjects.insert(Container::value_type(next.time, next));
            EraseCall(entry);
            call.callback(target, call.userData);
        }
        else
        {
            EraseCall(entry);
            call.callback(target, call.userData);
            RunCleanup(call.cleanup, call.userData);
        }
        entry = m_NextIterator;
    }
    m_NextIterator = m_CallObjects.end();
}

void DelayedCallManager::EraseCall(Container::iterator entry)
{
    if (entry == m_NextIterator)
        ++m_NextIterator;
    m_CallObjects.erase(entry);
}

void DelayedCallManager::EraseCallWithCleanup(Container::iterator entry)
{
    const CleanupUserDataFunction cleanup = entry->second.cleanup;
    void* const userData = entry->second.userData;
    EraseCall(entry);
    RunCleanup(cleanup, userData);
}

template <class Matches>
void DelayedCallManager::CancelMatchingCalls(int instanceID, Matches matches)
{
    // Cleanups run only once the walk is over: one may cancel or queue other
    // calls, which would pull entries out from under the walk.
    std::vector<PendingCleanup> cleanups;
    for (Container::iterator entry = m_CallObjects.begin(); entry != m_CallObjects.end();)
    {
        Container::iterator current = entry++;
        const DelayedCall& call = current->second;
        if (call.object != instanceID || !matches(call))
            continue;
        if (call.cleanup && call.userData)
            cleanups.push_back({call.cleanup, call.userData});
        EraseCall(current);
    }
    for (const PendingCleanup& pending : cleanups)
        pending.cleanup(pending.userData);
}

void DelayedCallManager::CancelCalls(PPtr<Object> target, DelayedCallFunction callback,
                                     ShouldCancelCallFunction predicate, void* matchData)
{
    CancelMatchingCalls(target.GetInstanceID(), [=](const DelayedCall& call) {
        return call.callback == callback && (!predicate || predicate(call.userData, matchData));
    });
}

void DelayedCallManager::CancelCallsWithCallbacks(PPtr<Object> target, DelayedCallFunction callbackA,
                                                  DelayedCallFunction callbackB)
{
    CancelMatchingCalls(target.GetInstanceID(), [=](const DelayedCall& call) {
        return call.callback == callbackA || call.callback == callbackB;
    });
}

void DelayedCallManager::CancelAllCalls(PPtr<Object> target)
{
    CancelMatchingCalls(target.GetInstanceID(), [](const DelayedCall&) { return true; });
}

void DelayedCallManager::ClearAll()
{
    // The queue is emptied before any cleanup runs, so a cleanup that queues
    // or cancels calls meets a consistent (empty) queue, and a pass that is
    // running ends after the current call.
    Container cleared(m_CallObjects.get_allocator());
    cleared.swap(m_CallObjects);
    m_NextIterator = m_CallObjects.end();
    for (auto& [dueTime, call] : cleared)
        RunCleanup(call.cleanup, call.userData);
}

DelayedCallManager& GetDelayedCallManager()
{
    return static_cast<DelayedCallManager&>(GetGlobalManager(kDelayedCallManager));
}

void RunDelayedCallsAtFrameStart()
{
    GetDelayedCallManager().Update(kRunStartupFrame);
}

void RunDelayedCallsAfterFixedStep()
{
    GetDelayedCallManager().Update(kRunFixedFrameRate);
}

void RunDelayedCallsAfterUpdate()
{
    GetDelayedCallManager().Update(kRunDynamicFrameRate);
}

void RunDelayedCallsAtEndOfFrame()
{
    GetDelayedCallManager().Update(kEndOfFrame);
}

void RunDelayedCallsAfterLevelLoad()
{
    GetDelayedCallManager().Update(kAfterLoadingCompleted);
}
