// The GUI's text layout cache: cursor positions and extents of laid-out
// text (empty text, wrapping, trailing spaces, tabs), the lookup of an index
// at a point, the cache's keys, its trimming after unused frames and its
// flush, and texts beyond the 16-bit index range.

#include "Tests/Runtime/GUI/GUIStyleTestSupport.h"
#include <limits>

#include "Tests/Support/LogCapture.h"

namespace
{
using TextMeshGeneratorTest = GUIStyleTestBase;

TEST_F(TextMeshGeneratorTest, EmptyTextHasOneCursorAndOneLine)
{
    TextMeshGenerator2* generator = Generate("");
    ASSERT_NE(generator, nullptr);
    ASSERT_EQ(generator->GetCursorPositions().size(), 1u);
    EXPECT_EQ(generator->GetCursorPositions()[0], Vector2f(0, 0));
    EXPECT_EQ(generator->GetExtents(), Rectf(0, 0, 0, kLineHeight));
}

TEST_F(TextMeshGeneratorTest, WrappingPlacesCursorsOnTheirLines)
{
    struct Case
    {
        const char* text;
        float wrapWidth;
        std::vector<Vector2f> cursors;
        Rectf extents;
    } cases[] = {
        // A word longer than the wrap width breaks before the character
        // that would cross it.
        {"aaaaa", 25, {{0, 0}, {10, 0}, {0, 10}, {10, 10}, {0, 20}, {10, 20}}, Rectf(0, 0, 20, 30)},
        // The second word moves whole; the space stays on the first line,
        // whose width does not count it or the word that moved.
        {"aa aa", 35, {{0, 0}, {10, 0}, {20, 0}, {0, 10}, {10, 10}, {20, 10}}, Rectf(0, 0, 20, 20)},
        {"ab\ncd", 0, {{0, 0}, {10, 0}, {20, 0}, {0, 10}, {10, 10}, {20, 10}}, Rectf(0, 0, 20, 20)},
        // A tab that would pass the wrap width starts the next line at one tab size.
        {"a\t", 15, {{0, 0}, {10, 0}, {16, 10}}, Rectf(0, 0, 16, 20)},
    };
    for (const Case& c : cases)
    {
        TextMeshGenerator2* generator = Generate(c.text, c.wrapWidth);
        ASSERT_NE(generator, nullptr);
        EXPECT_EQ(generator->GetCursorPositions(), c.cursors) << c.text;
        EXPECT_EQ(generator->GetExtents(), c.extents) << c.text;
    }
}

TEST_F(TextMeshGeneratorTest, TrailingSpacesDoNotCountTowardsRightAlignment)
{
    // Right aligned (2): the first line "aa " is moved by its width without
    // the space, so its last glyph ends at the anchor.
    TextMeshGenerator2* generator = Generate("aa aa", 35, 2);
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(generator->GetCursorPositions()[2], Vector2f(0, 0));
    EXPECT_EQ(generator->GetCursorPositions()[0], Vector2f(-20, 0));
}

TEST_F(TextMeshGeneratorTest, IndexAtAPointFollowsLines)
{
    TextMeshGenerator2* generator = Generate("aa\nbbb");
    ASSERT_NE(generator, nullptr);
    const Rectf rect(100, 100, 200, 50);
    struct Case
    {
        Vector2f point;
        int index;
    } cases[] = {
        {{200, 100.5f}, 2}, // beyond the first line's end: its last position
        {{105, 50}, 0},     // above the first line
        {{114, 111}, 4},    // on the second line, nearer the end of its first glyph
        {{500, 500}, 6},    // below and beyond everything
        {{116, 101}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(generator->GetCursorIndexAtPosition(rect, c.point), c.index)
            << c.point.x << ", " << c.point.y;
    EXPECT_EQ(generator->GetCursorPosition(rect, 99), Vector2f(130, 110)) << "an index past the end is the last";
    EXPECT_EQ(generator->GetCursorPosition(rect, -5), Vector2f(100, 100));
}

TEST_F(TextMeshGeneratorTest, TextOffsetFollowsTheAlignment)
{
    const Rectf rect(10, 20, 100, 50);
    const Vector2f expected[9] = {{10, 20}, {60, 20}, {110, 20}, {10, 40}, {60, 40},
                                  {110, 40}, {10, 60}, {60, 60}, {110, 60}};
    for (int alignment = 0; alignment < 9; ++alignment)
    {
        TextMeshGenerator2* generator = Generate("ab", 0, alignment);
        EXPECT_EQ(generator->GetTextOffset(rect), expected[alignment]) << alignment;
    }
}

TEST_F(TextMeshGeneratorTest, TheCacheHitsEqualKeysAndIsTrimmedAfterSixUnusedFrames)
{
    TextMeshGenerator2* first = Generate("abc");
    EXPECT_EQ(Generate("abc"), first);
    EXPECT_EQ(Generate("abc", 0, TextMeshGenerator2::kAnyAlignment), first) << "alignment 9 matches any";
    EXPECT_NE(Generate("abd"), first);
    EXPECT_NE(Generate("abc", 0, 1), first);
    EXPECT_NE(Generate("abc", 50), first);
    ASSERT_EQ(TextMeshGenerator2::GetCacheSize(), 4u);
    const int meshID = first->GetMesh()->GetInstanceID();

    StepFrames(5);
    EXPECT_EQ(Generate("abc"), first) << "found again: used in frame 5";
    TextMeshGenerator2::GarbageCollect();
    EXPECT_EQ(TextMeshGenerator2::GetCacheSize(), 4u) << "nothing is 6 frames old yet";
    StepFrames(1);
    TextMeshGenerator2::GarbageCollect();
    EXPECT_EQ(TextMeshGenerator2::GetCacheSize(), 1u) << "those made in frame 0 and never used again go";
    StepFrames(5);
    TextMeshGenerator2::GarbageCollect();
    EXPECT_EQ(TextMeshGenerator2::GetCacheSize(), 0u);
    EXPECT_EQ(Object::InstanceIDToLoadedObject(meshID), nullptr) << "the mesh goes with its generator";
}

TEST_F(TextMeshGeneratorTest, SizeOverridesOnAFontThatIsNotDynamicWarnOncePerGenerator)
{
    LogCapture log;
    TestText text("ab");
    TextMeshGenerator2* generator = TextMeshGenerator2::Get(text.View(), font, 0, 0, 16, 30, 1);
    EXPECT_EQ(TextMeshGenerator2::Get(text.View(), font, 0, 0, 16, 30, 1), generator);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Font size and style overrides are only supported for dynamic "
                                                       "fonts."});
    EXPECT_EQ(generator->GetExtents().width, 20) << "laid out at the font's own size";
}

TEST_F(TextMeshGeneratorTest, HostileTextAndKeysLayOutWithoutFault)
{
    // 20,000 code units: laid out up to what 16-bit indices reach.
    TextMeshGenerator2* generator = Generate(std::string(20000, 'a'), 300);
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(generator->GetCursorPositions().size(), TextMeshGenerator2::kMaxCodeUnits + 1u);
    EXPECT_EQ(generator->GetMesh()->GetVertexCount(), (TextMeshGenerator2::kMaxCodeUnits + 1u) * 4);

    // A NaN wrap width is no wrap, and still hits the cache.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    TextMeshGenerator2* unwrapped = Generate("ab", nan);
    EXPECT_EQ(Generate("ab", nan), unwrapped);
    EXPECT_EQ(unwrapped->GetExtents().width, 20);
    TestText tabs("\t\ta");
    ASSERT_NE(TextMeshGenerator2::Get(tabs.View(), font, 0, 0, nan, 0, 0), nullptr);
    ASSERT_NE(TextMeshGenerator2::Get(tabs.View(), font, 0, 40, 0, 0, 0), nullptr);
    EXPECT_NE(Generate("abc", -5), nullptr);
}

TEST_F(TextMeshGeneratorTest, FlushDropsEveryGeneratorAndItsMesh)
{
    const int meshID = Generate("abc")->GetMesh()->GetInstanceID();
    TextMeshGenerator2::Flush();
    EXPECT_EQ(TextMeshGenerator2::GetCacheSize(), 0u);
    EXPECT_EQ(Object::InstanceIDToLoadedObject(meshID), nullptr);
}
} // namespace
