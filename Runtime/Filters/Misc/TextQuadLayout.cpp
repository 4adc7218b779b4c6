#include "Runtime/Filters/Misc/TextQuadLayout.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <emmintrin.h>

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

static_assert(offsetof(TextVertex, uv) == 12, "a text vertex is x, y, z, u, v");

// One layout's glyphs as its quads need them: the font's rectangle scaled to
// mesh units, the scaled advance, and the bytes of the glyph's four vertices
// that do not move with the pen (depth, texture coordinates). Each ASCII code
// unit is looked up in the font once per layout: a text repeats a few code
// units many times, and every lookup otherwise searches the font's glyph
// table.
class TextQuadLayout::GlyphTable
{
public:
    struct alignas(16) Glyph
    {
        // The corner nearest the pen relative to it, twice: (x, y, x, y).
        __m128 offset;
        // The far corner relative to the near one: (-0, -0, width, height).
        // Adding -0 leaves a lane as it was, whatever it holds.
        __m128 extent;
        // The glyph's 80 vertex bytes as five registers, with every position
        // lane zero: a quad is these or'ed with its corners.
        __m128 fixedLanes[5];
        float advance;
    };

    GlyphTable(const Font& font, int size, unsigned style, float scale, float z)
        : m_Font(font), m_Size(size), m_Style(style), m_Scale(scale), m_Z(z)
    {
    }

    const Glyph& Get(UInt16 c)
    {
        if (__builtin_expect(c < kMemoised && m_Known[c], 1))
            return m_Ascii[c];
        return Look(c);
    }

private:
    const Glyph& Look(UInt16 c)
    {
        if (c >= kMemoised)
        {
            Fill(m_Other, c);
            return m_Other;
        }
        Fill(m_Ascii[c], c);
        m_Known[c] = 1;
        return m_Ascii[c];
    }

    void Fill(Glyph& glyph, UInt16 c) const
    {
        const Font::GlyphMetrics metrics = m_Font.GetGlyphMetrics(c, m_Size, m_Style);
        const float x = metrics.vert.x * m_Scale, y = metrics.vert.y * m_Scale;
        glyph.offset = _mm_setr_ps(x, y, x, y);
        glyph.extent = _mm_setr_ps(-0.0f, -0.0f, metrics.vert.width * m_Scale, metrics.vert.height * m_Scale);
        const Rectf& uv = metrics.uv;
        const Vector2f lowLeft(uv.x, uv.y + uv.height), lowRight(uv.x + uv.width, uv.y + uv.height);
        const Vector2f highRight(uv.x + uv.width, uv.y), highLeft(uv.x, uv.y);
        const Vector2f corner[4] = {metrics.flipped ? highRight : lowLeft, lowRight,
                                    metrics.flipped ? lowLeft : highRight, highLeft};
        // Vertex k is floats 5k to 5k + 4: x, y, z, u, v.
        const float z = m_Z;
        glyph.fixedLanes[0] = _mm_setr_ps(0, 0, z, corner[0].x);
        glyph.fixedLanes[1] = _mm_setr_ps(corner[0].y, 0, 0, z);
        glyph.fixedLanes[2] = _mm_setr_ps(corner[1].x, corner[1].y, 0, 0);
        glyph.fixedLanes[3] = _mm_setr_ps(z, corner[2].x, corner[2].y, 0);
        glyph.fixedLanes[4] = _mm_setr_ps(0, z, corner[3].x, corner[3].y);
        glyph.advance = metrics.advance * m_Scale;
    }

    static constexpr UInt16 kMemoised = 128;
    const Font& m_Font;
    const int m_Size;
    const unsigned m_Style;
    const float m_Scale;
    const float m_Z;
    uint8_t m_Known[kMemoised] = {};
    Glyph m_Ascii[kMemoised];
    Glyph m_Other;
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
    GlyphTable glyphs(*font, fontSize, static_cast<unsigned>(fontStyle), characterSize, offsetZ);
    return MeasureLineWith(glyphs, start);
}

std::pair<float, size_t> TextQuadLayout::MeasureLineWith(GlyphTable& glyphs, size_t start) const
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
            pending += glyphs.Get(kSpace).advance;
        else if (c == kTab)
            pending = NextTabStop(width + pending) - width;
        else
        {
            width += pending + glyphs.Get(c).advance;
            pending = 0;
        }
    }
    return {width, i + 1};
}

TextQuadLayout::Lines TextQuadLayout::MeasureLines(GlyphTable& glyphs, std::vector<float>* lineWidths) const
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
    PlaceLines(lines, count);
    return lines;
}

void TextQuadLayout::PlaceLines(Lines& lines, int count) const
{
    lines.height = GetLineHeight() * count;
    // Anchors outside the table (file data) place the upper left corner.
    const int row = anchor >= 0 && anchor <= 8 ? anchor : 0;
    lines.penX = -lines.width * kAnchorPen[row][0];
    lines.penY = lines.height * kAnchorPen[row][1];
}

AABB TextQuadLayout::BoxOf(const Lines& lines) const
{
    return AABB(Vector3f(lines.penX + lines.width * 0.5f, lines.penY - lines.height * 0.5f, offsetZ),
                Vector3f(lines.width * 0.5f, lines.height * 0.5f, 0));
}

AABB TextQuadLayout::GetBounds()
{
    CacheFont();
    const Font* font = GetFont();
    if (!font)
        return AABB(Vector3f(0, 0, offsetZ), Vector3f(0, 0, 0));
    GlyphTable glyphs(*font, fontSize, static_cast<unsigned>(fontStyle), characterSize, offsetZ);
    return BoxOf(MeasureLines(glyphs, nullptr));
}

Vector3f TextQuadLayout::MakeVertexPosition(float x, float y, float z, bool snap) const
{
    if (snap)
        return Vector3f(std::floor(x + 0.5f), std::floor(y + 0.5f), z);
    return Vector3f(x, y, z);
}

namespace
{
// The code units that write pen vertices instead of a quad, as a bit mask.
constexpr uint64_t kPenCodeUnits = (uint64_t(1) << kTab) | (uint64_t(1) << kNewline) | (uint64_t(1) << kSpace);

bool WritesPenVertices(UInt16 c)
{
    return c < 64 && ((kPenCodeUnits >> c) & 1);
}

// Eight code units at a time: a text is scanned for its lines before its
// quads. Each lane of the counter counts down once per newline it sees.
int CountNewlines(const UInt16* text, size_t count)
{
    const __m128i newline = _mm_set1_epi16(static_cast<short>(kNewline));
    int newlines = 0;
    size_t i = 0;
    while (i + 8 <= count)
    {
        // A block ends before any lane could count past 32767.
        const size_t blockEnd = i + std::min<size_t>((count - i) / 8, 32767) * 8;
        __m128i lanes = _mm_setzero_si128();
        for (; i < blockEnd; i += 8)
        {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
            lanes = _mm_sub_epi16(lanes, _mm_cmpeq_epi16(units, newline));
        }
        __m128i sums = _mm_madd_epi16(lanes, _mm_set1_epi16(1));
        sums = _mm_add_epi32(sums, _mm_shuffle_epi32(sums, _MM_SHUFFLE(1, 0, 3, 2)));
        sums = _mm_add_epi32(sums, _mm_shuffle_epi32(sums, _MM_SHUFFLE(2, 3, 0, 1)));
        newlines += _mm_cvtsi128_si32(sums);
    }
    for (; i < count; ++i)
        newlines += text[i] == kNewline;
    return newlines;
}

template <bool Snap>
Vector3f QuadCorner(float x, float y, float z)
{
    if constexpr (Snap)
        return Vector3f(std::floor(x + 0.5f), std::floor(y + 0.5f), z);
    else
        return Vector3f(x, y, z);
}

// A quad's corners as (left, top, right, bottom): the near corner is the pen
// plus the glyph's offset, the far one the near one plus its extent, each
// snapped on its own.
template <bool Snap>
__m128 QuadCorners(float x, float y, __m128 offset, __m128 extent)
{
    __m128 corners = _mm_add_ps(_mm_add_ps(_mm_setr_ps(x, y, x, y), offset), extent);
    if constexpr (Snap)
    {
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, corners);
        for (float& lane : lanes)
            lane = std::floor(lane + 0.5f);
        corners = _mm_load_ps(lanes);
    }
    return corners;
}

// The four vertices (left top, right top, right bottom, left bottom) as five
// registers: each is the glyph's fixed lanes or'ed with the corners moved
// into its position lanes, all others zero.
void StoreQuad(float* out, __m128 corners, const __m128* fixedLanes)
{
    const __m128i bits = _mm_castps_si128(corners);
    const __m128 rightTop = _mm_and_ps(_mm_shuffle_ps(corners, corners, _MM_SHUFFLE(3, 1, 2, 0)),
                                       _mm_castsi128_ps(_mm_setr_epi32(0, -1, -1, 0)));
    const __m128 rightBottom = _mm_and_ps(corners, _mm_castsi128_ps(_mm_setr_epi32(0, 0, -1, -1)));
    _mm_storeu_ps(out, _mm_or_ps(fixedLanes[0], _mm_castsi128_ps(_mm_move_epi64(bits))));
    _mm_storeu_ps(out + 4, _mm_or_ps(fixedLanes[1], rightTop));
    _mm_storeu_ps(out + 8, _mm_or_ps(fixedLanes[2], rightBottom));
    _mm_storeu_ps(out + 12, _mm_or_ps(fixedLanes[3], _mm_castsi128_ps(_mm_slli_si128(bits, 12))));
    _mm_storeu_ps(out + 16, _mm_or_ps(fixedLanes[4], _mm_castsi128_ps(_mm_srli_si128(bits, 12))));
}
} // namespace

// The pen and what the text's lines measure while the quads are written.
struct TextQuadLayout::QuadRun
{
    TextVertex* vertices;
    UInt16* indices;
    int vertexCount = 0;
    int indexCount = 0;
    float x = 0, y = 0;
    // Filled when the lines were measured before the first quad: each
    // line's width, for the alignment.
    const std::vector<float>* lineWidths = nullptr;
    float widest = 0;
    // The widest line as the quads go, for a layout that measured nothing first.
    float lineWidth = 0, linePending = 0, measuredWidest = 0;
};

// One loop per case, so that the common glyph costs no test of a case it
// is not: snapping, kerning, and measuring the lines on the way. The pen and
// counts are locals: stores into the vertices could otherwise alias them.
template <bool Snap, bool Kerning, bool MeasureOnTheWay>
void TextQuadLayout::WriteQuads(GlyphTable& glyphs, const Font& font, QuadRun& run) const
{
    const float z = offsetZ;
    const float penX = run.x;
    const float lineHeight = GetLineHeight();
    const float spaceAdvance = glyphs.Get(kSpace).advance;
    const UInt16* text = m_Text.data();
    const size_t count = m_Text.size();
    TextVertex* vertex = run.vertices + run.vertexCount;
    UInt16* index = run.indices + run.indexCount;
    float x = run.x, y = run.y;
    float lineWidth = run.lineWidth, linePending = run.linePending, measuredWidest = run.measuredWidest;
    // The six indices of the next quad, v + 1, v + 2, v, v + 2, v + 3, v,
    // packed low half first; each quad adds 4 to every half (at most 65535).
    static_assert(std::endian::native == std::endian::little, "the index words are packed low half first");
    constexpr uint64_t kEachOf4 = 0x0001000100010001ull;
    constexpr uint32_t kEachOf2 = 0x00010001u;
    uint64_t firstIndices = 0x0002000000020001ull + kEachOf4 * static_cast<UInt16>(run.vertexCount);
    uint32_t lastIndices = 0x00000003u + kEachOf2 * static_cast<UInt16>(run.vertexCount);
    size_t line = 0;
    auto alignLine = [&] {
        if (run.lineWidths && line < run.lineWidths->size())
        {
            const float width = (*run.lineWidths)[line];
            if (alignment == 1)
                x += (run.widest - width) * 0.5f;
            else
                x += run.widest - width;
        }
    };
    auto penVertices = [&] {
        const Vector3f pen = QuadCorner<Snap>(x, y, z);
        for (int k = 0; k < 4; ++k)
            vertex[k] = {pen, Vector2f(0, 0)};
        vertex += 4;
        firstIndices += 4 * kEachOf4;
        lastIndices += 4 * kEachOf2;
    };
    if (count > 0)
        alignLine();
    for (size_t i = 0; i < count; ++i)
    {
        const UInt16 c = text[i];
        // Every code unit that writes pen vertices lies at or below the space.
        if (__builtin_expect(c <= kSpace, 0) && WritesPenVertices(c))
        {
            if (c == kSpace)
            {
                penVertices();
                x += spaceAdvance;
                if constexpr (MeasureOnTheWay)
                    linePending += spaceAdvance;
            }
            else if (c == kTab)
            {
                x = penX + NextTabStop(x - penX);
                penVertices();
                if constexpr (MeasureOnTheWay)
                    linePending = NextTabStop(lineWidth + linePending) - lineWidth;
            }
            else
            {
                y -= lineHeight;
                x = penX;
                penVertices();
                if constexpr (MeasureOnTheWay)
                {
                    measuredWidest = std::max(measuredWidest, lineWidth);
                    lineWidth = linePending = 0;
                }
                ++line;
                alignLine();
            }
            continue;
        }
        const GlyphTable::Glyph& glyph = glyphs.Get(c);
        if constexpr (Kerning)
        {
            if (i > 0)
            {
                if (const KerningEntry* entry = font.FindKerning(text[i - 1], c))
                    x += characterSize * entry->second;
            }
        }
        StoreQuad(reinterpret_cast<float*>(vertex), QuadCorners<Snap>(x, y, glyph.offset, glyph.extent),
                  glyph.fixedLanes);
        vertex += 4;
        std::memcpy(index, &firstIndices, sizeof(firstIndices));
        std::memcpy(index + 4, &lastIndices, sizeof(lastIndices));
        index += 6;
        firstIndices += 4 * kEachOf4;
        lastIndices += 4 * kEachOf2;
        x += glyph.advance;
        if constexpr (Snap)
            x = std::floor(x + 0.5f);
        if constexpr (MeasureOnTheWay)
        {
            lineWidth += linePending + glyph.advance;
            linePending = 0;
        }
    }
    if constexpr (MeasureOnTheWay)
        measuredWidest = std::max(measuredWidest, lineWidth);
    run.vertexCount = static_cast<int>(vertex - run.vertices);
    run.indexCount = static_cast<int>(index - run.indices);
    run.x = x;
    run.y = y;
    run.lineWidth = lineWidth;
    run.linePending = linePending;
    run.measuredWidest = measuredWidest;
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
    GlyphTable glyphs(*font, fontSize, static_cast<unsigned>(fontStyle), characterSize, offsetZ);
    const bool aligned = alignment == 1 || alignment == 2;
    const int row = anchor >= 0 && anchor <= 8 ? anchor : 0;
    // The lines are measured before the first quad only where their widths
    // move the pen: an aligned text, or an anchor right of the left edge.
    // Otherwise they are measured as the quads are written, and only the
    // line count is taken first.
    const bool measureFirst = aligned || kAnchorPen[row][0] != 0;
    std::vector<float> lineWidths;
    Lines lines;
    if (measureFirst)
        lines = MeasureLines(glyphs, aligned ? &lineWidths : nullptr);
    else
    {
        const int newlines = CountNewlines(m_Text.data(), m_Text.size());
        const bool openLastLine = !m_Text.empty() && m_Text.back() != kNewline;
        PlaceLines(lines, newlines + (openLastLine ? 1 : 0));
    }

    QuadRun run{vertices, indices};
    run.x = lines.penX;
    run.y = lines.penY;
    run.lineWidths = aligned ? &lineWidths : nullptr;
    run.widest = lines.width;
    const bool snap = pixelCorrect && !font->IsGridFont();
    const bool kerning = font->HasKerningValues();
    using Writer = void (TextQuadLayout::*)(GlyphTable&, const Font&, QuadRun&) const;
    static constexpr Writer kWriters[2][2][2] = {
        {{&TextQuadLayout::WriteQuads<false, false, false>, &TextQuadLayout::WriteQuads<false, false, true>},
         {&TextQuadLayout::WriteQuads<false, true, false>, &TextQuadLayout::WriteQuads<false, true, true>}},
        {{&TextQuadLayout::WriteQuads<true, false, false>, &TextQuadLayout::WriteQuads<true, false, true>},
         {&TextQuadLayout::WriteQuads<true, true, false>, &TextQuadLayout::WriteQuads<true, true, true>}},
    };
    (this->*kWriters[snap][kerning][!measureFirst])(glyphs, *font, run);
    if (!measureFirst)
        lines.width = run.measuredWidest;
    box = BoxOf(lines);
    vertexCount = run.vertexCount;
    indexCount = run.indexCount;
}
