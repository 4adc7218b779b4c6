/*
 * Header-only helpers that return plain strings and counts, ready for a direct comparison in a
 * test.
 */
#pragma once
// Shared by the utilities tests: file read-back and console capture around a call.

#include <gtest/gtest.h>

#include "Tests/Support/ScratchFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

inline std::string ReadBack(const std::string& path)
{
    // Binary mode keeps line endings as they are on disk; a file that does not open reads as an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Matches do not overlap: "aa" occurs once in "aaa". The part must not be empty, since the search
// position would then never advance.
inline int CountOccurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// googletest allows one stdout capture at a time, so the body must not capture again.
template <class Body>
std::string CaptureConsole(Body body)
{
    testing::internal::CaptureStdout();
    body();
    return testing::internal::GetCapturedStdout();
}
