#pragma once
// A line that hostile traffic can make a process write thousands of times a
// second (one per malformed packet) is written a few times a period at most:
// the lines beyond are only counted, and the count goes out with the next
// line written, or on its own once the period is over.

#include <cstdint>
#include <string>

class LogRateLimit
{
public:
    explicit LogRateLimit(int linesPerPeriod = 4, uint64_t periodMilliseconds = 1000)
        : m_Lines(linesPerPeriod), m_Period(periodMilliseconds)
    {
    }

    // What to write now for this line; empty when it is held back.
    std::string Pass(const std::string& line, uint64_t nowMilliseconds)
    {
        if (!m_Started || nowMilliseconds - m_PeriodStart >= m_Period)
            StartPeriod(nowMilliseconds);
        if (m_Written >= m_Lines)
        {
            ++m_Held;
            m_LastHeld = line;
            return std::string();
        }
        std::string text = line;
        if (m_Held > 0)
            text += " (" + std::to_string(m_Held) + " more like it before)";
        m_Held = 0;
        m_LastHeld.clear();
        ++m_Written;
        return text;
    }

    // Once the period is over, the lines held back in it as one; empty when
    // there were none or the period still runs.
    std::string Flush(uint64_t nowMilliseconds)
    {
        if (m_Held == 0 || nowMilliseconds - m_PeriodStart < m_Period)
            return std::string();
        std::string text = std::to_string(m_Held) + " more like it: " + m_LastHeld;
        m_Held = 0;
        m_LastHeld.clear();
        StartPeriod(nowMilliseconds);
        m_Written = 1;
        return text;
    }

private:
    void StartPeriod(uint64_t now)
    {
        m_Started = true;
        m_PeriodStart = now;
        m_Written = 0;
    }

    int m_Lines;
    uint64_t m_Period;
    bool m_Started = false;
    uint64_t m_PeriodStart = 0;
    int m_Written = 0;
    uint64_t m_Held = 0;
    std::string m_LastHeld;
};
