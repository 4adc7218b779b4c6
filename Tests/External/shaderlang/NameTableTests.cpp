// The interning tables: property names with their built-in categories and
// stored form, shader tags, keyword indices, and the ordered error list.

#include <gtest/gtest.h>

#include <string>

#include "External/shaderlang/Library/fastpropertyname.h"
#include "External/shaderlang/Library/shadererrors.h"
#include "External/shaderlang/Library/shaderkeywords.h"
#include "External/shaderlang/Library/shadertags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/External/shaderlang/ShaderLangTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

// The tests expect exact numbers counted from 0, so each one needs to begin with an empty name
// registry. Any name registered earlier would shift them.
class NameTableTest : public ShaderLangTest
{
};

TEST_F(NameTableTest, BuiltinNamesCarryTheirCategoryAndDeviceIndex)
{
    struct Case
    {
        const char* name;
        uint32_t id;
        const char* canonicalName;
    };
    // The top two bits of an ID give the category and the low bits the index within it: 0x80000003
    // is category 0x80000000, index 3. Some names are aliases that share an ID, so GetName returns
    // the one canonical spelling, whichever was asked for.
    const Case cases[] = {
        {"_Time", 0x40000030u, "_Time"},
        {"orvex_LightColor0", 0x40000000u, "orvex_LightColor0"},
        {"glstate_light2_position", 0x40000006u, "orvex_LightPosition2"},
        {"_glesFogParams", 0x4000005Fu, "_glesFogParams"},
        {"_WorldToCamera", 0x80000000u, "_WorldToCamera"},
        {"_World2Shadow1", 0x80000003u, "_World2Shadow1"},
        {"orvex_World2Shadow1", 0x80000003u, "_World2Shadow1"},
        {"orvex_World2Shadow", 0x80000002u, "_World2Shadow"},
        {"white", 0xC0000000u, "white"},
        {"orvex_RandomRotation16", 0xC000000Du, "orvex_RandomRotation16"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const FastPropertyName name(c.name);
        // The index is signed, so IDs from 0x80000000 up are negative numbers; the cast lets them
        // be compared with the unsigned constants.
        EXPECT_EQ(static_cast<uint32_t>(name.index), c.id);
        EXPECT_TRUE(name.IsBuiltin());
        EXPECT_STREQ(name.GetName(), c.canonicalName);
    }
    // The state matrices of the device are not property names.
    EXPECT_FALSE(FastPropertyName("glstate_matrix_mvp").IsBuiltin());
}

TEST_F(NameTableTest, OrdinaryNamesCountFromZeroInOrderOfFirstUse)
{
    EXPECT_EQ(FastPropertyName("_MainTex").index, 0);
    // A built-in name keeps its fixed ID and uses up no ordinary number, so the next new name
    // still gets 1.
    EXPECT_EQ(FastPropertyName("white").index, static_cast<int32_t>(0xC0000000u));
    EXPECT_EQ(FastPropertyName("_Color").index, 1);
    EXPECT_EQ(FastPropertyName("_BumpMap").index, 2);
    EXPECT_EQ(FastPropertyName("_MainTex").index, 0);
    EXPECT_EQ(FastPropertyName("_Next").index, 3);
    // Case matters, and a name is its whole bytes.
    EXPECT_EQ(FastPropertyName("_maintex").index, 4);
    // The length is given because the text has a zero byte inside. Code that stopped at that byte
    // would see "white" and wrongly find the built-in.
    EXPECT_FALSE(FastPropertyName(std::string_view("white\0x", 7)).IsBuiltin());

    EXPECT_STREQ(FastPropertyName::GetName(2), "_BumpMap");
    EXPECT_STREQ(FastPropertyName::GetName(-1), "<noninit>");
    EXPECT_STREQ(FastPropertyName::GetName(1000), "<noninit>");
    // Carries a built-in category but an index beyond its table. The lookup has to check the range
    // within the category too, not only for ordinary IDs.
    EXPECT_STREQ(FastPropertyName::GetName(static_cast<int32_t>(0x40000000u + 500)), "<noninit>");

    // A released registry starts again from 0.
    CleanupPropertyNames();
    EXPECT_STREQ(FastPropertyName::GetName(0), "<noninit>");
    EXPECT_EQ(FastPropertyName("_Other").index, 0);
}

// Files hold the name text, so the ID of a run never reaches them.
TEST_F(NameTableTest, StoredFormIsTheNameText)
{
    FastPropertyName written("_BumpMap");
    const std::vector<uint8_t> bytes = WriteField(written);
    // A four-byte length, lowest byte first, then the 8 characters with no terminator. The 12
    // bytes already end on a four-byte boundary.
    const std::vector<uint8_t> expected = {8, 0, 0, 0, '_', 'B', 'u', 'm', 'p', 'M', 'a', 'p'};
    EXPECT_EQ(bytes, expected);

    CleanupPropertyNames();
    // Takes number 0 in the emptied registry, so the name read back has to register as 1. This
    // shows that the ID is assigned on reading.
    FastPropertyName("_SomethingFirst");
    FastPropertyName read;
    EXPECT_EQ(ReadField(bytes, read), bytes.size());
    EXPECT_EQ(read.index, 1);
    EXPECT_STREQ(read.GetName(), "_BumpMap");

    // The type tree describes the same layout: a single string child and no number.
    TypeTree root;
    TypeTreeTransfer transfer(root, 0, nullptr, 0);
    transfer.Transfer(read, "m_Name");
    EXPECT_EQ(root.m_Type, "FastPropertyName");
    ASSERT_EQ(root.m_Children.size(), 1u);
    EXPECT_EQ(root.m_Children.front().m_Name, "name");
    EXPECT_EQ(root.m_Children.front().m_Type, "string");
}

TEST_F(NameTableTest, TagsIgnoreCaseAndKeepTheirFirstSpelling)
{
    // Tag IDs are counted from 0 below, so tags registered before this test have to go first.
    CleanupShaderTags();
    const ShaderTagID queue = GetShaderTagID("Queue");
    EXPECT_EQ(queue, 0);
    EXPECT_EQ(GetShaderTagID("QUEUE"), queue);
    EXPECT_EQ(GetShaderTagID("queue"), queue);
    EXPECT_EQ(GetShaderTagID("LightMode"), 1);
    // The later spellings found the same tag but did not replace its text.
    EXPECT_STREQ(GetShaderTagName(queue), "Queue");
    EXPECT_STREQ(GetShaderTagName(12345), "<unknown tag>");
    EXPECT_STREQ(GetShaderTagName(-1), "<unknown tag>");
}

TEST_F(NameTableTest, KeywordsHaveFixedIndicesUpToSixtyFour)
{
    EXPECT_EQ(ShaderKeyword::Create("SPOT"), 0);
    EXPECT_EQ(ShaderKeyword::Create("LIGHTMAP_ON"), 13);
    EXPECT_EQ(ShaderKeyword::Create("HDR_LIGHT_PREPASS_ON"), 18);
    // The built-in keywords end at 18, so the first new one gets 19 and the loop fills 20 to 63.
    EXPECT_EQ(ShaderKeyword::Create("FIRST_NEW"), 19);
    for (int i = 20; i < 64; ++i)
        EXPECT_EQ(ShaderKeyword::Create("K" + std::to_string(i)), i);
    // With all 64 places taken, a new keyword gets 64 and is not added; asking again gives the
    // same answer. Keywords already known are still found.
    EXPECT_EQ(ShaderKeyword::Create("ONE_TOO_MANY"), 64);
    EXPECT_EQ(ShaderKeyword::Create("ONE_TOO_MANY"), 64);
    EXPECT_EQ(ShaderKeyword::Create("K63"), 63);
    // Index 64 has no bit in a 64-bit mask, and shifting by 64 would be undefined, so the overflow
    // index has to yield an empty mask.
    EXPECT_EQ(ShaderKeyword::MaskOf(64), 0u);
    EXPECT_EQ(ShaderKeyword::MaskOf(63), ShaderKeywordMask(1) << 63);
}

TEST_F(NameTableTest, ErrorsAreOrderedByLineAndKeptOnce)
{
    ShaderErrors errors;
    errors.AddShaderError("zeta", 10, false);
    errors.AddShaderError("beta", 3, true);
    errors.AddShaderError("alpha", 3, false);
    errors.AddShaderError("alpha", 3, false);
    ASSERT_EQ(errors.GetErrorCount(), 3u);
    auto it = errors.GetErrors().begin();
    EXPECT_EQ(it->message, "alpha");
    EXPECT_FALSE(it->warning);
    EXPECT_EQ((++it)->message, "beta");
    EXPECT_TRUE(it->warning);
    EXPECT_EQ((++it)->message, "zeta");

    ShaderErrors warnings;
    warnings.AddShaderError("only a warning", 1, true);
    EXPECT_FALSE(warnings.HasErrors());
    // The same text as an error afterwards makes it one; a later warning
    // of it changes nothing.
    warnings.AddShaderError("only a warning", 1, false);
    warnings.AddShaderError("only a warning", 1, true);
    ASSERT_EQ(warnings.GetErrorCount(), 1u);
    EXPECT_TRUE(warnings.HasErrors());
    EXPECT_FALSE(warnings.GetErrors().begin()->warning);
    errors.Clear();
    EXPECT_EQ(errors.GetErrorCount(), 0u);
    EXPECT_FALSE(errors.HasErrors());
}
