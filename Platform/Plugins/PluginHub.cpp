#include "Platform/Plugins/PluginHub.h"

#include <atomic>
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "Platform/Plugins/PluginShell.h"

namespace Platform
{
namespace
{
// Answers with their texts end to end in one buffer, each ended by a zero,
// and the frames each still waits beside its place in the buffer: once the
// buffers have grown to a frame's answers, a frame queues, hands over and
// delivers them without an allocation. The buffer is a plain one, since a
// string's resize zeroes what the copies write over at once.
class AnswerList
{
public:
    AnswerList() = default;
    AnswerList(const AnswerList&) = delete;
    AnswerList& operator=(const AnswerList&) = delete;
    // A list moved from is left empty, never holding sizes without a buffer.
    AnswerList(AnswerList&& other) noexcept { Swap(other); }
    AnswerList& operator=(AnswerList&& other) noexcept
    {
        Swap(other);
        return *this;
    }

    void Add(std::string_view target, std::string_view method, std::string_view text, int framesLeft = 0)
    {
        // One growth for the three texts and their ending zeros.
        Entry entry;
        entry.target = m_Size;
        entry.method = entry.target + target.size() + 1;
        entry.text = entry.method + method.size() + 1;
        entry.framesLeft = framesLeft;
        const size_t end = entry.text + text.size() + 1;
        if (end > m_Capacity)
            Grow(end);
        char* texts = m_Texts.get();
        std::memcpy(texts + entry.target, target.data(), target.size());
        texts[entry.method - 1] = '\0';
        std::memcpy(texts + entry.method, method.data(), method.size());
        texts[entry.text - 1] = '\0';
        std::memcpy(texts + entry.text, text.data(), text.size());
        texts[end - 1] = '\0';
        m_Size = end;
        m_Entries.push_back(entry);
    }
    void AddFrom(const AnswerList& other, size_t i)
    {
        Add(other.Target(i), other.Method(i), other.Text(i), other.m_Entries[i].framesLeft);
    }

    size_t Size() const { return m_Entries.size(); }
    bool Empty() const { return m_Entries.empty(); }
    const char* Target(size_t i) const { return m_Texts.get() + m_Entries[i].target; }
    const char* Method(size_t i) const { return m_Texts.get() + m_Entries[i].method; }
    const char* Text(size_t i) const { return m_Texts.get() + m_Entries[i].text; }
    // Counts a frame down for every answer; how many are due now.
    size_t CountDown()
    {
        size_t due = 0;
        for (Entry& entry : m_Entries)
            due += --entry.framesLeft <= 0;
        return due;
    }
    bool IsDue(size_t i) const { return m_Entries[i].framesLeft <= 0; }

    void Clear()
    {
        m_Size = 0;
        m_Entries.clear();
    }
    // Empties the list and gives its buffers back when they hold more than
    // the answers of an ordinary frame need.
    void ClearAndTrim()
    {
        constexpr size_t kKeptBytes = size_t(4) << 20;
        if (m_Capacity + m_Entries.capacity() * sizeof(Entry) > kKeptBytes)
            *this = AnswerList();
        else
            Clear();
    }
    void Swap(AnswerList& other)
    {
        m_Texts.swap(other.m_Texts);
        std::swap(m_Size, other.m_Size);
        std::swap(m_Capacity, other.m_Capacity);
        m_Entries.swap(other.m_Entries);
    }

private:
    struct Entry
    {
        size_t target, method, text;
        int framesLeft;
    };

    void Grow(size_t needed)
    {
        const size_t capacity = std::max(needed, std::max<size_t>(m_Capacity * 2, 256));
        std::unique_ptr<char[]> texts(new char[capacity]);
        if (m_Size)
            std::memcpy(texts.get(), m_Texts.get(), m_Size);
        m_Texts = std::move(texts);
        m_Capacity = capacity;
    }

    std::unique_ptr<char[]> m_Texts;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
    std::vector<Entry> m_Entries;
};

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
        m_Changed.wait(lock, [this] { return m_Due.Empty() && m_Busy == 0; });
    }

    size_t Count()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Due.Size() + m_Busy;
    }

    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Due.Clear();
    }

    std::atomic<PluginAnswerSink> sink{nullptr};

private:
    void Run()
    {
        AnswerList batch;
        std::unique_lock<std::mutex> lock(m_Mutex);
        while (true)
        {
            m_Changed.wait(lock, [this] { return !m_Due.Empty(); });
            // The batch's buffers, emptied, go back for the next hand-over.
            batch.Swap(m_Due);
            m_Busy = batch.Size();
            lock.unlock();
            for (size_t i = 0; i < batch.Size(); ++i)
            {
                if (PluginAnswerSink deliver = sink.load())
                    deliver(batch.Target(i), batch.Method(i), batch.Text(i));
            }
            batch.ClearAndTrim();
            lock.lock();
            m_Busy = 0;
            m_Changed.notify_all();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    AnswerList m_Due;
    // Answers of the batch being handed over.
    size_t m_Busy = 0;
    std::thread m_Thread;
};

struct PluginState
{
    std::mutex mutex;
    std::deque<PluginCall> calls;
    std::map<std::string, std::string> results;
    // The answers waiting for their frame, with the frames they still wait.
    AnswerList pending;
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

void QueuePluginAnswer(std::string_view target, std::string_view method, std::string_view text, int afterFrames)
{
    PluginState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.pending.Add(target, method, text, afterFrames < 1 ? 1 : afterFrames);
}

void QueuePluginAnswer(const PluginAnswer& answer, int afterFrames)
{
    QueuePluginAnswer(answer.target, answer.method, answer.text, afterFrames);
}

namespace
{
void HandDueAnswersToWorker()
{
    PluginState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.pending.Empty())
        return;
    Worker().Hand([&state](AnswerList& due) {
        const size_t before = due.Size();
        const size_t dueNow = state.pending.CountDown();
        // The common frame: everything is due and the worker has caught up,
        // so the list changes hands whole.
        if (dueNow == state.pending.Size() && due.Empty())
        {
            due.Swap(state.pending);
            return true;
        }
        // The answers that wait on keep their order.
        AnswerList kept;
        for (size_t i = 0; i < state.pending.Size(); ++i)
            (state.pending.IsDue(i) ? due : kept).AddFrom(state.pending, i);
        state.pending.Swap(kept);
        return due.Size() != before;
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
        count = state.pending.Size();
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
        state.pending.Clear();
    }
    Worker().Clear();
    ResetPluginShell();
}
} // namespace Platform
