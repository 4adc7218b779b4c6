// GUI styles without a device: the state a control is drawn in, where its
// text and image go, and the measurements automatic layout relies on.

#include <limits>

#include "Tests/Runtime/GUI/GUIStyleTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Gives each test a style that uses the character-table font, plus one background texture. The
// fixture owns the textures it hands out, so a test need not keep or delete them.
class GUIStyleTest : public GUIStyleTestBase
{
protected:
    void SetUp() override
    {
        // The base creates the font, so it has to run before the style can refer to it.
        GUIStyleTestBase::SetUp();
        style.font = PPtr<Font>(font);
        background = SizedTexture(8, 8);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the textures go before the base deletes the font and the time
        // manager.
        for (Texture2D* texture : textures)
            DeleteObject(texture);
        GUIStyleTestBase::TearDown();
    }
    Texture2D* SizedTexture(int width, int height)
    {
        Texture2D* texture = NewTexture<Texture2D>("Image");
        // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_TRUE(texture->AllocateImage(width, height, kTexFormatRGBA32, 0, 1));
        textures.push_back(texture);
        return texture;
    }
    // The view is built on the buffer inside the TestText, so the holder has to outlive the
    // content made from it.
    GUIContent Content(const TestText& text, Texture* image = nullptr) const { return GUIContent{text.View(), image}; }

    GUIStyle style;
    Texture2D* background = nullptr;
    std::vector<Texture2D*> textures;
};

TEST_F(GUIStyleTest, TheStateDrawnNeedsABackground)
{
    // The values index the states array below, so both have to keep the same order.
    enum State
    {
        kNormal,
        kHover,
        kActive,
        kFocused,
        kOnNormal,
        kOnHover
    };
    struct Case
    {
        const char* what;
        std::vector<State> withBackground;
        bool isHover, isActive, on, focus, enabled;
        State expected;
    } cases[] = {
        {"hover without a background keeps the normal look", {kNormal}, true, false, false, false, true, kNormal},
        {"hover with one", {kHover}, true, false, false, false, true, kHover},
        {"focus without a focused look shows the hover look", {kHover}, false, false, false, true, true, kHover},
        {"focus with one", {kHover, kFocused}, false, false, false, true, true, kFocused},
        {"active while hovered", {kHover, kActive}, true, true, false, false, true, kActive},
        {"active needs the hover too", {kActive}, false, true, false, false, true, kNormal},
        {"a disabled GUI draws the normal state", {kHover, kActive}, true, true, false, false, false, kNormal},
        {"on without an on-hover look", {kOnNormal}, true, false, true, false, true, kOnNormal},
        {"on with one", {kOnNormal, kOnHover}, true, false, true, false, true, kOnHover},
        {"on while disabled", {kOnNormal, kOnHover}, true, false, true, false, false, kOnNormal},
        {"on without any on look", {}, true, false, true, false, true, kNormal},
    };
    GUIStyleState* states[] = {&style.normal, &style.hover, &style.active, &style.focused, &style.onNormal,
                               &style.onHover};
    for (const Case& c : cases)
    {
        // One style serves all rows, so backgrounds left by the row before are cleared first.
        for (GUIStyleState* state : states)
            state->background = PPtr<Texture2D>();
        for (State s : c.withBackground)
            states[s]->background = PPtr<Texture2D>(background);
        GetGUIDrawingState().enabled = c.enabled;
        // Addresses are compared, since the states with a background share one texture and could
        // not be told apart by it. In the third row only hover has a background: focus finds no
        // look of its own and falls back to hover, although isHover is false.
        EXPECT_EQ(&style.GetGUIStyleState(c.isHover, c.isActive, c.on, c.focus), states[c.expected]) << c.what;
    }
}

// The padding of 2 a side turns the 54 by 104 rectangle into 50 by 100. An image of 200 by 100 is
// scaled by the smaller of 50/200 and 100/100, giving 50 by 25. Beside the 20-pixel text "ab" 30
// pixels remain, so a 100 by 100 image becomes 30 by 30. Above the text, a 40 by 40 image halves
// to the 20-pixel width and the text starts at 2 + 20 = 22.
TEST_F(GUIStyleTest, ImagesShrinkToFitButNeverGrow)
{
    style.padding = RectOffset{2, 2, 2, 2};
    TestText label("ab");
    struct Case
    {
        const char* what;
        int imagePosition;
        int imageWidth, imageHeight;
        Rectf rect;
        Rectf imageRect, textRect;
    } cases[] = {
        {"a small image stays its size", GUIStyle::kImageOnly, 8, 6, Rectf(0, 0, 100, 100), Rectf(2, 2, 8, 6), {}},
        {"a large one shrinks in proportion", GUIStyle::kImageOnly, 200, 100, Rectf(0, 0, 54, 104),
         Rectf(2, 2, 50, 25), {}},
        // Image left: the text keeps its full width, the image takes the rest.
        {"image left of text", GUIStyle::kImageLeft, 100, 100, Rectf(0, 0, 54, 104), Rectf(2, 2, 30, 30),
         Rectf(33, 12, 20, 10)},
        {"image above text", GUIStyle::kImageAbove, 40, 40, Rectf(0, 0, 24, 44), Rectf(2, 2, 20, 20),
         Rectf(2, 22, 20, 10)},
    };
    for (const Case& c : cases)
    {
        style.imagePosition = c.imagePosition;
        const GUIStyle::ContentLayout layout =
            style.CalcContentLayout(c.rect, Content(label, SizedTexture(c.imageWidth, c.imageHeight)));
        EXPECT_EQ(layout.imageRect, c.imageRect) << c.what;
        // Image-only rows leave textRect empty in the table, so it is not compared for them.
        if (c.imagePosition != GUIStyle::kImageOnly)
            EXPECT_EQ(layout.textRect, c.textRect) << c.what;
    }
}

TEST_F(GUIStyleTest, ContentIsAnchoredAndClippedOnlyWhenLarger)
{
    TestText label("abcd");
    style.alignment = 4;
    style.textClipping = 1;
    GUIStyle::ContentLayout fits = style.CalcContentLayout(Rectf(0, 0, 100, 30), Content(label));
    // Four glyphs make 40 by 10, centred in 100 by 30: (100 - 40) / 2 = 30 and (30 - 10) / 2 = 10.
    EXPECT_EQ(fits.textRect, Rectf(30, 10, 40, 10));
    EXPECT_FALSE(fits.clipped);
    // The same 40-pixel text is wider than 30, which turns clipping on; without padding the clip
    // rectangle is the whole control.
    GUIStyle::ContentLayout larger = style.CalcContentLayout(Rectf(0, 0, 30, 30), Content(label));
    EXPECT_TRUE(larger.clipped);
    EXPECT_EQ(larger.clipRect, Rectf(0, 0, 30, 30));
}

TEST_F(GUIStyleTest, MeasuringAddsPaddingAndWrappedTextNeedsAtMost32)
{
    style.padding = RectOffset{3, 4, 5, 6};
    TestText longText("abcdefghij klmnopqrst");
    TestText empty("");
    float minWidth = 0, maxWidth = 0;
    style.CalcMinMaxWidth(Content(longText), minWidth, maxWidth);
    // Twenty letters of 10 and a space of 5 make 205; the left and right padding, 3 + 4, adds 7.
    EXPECT_EQ(minWidth, 205 + 7);
    EXPECT_EQ(maxWidth, 205 + 7);
    style.wordWrap = 1;
    style.CalcMinMaxWidth(Content(longText), minWidth, maxWidth);
    // Each word is 100 wide, yet with wrapping the minimum asks for no more than 32 plus the
    // padding. The maximum stays the unwrapped width.
    EXPECT_EQ(minWidth, 32 + 7);
    EXPECT_EQ(maxWidth, 205 + 7);

    EXPECT_EQ(style.CalcSize(Content(empty)), Vector2f(7, kLineHeight + 11)) << "empty text is one line high";
    style.wordWrap = 0;
    EXPECT_EQ(style.CalcSize(Content(longText)), Vector2f(205 + 7, 10 + 11));
    style.wordWrap = 1;
    // The width passed in includes the padding: 107 - 7 leaves 100, exactly one ten-letter word a
    // line. Two lines of 10 plus the vertical padding of 5 + 6 give 31.
    EXPECT_EQ(style.CalcHeight(Content(longText), 100 + 7), 20 + 11) << "two lines at a width of 100";
    style.fixedHeight = 50;
    // A fixed height is returned as it stands, with no padding added and whatever the text needs.
    EXPECT_EQ(style.CalcHeight(Content(longText), 100), 50);
}

TEST_F(GUIStyleTest, CursorPositionsIncludeTheOffsets)
{
    TestText label("abc");
    style.padding = RectOffset{2, 0, 3, 0};
    style.contentOffset = Vector2f(5, 0);
    style.clipOffset = Vector2f(0, 7);
    // Across: rectangle 10, padding 2, two glyphs 20, content offset 5, so 37. Down: rectangle 10,
    // padding 3, clip offset 7, so 20. The next check feeds that point back and has to get index 2
    // again.
    EXPECT_EQ(style.GetCursorPixelPosition(Rectf(10, 10, 100, 20), Content(label), 2), Vector2f(10 + 2 + 20 + 5, 20));
    EXPECT_EQ(style.GetCursorStringIndex(Rectf(10, 10, 100, 20), Content(label), Vector2f(37, 20)), 2);
}

TEST_F(GUIStyleTest, HostileRectsAreRefusedWithAnError)
{
    TestText label("abc");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Finite numbers are refused as well: 1e30 and -3e9 both lie outside the range of a 32-bit
    // integer.
    const Rectf rects[] = {Rectf(nan, 0, 10, 10), Rectf(0, 0, std::numeric_limits<float>::infinity(), 10),
                           Rectf(0, 0, 1e30f, 1e30f), Rectf(-3e9f, 0, 10, 10)};
    for (const Rectf& rect : rects)
    {
        LogCapture log;
        style.Draw(rect, Content(label), false, false, false, false);
        style.DrawWithTextSelection(rect, Content(label), false, false, false, true, false, 0, 2,
                                    ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 1, 1, 1));
        // One entry for each of the two draws. ASSERT stops here on a wrong count, so the index
        // below stays in range.
        ASSERT_EQ(log.Entries().size(), 2u) << rect.x << " " << rect.width;
        EXPECT_EQ(log.Entries()[0].type, kLogTypeError);
    }
    // Measuring such rects answers without fault.
    style.wordWrap = 1;
    // A comparison with NaN is false, so this also fails if the height comes back as NaN.
    EXPECT_GE(style.CalcHeight(Content(label), nan), 0);
    // The result is not checked; the call only has to return.
    style.GetCursorStringIndex(Rectf(nan, nan, nan, nan), Content(label), Vector2f(nan, nan));
}
} // namespace
