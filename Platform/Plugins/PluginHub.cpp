#include "Platform/Plugins/PluginHub.h"

#include <atomic>
#include <condition_variable>
#include <algorithm>
#include <deque>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>

#include "Platform/Plugins/PluginShell.h"

namespace Platform
{
namespace
{
// The answers for the worker and the worker itself. Started on the first
// answer that falls due; it lives until the process ends. It takes what it
// was handed as one batch, so a frame's answers cost one hand-over, not one
// each.
class AnswerWorker
{
public:
    // Moves the due answers, in order, to the worker's list: called under
    // the hub's lock, which is always taken first.
    template <typename TakeDue>
    void Hand(TakeDue takeDue)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (!m_Thread.joinable())
            m_Thread = std::thread(&AnswerWorker::Run, this);
        if (takeDue(m_Due))
            m_Changed.notify_all();
    }

    void WaitUntilIdle()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [this] { return m_Due.empty() && m_Busy == 0; });
    }

    size_t Count()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Due.size() + m_Busy;
    }

    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Due.clear();
    }

    std::atomic<PluginAnswerSink> sink{nullptr};

private:
    void Run()
    {
        std::vector<PluginAnswer> batch;
        std::unique_lock<std::mutex> lock(m_Mutex);
        while (true)
        {
            m_Changed.wait(lock, [this] { return !m_Due.empty(); });
            batch.swap(m_Due);
            m_Busy = batch.size();
            lock.unlock();
            for (const PluginAnswer& answer : batch)
            {
                if (PluginAnswerSink deliver = sink.load())
                    deliver(answer.target.c_str(), answer.method.c_str(), answer.text.c_str());
            }
            batch.clear();
            lock.lock();
            m_Busy = 0;
            m_Changed.notify_all();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::vector<PluginAnswer> m_Due;
    // Answers of the batch being handed over.
    size_t m_Busy = 0;
    std::thread m_Thread;
};

struct PluginState
{
    std::mutex mutex;
    std::deque<PluginCall> calls;
    std::map<std::string, std::string> results;
    // The answers waiting for their frame and, side by side, the frames
    // they still wait.
    std::vector<PluginAnswer> pending;
    std::vector<int> framesLeft;
};

PluginState& State()
{
    static PluginState* state = new PluginState();
    return *state;
}

std::atomic<bool> s_CallLogging{true};
std::atomic<bool> s_SettleEachFrame{false};

// Never destroyed: its thread may be waiting when the process ends.
AnswerWorker& Worker()
{
    static AnswerWorker* worker = new AnswerWorker();
    return *worker;
}
} // namespace

void SetPluginAnswerSink(PluginAnswerSink sink)
{
    Worker().sink.store(sink);
}

void SetPluginCallLogging(bool enabled)
{
    s_CallLogging.store(enabled);
}

bool IsPluginCallLogging()
{
    return s_CallLogging.load(std::memory_order_relaxed);
}

void RecordPluginCall(const char* entry, std::vector<std::string> arguments)
{
    if (!s_CallLogging.load(std::memory_order_relaxed))
        return;
    PluginState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Nobody drains the log in a player: it keeps the newest calls only.
    if (state.calls.size() >= kMaximumRecordedPluginCalls)
        state.calls.pop_front();
    state.calls.push_back({entry ? entry : "", std::move(arguments)});
}

std::vector<PluginCall> TakePluginCalls()
{
    PluginState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    std::vector<PluginCall> calls(std::make_move_iterator(state.calls.begin()),
                                  std::make_move_iterator(state.calls.end()));
    state.calls.clear();
    return calls;
}

void SetPluginResult(const std::string& entry, std::optional<std::string> result)
{
    PluginState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (result)
        state.results[entry] = std::move(*result);
    else
        state.results.erase(entry);
}

std::optional<std::string> GetPluginResult(const std::string& entry)
{
    PluginState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    auto found = state.results.find(entry);
    if (found == state.results.end())
        return std::nullopt;
    return found->second;
}

void QueuePluginAnswer(PluginAnswer answer, int afterFrames)
{
    PluginState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.pending.push_back(std::move(answer));
    state.framesLeft.push_back(afterFrames < 1 ? 1 : afterFrames);
}

namespace
{
void HandDueAnswersToWorker()
{
    PluginState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.pending.empty())
        return;
    // Straight into the worker's list: a frame's answers are moved once and
    // no buffer is made afresh each frame.
    Worker().Hand([&state](std::vector<PluginAnswer>& due) {
        const size_t before = due.size();
        size_t dueNow = 0;
        for (int& frames : state.framesLeft)
            dueNow += --frames <= 0;
        // The common frame: everything is due and the worker has caught up,
        // so the list changes hands whole.
        if (dueNow == state.pending.size() && due.empty())
        {
            due.swap(state.pending);
            state.framesLeft.clear();
            return true;
        }
        // The answers that wait on keep their order at the front.
        size_t kept = 0;
        for (size_t i = 0; i < state.pending.size(); ++i)
        {
            if (state.framesLeft[i] <= 0)
                due.push_back(std::move(state.pending[i]));
            else
            {
                if (kept != i)
                {
                    state.pending[kept] = std::move(state.pending[i]);
                    state.framesLeft[kept] = state.framesLeft[i];
                }
                ++kept;
            }
        }
        state.pending.resize(kept);
        state.framesLeft.resize(kept);
        return due.size() != before;
    });
}
} // namespace

void SetPluginAnswersSettleEachFrame(bool settle)
{
    s_SettleEachFrame.store(settle);
}

void StepPluginFrame()
{
    HandDueAnswersToWorker();
    // Before the frame's delivery, which is what takes the queue's mutex:
    // the worker is never waited for while it cannot get it.
    if (s_SettleEachFrame.load())
        Worker().WaitUntilIdle();
}

void WaitForPluginAnswersHandedOver()
{
    Worker().WaitUntilIdle();
}

size_t GetPendingPluginAnswerCount()
{
    PluginState& state = State();
    size_t count = 0;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        count = state.pending.size();
    }
    return count + Worker().Count();
}

void ResetPlugins()
{
    {
        PluginState& state = State();
        std::lock_guard<std::mutex> lock(state.mutex);
        state.calls.clear();
        state.results.clear();
        state.pending.clear();
        state.framesLeft.clear();
    }
    Worker().Clear();
    ResetPluginShell();
}
} // namespace Platform
