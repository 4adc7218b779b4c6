/*
 * Implements the shared part of a renderer: refreshing cached transform data on demand, holding
 * the lightmap index, and pushing per-renderer property values into a material. Derived classes
 * supply UpdateTransformInfo and Render, which the code here calls. Property values go through one
 * process-wide target, which has to be installed before they have an effect.
 */
#include "Runtime/Camera/BaseRenderer.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/Material.h"

namespace
{
RendererPropertyTarget* s_PropertyTarget = nullptr;
} // namespace

void SetRendererPropertyTarget(RendererPropertyTarget* target)
{
    s_PropertyTarget = target;
}

BaseRenderer::~BaseRenderer()
{
    delete m_CustomProperties;
}

const TransformInfo& BaseRenderer::GetTransformInfo()
{
    // The returned reference is to the cached member, so a later refresh changes what it shows.
    if (IsTransformOrBoundsDirty())
    {
        UpdateTransformInfo();
        ClearDirtyFlags();
    }
    return m_TransformInfo;
}

const AABB& BaseRenderer::GetWorldAABB()
{
    return GetTransformInfo().worldAABB;
}

void BaseRenderer::SetLightmapIndexInt(int index)
{
    if (index == -1)
    {
        m_LightmapIndex = kNoLightmap;
        return;
    }
    // 254 passes and is stored, yet IsLightmappedForRendering is false for it; 255 equals
    // kNoLightmap and reads back as -1.
    if (index < 0 || index > 255)
    {
        m_LightmapIndex = kNoLightmap;
        ErrorString("Lightmap index must be less than 256");
        return;
    }
    m_LightmapIndex = static_cast<uint8_t>(index);
}

void BaseRenderer::SetCustomProperties(RendererPropertyBlock* block)
{
    // Setting the current block again must not delete it, or the member would dangle.
    if (block == m_CustomProperties)
        return;
    delete m_CustomProperties;
    m_CustomProperties = block;
}

bool BaseRenderer::ApplyCustomProperties(Orvex::Material& material, Shader* shader, int pass) const
{
    if (!m_CustomProperties)
        return false;
    const std::vector<int>* names =
        s_PropertyTarget && shader ? s_PropertyTarget->GetPassPropertyNames(*shader, pass) : nullptr;
    // True reports that the renderer has its own values, even when this pass reads none.
    if (!names || names->empty())
        return true;
    const RendererPropertyBlock& block = *m_CustomProperties;
    for (const RendererProperty& property : block.properties)
    {
        if (std::find(names->begin(), names->end(), property.nameID) == names->end())
            continue;
        // The offset counts floats in the block's shared array; HasValues is asked before anything
        // is read there.
        const float* value = block.values.data() + property.offset;
        switch (property.type)
        {
        case kRendererPropertyFloat:
            if (block.HasValues(property, 1))
                s_PropertyTarget->SetFloat(material, property.nameID, value[0]);
            break;
        case kRendererPropertyVector:
            if (block.HasValues(property, 4))
                s_PropertyTarget->SetVector(material, property.nameID, Vector4f(value[0], value[1], value[2], value[3]));
            break;
        case kRendererPropertyMatrix:
            if (block.HasValues(property, 16))
            {
                Matrix4x4f matrix;
                std::copy(value, value + 16, matrix.GetPtr());
                s_PropertyTarget->SetMatrix(material, property.nameID, matrix);
            }
            break;
        default:
            break;
        }
    }
    s_PropertyTarget->MaterialStateChanged();
    return true;
}

void BaseRenderer::RenderMultiple(const BatchInstance* instances, int count, const ChannelAssigns& channels)
{
    GfxDevice& device = GetGfxDevice();
    for (int i = 0; i < count; ++i)
    {
        device.SetWorldMatrixAndScaleType(instances[i].matrix, instances[i].transformFlags);
        // Each instance draws through its own renderer, which may not be this one, after its
        // matrix is set.
        instances[i].renderer->Render(instances[i].subsetIndex, channels);
    }
}
