#pragma once
// Collects every message the engine log receives while it lives, with its
// type, so a test can check an exact error text. Installs the script log
// callback for any thread and removes it again.

#include <string>
#include <vector>

#include "Runtime/Logging/LogAssert.h"

class LogCapture
{
public:
    struct Entry
    {
        std::string message;
        LogType type;
    };

    LogCapture()
    {
        s_Active = this;
        SetLogCallback(&Receive, true);
    }
    ~LogCapture()
    {
        SetLogCallback(nullptr, false);
        s_Active = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& Entries() const { return m_Entries; }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        for (const Entry& entry : m_Entries)
            messages.push_back(entry.message);
        return messages;
    }
    void Clear() { m_Entries.clear(); }

private:
    static void Receive(const char* message, const char* stackTrace, LogType type)
    {
        if (s_Active)
            s_Active->m_Entries.push_back({message, type});
    }

    static inline LogCapture* s_Active = nullptr;
    std::vector<Entry> m_Entries;
};
