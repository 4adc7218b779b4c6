#pragma once
// Which mesh channel (source 0 "VERTEX" to 5 "TANGENT") feeds which device
// vertex input (target 1 position, 2 colour, 3 normal, 4 the coordinates of
// every unit, 5 to 12 coordinate sets 0 to 7, 13 to 28 generic attributes).
// It is the device's ChannelBinding, so a pass's assignments go straight to
// the draw calls, plus whether every bound target has its default source.

#include <string_view>

#include "Runtime/GfxDevice/VertexBufferData.h"

namespace ShaderLang
{
struct ParserBindChannels;

struct ChannelAssigns : ChannelBinding
{
    // Every bound target has its default source (0 to 1, 1 to 3, 2 to 2,
    // 3 to 5, 4 to 6, 5 to 7).
    bool isDefault = true;

    ChannelAssigns() = default;
    // The parsed bindings: each source narrowed to a byte, both masks copied.
    explicit ChannelAssigns(const ParserBindChannels& parsed);

    // A negative source sets no source bit; the source mask keeps every
    // source ever bound.
    void Bind(int source, int target);
    void Unbind(int target);
    int GetSourceForTarget(int target) const { return channels[target]; }
    bool IsEmpty() const { return targetMask == 0; }

    static bool IsDefaultPair(int source, int target);

private:
    void RecomputeDefault();
};

// The source number of "VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1"
// or "TANGENT" (any case); -1 for any other name.
int ShaderChannelFromName(std::string_view name);
} // namespace ShaderLang
