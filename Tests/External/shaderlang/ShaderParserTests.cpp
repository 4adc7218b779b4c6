// Whole shader texts through ParseShader: the parsed model of each case is
// compared with its golden dump (Golden/<case>.txt, the text that
// orvex_shader_dump prints), then the texts that must fail, fail cleanly.
//
// After a change that is meant to alter a dump, regenerate the files and
// read the difference before committing it:
//
//     ORVEX_UPDATE_GOLDEN_DUMPS=1 build/Tests/External/shaderlang/test_shaderlang --gtest_filter='ShaderParser*'

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "External/shaderlang/Library/parsedump.h"
#include "External/shaderlang/Library/shadererrors.h"
#include "External/shaderlang/Library/shaderparser.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Tests/External/shaderlang/ShaderLangTestSupport.h"

using namespace ShaderLang;

namespace
{
// The platform decides which SubProgram blocks the parser keeps, so a dump belongs to one text and
// one platform together.
constexpr int kES11 = kGfxRendererOpenGLES;
constexpr int kES20 = kGfxRendererOpenGLES20;

// Errors are dumped with the model because a parse can give both: an #error line is reported while
// the shader is still returned. A failed parse gives a null pointer, which the dump shows as "(no
// shader)", so one string comparison covers success and failure alike.
std::string ParseAndDump(const std::string& text, int platform)
{
    ShaderErrors errors;
    const std::unique_ptr<ParserShader> shader = ParseShader(text.data(), text.size(), platform, errors);
    return DumpParseResult(shader.get(), errors);
}

// A file that cannot be opened gives an empty string, so a golden case without its file shows up
// as a mismatch against its dump. Binary mode matches the way the golden files are written and
// keeps line ends from being translated.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Wraps the inner text in depth blocks: Nested("Category", "X", 2) gives "Category { Category { X
// } }". A depth of 0 gives the inner text alone.
std::string Nested(const std::string& open, const std::string& inner, int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open + " { ";
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += " }";
    return text;
}

const std::string kDefaultShaderText =
    "Shader \"Default\" {\tSubShader { Tags { \"ForceSupported\" = \"True\" } Pass{ Cull Off SetTexture[_Dummy] { "
    "constantColor (1,0,1,1) combine constant }}}\t \n}";

// Parsed once for each platform, with its names chosen to test the filter. "gles " ends in a
// space, so "glesdesktop " does not begin with it and is dropped on ES 2.0 along with "d3d9 ",
// while the block without a name stays.
const std::string kPlatformText = R"_(Shader "Programs" {
SubShader { Pass {
  Program "vp" {
    SubProgram "gles " { Keywords { "POINT" "MY_KEYWORD" } "!!GLES vertex" Bind "vertex" Vertex Matrix 0 [_M] 3 }
    SubProgram "d3d9 " { Keywords { "DROPPED_KEYWORD" } "vs_2_0" Float 1 [_F] }
    SubProgram { "unnamed" Vector 2 [_V] }
  }
  Program "fp" {
    SubProgram "glesdesktop " { "!!GLES desktop" SetTexture [_A] 2D SetTexture 3 [_B] Cube }
  }
} }
})_";

// Two tests rest on this text: its golden dump and the literal numbers in
// ParsedModelFieldsTheDumpsRestOn. Adding a pass, a SetTexture or a subshader shifts the counts
// and indexes there, and regenerating the dumps does not update them.
const std::string kEveryConstruct = R"_(// Every construct of the language once.
Shader "Test/Every Construct" {
Properties {
  _Color ("Main Color", Color) = (1, 0.5, 0.25, 1)
  _Dir ("Direction", Vector) = (0, 1, 0)
  _Scale ("Scale", Float) = -.5
  _Shininess ("Shininess", Range (0.01, 1)) = 0.75
  _MainTex ("Base (RGB)", 2D) = "white" { TexGen CubeReflect Matrix [_MainMatrix] LightmapMode }
  _Cube ("Reflection", Cube) = "" {}
}
/* a /* nested */ comment */
Category {
  ZWrite Off
  Blend SrcAlpha OneMinusSrcAlpha, One Zero
  BlendOp RevSub, Max
  Tags { Queue = Transparent "RenderType" = "Glass" }
  SubShader {
    LOD 200.9
    Material { Diffuse [_Color] Ambient (1, 1, 1) Emission (0, 0, [_Glow], 1) Shininess [_Shininess] }
    Fog { Mode Linear Range 1, 20 Density 0.5 Color (1, 1, 1, 0) }
    BindChannels { Bind "vertex", vertex Bind "texcoord", texcoord0 Bind "TANGENT", attr3 }
    Pass {
      Name "base"
      ColorMask RGB
      ZTest Greater
      AlphaTest GEqual [_Cutoff]
      Lighting On SeparateSpecular On ColorMaterial AmbientAndDiffuse
      Offset -1, 2.5
      Color [_TintColor]
      SetTexture [_MainTex] { combine texture * primary DOUBLE, texture * constant ConstantColor (0, 0, 0, [_A]) }
      SetTexture [_Cube] { combine previous lerp(texture alpha) one - primary QUAD Matrix [_CubeMatrix] }
      SetTexture [_Plain]
    }
    GrabPass { Name "grab" "_GrabTexture" Tags { "A" = "B" } }
    UsePass "Other/Shader/PASS"
  }
}
SubShader { AlphaTest Off Blend Off Cull Back ZTest Off AlphaToMask True Pass { Fog { Mode Off } } }
Fallback "Diffuse", 3
Dependency "BaseMapShader" = "Other/Base"
})_";

struct GoldenCase
{
    // Serves as the file name of the golden dump as well as the trace label, so it must be unique
    // and valid in a path. Renaming a case means renaming its file.
    const char* name;
    std::string text;
    int platform;
};

const std::vector<GoldenCase>& GoldenCases()
{
    // Built on the first call, which comes from a running test, so the namespace-scope strings
    // copied into it are already constructed. The returned reference stays valid for later calls.
    static const std::vector<GoldenCase> cases = {
        // The outermost state's defaults reach a pass that sets nothing.
        {"EmptyPassDefaults", R"_(Shader "A" { SubShader { Pass { } } })_", kES20},
        // A category's state reaches its subshaders and their passes; a
        // pass's own command overrides it for that pass only.
        {"CategoryInheritance",
         R"_(Shader "A" { Category { ZWrite Off Cull Front SubShader { Pass { } Pass { Cull Off } } } SubShader { Pass { } } })_",
         kES20},
        // A tag key once set is not replaced by a later Tags block.
        {"TagsKeptAgainstLaterBlock",
         R"_(Shader "A" { SubShader { Tags { "QUEUE"="TRANSPARENT" } Pass { } Tags { "QUEUE"="OVERLAY" "Extra"="1" } Pass { } } })_",
         kES20},
        {"Combiners", R"_(Shader "A" { SubShader { Pass {
            SetTexture [_T] { combine texture * primary DOUBLE }
            SetTexture [_T] { combine previous, texture }
            SetTexture [_T] { combine texture + - previous, one - texture - constant }
            SetTexture [_T] { combine texture Dot3 primary, previous Dot3RGBA texture alpha }
            SetTexture [_T] { combine texture * constant + previous QUAD }
            SetTexture [_T] { combine texture * constant + - previous, texture * primary alpha - previous }
         } } })_",
         kES20},
        // ES 2.0 keeps the "gles " sub-programs and the unnamed ones; ES 1.1
        // keeps every one.
        {"PlatformFilterES20", kPlatformText, kES20},
        {"PlatformFilterES11", kPlatformText, kES11},
        {"TwoVertexPrograms",
         R"_(Shader "A" { SubShader { Pass { Program "vp" { SubProgram { "first" } } Program "vp" { SubProgram { "second" } } } } })_",
         kES20},
        {"FallbackWithNumber", R"_(Shader "A" { SubShader { Pass { } } Fallback "X", 3 })_", kES20},
        {"FifteenCategories", "Shader \"A\" { " + Nested("Category", "SubShader { Pass { } }", 15) + " }", kES20},
        {"DefaultShader", kDefaultShaderText, kES11},
        {"EveryConstruct", kEveryConstruct, kES20},
    };
    return cases;
}
} // namespace

// Adds nothing to the fixture but its own suite name, which is what a filter such as ShaderParser*
// selects.
class ShaderParserTest : public ShaderLangTest
{
};

TEST_F(ShaderParserTest, GoldenDumps)
{
    // The variable only has to be set. Its value is not read, so even "0" switches the test to
    // writing the files.
    const bool update = std::getenv("ORVEX_UPDATE_GOLDEN_DUMPS") != nullptr;
    for (const GoldenCase& golden : GoldenCases())
    {
        SCOPED_TRACE(golden.name);
        // Fresh tables, so the tag and keyword IDs in a dump do not depend
        // on the cases before it.
        TearDown();
        // Tearing down comes first because the test framework has already run SetUp before this
        // body. The loop ends in the set-up state, so the framework's own final TearDown still has
        // a device to destroy.
        SetUp();
        const std::string path = std::string(ORVEX_SHADERLANG_GOLDEN_FOLDER) + "/" + golden.name + ".txt";
        const std::string dump = ParseAndDump(golden.text, golden.platform);
        if (update)
            std::ofstream(path, std::ios::binary) << dump;
        else
            EXPECT_EQ(dump, ReadFile(path)) << "if the change is meant, regenerate the dumps (see the top of this file)";
    }
    // An updating run compares nothing, so it is reported as skipped and not as passed.
    if (update)
        GTEST_SKIP() << "wrote the golden dumps";
}

// Regenerating the golden files accepts whatever the parser now produces. The literal values here
// do not move with them, so a changed encoding or count still fails.
TEST_F(ShaderParserTest, ParsedModelFieldsTheDumpsRestOn)
{
    ShaderErrors errors;
    const std::unique_ptr<ParserShader> shader =
        ParseShader(kEveryConstruct.data(), kEveryConstruct.size(), kES20, errors);
    // Stops the test here on a null model, since the following lines dereference it.
    ASSERT_TRUE(shader);
    EXPECT_EQ(GetCurrentShaderName(), "Test/Every Construct");
    ASSERT_EQ(shader->subShaders.size(), 2u);
    const ParserSubShader& first = *shader->subShaders[0];
    // The text says LOD 200.9: the fraction is cut off, where rounding would give 201.
    EXPECT_EQ(first.lod, 200);
    // Ordinary, grab and use passes share one list in the order of the text, so index 0 is the
    // Pass block, 1 the GrabPass and 2 the UsePass.
    ASSERT_EQ(first.passes.size(), 3u);
    EXPECT_EQ(first.passes[1]->kind, kParserPassGrab);
    EXPECT_EQ(first.passes[2]->kind, kParserPassUse);
    // The static cast checks nothing at run time. It relies on the first entry being the ordinary
    // Pass block.
    const ParserPass& pass = static_cast<const ParserPass&>(*first.passes[0]);
    ASSERT_EQ(pass.textureStages.size(), 3u);
    // The combine line has two halves: the one before the comma, with its DOUBLE, gives the colour
    // value, and the one after it gives the alpha value.
    EXPECT_EQ(pass.textureStages[0].colorCombiner, 0x02010103u);
    EXPECT_EQ(pass.textureStages[0].alphaCombiner, 0x01050106u);
    // The text writes Queue and Transparent, yet the lookups use "queue" and "TRANSPARENT", so
    // this also shows that tag IDs ignore case. The Tags block stands in the Category, so the pass
    // has it by inheritance.
    EXPECT_EQ(pass.state.tags.at(GetShaderTagID("queue")), GetShaderTagID("TRANSPARENT"));
    // "Bind "TANGENT", attr3" binds source 5 to target 16.
    EXPECT_EQ(pass.state.bindings.sources[16], 5);
}

TEST_F(ShaderParserTest, TextsThatFailGiveTheirErrorsAndNoModel)
{
    struct FailureCase
    {
        const char* what;
        std::string text;
        // Complete dump lines without their line break, in the order the dump prints them.
        std::vector<std::string> errors;
    };
    const std::string syntax = "Parse error: syntax error";
    const FailureCase cases[] = {
        {"empty text", "", {"error line 1: " + syntax}},
        // The texture state lasts until a "}", so the next property's type
        // is an identifier there.
        {"texture property without its block",
         R"_(Shader "A" { Properties { _A ("a", 2D) = "white" _B ("b", Color) = (1,1,1,1) } SubShader { Pass { } } })_",
         {"error line 1: " + syntax}},
        {"byte of 128 or more before the shader ends", "Shader \"A\" { \xC3 SubShader { Pass { } } }",
         {"error line 1: " + syntax}},
        {"unclosed comment", "Shader \"A\" {\n/* never\nclosed",
         {"error line 3: Parse error: Block comment not closed (EOF in comment)", "error line 3: " + syntax}},
        {"unterminated string", "Shader \"A {\n}", {"error line 1: " + syntax}},
        {"#warning at the end of a line", "Shader \"A\" { #warning\nSubShader { Pass { } } }",
         {"error line 1: Parse error: #warning not terminated", "error line 1: " + syntax}},
        {"oversized #line", "Shader \"A\" {\n#line 999999999999999999999999\n\n } }",
         {"error line 2147483647: " + syntax}},
        {"a megabyte of braces", std::string(1 << 20, '{'), {"error line 1: " + syntax}},
        {"a subshader without a pass", R"_(Shader "A" { SubShader { Tags { "A"="B" } } })_", {"error line 1: " + syntax}},
        // The grammar's error is not lost behind a warning of the same text.
        {"a warning that reads like the syntax error", "#warning " + syntax + "\nShader {", {"error line 1: " + syntax}},
    };
    for (const FailureCase& failure : cases)
    {
        SCOPED_TRACE(failure.what);
        std::string expected = "(no shader)\n";
        for (const std::string& error : failure.errors)
            expected += error + "\n";
        // The whole dump is compared, so an additional, missing or reordered message fails the
        // case, as does a model that should not exist.
        EXPECT_EQ(ParseAndDump(failure.text, kES20), expected);
    }
}

TEST_F(ShaderParserTest, ErrorsOfRuleActionsAndDirectivesLeaveTheModel)
{
    struct Case
    {
        const char* what;
        std::string text;
        // The message without its line number. An empty string means that the parse must report no
        // error.
        std::string error;
    };
    const Case cases[] = {
        {"#error", "Shader \"A\" {\n#error stop here\nSubShader { Pass { } } }", "stop here"},
        {"unknown program type", R"_(Shader "A" { SubShader { Pass { Program "xp" { } } } })_",
         "Shader program had errors"},
        {"invalid channel binding", R"_(Shader "A" { SubShader { BindChannels { Bind "normal", color } Pass { } } })_",
         "Invalid channel binding (1 to 2)"},
        // Input ends at the byte, after a complete shader.
        {"byte of 128 or more after the shader", "Shader \"A\" { SubShader { Pass { } } } \xC3 not read", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ShaderErrors errors;
        const std::unique_ptr<ParserShader> shader = ParseShader(c.text.data(), c.text.size(), kES20, errors);
        // A fatal assertion ends the whole test, so the cases after a failing one are not run.
        ASSERT_TRUE(shader);
        EXPECT_EQ(shader->subShaders.size(), 1u);
        EXPECT_EQ(errors.HasErrors(), !c.error.empty());
        if (!c.error.empty())
        {
            // The count is checked first because begin() may be dereferenced only when there is an
            // entry.
            ASSERT_EQ(errors.GetErrorCount(), 1u);
            EXPECT_EQ(errors.GetErrors().begin()->message, c.error);
        }
    }
}

// The parser stack starts at 200 states, grows, and stops at 10000.
TEST_F(ShaderParserTest, NestingGrowsTheStackUpToItsLimit)
{
    ShaderErrors errors;
    // An open Category has to stay on the stack until its brace closes, so 1000 levels cannot fit
    // in the starting 200 states, and success proves that the stack grew.
    const std::string deep = "Shader \"A\" { " + Nested("Category", "SubShader { Pass { } }", 1000) + " }";
    const std::unique_ptr<ParserShader> parsed = ParseShader(deep.data(), deep.size(), kES20, errors);
    ASSERT_TRUE(parsed);
    EXPECT_FALSE(errors.HasErrors());
    // The categories only wrap the text: a thousand of them still lead to the single subshader
    // inside.
    EXPECT_EQ(parsed->subShaders.size(), 1u);

    const std::string tooDeep = "Shader \"A\" { " + Nested("Category", "SubShader { Pass { } }", 6000) + " }";
    EXPECT_EQ(ParseAndDump(tooDeep, kES20), "(no shader)\nerror line 1: Parse error: memory exhausted\n");
}

// Reserving the full length first avoids regrowing the string for the large cases: 100,000 copies
// of "Pass{}" make 600,000 bytes. The count must not be negative, as the cast would turn it into a
// huge size.
std::string Repeated(const std::string& piece, int count)
{
    std::string text;
    text.reserve(piece.size() * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

// Passes and subshaders up to their limits parse; one more is refused with
// its error as soon as the count is passed, whatever follows. The hostile
// texts of 10,000 busy passes and 100,000 empty ones end there too.
TEST_F(ShaderParserTest, PassAndSubShaderCountsAreLimited)
{
    const std::string busyPass = "Pass { Name \"P\" Tags { \"LightMode\" = \"Always\" } ZWrite Off Blend One One "
                                 "SetTexture [_MainTex] { combine texture * primary } } ";
    const std::string tooManyPasses = "error line 1: Shader has a subshader of more than 64 passes\n";
    const std::string tooManySubShaders = "error line 1: Shader has more than 64 subshaders\n";
    // Two rows show what is counted. 33 pairs of GrabPass and UsePass make 66 passes, so those
    // kinds count towards the limit too. The 65 subshaders each sit in their own Category, so
    // subshaders are counted across the whole shader.
    const struct
    {
        const char* name;
        std::string text;
        // Expected totals for a successful parse. Rows with an error leave them at 0, and the loop
        // moves on before reading them.
        size_t subShaders, passes;
        std::string error;
    } cases[] = {
        {"64 passes", "Shader \"A\" { SubShader { " + Repeated("Pass { } ", 64) + "} }", 1, 64, ""},
        {"65 passes", "Shader \"A\" { SubShader { " + Repeated("Pass { } ", 65) + "} }", 0, 0, tooManyPasses},
        {"grab and use passes past 64", "Shader \"A\" { SubShader { " + Repeated("GrabPass { } UsePass \"A/B\" ", 33) + "} }",
         0, 0, tooManyPasses},
        {"10,000 busy passes", "Shader \"A\" { SubShader { " + Repeated(busyPass, 10000) + "} }", 0, 0, tooManyPasses},
        {"100,000 empty passes", "Shader \"A\" { SubShader { " + Repeated("Pass{}", 100000) + "} }", 0, 0,
         tooManyPasses},
        {"64 subshaders", "Shader \"A\" { " + Repeated("SubShader { Pass { } } ", 64) + "}", 64, 64, ""},
        {"65 subshaders in categories", "Shader \"A\" { " + Repeated("Category { SubShader { Pass { } } } ", 65) + "}",
         0, 0, tooManySubShaders},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ShaderErrors errors;
        const std::unique_ptr<ParserShader> shader = ParseShader(c.text.data(), c.text.size(), kES20, errors);
        if (!c.error.empty())
        {
            EXPECT_EQ(DumpParseResult(shader.get(), errors), "(no shader)\n" + c.error);
            continue;
        }
        ASSERT_TRUE(shader);
        EXPECT_FALSE(errors.HasErrors());
        EXPECT_EQ(shader->subShaders.size(), c.subShaders);
        // Passes are summed over the subshaders, while the limit applies to each subshader by
        // itself: 64 subshaders of one pass each give 64 here.
        size_t passes = 0;
        for (const auto& subShader : shader->subShaders)
            passes += subShader->passes.size();
        EXPECT_EQ(passes, c.passes);
    }
}

// A text the scanner cannot copy fails the parse; the process goes on.
TEST_F(ShaderParserTest, TextTooLargeForTheScannerIsOutOfMemory)
{
    const char text[] = "Shader \"A\" { }";
    ShaderErrors errors;
    // The length claims 2^40 bytes while the array holds 15, so the parse has to fail on the
    // allocation, before it reads past the array. The shift needs a 64-bit size_t.
    EXPECT_FALSE(ParseShader(text, size_t(1) << 40, kES20, errors));
    ASSERT_EQ(errors.GetErrorCount(), 1u);
    EXPECT_EQ(errors.GetErrors().begin()->message, "Parse error: out of memory");
}

// Each parse keeps its own state, so parses on several threads at once give
// what each gives alone. (The texts intern no new names: the name tables
// are the main thread's.)
TEST_F(ShaderParserTest, ParsesOnSeveralThreadsDoNotDisturbEachOther)
{
    // The texts differ in name, state and line count, so a value leaking between parses would
    // change a dump. The last one ends in an unclosed comment, which puts error reporting under
    // the same test.
    const std::vector<std::string> texts = {
        "Shader \"One\" { Category { ZWrite Off SubShader { Pass { Cull Front } } } }",
        "Shader \"Two\" {\n\n SubShader { Pass { ColorMask RGB Blend One One } Pass { ZTest Always } } }",
        "Shader \"Three\" { SubShader { Pass { SetTexture [_T] { combine previous * texture } } } Fallback Off }",
        "Shader \"Four\" { SubShader { Pass { Fog { Mode Exp } } } \n/* unclosed",
    };
    // Filled on the main thread before a worker starts, so these are the results of undisturbed
    // parses.
    std::vector<std::string> expected;
    for (const std::string& text : texts)
        expected.push_back(ParseAndDump(text, kES20));

    // Sized before the threads start and not resized afterwards. Each thread appends to its own
    // element, so no lock is needed.
    std::vector<std::vector<std::string>> results(texts.size());
    std::vector<std::thread> threads;
    // The index is captured by value because the loop goes on changing it while the threads run.
    // The texts and results are captured by reference and outlive the threads, which are joined
    // below.
    for (size_t i = 0; i < texts.size(); ++i)
        threads.emplace_back([&, i] {
            for (int run = 0; run < 200; ++run)
                results[i].push_back(ParseAndDump(texts[i], kES20));
        });
    // Joining has to come before the results are read, and before the vector is destroyed, since
    // destroying a thread that is still joinable ends the process.
    for (std::thread& thread : threads)
        thread.join();
    // Compares 4 times 200 dumps on the main thread and stops at the first that differs, printing
    // the text that caused it.
    for (size_t i = 0; i < texts.size(); ++i)
        for (const std::string& result : results[i])
            ASSERT_EQ(result, expected[i]) << texts[i];
}
