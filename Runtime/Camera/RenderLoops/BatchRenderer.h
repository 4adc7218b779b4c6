#pragma once
// Collects consecutive draws that share one pass set-up and draws them
// when the set-up changes: each with its own world matrix. Statically
// batched runs come with the batching of meshes.

#include "Runtime/Camera/Culler.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace ShaderLang
{
struct ChannelAssigns;
}

class BatchRenderer
{
public:
    void Add(BaseRenderer* renderer, int subsetIndex, const ShaderLang::ChannelAssigns* channels,
             const VisibleNode& node, int scaleTypeFlags);
    void Flush();
    int GetPendingCount() const { return static_cast<int>(m_Pending.size()); }

private:
    struct Entry
    {
        BaseRenderer* renderer;
        int subsetIndex;
        const ShaderLang::ChannelAssigns* channels;
        const VisibleNode* node;
        int scaleTypeFlags;
    };
    dynamic_array<Entry> m_Pending;
};
