// The text quad layout against hand-made vertex arrays: quads and pen
// vertices, lines, alignment, anchors, kerning, snapping, tabs, missing
// glyphs, the code unit limit, and the text conversion.

#include <gtest/gtest.h>

#include "Tests/Runtime/Filters/Misc/TextTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
void ExpectPositions(const LaidOut& out, const std::vector<Vector3f>& expected)
{
    ASSERT_EQ(out.vertices.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(out.vertices[i].position.x, expected[i].x, 1e-5f) << "vertex " << i;
        EXPECT_NEAR(out.vertices[i].position.y, expected[i].y, 1e-5f) << "vertex " << i;
        EXPECT_NEAR(out.vertices[i].position.z, expected[i].z, 1e-5f) << "vertex " << i;
    }
}

// The four corners of a unit glyph quad at pen (x, y).
std::vector<Vector3f> UnitQuad(float x, float y)
{
    return {Vector3f(x, y, 0), Vector3f(x + 1, y, 0), Vector3f(x + 1, y - 1, 0), Vector3f(x, y - 1, 0)};
}

std::vector<Vector3f> Join(std::initializer_list<std::vector<Vector3f>> parts)
{
    std::vector<Vector3f> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<Vector3f> Pen(float x, float y)
{
    return std::vector<Vector3f>(4, Vector3f(x, y, 0));
}

TEST(TextQuadLayout, GridTextMatchesHandLaidQuads)
{
    Font* font = NewGridFont();
    struct Case
    {
        const char* text;
        std::vector<Vector3f> positions;
        size_t indices;
    } cases[] = {
        {"", {}, 0},
        {"AB", Join({UnitQuad(0, 0), UnitQuad(1, 0)}), 12},
        {"A B", Join({UnitQuad(0, 0), Pen(1, 0), UnitQuad(2, 0)}), 12},
        // The newline's vertices sit one line lower; the box counts one line.
        {"A\n", Join({UnitQuad(0, 0), Pen(0, -1)}), 6},
    };
    for (const Case& c : cases)
    {
        TextQuadLayout layout = MakeLayout(font, c.text);
        const LaidOut out = Layout(layout);
        SCOPED_TRACE(c.text);
        ExpectPositions(out, c.positions);
        EXPECT_EQ(out.indices.size(), c.indices);
    }

    TextQuadLayout ab = MakeLayout(font, "AB");
    const LaidOut out = Layout(ab);
    EXPECT_EQ(out.indices, (std::vector<UInt16>{1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4}));
    // A is cell 65: column 1, row 4.
    EXPECT_FLOAT_EQ(out.vertices[0].uv.x, 1.0f / 16);
    EXPECT_FLOAT_EQ(out.vertices[0].uv.y, 1.0f - 4.0f / 16);
    EXPECT_FLOAT_EQ(out.vertices[3].uv.y, 1.0f - 5.0f / 16);
    EXPECT_EQ(out.box.m_Center, Vector3f(1, -0.5f, 0));
    EXPECT_EQ(out.box.m_Extent, Vector3f(1, 0.5f, 0));

    TextQuadLayout line = MakeLayout(font, "A\n");
    EXPECT_EQ(Layout(line).box.m_Extent, Vector3f(0.5f, 0.5f, 0));
    TextQuadLayout empty = MakeLayout(font, "");
    EXPECT_EQ(Layout(empty).box.m_Extent, Vector3f(0, 0, 0));
}

TEST(TextQuadLayout, AlignmentAndAnchorsPlaceLinesInTheBox)
{
    Font* font = NewGridFont();
    // Widest line 5, second line 3 plus trailing spaces that do not count.
    TextQuadLayout layout = MakeLayout(font, "AAAAA\nBBB  ");
    layout.alignment = 2;
    LaidOut out = Layout(layout);
    EXPECT_FLOAT_EQ(out.vertices[24].position.x, 2.0f) << "the first B starts at W - w";
    layout.alignment = 1;
    out = Layout(layout);
    EXPECT_FLOAT_EQ(out.vertices[24].position.x, 1.0f);

    const struct
    {
        SInt16 anchor;
        float x, y;
    } anchors[] = {{0, 0, 0}, {1, -2.5f, 0}, {2, -5, 0}, {4, -2.5f, 1}, {8, -5, 2}, {99, 0, 0}, {-1, 0, 0}};
    for (const auto& a : anchors)
    {
        layout.alignment = 0;
        layout.anchor = a.anchor;
        out = Layout(layout);
        EXPECT_FLOAT_EQ(out.vertices[0].position.x, a.x) << "anchor " << a.anchor;
        EXPECT_FLOAT_EQ(out.vertices[0].position.y, a.y) << "anchor " << a.anchor;
    }
}

TEST(TextQuadLayout, KerningSnappingAndMissingGlyphs)
{
    // A table font: A and V one unit wide with advance 1.
    Font* font = NewTableFont({Glyph('A', 1), Glyph('V', 1), Glyph(' ', 0.5f)});
    font->GetKerningValues() = {{{'A', 'V'}, -0.2f}};
    TextQuadLayout kerned = MakeLayout(font, "AV");
    kerned.characterSize = 2;
    LaidOut out = Layout(kerned);
    EXPECT_NEAR(out.vertices[4].position.x, 2.0f - 0.4f, 1e-5f);

    // Snapping: the pen after "A " is at 10.5 with characterSize 7 (10.5 = 7 * 1.5).
    TextQuadLayout snapped = MakeLayout(font, "A A");
    snapped.characterSize = 7;
    snapped.pixelCorrect = true;
    out = Layout(snapped);
    EXPECT_EQ(out.vertices[8].position.x, 11.0f);
    EXPECT_EQ(snapped.MakeVertexPosition(-0.5f, 0, 0, true).x, 0.0f);
    Font* grid = NewGridFont();
    TextQuadLayout gridSnap = MakeLayout(grid, "A");
    gridSnap.characterSize = 0.75f;
    gridSnap.pixelCorrect = true;
    EXPECT_FLOAT_EQ(Layout(gridSnap).vertices[1].position.x, 0.75f) << "grid fonts do not snap";

    // A glyph the font lacks: a zero-size quad, no advance.
    TextQuadLayout missing = MakeLayout(font, "ZA");
    out = Layout(missing);
    ASSERT_EQ(out.vertices.size(), 8u);
    ExpectPositions(LaidOut{{out.vertices.begin(), out.vertices.begin() + 4}, {}, {}}, Pen(0, 0));
    EXPECT_EQ(out.vertices[0].uv, Vector2f(0, 0));
    EXPECT_EQ(out.vertices[4].position.x, 0.0f);
}

// A layout whose pen starts at the left edge measures its lines while it
// writes the quads; its box must be the one the measuring pass gives.
TEST(TextQuadLayout, TheBoxOfALayoutIsTheMeasuredBoxOfItsLines)
{
    Font* font = NewTableFont({Glyph('A', 1), Glyph('V', 1.5f), Glyph(' ', 0.5f)});
    font->GetKerningValues() = {{{'A', 'V'}, -0.25f}};
    const char* texts[] = {"A V \n\tAV\n", "\n", "AV\n\nA", "AAA\nV", "AAAA\nVVVV\n\n\nA  ", "  ", "\t\tA",
                           "A\nA\nA\nA\nA\n"};
    for (const char* text : texts)
    {
        for (SInt16 anchor : {0, 3, 6})
        {
            TextQuadLayout layout = MakeLayout(font, text);
            layout.tabSize = 2;
            layout.characterSize = 1.5f;
            layout.anchor = anchor;
            SCOPED_TRACE(testing::Message() << '"' << text << "\" anchor " << anchor);
            const AABB measured = layout.GetBounds();
            const LaidOut out = Layout(layout);
            EXPECT_EQ(out.box.m_Center, measured.m_Center);
            EXPECT_EQ(out.box.m_Extent, measured.m_Extent);
        }
    }
}

TEST(TextQuadLayout, TabsMoveToTheNextStopInMeasureAndGeneration)
{
    Font* font = NewGridFont();
    TextQuadLayout layout = MakeLayout(font, "A\tB");
    layout.tabSize = 4;
    LaidOut out = Layout(layout);
    ExpectPositions(out, Join({UnitQuad(0, 0), Pen(4, 0), UnitQuad(4, 0)}));
    EXPECT_FLOAT_EQ(layout.MeasureLine(0).first, 5.0f) << "the measure agrees with the pen";
    EXPECT_FLOAT_EQ(layout.NextTabStop(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(layout.NextTabStop(4.0f), 8.0f);
}

// Every byte of every vertex: depth, the texture coordinates of each corner
// (a flipped glyph's turned), the pen vertices of the newlines, and the line
// count of the box, over a text longer than the eight code units the line
// scan takes at a time, with newlines inside and after the first eight.
TEST(TextQuadLayout, EveryVertexCarriesItsPositionDepthAndCorner)
{
    CharacterInfo a = Glyph('A', 1.25f, Rectf(0.25f, 0.5f, 1, -1.5f), Rectf(0.125f, 0.25f, 0.375f, 0.5f));
    CharacterInfo v = Glyph('V', 2, Rectf(-0.5f, 0, 2, -1), Rectf(0.5f, 0.625f, 0.25f, -0.125f));
    v.flipped = true;
    Font* font = NewTableFont({a, v});
    const std::string text = "AVA\nVAVAV\nAV";
    TextQuadLayout layout = MakeLayout(font, text);
    layout.characterSize = 2;
    layout.offsetZ = -3.5f;
    const LaidOut out = Layout(layout);
    ASSERT_EQ(out.vertices.size(), text.size() * 4);

    std::vector<TextVertex> expected;
    float x = 0, y = 0;
    for (char c : text)
    {
        if (c == '\n')
        {
            x = 0, y -= 2;
            expected.insert(expected.end(), 4, TextVertex{Vector3f(x, y, -3.5f), Vector2f(0, 0)});
            continue;
        }
        const CharacterInfo& g = c == 'A' ? a : v;
        const float left = x + g.vert.x * 2, top = y + g.vert.y * 2;
        const float right = left + g.vert.width * 2, bottom = top + g.vert.height * 2;
        const Rectf& uv = g.uv;
        const Vector2f lowLeft(uv.x, uv.y + uv.height), lowRight(uv.x + uv.width, uv.y + uv.height);
        const Vector2f highRight(uv.x + uv.width, uv.y), highLeft(uv.x, uv.y);
        expected.push_back({Vector3f(left, top, -3.5f), g.flipped ? highRight : lowLeft});
        expected.push_back({Vector3f(right, top, -3.5f), lowRight});
        expected.push_back({Vector3f(right, bottom, -3.5f), g.flipped ? lowLeft : highRight});
        expected.push_back({Vector3f(left, bottom, -3.5f), highLeft});
        x += g.width * 2;
    }
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(out.vertices[i].position, expected[i].position) << "vertex " << i;
        EXPECT_EQ(out.vertices[i].uv, expected[i].uv) << "vertex " << i;
    }
    EXPECT_EQ(out.box.m_Extent.y, 3.0f) << "three lines of 2";
}

TEST(TextQuadLayout, TextConversionAndTheCodeUnitLimit)
{
    const struct
    {
        std::string utf8;
        std::vector<UInt16> expected;
    } cases[] = {
        {"A\xC3\xA9", {'A', 0xE9}},
        {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
        {"AB\xE2\x82", {'A', 'B'}},       // incomplete at the end: dropped
        {"A\xFF" "B", {}},                 // malformed: empty
        {"A\xC0\x80", {}},                 // overlong
        {"\xED\xA0\x80", {}},              // a surrogate
    };
    for (const auto& c : cases)
    {
        TextQuadLayout layout;
        layout.Init();
        layout.SetText(c.utf8);
        EXPECT_EQ(layout.GetText(), c.expected) << c.utf8;
    }

    Font* font = NewGridFont();
    LogRecorder log;
    TextQuadLayout layout = MakeLayout(font, std::string(100000, 'A'));
    EXPECT_EQ(layout.GetText().size(), TextQuadLayout::kMaxCodeUnits);
    const LaidOut out = Layout(layout);
    EXPECT_EQ(out.vertices.size(), 65536u);
    EXPECT_EQ(out.indices.back(), 65532u);
    MakeLayout(font, std::string(100000, 'A'));
    EXPECT_EQ(log.Get().size(), 1u) << "the same text warns once";
}
} // namespace
