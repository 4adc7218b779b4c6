// Actions queued from any thread run on the main thread, in queue order,
// each once, while another thread keeps queuing (run under ThreadSanitizer
// too: the queue's lock is the only shared state).

#include <chrono>
#include <thread>

#include "Tests/scripts/bindings/BindingTestSupport.h"

namespace
{
using MainThreadQueueTest = BindingTest;

TEST_F(MainThreadQueueTest, TenThousandActionsFromASecondThreadRunInOrderOnTheMainThread)
{
    GameObject& holder = NewGameObject("queue");
    AddKitScript(holder, "MainThreadQueue");
    int count = 10000;
    CallStatic("QueueProbe", "Start", {Text("queue"), &count});
    // Frames run while the producer queues, for as long as a loaded machine needs.
    std::string report;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline)
    {
        RunFrames(1, false);
        report = Probe("QueueProbe", "Report", {&count});
        if (report.rfind("waiting", 0) != 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(report, "10001 0 ordered 1");
}
} // namespace
