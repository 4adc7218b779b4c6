#pragma once
// Draws one render queue with per-pixel lights: each entry takes its
// shader's forward subshader (or, without one, its vertex subshader) and
// becomes the passes that will run: the base pass with the main light, the
// harmonics and four vertex lights, one additive pass per extra per-pixel
// light, and passes that need no light. The passes are sorted for few state
// changes (opaque) or for correct blending (transparent), and consecutive
// passes with the same key share one set-up through the batch renderer.
// No shadows are drawn: the shadow keywords stay "off".

#include <cstdint>

#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Utilities/MemoryBlock.h"
#include "math/Vector4.h"

class GfxDevice;

// Bits of a forward pass entry's word: the pass index in 0-7, the light
// mode in 8-15.
constexpr uint32_t kForwardPassFirstOfObject = 1u << 24;
constexpr uint32_t kForwardPassObjectHasSeveral = 1u << 25;

struct ForwardObjectData
{
    float invScale = 1.0f;
    float lodFade = 0.999f;
    uint32_t lightOffset = 0;
    int subShader = -1;
};

struct ForwardPassEntry
{
    int object = 0;
    uint32_t word = 0;
    int PassIndex() const { return static_cast<int>(word & 0xff); }
    int LightMode() const { return static_cast<int>((word >> 8) & 0xff); }
};

// What decides whether two consecutive passes can share their set-up.
struct ForwardBatchKey
{
    int rendererKind = -1;
    int scaleType = -1;
    float invScale = 0.0f;
    float lodFade = 0.0f;
    const void* material = nullptr;
    const void* shader = nullptr;
    int subShader = -1;
    int lightMode = 10;
    int pass = -1;
    const ForwardLightRecord* lights = nullptr;
    int lightmapIndex = -1;
    Vector4f lightmapST{0.0f, 0.0f, 0.0f, 0.0f};

    bool operator==(const ForwardBatchKey& other) const;
};

// What one run reads once from the quality level and the lightmaps.
struct ForwardRunSettings
{
    uint32_t options = 0;
    int pixelLightCount = 0;
    bool dualLightmaps = false;
    bool rgbmLightmaps = false;
    ColorRGBAf ambient{0.0f, 0.0f, 0.0f, 1.0f};
};

// The light mode rule of the forward loop (vertex-lit fallback or not);
// required options must all be present.
bool IsForwardPassUsed(uint32_t options, uint32_t requiredOptions, int lightMode, bool lightmapped,
                       bool rgbmLightmaps, bool vertexFallback, bool hasAddLights);
// "orvex_Scale" and the device's inverse scale; "ENABLE_LOD_FADE" unless the fade is 0.999.
void SetupObjectScaleAndLODFade(GfxDevice& device, float lodFade, float inverseScale);
// "SHADOWS_OFF" on, every other shadow keyword off.
void ResetShadowKeywords();
// (1, 1, 0, 0) for a statically batched renderer, else its own.
Vector4f GetRendererLightmapST(const BaseRenderer& renderer);
// Bit 0: the current quality level's soft vegetation.
uint32_t GetCurrentShaderOptions();
// Both OpenGL ES devices leave the capability off, so this is false here.
bool ComputeRGBMLightmapFlag();
// The run settings from the current quality level, render and lightmap settings.
ForwardRunSettings ReadForwardRunSettings(bool linear);

class ForwardRenderLoop
{
public:
    ForwardRenderLoop();

    // Steps of one run, public for tests: objects, light records and passes.
    void Prepare(RenderLoop& loop, RenderQueue& queue, const ForwardRunSettings& settings);
    void Sort(bool opaque);
    void Draw(bool sRGBWrite);

    const dynamic_array<ForwardPassEntry>& GetPasses() const { return m_Passes; }
    const dynamic_array<ForwardObjectData>& GetObjects() const { return m_Objects; }
    const ForwardLightRecord& GetLightRecord(int object) const
    {
        return *reinterpret_cast<const ForwardLightRecord*>(m_LightData.GetData() + m_Objects[object].lightOffset);
    }

private:
    RenderLoop* m_Loop = nullptr;
    RenderQueue* m_Queue = nullptr;
    dynamic_array<ForwardObjectData> m_Objects;
    MemoryBlock m_LightData{8192};
    dynamic_array<LightImportance> m_Scratch;
    dynamic_array<ForwardPassEntry> m_Passes;
    BatchRenderer m_Batch;
};

void RenderForwardQueue(ForwardRenderLoop& self, RenderLoop& loop, RenderQueue& queue, bool opaque, bool linear);
