// The plugin stand-in's answers: due after their frames, handed over in
// queue order by one worker thread (never the caller's), while another
// thread keeps queuing; and its call log and entry results.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/EventScript.h"
#include "Platform/Plugins/PluginHub.h"

namespace
{
// What the sink has been given. The hub's worker writes it while the test reads it, so the mutex
// guards both lists.
struct Received
{
    std::mutex mutex;
    std::vector<std::string> texts;
    // One entry for each answer, at the same index as its text.
    std::vector<std::thread::id> threads;
};

// The sink is a plain function with no object of its own, so it finds the running test's record
// through this pointer.
Received* s_Received = nullptr;

// Runs on the hub's worker thread. It copies the three strings into one line, such as "M.late:3",
// and notes the thread it was called on.
void Receive(const char* target, const char* method, const char* text)
{
    std::lock_guard<std::mutex> lock(s_Received->mutex);
    s_Received->texts.push_back(std::string(target) + "." + method + ":" + text);
    s_Received->threads.push_back(std::this_thread::get_id());
}

class PluginHubTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Platform::ResetPlugins();
        // Set before the sink is installed, because Receive uses the pointer without checking it.
        s_Received = &m_Received;
        Platform::SetPluginAnswerSink(&Receive);
    }
    void TearDown() override
    {
        // Answers still on their way are let through first; only then can the sink be removed and
        // the pointer cleared, since the record dies with the fixture.
        Platform::WaitForPluginAnswersHandedOver();
        Platform::SetPluginAnswerSink(nullptr);
        Platform::ResetPlugins();
        s_Received = nullptr;
    }
    Received m_Received;
};

// One thread queues ten thousand numbered answers while this one steps frames, so queuing and
// handing over overlap. The numbers then show that none was lost, doubled or moved.
TEST_F(PluginHubTest, AnswersFromAnyThreadReachTheSinkInQueueOrderOnTheWorker)
{
    constexpr int kCount = 10000;
    std::thread producer([] {
        for (int i = 0; i < kCount; ++i)
            Platform::QueuePluginAnswer({"Manager", "answer", std::to_string(i)});
    });
    // Frames pass while the other thread queues.
    auto received = [this] {
        // The worker may be appending at this moment, so even the size is read under the lock.
        std::lock_guard<std::mutex> lock(m_Received.mutex);
        return m_Received.texts.size();
    };
    // Goes on stepping after the producer has finished, because an answer queued last still needs
    // a frame to become due.
    while (received() < static_cast<size_t>(kCount))
    {
        Platform::StepPluginFrame();
        std::this_thread::yield();
    }
    producer.join();
    // With the producer joined and the hub's answers handed over, nothing writes the record any
    // more, and the checks below read it without the lock.
    Platform::WaitForPluginAnswersHandedOver();
    ASSERT_EQ(m_Received.texts.size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(m_Received.texts[i], "Manager.answer:" + std::to_string(i));
    for (std::thread::id thread : m_Received.threads)
        ASSERT_NE(thread, std::this_thread::get_id());
}

// Four answers are queued in an order that differs from the order they fall due. The first step
// delivers the two "soon" ones, as a wait of 0 counts as 1; the second step the one with 2 frames,
// the third the one with 3. The totals are therefore 2, 3 and 4, and "late" comes last though it
// was queued first.
TEST_F(PluginHubTest, AnAnswerWaitsForItsFramesAndNothingArrivesBeforeTheStep)
{
    Platform::QueuePluginAnswer({"M", "late", "3"}, 3);
    Platform::QueuePluginAnswer({"M", "soon", "1"});
    Platform::QueuePluginAnswer({"M", "soon", "0"}, 0); // at least one frame
    // Names longer than a string keeps in place, and no text, through the
    // answers that wait on.
    Platform::QueuePluginAnswer("FlurryManager", "spaceDidFailToReceiveAd", "", 2);
    // Waiting doesn't make anything due: without a step there is nothing to hand over, and the
    // call returns with the record still empty.
    Platform::WaitForPluginAnswersHandedOver();
    EXPECT_TRUE(m_Received.texts.empty());
    std::vector<size_t> seen;
    for (int frame = 0; frame < 3; ++frame)
    {
        Platform::StepPluginFrame();
        // StepPluginFrame may return before the worker has delivered, so the count is taken after
        // this wait.
        Platform::WaitForPluginAnswersHandedOver();
        seen.push_back(m_Received.texts.size());
    }
    EXPECT_EQ(seen, (std::vector<size_t>{2, 3, 4}));
    EXPECT_EQ(m_Received.texts, (std::vector<std::string>{"M.soon:1", "M.soon:0",
                                                          "FlurryManager.spaceDidFailToReceiveAd:", "M.late:3"}));
}

TEST_F(PluginHubTest, SettlingRunsHaveEveryDueAnswerHandedOverByTheEndOfTheStep)
{
    // In this mode the step itself waits for the worker. That is why the loop below checks the
    // count straight after the step, with no separate wait.
    Platform::SetPluginAnswersSettleEachFrame(true);
    for (int frame = 0; frame < 20; ++frame)
    {
        // The texts run on across frames: frame 2 with i = 7 queues "107". By the end of that
        // frame 150 answers must have arrived.
        for (int i = 0; i < 50; ++i)
            Platform::QueuePluginAnswer({"M", "m", std::to_string(frame * 50 + i)});
        Platform::StepPluginFrame();
        std::lock_guard<std::mutex> lock(m_Received.mutex);
        ASSERT_EQ(m_Received.texts.size(), static_cast<size_t>(frame + 1) * 50) << "frame " << frame;
    }
    // The setting belongs to the hub, not to the fixture, whose TearDown makes no call to undo it.
    Platform::SetPluginAnswersSettleEachFrame(false);
}

TEST_F(PluginHubTest, CallsAreLoggedInOrderAndResultsHoldUntilCleared)
{
    Platform::RecordPluginCall("_flurryLogEvent", {"start", "0"});
    Platform::RecordPluginCall("_vungleIsAdAvailable", {});
    const std::vector<Platform::PluginCall> calls = Platform::TakePluginCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].entry, "_flurryLogEvent");
    EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"start", "0"}));
    // Taking the calls empties the log, so a second take finds nothing.
    EXPECT_TRUE(Platform::TakePluginCalls().empty());

    // A player never drains the log: it keeps the newest calls only.
    for (size_t i = 0; i < Platform::kMaximumRecordedPluginCalls + 10; ++i)
        Platform::RecordPluginCall("_flurryLogEvent", {std::to_string(i)});
    const std::vector<Platform::PluginCall> kept = Platform::TakePluginCalls();
    ASSERT_EQ(kept.size(), Platform::kMaximumRecordedPluginCalls);
    EXPECT_EQ(kept.front().arguments[0], "10");

    // An entry has no result until one is set, which differs from having an empty one; setting
    // nullopt takes it back to that state.
    EXPECT_FALSE(Platform::GetPluginResult("_vungleIsAdAvailable"));
    Platform::SetPluginResult("_vungleIsAdAvailable", "1");
    EXPECT_EQ(Platform::GetPluginResult("_vungleIsAdAvailable"), "1");
    Platform::SetPluginResult("_vungleIsAdAvailable", std::nullopt);
    EXPECT_FALSE(Platform::GetPluginResult("_vungleIsAdAvailable"));
}

TEST(PluginEventsTest, APluginLineIsAnAnswerOrAnActionWithItsCheckedNamesTextAndFrames)
{
    std::vector<Platform::ScriptedEvent> events;
    std::string error;
    // Three lines, one event each: an answer with its defaults, an answer with its own text and
    // wait, and an action. The first one gives no "after" and must come out with a wait of 1
    // frame.
    const std::string text =
        "{\"frame\": 1, \"kind\": \"plugin\", \"target\": \"SignalPluginManager\", \"method\": \"signalA\"}\n"
        "{\"frame\": 2, \"kind\": \"plugin\", \"target\": \"M\", \"method\": \"m\", \"text\": \"3-4\", "
        "\"after\": 5}\n"
        "{\"frame\": 3, \"kind\": \"plugin\", \"action\": \"sundrio.alert\", \"text\": \"Later\"}\n";
    ASSERT_TRUE(Platform::ParseEventScript(text, events, error)) << error;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, Platform::ScriptedEvent::kPlugin);
    EXPECT_EQ(events[0].pluginTarget, "SignalPluginManager");
    EXPECT_EQ(events[0].pluginMethod, "signalA");
    EXPECT_EQ(events[0].text, "");
    EXPECT_EQ(events[0].pluginAfterFrames, 1);
    EXPECT_EQ(events[1].text, "3-4");
    EXPECT_EQ(events[1].pluginAfterFrames, 5);
    EXPECT_EQ(events[2].pluginAction, "sundrio.alert");
    EXPECT_EQ(events[2].text, "Later");
    EXPECT_EQ(events[2].pluginTarget, "");

    const std::string longName(257, 'x');
    // Each line is refused for a reason of its own: a part missing, a wrong type, a wait below 1
    // or not whole, an unknown key, a name of 257 characters, or an action mixed with the fields
    // of an answer.
    const std::string refused[] = {
        R"({"frame": 1, "kind": "plugin", "target": "M"})",
        R"({"frame": 1, "kind": "plugin", "target": "", "method": "m"})",
        R"({"frame": 1, "kind": "plugin", "target": "M", "method": 3})",
        R"({"frame": 1, "kind": "plugin", "target": "M", "method": "m", "after": 0})",
        R"({"frame": 1, "kind": "plugin", "target": "M", "method": "m", "after": 1.5})",
        R"({"frame": 1, "kind": "plugin", "target": "M", "method": "m", "text": 7})",
        R"({"frame": 1, "kind": "plugin", "target": "M", "method": "m", "extra": 1})",
        R"({"frame": 1, "kind": "plugin", "target": ")" + longName + R"(", "method": "m"})",
        R"({"frame": 1, "kind": "plugin"})",
        R"({"frame": 1, "kind": "plugin", "action": ""})",
        R"({"frame": 1, "kind": "plugin", "action": "a", "target": "M", "method": "m"})",
        R"({"frame": 1, "kind": "plugin", "action": "a", "after": 2})",
    };
    for (const std::string& line : refused)
        EXPECT_FALSE(Platform::ParseEventScript(line, events, error)) << line;
}
} // namespace
