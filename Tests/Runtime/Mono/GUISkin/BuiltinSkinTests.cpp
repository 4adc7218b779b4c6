// The built-in skin written by the resources tool without the script
// runtime, read back through the script component's real reader: every
// serialized value of every slot arrives as written, references resolve to
// the built-in textures and font, and the engine records carry them.

#include <bit>
#include <cstdio>

#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/Mono/GUISkin/GUISkinTestSupport.h"
#include "Tools/BuiltinResources/BuiltinGUISkin.h"

namespace
{
// Gives -1 when the resource manager has no such resource, which keeps a failed load apart from
// the 0 that SkinTextureID returns for "no texture".
int BuiltinID(int classID, const char* fileName)
{
    Object* object = GetBuiltinResourceManager().GetResource(classID, fileName);
    return object ? object->GetInstanceID() : -1;
}

int SkinTextureID(int localIdentifier)
{
    // Identifier 0 marks a state without a background. It expects instance ID 0, which is also
    // what the engine record must report for that state.
    if (localIdentifier == 0)
        return 0;
    for (const BuiltinSkinTexture& texture : GetBuiltinSkinTextures())
    {
        if (texture.localIdentifier == localIdentifier)
            return BuiltinID(Texture2D::kClassID, texture.fileName);
    }
    // An identifier missing from the texture table gives the same -1 as a texture that does not
    // load, so a caller can test for both at once.
    return -1;
}

// The bit pattern is compared instead of a decimal text, so no rounding can hide a difference:
// 1.0f becomes "3f800000", and 0.0f and -0.0f stay distinct.
std::string Bits(float value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%08x", std::bit_cast<uint32_t>(value));
    return text;
}

// Commas go between the values only, so {1, 0} becomes "3f800000,00000000", which counts as a
// single field inside a record.
std::string Floats(const float* values, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? "," : "") + Bits(values[i]);
    return text;
}

// A nested record as the probe prints it: every field followed by a space.
std::string Record(std::initializer_list<std::string> fields)
{
    // The fields "1" and "0" give "{1 0 }". The space before the closing brace belongs to the
    // format, because the texts are compared character by character.
    std::string text = "{";
    for (const std::string& field : fields)
        text += field + " ";
    return text + "}";
}

// Taking a reference to an array of exactly four makes a table entry of another length fail to
// compile.
std::string Offsets(const int (&offsets)[4])
{
    return Record({std::to_string(offsets[0]), std::to_string(offsets[1]), std::to_string(offsets[2]),
                   std::to_string(offsets[3])});
}

std::string State(const BuiltinSkinState& state)
{
    return Record({std::to_string(SkinTextureID(state.background)), Floats(state.textColor, 4)});
}

std::string Style(const BuiltinSkinStyle& s)
{
    auto flag = [](bool value) { return std::string(value ? "1" : "0"); };
    // The order here must stay that of the script's probe, since the comparison knows no field
    // names. The literal "0" after the overflow is expected of every style and does not come from
    // the table.
    return Record({s.name, State(s.normal), State(s.hover), State(s.active), State(s.focused), State(s.onNormal),
                   State(s.onHover), State(s.onActive), State(s.onFocused), Offsets(s.border), Offsets(s.padding),
                   Offsets(s.margin), Offsets(s.overflow), "0", std::to_string(s.imagePosition),
                   std::to_string(s.alignment), flag(s.wordWrap), std::to_string(s.clipping),
                   Floats(s.contentOffset, 2), Floats(s.extraContentOffset, 2), Bits(s.fixedWidth),
                   Bits(s.fixedHeight), std::to_string(s.fontSize), std::to_string(s.fontStyle),
                   flag(s.stretchWidth), flag(s.stretchHeight)});
}

// What the writer's tables say the probe must see.
std::string ExpectedSkin()
{
    // The layout is one line for the font's ID, one line per style in table order, a line with
    // "0", and one line for the settings. Each line ends in a newline, the last one too.
    std::string text = std::to_string(BuiltinID(Font::kClassID, "Arial.ttf")) + "\n";
    for (const BuiltinSkinStyle& style : GetBuiltinSkinStyles())
        text += Style(style) + "\n";
    text += "0\n";
    const BuiltinSkinSettings& s = GetBuiltinSkinSettings();
    text += Record({s.doubleClickSelectsWord ? "1" : "0", s.tripleClickSelectsLine ? "1" : "0",
                    Floats(s.cursorColor, 4), Bits(s.cursorFlashSpeed), Floats(s.selectionColor, 4)}) +
            "\n";
    return text;
}

// The table keeps its offsets as left, right, top, bottom; {1, 2, 3, 4} therefore matches a record
// with right 2 and top 3.
bool SameOffsets(const RectOffset& record, const int (&offsets)[4])
{
    return record.left == offsets[0] && record.right == offsets[1] && record.top == offsets[2] &&
           record.bottom == offsets[3];
}

TEST_F(GUISkinTest, TheBuiltInSkinReadsBackWithEveryValueItWasWrittenWith)
{
    // The capture has to exist before the script call below, or messages logged while the skin
    // loads would not be counted.
    GUILogCapture log;
    EXPECT_EQ(CallStaticString("SkinScene", "DescribeDefaultSkin"), ExpectedSkin());
    EXPECT_EQ(log.Count("could not be loaded"), 0) << "no fallback skin, no broken resource";
    // A missing resource would put -1 into the expected text. These checks report that directly,
    // and the loop names the texture concerned.
    EXPECT_NE(BuiltinID(Font::kClassID, "Arial.ttf"), -1);
    for (const BuiltinSkinTexture& texture : GetBuiltinSkinTextures())
        EXPECT_NE(SkinTextureID(texture.localIdentifier), -1) << texture.fileName;
}

TEST_F(GUISkinTest, EachSlotsEngineRecordCarriesTheValuesRead)
{
    int slot = 0;
    for (const BuiltinSkinStyle& expected : GetBuiltinSkinStyles())
    {
        SCOPED_TRACE(expected.name);
        // The table position is the slot number: the first style is compared with slot 0, the
        // second with slot 1. Reordering the table without the script's slots would pair the wrong
        // styles.
        int index = slot++;
        MonoObject* boxed = CallStatic("SkinScene", "NativeStyle", {&index});
        ASSERT_NE(boxed, nullptr);
        // The boxed value holds a pointer to the engine's record, not the record itself, hence the
        // extra dereference after unboxing. The null check that follows is for that inner pointer.
        const auto* record = *static_cast<const ::GUIStyle* const*>(mono_object_unbox(boxed));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->normal.background.GetInstanceID(), SkinTextureID(expected.normal.background));
        EXPECT_EQ(record->onNormal.background.GetInstanceID(), SkinTextureID(expected.onNormal.background));
        EXPECT_TRUE(SameOffsets(record->border, expected.border));
        EXPECT_TRUE(SameOffsets(record->padding, expected.padding));
        EXPECT_TRUE(SameOffsets(record->margin, expected.margin));
        // Exact equality is intended, as the height is read back and not computed.
        EXPECT_EQ(record->fixedHeight, expected.fixedHeight);
    }
}
} // namespace
