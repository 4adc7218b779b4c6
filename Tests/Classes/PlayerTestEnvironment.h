#pragma once
// The player's tests run one engine per process, started the way the player
// starts it, on the test bundle that the build writes (levels "First",
// "Second" and the unreadable "Broken"). Tests leave level 0 loaded and the
// player running when they end.

#include <string>
#include <vector>

#include "Runtime/Logging/LogAssert.h"

bool PlayerTestEngineStarted();
// The errors, assertions and exceptions logged while the engine started and
// loaded its first level.
const std::vector<std::string>& PlayerStartupErrors();

// Game time under the tests' control: every frame they run lasts exactly
// the given seconds, and the frame limiter never waits.
void RunTestFrames(int frames, double secondsPerFrame = 1.0 / 30.0);

// Every log entry between construction and destruction.
class LogRecorder
{
public:
    LogRecorder();
    ~LogRecorder();
    const std::vector<std::string>& Lines() const { return m_Lines; }
    bool Contains(const std::string& text) const;

private:
    static void Record(const char* message, const char* stackTrace, LogType type);
    std::vector<std::string> m_Lines;
    static LogRecorder* s_Current;
};
