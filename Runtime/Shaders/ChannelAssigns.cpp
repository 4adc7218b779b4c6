/*
 * Keeps a pass's table from vertex input to mesh channel together with its two bit masks and the
 * default flag. Binding updates the flag from the new pair alone, while construction and unbinding
 * rescan the whole table.
 */
#include "Runtime/Shaders/ChannelAssigns.h"

#include "External/shaderlang/Library/parsermodel.h"

namespace ShaderLang
{
namespace
{
// The default source of targets 0 to 7; -1 where none is.
constexpr int kDefaultSourceOfTarget[8] = {-1, 0, 2, 1, -1, 3, 4, 5};
} // namespace

ChannelAssigns::ChannelAssigns(const ParserBindChannels& parsed)
{
    static_assert(ParserBindChannels::kTargetCount == kInputTargetCount);
    for (int target = 0; target < kInputTargetCount; ++target)
        channels[target] = static_cast<int8_t>(parsed.sources[target]);
    targetMask = parsed.targetMask;
    sourceMask = parsed.sourceMask;
    RecomputeDefault();
}

bool ChannelAssigns::IsDefaultPair(int source, int target)
{
    // The source test keeps -1 from matching targets 0 and 4, whose table entries are -1. Source 1
    // on target 3 is a default pair; source 1 on target 2 is not.
    return target >= 0 && target < 8 && kDefaultSourceOfTarget[target] == source && source >= 0;
}

void ChannelAssigns::Bind(int source, int target)
{
    if (target < 0 || target >= kInputTargetCount)
        return;
    channels[target] = static_cast<int8_t>(source);
    targetMask |= 1u << target;
    if (source >= 0)
        sourceMask |= 1u << source;
    if (isDefault)
        isDefault = IsDefaultPair(source, target);
}

void ChannelAssigns::Unbind(int target)
{
    if (target < 0 || target >= kInputTargetCount)
        return;
    targetMask &= ~(1u << target);
    channels[target] = -1;
    // The removed binding may have been the only unusual one, so the flag can become true again.
    RecomputeDefault();
}

void ChannelAssigns::RecomputeDefault()
{
    isDefault = true;
    for (int target = 0; target < kInputTargetCount && isDefault; ++target)
    {
        if (channels[target] >= 0)
            isDefault = IsDefaultPair(channels[target], target);
    }
}

int ShaderChannelFromName(std::string_view name)
{
    return GetChannelSourceIndex(name);
}
} // namespace ShaderLang
