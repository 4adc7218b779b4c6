#pragma once
// Draws one render queue with fixed-function vertex lights: each entry
// uses its shader's vertex subshader (or the lightmapped one), its passes
// are sorted, and consecutive passes with the same key share one set-up.

#include <cstdint>

#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "math/Vector4.h"

// Bits of a pass entry's word beside the pass index (bits 0-7).
constexpr uint32_t kPassFirstOfObject = 1u << 16;
constexpr uint32_t kPassObjectHasSeveral = 1u << 17;

struct VertexLitObject
{
    float invScale = 1.0f;
    float lodFade = 0.0f;
    int subShader = -1;
    VertexLightRecord lights;
};

struct VertexLitPass
{
    int object = 0;
    uint32_t word = 0;
    int PassIndex() const { return static_cast<int>(word & 0xff); }
};

// A pass with the fields of its queue entry that the sort orders by,
// packed into words that compare in the order's sense.
struct VertexLitSortKey
{
    uint64_t words[4];
    VertexLitPass pass;
};

// What decides whether two consecutive passes can share their set-up.
struct VertexBatchKey
{
    int rendererKind = -1;
    int scaleType = -1;
    float invScale = 0.0f;
    float lodFade = 0.0f;
    const void* material = nullptr;
    const void* shader = nullptr;
    int subShader = -1;
    int pass = -1;
    const VertexLightRecord* lights = nullptr;
    int lightmapIndex = -1;
    Vector4f lightmapST{0.0f, 0.0f, 0.0f, 0.0f};

    bool operator==(const VertexBatchKey& other) const;
};

// The light mode rule of this loop: "ALWAYS" and "VERTEX" unlightmapped, the
// lightmap modes lightmapped; required options must all be present.
bool IsVertexPassUsed(uint32_t options, uint32_t requiredOptions, int lightMode, bool lightmapped,
                      bool rgbmLightmaps);

class VertexLitRenderLoop
{
public:
    VertexLitRenderLoop();
    const dynamic_array<VertexLitPass>& GetPasses() const { return m_Passes; }
    const dynamic_array<VertexLitObject>& GetObjects() const { return m_Objects; }

private:
    friend void RenderVertexLitQueue(VertexLitRenderLoop&, RenderLoop&, RenderQueue&, bool, bool);
    void Prepare(RenderLoop& loop, RenderQueue& queue);
    void Sort(bool opaque);
    void Draw(bool sRGBWrite);

    RenderLoop* m_Loop = nullptr;
    RenderQueue* m_Queue = nullptr;
    dynamic_array<VertexLitObject> m_Objects;
    dynamic_array<VertexLitPass> m_Passes;
    dynamic_array<VertexLitSortKey> m_SortKeys;
    dynamic_array<VertexLitSortKey> m_SortScratch;
    // The passes used of the subshader of the current run of entries.
    dynamic_array<int> m_UsedPasses;
    // Light selection's working list, reused for every object.
    dynamic_array<LightImportance> m_LightScratch;
    BatchRenderer m_Batch;
};

void RenderVertexLitQueue(VertexLitRenderLoop& self, RenderLoop& loop, RenderQueue& queue, bool opaque, bool linear);
