#pragma once
// Shared by the script host tests: what a call logged and printed, and
// scripts made for test classes that go away with the scope.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoScript.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

struct CapturedLogEntry
{
    std::string message;
    std::string stackTrace;
    LogType type;
};

struct CapturedOutput
{
    std::vector<CapturedLogEntry> entries;
    std::string console;

    bool Logged(const std::string& message) const
    {
        for (const CapturedLogEntry& entry : entries)
        {
            if (entry.message == message)
                return true;
        }
        return false;
    }
};

inline std::vector<CapturedLogEntry>*& CurrentCapture()
{
    static std::vector<CapturedLogEntry>* capture = nullptr;
    return capture;
}

inline void RecordCapturedEntry(const char* message, const char* stackTrace, LogType type)
{
    if (CurrentCapture())
        CurrentCapture()->push_back({message, stackTrace, type});
}

template <class Body>
CapturedOutput CaptureOutput(Body body)
{
    CapturedOutput output;
    CurrentCapture() = &output.entries;
    SetLogCallback(&RecordCapturedEntry, true);
    testing::internal::CaptureStdout();
    body();
    output.console = testing::internal::GetCapturedStdout();
    SetLogCallback(nullptr, false);
    CurrentCapture() = nullptr;
    return output;
}

// The 1-based line of the first line of a test script holding the marker.
inline int ScriptLineOf(const std::string& scriptFile, const std::string& marker)
{
    std::ifstream in(std::string(ORVEX_SCRIPTING_PROJECT_FOLDER) + "/" + scriptFile);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
    {
        if (line.find(marker) != std::string::npos)
            return number;
    }
    return -1;
}

// A script asset made for a test class, destroyed with the scope.
class ScopedScript
{
public:
    explicit ScopedScript(MonoClass* klass) : m_Script(CreateScriptForClass(klass)) {}
    ~ScopedScript()
    {
        if (m_Script)
            DeleteObject(m_Script);
    }
    ScopedScript(const ScopedScript&) = delete;
    ScopedScript& operator=(const ScopedScript&) = delete;

    MonoScript* operator->() const { return m_Script; }
    MonoScript& operator*() const { return *m_Script; }
    MonoScript* Get() const { return m_Script; }

private:
    MonoScript* m_Script;
};

inline MonoClass* ProbeClass(const char* className)
{
    return GetTestClass("ScriptingTests", className);
}
