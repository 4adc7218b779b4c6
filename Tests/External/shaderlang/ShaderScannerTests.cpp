// The scanner on small texts: one row per case, the tokens it yields (with
// their values), the line it ends on and the messages it reports.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "External/shaderlang/Library/shadererrors.h"
#include "External/shaderlang/Library/shaderparser.h"
#include "External/shaderlang/Library/shaderscanner.h"
#include "Tests/External/shaderlang/ShaderLangTestSupport.h"

using namespace ShaderLang;

namespace
{
struct ScanResult
{
    std::string tokens;
    int line = 0;
    std::vector<std::string> messages;
};

std::string Describe(int kind, const ShaderTokenValue& value)
{
    if (kind < 0)
        return "byte(" + std::to_string(kind) + ")";
    if (kind < 256)
        return std::string("'") + static_cast<char>(kind) + "'";
    std::string text = GetShaderTokenName(kind);
    switch (kind)
    {
    case TOK_Identifier:
    case TOK_String:
    case TOK_BracketName:
        return text + "=" + std::string(value.text.View());
    case TOK_Number:
    {
        char buffer[32];
        std::snprintf(buffer, sizeof(buffer), "%g", value.number);
        return text + "=" + buffer;
    }
    case TOK_CullValue:
    case TOK_BlendFactorValue:
    case TOK_BlendOpValue:
    case TOK_DimensionValue:
    case TOK_CompareValue:
    case TOK_ColorMaskValue:
    case TOK_FogModeValue:
    case TOK_ColorMaterialValue:
    case TOK_SourceValue:
    case TOK_TexGenValue:
    case TOK_ChannelValue:
        return text + "=" + std::to_string(value.integer);
    default:
        return text;
    }
}

// Like the grammar, reading stops at a kind of 0 or below.
ScanResult Scan(const std::string& text)
{
    ShaderErrors errors;
    ShaderScanner scanner(errors);
    ScanResult result;
    if (scanner.Begin(text.data(), text.size()))
    {
        ShaderTokenValue value;
        for (int kind = scanner.Next(value); kind != 0; kind = scanner.Next(value))
        {
            if (!result.tokens.empty())
                result.tokens += ' ';
            result.tokens += Describe(kind, value);
            if (kind < 0)
                break;
        }
    }
    result.line = scanner.GetLine();
    for (const ShaderErrors::ShaderError& error : errors.GetErrors())
        result.messages.push_back((error.warning ? "warning " : "error ") + std::to_string(error.line) + ": " +
                                  error.message);
    return result;
}

struct TokenCase
{
    const char* text;
    const char* tokens;
    int line;
    std::vector<std::string> messages;
};

const TokenCase kTokenCases[] = {
    // Keywords ignore case; a longer identifier wins over a keyword.
    {"sHaDeR", "Shader", 1, {}},
    {"Shader_ Shader2", "Identifier=Shader_ Identifier=Shader2", 1, {}},
    // The comparison state, entered by ZTest, returns to main after a value.
    {"ZTest True ZTest", "ZTest CompareValue=4 ZTest", 1, {}},
    {"ZTest LEqual", "ZTest CompareValue=4", 1, {}},
    {"ZTest Off", "ZTest Off", 1, {}},
    {"AlphaTest GEqual 0.5", "AlphaTest CompareValue=7 Number=0.5", 1, {}},
    // Colour masks sum their letters; a longer identifier wins.
    {"ColorMask RGB", "ColorMask ColorMaskValue=14", 1, {}},
    {"ColorMask 0", "ColorMask ColorMaskValue=0", 1, {}},
    {"ColorMask rgba", "ColorMask ColorMaskValue=15", 1, {}},
    {"ColorMask RGBX", "ColorMask Identifier=RGBX", 1, {}},
    // The texture state: sources, one space before "alpha" only.
    {"SetTexture [_T] { combine previous alpha }",
     "SetTexture BracketName=_T '{' combine SourceValue=4 '}'", 1, {}},
    {"SetTexture [_T] { combine previous  alpha }",
     "SetTexture BracketName=_T '{' combine SourceValue=0 Identifier=alpha '}'", 1, {}},
    {"SetTexture [_T] { ConstantColor One TexGen CubeNormal Quad } One",
     "SetTexture BracketName=_T '{' ConstantColor One TexGen TexGenValue=5 Quad '}' BlendFactorValue=1", 1, {}},
    // Numbers; a lone minus is a character.
    {"-.5 -3 2.", "Number=-0.5 Number=-3 Number=2", 1, {}},
    {"- 3", "'-' Number=3", 1, {}},
    // A dimension enters the texture state and stays there until "}".
    {"2Dx", "DimensionValue=2 Identifier=x", 1, {}},
    {"Rect Pass } Pass", "DimensionValue=2 Identifier=Pass '}' Pass", 1, {}},
    // After Bind, "Color" is a channel name; one value returns to main.
    {"Bind \"Color\", Color Color", "Bind String=Color ',' ChannelValue=2 Color", 1, {}},
    {"Bind \"uv\", TexCoord7 Bind \"a\", Attr15", "Bind String=uv ',' ChannelValue=12 Bind String=a ',' ChannelValue=28",
     1, {}},
    {"Fog { Mode Exp2 Color [_C] } Mode",
     "Fog '{' Mode FogModeValue=3 Color BracketName=_C '}' Identifier=Mode", 1, {}},
    // The colour material state skips everything but its two words, line
    // breaks included.
    {"ColorMaterial {\n junk AmbientAndDiffuse Pass", "ColorMaterial ColorMaterialValue=2 Pass", 1, {}},
    // Comments nest; an unclosed one ends the input.
    {"/* a /* b */ c */ Pass", "Pass", 1, {}},
    {"/* a\n/* b */", "", 2, {"error 2: Parse error: Block comment not closed (EOF in comment)"}},
    {"// note\nPass", "Pass", 2, {}},
    // Line breaks of every kind count once.
    {"a\r\nb\n\rc\rd\ne", "Identifier=a Identifier=b Identifier=c Identifier=d Identifier=e", 5, {}},
    {"#line 40\nPass", "Pass", 40, {}},
    {"#line 99999999999999999999\n\nPass", "Pass", 2147483647, {}},
    {"#warning careful\nPass", "Pass", 1, {"warning 1: careful"}},
    {"#warning\nPass", "", 1, {"error 1: Parse error: #warning not terminated"}},
    {"#error boom", "", 1, {"error 1: Parse error: #error not terminated"}},
    // Strings keep their line breaks and count them.
    {"\"a\nb\nc\" Pass", "String=a\nb\nc Pass", 3, {}},
    // Unterminated strings and bracket names are single characters.
    {"\"abc", "'\"' Identifier=abc", 1, {}},
    {"[abc", "'[' Identifier=abc", 1, {}},
    // A byte of 128 or more reads as the end of the input.
    {"Pass \xC3 Pass", "Pass byte(-61)", 1, {}},
};
} // namespace

TEST(ShaderScannerTest, TokenTable)
{
    for (const TokenCase& row : kTokenCases)
    {
        SCOPED_TRACE(row.text);
        const ScanResult result = Scan(row.text);
        EXPECT_EQ(result.tokens, row.tokens);
        EXPECT_EQ(result.line, row.line);
        EXPECT_EQ(result.messages, row.messages);
    }
}

// Two scanners at once (a parse inside a parse) keep their own position,
// state and line.
TEST(ShaderScannerTest, ScannersAreIndependent)
{
    ShaderErrors errors;
    ShaderScanner outer(errors);
    const std::string outerText = "ZTest\n\nLess";
    ASSERT_TRUE(outer.Begin(outerText.data(), outerText.size()));
    ShaderTokenValue value;
    EXPECT_EQ(outer.Next(value), TOK_ZTEST);

    EXPECT_EQ(Scan("ColorMask\n RGB").tokens, "ColorMask ColorMaskValue=14");

    EXPECT_EQ(outer.Next(value), TOK_CompareValue);
    EXPECT_EQ(value.integer, 2);
    EXPECT_EQ(outer.GetLine(), 3);
    EXPECT_EQ(outer.Next(value), 0);
}

// The text need not end in a zero byte; one inside it is a character.
TEST(ShaderScannerTest, ReadsExactlyTheGivenLength)
{
    const char text[] = {'P', 'a', 's', 's', ' ', 'L', 'O', 'D'};
    ShaderErrors errors;
    ShaderScanner scanner(errors);
    ASSERT_TRUE(scanner.Begin(text, 6));
    ShaderTokenValue value;
    EXPECT_EQ(scanner.Next(value), TOK_PASS);
    EXPECT_EQ(scanner.Next(value), TOK_Identifier);
    EXPECT_EQ(value.text.View(), "L");
    EXPECT_EQ(scanner.Next(value), 0);

    const std::string withZero("/* a\0b */ Pass", 14);
    EXPECT_EQ(Scan(withZero).tokens, "Pass");
}
