#pragma once
// What the scene compiler refuses, each with the file and line it comes
// from: printed as "file:line: reason", the way compilers speak, so that an
// editor jumps to it.

#include <string>
#include <vector>

struct Refusal
{
    std::string file;
    // 1-based; 0 when the reason concerns the whole file.
    int line = 0;
    std::string reason;

    std::string Text() const;
};

class Refusals
{
public:
    void Add(const std::string& file, int line, const std::string& reason);
    bool Empty() const { return m_Refusals.empty(); }
    size_t Count() const { return m_Refusals.size(); }
    const std::vector<Refusal>& All() const { return m_Refusals; }
    // One refusal a line.
    std::string Text() const;

private:
    std::vector<Refusal> m_Refusals;
};

// The name of the list closest to the one asked for, when it is close enough
// to be a slip of the keyboard; empty otherwise.
std::string NearestName(const std::string& wanted, const std::vector<std::string>& names);
// "; did you mean \"name\"?" for the nearest name, or nothing.
std::string DidYouMean(const std::string& wanted, const std::vector<std::string>& names);
