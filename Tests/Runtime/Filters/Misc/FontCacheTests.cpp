// The dynamic font's glyph cache: corner order, transposed wide glyphs,
// packing without overlap, growth up to the size limit, the null backend,
// the FreeType backend over a real font file, and refused cache textures.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "Runtime/Graphics/RenderTexture.h"
#include "Tests/Runtime/Filters/Misc/TextTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// Logged when the texture has reached its largest size and a glyph still finds no place. The
// growth test counts this text, so it has to match the message exactly.
constexpr const char* kTooLarge = "Failed to generate dynamic font texture, because all the needed characters do not "
                                  "fit onto a single texture. Try using less text or a smaller font size.";

// Installs a device that records each partial texture upload, so a test can check which pixels
// were sent and where, without a real GPU.
class FontCacheTest : public TextureDeviceTest
{
protected:
    // The base set-up runs first and the recording device goes in last. m_Device then points at
    // the installed device, whose subUploads the tests clear and read directly.
    void SetUp() override
    {
        TextureDeviceTest::SetUp();
        SetGfxDevice(m_Device = new SubUploadDevice());
    }
    SubUploadDevice* m_Device = nullptr;
};

// Converts the text to 16-bit code units, which live until the call returns. Size 0 stands for the
// font's own size: the test of the glyph that never fits passes 0 and its message says 16. The
// result is false when the texture filled up during this call, but true for a glyph that was left
// out for good.
bool Cache(Font& font, const std::string& text, int size = 0, unsigned style = 0)
{
    const std::vector<UInt16> units = CodeUnits(text);
    return font.CacheFontForText(units.data(), static_cast<int>(units.size()), size, style);
}

TEST(FontCacheRules, CornersOrderBySumThenXAndTouchingRectanglesDoNotIntersect)
{
    // The sums are 11, 10, 10 and 10, so (5, 6) comes last although it is inserted first. The
    // three corners that tie at 10 are ordered by x: 0, 3, 4.
    Font::CornerSet corners = {{5, 6}, {0, 10}, {4, 6}, {3, 7}};
    const std::vector<std::pair<int, int>> ordered(corners.begin(), corners.end());
    const std::vector<std::pair<int, int>> expected = {{0, 10}, {3, 7}, {4, 6}, {5, 6}};
    EXPECT_EQ(ordered, expected);
    // Rectangles are half open: the first covers x 0 to 3 and the second starts at 4, so
    // neighbours can share an edge. In the last case both cover pixel (3, 3).
    EXPECT_FALSE(RectsIntersect({0, 0, 4, 4}, {4, 0, 4, 4}));
    EXPECT_FALSE(RectsIntersect({0, 0, 4, 4}, {0, 4, 4, 4}));
    EXPECT_TRUE(RectsIntersect({0, 0, 4, 4}, {3, 3, 4, 4}));
}

TEST_F(FontCacheTest, GlyphsPackWithoutOverlapAndWideOnesAreStoredTransposed)
{
    RectangleGlyphBackend glyphs;
    glyphs.sizes['W'] = {12, 5};
    // Three extra bytes after each source row make the backend's pitch differ from the glyph's
    // width, so a copy that ignored the pitch would show up in the uploaded data.
    glyphs.padding = 3;
    ScopedFontBackend backend(glyphs);
    Font* font = NewDynamicFont();
    // Loading the font has already uploaded the cleared texture. Dropping that record makes upload
    // 0 the glyph A and upload 1 the glyph W, in step with the packed rectangles.
    m_Device->subUploads.clear();

    ASSERT_TRUE(Cache(*font, "AWBCDEFGH"));
    const auto& rects = font->GetPackedRects();
    ASSERT_EQ(rects.size(), 9u);
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(RectsIntersect(rects[i], rects[j])) << i << " and " << j;

    // W: 5 wide and 12 high in the texture, flipped, the gap included.
    EXPECT_EQ(rects[1].width, 6);
    EXPECT_EQ(rects[1].height, 13);
    const RecordedSubUpload& w = m_Device->subUploads[1];
    EXPECT_EQ(w.width, 5);
    // The upload carries only the 5 x 12 glyph pixels; the one pixel gap belongs to the reserved 6
    // x 13 rectangle and is not sent.
    EXPECT_EQ(w.height, 12);
    // Source pixel (column i, row j) goes to row 11 - i, column 4 - j.
    auto source = [](int i, int j) { return static_cast<uint8_t>(1 + i + 16 * j); };
    // Pixel (0, 0) ends up last, at index 11 * 5 + 4 = 59 of 60. Pixel (7, 3) ends up at 4 * 5 + 1
    // = 21 with the value 1 + 7 + 48 = 56. Two points off the diagonal tell a turn from a plain
    // transpose or a mirrored copy.
    EXPECT_EQ(w.data[(11 - 0) * 5 + (4 - 0)], source(0, 0));
    EXPECT_EQ(w.data[(11 - 7) * 5 + (4 - 3)], source(7, 3));
    // A narrow glyph's rows lose the pitch padding.
    EXPECT_EQ(m_Device->subUploads[0].data.size(), 80u);
    // Index 8 is the first pixel of the second row, with the value 17. Had the pitch of 8 + 3 = 11
    // been kept, a padding byte would be here and the data would hold more than 80 bytes.
    EXPECT_EQ(m_Device->subUploads[0].data[8], source(0, 1));

    Rectf vert, uv;
    bool flipped = false;
    font->GetCharacterRenderInfo('W', 0, 0, vert, uv, flipped);
    EXPECT_TRUE(flipped);
    // The texture coordinates span the stored 5 x 12 pixels without the gap, with a negative
    // height. The advance below still follows the 12 pixel width at which the glyph is read, not
    // the 5 it is stored with.
    EXPECT_FLOAT_EQ(uv.width, 5.0f / 256);
    EXPECT_FLOAT_EQ(uv.height, -12.0f / 256);
    EXPECT_EQ(font->GetCharacterWidth('W'), 13.0f);

    const int rendered = glyphs.rendered;
    // The same glyphs in another order, so the render count may only stay equal if each one is
    // found by its character and not by its position in the text.
    EXPECT_TRUE(Cache(*font, "WAB"));
    EXPECT_EQ(glyphs.rendered, rendered) << "glyphs are rendered once";
}

// The placement rule as it reads, over a plain list of rectangles: the cache
// finds its places by pixel occupancy and must land on the same ones.
std::vector<PackRect> PlaceByTheRule(const std::vector<std::pair<int, int>>& glyphs, int textureSize)
{
    std::vector<PackRect> placed;
    std::set<std::pair<int, int>, Font::CornerLess> corners = {{0, 0}};
    // The cursor lives across glyphs: each search resumes behind the corner used last. After a
    // first glyph of 8 x 10 the only corner is erased, so the cursor is the end and stays there
    // while (9, 0) and (0, 11) are added. The second glyph therefore finds nothing from the cursor
    // and wraps round to (9, 0), whose sum is smallest.
    auto cursor = corners.begin();
    auto isFree = [&](const PackRect& r) {
        // An edge may equal the texture size, because the far edge is exclusive. A glyph's gap has
        // to fit inside the texture too.
        if (r.x < 0 || r.y < 0 || r.x + r.width > textureSize || r.y + r.height > textureSize)
            return false;
        return std::none_of(placed.begin(), placed.end(), [&](const PackRect& p) { return RectsIntersect(r, p); });
    };
    for (auto [width, height] : glyphs)
    {
        // Wide glyphs are turned upright before placing, as the cache does; a square one stays as
        // it is. A 12 x 5 glyph becomes 5 x 12 and reserves 6 x 13.
        if (width > height)
            std::swap(width, height);
        // Takes the first corner, in set order, at which the rectangle is free, then slides it
        // left and down. On success it uses up that corner and moves the cursor; on failure both
        // stay untouched.
        auto tryFrom = [&](std::set<std::pair<int, int>, Font::CornerLess>::iterator from, PackRect& found) {
            for (auto it = from; it != corners.end(); ++it)
            {
                PackRect r{it->first, it->second, width + 1, height + 1};
                if (!isFree(r))
                    continue;
                // The copy moves one pixel and r follows only if that place is free, so r stays
                // valid when the loop ends. Single steps keep it from jumping over a placed
                // rectangle. Left comes before down, and swapping the two loops could end at a
                // different place.
                for (PackRect left = r; left.x >= 1 && (--left.x, isFree(left));)
                    r = left;
                for (PackRect down = r; down.y >= 1 && (--down.y, isFree(down));)
                    r = down;
                found = r;
                // The next iterator is taken before the erase, which invalidates only the erased
                // element's iterator in a std::set.
                cursor = std::next(it);
                corners.erase(it);
                return true;
            }
            return false;
        };
        PackRect found;
        // The second pass starts from the first corner and runs only if the first did not already
        // begin there. A glyph that fits nowhere ends the placement, so the result can be shorter
        // than the input.
        if (!tryFrom(cursor, found) && !(cursor != corners.begin() && tryFrom(cursor = corners.begin(), found)))
            break;
        placed.push_back(found);
        // The new corners come from the rectangle after sliding, not from the corner it started
        // at. Those that sort before the cursor are not tried until a search wraps round, and a
        // corner already in the set is not added twice.
        corners.insert({found.x + found.width, found.y});
        corners.insert({found.x, found.y + found.height});
    }
    return placed;
}

TEST_F(FontCacheTest, GlyphsLandWhereThePlacementRuleOverTheRectanglesPutsThem)
{
    RectangleGlyphBackend glyphs;
    std::vector<std::pair<int, int>> sizes;
    std::vector<UInt16> text;
    // Sizes from a small generator: narrow, wide, tiny and tall, 120 glyphs.
    unsigned seed = 7;
    // Codes from 0x100 lie beyond ASCII, so this test goes through the path that renders each
    // glyph where it is placed.
    for (unsigned c = 0x100; c < 0x100 + 120; ++c)
    {
        seed = seed * 1103515245u + 12345u;
        // Widths run from 1 to 23 and heights from 1 to 17. The shifts skip the low bits, which
        // repeat quickly in such a generator. The first seed becomes 3429651764, which gives 15 x
        // 7: a wide glyph, stored as 7 x 15 and reserving 8 x 16.
        const int width = 1 + static_cast<int>((seed >> 8) % 23), height = 1 + static_cast<int>((seed >> 16) % 17);
        glyphs.sizes[c] = {width, height};
        sizes.push_back({width, height});
        text.push_back(static_cast<UInt16>(c));
    }
    ScopedFontBackend backend(glyphs);
    Font* font = NewDynamicFont();
    ASSERT_TRUE(font->CacheFontForText(text.data(), static_cast<int>(text.size()), 0, 0));

    const std::vector<PackRect> expected = PlaceByTheRule(sizes, 256);
    const std::vector<PackRect>& packed = font->GetPackedRects();
    ASSERT_EQ(packed.size(), expected.size()) << "every glyph fits one 256 x 256 texture";
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(packed[i].x, expected[i].x) << "glyph " << i;
        EXPECT_EQ(packed[i].y, expected[i].y) << "glyph " << i;
        EXPECT_EQ(packed[i].width, expected[i].width) << "glyph " << i;
        EXPECT_EQ(packed[i].height, expected[i].height) << "glyph " << i;
    }
}

// A text's missing ASCII glyphs are rendered before any is placed, up to a
// budget of pixels; beyond ASCII each is rendered where it is placed. The
// two ways must not be told apart: the same glyphs (padded rows, wide ones,
// more pixels than the budget, a texture that has to grow) as printable
// ASCII and beyond it land at the same places with the same uploads.
TEST_F(FontCacheTest, GlyphsRenderedAheadLandAndUploadAsGlyphsRenderedInTurn)
{
    RectangleGlyphBackend glyphs;
    glyphs.padding = 2;
    std::vector<UInt16> ascii, beyond;
    unsigned seed = 11;
    for (unsigned c = 33; c < 127; ++c)
    {
        seed = seed * 1103515245u + 12345u;
        const std::pair<int, int> size = {1 + static_cast<int>((seed >> 8) % 64),
                                          1 + static_cast<int>((seed >> 16) % 56)};
        // Both characters get the same size, so the two texts differ only in their codes and any
        // difference in the results comes from the rendering path.
        glyphs.sizes[c] = glyphs.sizes[c + 0x100] = size;
        ascii.push_back(static_cast<UInt16>(c));
        beyond.push_back(static_cast<UInt16>(c + 0x100));
    }
    ScopedFontBackend backend(glyphs);
    // Each run uses a new font and so starts with an empty texture. The clear drops the upload
    // made on loading and also gives the moved-from vector of the previous run a known state.
    auto cache = [&](const std::vector<UInt16>& text) {
        Font* font = NewDynamicFont();
        m_Device->subUploads.clear();
        EXPECT_TRUE(font->CacheFontForText(text.data(), static_cast<int>(text.size()), 0, 0));
        return std::make_pair(font, std::move(m_Device->subUploads));
    };
    const auto [aheadFont, aheadUploads] = cache(ascii);
    const auto [inTurnFont, inTurnUploads] = cache(beyond);

    EXPECT_GT(aheadFont->GetCacheTextureWidth() * aheadFont->GetCacheTextureHeight(), 256u * 256u)
        << "the texture grew";
    EXPECT_EQ(aheadFont->GetCacheTextureWidth(), inTurnFont->GetCacheTextureWidth());
    EXPECT_EQ(aheadFont->GetCacheTextureHeight(), inTurnFont->GetCacheTextureHeight());
    const std::vector<PackRect>& aheadRects = aheadFont->GetPackedRects();
    const std::vector<PackRect>& inTurnRects = inTurnFont->GetPackedRects();
    ASSERT_EQ(aheadRects.size(), ascii.size());
    ASSERT_EQ(inTurnRects.size(), ascii.size());
    for (size_t i = 0; i < aheadRects.size(); ++i)
    {
        EXPECT_EQ(aheadRects[i].x, inTurnRects[i].x) << "glyph " << i;
        EXPECT_EQ(aheadRects[i].y, inTurnRects[i].y) << "glyph " << i;
        EXPECT_EQ(aheadRects[i].width, inTurnRects[i].width) << "glyph " << i;
        EXPECT_EQ(aheadRects[i].height, inTurnRects[i].height) << "glyph " << i;
    }
    // Uploads are compared by index, so their order has to match as well as their places and
    // bytes.
    ASSERT_EQ(aheadUploads.size(), inTurnUploads.size());
    for (size_t i = 0; i < aheadUploads.size(); ++i)
    {
        EXPECT_EQ(aheadUploads[i].x, inTurnUploads[i].x) << "upload " << i;
        EXPECT_EQ(aheadUploads[i].y, inTurnUploads[i].y) << "upload " << i;
        EXPECT_EQ(aheadUploads[i].width, inTurnUploads[i].width) << "upload " << i;
        EXPECT_EQ(aheadUploads[i].height, inTurnUploads[i].height) << "upload " << i;
        EXPECT_EQ(aheadUploads[i].data, inTurnUploads[i].data) << "upload " << i;
    }
    for (size_t i = 0; i < ascii.size(); ++i)
    {
        const Font::GlyphMetrics a = aheadFont->GetGlyphMetrics(ascii[i], 0, 0);
        const Font::GlyphMetrics b = inTurnFont->GetGlyphMetrics(beyond[i], 0, 0);
        EXPECT_EQ(a.vert, b.vert) << "glyph " << i;
        EXPECT_EQ(a.uv, b.uv) << "glyph " << i;
        EXPECT_EQ(a.advance, b.advance) << "glyph " << i;
        EXPECT_EQ(a.flipped, b.flipped) << "glyph " << i;
    }
}

TEST_F(FontCacheTest, TheTextureGrowsUntilASideWouldPass4096)
{
    RectangleGlyphBackend glyphs;
    // Each glyph reserves 201 x 251 pixels. Two need 402 across or 502 down, so 256 x 256 holds
    // one and a height of 512 holds both.
    for (unsigned c = 'A'; c <= 'Z'; ++c)
        glyphs.sizes[c] = {200, 250};
    ScopedFontBackend backend(glyphs);
    Font* font = NewDynamicFont();

    ASSERT_TRUE(Cache(*font, "AB"));
    EXPECT_EQ(font->GetCacheTextureHeight(), 512u) << "256 x 256 holds one, after the widening 256 x 512 two";
    EXPECT_EQ(font->GetCacheTextureWidth(), 256u);
    Rectf vert, uv;
    bool flipped;
    font->GetCharacterRenderInfo('A', 0, 0, vert, uv, flipped);
    EXPECT_NE(vert.width, 0.0f) << "the glyphs of this frame are there after the growth";

    // Two glyphs of which the largest texture holds one: the growth stops
    // at 4096, the one placed stays and the other stands without pixels, so
    // the next frame neither renders nor reports them again.
    glyphs.sizes['Q'] = glyphs.sizes['R'] = {3000, 3000};
    LogRecorder log;
    EXPECT_FALSE(Cache(*font, "QR"));
    EXPECT_EQ(log.Count(kTooLarge), 1);
    EXPECT_EQ(font->GetCacheTextureWidth(), 4096u);
    EXPECT_EQ(font->GetCacheTextureHeight(), 4096u);
    font->GetCharacterRenderInfo('Q', 0, 0, vert, uv, flipped);
    EXPECT_EQ(vert.width, 3000.0f);
    font->GetCharacterRenderInfo('R', 0, 0, vert, uv, flipped);
    EXPECT_EQ(vert.width, 0.0f);
    const int rendered = glyphs.rendered;
    // True here, although R still has no pixels: the result says that this call met no new
    // shortage, not that every glyph can be drawn.
    EXPECT_TRUE(Cache(*font, "QR"));
    EXPECT_EQ(glyphs.rendered, rendered);
    EXPECT_EQ(log.Get().size(), 1u);
}

// A glyph larger than the largest texture can never be cached: it is
// rendered and reported once and then stands without pixels, beside the
// text's other glyphs, and the texture does not grow for it.
TEST_F(FontCacheTest, AGlyphThatCanNeverFitIsReportedOnceAndLeftOut)
{
    RectangleGlyphBackend glyphs;
    // Only the longer side exceeds 4096, and turning the glyph would not help because the largest
    // texture is square.
    glyphs.sizes['Q'] = {3000, 5000};
    ScopedFontBackend backend(glyphs);
    Font* font = NewDynamicFont();
    font->SetName("Huge");
    LogRecorder log;
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_TRUE(Cache(*font, "AQB"));
    // A, Q and B once each over three frames: a glyph that was left out is remembered just like
    // one that was placed.
    EXPECT_EQ(glyphs.rendered, 3);
    ASSERT_EQ(log.Get().size(), 1u);
    EXPECT_EQ(log.Get()[0].text, "The glyph of character 81 at size 16 of font 'Huge' is 3000 x 5000 pixels, larger "
                                 "than the largest cache texture (4096); it is left out.");
    EXPECT_EQ(font->GetCacheTextureWidth(), 256u);
    Rectf vert, uv;
    bool flipped;
    font->GetCharacterRenderInfo('Q', 0, 0, vert, uv, flipped);
    EXPECT_EQ(vert.width, 0.0f);
    font->GetCharacterRenderInfo('B', 0, 0, vert, uv, flipped);
    EXPECT_EQ(vert.width, 8.0f);
}

// A text of cached ASCII glyphs is answered without a lookup per code unit;
// one code unit beyond ASCII, among the first eight or after them, still
// has its glyph rendered.
TEST_F(FontCacheTest, AGlyphBeyondAsciiInACachedTextIsRenderedWhereverItStands)
{
    RectangleGlyphBackend glyphs;
    ScopedFontBackend backend(glyphs);
    Font* font = NewDynamicFont();
    ASSERT_TRUE(Cache(*font, "ABCDEFGHIJKLMNOPQ"));
    const int rendered = glyphs.rendered;
    ASSERT_TRUE(Cache(*font, "QPONMLKJIHGFEDCBA"));
    EXPECT_EQ(glyphs.rendered, rendered);
    // The text has 17 units. Index 3 lies within the first eight, while 16 is the single unit left
    // after two groups of eight.
    for (size_t at : {3u, 16u})
    {
        std::vector<UInt16> units = CodeUnits("ABCDEFGHIJKLMNOPQ");
        // Each round needs a character that is not cached yet. 0xE9 still fits in one byte and
        // 0x141 does not, so both kinds of unit beyond ASCII are tried.
        const UInt16 beyond = at == 3 ? 0xE9 : 0x141;
        units[at] = beyond;
        EXPECT_FALSE(font->HasCharacter(beyond));
        ASSERT_TRUE(font->CacheFontForText(units.data(), static_cast<int>(units.size()), 0, 0));
        EXPECT_TRUE(font->HasCharacter(beyond)) << "at " << at;
    }
    EXPECT_EQ(glyphs.rendered, rendered + 2);
}

TEST_F(FontCacheTest, TheNullBackendClearsTheTextureAndRendersNothing)
{
    ScopedFontBackend backend(GetNullFontBackend());
    // The recorder has to exist before the font, because the message is logged while the font is
    // set up and not when text is cached.
    LogRecorder log;
    Font* font = NewDynamicFont();
    EXPECT_EQ(log.Count("Dynamic Font Rendering is not supported on this platform!"), 1);
    auto* texture = static_cast<Texture2D*>(font->GetTexture().Get());
    EXPECT_EQ(texture->GetWidth(), 256);
    EXPECT_EQ(texture->GetHeight(), 256);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatAlpha8);
    // The one upload covers the whole texture with zeros, one byte per pixel in Alpha8, so text
    // sampled from it is transparent.
    ASSERT_EQ(m_Device->subUploads.size(), 1u);
    EXPECT_EQ(m_Device->subUploads[0].data, std::vector<uint8_t>(256 * 256, 0));

    EXPECT_TRUE(Cache(*font, "Hello"));
    TextQuadLayout layout = MakeLayout(font, "Hello");
    const LaidOut out = Layout(layout);
    // Glyphs without pixels collapse to the origin, so the quads of such a text cover no area.
    for (const TextVertex& vertex : out.vertices)
        EXPECT_EQ(vertex.position, Vector3f(0, 0, 0));
}

TEST_F(FontCacheTest, ACacheTextureThatIsNotATexture2DIsRefused)
{
    ScopedFontBackend backend(GetNullFontBackend());
    Font* font = NewFont("Odd");
    font->SetGridFont(false);
    font->SetConvertCase(Font::kDynamicFont);
    font->GetFontNames() = {"Odd"};
    // The property accepts any Texture, so the wrong kind is noticed only on loading. The checks
    // below expect one message and no upload to the render target.
    font->SetTexture(PPtr<Texture>(NewTexture<RenderTexture>("Target")));
    LogRecorder log;
    font->OnAfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(log.Count("The cache texture of a dynamic font must be a Texture2D."), 1);
    EXPECT_TRUE(m_Device->subUploads.empty());
}

std::vector<char> ReadFile(const char* path)
{
    // A file that cannot be opened gives an empty vector and no error, so callers check the size
    // before using the data.
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(FontCacheTest, FreeTypeFitsPrintableAsciiIn256By256AndRefusesGarbage)
{
    const std::vector<char> data = ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_FALSE(data.empty()) << "fonts-dejavu-core is installed by tools/install-deps";
    ScopedFontBackend backend(GetFreeTypeFontBackend());
    Font* font = NewFont("DejaVu");
    font->SetGridFont(false);
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontSize(16);
    font->SetAscent(15);
    font->GetFontNames() = {"DejaVu Sans"};
    // The font data, names, size and texture are all set before OnAfterLoad, which prepares the
    // font from them.
    font->GetFontData() = data;
    font->SetTexture(PPtr<Texture>(NewTexture<Texture2D>("Cache")));
    font->OnAfterLoad(kAfterLoadFromDisk);

    std::string ascii;
    for (char c = 32; c < 127; ++c)
        ascii += c;
    ASSERT_TRUE(Cache(*font, ascii));
    EXPECT_EQ(font->GetCacheTextureWidth(), 256u);
    EXPECT_EQ(font->GetCacheTextureHeight(), 256u);
    EXPECT_GT(font->GetCharacterWidth('W'), font->GetCharacterWidth('i'));
    Rectf vert, uv;
    bool flipped;
    font->GetCharacterRenderInfo('g', 0, 0, vert, uv, flipped);
    // The pen's line is at 0 and the baseline at minus the ascent, -15. The sum is the glyph's
    // lower edge, so a value under -15 reaches below the baseline.
    EXPECT_LT(vert.y + vert.height, -15.0f) << "the descender hangs below the baseline, ascent below the pen";
    EXPECT_TRUE(Cache(*font, "Ab", 32, kFontStyleBold | kFontStyleItalic));

    Font* garbage = NewFont("Garbage");
    garbage->SetGridFont(false);
    garbage->SetConvertCase(Font::kDynamicFont);
    garbage->SetFontSize(16);
    garbage->GetFontNames() = {"Garbage"};
    // A thousand equal bytes are not a font FreeType can open. Loading logs one message, and
    // caching then succeeds without adding any glyph or logging again.
    garbage->GetFontData().assign(1000, '\x5A');
    garbage->SetTexture(PPtr<Texture>(NewTexture<Texture2D>("Cache")));
    LogRecorder log;
    garbage->OnAfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(log.Get().size(), 1u);
    EXPECT_TRUE(Cache(*garbage, "Hello"));
    EXPECT_EQ(garbage->GetCharacterRects().size(), 0u);
    EXPECT_EQ(log.Get().size(), 1u) << "once per load";
}

// A real font file whose units per em are changed from 2048 to 16 (two
// bytes): its glyphs come out 128 times their size, thousands of pixels
// each. The first frame places what fits, leaves out the rest and reports;
// the frames after render, upload and report nothing.
TEST_F(FontCacheTest, AFontWhoseUnitsPerEmLieCostsOneFrame)
{
    std::vector<char> data = ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_GT(data.size(), 12u);
    // Font files store numbers with the high byte first. The casts to uint8_t keep a byte of 0x80
    // or more from being sign extended.
    auto word = [&data](size_t at) { return (unsigned(uint8_t(data[at])) << 8) | uint8_t(data[at + 1]); };
    size_t head = 0;
    // The table count is at byte 4, the directory follows the 12 byte header, and each 16 byte
    // record holds the tag first and the table's offset at byte 8. That offset has 32 bits and is
    // joined from two words.
    for (size_t table = 0; table < word(4); ++table)
    {
        const size_t record = 12 + table * 16;
        if (std::string(data.data() + record, 4) == "head")
            head = (size_t(word(record + 8)) << 16) | word(record + 10);
    }
    // Zero serves as not found, since the file's own header is at offset 0 and no table can start
    // there.
    ASSERT_NE(head, 0u);
    ASSERT_EQ(word(head + 18), 2048u) << "unitsPerEm";
    data[head + 18] = 0;
    data[head + 19] = 16;
    ScopedFontBackend backend(GetFreeTypeFontBackend());
    Font* font = NewFont("Lying");
    font->SetGridFont(false);
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontSize(16);
    font->GetFontNames() = {"DejaVu Sans"};
    font->GetFontData() = data;
    font->SetTexture(PPtr<Texture>(NewTexture<Texture2D>("Cache")));
    font->OnAfterLoad(kAfterLoadFromDisk);
    LogRecorder log;
    // With 16 units per em, size 16 gives 16 * 128 = 2048 pixels per em and size 64 gives 8192,
    // twice the largest texture side. The results are ignored because a full texture makes the
    // call return false.
    for (int size : {16, 64})
        Cache(*font, "Hello, world! 0123", size);
    const size_t reported = log.Get().size();
    EXPECT_GE(reported, 2u) << "the full texture at 16, glyphs that never fit at 64";
    EXPECT_LE(reported, 13u) << "the full texture once, each glyph too large for any texture once";
    // The counts after the first round are the baseline: three more rounds at both sizes must
    // leave uploads and messages unchanged.
    const size_t uploads = m_Device->subUploads.size();
    for (int frame = 0; frame < 3; ++frame)
    {
        for (int size : {16, 64})
            Cache(*font, "Hello, world! 0123", size);
    }
    EXPECT_EQ(m_Device->subUploads.size(), uploads);
    EXPECT_EQ(log.Get().size(), reported);
}
} // namespace
