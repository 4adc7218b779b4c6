/*
 * Gathers refusals in the order they come and prints them, and finds the nearest known name for a
 * mistyped one. NearestName runs EditDistance against each candidate and keeps the best within its
 * limit; DidYouMean turns that answer into a tail that callers append to a refusal's reason.
 */
#include "Tools/SceneCompiler/Refusals.h"

#include <algorithm>
#include <cctype>

std::string Refusal::Text() const
{
    return line > 0 ? file + ":" + std::to_string(line) + ": " + reason : file + ": " + reason;
}

void Refusals::Add(const std::string& file, int line, const std::string& reason)
{
    m_Refusals.push_back({file, line, reason});
}

std::string Refusals::Text() const
{
    std::string text;
    for (const Refusal& refusal : m_Refusals)
        text += refusal.Text() + "\n";
    return text;
}

namespace
{
// Edits between the two, letters compared without case: a name typed in the
// wrong case is one edit away at most.
size_t EditDistance(const std::string& a, const std::string& b)
{
    // One row of the table is enough, since a cell needs just its left, upper and upper-left
    // neighbours.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
    {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j)
        {
            const size_t above = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}
} // namespace

std::string NearestName(const std::string& wanted, const std::vector<std::string>& names)
{
    // A third of the name may be wrong, and at least two letters.
    const size_t allowed = std::max<size_t>(2, wanted.size() / 3);
    std::string best;
    // Starting one above the limit lets a distance equal to it through: a 12-letter name allows 4,
    // so 5 fails. On a tie the earlier name stays.
    size_t bestDistance = allowed + 1;
    for (const std::string& name : names)
    {
        const size_t distance = EditDistance(wanted, name);
        if (distance < bestDistance)
        {
            best = name;
            bestDistance = distance;
        }
    }
    return best;
}

std::string DidYouMean(const std::string& wanted, const std::vector<std::string>& names)
{
    const std::string nearest = NearestName(wanted, names);
    return nearest.empty() ? std::string() : "; did you mean \"" + nearest + "\"?";
}
