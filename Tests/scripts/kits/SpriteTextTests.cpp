// Bitmap text from script code over the hand-written font: one font pixel
// per local unit, line step 18 where the layout is read.

#include <string>
#include <vector>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/scripts/kits/BitmapFontFixture.h"
#include "Tests/scripts/kits/KitTestSupport.h"
#include "math/Rect.h"

// Holds the font as a script object for the probes and as an instance ID for clean-up. The helpers
// turn C++ values into script arguments and return the probe's text, which the tests compare
// whole.
class SpriteTextTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        ScriptOf("ProbeText");
        TextAsset* asset = NewFontAsset(kFixtureFont, "fixture");
        assetID = asset->GetInstanceID();
        font = ObjectToScriptingObject(asset);
    }
    void TearDown() override
    {
        // Looked up by ID, since a stored pointer would dangle if the asset had been destroyed
        // during the test.
        if (Object* asset = Object::InstanceIDToLoadedObject(assetID))
            DeleteObject(asset);
        KitTest::TearDown();
    }
    // The result lists the displayed text with line breaks as |, then a pair for each break that
    // wrapping inserted: its index in the plain text and the characters it added, 0 where it
    // replaced a space and 1 where it split a word. The plain text and the colour changes, by
    // plain index, follow.
    std::string Prepare(const char* text, float maxWidth, bool multiline, bool password, const char* culture = "")
    {
        // Script calls take value arguments by address, and a script boolean is a MonoBoolean
        // rather than a C++ bool, hence the local copies.
        MonoBoolean lines = multiline, masked = password;
        return Probe("SpriteTextProbe", "Prepare", {font, Text(text), &maxWidth, &lines, &masked, Text(culture)});
    }
    // Anchor and alignment are passed as the script enums' numbers. Anchors 0, 2 and 4 put the
    // origin at the block's upper left, upper right and centre; alignment 2 is right-aligned.
    std::string Layout(const char* text, int anchor, int alignment)
    {
        return Probe("SpriteTextProbe", "Layout", {font, Text(text), &anchor, &alignment});
    }
    std::string Caret(const char* text, int anchor, int alignment)
    {
        return Probe("SpriteTextProbe", "Caret", {font, Text(text), &anchor, &alignment});
    }
    int assetID = 0;
    MonoObject* font = nullptr;
};

// Widths: a b c d 8, space 4, x 6, '.' 3.
TEST_F(SpriteTextTest, WrapsMasksAndTruncates)
{
    struct Case
    {
        const char* text;
        float maxWidth;
        bool multiline;
        bool password;
        const char* expected;
    };
    // At width 20 two letters (16) fit and a third (24) does not, so a long word is split every
    // two. On a single line of width 30 the dots take 9, leaving 21: room for "ab" but not "abc".
    // The dots appear even where they alone exceed the width, as at 5. Width 0 means no limit; a
    // masked text then has its line break masked too, which gives five asterisks, while at width
    // 100 the break is kept.
    const Case cases[] = {
        {"abc dab", 40, true, false, "abc|dab (3,0) plain abc dab 0(1,1,1,1)"},
        {"abcdabcd", 20, true, false, "ab|cd|ab|cd (2,1)(4,1)(6,1) plain abcdabcd 0(1,1,1,1)"},
        {"abcd abcd", 34, true, false, "abcd|abcd (4,0) plain abcd abcd 0(1,1,1,1)"},
        {"ab\ncd", 100, true, true, "**|**  plain ab|cd 0(1,1,1,1)"},
        {"ab\ncd", 0, true, true, "*****  plain ab|cd 0(1,1,1,1)"},
        {"abcdab", 30, false, false, "ab...  plain abcdab 0(1,1,1,1)"},
        {"abcdab", 5, false, false, "...  plain abcdab 0(1,1,1,1)"},
        {"ab\ncd", 0, false, false, "ab...  plain ab|cd 0(1,1,1,1)"},
        {"ab[#FF0000]cdab", 20, true, false, "ab|cd|ab (2,1)(4,1) plain abcdab 0(1,1,1,1) 2(1,0,0,1)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Prepare(c.text, c.maxWidth, c.multiline, c.password), c.expected) << c.text;
}

// Tags are read the same way under every culture; odd tags give the text colour.
TEST_F(SpriteTextTest, ColourTagsParseInvariantlyAndOddTagsGiveTheTextColour)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    // A tag that is closed but malformed is removed and adds no colour entry; one that is never
    // closed takes the rest of the text with it. An alpha of 80 in hexadecimal is 128/255 = 0.502.
    const Case cases[] = {
        {"a[#FF0000]b", "ab  plain ab 0(1,1,1,1) 1(1,0,0,1)"},
        {"a[#00FF0080]b", "ab  plain ab 0(1,1,1,1) 1(0,1,0,0.502)"},
        {"a[#FFF]b", "ab  plain ab 0(1,1,1,1)"},
        {"a[#GG0000]b", "ab  plain ab 0(1,1,1,1)"},
        {"aRGBA(1,0.5,0,1)b", "ab  plain ab 0(1,1,1,1) 1(1,0.5,0,1)"},
        {"aRGBA(1,x,0,1)b", "ab  plain ab 0(1,1,1,1)"},
        {"aRGBA(1,1)b", "ab  plain ab 0(1,1,1,1)"},
        {"a[#FF0000b", "a  plain a 0(1,1,1,1)"},
        {"aRGBA(", "a  plain a 0(1,1,1,1)"},
    };
    // German writes decimals with a comma, so parsing by the current culture would misread the 0.5
    // in the RGBA tag.
    for (const char* culture : {"", "de-DE"})
        for (const Case& c : cases)
            EXPECT_EQ(Prepare(c.text, 0, true, false, culture), c.expected) << c.text << " " << culture;
}

TEST_F(SpriteTextTest, PlainAndDisplayIndexesRoundTrip)
{
    // Fixed seeds make a failure repeatable, and the failing seed is printed.
    for (int seed : {1, 2, 3})
        EXPECT_EQ(Probe("SpriteTextProbe", "IndexRoundTrip", {font, &seed}), "ok") << seed;
}

TEST_F(SpriteTextTest, QuadsFollowLinesAnchorsAndAlignment)
{
    struct Case
    {
        const char* text;
        int anchor;
        int alignment;
        const char* expected;
    };
    // Quads are 16 wide but letters advance by 8, so neighbours overlap: a covers x 0..16 and b
    // 8..24. A line break keeps an empty quad, so quads and characters stay in step. The second
    // line is 18 lower (-4 to -22), and two lines make a block of 18 + 16 = 34.
    const Case cases[] = {
        {"ab\ncd", 0, 0,
         "(0,-4)(16,-20) (8,-4)(24,-20) (0,0)(0,0) (0,-22)(16,-38) (8,-22)(24,-38) block (0,0)(16,-34)"},
        // Right-aligned lines under the upper right anchor all end at x = 0.
        {"ab\nabc\nd", 2, 2,
         "(-16,-4)(0,-20) (-8,-4)(8,-20) (0,0)(0,0) (-24,-22)(-8,-38) (-16,-22)(0,-38) (-8,-22)(8,-38) (0,0)(0,0) "
         "(-8,-40)(8,-56) block (-24,0)(0,-52)"},
        // The missing glyph's quad stays empty and adds no advance.
        {"a?b", 0, 0, "(0,-4)(16,-20) (0,0)(0,0) (8,-4)(24,-20) block (0,0)(16,-16)"},
        {"AV", 0, 0, "(1,-2)(17,-18) (8,-2)(24,-18) block (0,0)(19,-16)"},
        {"ab", 4, 0, "(-8,4)(8,-12) (0,4)(16,-12) block (-8,8)(8,-8)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Layout(c.text, c.anchor, c.alignment), c.expected) << c.text;
}

// Every byte of the arrays, recorded from the layout built with Vector3
// arithmetic: the per-character loop must give the same signed zeros and
// roundings under odd sizes, spacings, anchors, tags, kerning and clipping.
TEST_F(SpriteTextTest, ArraysKeepEveryByteAcrossLayouts)
{
    struct Case
    {
        const char* text;
        int anchor;
        int alignment;
        float size;
        float spacing;
        float offsetZ;
        bool clip;
        const char* expected;
    };
    // An offset of -0.0f equals 0 in a comparison but differs in its sign bit, so only a check of
    // the bytes can tell them apart. A digest shows that something changed, not what; the Layout
    // cases above give readable coordinates to start from.
    const Case cases[] = {
        {"abc dab", 0, 0, 16, 1, 0, false, "757520f1"},
        {"AV.x ab", 1, 0, 13, 1.1f, 0.25f, false, "768136e9"},
        {"AV.x ab", 2, 0, 13, 1.1f, -0.0f, false, "51d70d05"},
        {"AV.x ab", 3, 0, 13, 1.1f, 0, false, "e6719a15"},
        {"AV.x ab", 4, 0, 13, 1.1f, 0, false, "1050d261"},
        {"AV.x ab", 5, 0, 7.3f, 0.9f, 0, false, "76947c05"},
        {"AV.x ab", 6, 0, 7.3f, 0.9f, -0.0f, false, "c8f08f29"},
        {"AV.x ab", 7, 0, 16, 1, 0, false, "dc90c8b1"},
        {"AV.x ab", 8, 0, 16, 1, 0, false, "4fa003b1"},
        {"AV.x ab", 9, 0, 16, 1, 0, false, "1d65b291"},
        {" a ", 0, 0, -16, 1, -0.0f, false, "a84d7321"},
        {"a?b", 4, 0, 16, 1, 0, false, "a7664711"},
        {"ab\nAVc\n\nd", 0, 1, 13, 1.1f, 0, false, "c76d5e19"},
        {"ab\nAVc\n\nd", 4, 2, 16, 1, -0.0f, false, "05c4d005"},
        {"ab\nAVc\n\nd", 8, 0, -16, 1, 0.5f, false, "6072db71"},
        {"a[#FF000080]bRGBA(0,1,0,1)c\nd", 2, 1, 16, 1, 0, false, "87fed8dd"},
        {"a[#FF000080]bRGBA(0,1,0,1)c", 0, 0, 16, 1, 0, false, "b2ab26f1"},
        {"abcd AV", 0, 0, 16, 1, 0, true, "07afe7e4"},
        {"ab\nabcd", 4, 1, 13, 1.1f, 0, true, "4ccb4b5e"},
    };
    for (const Case& c : cases)
    {
        // The table is const, while the script call needs addresses of writable values, so every
        // value is copied first.
        float size = c.size, spacing = c.spacing, z = c.offsetZ;
        int anchor = c.anchor, alignment = c.alignment;
        MonoBoolean clip = c.clip;
        EXPECT_EQ(Probe("SpriteTextProbe", "Digest", {font, Text(c.text), &anchor, &alignment, &size, &spacing, &z, &clip}),
                  c.expected)
            << c.text << " anchor " << c.anchor << " alignment " << c.alignment << " size " << c.size;
    }
}

TEST_F(SpriteTextTest, ClippingCutsQuadsAndCorners)
{
    // Clipping at 4 moves a's left edge from 0 to 4 and its u from 32/256 to 36/256 = 0.1406; b
    // starts at 8 and stays whole. At 30 both quads lie outside and shrink to zero width at their
    // right edges, 16 and 24, with the UVs left uncut.
    float partly = 4, beyond = 30;
    EXPECT_EQ(Probe("SpriteTextProbe", "Clip", {font, &partly}),
              "(4,-4)(16,-20) (8,-4)(24,-20) uv 0.1406,0.1406,0.1875 block (4,0) unclipped (0,0)");
    EXPECT_EQ(Probe("SpriteTextProbe", "Clip", {font, &beyond}),
              "(16,-4)(16,-20) (24,-4)(24,-20) uv 0.125,0.125,0.1875 block (30,0) unclipped (0,0)");
}

// A shorter text keeps the larger arrays, so the quads it no longer uses have to be collapsed to a
// point, or the old characters would still be drawn.
TEST_F(SpriteTextTest, ArraysOnlyGrow)
{
    EXPECT_EQ(Probe("SpriteTextProbe", "Capacity", {font}), "kept True collapsed (0,0)(0,0)(0,0)(0,0) grown True mesh 64");
}

// Baselines at -14 and -32; per index: line count, line, its range, insertion point.
TEST_F(SpriteTextTest, CaretQueriesReportLinesAndInsertionPoints)
{
    EXPECT_EQ(Caret("ab\ncd", 0, 0),
              "0: 2 1 0-1 (0,-14)\n1: 2 1 0-1 (8,-14)\n2: 2 2 3-4 (16,-14)\n3: 2 2 3-4 (0,-32)\n"
              "4: 2 2 3-4 (8,-32)\n5: 2 2 3-4 (16,-32)\n");
    EXPECT_EQ(Caret("\nab", 0, 0), "0: 2 2 1-2 (0,-14)\n1: 2 2 1-2 (0,-32)\n2: 2 2 1-2 (8,-32)\n3: 2 2 1-2 (16,-32)\n")
        << "the caret in front of a leading line break is on line 1";
    // Under the upper centre anchor the wider line spans -12..12; the shorter one, 16 wide and
    // right-aligned, therefore starts at -4.
    EXPECT_EQ(Caret("ab\nabc", 1, 2),
              "0: 2 1 0-1 (-4,-14)\n1: 2 1 0-1 (4,-14)\n2: 2 2 3-5 (12,-14)\n3: 2 2 3-5 (-12,-32)\n"
              "4: 2 2 3-5 (-4,-32)\n5: 2 2 3-5 (4,-32)\n6: 2 2 3-5 (12,-32)\n");
}

// Line centres at -7 and -25; quad middles of a and b at 8 and 16.
TEST_F(SpriteTextTest, NearestIndexPicksLineThenCharacter)
{
    struct Case
    {
        float x, y;
        int expected;
    };
    // The two lines meet halfway at y = -16, where the first still wins; -17 belongs to the
    // second. Within a line the index moves on with each quad middle left of the point: x = 12 is
    // past a's 8 but not b's 16, giving 1. Far right gives the line's end, 2 or 5, and far left
    // its start, 0 or 3.
    const Case cases[] = {{-100, -7, 0}, {100, -7, 2}, {12, -7, 1}, {100, -16, 2}, {100, -17, 5}, {-100, -25, 3}};
    // Copied by value so that the addresses of x and y are not const.
    for (Case c : cases)
        EXPECT_EQ(Probe("SpriteTextProbe", "Nearest", {font, Text("ab\ncd"), &c.x, &c.y}), std::to_string(c.expected))
            << c.x << "," << c.y;
}

TEST_F(SpriteTextTest, OverlongTextsAndFontlessTextsAreLoggedNotThrown)
{
    ScriptLogCapture log;
    // The 65532 is the cut-off text's vertex count: 16383 characters at four each.
    EXPECT_EQ(Probe("SpriteTextProbe", "Hostile", {font}), "32766 65532 fontless \"\"");
    int warnings = 0;
    for (const ScriptLogCapture::Entry& entry : log.Entries())
        warnings += entry.message.find("characters; the first 16383 are shown") != std::string::npos;
    EXPECT_EQ(warnings, 3) << "one warning per new string";
    EXPECT_TRUE(log.Contains("Text \"Fontless\" has no font"));
}

TEST_F(SpriteTextTest, AScriptCanSetTheTextBeforeTheEngineWakesIt)
{
    // The first result is read before the engine has started the component; the frame then lets
    // that start run, and the second probe reads the text again.
    EXPECT_EQ(Probe("SpriteTextProbe", "SetBeforeAwake", {font}), "ab");
    RunFrame();
    EXPECT_EQ(Probe("SpriteTextProbe", "EarlyText"), "ab") << "the engine's own start keeps the string";
}

// Cameras need a render manager and a window.
class SpriteTextCameraTest : public SpriteTextTest
{
protected:
    void SetUp() override
    {
        SpriteTextTest::SetUp();
        manager = CreateObject<RenderManager>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kRenderManager, manager);
        manager->SetWindowRect(Rectf(0.0f, 0.0f, 480.0f, 320.0f));
    }
    void TearDown() override
    {
        // The scripts' objects, cameras among them, go while the render manager is still
        // registered. It is then unregistered before being deleted, so the global never points at
        // a destroyed object.
        SpriteTextTest::TearDown();
        SetGlobalManager(kRenderManager, nullptr);
        DeleteObject(manager);
    }
    RenderManager* manager = nullptr;
};

TEST_F(SpriteTextCameraTest, PixelMatchedTextsGrowWithDistanceUntilGivenASize)
{
    // Further from a perspective camera a screen pixel spans a greater length, so a pixel-matched
    // text has to grow to keep its size on screen. Giving it a size turns the matching off, and
    // the last value is that size.
    EXPECT_EQ(Probe("SpriteTextProbe", "PixelMatch", {font}), "2 True False 3");
}

TEST_F(SpriteTextCameraTest, ATextSetBeforeItsPlacementStartedMeasuresWhereItIsPlaced)
{
    EXPECT_EQ(Probe("SpriteTextProbe", "PlacedThenMeasured", {font}), "1 10");
}

TEST_F(SpriteTextTest, ACopyLeavesTheSourceItsMesh)
{
    // The copy is made in one call and examined in another, with two frames between them for the
    // components to start and for destruction put off to a frame's end to take place.
    CallStatic("SpriteTextProbe", "Clone", {font});
    RunFrame();
    RunFrame();
    EXPECT_EQ(Probe("SpriteTextProbe", "Cloned"), "Source(Clone) True True True");
}

TEST_F(SpriteTextTest, ADisabledTextStopsItsAnimationsAndThoseOfItsObject)
{
    // Two animations are running before the text is disabled and none after; the move and the
    // colour change are each checked, since a count alone would not show which had stopped.
    EXPECT_EQ(Probe("SpriteTextProbe", "DisableStopsAnimations", {font}), "2 -> 0 move stopped colour stopped (1,1,1,1)");
}
