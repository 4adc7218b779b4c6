#include "Platform/Plugins/PluginHub.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "Platform/Plugins/PluginShell.h"

namespace Platform
{
namespace
{
struct PendingAnswer
{
    PluginAnswer answer;
    int framesLeft;
};

// The answers for the worker and the worker itself. Started on the first
// answer that falls due; it lives until the process ends.
class AnswerWorker
{
public:
    void Hand(std::vector<PluginAnswer> due)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (!m_Thread.joinable())
            m_Thread = std::thread(&AnswerWorker::Run, this);
        for (PluginAnswer& answer : due)
            m_Due.push_back(std::move(answer));
        m_Changed.notify_all();
    }

    void WaitUntilIdle()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [this] { return m_Due.empty() && !m_Busy; });
    }

    size_t Count()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Due.size() + (m_Busy ? 1 : 0);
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
        std::unique_lock<std::mutex> lock(m_Mutex);
        while (true)
        {
            m_Changed.wait(lock, [this] { return !m_Due.empty(); });
            PluginAnswer answer = std::move(m_Due.front());
            m_Due.pop_front();
            m_Busy = true;
            lock.unlock();
            if (PluginAnswerSink deliver = sink.load())
                deliver(answer.target.c_str(), answer.method.c_str(), answer.text.c_str());
            lock.lock();
            m_Busy = false;
            m_Changed.notify_all();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<PluginAnswer> m_Due;
    bool m_Busy = false;
    std::thread m_Thread;
};

struct PluginState
{
    std::mutex mutex;
    std::vector<PluginCall> calls;
    std::map<std::string, std::string> results;
    std::vector<PendingAnswer> pending;
};

PluginState& State()
{
    static PluginState* state = new PluginState();
    return *state;
}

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

void RecordPluginCall(const char* entry, std::vector<std::string> arguments)
{
    PluginState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.calls.push_back({entry ? entry : "", std::move(arguments)});
}

std::vector<PluginCall> TakePluginCalls()
{
    PluginState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    std::vector<PluginCall> calls;
    calls.swap(state.calls);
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
    state.pending.push_back({std::move(answer), afterFrames < 1 ? 1 : afterFrames});
}

void StepPluginFrame()
{
    std::vector<PluginAnswer> due;
    {
        PluginState& state = State();
        std::lock_guard<std::mutex> lock(state.mutex);
        std::vector<PendingAnswer> later;
        for (PendingAnswer& pending : state.pending)
        {
            if (--pending.framesLeft <= 0)
                due.push_back(std::move(pending.answer));
            else
                later.push_back(std::move(pending));
        }
        state.pending.swap(later);
    }
    if (!due.empty())
        Worker().Hand(std::move(due));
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
    }
    Worker().Clear();
    ResetPluginShell();
}
} // namespace Platform
