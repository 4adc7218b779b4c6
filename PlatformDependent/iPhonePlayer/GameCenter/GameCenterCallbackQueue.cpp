/*
 * Holds named callbacks and completions behind one mutex. Producers append under the lock;
 * DeliverOneGameCenterCallback first takes all waiting completions and runs them unlocked, then
 * pops and delivers a single callback, so a name queued by a completion can go out in the same
 * call.
 */
#include "PlatformDependent/iPhonePlayer/GameCenter/GameCenterCallbackQueue.h"

#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "Runtime/Threads/Thread.h"

namespace
{
struct QueueState
{
    std::mutex lock;
    std::deque<std::pair<std::string, int>> callbacks;
    std::vector<std::function<void()>> completions;
};

QueueState& State()
{
    static QueueState s_State;
    return s_State;
}
} // namespace

void QueueGameCenterCallback(const char* methodName, int value)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().callbacks.emplace_back(methodName, value);
}

void RunGameCenterCompletionOnMainThread(std::function<void()> completion)
{
    // On the main thread the completion runs before this returns, ahead of any that are already
    // waiting.
    if (Thread::CurrentThreadIsMainThread())
    {
        completion();
        return;
    }
    std::lock_guard<std::mutex> guard(State().lock);
    State().completions.push_back(std::move(completion));
}

bool DeliverOneGameCenterCallback(const std::function<void(const std::string& methodName, int value)>& deliver)
{
    QueueState& state = State();
    std::vector<std::function<void()>> completions;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        // The swap empties the shared list while locked and lets the completions run unlocked. A
        // completion that queues a callback takes this same non-recursive mutex, so running it
        // under the lock could deadlock.
        completions.swap(state.completions);
    }
    for (std::function<void()>& completion : completions)
        completion();

    std::pair<std::string, int> front;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        if (state.callbacks.empty())
            return false;
        front = std::move(state.callbacks.front());
        state.callbacks.pop_front();
    }
    // Outside the lock: the script may queue again.
    deliver(front.first, front.second);
    return true;
}

size_t GetQueuedGameCenterCallbackCount()
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().callbacks.size();
}

void ClearGameCenterCallbacks()
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().callbacks.clear();
    State().completions.clear();
}
