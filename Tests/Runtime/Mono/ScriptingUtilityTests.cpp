// Strings, arrays and boxed values crossing between engine and scripts, and
// the UTF-8 to UTF-16 conversion of text rendering.

#include <gtest/gtest.h>

#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/Mono/ScriptingTestSupport.h"

// The lengths sit on both sides of the 256-unit limit: 256 letters still fit the direct copy and
// 257 do not, while 255 letters plus a euro sign make 256 units of which the last is not ASCII.
// The texts with a zero byte inside show that the length, and not a terminator, decides where a
// string ends.
TEST(ScriptingUtilityTests, StringsRoundTripWhateverPathTheyTake)
{
    // Up to 256 ASCII units are copied directly; longer or wider text goes
    // through the runtime's conversion. Both give back the text.
    const std::string texts[] = {
        "", "name", std::string(256, 'a'), std::string(257, 'b'), std::string(300, 'c'),
        "h\xc3\xa9llo", std::string(255, 'd') + "\xe2\x82\xac", std::string("a\0b", 3),
        std::string(300, 'e') + std::string("\0f", 2), "\xf0\x9f\x98\x80 outside the basic plane",
    };
    for (const std::string& text : texts)
    {
        // Each text has a different byte count, so the count alone names the failing one: 258, for
        // example, is 255 letters plus the three bytes of the euro sign.
        SCOPED_TRACE(text.size());
        MonoString* managed = CreateScriptingString(text);
        // This has to be checked on its own, because MonoStringToCpp reads a null as "" and a null
        // result for the empty text would otherwise pass.
        ASSERT_NE(nullptr, managed);
        EXPECT_EQ(text, MonoStringToCpp(managed));
    }
    EXPECT_EQ("", MonoStringToCpp(nullptr));

    // Never null: a null text and text the runtime refuses give the empty string.
    const char* const nothing = nullptr;
    for (MonoString* empty : {CreateScriptingString(static_cast<const char*>(nullptr)), CreateMonoString("\xff\xfe"),
                              CreateScriptingString(&nothing)})
    {
        ASSERT_NE(nullptr, empty);
        EXPECT_EQ(0, mono_string_length(empty));
    }
}

TEST(ScriptingUtilityTests, AsciiCopyStopsAtTheFirstWideUnit)
{
    const mono_unichar2 units[] = {'a', 'b', 0xe9, 'c'};
    char copy[4] = {};
    // A false result does not mean an untouched buffer: the units before the wide one have already
    // been written, so a caller has to discard or overwrite them.
    EXPECT_FALSE(UTF16ToASCII(copy, units, 4));
    EXPECT_EQ('a', copy[0]);
    EXPECT_EQ('b', copy[1]);
    // A count of 2 ends before 0xe9, so the same units now convert.
    EXPECT_TRUE(UTF16ToASCII(copy, units, 2));
}

TEST(ScriptingUtilityTests, ArraysAndBoxedValues)
{
    EXPECT_EQ(0, GetMonoArrayLength(nullptr));
    EXPECT_EQ(7, GetMonoArrayLength(mono_array_new(mono_domain_get(), mono_get_int32_class(), 7)));

    mono_bool yes = 1;
    mono_bool no = 0;
    int one = 1;
    EXPECT_TRUE(IsBoxedTrue(mono_value_box(mono_domain_get(), mono_get_boolean_class(), &yes)));
    EXPECT_FALSE(IsBoxedTrue(mono_value_box(mono_domain_get(), mono_get_boolean_class(), &no)));
    // The payload is 1, as it is for true, but the class is Int32: a boxed value counts as true
    // only if it is a Boolean.
    EXPECT_FALSE(IsBoxedTrue(mono_value_box(mono_domain_get(), mono_get_int32_class(), &one)));
    EXPECT_FALSE(IsBoxedTrue(nullptr));
}

TEST(ScriptingUtilityTests, ListElementStorageIsFoundOnlyForTheClassLibrarysList)
{
    // The probe returns a managed type object, which is unwrapped to the runtime's type and then
    // to the class.
    MonoClass* listOfInt = mono_class_from_mono_type(mono_reflection_type_get_type(
        reinterpret_cast<MonoReflectionType*>(CallStaticMonoMethod(
            GetTestMethod("ScriptingTests", "ScriptingProbe", "ListOfIntType"), nullptr))));
    ASSERT_NE(nullptr, listOfInt);
    MonoType* listType = mono_class_get_type(listOfInt);
    MonoClassField* items = GetListElementField(mono_type_get_type(listType), listType);
    ASSERT_NE(nullptr, items);
    EXPECT_EQ(MONO_TYPE_SZARRAY, mono_type_get_type(mono_field_get_type(items)));
    // The list type is unchanged here and only the type code differs, so the code alone is enough
    // to refuse it.
    EXPECT_EQ(nullptr, GetListElementField(MONO_TYPE_CLASS, listType));
    MonoType* intType = mono_class_get_type(mono_get_int32_class());
    EXPECT_EQ(nullptr, GetListElementField(mono_type_get_type(intType), intType));
}

TEST(ScriptingUtilityTests, Utf8BecomesUtf16OrFailsWhole)
{
    struct Case
    {
        std::string utf8;
        bool converts;
        std::vector<uint16_t> utf16;
    };
    // The four-byte case is U+1F600. Less 0x10000 it is 0xF600, whose upper ten bits 0x3d give
    // 0xd83d and whose lower ten bits 0x200 give 0xde00.
    const Case cases[] = {
        {"A\xc3\xa9", true, {0x41, 0xe9}},
        {"\xe2\x82\xac", true, {0x20ac}},
        {"\xf0\x9f\x98\x80", true, {0xd83d, 0xde00}},
        {"", true, {}},
        {"\xc3", false, {}},             // truncated sequence
        {"\x80", false, {}},             // a continuation byte alone
        {"\xc0\xaf", false, {}},         // overlong form
        {"\xed\xa0\x80", false, {}},     // an encoded surrogate
        {"\xf4\x90\x80\x80", false, {}}, // past U+10FFFF
        {"ok\xff", false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.utf8));
        std::vector<uint16_t> units;
        EXPECT_EQ(c.converts, ConvertUTF8ToUTF16(c.utf8, units));
        // For the failing cases this expects no units at all: "ok\xff" must not leave the 'o' and
        // 'k' behind.
        EXPECT_EQ(c.utf16, units);
    }
}
