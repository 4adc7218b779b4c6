#pragma once
// Lays a text out as one textured quad per glyph: 20-byte vertices (position,
// texture coordinate), 16-bit triangle indices and the text's box, written
// straight into buffers the caller owns (a mesh's vertex data, a dynamic
// vertex buffer). Built on the stack for one layout and dropped.
//
// Main thread only.

#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "math/AABB.h"
#include "math/Vector2.h"
#include "math/Vector3.h"

class Font;

struct TextVertex
{
    Vector3f position;
    Vector2f uv;
};
static_assert(sizeof(TextVertex) == 20, "text vertices are 20 bytes");

class TextQuadLayout
{
public:
    // The 16-bit indices reach 65,536 vertices: 16,384 code units.
    static constexpr size_t kMaxCodeUnits = 16384;

    void Init();
    void SetFont(Font* font) { m_Font = font; }
    // The stored font, else the built-in "Arial.ttf"; null when neither is
    // there ("Couldn't load default font!" is logged once).
    Font* GetFont() const;
    // UTF-8 in; a malformed sequence leaves the text empty, an incomplete one
    // at the end is dropped. Longer texts keep their first kMaxCodeUnits code
    // units (a warning each time a different text is cut).
    void SetText(const std::string& utf8);
    void SetCodeUnits(std::vector<UInt16> codeUnits);
    const std::vector<UInt16>& GetText() const { return m_Text; }

    void CacheFont();
    float GetLineHeight() const;
    // The width of the line from start and the index after it.
    std::pair<float, size_t> MeasureLine(size_t start) const;
    float NextTabStop(float x) const;
    AABB GetBounds();
    // The buffers hold at least 4 vertices and 6 indices per code unit.
    void Generate(TextVertex* vertices, UInt16* indices, int& vertexCount, int& indexCount, AABB& box) const;
    Vector3f MakeVertexPosition(float x, float y, float z, bool snap) const;

    float offsetZ = 0;
    SInt16 alignment = 0;
    SInt16 anchor = 0;
    float characterSize = 1;
    float lineSpacing = 0;
    float tabSize = 0;
    bool pixelCorrect = false;
    int fontSize = 0;
    int fontStyle = 0;

private:
    struct Lines
    {
        float width = 0;
        float height = 0;
        float penX = 0;
        float penY = 0;
    };
    class GlyphTable;
    struct QuadRun;
    // The box and pen start; each line's width goes to lineWidths when given.
    Lines MeasureLines(GlyphTable& glyphs, std::vector<float>* lineWidths) const;
    std::pair<float, size_t> MeasureLineWith(GlyphTable& glyphs, size_t start) const;
    // The height and pen start of count lines as wide as lines.width.
    void PlaceLines(Lines& lines, int count) const;
    AABB BoxOf(const Lines& lines) const;
    template <bool Snap, bool Kerning, bool MeasureOnTheWay>
    void WriteQuads(GlyphTable& glyphs, const Font& font, QuadRun& run) const;

    std::vector<UInt16> m_Text;
    Font* m_Font = nullptr;
};
