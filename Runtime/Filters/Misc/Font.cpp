#include "Runtime/Filters/Misc/Font.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Filters/Misc/DynamicFontBackend.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/Word.h"

ORVEX_IMPLEMENT_OBJECT(Font)

namespace
{
constexpr const char* kOverrideMessage = "Font size and style overrides are only supported for dynamic fonts.";

bool CharacterKeyLess(const CharacterInfo& a, const CharacterInfo& b)
{
    if (a.index != b.index)
        return a.index < b.index;
    if (a.size != b.size)
        return a.size < b.size;
    return a.style < b.style;
}

bool SameCharacterKey(const CharacterInfo& a, const CharacterInfo& b)
{
    return a.index == b.index && a.size == b.size && a.style == b.style;
}

signed char LowByte(UInt16 codeUnit)
{
    return static_cast<signed char>(codeUnit & 0xFF);
}

// The integer a font size read as float becomes; what no integer holds is 0.
int FontSizeFromFloat(float size)
{
    if (!(size > -2147483648.0f && size < 2147483648.0f))
        return 0;
    return static_cast<int>(size);
}
} // namespace

template <class TransferFunction>
void CharacterInfo::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(index, "index");
    transfer.Transfer(uv, "uv");
    transfer.Transfer(vert, "vert");
    transfer.Transfer(width, "width");
}

int GetFontFrameNumber()
{
    GameManager* time = GetGlobalManagerPtr(kTimeManager);
    return time ? static_cast<TimeManager*>(time)->GetFrameCount() : 0;
}

bool KerningPairLess(const KerningPair& a, const KerningPair& b)
{
    if (LowByte(a.first) != LowByte(b.first))
        return LowByte(a.first) < LowByte(b.first);
    return LowByte(a.second) < LowByte(b.second);
}

bool RectsIntersect(const PackRect& a, const PackRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Font::Font(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    m_PackCorners.insert({0, 0});
    m_PackCursor = 0;
    m_Backend = &GetDynamicFontBackend();
    m_Backend->InitFontData(*this);
}

Font::~Font()
{
    m_Backend->ReleaseFontData(*this);
}

void Font::ResetDefaults()
{
    Super::ResetDefaults();
    m_Kerning = 1.0f;
    m_LineSpacing = 0.1f;
    m_AsciiStartOffset = 0;
    m_FontCountX = 16;
    m_FontCountY = 16;
    m_ConvertCase = 0;
}

template <class TransferFunction>
void Font::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
    transfer.Transfer(m_FontCountX, "m_FontCountX");
    transfer.Transfer(m_FontCountY, "m_FontCountY");
    transfer.Transfer(m_Kerning, "m_Kerning");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_PerCharacterKerning, "m_PerCharacterKerning", 0x40000);
    transfer.Transfer(m_ConvertCase, "m_ConvertCase");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");

    // A dynamic font's table is made at run time: none is written, a stored
    // one is dropped.
    if (IsDynamic() && transfer.IsWriting() && !transfer.IsReading())
    {
        std::vector<CharacterInfo> none;
        transfer.Transfer(none, "m_CharacterRects", 1);
    }
    else
    {
        transfer.Transfer(m_CharacterRects, "m_CharacterRects", 1);
        if (transfer.IsReading() && IsDynamic())
            m_CharacterRects.clear();
    }
    transfer.Transfer(m_Texture, "m_Texture", 1);
    transfer.Transfer(m_KerningValues, "m_KerningValues", 1);
    transfer.Transfer(m_GridFont, "m_GridFont", 1);
    transfer.Align();
    transfer.Transfer(m_FontData, "m_FontData", 1);
    transfer.Align();
    float fontSize = static_cast<float>(m_FontSize);
    transfer.Transfer(fontSize, "m_FontSize", 1);
    if (transfer.IsReading())
        m_FontSize = FontSizeFromFloat(fontSize);
    transfer.Transfer(m_Ascent, "m_Ascent", 1);
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle", 1);
    transfer.Transfer(m_FontNames, "m_FontNames", 1);
}

void Font::CheckGridAtLoad()
{
    if (!m_GridFont)
        return;
    if (m_FontCountX <= 0 || m_FontCountY <= 0)
    {
        ErrorStringObject(FormatString("Font '%s' has a grid of %d x %d cells; it is used as one cell.", GetName(),
                                       m_FontCountX, m_FontCountY)
                              .c_str(),
                          GetInstanceID());
        m_FontCountX = m_FontCountY = 1;
    }
    Texture* texture = m_Texture.Get();
    if (texture && texture->GetDataWidth() < m_FontCountX)
        ErrorStringObject(FormatString("Font '%s' has a texture narrower than its %d grid columns; its pixel scale "
                                       "is 1.",
                                       GetName(), m_FontCountX)
                              .c_str(),
                          GetInstanceID());
}

void Font::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    m_CharacterAdvances.clear();
    for (const auto& [character, multiplier] : m_PerCharacterKerning)
        m_CharacterAdvances.emplace_back(character - m_AsciiStartOffset, multiplier);
    // The first multiplier of a character counts.
    std::stable_sort(m_CharacterAdvances.begin(), m_CharacterAdvances.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    m_CharacterAdvances.erase(std::unique(m_CharacterAdvances.begin(), m_CharacterAdvances.end(),
                                          [](const auto& a, const auto& b) { return a.first == b.first; }),
                              m_CharacterAdvances.end());
    CheckGridAtLoad();
    CacheRects();
    if (IsDynamic())
    {
        if (m_FontNames.empty())
        {
            ErrorStringObject("Font does not contain font names!", GetInstanceID());
            m_FontNames.push_back("Arial");
        }
        m_Backend->SetupFont(*this);
        ResetCachedTexture();
    }
    if ((mode & 1) == 0)
        RebuildAllTextMeshes();
}

// Glyph tables ---------------------------------------------------------------

void Font::AddCharacterToCache(const CharacterInfo& info)
{
    if (info.index <= 255 && info.size == 0 && info.style == 0)
    {
        m_AsciiCharacters[info.index] = info;
        return;
    }
    auto place = std::lower_bound(m_OtherCharacters.begin(), m_OtherCharacters.end(), info, CharacterKeyLess);
    if (place != m_OtherCharacters.end() && SameCharacterKey(*place, info))
        return;
    m_OtherCharacters.insert(place, info);
}

void Font::CacheRects()
{
    m_AsciiCharacters.fill(CharacterInfo());
    m_OtherCharacters.clear();
    for (size_t i = 0; i < m_CharacterRects.size(); ++i)
    {
        CharacterInfo& info = m_CharacterRects[i];
        if (info.index == 0xFFFFFFFFu)
            info.index = static_cast<unsigned>(i);
        AddCharacterToCache(info);
    }
}

int Font::CharacterToIndex(unsigned int codeUnit) const
{
    int character = static_cast<int>(codeUnit);
    if (m_ConvertCase == kUpperCase)
        character = static_cast<signed char>(ToUpperAscii(static_cast<char>(LowByte(codeUnit))));
    else if (m_ConvertCase == kLowerCase)
        character = static_cast<signed char>(ToLowerAscii(static_cast<char>(LowByte(codeUnit))));
    return character - m_AsciiStartOffset;
}

void Font::NormalizeSizeAndStyle(int& size, unsigned& style) const
{
    if (size == m_FontSize)
        size = 0;
    if (!IsDynamic() && (size != 0 || style != 0))
    {
        ErrorStringObject(kOverrideMessage, GetInstanceID());
        size = 0;
        style = 0;
    }
}

const CharacterInfo* Font::FindCharacter(unsigned index, int size, unsigned style) const
{
    if (index <= 255 && size == 0 && style == 0)
        return &m_AsciiCharacters[index];
    CharacterInfo key;
    key.index = index;
    key.size = size;
    key.style = style;
    auto found = std::lower_bound(m_OtherCharacters.begin(), m_OtherCharacters.end(), key, CharacterKeyLess);
    return found != m_OtherCharacters.end() && SameCharacterKey(*found, key) ? &*found : nullptr;
}

CharacterInfo* Font::FindCharacter(unsigned index, int size, unsigned style)
{
    return const_cast<CharacterInfo*>(std::as_const(*this).FindCharacter(index, size, style));
}

void Font::GetCharacterRenderInfo(unsigned int codeUnit, int size, unsigned style, Rectf& vert, Rectf& uv,
                                  bool& flipped) const
{
    const unsigned index = static_cast<unsigned>(CharacterToIndex(codeUnit));
    flipped = false;
    if (m_GridFont)
    {
        const int countX = GridCountX(), countY = GridCountY();
        const int column = static_cast<SInt16>(index % static_cast<unsigned>(countX));
        const int row = static_cast<SInt16>(index / static_cast<unsigned>(countX));
        vert = Rectf(0, 0, 1, -1);
        uv = Rectf(static_cast<float>(column) / countX, 1.0f - static_cast<float>(row + 1) / countY, 1.0f / countX,
                   1.0f / countY);
        return;
    }
    NormalizeSizeAndStyle(size, style);
    if (const CharacterInfo* info = FindCharacter(index, size, style))
    {
        vert = info->vert;
        uv = info->uv;
        flipped = info->flipped;
        return;
    }
    vert = Rectf(0, 0, 0, 0);
    uv = Rectf(0, 0, 0, 0);
}

float Font::GetCharacterWidth(unsigned int codeUnit, int size, unsigned style) const
{
    const int index = CharacterToIndex(codeUnit);
    if (m_GridFont)
    {
        auto found = std::lower_bound(m_CharacterAdvances.begin(), m_CharacterAdvances.end(), index,
                                      [](const auto& entry, int key) { return entry.first < key; });
        if (found != m_CharacterAdvances.end() && found->first == index)
            return found->second * m_Kerning;
        return m_Kerning;
    }
    NormalizeSizeAndStyle(size, style);
    const CharacterInfo* info = FindCharacter(static_cast<unsigned>(index), size, style);
    return info ? info->width * m_Kerning : 0.0f;
}

Font::GlyphMetrics Font::GetGlyphMetrics(unsigned int codeUnit, int size, unsigned style) const
{
    GlyphMetrics metrics;
    if (m_GridFont)
    {
        GetCharacterRenderInfo(codeUnit, size, style, metrics.vert, metrics.uv, metrics.flipped);
        metrics.advance = GetCharacterWidth(codeUnit, size, style);
        return metrics;
    }
    NormalizeSizeAndStyle(size, style);
    if (const CharacterInfo* info = FindCharacter(static_cast<unsigned>(CharacterToIndex(codeUnit)), size, style))
    {
        metrics.vert = info->vert;
        metrics.uv = info->uv;
        metrics.flipped = info->flipped;
        metrics.advance = info->width * m_Kerning;
    }
    return metrics;
}

bool Font::HasCharacter(unsigned int codeUnit, int size, unsigned style)
{
    return HasCharacter(codeUnit, size, style, GetFontFrameNumber());
}

bool Font::HasCharacter(unsigned int codeUnit, int size, unsigned style, int frame)
{
    const unsigned index = static_cast<unsigned>(CharacterToIndex(codeUnit));
    if (m_GridFont)
        return static_cast<uint64_t>(index) < static_cast<uint64_t>(GridCountX()) * GridCountY();
    NormalizeSizeAndStyle(size, style);
    CharacterInfo* info = FindCharacter(index, size, style);
    if (!info || (index <= 255 && size == 0 && style == 0 && info->width == 0))
        return false;
    info->lastUsedFrame = frame;
    return true;
}

float Font::GetSpaceWidth() const
{
    return GetCharacterWidth(m_GridFont ? 9 : 32, 0, 0);
}

float Font::GetLineSpacing(int size) const
{
    if (size != 0 && m_FontSize != 0)
        return static_cast<float>(size) * m_LineSpacing / static_cast<float>(m_FontSize);
    return m_LineSpacing;
}

float Font::GetPixelScale() const
{
    if (!m_GridFont)
        return 1.0f;
    Texture* texture = m_Texture.Get();
    if (!texture)
    {
        if (Orvex::Material* material = m_DefaultMaterial.Get())
            texture = material->GetTexture(FastPropertyName("_MainTex"));
    }
    if (!texture)
    {
        ErrorStringObject("Unable to find texture for font", GetInstanceID());
        return 1.0f;
    }
    const int cellWidth = texture->GetDataWidth() / GridCountX();
    return cellWidth > 0 ? 1.0f / static_cast<float>(cellWidth) : 1.0f;
}

const KerningEntry* Font::FindKerning(UInt16 first, UInt16 second) const
{
    const KerningPair key(first, second);
    const auto& entries = m_KerningValues.entries;
    auto found = std::lower_bound(entries.begin(), entries.end(), key,
                                  [](const KerningEntry& entry, const KerningPair& k) {
                                      return KerningPairLess(entry.first, k);
                                  });
    if (found == entries.end() || KerningPairLess(key, found->first))
        return nullptr;
    return &*found;
}
