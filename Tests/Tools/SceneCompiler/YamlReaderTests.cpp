// The compiler's own reader of plain YAML against yaml-cpp: whatever text it
// does not decline, it must read into the very values yaml-cpp's parser gives
// (kinds, texts, quotes, lines, order), with the same refusals. The game's
// and the fixture's files must be read by it (else the compiler pays
// yaml-cpp's price for every scene); edits of them, valid or not, must read
// the same or be declined.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Tests/Tools/SceneCompiler/SceneCompilerTestSupport.h"
#include "Tools/SceneCompiler/SceneYaml.h"

namespace
{
void Dump(const YamlValue& value, std::string& out)
{
    static const char kKinds[] = "NSQM";
    out += kKinds[static_cast<int>(value.GetKind())];
    out += value.IsQuoted() ? "'" : "";
    out += std::to_string(value.Line()) + "#" + std::to_string(value.Order()) + "w" + std::to_string(value.Weight());
    if (value.IsScalar())
        out += "<" + std::string(value.Scalar()) + ">";
    if (value.IsSequence())
    {
        out += "[";
        for (const YamlValue& item : value.Items())
            Dump(item, out), out += ",";
        out += "]";
    }
    if (value.IsMap())
    {
        out += "{";
        for (const YamlValue::Entry entry : value.Entries())
            Dump(entry.key, out), out += ":", Dump(entry.value, out), out += ",";
        out += "}";
    }
}

// The values read, or the refusals; empty when the reader declined.
std::string Read(YamlReader reader, const std::string& text)
{
    Refusals refusals;
    bool declined = false;
    const auto document = ParseYamlTextWith(reader, text, "t.scene", refusals, declined);
    if (declined)
        return std::string();
    std::string out = refusals.Text();
    if (document)
        Dump(document->Root(), out);
    return out;
}

// Whether the plain reader read the text (the same as yaml-cpp, checked).
bool ReadsTheSame(const std::string& text)
{
    const std::string plain = Read(YamlReader::kPlain, text);
    if (plain.empty())
        return false;
    EXPECT_EQ(plain, Read(YamlReader::kYamlCpp, text)) << "the text:\n" << text;
    return true;
}

std::string FileText(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// The game's scenes and prefabs and the fixture's, by name.
std::vector<std::pair<std::string, std::string>> Descriptions()
{
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(ORVEX_SCRIPTING_PROJECT_FOLDER) + "/game"))
    {
        const std::string extension = entry.path().extension().string();
        if (extension == ".scene" || extension == ".prefab")
            texts.push_back({entry.path().string(), FileText(entry.path())});
    }
    std::sort(texts.begin(), texts.end());
    for (const auto& [path, text] : FixtureGame())
    {
        if (path.find(".scene") != std::string::npos || path.find(".prefab") != std::string::npos)
            texts.push_back({"fixture " + path, text});
    }
    return texts;
}

TEST(PlainYamlReaderTest, ReadsEveryDescriptionOfTheGameAndTheFixtureAsYamlCppDoes)
{
    const auto texts = Descriptions();
    ASSERT_GT(texts.size(), 10u);
    for (const auto& [path, text] : texts)
        EXPECT_TRUE(ReadsTheSame(text)) << path << " was left to yaml-cpp";
}

TEST(PlainYamlReaderTest, ReadsThePlainFormsAsYamlCppDoesAndDeclinesTheRest)
{
    struct Case
    {
        const char* text;
        bool plain;
    };
    const Case kCases[] = {
        // Read: nesting by indentation, flow collections over lines, nulls,
        // quotes, comments, punctuation inside plain scalars, keys given twice.
        {"a: 1\nb:\n  - x\n  -   y  # c\n  - {p: [1, -2.5, \"q\"], r: s t}\nc: {}\nd: []\n", true},
        {"# head\n\nobjects:\n\n  # lead\n  - name: A b\n    children:\n      - name: C\n  - name: D\n", true},
        {"k: ~\nl: null\nm: Null\nn: NULL\no: \"~\"\np: [~, null]\n~: 1\n", true},
        {"a: x, y [z] {w}\nb: res:atlases/x\nc: it's\nd: 'single'\ne: \"@A/B:C\"\nf: a#b\n", true},
        {"\"quoted key\": 1\n'other': 2\nk:   \n  - 1\n", true},
        {"a: [1,\n    2, {b: c,\n     d: e}]\nf: 3\n", true},
        {"a: 1\na: 2\nb: {c: 1, c: 2}\n", true},
        {"- a\n- - b\n", false},
        {"- a\n-\n  - b\n  - c\n- d: 1\n  e: 2\n", true},
        {"a: é ü\n\"ключ\": значение\n", true},
        {"a: 1   \nb: 2", true},
        // Declined: empty values, continued scalars, anchors and aliases,
        // tags, block scalars, escapes, tabs, markers, indentless lists,
        // explicit keys, mistakes.
        {"a:\nb: 1\n", false},
        {"a: {b: }\n", false},
        {"a: one\n  two\n", false},
        {"a: &x 1\nb: *x\n", false},
        {"a: !tag 1\n", false},
        {"a: |\n  text\n", false},
        {"a: >\n  text\n", false},
        {"a: \"x\\ty\"\n", false},
        {"a: 'it''s'\n", false},
        {"a:\t1\n", false},
        {"a: 1\r\n", false},
        {"---\na: 1\n", false},
        {"a: 1\n...\n", false},
        {"%YAML 1.2\n---\na: 1\n", false},
        {"a:\n- 1\n- b: [2]\n  c: 3\nd:\n  e:\n  - 4\n  f: 5\n", true},
        {"- a:\n- 1\n", false},
        {"? a\n: 1\n", false},
        {"a: @b\n", false},
        {"a: \"open\n", false},
        {"a: [1, 2\n", false},
        {"a: [1, 2,]\n", false},
        {"a: {b: 1 # c\n  }\n", false},
        {"a: b: c\n", false},
        {"a: 1\n b: 2\n", false},
        {"  a: 1\nb: 2\n", false},
        {"", false},
        {"# only a comment\n", false},
        {"just text\n", false},
        {"[a: b]\n", false},
        {"a: [x:y]\n", false},
        {"a: {x?: 1}\n", false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(ReadsTheSame(c.text), c.plain) << "the text:\n" << c.text;
}

// Edits of short descriptions, one to three characters each, of the kinds
// that change how YAML reads: whatever the plain reader does not decline it
// reads as yaml-cpp does, refusals too.
TEST(PlainYamlReaderTest, EditedDescriptionsReadTheSameOrAreDeclined)
{
    static const char kAlphabet[] = " :-#{}[],\"'\n~@&*!|>?%.\\aZ0";
    // The fixture's, the game's short ones, and the forms they lack: a
    // list at its mapping's column, a flow list over lines.
    std::vector<std::string> texts = {
        "a:\n- 1\n- {b: [2, \"c\"]}\nd:\n  e: [1,\n     2]\n  f:\n  - g: h i\n    j: ~\n  k: 'l'\n"};
    for (const auto& [path, text] : Descriptions())
    {
        if (path.rfind("fixture ", 0) == 0 || text.size() < 2000)
            texts.push_back(text);
    }
    ASSERT_FALSE(texts.empty());
    uint32_t seed = 12345;
    const auto random = [&seed](size_t below) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<size_t>((seed >> 8) % below);
    };
    int read = 0, declined = 0;
    for (int edit = 0; edit < 5000; ++edit)
    {
        std::string text = texts[random(texts.size())];
        for (size_t changes = 1 + random(3); changes > 0; --changes)
        {
            const size_t at = random(text.size());
            const char c = kAlphabet[random(sizeof(kAlphabet) - 1)];
            switch (random(3))
            {
            case 0: text.insert(at, 1, c); break;
            case 1: text.erase(at, 1); break;
            default: text[at] = c; break;
            }
        }
        (ReadsTheSame(text) ? read : declined)++;
        if (testing::Test::HasFailure())
            return;
    }
    // Both ways taken often enough to mean something.
    EXPECT_GT(read, 500);
    EXPECT_GT(declined, 500);
}
} // namespace

// A whole number's quick reading of plain digits and the general one past it
// must agree at their border: signs, leading zeros, the longest numbers, hex.
TEST(ScalarReadingTest, WholeNumbersReadAsTheGeneralParseReadsThem)
{
    struct Case
    {
        const char* text;
        bool quoted;
        bool read;
        long long number;
    };
    const Case cases[] = {
        {"0", false, true, 0},
        {"-0", false, true, 0},
        {"42", false, true, 42},
        {"-17", false, true, -17},
        {"007", false, true, 7},
        {"+5", false, true, 5},
        {"0x1F", false, true, 31},
        {"999999999999999999", false, true, 999999999999999999LL},
        {"-999999999999999999", false, true, -999999999999999999LL},
        {"9223372036854775807", false, true, INT64_MAX},
        {"-9223372036854775808", false, true, INT64_MIN},
        {"9223372036854775808", false, false, 0},
        {"-", false, false, 0},
        {"1.5", false, false, 0},
        {"12a", false, false, 0},
        {"5", true, false, 0},
    };
    for (const Case& c : cases)
    {
        YamlTreeBuilder builder;
        builder.Scalar(c.text, 1, c.quoted);
        const auto document = builder.Finish();
        long long number = 0;
        EXPECT_EQ(ReadInteger(document->Root(), number), c.read) << c.text;
        if (c.read)
            EXPECT_EQ(number, c.number) << c.text;
    }
}
