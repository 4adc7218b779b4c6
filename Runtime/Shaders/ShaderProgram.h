#pragma once
// GPU program variants. A pass's vertex or fragment program is a Program: one
// compiled SubProgram per combination of shader keywords. When a pass is
// applied each program picks the variant that best matches the global
// keyword mask the render loops set; the last match is cached per program,
// so variants are scored only after the mask changed.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "External/shaderlang/Library/shaderkeywords.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Shaders/GpuProgram.h"
#include "Runtime/Threads/ThreadSharedObject.h"

class ShaderErrors;
namespace ShaderLang
{
struct ParserProgram;
class PropertySheet;
} // namespace ShaderLang

// One compiled variant. The device knows it by this name (GfxDevice::SetShaders).
class SubProgram
{
public:
    // The device compiles the GPU program from the record; it may ask for
    // separate parameter records (SetupParameterRecords).
    SubProgram(const ShaderLang::ParserProgram& parsed, ShaderErrors& errors);
    // For code that builds variants by hand (tests): takes the GPU program.
    explicit SubProgram(GpuProgram* program);
    ~SubProgram();
    SubProgram(const SubProgram&) = delete;
    SubProgram& operator=(const SubProgram&) = delete;

    // Four records (separate) or one shared by the four slots.
    void SetupParameterRecords(bool separate);
    GpuProgramParameters& GetParams(int slot) { return *m_Slots[slot]; }
    // The texgen rule of a pass's texture stages, over the first record's
    // texture parameters in list order.
    void BindTextureChannels(ShaderLang::ChannelAssigns& channels, const ShaderLang::PropertySheet* sheet) const;

    ShaderLang::ChannelAssigns& GetChannels() { return m_Channels; }
    const ShaderLang::ChannelAssigns& GetChannels() const { return m_Channels; }
    GpuProgram* GetGpuProgram() const { return m_GpuProgram.get(); }
    bool IsUsable() const { return m_GpuProgram && m_GpuProgram->IsSupported(); }

private:
    std::vector<std::unique_ptr<GpuProgramParameters>> m_Records;
    GpuProgramParameters* m_Slots[4] = {};
    ShaderLang::ChannelAssigns m_Channels;
    std::unique_ptr<GpuProgram> m_GpuProgram;
};

namespace ShaderLang
{
using SubProgram = ::SubProgram;

// The mask the render loops set for the frame; bit i is keyword index i.
ShaderKeywordMask GetGlobalKeywordMask();
void SetGlobalKeywordMask(ShaderKeywordMask mask);
// One keyword of the mask on or off.
void SetGlobalKeyword(int keyword, bool on);

// (bits of K in M) - 16 x (bits of M not in K).
int ScoreVariant(ShaderKeywordMask current, ShaderKeywordMask variant);

// A texture stage's channel under its texture's coordinate generation: none
// for object linear (2), the normal for sphere and cube maps (1, 4, 5), else
// texture coordinate set 0 into target stage + 5.
void BindTexGenChannel(ChannelAssigns& channels, int texGen, int stage);

class Program : public ThreadSharedObject
{
public:
    explicit Program(int variantCount);

    // A null variant is ignored; one whose GPU program is missing or
    // unusable is destroyed and counted as a rejection (kept on renderer 4).
    void AddSubProgram(SubProgram* subProgram, ShaderKeywordMask mask);
    // A variant the compiler refused before it was made.
    void MarkRejected() { m_HasSubPrograms = true, m_HadRejections = true; }
    bool IsUsable() const { return m_HasSubPrograms && !m_HadRejections; }
    // For the current global keyword mask; null without variants.
    SubProgram* GetMatchingSubProgram() { return GetMatchingSubProgram(GetGlobalKeywordMask()); }
    SubProgram* GetMatchingSubProgram(ShaderKeywordMask current);
    void ComputeShadowVariants();
    bool HasShadowVariants() const { return m_HasShadowVariants; }
    // The sources every variant reads.
    uint32_t GetChannelMask();

    int GetSubProgramCount() const { return static_cast<int>(m_SubPrograms.size()); }
    SubProgram* GetSubProgram(int index) const { return m_SubPrograms[index]; }
    ShaderKeywordMask GetKeywordMask(int index) const { return m_KeywordMasks[index]; }
    // Scorings done, for the match cache's tests and benchmarks.
    int GetScoringCount() const { return m_ScoringCount; }

protected:
    ~Program() override;

private:
    std::vector<SubProgram*> m_SubPrograms;
    std::vector<ShaderKeywordMask> m_KeywordMasks;
    ShaderKeywordMask m_CachedMask = 0;
    int m_CachedIndex = -1;
    int m_ScoringCount = 0;
    bool m_HasSubPrograms = false;
    bool m_HadRejections = false;
    bool m_HasShadowVariants = false;
};
} // namespace ShaderLang
