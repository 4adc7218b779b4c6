// Actions queued from any thread run on the main thread, in queue order,
// each once, while another thread keeps queuing (run under ThreadSanitizer
// too: the queue's lock is the only shared state).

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
    std::string report;
    for (int frame = 0; frame < 5000; ++frame)
    {
        RunFrames(1, false);
        report = Probe("QueueProbe", "Report", {&count});
        if (report.rfind("waiting", 0) != 0)
            break;
    }
    EXPECT_EQ(report, "10001 0 ordered 1");
}
} // namespace
