#include "Runtime/Camera/RenderLoops/BatchRenderer.h"

#include "Runtime/Camera/RenderLoops/RenderLoop.h"

void BatchRenderer::Add(BaseRenderer* renderer, int subsetIndex, const ShaderLang::ChannelAssigns* channels,
                        const VisibleNode& node, int scaleTypeFlags)
{
    m_Pending.push_back({renderer, subsetIndex, channels, &node, scaleTypeFlags});
}

void BatchRenderer::Flush()
{
    for (const Entry& entry : m_Pending)
    {
        ApplyObjectMatrix(*entry.node, entry.scaleTypeFlags);
        entry.renderer->Render(entry.subsetIndex, *entry.channels);
    }
    m_Pending.resize_uninitialized(0);
}
