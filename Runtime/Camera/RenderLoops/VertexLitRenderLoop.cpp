#include "Runtime/Camera/RenderLoops/VertexLitRenderLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureCombinersGLES.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
constexpr int kMaxPassesCounted = 2;

bool SameLights(const VertexLightRecord* a, const VertexLightRecord* b)
{
    if (!a || !b || a->count != b->count)
        return false;
    return std::equal(a->lights, a->lights + a->count, b->lights);
}

ShaderLang::SubShader* VertexSubShader(Shader* shader, bool lightmapped, int& index)
{
    index = -1;
    ShaderLang::IntShader* runtime = shader ? shader->GetShaderLabShader() : nullptr;
    if (!runtime)
        return nullptr;
    index = runtime->GetSubShaderForGroup(lightmapped ? ShaderLang::kGroupVertexLightmap : ShaderLang::kGroupVertex);
    return index >= 0 ? &runtime->GetSubShader(index) : nullptr;
}
} // namespace

bool VertexBatchKey::operator==(const VertexBatchKey& other) const
{
    return rendererKind == other.rendererKind && scaleType == other.scaleType && material == other.material &&
           shader == other.shader && SameLights(lights, other.lights) && subShader == other.subShader &&
           pass == other.pass && std::fabs(invScale - other.invScale) < 0.000001f &&
           std::fabs(lodFade - other.lodFade) < 0.0625f && lightmapIndex == other.lightmapIndex &&
           std::memcmp(&lightmapST, &other.lightmapST, sizeof(lightmapST)) == 0;
}

bool IsVertexPassUsed(uint32_t options, uint32_t requiredOptions, int lightMode, bool lightmapped,
                      bool rgbmLightmaps)
{
    if ((options & requiredOptions) != requiredOptions)
        return false;
    switch (lightMode)
    {
    case ShaderLang::kLightModeAlways: return true;
    case ShaderLang::kLightModeVertex: return !lightmapped;
    case ShaderLang::kLightModeVertexLM: return lightmapped && !rgbmLightmaps;
    case ShaderLang::kLightModeVertexLMRGBM: return lightmapped && rgbmLightmaps;
    default: return false;
    }
}

VertexLitRenderLoop::VertexLitRenderLoop()
{
    m_Objects.reserve(256);
}

void VertexLitRenderLoop::Prepare(RenderLoop& loop, RenderQueue& queue)
{
    GetGfxDevice().ResetPassState();
    m_Loop = &loop;
    m_Queue = &queue;
    m_Objects.resize_uninitialized(0);
    m_Passes.resize_uninitialized(0);
    RenderSettings* settings = GetRenderSettingsPtr();
    const LightmapSettings* lightmaps = GetLightmapSettings();
    // Entries in a row mostly share a shader: its subshader for the entry and
    // the passes used of it are worked out once for the run.
    bool known = false;
    Shader* knownShader = nullptr;
    bool knownLightmapped = false;
    int knownSubShader = -1;
    bool knownHasSubShader = false;
    uint32_t knownMulti = 0;
    for (size_t n = 0; n < queue.size(); ++n)
    {
        const RenderQueueEntry& entry = queue[n];
        m_Objects.push_back(VertexLitObject());
        VertexLitObject& object = m_Objects.back();
        const bool lightmapped = lightmaps && lightmaps->GetLightmapData(entry.lightmapIndex).lightmap.IsValid();
        if (!known || entry.shader != knownShader || lightmapped != knownLightmapped)
        {
            known = true;
            knownShader = entry.shader;
            knownLightmapped = lightmapped;
            ShaderLang::SubShader* subShader = VertexSubShader(entry.shader, lightmapped, knownSubShader);
            knownHasSubShader = subShader != nullptr;
            m_UsedPasses.resize_uninitialized(0);
            for (int k = 0; subShader && k < subShader->GetPassCount(); ++k)
            {
                const ShaderLang::Pass& pass = *subShader->GetPass(k);
                if (IsVertexPassUsed(0, pass.lightModeAndOptions & 0xffff, pass.GetLightMode(), lightmapped, false))
                    m_UsedPasses.push_back(k);
            }
            knownMulti = m_UsedPasses.size() >= kMaxPassesCounted ? kPassObjectHasSeveral : 0;
        }
        object.subShader = knownSubShader;
        object.invScale = entry.node->transformInfo.invScale;
        object.lodFade = entry.node->lodFade;
        if (!knownHasSubShader)
            continue;
        if (settings)
            object.lights = settings->GetLightManager().BuildVertexLightRecord(
                entry.node->transformInfo, entry.node->renderer->GetLayer(), lightmapped, m_LightScratch);
        for (size_t j = 0; j < m_UsedPasses.size(); ++j)
        {
            const uint32_t first = j == 0 ? kPassFirstOfObject : 0;
            m_Passes.push_back({static_cast<int>(n), static_cast<uint32_t>(m_UsedPasses[j]) | knownMulti | first});
        }
    }
}

namespace
{
// Signed numbers and floats as unsigned words in the same order.
uint64_t OrderedWord(int32_t value)
{
    return static_cast<uint32_t>(value) ^ 0x80000000u;
}

uint64_t OrderedWord(float value)
{
    // -0 and 0 compare equal, so they get one word.
    const float normalized = value + 0.0f;
    uint32_t bits;
    std::memcpy(&bits, &normalized, sizeof(bits));
    return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}
} // namespace

namespace
{
bool KeyBefore(const VertexLitSortKey& a, const VertexLitSortKey& b)
{
    if (a.words[0] != b.words[0])
        return a.words[0] < b.words[0];
    if (a.words[1] != b.words[1])
        return a.words[1] < b.words[1];
    if (a.words[2] != b.words[2])
        return a.words[2] < b.words[2];
    return a.words[3] < b.words[3];
}

// Below this many passes a comparison sort costs less than the byte passes.
constexpr size_t kRadixSortMinimum = 64;

// The keys, given in ascending object order, in ascending order of their
// four words. Every key holds its object and pass, so no two are equal and
// any sort gives the one order; a long list is sorted a byte at a time,
// least significant first, skipping the bytes that are the same in every key
// (most of them in a frame of one material: only the distance and the
// object index differ).
void SortKeys(dynamic_array<VertexLitSortKey>& keys, dynamic_array<VertexLitSortKey>& scratch)
{
    const size_t count = keys.size();
    if (count < kRadixSortMinimum)
    {
        std::sort(keys.begin(), keys.end(), KeyBefore);
        return;
    }
    uint64_t varying[4] = {0, 0, 0, 0};
    const VertexLitSortKey& first = keys[0];
    for (const VertexLitSortKey& key : keys)
    {
        for (int w = 0; w < 4; ++w)
            varying[w] |= key.words[w] ^ first.words[w];
    }
    // The object index, the last word's low half, decides only between keys
    // equal in everything else; the keys come in ascending object order and
    // every byte pass keeps the order of equal bytes, so such keys already
    // come out in object order without passes over those bytes.
    varying[3] &= ~uint64_t{0xffffffffu};
    scratch.resize_uninitialized(count);
    VertexLitSortKey* from = keys.data();
    VertexLitSortKey* to = scratch.data();
    for (int w = 3; w >= 0; --w)
    {
        for (int shift = 0; shift < 64; shift += 8)
        {
            if (((varying[w] >> shift) & 0xff) == 0)
                continue;
            uint32_t starts[256] = {};
            for (size_t i = 0; i < count; ++i)
                ++starts[(from[i].words[w] >> shift) & 0xff];
            uint32_t total = 0;
            for (uint32_t& start : starts)
            {
                const uint32_t n = start;
                start = total;
                total += n;
            }
            for (size_t i = 0; i < count; ++i)
                to[starts[(from[i].words[w] >> shift) & 0xff]++] = from[i];
            std::swap(from, to);
        }
    }
    if (from != keys.data())
        std::copy(from, from + count, keys.data());
}
} // namespace

void VertexLitRenderLoop::Sort(bool opaque)
{
    // The order's fields, read from the queue entries and materials once and
    // packed into four words compared in turn, most significant first:
    //   opaque:      queue | not first | lightmap; static batch | material index;
    //                material ID | pass; nearer first | object
    //   transparent: queue | farther first; not first | lightmap | static batch;
    //                material index | material ID | pass; object
    // Lightmap and material indices are 16-bit and pass indices 8-bit, so
    // every field keeps its place; the material index counts only where the
    // static batch index is 0, and equal material IDs are one material.
    const RenderQueue& queue = *m_Queue;
    m_SortKeys.resize_uninitialized(m_Passes.size());
    for (size_t i = 0; i < m_Passes.size(); ++i)
    {
        const VertexLitPass& pass = m_Passes[i];
        const RenderQueueEntry& entry = queue[pass.object];
        const uint64_t queueWord = OrderedWord(static_cast<int32_t>(entry.queue));
        const uint64_t notFirst = (pass.word & kPassFirstOfObject) ? 0 : 1;
        const uint64_t lightmap = entry.lightmapIndex & 0xffffu;
        const uint64_t staticBatch = OrderedWord(entry.staticBatchIndex);
        const uint64_t materialIndex = entry.staticBatchIndex == 0 ? entry.materialIndex : 0;
        const uint64_t materialID = OrderedWord(entry.material->GetInstanceID());
        const uint64_t passIndex = static_cast<uint64_t>(pass.PassIndex());
        const uint64_t distance = OrderedWord(entry.sortDistance);
        const uint64_t object = static_cast<uint32_t>(pass.object);
        VertexLitSortKey& key = m_SortKeys[i];
        if (opaque)
        {
            key.words[0] = queueWord << 32 | notFirst << 16 | lightmap;
            key.words[1] = staticBatch << 32 | materialIndex;
            key.words[2] = materialID << 8 | passIndex;
            key.words[3] = (0xffffffffu - distance) << 32 | object;
        }
        else
        {
            key.words[0] = queueWord << 32 | distance;
            key.words[1] = notFirst << 48 | lightmap << 32 | staticBatch;
            key.words[2] = materialIndex << 40 | materialID << 8 | passIndex;
            key.words[3] = object;
        }
        key.pass = pass;
    }
    SortKeys(m_SortKeys, m_SortScratch);
    for (size_t i = 0; i < m_SortKeys.size(); ++i)
        m_Passes[i] = m_SortKeys[i].pass;
}

void VertexLitRenderLoop::Draw(bool sRGBWrite)
{
    GfxDevice& device = GetGfxDevice();
    RenderLoop& loop = *m_Loop;
    device.SetViewMatrix(loop.worldToCamera);
    device.SetSRGBWrite(sRGBWrite);
    EnableCombinerCache();
    RenderManager* manager = GetRenderManagerPtr();
    static const std::multimap<int, Renderable*> kNone;
    RenderableWalker renderables(manager ? manager->GetRenderables() : kNone, loop.queueStart, loop.queueEnd);
    const RenderSettings* settings = GetRenderSettingsPtr();

    VertexBatchKey previous;
    int currentQueue = loop.queueStart;
    int batchCount = 0;
    // Only the ambient set-up below changes the device's ambient: set once,
    // it holds until registered renderables draw in between.
    bool ambientSet = false;
    const ShaderLang::ChannelAssigns* channels = nullptr;
    for (const VertexLitPass& pass : m_Passes)
    {
        const RenderQueueEntry& entry = (*m_Queue)[pass.object];
        const VertexLitObject& object = m_Objects[pass.object];
        BaseRenderer& renderer = *entry.node->renderer;
        if (entry.queue > currentQueue)
        {
            m_Batch.Flush();
            DisableCombinerCache();
            renderables.DrawUpTo(entry.queue);
            EnableCombinerCache();
            currentQueue = entry.queue;
            batchCount = 0;
            ambientSet = false;
        }
        const int scaleType = entry.node->transformInfo.transformType;
        VertexBatchKey key;
        key.rendererKind = renderer.GetRendererType();
        key.scaleType = scaleType;
        key.invScale = object.invScale;
        key.lodFade = object.lodFade;
        key.material = entry.material;
        key.shader = entry.shader;
        key.subShader = object.subShader;
        key.pass = pass.PassIndex();
        key.lights = &object.lights;
        key.lightmapIndex = entry.lightmapIndex;
        key.lightmapST = renderer.GetLightmapTilingOffset();
        if (key.lightmapIndex != previous.lightmapIndex)
            device.ResetPassState();
        if ((renderer.GetStaticBatchIndex() == 0 && (pass.word & kPassObjectHasSeveral)) || !(key == previous))
        {
            m_Batch.Flush();
            previous = key;
            batchCount = 0;
        }
        else
            ++batchCount;

        if (settings && !ambientSet)
        {
            settings->SetupAmbient();
            ambientSet = true;
        }
        device.SetInverseScale(object.invScale);

        // Batched draws would not see a renderer's own values: such a
        // renderer is set up and drawn on its own.
        const bool ownValues = renderer.GetCustomProperties() != nullptr;
        if (ownValues)
        {
            m_Batch.Flush();
            previous.material = nullptr;
            batchCount = 0;
            renderer.ApplyCustomProperties(*entry.material, entry.shader, pass.PassIndex());
        }
        if (ownValues || batchCount == 0)
        {
            // A batch never spans two lightmaps or tilings (they are part of its key).
            if (const LightmapSettings* lightmaps = GetLightmapSettings())
                lightmaps->SetupObjectLightmaps(key.lightmapIndex, &key.lightmapST.x, true);
            // Light positions are given in world space; a pass joining the
            // batch sets none, and its draw loads its own matrix.
            device.SetWorldMatrix(Matrix4x4f::identity);
            SetupVertexLights(object.lights.count, object.lights.lights);
            channels = entry.material->SetPassWithShader(pass.PassIndex(), entry.shader, object.subShader);
        }
        if (channels)
            m_Batch.Add(&renderer, entry.subsetIndex, channels, *entry.node, scaleType);
        if (ownValues)
            m_Batch.Flush();
    }
    m_Batch.Flush();
    DisableCombinerCache();
    device.SetSRGBWrite(false);
    device.SetViewMatrix(loop.worldToCamera);
    renderables.DrawRest();
}

void RenderVertexLitQueue(VertexLitRenderLoop& self, RenderLoop& loop, RenderQueue& queue, bool opaque, bool linear)
{
    self.Prepare(loop, queue);
    self.Sort(opaque);
    const RenderTexture* target = loop.camera ? loop.camera->GetCurrentTargetTexture() : nullptr;
    self.Draw(linear && (!target || target->GetSRGBReadWrite()));
}
