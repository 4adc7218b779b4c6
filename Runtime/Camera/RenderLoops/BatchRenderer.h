#pragma once
// Collects consecutive draws that share one pass set-up and, when the
// set-up changes, hands them to the mesh renderer's batch drawing, which
// draws them as static or dynamic batches or one by one. A draw that cannot
// be batched (not a mesh renderer, or texture coordinates generated from
// positions or normals, or a pass without positions) is drawn at once.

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
    int GetPendingCount() const { return static_cast<int>(m_Instances.size()); }
    void Reserve(size_t count) { m_Instances.reserve(count); }

private:
    // The capacity is kept across frames.
    dynamic_array<BatchInstance> m_Instances;
    const ShaderLang::ChannelAssigns* m_Channels = nullptr;
};
