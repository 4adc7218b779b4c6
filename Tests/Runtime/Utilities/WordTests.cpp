/*
 * Pins the exact results of the text helpers, the version packer and the GUID formatter, mostly
 * with tables that hold one edge case per row. Nearly all tests just compare a returned value and
 * need no setup. The FormatString test also captures the console, because a cut result must be
 * reported there and a complete one must not.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Utilities/GUID.h"
#include "Runtime/Utilities/PackVersion.h"
#include "Runtime/Utilities/Word.h"
#include "Tests/Runtime/Utilities/UtilitiesTestSupport.h"

TEST(WordTest, AsciiCaseChangesOnlyLetters)
{
    // Besides the ends of both alphabets, the rows hold their direct neighbours '@', '[', '`' and
    // '{', which a range check off by one would change, and a byte above 127, which must pass
    // through untouched.
    const struct
    {
        char c, lower, upper;
    } cases[] = {
        {'A', 'a', 'A'}, {'Z', 'z', 'Z'}, {'a', 'a', 'A'}, {'z', 'z', 'Z'}, {'@', '@', '@'},
        {'[', '[', '['}, {'`', '`', '`'}, {'{', '{', '{'}, {'5', '5', '5'}, {'\xC4', '\xC4', '\xC4'},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.c));
        EXPECT_EQ(ToLowerAscii(c.c), c.lower);
        EXPECT_EQ(ToUpperAscii(c.c), c.upper);
    }
}

TEST(WordTest, CompareIgnoreCase)
{
    // The result is the difference of the first two lowered characters that differ, with the end
    // of a text counting as 0. So "a" against "C" gives 97 - 99 = -2, and "abc" against "abcd"
    // gives 0 - 'd'.
    const struct
    {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"Hello", "hELLO", 0},
        {"", "", 0},
        {"abc", "abcd", -'d'},         // a text before a longer one starting with it
        {"abcd", "ABC", 'd'},
        {"a", "C", 'a' - 'c'},         // compared after lowering
        {"[", "a", '[' - 'a'},         // '[' is not a letter
        {"a\xE9", "a", -23},           // signed characters: 0xE9 is -23
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << '"' << c.a << "\" vs \"" << c.b << '"');
        EXPECT_EQ(CompareIgnoreCase(c.a, c.b), c.expected);
        EXPECT_EQ(CompareIgnoreCase(std::string(c.a), std::string(c.b)), c.expected);
    }
}

TEST(WordTest, StartsWithAndParseInt)
{
    EXPECT_TRUE(StartsWith("Library/Cache", "Library"));
    EXPECT_TRUE(StartsWith("abc", ""));
    EXPECT_FALSE(StartsWith("Lib", "Library"));
    EXPECT_FALSE(StartsWith("library", "Library")) << "case matters";
    // A null text is accepted and simply matches nothing.
    EXPECT_FALSE(StartsWith(nullptr, "a"));

    // Leading spaces and a sign are read, and parsing stops at the first character that is no
    // digit. A text without a number gives 0, and so does null.
    const struct
    {
        const char* text;
        int expected;
    } cases[] = {{"42", 42}, {"-17", -17}, {"  8", 8}, {"12abc", 12}, {"abc", 0}, {"", 0}, {nullptr, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseInt(c.text), c.expected) << (c.text ? c.text : "null");
    // INT_MIN has no positive counterpart in an int, so a conversion that negates the value first
    // would overflow here.
    EXPECT_EQ(IntToDecimalString(INT_MIN), "-2147483648");
    EXPECT_EQ(IntToDecimalString(0), "0");
}

TEST(WordTest, SimpleStringToFloat)
{
    // Exponents are not read: "1e5" stops at the 'e' with value 1 and one character consumed. A
    // dot counts as consumed even without digits after it, so "7." consumes 2.
    const struct
    {
        const char* text;
        float value;
        int consumed;
    } cases[] = {
        {"1.5", 1.5f, 3},     {"-2.25x", -2.25f, 5}, {"+3", 3.0f, 2},       {"7.", 7.0f, 2},
        {".5", 0.5f, 2},      {"1e5", 1.0f, 1},      {"0.125", 0.125f, 5},  {"", 0.0f, 0},
        {"abc", 0.0f, 0},     {"12 34", 12.0f, 2},   {"3.14159", 3.14159f, 7},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // No row expects -1, so a count that was never written would show up.
        int consumed = -1;
        EXPECT_FLOAT_EQ(SimpleStringToFloat(c.text, &consumed), c.value);
        EXPECT_EQ(consumed, c.consumed);
        EXPECT_FLOAT_EQ(SimpleStringToFloat(c.text), c.value) << "the count is optional";
    }
}

TEST(WordTest, ReplaceAll)
{
    // The search goes on behind the inserted text. In "aXa" each 'a' becomes "aa" once, giving
    // "aaXaa"; scanning the replacement again would never end. The "%s" row shows that percent
    // signs are ordinary text here.
    const struct
    {
        const char* text;
        const char* find;
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"a.b.c", ".", "/", "a/b/c"},
        {"abc", "", "x", "abc"},           // empty find: unchanged
        {"aXa", "a", "aa", "aaXaa"},       // the replacement holds the text found
        {"aaa", "aa", "b", "ba"},          // left to right, no overlap
        {"one two", "two", "", "one "},
        {"", "a", "b", ""},
        {"%s%s", "%s", "%s%s", "%s%s%s%s"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.text << " / " << c.find << " / " << c.replacement);
        std::string text = c.text;
        ReplaceAll(text, c.find, c.replacement);
        EXPECT_EQ(text, c.expected);
    }
    EXPECT_EQ(ConcatStrings("Data/", "level1"), "Data/level1");
}

TEST(WordTest, SplitStringSkipsEmptyPieces)
{
    using Pieces = std::vector<std::string>;
    // The text is a std::string with its own length because one row contains a null character,
    // which is ordinary data for the splitter: "a\0b,c" has 5 characters and gives a first piece
    // of 3.
    const struct
    {
        std::string text;
        size_t length;
        Pieces expected;
    } cases[] = {
        {"a,b", 3, {"a", "b"}},
        {",a,,b,", 6, {"a", "b"}},
        {"abc", 3, {"abc"}},
        {",,,", 3, {}},
        {"", 0, {}},
        {"ab,cd", 4, {"ab", "c"}},          // only the given length is read
        {std::string("a\0b,c", 5), 5, {std::string("a\0b", 3), "c"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitString(c.text.data(), c.length, ','), c.expected);
    }
}

TEST(WordTest, FormatStringCutsLongOutputAndSaysSo)
{
    EXPECT_EQ(FormatString("%s %d %.2f", "level", 3, 0.5), "level 3 0.50");

    // 10239 characters is the longest result that is kept whole, so this is the last length that
    // stays silent.
    std::string fits;
    std::string out = CaptureConsole([&] { fits = FormatString("%s", std::string(10239, 'y').c_str()); });
    EXPECT_EQ(fits.size(), 10239u);
    EXPECT_EQ(out, "") << "output that fits is not reported";

    const std::string longText(20000, 'x');
    std::string cut;
    // The brackets make 20000 + 2 = 20002 characters. The cut keeps the start, '<' and 10238 times
    // 'x', and loses the closing '>'.
    out = CaptureConsole([&] { cut = FormatString("<%s>", longText.c_str()); });
    ASSERT_EQ(cut.size(), 10239u);
    EXPECT_EQ(cut.front(), '<');
    EXPECT_EQ(cut.back(), 'x');
    EXPECT_NE(out.find("FormatString output of 20002 characters was cut to 10239"), std::string::npos) << out;
}

TEST(PackVersionTest, PacksVersionTexts)
{
    // Reading the hex digits from the left: two for the first number, one each for the second and
    // third, one for the letter's code, three for the last number, with decimal digits kept as
    // written. "2.7.1b12" becomes 02, 7, 1, 6, 012. Missing numbers count as 0 and a missing
    // letter as code 8, so "4.8" gives 0x04808000.
    const struct
    {
        const char* text;
        uint32_t expected;
    } cases[] = {
        {"10.1.2a1", 0x10124001},
        {"2.7.1b12", 0x02716012},
        {"4.8.1q3", 0x04810003},   // an unknown letter has code 0
        {"", 0},
        {"3.5.7f6", 0x03578006},
        {"4.0.0d5", 0x04002005},
        {"4.0.0R123", 0x04008123},
        {"4.8.1f1234", 0x04818123}, // at most three digits
        {"4.8.1f", 0x04818000},     // a letter without a number
        {"4.8.1", 0x04818000},      // ends before the letter: 'r' 0
        {"4.8", 0x04808000},
        {"4", 0x04008000},
        {"19.0", 0x01008000},       // a second digit is never 9
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(static_cast<uint32_t>(PackVersionString(c.text)), c.expected);
    }
}

TEST(GUIDTest, TextIsEachWordsNibblesFromLowToHigh)
{
    // Each word is written starting with its lowest nibble: 0x12345678 reads "87654321" and
    // 0x0000000A reads "a0000000". Leading zeros are kept, so the text has 4 * 8 = 32 characters.
    const uint32_t words[4] = {0x12345678, 0x00000000, 0xFFFFFFFF, 0x0000000A};
    EXPECT_EQ(GUIDToString(words), "87654321" "00000000" "ffffffff" "a0000000");
}

TEST(GUIDTest, NewGUIDsDiffer)
{
    // Both start as zero, so the comparison with 32 '0' characters would catch a call that writes
    // nothing.
    uint32_t first[4] = {};
    uint32_t second[4] = {};
    NewGUID(first);
    NewGUID(second);
    EXPECT_NE(GUIDToString(first), GUIDToString(second));
    EXPECT_NE(GUIDToString(first), std::string(32, '0'));
}
