/*
 * Holds mesh draws back until Flush and draws them with the one stored channel pointer, which is
 * why Add flushes before it takes a new pointer. A caller must also flush before it changes device
 * state that the waiting draws depend on.
 */
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/ChannelAssigns.h"

void BatchRenderer::Add(BaseRenderer* renderer, int subsetIndex, const ShaderLang::ChannelAssigns* channels,
                        const VisibleNode& node, int scaleTypeFlags)
{
    if (channels != m_Channels)
    {
        Flush();
        m_Channels = channels;
    }
    GfxDevice& device = GetGfxDevice();
    const bool batchable = !device.IsPositionRequiredForTexGen() && !device.IsNormalRequiredForTexGen() &&
                           (channels->targetMask & (1u << kInputTargetVertex)) != 0 &&
                           renderer->GetRendererType() == kRendererMesh;
    if (!batchable)
    {
        device.SetWorldMatrixAndScaleType(node.transformInfo.worldMatrix, scaleTypeFlags);
        renderer->Render(subsetIndex, *channels);
        return;
    }
    m_Instances.push_back({node.transformInfo.worldMatrix, renderer, subsetIndex, scaleTypeFlags});
}

void BatchRenderer::Flush()
{
    const int count = static_cast<int>(m_Instances.size());
    if (count == 1)
    {
        const BatchInstance& instance = m_Instances[0];
        GetGfxDevice().SetWorldMatrixAndScaleType(instance.matrix, instance.transformFlags);
        instance.renderer->Render(instance.subsetIndex, *m_Channels);
    }
    else if (count > 1)
        m_Instances[0].renderer->RenderMultiple(m_Instances.data(), count, *m_Channels);
    // Clearing the channels makes the next Add store its own pointer; its flush then finds nothing
    // to draw.
    m_Instances.resize_uninitialized(0);
    m_Channels = nullptr;
}
