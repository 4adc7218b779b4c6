#pragma once
// What the run tests ask of a run's log: lines that come in a given order,
// whatever the game logs between them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline ::testing::AssertionResult HoldsInOrder(const std::vector<std::string>& lines,
                                               const std::vector<std::string>& expected)
{
    size_t next = 0;
    for (const std::string& line : lines)
    {
        if (next < expected.size() && line == expected[next])
            ++next;
    }
    if (next == expected.size())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "missing in order: \"" << expected[next] << "\"";
}
