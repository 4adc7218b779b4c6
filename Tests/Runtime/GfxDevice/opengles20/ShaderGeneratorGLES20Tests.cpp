/*
 * Builds small fixed-function states, runs them through the fragment and vertex shader generators
 * and compares the GLSL text that comes back. One test pins both shaders in full, and the others
 * search the text for the statement a given state must produce. Nothing is compiled, so spacing
 * and line breaks in the expected strings count as much as the expressions. A last test checks the
 * comparers that decide when two states can share a vertex shader, a fragment shader or a whole
 * program.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../../../Support/LogCapture.h"
#include "Runtime/GfxDevice/opengles20/ShaderGeneratorGLES20.h"

namespace
{
// Texture times previous stage, scale 1: X = texture colour, Y = previous.
constexpr uint32_t kModulateTexturePrevious = 0x01010100;
// Texture alpha alone.
constexpr uint32_t kReplaceTextureAlpha = 0x01050000;

// Fills unit 0 and leaves the other fields at their defaults, so a difference in the generated
// text comes from the two combiner words alone.
FixedFunctionStateGLES20 OneTextureUnit(uint32_t color, uint32_t alpha)
{
    FixedFunctionStateGLES20 state;
    state.unitCount = 1;
    state.colorCombiners[0] = color;
    state.alphaCombiners[0] = alpha;
    return state;
}

// Searches inside each captured message, so text the logger puts before or after the wanted words
// does not matter. With nothing captured it returns false.
bool Logged(const LogCapture& log, const std::string& text)
{
    for (const std::string& message : log.Messages())
        if (message.find(text) != std::string::npos)
            return true;
    return false;
}

int CountOf(const std::string& text, const std::string& piece)
{
    int count = 0;
    // The search resumes after the whole match, so overlapping matches count once: "aa" occurs
    // once in "aaa". The piece must not be empty, since an empty one is found again at the same
    // place and the loop would not end.
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}
} // namespace

TEST(ShaderGeneratorGLES20, OneModulatedTextureIsTheWholeText)
{
    // Colour and alpha use the same word, which is why the expected text has a single statement on
    // rgba instead of separate rgb and a lines.
    const FixedFunctionStateGLES20 state = OneTextureUnit(kModulateTexturePrevious, kModulateTexturePrevious);
    EXPECT_EQ(GenerateFixedFunctionFragmentShader(state),
              "varying lowp vec4 v_color;\n"
              "varying highp vec2 v_texCoord0;\n"
              "uniform sampler2D u_sampler0;\n"
              "uniform mediump vec4 _glesTextureEnvColor0;\n"
              "\nvoid main()\n"
              "{\n"
              "    lowp vec4 color = v_color;\n"
              "    {\n        /* Combiner 0 */\n"
              "        lowp vec4 texture = texture2D(u_sampler0, v_texCoord0);\n"
              "        lowp vec4 prev = v_color;\n"
              "        color = (texture).rgba * (prev).rgba;\n"
              "    }\n"
              "    gl_FragColor = color;\n"
              "}\n");
    // The texture coordinate passes through the texture matrix and is divided by its w, so a
    // projective matrix works. The varyings must have the same names and precisions as in the
    // fragment shader above, or the two would not link.
    EXPECT_EQ(GenerateFixedFunctionVertexShader(state),
              "uniform highp mat4 glstate_matrix_mvp;\n"
              "attribute highp vec4 _glesVertex;\n"
              "attribute mediump vec3 _glesNormal;\n"
              "attribute lowp vec4 _glesColor;\n"
              "varying lowp vec4 v_color;\n"
              "attribute highp vec4 _glesMultiTexCoord0;\n"
              "varying highp vec2 v_texCoord0;\n"
              "uniform highp mat4 glstate_matrix_texture0;\n"
              "\nvoid main()\n"
              "{\n"
              "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
              "    vec4 vertexColor = _glesColor;\n"
              "    vec4 tmpTexCoord0 = (glstate_matrix_texture0 * _glesMultiTexCoord0).xyzw;\n"
              "    v_texCoord0 = tmpTexCoord0.xy / tmpTexCoord0.w;\n"
              "    v_color = vertexColor;\n"
              "}\n");
}

TEST(ShaderGeneratorGLES20, CombinerStatementsByWord)
{
    struct Case
    {
        // The two words are given separately because equal words merge into one rgba statement and
        // different words are written as a pair.
        uint32_t color, alpha;
        const char* expected;
    } cases[] = {
        // Different words: colour then alpha.
        {kModulateTexturePrevious, kReplaceTextureAlpha,
         "        color.rgb = (texture).rgb * (prev).rgb;\n        color.a = (texture).a;\n"},
        // Add signed, scale 2.
        {0x02010300, 0x02010300, "        color = ((texture).rgba + (prev).rgba - vec4(0.5)) * float(2.0);\n"},
        // Lerp of texture and previous by the constant colour's alpha.
        {0x01018200, 0x01018200, "        color = mix((prev).rgba, (texture).rgba, (_glesTextureEnvColor0).a);\n"},
        // One minus vertex colour, subtract.
        {0x0101040B, 0x0101040B, "        color = ((texture).rgba - (vec4(1.0) - v_color).rgba);\n"},
        // Dot product RGB: written once for the whole colour, nothing for alpha.
        {0x01010600, 0x01050000,
         "        color = vec4(vec3(4.0 * dot((texture).rgb - vec3(0.5), (prev).rgb - vec3(0.5))), (texture).a);\n"
         "        color.a = (texture).a;\n"},
    };
    for (const Case& c : cases)
    {
        // The expected text is looked up as a piece of the shader, so the declarations around it
        // may change without touching these cases. A failure prints the colour word in hex, as the
        // table writes it, followed by the whole shader.
        const std::string text = GenerateFixedFunctionFragmentShader(OneTextureUnit(c.color, c.alpha));
        EXPECT_NE(text.find(c.expected), std::string::npos) << std::hex << c.color << "\n" << text;
    }
}

TEST(ShaderGeneratorGLES20, UnsupportedCombinersGetASubstituteAndAnError)
{
    // The capture has to exist before the generator runs, as the checks below read errors logged
    // during generation.
    LogCapture log;
    // The operation number in the error is the word's 0x14 byte in decimal, 20. The shader still
    // gets a valid statement, constant white, in place of the unknown operation.
    const std::string badOperation = GenerateFixedFunctionFragmentShader(OneTextureUnit(0x01011400, 0x01011400));
    EXPECT_NE(badOperation.find("        color = vec4(1.0);\n"), std::string::npos);
    EXPECT_TRUE(Logged(log, "Error: Unsupported combiner operation 20"));
    const std::string badFunction = GenerateFixedFunctionFragmentShader(OneTextureUnit(0x0101C200, 0x0101C200));
    // An unknown function still yields a usable statement: the substitute is a lerp, visible as a
    // mix call.
    EXPECT_NE(badFunction.find("mix("), std::string::npos);
    EXPECT_TRUE(Logged(log, "Combiner function not supported by OpenGLES, defaulting to LERP!"));
}

TEST(ShaderGeneratorGLES20, LightsFogAlphaTestAndTexGen)
{
    FixedFunctionStateGLES20 lit;
    lit.lighting = 1;
    lit.lightCount = 4;
    const std::string point = GenerateFixedFunctionVertexShader(lit);
    // Including "color +=" in the piece counts the calls and not the function's definition, so
    // four lights must give exactly four calls.
    EXPECT_EQ(CountOf(point, "color += computeSpotLight(light"), 4);
    EXPECT_NE(point.find("uniform highp mat4 glstate_matrix_modelview0;\n"), std::string::npos);
    // Lit colour saturates before it is handed on, as fixed function does.
    EXPECT_NE(point.find("    color = clamp(color, 0.0, 1.0);\n    v_color = vec4(color, alpha);\n"),
              std::string::npos);

    lit.directionalLightsOnly = 1;
    // The count drops from 4 to 3 so that the result cannot be mistaken for that of the spot light
    // pass, whose state is reused here.
    lit.lightCount = 3;
    const std::string directional = GenerateFixedFunctionVertexShader(lit);
    EXPECT_EQ(CountOf(directional, "color += computeDirLight(light"), 3);
    // Directional lights need no position, so none is computed. The two spaces belong to the
    // generated declaration; the cube reflection check below looks for the same spelling, which
    // keeps this absence meaningful.
    EXPECT_EQ(directional.find("eyePosition  ="), std::string::npos);

    const struct
    {
        // Kept as int because an int8_t would be streamed as a character in the failure message;
        // it is narrowed only when stored in the state.
        int mode;
        const char* line;
    } fogs[] = {
        {1, "clamp(_glesFogParams.z * fogFragCoord + _glesFogParams.w, 0.0, 1.0)"},
        {2, "float _fogArg = _glesFogParams.y * fogFragCoord;"},
        {3, "float _fogArg = _glesFogParams.x * fogFragCoord;"},
    };
    for (const auto& fog : fogs)
    {
        FixedFunctionStateGLES20 state;
        state.fogMode = static_cast<int8_t>(fog.mode);
        EXPECT_NE(GenerateFixedFunctionVertexShader(state).find(fog.line), std::string::npos) << fog.mode;
        // The blend is the same for the three modes, since only the vertex shader's computation of
        // the factor differs. A factor of 1 keeps the colour and 0 gives pure fog.
        EXPECT_NE(GenerateFixedFunctionFragmentShader(state).find("mix(_glesFogColor.rgb, color.rgb, _glesFogFactor)"),
                  std::string::npos);
    }

    FixedFunctionStateGLES20 alpha;
    // This mode passes alpha greater than the reference, so the shader discards on the opposite
    // test, less than or equal. A fragment whose alpha equals the reference is dropped.
    alpha.alphaTest = 5;
    EXPECT_NE(GenerateFixedFunctionFragmentShader(alpha).find(
                  "    if (color.a <=_glesAlphaTestReference)\n        discard;\n"),
              std::string::npos);

    // Cube reflection needs the eye position with neither fog nor lights.
    FixedFunctionStateGLES20 cube = OneTextureUnit(kModulateTexturePrevious, kModulateTexturePrevious);
    cube.cubeMap[0] = 1;
    // With this mode the coordinate is a reflection vector with three components, so it goes to
    // the cube sampler without the division by w used for 2D coordinates.
    cube.texGenMode[0] = 4;
    const std::string reflection = GenerateFixedFunctionVertexShader(cube);
    EXPECT_NE(reflection.find("highp vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;"),
              std::string::npos);
    EXPECT_NE(reflection.find("v_texCoord0 = reflect(eyePosition.xyz * eyePosition.w, n);"), std::string::npos);
    // The lookup function follows the cube flag while the sampler and varying keep their names, so
    // both stages must read the same flag.
    EXPECT_NE(GenerateFixedFunctionFragmentShader(cube).find("textureCube(u_sampler0, v_texCoord0)"),
              std::string::npos);
}

TEST(ShaderGeneratorGLES20, StageOrdersSeeOnlyTheirFields)
{
    FixedFunctionStateGLES20 a = OneTextureUnit(kModulateTexturePrevious, kModulateTexturePrevious);
    FixedFunctionStateGLES20 b = OneTextureUnit(kModulateTexturePrevious, kReplaceTextureAlpha);
    // Each comparer is a strict ordering, so two states are equivalent when neither comes before
    // the other. The checks below try both directions and so do not depend on which state sorts
    // first.
    VertexStateCompareGLES20 vertex;
    FragmentStateCompareGLES20 fragment;
    FullStateCompareGLES20 full;
    // Combiners are fragment-only: one vertex shader, two fragment shaders.
    EXPECT_FALSE(vertex(a, b) || vertex(b, a));
    // The states differ only in the alpha word, which is enough to need another fragment shader
    // and, with it, another program.
    EXPECT_TRUE(fragment(a, b) || fragment(b, a));
    EXPECT_TRUE(full(a, b) || full(b, a));
    // Lighting is vertex-only.
    FixedFunctionStateGLES20 lit = a;
    lit.lighting = 1;
    EXPECT_TRUE(vertex(a, lit) || vertex(lit, a));
    EXPECT_FALSE(fragment(a, lit) || fragment(lit, a));

    // The second a is a duplicate and is dropped. b differs by a combiner and lit by lighting,
    // which leaves three programs.
    std::set<FixedFunctionStateGLES20, FullStateCompareGLES20> programs{a, b, lit, a};
    EXPECT_EQ(programs.size(), 3u);
}
