#include "Runtime/Filters/Misc/TextQuadLayout.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>

#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr UInt16 kTab = 9, kNewline = 10, kSpace = 32;

// Pen start of each anchor as fractions of (-W, H): upper, middle, lower rows
// of left, center, right.
constexpr float kAnchorPen[9][2] = {{0, 0},   {0.5f, 0},   {1, 0},   {0, 0.5f}, {0.5f, 0.5f},
                                    {1, 0.5f}, {0, 1},     {0.5f, 1}, {1, 1}};

// Truncation toward zero after the engine's rounding of negative values.
float FloorTowardNegative(float value)
{
    if (value < 0)
        value -= 0.99999994f;
    return std::trunc(value);
}

// Kept by reference, so that a font unloaded with its file is looked up again.
PPtr<Font> s_DefaultFont;
bool s_DefaultFontMissingLogged = false;
std::vector<UInt16> s_LastCutText;

// UTF-8 to UTF-16 code units; false (and nothing) for a malformed sequence.
// Unlike the script host's conversion, an incomplete sequence at the very end
// is dropped rather than refused: texts typed or cut by scripts end so.
bool DecodeLayoutText(const std::string& utf8, std::vector<UInt16>& out)
{
    out.clear();
    out.reserve(utf8.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t size = utf8.size();
    for (size_t i = 0; i < size;)
    {
        const unsigned lead = bytes[i];
        int extra = 0;
        uint32_t code = 0;
        if (lead < 0x80)
            code = lead;
        else if (lead >= 0xC2 && lead <= 0xDF)
            extra = 1, code = lead & 0x1F;
        else if (lead >= 0xE0 && lead <= 0xEF)
            extra = 2, code = lead & 0x0F;
        else if (lead >= 0xF0 && lead <= 0xF4)
            extra = 3, code = lead & 0x07;
        else
            return out.clear(), false;
        if (i + extra >= size && extra > 0)
        {
            // An incomplete sequence at the very end is dropped, if what is
            // there is a valid start of one.
            for (size_t k = i + 1; k < size; ++k)
                if ((bytes[k] & 0xC0) != 0x80)
                    return out.clear(), false;
            return true;
        }
        for (int k = 1; k <= extra; ++k)
        {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return out.clear(), false;
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        const bool overlong = (extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000);
        if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return out.clear(), false;
        if (code >= 0x10000)
        {
            code -= 0x10000;
            out.push_back(static_cast<UInt16>(0xD800 + (code >> 10)));
            out.push_back(static_cast<UInt16>(0xDC00 + (code & 0x3FF)));
        }
        else
            out.push_back(static_cast<UInt16>(code));
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}
} // namespace

// One layout's glyph metrics, each ASCII code unit looked up in the font
// once: a text repeats a few code units many times, and every lookup
// otherwise searches the font's glyph table.
class TextQuadLayout::GlyphMemo
{
public:
    GlyphMemo(const Font& font, int size, unsigned style) : m_Font(font), m_Size(size), m_Style(style) {}

    const Font::GlyphMetrics& Get(UInt16 c)
    {
        if (c >= kMemoised)
        {
            m_Other = m_Font.GetGlyphMetrics(c, m_Size, m_Style);
            return m_Other;
        }
        if (!m_Known[c])
        {
            m_Ascii[c] = m_Font.GetGlyphMetrics(c, m_Size, m_Style);
            m_Known[c] = true;
        }
        return m_Ascii[c];
    }

private:
    static constexpr UInt16 kMemoised = 128;
    const Font& m_Font;
    const int m_Size;
    const unsigned m_Style;
    std::bitset<kMemoised> m_Known;
    std::array<Font::GlyphMetrics, kMemoised> m_Ascii;
    Font::GlyphMetrics m_Other;
};

void TextQuadLayout::Init()
{
    *this = TextQuadLayout();
}

Font* TextQuadLayout::GetFont() const
{
    if (m_Font)
        return m_Font;
    Font* font = s_DefaultFont.Get();
    if (!font)
    {
        font = GetBuiltinResource<Font>("Arial.ttf");
        s_DefaultFont = PPtr<Font>(font);
        if (!font && !s_DefaultFontMissingLogged)
        {
            ErrorString("Couldn't load default font!");
            s_DefaultFontMissingLogged = true;
        }
    }
    return font;
}

void TextQuadLayout::SetText(const std::string& utf8)
{
    std::vector<UInt16> codeUnits;
    DecodeLayoutText(utf8, codeUnits);
    SetCodeUnits(std::move(codeUnits));
}

void TextQuadLayout::SetCodeUnits(std::vector<UInt16> codeUnits)
{
    m_Text = std::move(codeUnits);
    if (m_Text.size() <= kMaxCodeUnits)
        return;
    if (m_Text != s_LastCutText)
    {
        WarningString(FormatString("A text of %zu code units is cut to its first %zu.", m_Text.size(), kMaxCodeUnits)
                          .c_str());
        s_LastCutText = m_Text;
    }
    m_Text.resize(kMaxCodeUnits);
}

void TextQuadLayout::CacheFont()
{
    if (Font* font = GetFont())
        font->CacheFontForText(m_Text.data(), static_cast<int>(m_Text.size()), fontSize,
                               static_cast<unsigned>(fontStyle));
}

float TextQuadLayout::GetLineHeight() const
{
    const Font* font = GetFont();
    return font ? characterSize * lineSpacing * font->GetLineSpacing(fontSize) : 0.0f;
}

float TextQuadLayout::NextTabStop(float x) const
{
    if (!(tabSize > 0))
        return x;
    return tabSize * (FloorTowardNegative(x / tabSize) + 1);
}

std::pair<float, size_t> TextQuadLayout::MeasureLine(size_t start) const
{
    const Font* font = GetFont();
    if (!font)
        return {0.0f, start + 1};
    GlyphMemo glyphs(*font, fontSize, static_cast<unsigned>(fontStyle));
    return MeasureLineWith(glyphs, start);
}

std::pair<float, size_t> TextQuadLayout::MeasureLineWith(GlyphMemo& glyphs, size_t start) const
{
    if (start >= m_Text.size() || m_Text[start] == kNewline)
        return {0.0f, start + 1};
    // Widths and the pending gap are kept in mesh units, so that a tab moves
    // to the stop the generation moves the pen to.
    float width = 0, pending = 0;
    size_t i = start;
    for (; i < m_Text.size() && m_Text[i] != kNewline; ++i)
    {
        const UInt16 c = m_Text[i];
        if (c == kSpace)
            pending += glyphs.Get(kSpace).advance * characterSize;
        else if (c == kTab)
            pending = NextTabStop(width + pending) - width;
        else
        {
            width += pending + glyphs.Get(c).advance * characterSize;
            pending = 0;
        }
    }
    return {width, i + 1};
}

TextQuadLayout::Lines TextQuadLayout::MeasureLines(GlyphMemo& glyphs, std::vector<float>* lineWidths) const
{
    Lines lines;
    int count = 0;
    for (size_t start = 0; start < m_Text.size();)
    {
        const auto [width, next] = MeasureLineWith(glyphs, start);
        lines.width = std::max(lines.width, width);
        if (lineWidths)
            lineWidths->push_back(width);
        ++count;
        start = next;
    }
    lines.height = GetLineHeight() * count;
    // Anchors outside the table (file data) place the upper left corner.
    const int row = anchor >= 0 && anchor <= 8 ? anchor : 0;
    lines.penX = -lines.width * kAnchorPen[row][0];
    lines.penY = lines.height * kAnchorPen[row][1];
    return lines;
}

AABB TextQuadLayout::GetBounds()
{
    CacheFont();
    const Font* font = GetFont();
    if (!font)
        return AABB(Vector3f(0, 0, offsetZ), Vector3f(0, 0, 0));
    GlyphMemo glyphs(*font, fontSize, static_cast<unsigned>(fontStyle));
    const Lines lines = MeasureLines(glyphs, nullptr);
    return AABB(Vector3f(lines.penX + lines.width * 0.5f, lines.penY - lines.height * 0.5f, offsetZ),
                Vector3f(lines.width * 0.5f, lines.height * 0.5f, 0));
}

Vector3f TextQuadLayout::MakeVertexPosition(float x, float y, float z, bool snap) const
{
    if (snap)
        return Vector3f(std::floor(x + 0.5f), std::floor(y + 0.5f), z);
    return Vector3f(x, y, z);
}

void TextQuadLayout::Generate(TextVertex* vertices, UInt16* indices, int& vertexCount, int& indexCount,
                              AABB& box) const
{
    vertexCount = 0;
    indexCount = 0;
    const Font* font = GetFont();
    if (!font)
    {
        box = AABB(Vector3f(0, 0, offsetZ), Vector3f(0, 0, 0));
        return;
    }
    GlyphMemo glyphs(*font, fontSize, static_cast<unsigned>(fontStyle));
    std::vector<float> lineWidths;
    const Lines lines = MeasureLines(glyphs, alignment == 1 || alignment == 2 ? &lineWidths : nullptr);
    box = AABB(Vector3f(lines.penX + lines.width * 0.5f, lines.penY - lines.height * 0.5f, offsetZ),
               Vector3f(lines.width * 0.5f, lines.height * 0.5f, 0));

    const bool snap = pixelCorrect && !font->IsGridFont();
    const bool kerning = font->HasKerningValues();
    const float lineHeight = GetLineHeight();
    const float spaceAdvance = glyphs.Get(kSpace).advance * characterSize;
    float x = lines.penX, y = lines.penY;
    bool lineStart = true;
    size_t line = 0;
    auto penVertices = [&] {
        const Vector3f pen = MakeVertexPosition(x, y, offsetZ, snap);
        for (int k = 0; k < 4; ++k)
            vertices[vertexCount + k] = {pen, Vector2f(0, 0)};
        vertexCount += 4;
    };
    for (size_t i = 0; i < m_Text.size(); ++i)
    {
        const UInt16 c = m_Text[i];
        if (lineStart && line < lineWidths.size())
        {
            const float width = lineWidths[line];
            if (alignment == 1)
                x += (lines.width - width) * 0.5f;
            else
                x += lines.width - width;
        }
        if (c == kSpace)
        {
            penVertices();
            x += spaceAdvance;
            lineStart = false;
            continue;
        }
        if (c == kTab)
        {
            x = lines.penX + NextTabStop(x - lines.penX);
            penVertices();
            lineStart = false;
            continue;
        }
        if (c == kNewline)
        {
            y -= lineHeight;
            x = lines.penX;
            penVertices();
            lineStart = true;
            ++line;
            continue;
        }
        const Font::GlyphMetrics& glyph = glyphs.Get(c);
        const Rectf& uv = glyph.uv;
        const bool flipped = glyph.flipped;
        const Rectf vert(glyph.vert.x * characterSize, glyph.vert.y * characterSize, glyph.vert.width * characterSize,
                         glyph.vert.height * characterSize);
        if (kerning && i > 0)
        {
            if (const KerningEntry* entry = font->FindKerning(m_Text[i - 1], c))
                x += characterSize * entry->second;
        }
        const float left = x + vert.x, right = left + vert.width;
        const float top = y + vert.y, bottom = top + vert.height;
        const Vector2f lowLeft(uv.x, uv.y + uv.height), lowRight(uv.x + uv.width, uv.y + uv.height);
        const Vector2f highRight(uv.x + uv.width, uv.y), highLeft(uv.x, uv.y);
        TextVertex* quad = vertices + vertexCount;
        quad[0] = {MakeVertexPosition(left, top, offsetZ, snap), flipped ? highRight : lowLeft};
        quad[1] = {MakeVertexPosition(right, top, offsetZ, snap), lowRight};
        quad[2] = {MakeVertexPosition(right, bottom, offsetZ, snap), flipped ? lowLeft : highRight};
        quad[3] = {MakeVertexPosition(left, bottom, offsetZ, snap), highLeft};
        // Written in place: a copy from a small array on the stack stalls on
        // reading back its 16-bit stores.
        const UInt16 v = static_cast<UInt16>(vertexCount);
        UInt16* quadIndices = indices + indexCount;
        quadIndices[0] = static_cast<UInt16>(v + 1);
        quadIndices[1] = static_cast<UInt16>(v + 2);
        quadIndices[2] = v;
        quadIndices[3] = static_cast<UInt16>(v + 2);
        quadIndices[4] = static_cast<UInt16>(v + 3);
        quadIndices[5] = v;
        vertexCount += 4;
        indexCount += 6;
        x += glyph.advance * characterSize;
        if (snap)
            x = std::floor(x + 0.5f);
        lineStart = false;
    }
}
