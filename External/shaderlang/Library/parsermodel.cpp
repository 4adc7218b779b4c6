/*
 * Keeps the table that maps vertex targets to mesh channels, and the rules for which pairs are
 * allowed. Set is the one place that stores a pair, so the source array and the two masks change
 * together; Merge goes through it too. Name lookup supplies the source numbers that the validity
 * check works with.
 */
#include "External/shaderlang/Library/parsermodel.h"

#include <cctype>
#include <cstdio>
#include <iterator>

#include "External/shaderlang/Library/shadererrors.h"

namespace ShaderLang
{
namespace
{
// The position is the source number, which IsValidChannelBinding switches on, so the order must
// not change.
constexpr const char* kChannelSourceNames[] = {"VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT"};

constexpr int kTargetVertex = 1;
constexpr int kTargetColor = 2;
constexpr int kTargetNormal = 3;
constexpr int kTargetFirstTexCoord = 4;
constexpr int kTargetLastTexCoord = 12;
constexpr int kTargetFirstAttribute = 13;
constexpr int kTargetLastAttribute = 28;

bool EqualsUpperCased(std::string_view text, const char* upper)
{
    size_t i = 0;
    for (; i < text.size() && upper[i]; ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != upper[i])
            return false;
    // Both strings must end together, so TEXCOORD does not match TEXCOORD1.
    return i == text.size() && !upper[i];
}
} // namespace

void ParserBindChannels::Init()
{
    for (int& source : sources)
        source = -1;
    targetMask = 0;
    sourceMask = 0;
}

bool ParserBindChannels::Set(int source, int target, bool check, ShaderErrors* errors)
{
    if (check && !IsValidChannelBinding(source, target))
    {
        if (errors)
        {
            char message[64];
            std::snprintf(message, sizeof(message), "Invalid channel binding (%d to %d)", source, target);
            errors->AddShaderError(message, 0, false);
        }
        return false;
    }
    // This holds even without the check, since the target indexes the array and sets the shift
    // below.
    if (target < 0 || target >= kTargetCount)
        return false;
    sources[target] = source;
    targetMask |= 1u << target;
    if (source >= 0 && source < 32)
        sourceMask |= 1u << source;
    return true;
}

void ParserBindChannels::Merge(const ParserBindChannels& other)
{
    // On a shared target the other record wins; targets it leaves at -1 keep their present source.
    for (int target = 0; target < kTargetCount; ++target)
        if (other.sources[target] != -1)
            Set(other.sources[target], target, false, nullptr);
}

int GetChannelSourceIndex(std::string_view name)
{
    for (int i = 0; i < static_cast<int>(std::size(kChannelSourceNames)); ++i)
        if (EqualsUpperCased(name, kChannelSourceNames[i]))
            return i;
    return -1;
}

bool IsValidChannelBinding(int source, int target)
{
    // Generic attributes accept any source, so this test comes before the switch; TANGENT to 13 is
    // valid.
    if (target >= kTargetFirstAttribute && target <= kTargetLastAttribute)
        return true;
    switch (source)
    {
    case 0:
        return target == kTargetVertex;
    case 1:
        return target == kTargetNormal;
    case 2:
        return target == kTargetColor;
    case 3:
    case 4:
    case 5:
        return target >= kTargetFirstTexCoord && target <= kTargetLastTexCoord;
    default:
        return false;
    }
}
} // namespace ShaderLang
