// The delayed-call queue with 10,000 calls per frame against a plain
// std::multimap walked the same way (the same due test, skip rules, target
// lookup and re-queue of repeating calls), with the standard allocator:
// what the pooled nodes and the manager's bookkeeping cost or save.
//
// Two loads: every call due every frame (each pass re-queues all 10,000),
// and 10,000 calls spread over a second of due times, so a 60 Hz frame runs
// about 167 of them and stops at the first one not yet due.

#include <benchmark/benchmark.h>

#include <iterator>
#include <map>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Input/TimeManager.h"

namespace
{
constexpr int kCalls = 10000;
constexpr int kTargets = 100;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kMode = kRunDynamicFrameRate | kRunFixedFrameRate;

long s_Ran = 0;

void CountCall(Object*, void*)
{
    ++s_Ran;
}

struct World
{
    World()
    {
        Object::RegisterObjectClass();
        EditorExtension::RegisterClass();
        Object::InitializeClassHierarchy();
        time = CreateObject<TimeManager>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kTimeManager, time);
        for (int i = 0; i < kTargets; ++i)
        {
            Object* target = Object::Produce(EditorExtension::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
            targets.push_back(target->GetInstanceID());
        }
    }

    TimeManager* time;
    std::vector<int> targets;
};

World& GetWorld()
{
    static World world;
    return world;
}

// The same record and walk as the manager's, on an ordinary multimap.
class PlainQueue
{
public:
    void Schedule(int target, float delay, float repeatRate, int mode)
    {
        DelayedCall call;
        call.time = static_cast<float>(delay + GetTimeManager().GetCurTime());
        call.repeatRate = repeatRate;
        call.repeat = repeatRate != 0.0f;
        call.callback = &CountCall;
        call.object = target;
        call.mode = mode;
        call.timeStamp = m_TimeStamp;
        m_Calls.insert({call.time, call});
    }

    void Update(int modeMask)
    {
        const float now = static_cast<float>(GetTimeManager().GetCurTime());
        const int frame = GetTimeManager().GetFrameCount();
        ++m_TimeStamp;
        auto entry = m_Calls.begin();
        while (entry != m_Calls.end() && !(entry->first > now))
        {
            auto next = std::next(entry);
            const DelayedCall& queued = entry->second;
            if ((modeMask & queued.mode) == 0 || queued.timeStamp == m_TimeStamp || frame < queued.frame)
            {
                entry = next;
                continue;
            }
            Object* target = Object::InstanceIDToLoadedObject(queued.object);
            DelayedCall call = queued;
            if (!target)
            {
                m_Calls.erase(entry);
            }
            else if (call.repeat)
            {
                DelayedCall again = call;
                again.time += again.repeatRate;
                m_Calls.insert({again.time, again});
                m_Calls.erase(entry);
                call.callback(target, call.userData);
            }
            else
            {
                m_Calls.erase(entry);
                call.callback(target, call.userData);
            }
            entry = next;
        }
    }

private:
    std::multimap<float, DelayedCall> m_Calls;
    int m_TimeStamp = 0;
};

// Delay and rate of call i under each load.
float DelayOf(int i, bool allDue)
{
    return allDue ? static_cast<float>(kFrame) * 0.5f : 1.0f * i / kCalls;
}
float RateOf(bool allDue)
{
    return allDue ? static_cast<float>(kFrame) : 1.0f;
}

template <class Queue>
void RunFrames(benchmark::State& state, Queue& queue)
{
    World& world = GetWorld();
    double gameTime = world.time->GetCurTime();
    s_Ran = 0;
    for (auto _ : state)
    {
        gameTime += kFrame;
        world.time->SetTime(gameTime);
        queue.Update(kRunDynamicFrameRate);
    }
    state.counters["calls/frame"] = benchmark::Counter(static_cast<double>(s_Ran) / state.iterations());
    state.counters["calls/s"] = benchmark::Counter(static_cast<double>(s_Ran), benchmark::Counter::kIsRate);
}

void BM_DelayedCallManager(benchmark::State& state)
{
    World& world = GetWorld();
    const bool allDue = state.range(0) != 0;
    // Each run starts at the same small game time, where the float due times
    // of a long run stay as exact as the first frames'.
    world.time->SetTime(1.0);
    auto* manager = CreateObject<DelayedCallManager>(kAfterLoadCreatedInCode, kMemBaseObject);
    for (int i = 0; i < kCalls; ++i)
    {
        manager->ScheduleCall(&CountCall, PPtr<Object>::FromInstanceID(world.targets[i % kTargets]),
                              DelayOf(i, allDue), nullptr, RateOf(allDue), nullptr, kMode);
    }
    RunFrames(state, *manager);
    DeleteObject(manager);
}

void BM_PlainMultimap(benchmark::State& state)
{
    World& world = GetWorld();
    const bool allDue = state.range(0) != 0;
    world.time->SetTime(1.0);
    PlainQueue queue;
    for (int i = 0; i < kCalls; ++i)
        queue.Schedule(world.targets[i % kTargets], DelayOf(i, allDue), RateOf(allDue), kMode);
    RunFrames(state, queue);
}

BENCHMARK(BM_DelayedCallManager)->ArgName("allDue")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainMultimap)->ArgName("allDue")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
} // namespace
