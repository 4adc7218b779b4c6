// Bitmap font descriptions from script code: a hand-written font and broken
// variants of it, each in its own text asset.

#include <string>
#include <vector>

#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Tests/scripts/kits/BitmapFontFixture.h"
#include "Tests/scripts/kits/KitTestSupport.h"

// Each test makes its assets through Asset(), which records them so that TearDown can delete them
// even after a failed assertion.
class BitmapFontTest : public KitTest
{
protected:
    void TearDown() override
    {
        // Looking each asset up by instance ID skips one that is already gone, where a stored
        // pointer would dangle.
        for (int id : assets)
            if (Object* asset = Object::InstanceIDToLoadedObject(id))
                DeleteObject(asset);
        KitTest::TearDown();
    }
    MonoObject* Asset(const std::string& text, const char* name = "fixture")
    {
        TextAsset* asset = NewFontAsset(text, name);
        assets.push_back(asset->GetInstanceID());
        return ObjectToScriptingObject(asset);
    }
    std::vector<int> assets;
};

TEST_F(BitmapFontTest, ReadsMetricsGlyphsAndKerning)
{
    // Texture rows count from the top but UVs from the bottom: A's cell at y=0, 16 high on a 256
    // page, starts at 1 - 16/256 = 0.9375. The pair AV measures 10 - 2 + 11 = 19, and V after A
    // advances 11 - 2 = 9.
    EXPECT_EQ(Probe("BitmapFontProbe", "Describe", {Asset(kFixtureFont)}),
              "face Fixture size 16 line 18 base 14 scale 1\n"
              "A uv (0,0.9375,0.0625,0.0625) offset 1,-2 advance 10\n"
              "AV 19 A 10 V 11 V after A 9\n"
              "range 19 0 0\n"
              "missing 16 False \"ab\n[#](,)\"");
}

TEST_F(BitmapFontTest, PixelScaleDoublesAdvancesAndKerningOnce)
{
    std::string scaled = kFixtureFont;
    scaled.replace(scaled.find("bold=0"), 6, "bold=0 pixelScale=-2");
    // The sign of pixelScale is dropped. AV becomes 20 - 4 + 22 = 38; kerning doubled twice would
    // give 34. Line height, base and glyph offsets stay unscaled.
    EXPECT_EQ(Probe("BitmapFontProbe", "Describe", {Asset(scaled)}),
              "face Fixture size 16 line 18 base 14 scale 2\n"
              "A uv (0,0.9375,0.0625,0.0625) offset 1,-2 advance 20\n"
              "AV 38 A 20 V 22 V after A 18\n"
              "range 38 0 0\n"
              "missing 32 False \"ab\n[#](,)\"");
}

TEST_F(BitmapFontTest, TheStoreSharesOneDefinitionPerAsset)
{
    MonoObject* font = Asset(kFixtureFont);
    // The same text in a second asset, so the contents alone cannot tell the two apart.
    MonoObject* other = Asset(kFixtureFont, "other");
    EXPECT_EQ(Probe("BitmapFontProbe", "SameTwice", {font, other}), "True");
}

// Broken descriptions are refused or mended with a message, never thrown out of.
TEST_F(BitmapFontTest, HostileDescriptionsAreRefusedOrMendedWithAMessage)
{
    struct Case
    {
        const char* what;
        const char* find;
        const char* replace;
        const char* logged;
        bool refused;
    };
    // Keys are expected in order: with base moved ahead of lineHeight, base counts as missing. The
    // most negative int has no positive counterpart in 32 bits, yet that size must not refuse the
    // font. Counts far above the lines present must be accepted too. 70000 exceeds 65535, the
    // largest 16-bit character. An empty message means that none is checked.
    const Case cases[] = {
        {"two pages", "pages=1", "pages=2", "\"Fixture\" has more than one texture page", false},
        {"missing key", "lineHeight=18 ", "", "key \"lineHeight\" is missing", true},
        {"keys out of order", "lineHeight=18 base=14", "base=14 lineHeight=18", "key \"base\" is missing", true},
        {"chars without =", "chars count=9", "chars count", "has no character count", true},
        {"no common line", "common ", "uncommon ", "has no texture size", true},
        {"zero size", "size=-16", "size=0", "has no font size", true},
        {"huge size", "size=-16", "size=-2147483648", "", false},
        {"not a number", "scaleW=256", "scaleW=2,56", "key \"scaleW\" is not an integer", true},
        {"duplicate id", "char id=98 ", "char id=97 ", "character id 97 appears twice; the first is kept", false},
        {"huge count", "chars count=9", "chars count=2000000000", "", false},
        {"negative count", "chars count=9", "chars count=-3", "negative character count", true},
        {"id beyond characters", "char id=98 ", "char id=70000 ", "character id 70000 is not a character", false},
        {"unreadable char", "char id=99 x=64", "char id=99 x=1e99", "unreadable character line", false},
        {"huge kerning count", "kernings count=1", "kernings count=99999999", "", false},
    };
    for (const Case& c : cases)
    {
        std::string text = kFixtureFont;
        // Stops the test if the fixture no longer holds the fragment; otherwise the replace below
        // would throw.
        size_t at = text.find(c.find);
        ASSERT_NE(at, std::string::npos) << c.what;
        text.replace(at, std::string(c.find).size(), c.replace);
        // A new capture for each case, opened before parsing, keeps an earlier case's message from
        // satisfying this one.
        ScriptLogCapture log;
        std::string described = Probe("BitmapFontProbe", "Describe", {Asset(text, c.what)});
        // Comparing the two flags catches a font wrongly accepted as well as one wrongly refused.
        EXPECT_EQ(described == "null", c.refused) << c.what << ": " << described;
        if (*c.logged)
        {
            EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        }
        // The asset was named after the case, so a refusal must quote that name rather than the
        // face, "Fixture".
        if (c.refused)
        {
            EXPECT_TRUE(log.Contains(std::string("Font \"") + c.what + "\"")) << c.what << ": the asset is named";
        }
    }
}
