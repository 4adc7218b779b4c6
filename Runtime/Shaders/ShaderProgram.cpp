/*
 * Builds shader variants, holds them per program and picks the one to use for the current
 * keywords. A variant gets its parameter records first and its GPU program second, then goes to a
 * Program, which owns it from then on and may destroy it at once. The global keyword mask is the
 * shared state: changing it notifies nobody, and a Program notices by comparing it with the mask
 * of its last match.
 */
#include "Runtime/Shaders/ShaderProgram.h"

#include <bit>

#include "External/shaderlang/Library/parsermodel.h"
#include "External/shaderlang/Library/shaderglobals.h"
#include "Runtime/GfxDevice/GfxDevice.h"

SubProgram::SubProgram(const ShaderLang::ParserProgram& parsed, ShaderErrors& errors)
{
    // The device receives this object while it is still being constructed, and GetParams
    // dereferences the slots unchecked, so the slots must point at records first. Without a device
    // the GPU program stays null and IsUsable is false.
    SetupParameterRecords(false);
    if (IsGfxDevice())
        m_GpuProgram.reset(GetGfxDevice().CreateGpuProgram(this, parsed.source, errors));
}

SubProgram::SubProgram(GpuProgram* program) : m_GpuProgram(program)
{
    SetupParameterRecords(false);
}

SubProgram::~SubProgram() = default;

void SubProgram::SetupParameterRecords(bool separate)
{
    // Record 0 survives a change either way; going from four to one frees records 1 to 3, so
    // references taken from those slots end here.
    m_Records.resize(separate ? 4 : 1);
    for (auto& record : m_Records)
    {
        if (!record)
            record = std::make_unique<GpuProgramParameters>();
    }
    for (int slot = 0; slot < 4; ++slot)
        m_Slots[slot] = m_Records[separate ? slot : 0].get();
}

namespace
{
// The texgen rule of fixed-function stages: object-linear coordinates need
// nothing, reflections and sphere maps read the normal, everything else
// reads texture coordinate set 0 into the stage's own target.
void BindStageChannel(ShaderLang::ChannelAssigns& channels, int texGen, int stage)
{
    switch (texGen)
    {
    case kTexGenObject:
        break;
    case kTexGenSphereMap:
    case kTexGenCubeReflect:
    case kTexGenCubeNormal:
        channels.Bind(kShaderChannelNormal, 3);
        break;
    default:
        channels.Bind(kShaderChannelTexCoord0, stage + 5);
        break;
    }
}
} // namespace

void SubProgram::BindTextureChannels(ShaderLang::ChannelAssigns& channels, const ShaderLang::PropertySheet* sheet) const
{
    const auto& textures = m_Slots[0]->GetTextures();
    for (size_t i = 0; i < textures.size(); ++i)
        BindStageChannel(channels, ShaderLang::GetTexturePropertyInfo(sheet, textures[i].name).texGen,
                         static_cast<int>(i));
}

namespace ShaderLang
{
void BindTexGenChannel(ChannelAssigns& channels, int texGen, int stage)
{
    BindStageChannel(channels, texGen, stage);
}

namespace
{
ShaderKeywordMask s_GlobalKeywordMask = 0;
} // namespace

ShaderKeywordMask GetGlobalKeywordMask()
{
    return s_GlobalKeywordMask;
}

void SetGlobalKeywordMask(ShaderKeywordMask mask)
{
    s_GlobalKeywordMask = mask;
}

void SetGlobalKeyword(int keyword, bool on)
{
    const ShaderKeywordMask mask = GetGlobalKeywordMask();
    SetGlobalKeywordMask(on ? mask | ShaderKeyword::MaskOf(keyword) : mask & ~ShaderKeyword::MaskOf(keyword));
}

int ScoreVariant(ShaderKeywordMask current, ShaderKeywordMask variant)
{
    // With current 0b0011, variant 0b0001 scores 1, the empty variant 0, and variant 0b0101 scores
    // 1 - 16 = -15: a keyword that is not set costs far more than leaving out one that is.
    return std::popcount(current & variant) - 16 * std::popcount(variant & ~current);
}

Program::Program(int variantCount)
{
    // A negative count would turn into a huge size_t and make reserve throw.
    m_SubPrograms.reserve(variantCount > 0 ? variantCount : 0);
    m_KeywordMasks.reserve(variantCount > 0 ? variantCount : 0);
}

Program::~Program()
{
    for (SubProgram* subProgram : m_SubPrograms)
    {
        // The device is told first, while the pointer still names a live variant.
        if (IsGfxDevice())
            GetGfxDevice().DestroySubProgram(subProgram);
        delete subProgram;
    }
}

void Program::AddSubProgram(SubProgram* subProgram, ShaderKeywordMask mask)
{
    if (!subProgram)
        return;
    // Set even when the variant is refused below; together with the rejection flag that makes
    // IsUsable false for the whole program, although variants already accepted stay in the list.
    m_HasSubPrograms = true;
    const bool anyRenderer = IsGfxDevice() && GetGfxDevice().GetRenderer() == 4;
    if (subProgram->IsUsable() || anyRenderer)
    {
        m_SubPrograms.push_back(subProgram);
        m_KeywordMasks.push_back(mask);
        return;
    }
    m_HadRejections = true;
    if (IsGfxDevice())
        GetGfxDevice().DestroySubProgram(subProgram);
    delete subProgram;
}

SubProgram* Program::GetMatchingSubProgram(ShaderKeywordMask current)
{
    if (m_CachedIndex >= 0 && m_CachedMask == current)
        return m_SubPrograms[m_CachedIndex];
    ++m_ScoringCount;
    int best = -1;
    int bestScore = 0;
    for (size_t i = 0; i < m_SubPrograms.size(); ++i)
    {
        const int score = ScoreVariant(current, m_KeywordMasks[i]);
        // The first variant is taken whatever its score, so a program with variants does not yield
        // null here; on a tie the one added earlier stays.
        if (best < 0 || score > bestScore)
        {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    m_CachedMask = current;
    m_CachedIndex = best;
    return best >= 0 ? m_SubPrograms[best] : nullptr;
}

void Program::ComputeShadowVariants()
{
    static const ShaderKeywordMask kShadowKeywords = ShaderKeyword::MaskOf(ShaderKeyword::Create("SHADOWS_DEPTH")) |
                                                     ShaderKeyword::MaskOf(ShaderKeyword::Create("SHADOWS_CUBE")) |
                                                     ShaderKeyword::MaskOf(ShaderKeyword::Create("SHADOWS_SCREEN"));
    m_HasShadowVariants = false;
    for (ShaderKeywordMask mask : m_KeywordMasks)
        m_HasShadowVariants |= (mask & kShadowKeywords) != 0;
}

uint32_t Program::GetChannelMask()
{
    // Refreshes the shadow flag as a side effect, so HasShadowVariants is up to date once
    // ShaderState::SetProgram has taken the channel mask.
    ComputeShadowVariants();
    uint32_t mask = 0;
    for (SubProgram* subProgram : m_SubPrograms)
        mask |= subProgram->GetChannels().sourceMask;
    return mask;
}
} // namespace ShaderLang
