#include "Runtime/Camera/LightManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
float Luminance(const ColorRGBAf& c)
{
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// Render-mode weights keep always-per-pixel lights ahead and never-per-pixel ones behind.
constexpr float kRenderModeWeight[3] = {0.0f, 1000.0f, -1000.0f};

bool Overlap(const AABB& a, const AABB& b)
{
    const Vector3f d = a.m_Center - b.m_Center;
    const Vector3f e = a.m_Extent + b.m_Extent;
    return std::fabs(d.x) < e.x && std::fabs(d.y) < e.y && std::fabs(d.z) < e.z;
}

float SquaredDistanceToBox(const AABB& box, const Vector3f& point)
{
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float d = std::max(std::fabs(point[i] - box.m_Center[i]) - box.m_Extent[i], 0.0f);
        sum += d * d;
    }
    return sum;
}
} // namespace

float LightAttenuation(const Light& light, float squaredDistance)
{
    const float range = light.GetRange();
    return 1.0f / (1.0f + squaredDistance * 25.0f / (range * range));
}

void LightManager::AddLight(Light& light)
{
    m_Lights.PushBack(light.GetListNode());
    UpdateMainLight(light);
}

void LightManager::RemoveLight(Light& light)
{
    light.GetListNode().Unlink();
    if (&light == m_MainLight)
        RecalculateMainLight();
}

void LightManager::UpdateMainLight(Light& light)
{
    float brightness = 0.0f;
    if (light.GetType() == kLightDirectional && light.GetRenderMode() != 2 && light.GetEffectiveLightmapMode() != 2)
    {
        brightness = Luminance(light.GetColor()) * light.GetIntensity();
        if (light.GetShadows().m_Type != 0)
            brightness *= 16.0f;
    }
    if (&light == m_MainLight && brightness < m_MainLightBrightness)
    {
        RecalculateMainLight();
        return;
    }
    if ((!m_MainLight || brightness > m_MainLightBrightness) && brightness > 0.0f)
    {
        m_MainLight = &light;
        m_MainLightBrightness = brightness;
    }
}

void LightManager::RecalculateMainLight()
{
    m_MainLight = nullptr;
    m_MainLightBrightness = 0.0f;
    for (LightListNode& node : m_Lights)
        UpdateMainLight(*node.owner);
}

int LightManager::GetLightCount() const
{
    int count = 0;
    for (LightListNode& node : const_cast<LinkedList<LightListNode>&>(m_Lights))
        count += node.owner != nullptr;
    return count;
}

void LightManager::FindVisibleLights(const Vector3f& cameraPosition, const Vector3f& viewDirection)
{
    m_VisibleLights.resize_uninitialized(0);
    const float infinity = std::numeric_limits<float>::infinity();
    for (LightListNode& node : m_Lights)
    {
        Light& light = *node.owner;
        if (light.GetEffectiveLightmapMode() == 2 || light.GetCullingMask() == 0)
            continue;
        VisibleLight record;
        record.light = &light;
        if (light.GetType() == kLightDirectional)
        {
            record.depth = -infinity;
            record.bounds = AABB(Vector3f::zero, Vector3f(infinity, infinity, infinity));
        }
        else
        {
            const Vector3f& position = light.GetWorldPosition();
            const float r = light.GetType() == kLightSpot ? light.GetRange() * light.GetSpotInverseCosine()
                                                           : light.GetRange();
            record.depth = Dot(position - cameraPosition, viewDirection);
            record.bounds = AABB(position, Vector3f(r, r, r));
        }
        m_VisibleLights.push_back(record);
    }
}

int LightManager::SelectLights(const TransformInfo& object, int layer, bool skipBaked,
                               dynamic_array<LightImportance>& out) const
{
    out.resize_uninitialized(0);
    const uint32_t layerMask = 1u << (layer & 31);
    for (const VisibleLight& visible : m_VisibleLights)
    {
        const Light& light = *visible.light;
        if ((skipBaked && light.GetEffectiveLightmapMode() == 1) || (light.GetCullingMask() & layerMask) == 0 ||
            !light.HasEffect())
            continue;
        float importance = Luminance(light.GetColor()) * light.GetIntensity();
        if (light.GetType() == kLightDirectional)
        {
            if (light.GetShadows().m_Type != 0)
                importance *= 16.0f;
        }
        else
        {
            if (!Overlap(object.worldAABB, visible.bounds))
                continue;
            // Near enough: the object's box reaches into the light's sphere.
            const float range = light.GetRange();
            if (SquaredDistanceToBox(object.worldAABB, light.GetWorldPosition()) >= range * range)
                continue;
            importance *= LightAttenuation(light, SqrMagnitude(object.worldAABB.m_Center - light.GetWorldPosition()));
        }
        const int mode = light.GetRenderMode();
        importance += mode >= 0 && mode < 3 ? kRenderModeWeight[mode] : 0.0f;
        out.push_back({visible.light, importance, visible.inView});
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const LightImportance& a, const LightImportance& b) { return a.importance > b.importance; });
    return static_cast<int>(out.size());
}

VertexLightRecord LightManager::BuildVertexLightRecord(const TransformInfo& object, int layer, bool lightmapped) const
{
    dynamic_array<LightImportance> selected;
    const int count = SelectLights(object, layer, lightmapped, selected);
    VertexLightRecord record;
    record.count = std::min({count, kMaxVertexLights, GetGraphicsCaps().maxLights});
    for (int i = 0; i < record.count; ++i)
        record.lights[i] = selected[i].light;
    return record;
}

void SetupVertexLights(int count, Light* const* lights)
{
    const int n = std::min(count, GetGraphicsCaps().maxLights);
    for (int i = 0; i < n; ++i)
        lights[i]->SetupVertexLight(i);
    GetGfxDevice().DisableLights(n);
}
