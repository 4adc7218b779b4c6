// The kit's JSON reader and writer from script code. Every text is outside
// input: malformed, too deep or too long ones give null with a reason and a
// position, never a runaway recursion; only a number that is no number
// raises the class library's format error.

#include "Tests/scripts/bindings/BindingTestSupport.h"

namespace
{
using JsonTest = BindingTest;

// A null json reaches the script as a null string, which no literal could stand for: that row
// expects the answer "null", the same as the text null. With generic set, objects and lists come
// back as D and L instead of H and A.
std::string Describe(const char* json, bool generic = false, const char* culture = "")
{
    // The runtime takes a value type by address, so the flag needs a local of the script's own
    // boolean width that lives until the call returns.
    MonoBoolean typed = generic;
    return BindingTest::Probe("JsonProbe", "Describe",
                              {json ? Text(json) : nullptr, &typed, Text(culture)});
}

// Positions count from zero. An unterminated string is reported at its opening quote, an
// unterminated object where the text ends: {"a": 1 has seven characters, so the error stands at 7.
// A missing colon is noticed only after the next token is read: in {"a" 1} the 1 is at 5 and the
// error says 6.
TEST_F(JsonTest, DecodesValuesAndRefusesMalformedTextsWithAReasonAndPosition)
{
    const struct
    {
        const char* json;
        bool generic;
        const char* culture;
        const char* expected;
    } rows[] = {
        {R"({"a": 1, "b": [true, null, "x"]})", false, "", R"(H{a=1d,b=A[true,null,"x"]})"},
        {R"({"a": 1, "b": [true, null, "x"]})", true, "", R"(D{a=1d,b=L[true,null,"x"]})"},
        {"[1 2 3,]", false, "", "A[1d,2d,3d]"},
        {R"({"a":1,"a":2})", false, "", "H{a=2d}"},
        {R"("\u0041\q")", false, "", R"("A")"},
        {R"("\uzzzz")", false, "", R"("zzzz")"},
        {R"("\n\t\/\\\"")", false, "", R"("\u000A\u0009/\"")"},
        {R"("\ud83d\ude00")", false, "", R"("\uD83D\uDE00")"},
        {R"("\ud800x")", false, "", R"("\uD800x")"}, // a lone half stays one code unit
        {"1.5", false, "", "1.5d"},
        {"1.5", false, "de-DE", "1.5d"},
        {"-2.5e3", false, "de-DE", "-2500d"},
        {"true x", false, "", "true"}, // what follows the value is ignored
        {nullptr, false, "", "null"},
        {"null", false, "", "null"},
        {R"({"a": 1)", false, "", "error: unterminated object at character 7"},
        {R"("abc)", false, "", "error: unterminated string at character 0"},
        {R"("ab\)", false, "", "error: unterminated string at character 0"},
        {R"("\u12")", false, "", "error: unterminated string at character 0"},
        {R"({"a" 1})", false, "", "error: missing colon after a key at character 6"},
        {R"({"a":})", false, "", "error: no value can start with '}' at character 5"},
        {"[:]", false, "", "error: no value can start with ':' at character 1"},
        {"[1, }", false, "", "error: no value can start with '}' at character 4"},
        {"[1, @]", false, "", "error: unexpected character '@' at character 4"},
        {"-", false, "", "threw FormatException"},
        {"[1-2]", false, "", "threw FormatException"},
        {R"({"a": [1, {"b": 1.2.3}]})", false, "", "threw FormatException"}, // from any depth
        {"1e999", false, "", "error: number '1e999' out of range at character 0"},
        {"", false, "", "error: unexpected end of input at character 0"},
        {"  +1", false, "", "error: no value can start with '+' at character 2"},
        {"[tru]", false, "", "error: unexpected character 't' at character 1"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.json ? row.json : "(null)");
        EXPECT_EQ(Describe(row.json, row.generic, row.culture), row.expected);
    }
}

TEST_F(JsonTest, NestingAndLengthStopAtTheirSettableLimits)
{
    // The 129th opening bracket sits at character 128, hence the position in the last message.
    // That message names 128 again, although a depth of 200 passed under a raised limit.
    EXPECT_EQ(Probe("JsonProbe", "Limits"),
              "129 refused; 128 ok; 200 ok; error: JSON text of 13 characters is longer than 10; "
              "error: nesting deeper than 128 at character 128");
}

TEST_F(JsonTest, WritesCompactJsonTheSameInEveryCulture)
{
    const struct
    {
        int which;
        const char* expected;
    } rows[] = {
        {0, R"({"k":"q\"/\u00e9"})"},
        {1, "[1,true,null]"},
        {2, "2.5"},
        {3, R"("86400000")"},
        {4, R"([null,null,null,"c","\b\f\n\r\t\\\u0001"])"},
        {5, R"("86400000")"},
        {6, "threw: Json.Encode: the value contains itself"},
        {7, R"({"x":1.5,"y":0.25,"n":-7})"},
    };
    // The row is copied because the array is const and the argument list takes a plain pointer to
    // the number.
    for (auto row : rows)
    {
        SCOPED_TRACE(row.which);
        EXPECT_EQ(Probe("JsonProbe", "Encode", {&row.which}), row.expected);
    }
    EXPECT_EQ(Probe("JsonProbe", "RoundTrip", {Text(R"({"a":[1.25,"\u00e9\n",{"b":null},false]})")}),
              R"({"a":[1.25,"\u00e9\n",{"b":null},false]})");
}

TEST_F(JsonTest, DataObjectsBecomeTablesOfTheirMarkedFieldsAndTypedDecodesCheckTheContainer)
{
    // Whole numbers taken from fields stay integers (4i), unlike numbers read from JSON text,
    // which are doubles (1d). The object that loops back to itself is cut off by depth, one level
    // past 128, instead of running on.
    EXPECT_EQ(Probe("JsonProbe", "Tables"),
              R"(H{inner=H{n=4i},items=A[H{n=4i},H{n=4i}],name="o"}; H{}; loop stops after 129)");
    EXPECT_EQ(Probe("JsonProbe", "Typed"), R"(True True True True True True ["a"] A[2d])");
}
} // namespace
