// Pass render state, program variants and keywords, and the shader asset:
// what it prints and falls back to when a text cannot be used.

#include <algorithm>

#include "Runtime/Shaders/ShaderState.h"
#include "ShaderTestSupport.h"

using namespace ShaderLang;

namespace
{
// A hand-made usable program, so variants exist without a programmable device.
SubProgram* NewSubProgram(uint32_t sourceMask = 0)
{
    auto* subProgram = new SubProgram(new GpuProgram());
    for (int source = 0; source < kShaderChannelCount; ++source)
    {
        // Bit n of the mask binds source n to target 13 + n, so 0b101 binds source 0 to 13 and
        // source 2 to 15. A mask of 0 leaves the channels unbound.
        if (sourceMask & (1u << source))
            subProgram->GetChannels().Bind(source, 13 + source);
    }
    return subProgram;
}

// Creates each name on demand, so a name seen here for the first time takes up a slot in the
// keyword catalogue. An empty list gives 0, the mask of a variant without keywords.
ShaderKeywordMask Keywords(std::initializer_list<const char*> names)
{
    ShaderKeywordMask mask = 0;
    for (const char* name : names)
        mask |= ShaderKeyword::MaskOf(ShaderKeyword::Create(name));
    return mask;
}
} // namespace

class ShaderStateTest : public ShaderTest
{
protected:
    // Wraps the body in a one-pass shader and hands out that pass by reference. The pass belongs
    // to the shader held in the fixture, so the next call replaces that shader and ends the life
    // of any pass returned earlier.
    Pass& FirstPass(const std::string& passBody)
    {
        ShaderErrors errors;
        compiled = Compile("Shader \"T\" { SubShader { Pass { " + passBody + " } } }", errors);
        EXPECT_TRUE(compiled) << (errors.GetErrorCount() ? ErrorTexts(errors)[0] : "");
        return *compiled->GetSubShader(0).GetPass(0);
    }
    void TearDown() override
    {
        // The compiled shader goes first, while what the base fixture set up still exists.
        compiled.reset();
        ShaderTest::TearDown();
    }
    std::unique_ptr<IntShader> compiled;
};

TEST_F(ShaderStateTest, OffsetTruncatesTheDepthBias)
{
    // The first number is the slope scale and keeps its fraction. The second is the depth bias and
    // loses it: 2.7 becomes 2, not 3.
    const GfxRasterDesc& raster = FirstPass("Offset 1.5, 2.7").state.rasterState->sourceState;
    EXPECT_EQ(raster.depthBias, 2.0f);
    EXPECT_EQ(raster.slopeScaledDepthBias, 1.5f);
}

TEST_F(ShaderStateTest, FogFollowsTheRenderSettingsOnlyWhenGlobal)
{
    // An empty pass behaves like Mode Global: fog is on only if a fog mode is applied. A mode
    // written in the pass wins either way: Off stays off under exponential fog, and Exp2 turns fog
    // on with none applied.
    const struct
    {
        const char* pass;
        int appliedFog;
        bool fogOn;
    } cases[] = {
        {"", 0, false},
        {"Fog { Mode Global }", 0, false},
        {"", kFogLinear, true},
        {"Fog { Mode Off }", kFogExp, false},
        {"Fog { Mode Exp2 }", 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.pass) + " with applied fog " + std::to_string(c.appliedFog));
        Pass& pass = FirstPass(c.pass);
        SetAppliedFogMode(c.appliedFog);
        GetGfxDevice().InvalidateState();
        // Clearing after the invalidation and just before Apply means that the count below sees
        // only the calls Apply makes.
        gl.ClearCalls();
        pass.Apply(compiled->defaultProperties);
        // The count goes by call name and can't tell which capability was enabled, so the device's
        // own fog mode has to agree.
        EXPECT_EQ(gl.CountCalls("glEnable") > 0 && GetGfxDevice().GetFogParams().mode > 0, c.fogOn);
    }
    // The applied fog mode is set outside the fixture's shader, so the last case's value is put
    // back to 0 here.
    SetAppliedFogMode(0);
}

TEST_F(ShaderStateTest, ColorReferencesEvaluateAgainstTheSheets)
{
    Pass& named = FirstPass("Color [_Color]");
    const FastPropertyName color("_Color");
    PropertySheet* sheet = new PropertySheet();
    // The lookup goes from the sheet to the global properties and ends at zero. The three checks
    // add one source at a time, weakest first, because a value in the sheet would hide the global
    // one.
    EXPECT_EQ(EvaluateVectorRef(named.state.color, sheet), Vector4f(0, 0, 0, 0));
    GlobalShaderProperties->SetVector(color, Vector4f(0, 1, 0, 1));
    EXPECT_EQ(EvaluateVectorRef(named.state.color, sheet), Vector4f(0, 1, 0, 1));
    sheet->SetVector(color, Vector4f(1, 0, 0, 1));
    EXPECT_EQ(EvaluateVectorRef(named.state.color, sheet), Vector4f(1, 0, 0, 1));

    // This second compile destroys the shader that owns the first pass, so that pass must not be
    // used from here on. The sheet is independent of both shaders and carries over.
    Pass& mixed = FirstPass("Color (1, 0.5, [_X]) Material { Diffuse (1, [_X], 0) }");
    sheet->SetFloat(FastPropertyName("_X"), 0.25f);
    // Constants and references mix within one vector: the third component comes from the sheet as
    // 0.25, and the alpha left out of the text becomes 1.
    EXPECT_EQ(EvaluateVectorRef(mixed.state.color, sheet), Vector4f(1, 0.5f, 0.25f, 1));
    const UsedProperties& used = compiled->GetSubShader(0).usedProperties;
    // The reference occurs in both Color and Diffuse, yet its index is listed once.
    EXPECT_EQ(std::count(used.begin(), used.end(), FastPropertyName("_X").index), 1);
    // The sheet is reference counted, so the test gives up its reference instead of deleting it.
    sheet->Release();
}

TEST_F(ShaderStateTest, BlendSupportFollowsTheDevice)
{
    // Builds a state straight from parsed values, without any shader text. A new state is made on
    // each call, so the same settings can be asked about again once the capabilities have changed.
    auto supported = [](auto configure) {
        ParserShaderState parsed;
        configure(parsed);
        ShaderState state;
        UsedProperties used;
        state.Build(parsed, used);
        return state.IsSupported();
    };
    // Colour and alpha are set alike here and in the next lambda, so that the operation or the
    // factor is the only thing in question and not a separate alpha blend.
    auto subtract = [](ParserShaderState& s) { s.blendOp = s.blendOpAlpha = kBlendOpSub; };
    auto sourceColor = [](ParserShaderState& s) { s.srcBlend = s.srcBlendAlpha = kBlendSrcColor; };
    // The alpha factors keep their defaults and so differ from the colour factors, which is what
    // makes this a separate alpha blend.
    auto separateAlpha = [](ParserShaderState& s) {
        s.srcBlend = kBlendSrcAlpha;
        s.dstBlend = kBlendOneMinusSrcAlpha;
    };
    auto plainAlpha = [](ParserShaderState& s) {
        s.srcBlend = s.srcBlendAlpha = kBlendSrcAlpha;
        s.dstBlend = s.dstBlendAlpha = kBlendOneMinusSrcAlpha;
    };
    EXPECT_FALSE(supported(subtract));
    EXPECT_FALSE(supported(sourceColor));
    EXPECT_FALSE(supported(separateAlpha));
    EXPECT_TRUE(supported(plainAlpha));
    // This is a reference to the shared capabilities, so the flags set through it count for the
    // states built afterwards.
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasBlendOperations = caps.hasBlendSrcDstColor = caps.hasSeparateAlphaBlend = true;
    EXPECT_TRUE(supported(subtract));
    EXPECT_TRUE(supported(sourceColor));
    EXPECT_TRUE(supported(separateAlpha));
}

class ProgramVariantTest : public ShaderTest
{
};

TEST_F(ProgramVariantTest, BestScoringVariantWinsAndTheMatchIsCached)
{
    // A variant gains 1 for a keyword that is on and loses 16 for one it has that is off. With
    // only A on, the variant with A and B scores 1 - 16 = -15 and loses to the plain A variant
    // with 1.
    const struct
    {
        const char* name;
        std::vector<ShaderKeywordMask> variants;
        ShaderKeywordMask current;
        int expected;
    } cases[] = {
        {"spot on", {Keywords({}), Keywords({"SPOT"})}, Keywords({"SPOT"}), 1},
        {"nothing on", {Keywords({}), Keywords({"SPOT"})}, 0, 0},
        {"a tie keeps the first", {Keywords({"A"}), Keywords({"B"})}, Keywords({"A", "B"}), 0},
        {"an extra keyword costs 16", {Keywords({"A", "B"}), Keywords({"A"})}, Keywords({"A"}), 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* program = new Program(static_cast<int>(c.variants.size()));
        for (ShaderKeywordMask mask : c.variants)
            program->AddSubProgram(NewSubProgram(), mask);
        ASSERT_TRUE(program->IsUsable());
        EXPECT_EQ(program->GetMatchingSubProgram(c.current), program->GetSubProgram(c.expected));
        EXPECT_EQ(program->GetMatchingSubProgram(c.current), program->GetSubProgram(c.expected));
        EXPECT_EQ(program->GetScoringCount(), 1) << "the same mask again is answered from the cache";
        // POINT is in none of the current masks, so the exclusive or switches it on. The changed
        // mask misses the cache and costs a second scoring.
        program->GetMatchingSubProgram(c.current ^ Keywords({"POINT"}));
        EXPECT_EQ(program->GetScoringCount(), 2);
        program->Release();
    }
    EXPECT_EQ(ScoreVariant(Keywords({"SPOT"}), Keywords({"SPOT", "POINT"})), 1 - 16);
}

TEST_F(ProgramVariantTest, RejectedVariantsMakeTheProgramUnusable)
{
    // The constructor's number is only what is announced. Usability depends on the variants
    // actually accepted, and without one the match is null.
    auto* program = new Program(2);
    EXPECT_FALSE(program->IsUsable()) << "no variant offered";
    EXPECT_EQ(program->GetMatchingSubProgram(0), nullptr);
    auto* broken = new GpuProgram();
    broken->SetNotSupported();
    program->AddSubProgram(new SubProgram(broken), 0);
    // A null variant is passed over just like the unsupported one before it, so the count stays at
    // 0 after two additions.
    program->AddSubProgram(nullptr, 0);
    EXPECT_FALSE(program->IsUsable());
    EXPECT_EQ(program->GetSubProgramCount(), 0);
    EXPECT_EQ(program->GetMatchingSubProgram(0), nullptr);
    program->Release();

    auto* shadows = new Program(2);
    shadows->AddSubProgram(NewSubProgram(0b001), 0);
    shadows->AddSubProgram(NewSubProgram(0b100), Keywords({"SHADOWS_SCREEN"}));
    // The program's mask is the union over its variants: 0b001 and 0b100 give 0b101.
    EXPECT_EQ(shadows->GetChannelMask(), 0b101u);
    EXPECT_TRUE(shadows->HasShadowVariants());
    shadows->Release();
}

TEST_F(ProgramVariantTest, KeywordCatalogue)
{
    EXPECT_EQ(ShaderKeyword::Create("LIGHTMAP_ON"), 13);
    // New names are numbered on from 19, and the loop below fills the rest up to 63, the highest
    // index that has a bit in the mask.
    EXPECT_EQ(ShaderKeyword::Create("FIRST_NEW"), 19);
    for (int i = 20; i < 64; ++i)
        EXPECT_EQ(ShaderKeyword::Create("KEYWORD_" + std::to_string(i)), i);
    EXPECT_EQ(ShaderKeyword::Create("ONE_TOO_MANY"), 64);
    EXPECT_EQ(ShaderKeyword::Create("ONE_TOO_MANY"), 64) << "not stored";
    // Index 64 stands for "no room" and maps to an empty mask, so a keyword that didn't fit adds
    // nothing when masks are combined.
    EXPECT_EQ(ShaderKeyword::MaskOf(64), 0u);
}

class ShaderAssetTest : public ShaderTest
{
};

TEST_F(ShaderAssetTest, AShaderThatCannotRunFallsBackToTheDefaultAndSaysWhy)
{
    // The text must outlive the table below, which keeps only a pointer into it.
    std::string manyPasses = "Shader \"Many\" { SubShader { ";
    for (int i = 0; i < 100000; ++i)
        manyPasses += "Pass{}";
    manyPasses += " } }";
    const struct
    {
        const char* name;
        const char* text;
        const char* printed;
        const char* logged;
    } cases[] = {
        {"parse error", "Shader \"Broken\" { SubShader { Pass { ZTest Sideways } } }", "Unsupported: Broken\n",
         "Shader 'Broken': "},
        {"nothing runs here", "Shader \"Custom/NoRun\" { SubShader { Pass { Blend SrcColor Zero } } }",
         "Unsupported: Custom/NoRun\n", "Shader 'Custom/NoRun': No subshaders can run on this graphics card"},
        {"100,000 passes", manyPasses.c_str(), "Unsupported: Many\n",
         "Shader 'Many': Shader has a subshader of more than 64 passes"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this, the first entry checked below could be a message from an earlier case.
        log.Clear();
        std::string printed;
        Shader* shader = AddShader(c.text, &printed);
        // Only the end is compared, since other output may come before the Unsupported line.
        EXPECT_TRUE(printed.ends_with(c.printed)) << printed;
        EXPECT_FALSE(shader->IsSupported());
        EXPECT_EQ(shader->GetShaderLabShader(), Shader::GetDefaultRuntimeShader());
        ASSERT_FALSE(log.Entries().empty()) << "the compiler's messages come before the Unsupported line";
        // A reverse search limited to position 0 finds the text only at the very start, so this is
        // a prefix test.
        EXPECT_EQ(log.Entries()[0].message.rfind(c.logged, 0), 0u) << log.Entries()[0].message;
    }
}

TEST_F(ShaderAssetTest, TheDefaultSourceCompilesHere)
{
    ShaderErrors errors;
    std::unique_ptr<IntShader> shader = Compile(kDefaultShaderSource, errors);
    ASSERT_TRUE(shader);
    EXPECT_EQ(errors.GetErrorCount(), 0u);
    Shader* fallback = Shader::GetDefaultShader();
    EXPECT_STREQ(fallback->GetName(), "Default");
    EXPECT_EQ(fallback->GetObjectFlags(), 13);
    // A second request returns the same object instead of another default shader.
    EXPECT_EQ(Shader::GetDefaultShader(), fallback);
}

TEST_F(ShaderAssetTest, NameComesFromTheTextAndShadowPassesFromTheTags)
{
    // Light modes are matched without regard to case, and the first subshader with a shadow caster
    // wins: both passes come from subshader 1, although subshader 2 has a caster too.
    Shader* shader = AddShader(R"_(Shader "Custom/B" {
SubShader { Pass { } }
SubShader { Pass { Tags { "LightMode" = "shadowcaster" } } Pass { Tags { "LightMode" = "ShadowCollector" } } }
SubShader { Pass { Tags { "LightMode" = "ShadowCaster" } } }
})_");
    // The name in the shader text takes precedence over one set from outside.
    shader->SetName("A");
    EXPECT_STREQ(shader->GetName(), "Custom/B");
    ASSERT_TRUE(shader->IsSupported());
    IntShader* runtime = shader->GetShaderLabShader();
    EXPECT_EQ(shader->GetShadowCasterPass(), runtime->GetSubShader(1).GetPass(0));
    EXPECT_EQ(shader->GetShadowCollectorPass(), runtime->GetSubShader(1).GetPass(1));
    EXPECT_EQ(shader->FindSubShaderWithTag(GetShaderTagID("LightMode"), GetShaderTagID("ShadowCaster")), -1)
        << "the light mode is a pass tag, not a subshader tag";
}
