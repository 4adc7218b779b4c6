// Compiling shader texts into runtime shaders on the OpenGL ES 1.1 device:
// subshader choice, queues, light modes, channel masks, "UsePass" and
// fallbacks (cycles included), the support rules and the refused cases.

#include "ShaderTestSupport.h"

using namespace ShaderLang;

namespace
{
// The tag is the pass's only content, so the light mode alone decides how the compiler treats it.
std::string PassWithLightMode(const char* lightMode)
{
    return std::string("Pass { Tags { \"LightMode\" = \"") + lightMode + "\" } }";
}

// A pass the device cannot do: OpenGL ES 1.1 has no source-colour factors.
std::string UnsupportedPass(const char* lightMode)
{
    return std::string("Pass { Tags { \"LightMode\" = \"") + lightMode + "\" } Blend SrcColor Zero }";
}
} // namespace

class ShaderCompilerTest : public ShaderTest
{
};

TEST_F(ShaderCompilerTest, SubShaderChoiceByLightModeGroupAndLOD)
{
    // The groups stand in the order vertex, vertex lightmap, forward, prepass. Each entry is the
    // index of the chosen subshader, with -1 for a group that has none. In the second case the
    // vertex subshader comes first, and the later forward one is not taken up for its group.
    const struct
    {
        const char* name;
        std::string subShaders;
        int shaderLOD;
        int groups[kGroupCount];
    } cases[] = {
        {"forward then vertex",
         "SubShader { " + PassWithLightMode("ForwardBase") + " } SubShader { " + PassWithLightMode("Vertex") + " }",
         -1,
         {1, -1, 0, -1}},
        {"vertex first clears forward",
         "SubShader { " + PassWithLightMode("Vertex") + " } SubShader { " + PassWithLightMode("ForwardBase") + " }",
         -1,
         {0, -1, -1, -1}},
        {"always passes serve vertex and forward", "SubShader { Pass { } }", -1, {0, -1, 0, -1}},
        {"lightmap and prepass", "SubShader { " + PassWithLightMode("VertexLM") + PassWithLightMode("PrepassBase") + " }",
         -1, {-1, 0, -1, 0}},
        {"LOD above the shader's is skipped",
         "SubShader { LOD 300 Pass { } } SubShader { LOD 100 Pass { } }", 200, {1, -1, 1, -1}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ShaderErrors errors;
        std::unique_ptr<IntShader> shader = Compile("Shader \"T\" { " + c.subShaders + " }", errors);
        ASSERT_TRUE(shader) << (errors.GetErrorCount() ? ErrorTexts(errors)[0] : "");
        // The LOD is written directly to the field, so the choice has to be made again before the
        // groups are read. With 200, the subshader of LOD 300 is passed over and the one of LOD
        // 100 serves.
        shader->lod = c.shaderLOD;
        shader->ChooseSubShaders();
        for (int group = 0; group < kGroupCount; ++group)
            EXPECT_EQ(shader->GetSubShaderForGroup(group), c.groups[group]) << "group " << group;
    }
}

TEST_F(ShaderCompilerTest, QueueTagValues)
{
    // A value is a queue name in any case, followed by an optional number that is added to the
    // queue's base: Transparent-1 is 3000 - 1 = 2999. The plus sign may be missing, so Overlay1 is
    // 4001. Other trailing text, as in Geometryx, makes the whole value invalid.
    const struct
    {
        const char* value;
        bool parses;
        int queue;
    } cases[] = {
        {"Transparent-1", true, 2999}, {"geometry+10", true, 2010}, {"Overlay", true, 4000},
        {"Overlay1", true, 4001},      {"Background+1", true, 1001}, {"AlphaTest", true, 2450},
        {"Geometryx", false, 0},       {"Foreground", false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        int queue = 0;
        EXPECT_EQ(ParseRenderQueue(c.value, queue), c.parses);
        // The number means something only after a successful parse, so it is not compared for
        // refused values.
        if (c.parses)
            EXPECT_EQ(queue, c.queue);
    }
    ShaderErrors errors;
    std::unique_ptr<IntShader> shader = Compile(
        "Shader \"T\" { SubShader { Tags { \"Queue\" = \"Foreground\" \"IgnoreProjector\" = \"True\" } Pass { } } "
        "SubShader { Tags { \"Queue\" = \"Overlay\" } Pass { } } }",
        errors);
    ASSERT_TRUE(shader);
    // The unknown name leaves the queue at 2000, and the Overlay of the second subshader is not
    // used in its place. The other tag in the same block still takes effect.
    EXPECT_EQ(shader->queue, 2000) << "only the first subshader's queue counts";
    EXPECT_TRUE(shader->ignoreProjector);
    // The bad queue is reported in the log and doesn't stop the compile.
    EXPECT_EQ(Messages(kLogTypeError), std::vector<std::string>{"Undefined Queue: 'Foreground'"});
}

TEST_F(ShaderCompilerTest, LightModesOfPasses)
{
    // Without a tag, Lighting On makes a pass a vertex pass, and otherwise it counts as always. A
    // tag with an unknown mode gives always even when lighting is on, so the lighting rule applies
    // only to passes without the tag.
    const struct
    {
        const char* pass;
        int lightMode;
        uint32_t options;
    } cases[] = {
        {"Pass { }", kLightModeAlways, 0},
        {"Pass { Lighting On }", kLightModeVertex, 0},
        {"Pass { Tags { \"LightMode\" = \"forwardbase\" } }", kLightModeForwardBase, 0},
        {"Pass { Tags { \"LightMode\" = \"ShadowCollector\" } }", kLightModeShadowCollector, 0},
        {"Pass { Tags { \"LightMode\" = \"Forward\" } Lighting On }", kLightModeAlways, 0},
        {"Pass { Tags { \"RequireOptions\" = \"softvegetation\" } }", kLightModeAlways, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pass);
        ShaderErrors errors;
        std::unique_ptr<IntShader> shader = Compile(std::string("Shader \"T\" { SubShader { ") + c.pass + " } }", errors);
        ASSERT_TRUE(shader);
        Pass* pass = shader->GetSubShader(0).GetPass(0);
        EXPECT_EQ(pass->GetLightMode(), c.lightMode);
        // The required options sit in the low 16 bits of the combined field, and the mask keeps
        // the rest of it out of the comparison.
        EXPECT_EQ(pass->lightModeAndOptions & 0xFFFF, c.options);
    }
    // The log gathers messages over the whole loop, so this also shows that none of the other
    // cases logs an error.
    EXPECT_EQ(Messages(kLogTypeError), std::vector<std::string>{"Invalid lightMode: Forward"});
}

TEST_F(ShaderCompilerTest, ChannelMasksFollowLightingAndTexGen)
{
    ShaderErrors errors;
    std::unique_ptr<IntShader> shader = Compile(R"_(Shader "T" {
Properties { _A ("a", 2D) = "white" {} _B ("b", 2D) = "white" {} _S ("s", 2D) = "white" { TexGen SphereMap } }
SubShader { Pass { Lighting On SetTexture [_A] { combine texture } SetTexture [_B] { combine texture * previous } } }
SubShader { Pass { SetTexture [_S] { combine texture } } }
})_",
                                                errors);
    ASSERT_TRUE(shader);
    ASSERT_EQ(shader->GetSubShaderCount(), 2);
    const ChannelAssigns& lit = shader->GetSubShader(0).GetPass(0)->channels;
    EXPECT_EQ(shader->GetSubShader(0).channelMask, 0b1011u) << "vertex, normal, texture coordinates";
    // Vertex feeds target 1 and normal feeds target 3. Both texture stages read texture coordinate
    // 0, which therefore feeds targets 5 and 6.
    EXPECT_EQ(lit.targetMask, (1u << 1) | (1u << 3) | (1u << 5) | (1u << 6));
    EXPECT_TRUE(lit.isDefault == false) << "texcoord 0 feeding target 6 is not a default pair";
    const ChannelAssigns& sphere = shader->GetSubShader(1).GetPass(0)->channels;
    // Sphere mapping works from the normal, so the normal is bound although lighting is off. The
    // coordinates are generated, which leaves target 5 without a source.
    EXPECT_EQ(sphere.GetSourceForTarget(3), kShaderChannelNormal);
    EXPECT_EQ(sphere.GetSourceForTarget(5), -1);

    ChannelAssigns assigns;
    assigns.Bind(3, 5);
    EXPECT_TRUE(assigns.isDefault);
    // One source may feed several targets. Source 3 to target 5 is a default pair, and adding
    // target 6 breaks the default state until that target is unbound again, so the flag follows
    // the current bindings.
    assigns.Bind(3, 6);
    EXPECT_FALSE(assigns.isDefault);
    assigns.Unbind(6);
    EXPECT_TRUE(assigns.isDefault);
    EXPECT_EQ(assigns.sourceMask, 1u << 3) << "unbinding keeps the source";
}

TEST_F(ShaderCompilerTest, DefaultPropertySheetOfTheDeclaredProperties)
{
    ShaderErrors errors;
    std::unique_ptr<IntShader> shader = Compile(
        "Shader \"T\" { Properties { _C (\"c\", Color) = (1,0,0,1) _F (\"f\", Range(0, 2)) = 0.5 } SubShader { Pass { } } }",
        errors);
    ASSERT_TRUE(shader);
    // The sheet belongs to the shader, so this reference is good only as long as the shader lives.
    const PropertySheet& sheet = *shader->defaultProperties;
    const FastPropertyName color("_C");
    // The getters return null for a property the sheet doesn't have, so the test must stop here
    // before the pointer is dereferenced.
    ASSERT_TRUE(sheet.GetVector(color));
    EXPECT_EQ(*sheet.GetVector(color), Vector4f(1, 0, 0, 1));
    EXPECT_TRUE(sheet.IsColorProperty(color));
    ASSERT_TRUE(sheet.GetFloat(FastPropertyName("_F")));
    EXPECT_EQ(*sheet.GetFloat(FastPropertyName("_F")), 0.5f);
}

TEST_F(ShaderCompilerTest, UnsupportedPassesByLightMode)
{
    // The last two numbers differ where a pass is kept in the list without being counted. An
    // unsupported shadow caster gives 1 counted and 2 listed, while the RGBM lightmap pass leaves
    // the list altogether and gives 1 and 1. Any other unsupported pass here takes its whole
    // subshader with it.
    const struct
    {
        const char* name;
        std::string passes;
        bool supported;
        int passCount;
        int listed;
    } cases[] = {
        {"shadow caster after the base pass", PassWithLightMode("ForwardBase") + UnsupportedPass("ShadowCaster"), true, 1,
         2},
        {"shadow caster before the base pass", UnsupportedPass("SHADOWCASTER") + PassWithLightMode("ForwardBase"), true,
         1, 2},
        {"RGBM lightmap pass is removed", PassWithLightMode("Vertex") + UnsupportedPass("VertexLMRGBM"), true, 1, 1},
        {"an unsupported vertex pass fails", PassWithLightMode("ForwardBase") + UnsupportedPass("Vertex"), false, 0, 0},
        {"an untagged unsupported pass fails", "Pass { Blend One DstColor }", false, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ShaderErrors errors;
        std::unique_ptr<IntShader> shader =
            Compile("Shader \"T\" { SubShader { " + c.passes + " } SubShader { Pass { } } }", errors);
        ASSERT_TRUE(shader);
        ASSERT_EQ(shader->GetSubShaderCount(), c.supported ? 2 : 1);
        if (!c.supported)
            continue;
        const SubShader& subShader = shader->GetSubShader(0);
        EXPECT_EQ(subShader.GetPassCount(), c.passCount);
        EXPECT_EQ(static_cast<int>(subShader.passes.size()), c.listed);
        // The counted passes are the ones that draw.
        EXPECT_TRUE(subShader.GetPass(0)->CheckSupported(shader->defaultProperties));
    }
}

TEST_F(ShaderCompilerTest, UsePassSharesPassesByExactUpperCasedName)
{
    Shader* other = AddShader("Shader \"Other\" { SubShader { Pass { Name \"Base\" Color (1,0,0,1) } } }");
    Pass* shared = other->GetShaderLabShader()->GetSubShader(0).GetPass(0);
    // Pass names are stored in upper case, while the name in UsePass is compared as written. That
    // is why "base" finds nothing below and "BASE" does.
    ASSERT_EQ(shared->name, "BASE");
    const int references = shared->GetRefCount();

    ShaderErrors errors;
    std::unique_ptr<IntShader> lower =
        Compile("Shader \"T\" { SubShader { UsePass \"Other/base\" } SubShader { Pass { } } }", errors);
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->GetSubShaderCount(), 1) << "no pass found: the subshader goes";
    // The pass that remains is the plain one of the second subshader.
    EXPECT_TRUE(lower->GetSubShader(0).GetPass(0) != shared);

    std::unique_ptr<IntShader> upper = Compile("Shader \"T\" { SubShader { UsePass \"Other/BASE\" } }", errors);
    ASSERT_TRUE(upper);
    EXPECT_EQ(upper->GetSubShader(0).GetPass(0), shared);
    // The pass is shared and not copied: the using shader holds one more reference to it and gives
    // it back when it is destroyed.
    EXPECT_EQ(shared->GetRefCount(), references + 1);
    ASSERT_EQ(upper->referencedShaders.size(), 1u);
    // The shader it borrowed from is remembered by instance ID, not by pointer.
    EXPECT_EQ(upper->referencedShaders[0], other->GetInstanceID());
    upper.reset();
    EXPECT_EQ(shared->GetRefCount(), references);
}

TEST_F(ShaderCompilerTest, MalformedUsePassDropsItsSubShaderWithAnError)
{
    // The slash is there, but 256 characters in front of it are more than the name buffer takes.
    // The reference is refused with the same message as a missing slash, and the name is not cut
    // short.
    const std::string longName(256, 'N');
    const struct
    {
        const char* name;
        std::string usePass;
    } cases[] = {
        {"no slash", "NoSlash"},
        {"slash first", "/BASE"},
        {"shader name past the name buffer", longName + "/BASE"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new collector for each case keeps the exact comparison below to that case's single
        // message.
        ShaderErrors errors;
        std::unique_ptr<IntShader> shader =
            Compile("Shader \"T\" { SubShader { UsePass \"" + c.usePass + "\" } SubShader { Pass { } } }", errors);
        ASSERT_TRUE(shader) << "the other subshader still builds";
        EXPECT_EQ(shader->GetSubShaderCount(), 1);
        EXPECT_EQ(ErrorTexts(errors),
                  std::vector<std::string>{"UsePass: unable to separate shader/passname part in '" + c.usePass + "'"});
    }
}

TEST_F(ShaderCompilerTest, FallbackAppendsTheOtherShadersSubShaders)
{
    AddShader("Shader \"Base\" { SubShader { Pass { } } SubShader { Pass { Lighting On } } }");
    ShaderErrors errors;
    std::unique_ptr<IntShader> shader =
        Compile("Shader \"T\" { SubShader { Pass { Blend SrcColor Zero } } Fallback \"Base\" }", errors);
    ASSERT_TRUE(shader);
    // The shader's single subshader needs a source-colour factor and is dropped, so 0 + 2 remain.
    // A fallback is thus enough to make a shader usable that has nothing runnable of its own.
    EXPECT_EQ(shader->GetSubShaderCount(), 2) << "its own unsupported one dropped, both of the fallback's kept";

    // The missing fallback is reported on standard output, so the capture must begin before the
    // compile. The shader keeps its own subshader and still compiles.
    testing::internal::CaptureStdout();
    std::unique_ptr<IntShader> missing =
        Compile("Shader \"T\" { SubShader { Pass { } } Fallback \"Nowhere\" }", errors);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Shader 'T': fallback shader 'Nowhere' not found\n");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->GetSubShaderCount(), 1);

    std::unique_ptr<IntShader> self = Compile("Shader \"T\" { SubShader { Pass { } } Fallback \"T\" }", errors);
    ASSERT_TRUE(self);
    // A fallback to the shader's own name is cleared and reported as an error, but the shader
    // itself is still returned.
    EXPECT_TRUE(self->fallbackName.empty());
    EXPECT_EQ(ErrorTexts(errors), std::vector<std::string>{"can't fallback to the same shader name 'T'"});
}

TEST_F(ShaderCompilerTest, NothingRunnableGivesNoShader)
{
    // Both texts are well formed and neither yields a shader. The one with Fallback Off ends
    // without any message, while the one that names no fallback reports that nothing can run.
    const struct
    {
        const char* name;
        std::string text;
        std::vector<std::string> messages;
    } cases[] = {
        {"a program for another API, fallback off",
         "Shader \"T\" { SubShader { Pass { Program \"vp\" { SubProgram { \"!!ARBvp1.0 x\" } } } } Fallback Off }", {}},
        {"unsupported blending", "Shader \"T\" { SubShader { Pass { Blend SrcColor Zero } } }",
         {"No subshaders can run on this graphics card"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ShaderErrors errors;
        EXPECT_FALSE(Compile(c.text, errors));
        EXPECT_EQ(ErrorTexts(errors), c.messages);
        // The message about missing subshaders is recorded without counting as an error, so a null
        // shader doesn't imply that this is true.
        EXPECT_FALSE(errors.HasErrors());
    }
}

TEST_F(ShaderCompilerTest, ThirtyTextureStagesAreRefused)
{
    // The number of texture units is read during SetUp, so the fixture is taken down and set up
    // again for the new value to count.
    textureUnits = 8;
    TearDown();
    SetUp();
    std::string stages;
    for (int i = 0; i < 30; ++i)
        stages += "SetTexture [_T" + std::to_string(i) + "] { combine texture * previous } ";
    ShaderErrors errors;
    EXPECT_FALSE(Compile("Shader \"T\" { SubShader { Pass { " + stages + "} } Fallback Off }", errors));
    // The limit here comes from the vertex inputs: 30 stages are over the 24 that fit, and the
    // shader is refused instead of losing its last 6 stages.
    EXPECT_EQ(ErrorTexts(errors),
              std::vector<std::string>{"Too many texture stages (30): at most 24 fit the vertex inputs"});
}

TEST_F(ShaderCompilerTest, FallbackAndUsePassCyclesEndWithAWarning)
{
    // Each shader is compiled first while the other one is absent or
    // compiled; a reload then compiles both on demand, and each reaches the
    // other while that one is still compiling.
    const struct
    {
        const char* name;
        const char* first;
        const char* second;
    } cases[] = {
        {"fallback", "Shader \"A\" { SubShader { Pass { } } Fallback \"B\" }",
         "Shader \"B\" { SubShader { Pass { } } Fallback \"A\" }"},
        {"use pass", "Shader \"A\" { SubShader { Pass { Name \"P\" } } SubShader { UsePass \"B/P\" } }",
         "Shader \"B\" { SubShader { Pass { Name \"P\" } } SubShader { UsePass \"A/P\" } }"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Shader* a = AddShader(c.first);
        Shader* b = AddShader(c.second);
        // Adding the first shader while the second is absent may already have logged something.
        // Only the messages of the reload are to be counted.
        log.Clear();
        testing::internal::CaptureStdout();
        Shader::ReloadAllShaders();
        // The output itself is of no interest, but a capture that was started has to be ended
        // before the next one begins.
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(a->IsSupported());
        EXPECT_TRUE(b->IsSupported());
        const std::vector<std::string> warnings = Messages(kLogTypeWarning);
        // Whichever shader starts compiling asks for the other, which in turn asks for the first
        // and finds it unfinished. That closes the cycle with one warning for the pair, and both
        // shaders remain supported.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("is still being compiled"), std::string::npos) << warnings[0];
        // Deletion runs from the newest to the oldest, so that each pop_back removes the entry of
        // the shader just deleted. Both must be gone before the next case, which uses the names A
        // and B again.
        for (Shader* shader : {b, a})
        {
            DeleteObject(shader);
            shaders.pop_back();
        }
    }
}
