/*
 * Draws a render queue with forward lighting in three steps that must run in order. Prepare turns
 * each queue entry into object data, a light record and one pass entry for each pass used; Sort
 * orders the pass entries so that equal state lies together; Draw walks them and lets neighbours
 * with equal ForwardBatchKey share one pass set-up through the batch renderer. Pass entries refer
 * to the queue and to m_Objects by index, so the queue must not change between Prepare and the end
 * of Draw.
 */
#include "Runtime/Camera/RenderLoops/ForwardRenderLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "External/shaderlang/Library/fastpropertyname.h"
#include "External/shaderlang/Library/shaderkeywords.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderLoops/VertexLitRenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderProgram.h"

namespace
{
constexpr int kForwardPassesCounted = 2;
// Compared for exact equality when the fade keyword is set, so an object that is not fading must
// carry this very value.
constexpr float kNotFading = 0.999f;
// The shadow keywords' fixed places in the keyword table, "SHADOWS_OFF" first.
constexpr int kShadowKeywordFirst = 5;
constexpr int kShadowKeywordCount = 7;
constexpr float kNoFadeSH[kSHCoefficientCount] = {};

int s_LODFadeKeyword = -1;

// A null record matches nothing, not even another null. The light array holds the pixel lights
// first and the vertex lights after them, and it is compared in order, so the same lights in
// another order count as different.
bool SameLights(const ForwardLightRecord* a, const ForwardLightRecord* b)
{
    if (!a || !b || a->mainLight != b->mainLight || a->pixelLightCount != b->pixelLightCount ||
        a->vertexLightCount != b->vertexLightCount)
        return false;
    const int n = a->pixelLightCount + a->vertexLightCount;
    return std::equal(a->GetLights(), a->GetLights() + n, b->GetLights()) &&
           std::memcmp(a->sh, b->sh, sizeof(a->sh)) == 0 &&
           std::fabs(a->lastPixelLightFade - b->lastPixelLightFade) < 0.000001f &&
           std::fabs(a->lastVertexLightFade - b->lastVertexLightFade) < 0.000001f;
}

ShaderLang::IntShader* RuntimeShader(Shader* shader)
{
    return shader ? shader->GetShaderLabShader() : nullptr;
}

int InstanceID(const Object* object)
{
    return object ? object->GetInstanceID() : 0;
}
} // namespace

// Draw keeps the key that opened the batch as the one to compare with, so the fade tolerance is
// measured from the batch's first draw and cannot creep along it. Fades of 0.50 and 0.55 match;
// 0.50 and 0.60 do not.
bool ForwardBatchKey::operator==(const ForwardBatchKey& other) const
{
    return rendererKind == other.rendererKind && scaleType == other.scaleType && material == other.material &&
           shader == other.shader && SameLights(lights, other.lights) && subShader == other.subShader &&
           lightMode == other.lightMode && pass == other.pass && std::fabs(invScale - other.invScale) < 0.000001f &&
           std::fabs(lodFade - other.lodFade) < 0.0625f && lightmapIndex == other.lightmapIndex &&
           std::memcmp(&lightmapST, &other.lightmapST, sizeof(lightmapST)) == 0;
}

bool IsForwardPassUsed(uint32_t options, uint32_t requiredOptions, int lightMode, bool lightmapped,
                       bool rgbmLightmaps, bool vertexFallback, bool hasAddLights)
{
    // A shader without forward passes draws its vertex-lit ones here.
    if (vertexFallback)
        return IsVertexPassUsed(options, requiredOptions, lightMode, lightmapped, rgbmLightmaps);
    // Each option bit the pass requires must be set: a pass requiring 1 is dropped when options is
    // 0, while a pass requiring nothing gets through either way.
    if ((options & requiredOptions) != requiredOptions)
        return false;
    return lightMode == ShaderLang::kLightModeAlways || lightMode == ShaderLang::kLightModeForwardBase ||
           (lightMode == ShaderLang::kLightModeForwardAdd && hasAddLights);
}

void SetupObjectScaleAndLODFade(GfxDevice& device, float lodFade, float inverseScale)
{
    device.SetInverseScale(inverseScale);
    device.GetBuiltinParamValues().SetVectorParam(kShaderVecScale, Vector4f(0.0f, 0.0f, lodFade, inverseScale));
    // Created on demand because this function can be called before a Prepare has registered the
    // keyword.
    if (s_LODFadeKeyword < 0)
        s_LODFadeKeyword = ShaderKeyword::Create("ENABLE_LOD_FADE");
    ShaderLang::SetGlobalKeyword(s_LODFadeKeyword, lodFade != kNotFading);
}

// Turns on the first of the seven places and turns off the other six: keyword 5 on, 6 to 11 off.
// Draw calls it at both ends, so it neither inherits a shadow keyword nor leaves one behind.
void ResetShadowKeywords()
{
    for (int i = 0; i < kShadowKeywordCount; ++i)
        ShaderLang::SetGlobalKeyword(kShadowKeywordFirst + i, i == 0);
}

// Renderers in a static batch all get the same scale and offset, so differing lightmap tiling does
// not split them in the batch key.
Vector4f GetRendererLightmapST(const BaseRenderer& renderer)
{
    return renderer.GetStaticBatchIndex() != 0 ? Vector4f(1.0f, 1.0f, 0.0f, 0.0f)
                                               : renderer.GetLightmapTilingOffset();
}

// Bit 0 stands for soft vegetation and is tested against the bits a pass requires. Without quality
// settings the default level decides.
uint32_t GetCurrentShaderOptions()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    const QualitySetting& level = quality ? quality->GetCurrent() : GetDefaultQualitySetting(kDefaultQualityLevel);
    return level.softVegetation ? 1u : 0u;
}

bool ComputeRGBMLightmapFlag()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.maxTexUnits > 2 && caps.hasRGBMLightmaps;
}

// Ambient is converted only for linear rendering. Without render settings it keeps the struct's
// initial value.
ForwardRunSettings ReadForwardRunSettings(bool linear)
{
    ForwardRunSettings settings;
    settings.options = GetCurrentShaderOptions();
    const QualitySettings* quality = GetQualitySettingsPtr();
    settings.pixelLightCount =
        (quality ? quality->GetCurrent() : GetDefaultQualitySetting(kDefaultQualityLevel)).pixelLightCount;
    const LightmapSettings* lightmaps = GetLightmapSettings();
    settings.dualLightmaps = lightmaps && lightmaps->GetLightmapsMode() == 1;
    settings.rgbmLightmaps = ComputeRGBMLightmapFlag();
    if (const RenderSettings* render = GetRenderSettingsPtr())
        settings.ambient = linear ? Orvex::GammaToActiveColorSpace(render->GetAmbientLight()) : render->GetAmbientLight();
    return settings;
}

ForwardRenderLoop::ForwardRenderLoop()
{
    m_Objects.reserve(256);
    m_Passes.reserve(512);
    // Registered with the keywords though nothing here samples it: no shadows.
    FastPropertyName("_ShadowMapTexture");
}

void ForwardRenderLoop::Prepare(RenderLoop& loop, RenderQueue& queue, const ForwardRunSettings& settings)
{
    m_Loop = &loop;
    m_Queue = &queue;
    m_Objects.resize_uninitialized(0);
    m_Passes.resize_uninitialized(0);
    m_LightData.SetSize(0);
    s_LODFadeKeyword = ShaderKeyword::Create("ENABLE_LOD_FADE");
    RenderSettings* render = GetRenderSettingsPtr();
    static const LightManager kNoLights;
    const LightManager& lights = render ? render->GetLightManager() : kNoLights;

    for (size_t n = 0; n < queue.size(); ++n)
    {
        const RenderQueueEntry& entry = queue[n];
        // Pushed before any of the skips below, so that m_Objects[n] belongs to queue[n]
        // throughout. A skipped object gets no pass entries, so its unfilled data is not read.
        m_Objects.push_back(ForwardObjectData());
        ForwardObjectData& object = m_Objects.back();
        const bool lightmapped = entry.lightmapIndex < 254;
        ShaderLang::IntShader* runtime = RuntimeShader(entry.shader);
        if (!runtime)
            continue;
        bool vertexFallback = false;
        // A forward subshader is preferred; failing that, a vertex-lit one that fits the object's
        // lightmapping is used. With neither, the object is not drawn.
        int index = runtime->GetSubShaderForGroup(ShaderLang::kGroupForward);
        if (index < 0)
        {
            index = runtime->GetSubShaderForGroup(lightmapped ? ShaderLang::kGroupVertexLightmap
                                                              : ShaderLang::kGroupVertex);
            if (index < 0)
                continue;
            vertexFallback = true;
        }
        const ShaderLang::SubShader& subShader = runtime->GetSubShader(index);
        const bool noAddPass = !vertexFallback && !subShader.hasForwardAdd;
        object.subShader = index;
        // The record is kept as an offset because m_LightData grows with each object, and a
        // pointer into it could go stale. It must be taken before the record is appended, and
        // GetLightRecord below works only after both.
        object.lightOffset = static_cast<uint32_t>(m_LightData.GetSize());
        lights.BuildForwardLightRecord(*entry.node, lightmapped, settings.dualLightmaps, vertexFallback,
                                       settings.pixelLightCount, noAddPass, settings.ambient, m_LightData, m_Scratch);
        const bool hasAddLights = GetLightRecord(static_cast<int>(n)).pixelLightCount != 0;
        object.invScale = entry.node->transformInfo.invScale;
        object.lodFade = entry.node->lodFade;

        const auto used = [&](const ShaderLang::Pass& pass) {
            return IsForwardPassUsed(settings.options, pass.lightModeAndOptions & 0xffff, pass.GetLightMode(),
                                     lightmapped, settings.rgbmLightmaps, vertexFallback, hasAddLights);
        };
        // Counting stops at two, since only one pass or several matters. The resulting flag makes
        // Draw start a new batch for each pass of an object outside the static batches.
        int count = 0;
        for (int k = 0; k < subShader.GetPassCount() && count < kForwardPassesCounted; ++k)
            count += used(*subShader.GetPass(k));
        const uint32_t multi = count == kForwardPassesCounted ? kForwardPassObjectHasSeveral : 0;
        // Goes to the first pass that is used, which need not be pass 0, and is cleared once that
        // entry is pushed.
        uint32_t first = kForwardPassFirstOfObject;
        for (int k = 0; k < subShader.GetPassCount(); ++k)
        {
            const ShaderLang::Pass& pass = *subShader.GetPass(k);
            if (!used(pass))
                continue;
            const uint32_t mode = static_cast<uint32_t>(pass.GetLightMode()) & 0xff;
            // The word holds the pass index in its low 8 bits, the light mode in the next 8, and
            // the flags: index 2 with mode 4 gives 0x402 before the flags. An index of 256 or more
            // would run into the mode.
            m_Passes.push_back({static_cast<int>(n), static_cast<uint32_t>(k) | mode << 8 | multi | first});
            first = 0;
        }
    }
}

void ForwardRenderLoop::Sort(bool opaque)
{
    const RenderQueue& queue = *m_Queue;
    // Shader, then material, by instance ID: equal state ends up adjacent.
    auto stateBefore = [](const RenderQueueEntry& a, const RenderQueueEntry& b, bool& decided) {
        decided = true;
        if (a.shader != b.shader)
            return InstanceID(a.shader) < InstanceID(b.shader);
        if (a.material != b.material)
            return InstanceID(a.material) < InstanceID(b.material);
        // Same shader and material: the caller must go on to its next criterion.
        decided = false;
        return false;
    };
    // std::sort needs a strict ordering, so each criterion decides only when the two values
    // differ, and otherwise passes on to the next.
    auto before = [&](const ForwardPassEntry& a, const ForwardPassEntry& b) {
        const RenderQueueEntry& ea = queue[a.object];
        const RenderQueueEntry& eb = queue[b.object];
        if (ea.queue != eb.queue)
            return ea.queue < eb.queue;
        // Blended surfaces depend on drawing order, so distance comes before state for them.
        // Opaque ones use it near the end, in the opposite direction, where it cannot break up
        // equal state.
        if (!opaque && ea.sortDistance != eb.sortDistance)
            return ea.sortDistance < eb.sortDistance;
        // Two entries of one object agree on all that is compared before this, so its first pass
        // comes ahead of its others. In an opaque queue value, the first passes of all objects
        // come before any later pass.
        const bool fa = a.word & kForwardPassFirstOfObject, fb = b.word & kForwardPassFirstOfObject;
        if (fa != fb)
            return fa;
        if (ea.lightmapIndex != eb.lightmapIndex)
            return ea.lightmapIndex < eb.lightmapIndex;
        // Descending order puts the static batches ahead of the renderers with index 0, which
        // belong to none.
        if (ea.staticBatchIndex != eb.staticBatchIndex)
            return ea.staticBatchIndex > eb.staticBatchIndex;
        // Both indices are equal by now, so testing one of them is enough.
        if (ea.staticBatchIndex == 0 && ea.materialIndex != eb.materialIndex)
            return ea.materialIndex < eb.materialIndex;
        bool decided;
        const bool state = stateBefore(ea, eb, decided);
        if (decided)
            return state;
        if (a.PassIndex() != b.PassIndex())
            return a.PassIndex() < b.PassIndex();
        if (opaque && ea.sortDistance != eb.sortDistance)
            return ea.sortDistance > eb.sortDistance;
        // Queue position settles full ties and keeps the order the same from run to run. Passes of
        // one object have already been separated by pass index.
        return a.object < b.object;
    };
    std::sort(m_Passes.begin(), m_Passes.end(), before);
}

void ForwardRenderLoop::Draw(bool sRGBWrite)
{
    GfxDevice& device = GetGfxDevice();
    RenderLoop& loop = *m_Loop;
    ResetShadowKeywords();
    device.SetViewMatrix(loop.worldToCamera);
    device.SetSRGBWrite(sRGBWrite);
    RenderManager* manager = GetRenderManagerPtr();
    static const std::multimap<int, Renderable*> kNone;
    RenderableWalker renderables(manager ? manager->GetRenderables() : kNone, loop.queueStart, loop.queueEnd);
    const RenderSettings* settings = GetRenderSettingsPtr();
    const LightmapSettings* lightmaps = GetLightmapSettings();

    ForwardBatchKey previous;
    int currentQueue = loop.queueStart;
    int batchCount = 0;
    const ShaderLang::ChannelAssigns* channels = nullptr;
    for (const ForwardPassEntry& pass : m_Passes)
    {
        const RenderQueueEntry& entry = (*m_Queue)[pass.object];
        const ForwardObjectData& object = m_Objects[pass.object];
        const ForwardLightRecord& record = GetLightRecord(pass.object);
        const VisibleNode& node = *entry.node;
        BaseRenderer& renderer = *node.renderer;
        // Renderables placed between two queue values are drawn here. The waiting batch belongs to
        // the lower value, so it must go out before them.
        if (entry.queue > currentQueue)
        {
            m_Batch.Flush();
            renderables.DrawUpTo(entry.queue);
            currentQueue = entry.queue;
            batchCount = 0;
        }
        const int scaleType = node.transformInfo.transformType;
        const int lightMode = pass.LightMode();
        ForwardBatchKey key;
        key.rendererKind = renderer.GetRendererType();
        key.scaleType = scaleType;
        key.invScale = object.invScale;
        key.lodFade = object.lodFade;
        key.material = entry.material;
        key.shader = entry.shader;
        key.subShader = object.subShader;
        key.lightMode = lightMode;
        key.pass = pass.PassIndex();
        key.lights = &record;
        key.lightmapIndex = entry.lightmapIndex;
        key.lightmapST = GetRendererLightmapST(renderer);
        // Three cases end a batch: an object outside the static batches with several passes, an
        // additive pass, which is drawn light by light, and any difference in the key. The flush
        // comes before the new state is set, because the waiting draws still need the old one.
        if ((renderer.GetStaticBatchIndex() == 0 && (pass.word & kForwardPassObjectHasSeveral)) ||
            lightMode == ShaderLang::kLightModeForwardAdd || !(key == previous))
        {
            m_Batch.Flush();
            previous = key;
            batchCount = 0;
        }
        else
            ++batchCount;

        if (settings)
            settings->SetupAmbient();
        // Placed after the flush above, so a finished batch is not drawn with the next object's
        // scale and fade.
        SetupObjectScaleAndLODFade(device, object.lodFade, object.invScale);

        // Batched draws would not see a renderer's own values: such a
        // renderer is set up and drawn on its own.
        const bool ownValues = renderer.GetCustomProperties() != nullptr;
        if (ownValues)
        {
            m_Batch.Flush();
            // No entry has a null material past this point in its key, so the next draw cannot
            // match and sets up its pass afresh instead of inheriting this renderer's values.
            previous.material = nullptr;
            batchCount = 0;
            renderer.ApplyCustomProperties(*entry.material, entry.shader, pass.PassIndex());
        }

        if (lightMode == ShaderLang::kLightModeForwardAdd)
        {
            const Light* const* pixelLights = record.GetLights();
            // One draw for each pixel light, with the pass set again after each light's set-up.
            // Only the last light is faded: with three lights the first two get 1 and the third
            // gets lastPixelLightFade.
            for (int i = 0; i < record.pixelLightCount; ++i)
            {
                const bool last = i == record.pixelLightCount - 1;
                SetupForwardAddLight(*pixelLights[i], last ? record.lastPixelLightFade : 1.0f);
                const ShaderLang::ChannelAssigns* add =
                    entry.material->SetPassWithShader(pass.PassIndex(), entry.shader, object.subShader);
                if (!add)
                    continue;
                ApplyObjectMatrix(node, scaleType);
                renderer.Render(entry.subsetIndex, *add);
            }
            // The pass set last belongs to one light, so its channels must not be reused. The
            // stored key has the additive mode, so a following base pass differs from it and is
            // set up anew.
            channels = nullptr;
            continue;
        }

        if (batchCount == 0)
        {
            const float* st = &key.lightmapST.x;
            switch (lightMode)
            {
            // This mode takes no lighting: the device lights are switched off and the spherical
            // harmonics set to zero, so nothing remains from an earlier lit pass.
            case ShaderLang::kLightModeAlways:
                device.DisableLights(0);
                SetSphericalHarmonicsConstants(kNoFadeSH);
                if (lightmaps)
                    lightmaps->SetupObjectLightmaps(entry.lightmapIndex, st, false);
                break;
            case ShaderLang::kLightModeForwardBase:
                // Clears the matrix left by the last object drawn, so the lights are not set up
                // under it. Each draw brings its own world matrix later.
                device.SetWorldMatrix(Matrix4x4f::identity);
                SetupForwardBaseLights(record);
                if (lightmaps)
                    lightmaps->SetupObjectLightmaps(entry.lightmapIndex, st, false);
                break;
            default: // the vertex modes of a fallback subshader
                device.SetWorldMatrix(Matrix4x4f::identity);
                if (lightmaps)
                    lightmaps->SetupObjectLightmaps(entry.lightmapIndex, st, true);
                // Vertex lights follow the pixel lights in the record: with one pixel light and
                // three vertex lights they start at element 1.
                SetupVertexLights(record.vertexLightCount, record.GetLights() + record.pixelLightCount);
                break;
            }
            // Kept for the draws that follow with the same key, which skip this whole block. A
            // null result therefore leaves those out too.
            channels = entry.material->SetPassWithShader(pass.PassIndex(), entry.shader, object.subShader);
        }
        if (channels)
            m_Batch.Add(&renderer, entry.subsetIndex, channels, node, scaleType);
        // Sends the draw out while the renderer's own values are still in place, before another
        // object can join it.
        if (ownValues)
            m_Batch.Flush();
    }
    // The last batch has no later entry to flush it, and it must be drawn before the keywords are
    // reset and the remaining renderables follow.
    m_Batch.Flush();
    ResetShadowKeywords();
    renderables.DrawRest();
    device.SetSRGBWrite(false);
    // Renderables may have changed the view matrix, so the loop's own is put back for whatever
    // draws next.
    device.SetViewMatrix(loop.worldToCamera);
}

// Writes are converted to sRGB only in linear rendering, and then only when there is no target
// texture or the target is marked for sRGB. A linear camera drawing into a texture without that
// mark gets no conversion.
void RenderForwardQueue(ForwardRenderLoop& self, RenderLoop& loop, RenderQueue& queue, bool opaque, bool linear)
{
    self.Prepare(loop, queue, ReadForwardRunSettings(linear));
    self.Sort(opaque);
    const RenderTexture* target = loop.camera ? loop.camera->GetCurrentTargetTexture() : nullptr;
    self.Draw(linear && (!target || target->GetSRGBReadWrite()));
}
