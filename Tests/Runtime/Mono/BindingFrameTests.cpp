// The binding frame: an exception a binding body records reaches the script
// only after the body's C++ objects are gone, the first recorded exception
// wins, and a binding that calls back into scripts keeps the inner call's
// exception inside that call.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Scripting/ScriptingBinding.h"
#include "Tests/Runtime/Mono/BindingTestSupport.h"

namespace
{
std::mutex s_ProbeMutex;
int s_TemporariesDestroyed = 0;

struct CountedTemporary
{
    ~CountedTemporary() { ++s_TemporariesDestroyed; }
};

// Holds a lock, a string and a vector while it raises: all three would
// outlive the call if the raise unwound this frame.
void Probe_RaiseHoldingTemporaries(MonoString* message)
{
    std::lock_guard<std::mutex> lock(s_ProbeMutex);
    CountedTemporary counted;
    const std::string text = MonoStringToCpp(message);
    std::vector<int> scratch(64, 1);
    RaiseMonoException("%s (%zu)", text.c_str(), scratch.size());
}

void Probe_RaiseTwice()
{
    RaiseOutOfRangeException("first");
    RaiseNullException("second");
}

int Probe_CallScriptThatCatches()
{
    CountedTemporary counted;
    MonoObject* result = InvokeProbe("CatchInsideBinding", {});
    return result ? *static_cast<int*>(mono_object_unbox(result)) : -1;
}

const InternalCallEntry kProbeCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexTests.BindingProbe::RaiseHoldingTemporaries", Probe_RaiseHoldingTemporaries),
    ORVEX_INTERNAL_CALL("OrvexTests.BindingProbe::RaiseTwice", Probe_RaiseTwice),
    ORVEX_INTERNAL_CALL("OrvexTests.BindingProbe::CallScriptThatCatches", Probe_CallScriptThatCatches),
};
} // namespace

class BindingFrameTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        for (const InternalCallEntry& entry : kProbeCalls)
            mono_add_internal_call(entry.name, entry.function);
    }
    void SetUp() override { s_TemporariesDestroyed = 0; }
};

TEST_F(BindingFrameTest, RaiseReachesTheScriptAfterTheBodysObjectsAreDestroyed)
{
    EXPECT_EQ(InvokeProbeForString("RaiseAndCatch", {CreateScriptingString("held")}),
              "OrvexEngine.OrvexException|held (64)");
    EXPECT_EQ(s_TemporariesDestroyed, 1);
    // The lock was released before the runtime unwound the call.
    ASSERT_TRUE(s_ProbeMutex.try_lock());
    s_ProbeMutex.unlock();
    EXPECT_FALSE(HasPendingScriptingException());
}

TEST_F(BindingFrameTest, FirstRecordedExceptionIsTheOneRaised)
{
    EXPECT_EQ(InvokeProbeForString("RaiseTwiceAndCatch", {}), "System.IndexOutOfRangeException|first");
}

TEST_F(BindingFrameTest, ExceptionOfANestedBindingStaysInsideTheScriptThatCaughtIt)
{
    EXPECT_EQ(InvokeProbeForString("OuterBindingAfterInnerRaise", {}), "7");
    // Once for the inner call, once for the outer one.
    EXPECT_EQ(s_TemporariesDestroyed, 2);
}
