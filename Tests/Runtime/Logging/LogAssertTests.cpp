#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Runtime/Logging/LogAssert.h"

namespace
{
struct CallbackRecord
{
    std::string message;
    std::string trace;
    LogType type;
};
std::vector<CallbackRecord> g_Received;

void RecordingCallback(const char* message, const char* trace, LogType type)
{
    g_Received.push_back({message, trace, type});
}

void ReenteringCallback(const char* message, const char* trace, LogType type)
{
    g_Received.push_back({message, trace, type});
    LogMessage("logged from inside the callback", 0, "Inner.cpp", 1, kLogModeError);
}

void RewritingHook(const std::string& message, std::string& callbackTrace, std::string& consoleTrace,
                   int, std::string& file, int& line, int, int)
{
    callbackTrace = "at Script.Update()";
    consoleTrace = "at Script.Update() [Script.cs:12]";
    file = "Script.cs";
    line = 12;
}

} // namespace

class LogTest : public testing::Test
{
protected:
    void SetUp() override { g_Received.clear(); }
    void TearDown() override
    {
        SetLogCallback(nullptr, false);
        SetLogRewriteHook(nullptr);
    }
};

namespace
{
std::string CaptureLogMessage(const char* message, int errorNumber, int mode)
{
    testing::internal::CaptureStdout();
    LogMessage(message, errorNumber, "Runtime/Misc/Thing.cpp", 42, mode);
    return testing::internal::GetCapturedStdout();
}

std::string CaptureLogOutput(const char* message, int errorNumber)
{
    testing::internal::CaptureStdout();
    LogOutput(message, nullptr, nullptr, errorNumber, "File.cpp", 7, kLogModeError, 0, 0);
    return testing::internal::GetCapturedStdout();
}
} // namespace

TEST_F(LogTest, LogMessagePrintsMessageBlankLineAndFilenameLine)
{
    SetLogCallback(RecordingCallback, false);
    EXPECT_EQ(CaptureLogMessage("Something failed", 0, kLogModeError),
              "Something failed\n \n(Filename: Runtime/Misc/Thing.cpp Line: 42)\n\n");
    ASSERT_EQ(g_Received.size(), 1u);
    EXPECT_EQ(g_Received[0].type, kLogTypeError);
    EXPECT_EQ(g_Received[0].trace, "");
    EXPECT_EQ(g_Received[0].message, "Something failed");
}

TEST_F(LogTest, ConsoleFormsByErrorNumberAndLineFeed)
{
    EXPECT_EQ(CaptureLogMessage("Bad", 5, kLogModeError),
              "Bad\n \n(Error: 5 Filename: Runtime/Misc/Thing.cpp Line: 42)\n\n");
    EXPECT_EQ(CaptureLogOutput("one line", 0), "one line (Filename: File.cpp Line: 7)\n");
    EXPECT_EQ(CaptureLogOutput("one line", 3), "one line (Error: 3 Filename: File.cpp Line: 7)\n");
    EXPECT_EQ(CaptureLogOutput("two\nlines", 0), "two\nlines \n(Filename: File.cpp Line: 7)\n\n");
    EXPECT_EQ(CaptureLogOutput("two\nlines", 9),
              "two\nlines \n(Error: 9 Filename: File.cpp Line: 7)\n\n");
}

TEST(LogTypeFromModeTest, FirstMatchingRowWins)
{
    const struct
    {
        int mode;
        LogType expected;
    } cases[] = {
        {0x20104, kLogTypeException}, {0x8011, kLogTypeError}, {0x200, kLogTypeWarning},
        {0x2, kLogTypeAssert},        {0x0, kLogTypeLog},      {0x4, kLogTypeLog},
        {0x202, kLogTypeAssert},      {0x1, kLogTypeError},    {0x4400, kLogTypeLog},
        {0x804, kLogTypeError},       {0x1000, kLogTypeWarning}, {0x2000, kLogTypeError},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(LogTypeFromMode(c.mode), c.expected);
    }
}

TEST_F(LogTest, RewriteHookSuppliesTracesAndPosition)
{
    SetLogCallback(RecordingCallback, false);
    SetLogRewriteHook(RewritingHook);
    EXPECT_EQ(CaptureLogMessage("NullReferenceException", 0, kLogModeScriptException),
              "NullReferenceException\nat Script.Update() [Script.cs:12] \n"
              "(Filename: Script.cs Line: 12)\n\n");
    ASSERT_EQ(g_Received.size(), 1u);
    EXPECT_EQ(g_Received[0].trace, "at Script.Update()");
    EXPECT_EQ(g_Received[0].type, kLogTypeException);
}

TEST_F(LogTest, CleanupRemovesCallbackAndHookAndTheConsoleStillPrints)
{
    SetLogCallback(RecordingCallback, true);
    SetLogRewriteHook(RewritingHook);
    CleanupLogging();
    EXPECT_EQ(CaptureLogMessage("after shutdown", 0, kLogModeError),
              "after shutdown\n \n(Filename: Runtime/Misc/Thing.cpp Line: 42)\n\n");
    EXPECT_TRUE(g_Received.empty());
}

TEST_F(LogTest, MessageLoggedFromInsideTheCallbackIsDropped)
{
    SetLogCallback(ReenteringCallback, false);
    const std::string out = CaptureLogMessage("outer", 0, kLogModeError);
    ASSERT_EQ(g_Received.size(), 1u);
    EXPECT_EQ(g_Received[0].message, "outer");
    EXPECT_EQ(out.find("logged from inside"), std::string::npos);
}

TEST_F(LogTest, WorkerThreadReachesConsoleButNotMainThreadCallback)
{
    SetLogCallback(RecordingCallback, false);
    testing::internal::CaptureStdout();
    std::thread worker([] { LogMessage("from worker", 0, "W.cpp", 3, kLogModeLog); });
    worker.join();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("from worker"), std::string::npos);
    EXPECT_TRUE(g_Received.empty());

    SetLogCallback(RecordingCallback, true);
    std::thread worker2([] { LogMessage("from worker", 0, "W.cpp", 3, kLogModeLog); });
    worker2.join();
    EXPECT_EQ(g_Received.size(), 1u);
}

TEST(PrintConsoleTest, PrintConsoleLinesSkipsEmptyLines)
{
    testing::internal::CaptureStdout();
    PrintConsoleLines("first\r\n\nsecond\rthird\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "first\nsecond\nthird\n");
}

namespace
{
void LogForCaller(const LogCallSite& site)
{
    ORVEX_LOG_FROM(site, "logged for the caller", kLogModeError, 0);
}
} // namespace

TEST_F(LogTest, MacrosNameTheFileWithoutExtensionAndTheLineOfTheCall)
{
    testing::internal::CaptureStdout();
    const int errorLine = __LINE__ + 1;
    ErrorString("from the macro");
    const int helperLine = __LINE__ + 1;
    LogForCaller(ORVEX_CALL_SITE);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string source = "Tests/Runtime/Logging/LogAssertTests";
    EXPECT_NE(out.find("from the macro\n \n(Filename: " + source + " Line: " + std::to_string(errorLine) + ")"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("logged for the caller\n \n(Filename: " + source + " Line: " + std::to_string(helperLine) + ")"),
              std::string::npos)
        << out;
}
