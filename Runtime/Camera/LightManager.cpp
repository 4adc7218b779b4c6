/*
 * Keeps the registered lights in a linked list and turns them into light records per object.
 * Adding, removing or changing a light keeps the brightest suitable directional one as the main
 * light. FindVisibleLights condenses the list into m_VisibleLights for a camera, and SelectLights
 * filters and sorts that array for an object, so it has to run afterwards. Both record builders
 * start from the sorted result, and the forward one splits it into main, pixel, vertex and
 * harmonics shares. It does so in two mutable member lists, so although const it must not run on
 * two threads for one manager.
 */
#include "Runtime/Camera/LightManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullingParameters.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "math/Geometry.h"
#include "math/MatrixKernels.h"

namespace
{
float Luminance(const ColorRGBAf& c)
{
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// Render-mode weights keep always-per-pixel lights ahead and never-per-pixel ones behind.
constexpr float kRenderModeWeight[3] = {0.0f, 1000.0f, -1000.0f};

// Compares the centre distance with the summed half sizes on each axis. The test is strict, so
// boxes that merely touch do not overlap: centres 5 apart with extents 2 and 3 fail.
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
        // The gap is clamped at zero, so an axis on which the point lies within the box adds
        // nothing. For a unit-extent box at the origin and the point (3, 2, 0) the gaps are 2, 1
        // and 0, giving 5.
        const float d = std::max(std::fabs(point[i] - box.m_Center[i]) - box.m_Extent[i], 0.0f);
        sum += d * d;
    }
    return sum;
}
Matrix4x4f WorldToSpotClip(const Light& light)
{
    const float range = light.GetRange();
    // The near plane follows the range but has a floor of 0.0001, which governs up to a range of
    // 10; range 100 gives 0.001.
    const Matrix4x4f projection =
        Matrix4x4f::MakePerspectiveCotangent(light.GetSpotCotangent(), std::max(range * 0.00001f, 0.0001f), range);
    Matrix4x4f flipped, toClip;
    // Mirroring z puts the light's local +z, the way it shines, on the projection's -z side.
    MultiplyMatrices4x4(projection, Matrix4x4f::MakeScale(Vector3f(1.0f, 1.0f, -1.0f)), flipped);
    MultiplyMatrices4x4(flipped, light.GetWorldToLocalMatrix(), toClip);
    return toClip;
}

// The spot's frustum in the object's local space against its local bounds.
bool SpotReaches(const VisibleLight& spot, const TransformInfo& object)
{
    Matrix4x4f toClip;
    // Chaining the object's matrix makes the extracted planes come out in its local space. The box
    // can then be tested unrotated, which is tighter than the world box for a turned object.
    MultiplyMatrices4x4(spot.worldToSpotClip, object.worldMatrix, toClip);
    Plane planes[6];
    ExtractProjectionPlanes(toClip, planes);
    return IntersectAABBFrustum(object.localAABB, planes);
}

// The fade of the light at a place of the sorted list from its neighbours'
// importances; none at either end or across render-mode classes.
bool FadeAt(const dynamic_array<LightImportance>& sorted, int k, float& fade)
{
    // Both neighbours are needed. On a false return fade is left untouched, so callers keep the
    // value they initialised it with.
    if (k <= 0 || k >= static_cast<int>(sorted.size()) - 1)
        return false;
    const float spread = sorted[k - 1].importance - sorted[k + 1].importance;
    // 1000 is the step between render-mode weights, so a spread this large means the neighbours
    // belong to different classes.
    if (spread >= 1000.0f)
        return false;
    // Importances 0.9, 0.5 and 0.4 give 0.1 / 0.501, about 0.2. The nearer a light is to the one
    // ranked below, the weaker it gets, so the two can trade places without a jump. The 0.001
    // keeps the division defined when all three are equal, which yields 0.
    fade = std::clamp((sorted[k].importance - sorted[k + 1].importance) / (spread + 0.001f), 0.0f, 1.0f);
    return true;
}

LightProbes* ProbesFor(const BaseRenderer& renderer)
{
    if (renderer.GetRendererType() == 7)
        return nullptr;
    // The cast gives null for a renderer of another kind. BuildForwardLightRecord relies on this
    // check when it later uses an unchecked static_cast.
    const auto* owner = dynamic_cast<const Renderer*>(&renderer);
    if (!owner || !owner->GetUseLightProbes())
        return nullptr;
    const LightmapSettings* lightmaps = GetLightmapSettings();
    LightProbes* probes = lightmaps ? lightmaps->GetLightProbes() : nullptr;
    return probes && !probes->tetrahedra.empty() ? probes : nullptr;
}
} // namespace

float LightAttenuation(const Light& light, float squaredDistance)
{
    const float range = light.GetRange();
    // Full strength at distance zero and 1/26 at the range itself. The curve does not reach zero
    // there, so cutting a light off at its range is up to the caller.
    return 1.0f / (1.0f + squaredDistance * 25.0f / (range * range));
}

void LightManager::AddLight(Light& light)
{
    // The list links the node that the light itself carries, so a light has to be removed before
    // it is destroyed.
    m_Lights.PushBack(light.GetListNode());
    UpdateMainLight(light);
}

void LightManager::RemoveLight(Light& light)
{
    // Unlinking comes first because the recalculation walks the list and could otherwise elect the
    // departing light again.
    light.GetListNode().Unlink();
    if (&light == m_MainLight)
        RecalculateMainLight();
}

void LightManager::UpdateMainLight(Light& light)
{
    // Stays zero for a light that may not be the main one, and zero can never win the election
    // below.
    float brightness = 0.0f;
    if (light.GetType() == kLightDirectional && light.GetRenderMode() != 2 && light.GetEffectiveLightmapMode() != 2)
    {
        brightness = Luminance(light.GetColor()) * light.GetIntensity();
        // A shadowed light counts sixteen times: white at intensity 0.1 scores 1.6 and beats an
        // unshadowed white light at intensity 1.
        if (light.GetShadows().m_Type != 0)
            brightness *= 16.0f;
    }
    // When the current main light dims or stops qualifying, another may now be brighter, which
    // only a full pass can tell.
    if (&light == m_MainLight && brightness < m_MainLightBrightness)
    {
        RecalculateMainLight();
        return;
    }
    // The strict comparison lets the earlier of two equally bright lights stay. The main light
    // itself passes here when it has grown brighter, which refreshes the stored value.
    if ((!m_MainLight || brightness > m_MainLightBrightness) && brightness > 0.0f)
    {
        m_MainLight = &light;
        m_MainLightBrightness = brightness;
    }
}

void LightManager::RecalculateMainLight()
{
    // Both fields are reset before the walk. A stale brightness would shut out dimmer lights, and
    // a stale pointer would let UpdateMainLight call back into this method.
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

void LightManager::FindVisibleLights(const CameraCullingParameters& camera)
{
    m_VisibleLights.resize_uninitialized(0);
    const float infinity = std::numeric_limits<float>::infinity();
    // Without a camera the far distance is infinite, so the far-plane test for spots rejects
    // nothing.
    const float farClip = camera.camera ? camera.camera->GetFar() : infinity;
    // Signed distance along the view direction, negative behind the camera.
    const auto depthOf = [&](const Vector3f& p) { return Dot(p - camera.cameraPosition, camera.viewDirection); };
    for (LightListNode& node : m_Lights)
    {
        Light& light = *node.owner;
        if (light.GetEffectiveLightmapMode() == 2 || light.GetCullingMask() == 0)
            continue;
        VisibleLight record;
        record.light = &light;
        record.importance = Luminance(light.GetColor()) * light.GetIntensity();
        if (light.GetType() == kLightDirectional && light.GetShadows().m_Type != 0)
            record.importance *= 16.0f;
        const int mode = light.GetRenderMode();
        // Kept apart from the importance because attenuation multiplies that value and would
        // shrink a weight of 1000 out of its class. An unknown mode is weighted like mode 0.
        record.modeWeight = mode >= 0 && mode < 3 ? kRenderModeWeight[mode] : 0.0f;
        record.squaredRange = light.GetRange() * light.GetRange();
        record.position = light.GetWorldPosition();
        record.cullingMask = light.GetCullingMask();
        record.type = light.GetType();
        record.baked = light.GetEffectiveLightmapMode() == 1;
        record.hasEffect = light.HasEffect();
        if (light.GetType() == kLightDirectional)
        {
            // A directional light has no place, so it gets unbounded bounds and keeps the default
            // inView of true.
            record.depth = -infinity;
            record.bounds = AABB(Vector3f::zero, Vector3f(infinity, infinity, infinity));
            m_VisibleLights.push_back(record);
            continue;
        }
        const Vector3f& position = light.GetWorldPosition();
        const bool spot = light.GetType() == kLightSpot;
        // The rim of a spot's flat end lies farther from the apex than its range along the axis.
        // Range 10 with an inverse cosine of 2 gives radius 20.
        const float r = spot ? light.GetRange() * light.GetSpotInverseCosine() : light.GetRange();
        // A light that fails is still recorded with the flag cleared. The forward builder drops it
        // as a pixel light but may still use it as a vertex light or in the harmonics.
        record.inView = IntersectSphereFrustum(position, r, camera.frustumPlanes);
        record.depth = depthOf(position);
        record.bounds = AABB(position, Vector3f(r, r, r));
        if (spot)
        {
            Vector3f pyramid[5];
            CalculateSpotLightPyramid(light.GetRange(), light.GetSpotCotangent(), light.GetLocalToWorldMatrix(),
                                      pyramid);
            Vector3f low = pyramid[0], high = pyramid[0];
            // Neither this value nor the near side of the bounding sphere exceeds the depth at
            // which the spot's light begins. The larger is the tighter bound and is the one
            // compared with the far plane.
            float nearest = depthOf(pyramid[0]);
            for (const Vector3f& p : pyramid)
            {
                low = Min(low, p);
                high = Max(high, p);
                nearest = std::min(nearest, depthOf(p));
            }
            // The box around the five pyramid points replaces the cube around the sphere, so
            // objects behind the spot are mostly rejected by the cheap overlap test.
            record.bounds = AABB((low + high) * 0.5f, (high - low) * 0.5f);
            record.worldToSpotClip = WorldToSpotClip(light);
            // A pyramid wholly beyond the far plane lights nothing the camera sees.
            if (std::max(nearest, record.depth - r) > farClip)
                record.inView = false;
        }
        m_VisibleLights.push_back(record);
    }
}

int LightManager::SelectLights(const TransformInfo& object, int layer, bool skipBaked,
                               dynamic_array<LightImportance>& out) const
{
    out.resize_uninitialized(0);
    // Masking with 31 keeps the shift defined; layer 33 would use bit 1.
    const uint32_t layerMask = 1u << (layer & 31);
    for (const VisibleLight& visible : m_VisibleLights)
    {
        if ((skipBaked && visible.baked) || (visible.cullingMask & layerMask) == 0 || !visible.hasEffect)
            continue;
        float importance = visible.importance;
        if (visible.type != kLightDirectional)
        {
            // The tests run from cheap to costly: the box comparison spares most spots the matrix
            // product in SpotReaches.
            if (!Overlap(object.worldAABB, visible.bounds))
                continue;
            if (visible.type == kLightSpot && !SpotReaches(visible, object))
                continue;
            // Near enough: the object's box reaches into the light's sphere.
            if (SquaredDistanceToBox(object.worldAABB, visible.position) >= visible.squaredRange)
                continue;
            // LightAttenuation's curve, with the squared range read once.
            const float squaredDistance = SqrMagnitude(object.worldAABB.m_Center - visible.position);
            // Distance is measured to the box centre here, not to its nearest point. A light of
            // range 10 two units away keeps 1 / (1 + 4 × 25 / 100), half its importance.
            importance *= 1.0f / (1.0f + squaredDistance * 25.0f / visible.squaredRange);
        }
        // Added after attenuation, so distance cannot move a light out of its render-mode class.
        importance += visible.modeWeight;
        out.push_back({visible.light, importance, visible.inView});
    }
    // Most important first, equals in list order. An object usually sees a
    // handful of lights: an insertion sort keeps the order without the
    // temporary buffer a library stable sort allocates on every call.
    const auto moreImportant = [](const LightImportance& a, const LightImportance& b) {
        // Strictly greater, so equal lights do not pass each other in either sort below.
        return a.importance > b.importance;
    };
    constexpr size_t kInsertionSortLimit = 16;
    if (out.size() > kInsertionSortLimit)
    {
        std::stable_sort(out.begin(), out.end(), moreImportant);
        return static_cast<int>(out.size());
    }
    for (size_t i = 1; i < out.size(); ++i)
    {
        // Copied out first, because the shifting overwrites its slot. For 3, 5, 4 the 5 moves
        // ahead of the 3, then the 4 stops behind the 5.
        const LightImportance moving = out[i];
        size_t j = i;
        for (; j > 0 && moreImportant(moving, out[j - 1]); --j)
            out[j] = out[j - 1];
        out[j] = moving;
    }
    return static_cast<int>(out.size());
}

VertexLightRecord LightManager::BuildVertexLightRecord(const TransformInfo& object, int layer, bool lightmapped,
                                                       dynamic_array<LightImportance>& selected) const
{
    const int count = SelectLights(object, layer, lightmapped, selected);
    VertexLightRecord record;
    // With 12 lights selected and a device limit of 4 the record holds 4. The sort makes these the
    // most important, and unused entries stay null.
    record.count = std::min({count, kMaxVertexLights, GetGraphicsCaps().maxLights});
    for (int i = 0; i < record.count; ++i)
        record.lights[i] = selected[i].light;
    return record;
}

size_t LightManager::BuildForwardLightRecord(const VisibleNode& object, bool lightmapped, bool dualLightmaps,
                                            bool vertexFallback, int pixelLightLimit, bool noAddPass,
                                            const ColorRGBAf& ambient, MemoryBlock& lightData,
                                            dynamic_array<LightImportance>& scratch) const
{
    BaseRenderer& renderer = *object.renderer;
    const int layer = renderer.GetLayer();
    LightProbes* probes = ProbesFor(renderer);
    // Probes already carry the baked lights, so these are skipped as they are for a lightmapped
    // object; otherwise their light would count twice.
    const bool probeOnly = probes && !dualLightmaps;
    const int count = SelectLights(object.transformInfo, layer, lightmapped || probeOnly, scratch);

    // Zeroing everything leaves the vertex fallback with no main light and empty harmonics. A fade
    // of 1 means full strength.
    ForwardLightRecord record = {};
    record.lastPixelLightFade = 1.0f;
    record.lastVertexLightFade = 1.0f;
    m_PixelLights.resize_uninitialized(0);
    m_VertexLights.resize_uninitialized(0);

    if (vertexFallback)
    {
        const int n = std::min({count, kMaxVertexLights, GetGraphicsCaps().maxLights});
        for (int i = 0; i < n; ++i)
            m_VertexLights.push_back(scratch[i].light);
    }
    else
    {
        const uint32_t layerBit = 1u << (layer & 31);
        Light* main = m_MainLight;
        // The main light is given up for this object alone. The loop below may then promote the
        // first suitable directional light in the sorted list.
        if (main && ((main->GetCullingMask() & layerBit) == 0 || main->HasCookie() ||
                     (probeOnly && main->GetEffectiveLightmapMode() == 1)))
            main = nullptr;
        // This factor cancels the 0.28209478 that SetSphericalHarmonicsConstants applies to the
        // first band, so ambient 0.2 arrives in the shader vector as 0.2.
        record.sh[0] = ambient.r * 3.5449078f;
        record.sh[1] = ambient.g * 3.5449078f;
        record.sh[2] = ambient.b * 3.5449078f;

        // An index into the sorted list, not into m_PixelLights, because FadeAt needs the light's
        // neighbours in rank.
        int fadeIndex = -1;
        int pixelCount = 0;
        for (int j = 0; j < count; ++j)
        {
            Light& light = *scratch[j].light;
            const bool realtimeOnly = lightmapped && light.GetEffectiveLightmapMode() == 0;
            const int mode = light.GetRenderMode();
            if (&light == main && !realtimeOnly)
                continue;
            bool pixelCandidate = true;
            if (!main && light.GetType() == kLightDirectional)
            {
                if (mode == 2)
                    pixelCandidate = false;
                else if (!light.HasCookie() && !realtimeOnly)
                {
                    main = &light;
                    continue;
                }
            }
            // Mode 1 ignores the limit but still uses it up: with a limit of 2, two visible mode 1
            // lights leave no pixel slot for mode 0.
            if (pixelCandidate && (mode == 1 || (mode == 0 && pixelCount < pixelLightLimit)) && !noAddPass)
            {
                // Out of view it is dropped, not moved to the vertex lights.
                if (scratch[j].inView)
                {
                    m_PixelLights.push_back(&light);
                    ++pixelCount;
                    // Only a mode 0 light that takes the last slot fades, since it holds that slot
                    // by rank.
                    if (pixelCount == pixelLightLimit && mode == 0)
                        fadeIndex = j;
                }
                continue;
            }
            if (lightmapped)
                continue;
            // Directional lights have no position for a vertex slot. Once four slots are taken,
            // further point and spot lights go into the harmonics as well.
            if (light.GetType() == kLightDirectional || m_VertexLights.size() >= kMaxForwardVertexLights)
                AddLightToSphericalHarmonics(object.transformInfo, light, record.sh, 1.0f);
            else
                m_VertexLights.push_back(&light);
        }
        record.mainLight = main;

        // Counted before the fading copy goes in, because that light is already in the pixel list.
        const int positionsBefore = static_cast<int>(m_PixelLights.size() + m_VertexLights.size());
        bool cut = false;
        float fade = 1.0f;
        if (fadeIndex >= 0 && FadeAt(scratch, fadeIndex, fade))
        {
            record.lastPixelLightFade = fade;
            Light& last = *scratch[fadeIndex].light;
            if (!lightmapped)
            {
                // The harmonics take what the light's own pass leaves: a fade of 0.2 puts 0.8
                // here.
                if (last.GetType() == kLightDirectional)
                    AddLightToSphericalHarmonics(object.transformInfo, last, record.sh, 1.0f - fade);
                else
                {
                    // The copy must come first, because SetupForwardBaseLights applies the
                    // remaining weight to slot 0. If that makes five, the last entry is cut.
                    m_VertexLights.insert(m_VertexLights.begin(), &last);
                    if (m_VertexLights.size() > kMaxForwardVertexLights)
                    {
                        m_VertexLights.resize_uninitialized(kMaxForwardVertexLights);
                        cut = true;
                    }
                }
            }
        }
        if (!m_VertexLights.empty())
        {
            float vertexFade = 1.0f;
            if (FadeAt(scratch, cut ? positionsBefore - 2 : positionsBefore - 1, vertexFade))
                record.lastVertexLightFade = vertexFade;
        }
        if (probes)
        {
            auto* owner = static_cast<Renderer*>(&renderer);
            float interpolated[kSHCoefficientCount];
            // Failure to place the object yields zeros, so the sum needs no check. Both
            // coefficient counts are 27 and must stay equal.
            probes->GetInterpolatedLightProbe(owner->GetLightProbeInterpolationPosition(&object.transformInfo),
                                              owner, interpolated);
            for (int i = 0; i < kSHCoefficientCount; ++i)
                record.sh[i] += interpolated[i];
        }
    }
    record.pixelLightCount = static_cast<int>(m_PixelLights.size());
    record.vertexLightCount = static_cast<int>(m_VertexLights.size());

    const size_t offset = lightData.GetSize();
    const size_t lightCount = m_PixelLights.size() + m_VertexLights.size();
    // Record and pointers share one allocation because GetLights finds the pointers directly
    // behind the record.
    auto* out = static_cast<uint8_t*>(lightData.Append(sizeof(ForwardLightRecord) + lightCount * sizeof(Light*)));
    std::memcpy(out, &record, sizeof(record));
    Light** lights = reinterpret_cast<ForwardLightRecord*>(out)->GetLights();
    std::copy(m_PixelLights.begin(), m_PixelLights.end(), lights);
    std::copy(m_VertexLights.begin(), m_VertexLights.end(), lights + m_PixelLights.size());
    return offset;
}

void SetupVertexLights(int count, Light* const* lights)
{
    // A count of zero sets up nothing and switches all device lights off, so none is left over
    // from the previous object.
    const int n = std::min(count, GetGraphicsCaps().maxLights);
    for (int i = 0; i < n; ++i)
        lights[i]->SetupVertexLight(i);
    GetGfxDevice().DisableLights(n);
}
