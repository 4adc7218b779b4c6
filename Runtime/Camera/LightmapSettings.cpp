/*
 * Keeps the level's list of lightmap references beside a table of their texture IDs, and turns a
 * renderer's lightmap index into shader keywords and built-in parameters. Loading, SetLightmaps
 * and AppendLightmaps change the list and then call RebuildTable; SetupObjectLightmaps reads just
 * the table, through GetLightmapData. InitializeClass has to run before the first
 * SetupObjectLightmaps, because the keyword indices are -1 until then. ShiftLightmapIndices works
 * on renderers alone and leaves the list and the table as they are.
 */
#include "Runtime/Camera/LightmapSettings.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

#include "External/shaderlang/Library/shaderkeywords.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/ShaderProgram.h"

ORVEX_IMPLEMENT_OBJECT(LightmapSettings)

namespace
{
struct LightmapKeywords
{
    int lightmapOff = -1;
    int lightmapOn = -1;
    int directionalOff = -1;
    int directionalOn = -1;
};
LightmapKeywords s_Keywords;

// One keyword of each pair on, its twin off.
void SelectKeywords(bool lightmapped, bool directional)
{
    ShaderLang::SetGlobalKeyword(s_Keywords.lightmapOn, lightmapped);
    ShaderLang::SetGlobalKeyword(s_Keywords.lightmapOff, !lightmapped);
    // Directional counts only together with lightmapped: (false, true) still ends with the
    // directional pair off.
    ShaderLang::SetGlobalKeyword(s_Keywords.directionalOn, lightmapped && directional);
    ShaderLang::SetGlobalKeyword(s_Keywords.directionalOff, !(lightmapped && directional));
}

TextureID TextureIDOf(const PPtr<Texture2D>& reference)
{
    // Converted once and tested: a reference that yields null gives a default TextureID, which
    // SetupObjectLightmaps detects with IsValid.
    const Texture2D* texture = reference;
    return texture ? texture->GetTextureID() : TextureID();
}
} // namespace

template <class TransferFunction>
void LightmapData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Lightmap, "m_Lightmap");
    transfer.Transfer(m_IndirectLightmap, "m_IndirectLightmap");
}

LightmapSettings::LightmapSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

LightmapSettings::~LightmapSettings() = default;

void LightmapSettings::InitializeClass()
{
    s_Keywords.lightmapOff = ShaderKeyword::Create("LIGHTMAP_OFF");
    s_Keywords.lightmapOn = ShaderKeyword::Create("LIGHTMAP_ON");
    s_Keywords.directionalOff = ShaderKeyword::Create("DIRLIGHTMAP_OFF");
    s_Keywords.directionalOn = ShaderKeyword::Create("DIRLIGHTMAP_ON");
}

template <class TransferFunction>
void LightmapSettings::TransferLightmapList(TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, ReadTransfer>)
    {
        // A reader serving arrays from a resource image finds the list's
        // element count and image offset in its place. The entries hold
        // references, which an image cannot carry: the list stays empty, and
        // whatever the two words say is never used to size or find anything.
        if (transfer.HasSelectedResourceImage())
        {
            UInt32 count = 0;
            UInt32 offset = 0;
            transfer.Transfer(count, "ri_size");
            transfer.Transfer(offset, "ri_offset");
            transfer.ClearResourceImageSelection();
            // Entries from before this read would otherwise survive the early return.
            m_Lightmaps.clear();
            return;
        }
    }
    transfer.Transfer(m_Lightmaps, "m_Lightmaps");
}

template <class TransferFunction>
void LightmapSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LightProbes, "m_LightProbes");
    TransferLightmapList(transfer);
    transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
    transfer.Transfer(m_BakedColorSpace, "m_BakedColorSpace");
    transfer.Transfer(m_UseDualLightmapsInForward, "m_UseDualLightmapsInForward");
    transfer.Align();
}

void LightmapSettings::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    // Transfer fills m_Lightmaps but not the table, so lookups by index see the loaded lightmaps
    // only from here on.
    RebuildTable();
}

LightmapTextures LightmapSettings::GetLightmapData(int index) const
{
    // With three entries, indices 0 to 2 reach the table, while -1 and 3 give the empty result.
    return index >= 0 && static_cast<size_t>(index) < m_Table.size() ? m_Table[index] : LightmapTextures{};
}

bool LightmapSettings::SetupObjectLightmaps(int lightmapIndex, const float tilingOffset[4], bool setMatrix) const
{
    const LightmapTextures textures = GetLightmapData(lightmapIndex);
    // A bad index and an entry whose main texture is null end alike: "off" keywords, and the
    // built-in parameters keep their earlier values.
    if (!textures.lightmap.IsValid())
    {
        SelectKeywords(false, false);
        return false;
    }
    // Mode 2 alone turns the directional pair on; the default of 1 leaves it off.
    SelectKeywords(true, m_LightmapsMode == 2);
    BuiltinShaderParams& params = GetGfxDevice().GetBuiltinParamValues();
    const TextureID black = GetBlackTextureID();
    params.SetTextureParam(kShaderTexOrvexLightmap, {textures.lightmap, kTexDim2D});
    // Black fills a missing texture's slot, so the shader does not sample what an earlier object
    // left bound there.
    params.SetTextureParam(kShaderTexOrvexLightmapInd, {textures.indirect.IsValid() ? textures.indirect : black, kTexDim2D});
    params.SetTextureParam(kShaderTexOrvexLightmapThird, {textures.third.IsValid() ? textures.third : black, kTexDim2D});
    params.SetVectorParam(kShaderVecLightmapST, Vector4f(tilingOffset[0], tilingOffset[1], tilingOffset[2], tilingOffset[3]));
    if (setMatrix)
    {
        Matrix4x4f matrix;
        // Scale goes on the diagonal and offset in the fourth column, counted column by column:
        // {0.5, 0.5, 0.25, 0} puts 0.25 in element 12.
        matrix[0] = tilingOffset[0];
        matrix[5] = tilingOffset[1];
        matrix[12] = tilingOffset[2];
        matrix[13] = tilingOffset[3];
        params.SetMatrixParam(kShaderStoredMatLightmapMatrix, matrix);
    }
    return true;
}

void LightmapSettings::AppendLightmaps(const std::vector<LightmapData>& more)
{
    const int current = static_cast<int>(m_Lightmaps.size());
    int count = static_cast<int>(more.size());
    if (current + count > kMaxLightmaps)
    {
        char message[256];
        std::snprintf(message, sizeof(message),
                      "Can't append %i lightmaps, since that would exceed the %i lightmaps limit. Appending only %i "
                      "lightmaps. Objects that use lightmaps past that limit won't get proper lightmaps.",
                      count, kMaxLightmaps, kMaxLightmaps - current);
        ErrorString(message);
        // With 250 lightmaps present and 10 to add, 260 exceeds 254 and count becomes 4. The max
        // matters when the list is already longer than the limit: a negative count would put the
        // end of the inserted range before its start.
        count = std::max(0, kMaxLightmaps - current);
    }
    m_Lightmaps.insert(m_Lightmaps.end(), more.begin(), more.begin() + count);
    RebuildTable();
}

void LightmapSettings::SetLightmaps(const std::vector<LightmapData>& lightmaps)
{
    m_Lightmaps = lightmaps;
    RebuildTable();
}

void LightmapSettings::RebuildTable()
{
    m_Table.clear();
    m_Table.reserve(m_Lightmaps.size());
    // Entry i of the table belongs to entry i of the list. Null references get a row too, since
    // skipping one would shift every later index.
    for (const LightmapData& data : m_Lightmaps)
        m_Table.push_back({TextureIDOf(data.m_Lightmap), TextureIDOf(data.m_IndirectLightmap), TextureIDOf(data.m_ThirdLightmap)});
}

LightmapSettings* GetLightmapSettings()
{
    return static_cast<LightmapSettings*>(GetGlobalManagerPtr(kLightmapSettings));
}

void ShiftLightmapIndices(const std::vector<int>& objects, int offset)
{
    if (offset == 0)
        return;
    for (int instanceID : objects)
    {
        Object* object = Object::InstanceIDToLoadedObject(instanceID);
        // The list may mix kinds: IDs without an object and objects that are not renderers are
        // passed over. The class test must come before the static_cast, which checks nothing at
        // run time.
        if (!object || !object->IsDerivedFrom(Renderer::kClassID))
            continue;
        auto& renderer = static_cast<Renderer&>(*object);
        const int index = renderer.GetLightmapIndexInt();
        // Values outside this range name no lightmap, so adding the offset could turn them into a
        // real index.
        if (index < 0 || index >= kLightmapNotRendered)
            continue;
        // With an offset of 60, index 100 becomes 160, while 200 would give 260 and is stored as
        // 254.
        renderer.SetLightmapIndexInt(std::min(index + offset, static_cast<int>(kLightmapNotRendered)));
    }
}
