#pragma once
// Shared by the binding tests: calls into the probe class of the binding test
// assembly (OrvexTests.BindingProbe), a log recorder, and a fixture that
// removes the game objects a test made.

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoIncludes.h"

// Calls the probe's static method. An exception fails the test and gives null.
MonoObject* InvokeProbe(const char* methodName, std::initializer_list<void*> arguments);
std::string InvokeProbeForString(const char* methodName, std::initializer_list<void*> arguments);
// The exception the method throws; null (with a test failure) when it returns.
MonoException* InvokeProbeExpectingException(const char* methodName, std::initializer_list<void*> arguments);

float UnboxFloat(MonoObject* boxed);
int UnboxInt(MonoObject* boxed);
std::vector<float> UnboxFloats(MonoObject* floatArray);
// A class of namespace "OrvexEngine" in the engine module.
MonoClass* GetEngineClass(const char* className);

// Records every log entry of the main thread while it lives.
class LogCapture
{
public:
    struct Entry
    {
        std::string message;
        LogType type;
        bool operator==(const Entry& other) const { return message == other.message && type == other.type; }
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& Entries() const { return m_Entries; }
    const std::vector<std::string>& Traces() const { return m_Traces; }
    // Some entry's message contains the text.
    bool Contains(const std::string& text) const;

private:
    static void Record(const char* message, const char* stackTrace, LogType type);

    std::vector<Entry> m_Entries;
    std::vector<std::string> m_Traces;
};

std::ostream& operator<<(std::ostream& stream, const LogCapture::Entry& entry);

// The time, input and delayed-call managers exist; game objects a test makes
// are destroyed after it.
class BindingScriptTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

private:
    std::set<int> m_ExistingGameObjects;
};
