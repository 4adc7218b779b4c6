/*
 * Starts the engine once for the whole test program and lets tests step it on a clock they
 * control. A global gtest environment brings it up before the first test and shuts it down after
 * the last. In between, RunTestFrames moves the shared clock and runs the player loop, while a
 * LogRecorder gathers log messages for as long as it lives.
 */
#include "Tests/Classes/PlayerTestEnvironment.h"

#include <gtest/gtest.h>

#include "Classes/ShellEngine.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Serialize/LoadingPoll.h"

namespace
{
bool s_EngineStarted = false;
double s_TestClock = 0.0;
std::vector<std::string> s_StartupErrors;

void RecordStartupError(const char* message, const char*, LogType type)
{
    if (type != kLogTypeLog && type != kLogTypeWarning)
        s_StartupErrors.push_back(message);
}

double TestClock()
{
    return s_TestClock;
}

// Returns at once and moves the clock instead: 0.25 adds a quarter second, -1 adds nothing, so
// time never runs backwards.
void TestSleep(double seconds)
{
    s_TestClock += seconds > 0.0 ? seconds : 0.0;
}

class PlayerTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // As the process entry starts the player.
        ASSERT_TRUE(RegisterScriptModules()) << "a native plug-in entry is not exported";
        ScriptRuntimeFolders folders{ORVEX_MONO_FRAMEWORK_FOLDER, ORVEX_MONO_CONFIG_FOLDER, ORVEX_MONO_LIBRARY_FOLDER};
        SetLogCallback(&RecordStartupError, true);
        // The first level loads only if StartEngine returned 0; unless both succeed, TearDown
        // skips ShellQuit.
        s_EngineStarted = StartEngine(ORVEX_PLAYER_TEST_BUNDLE, folders) == 0 && ShellLoadFirstLevel();
        // Cleared before the assertion, which returns from SetUp when it fails.
        SetLogCallback(nullptr, false);
        ASSERT_TRUE(s_EngineStarted) << "the player did not start on " << ORVEX_PLAYER_TEST_BUNDLE;
        GetTimeManager().SetTimeSource(&TestClock);
        GetTimeManager().SetSleepFunction(&TestSleep);
        // Level loads hand work between threads; a short poll spares the tests the player's waits.
        SetLoadingPollSeconds(0.001);
    }

    void TearDown() override
    {
        if (s_EngineStarted)
            ShellQuit();
    }
};

// Registered during static initialization; gtest owns the object and deletes it.
[[maybe_unused]] testing::Environment* const s_Environment =
    testing::AddGlobalTestEnvironment(new PlayerTestEnvironment());
} // namespace

bool PlayerTestEngineStarted()
{
    return s_EngineStarted;
}

const std::vector<std::string>& PlayerStartupErrors()
{
    return s_StartupErrors;
}

void RunTestFrames(int frames, double secondsPerFrame)
{
    for (int i = 0; i < frames; ++i)
    {
        // The clock moves first, so each frame sees its new time; 3 frames of 0.5 add 1.5 seconds,
        // plus any sleeps.
        s_TestClock += secondsPerFrame;
        PlayerLoop();
    }
}

LogRecorder* LogRecorder::s_Current = nullptr;

LogRecorder::LogRecorder()
{
    // Set before the callback is installed, because the static Record finds its recorder through
    // this pointer.
    s_Current = this;
    SetLogCallback(&LogRecorder::Record, true);
}

LogRecorder::~LogRecorder()
{
    SetLogCallback(nullptr, false);
    s_Current = nullptr;
}

bool LogRecorder::Contains(const std::string& text) const
{
    for (const std::string& line : m_Lines)
    {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

void LogRecorder::Record(const char* message, const char*, LogType)
{
    if (s_Current)
        s_Current->m_Lines.push_back(message);
}
