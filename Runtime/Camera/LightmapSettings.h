#pragma once
// The level's baked lightmaps (level manager slot 21): pairs of lightmap
// textures renderers index with their lightmap index, how they were baked,
// and the level's light probe asset. Before a renderer's pass the render
// loops ask SetupObjectLightmaps for the lightmap keywords and the lightmap
// textures, tiling and texture matrix in the built-in shader parameters.
// An additive level load appends its lightmaps, up to 254 in all.
//
// Main thread only.

#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Serialize/SerializeTraits.h"

class Texture2D;

constexpr int kMaxLightmaps = 254;

struct LightmapData
{
    ORVEX_DECLARE_SERIALIZE(LightmapData)
    PPtr<Texture2D> m_Lightmap;
    PPtr<Texture2D> m_IndirectLightmap;
    // Not serialized; nothing sets it, so it stays null.
    PPtr<Texture2D> m_ThirdLightmap;
};

// The device textures of one lightmap entry; 0 where a reference is null.
struct LightmapTextures
{
    TextureID lightmap;
    TextureID indirect;
    TextureID third;
};

class LightmapSettings : public LevelGameManager
{
    ORVEX_DECLARE_OBJECT(LightmapSettings, LevelGameManager, 157)
public:
    LightmapSettings(MemoryLabel label, ObjectCreationMode mode);
    ~LightmapSettings() override;

    // Registers the four lightmap keywords.
    static void InitializeClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnAfterLoad(int mode) override;

    // The level's light probes. No asset class holds them in this build:
    // the arrays live here, filled by whoever has them (tests).
    LightProbes* GetLightProbes() const { return &m_LightProbeData; }
    // Three zeros for an index past the table.
    LightmapTextures GetLightmapData(int index) const;
    // Keywords and built-in parameters for a renderer's lightmap; false (and
    // the "off" keywords) when the index names no lightmap texture.
    bool SetupObjectLightmaps(int lightmapIndex, const float tilingOffset[4], bool setMatrix) const;
    // Appends what fits below 254 lightmaps and rebuilds the table.
    void AppendLightmaps(const std::vector<LightmapData>& more);

    const std::vector<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    void SetLightmaps(const std::vector<LightmapData>& lightmaps);
    int GetLightmapsMode() const { return m_LightmapsMode; }
    void SetLightmapsMode(int mode) { m_LightmapsMode = mode; }

private:
    template <class TransferFunction>
    void TransferLightmapList(TransferFunction& transfer);
    void RebuildTable();

    std::vector<LightmapTextures> m_Table;
    PPtr<Object> m_LightProbes;
    mutable LightProbes m_LightProbeData;
    std::vector<LightmapData> m_Lightmaps;
    int m_LightmapsMode = 1;
    int m_BakedColorSpace = 0;
    bool m_UseDualLightmapsInForward = false;
};

// The manager in slot 21; null while the level has none.
LightmapSettings* GetLightmapSettings();

// Every renderer among the objects (instance IDs) whose lightmap index names
// a lightmap gets the offset added; an index pushed past the last lightmap
// slot becomes 254 (no lightmap) rather than wrapping in its byte.
void ShiftLightmapIndices(const std::vector<int>& objects, int offset);
