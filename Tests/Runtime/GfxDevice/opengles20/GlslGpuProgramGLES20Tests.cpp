// Material GLSL programs on a real OpenGL ES 2.0 context: splitting,
// attributes, uniforms, fog variants, and texts that must fail cleanly.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "../../../Support/GLESTestContext.h"
#include "../../../Support/LogCapture.h"
#include "External/shaderlang/Library/fastpropertyname.h"
#include "External/shaderlang/Library/shadererrors.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RendererPropertyBlock.h"
#include "Runtime/GfxDevice/ShaderProperties.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/GlslGpuProgramGLES20.h"
#include "Runtime/Shaders/ShaderProgram.h"

namespace
{
// A program that draws its vertex colour.
const char kColorProgram[] = "varying lowp vec4 c;\n"
                             "#ifdef VERTEX\n"
                             "attribute vec4 _glesVertex;\n"
                             "attribute vec4 _glesColor;\n"
                             "uniform mat4 glstate_matrix_mvp;\n"
                             "void main() {\n"
                             "#if 1\n"
                             "  c = _glesColor;\n"
                             "#endif\n"
                             "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                             "}\n"
                             "#endif\n"
                             "#ifdef FRAGMENT\n"
                             "uniform vec4 _Tint;\n"
                             "uniform vec4 lights[4];\n"
                             "void main() {\n"
                             "  gl_FragColor = c * _Tint + lights[0] + lights[3];\n"
                             "}\n"
                             "#endif\n";

// Looks for a part of a message, so a test can name the fixed words and leave out whatever else
// the message holds. An empty log gives false.
bool LogHas(const LogCapture& log, const std::string& text)
{
    const std::vector<std::string> messages = log.Messages();
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& m) { return m.find(text) != std::string::npos; });
}

// Compares interned name indices, not texts, and returns null if the program has no such vector.
// The pointer leads into the list inside params and is good only while that list stays unchanged.
const GpuProgramParameters::VectorParam* FindVector(GpuProgramParameters& params, const char* name)
{
    const int32_t id = FastPropertyName(name).index;
    for (const auto& vector : params.GetVectors())
    {
        if (vector.name == id)
            return &vector;
    }
    return nullptr;
}
} // namespace

// Every vector property reads as the tint.
class TintEvaluator : public ShaderPropertyEvaluator
{
public:
    // Three different channels, so that swapped components show up: on a white input they read
    // back as 255, 128 and 64.
    Vector4f tint = Vector4f(1.0f, 0.5f, 0.25f, 1.0f);
    float EvaluateFloat(const ShaderLang::FloatRef& ref, const ShaderLang::PropertySheet*) const override
    {
        return ref.val;
    }
    Vector4f EvaluateVector(const ShaderLang::VectorRef& ref, const ShaderLang::PropertySheet*) const override
    {
        // Any other name reads as zero. The lights of kColorProgram thus add nothing, and its
        // pixels depend on the vertex colour and the tint alone.
        return ref.name == FastPropertyName("_Tint").index ? tint : Vector4f(0, 0, 0, 0);
    }
    // Gives -1 for every texture name; none of the programs here samples a texture.
    int GetTextureDimension(const ShaderLang::PropertySheet*, int32_t) const override { return -1; }
};

// Runs each test on a real 8 x 8 context with a device made on it, and skips where no context can
// be had. Programs, device and context depend on each other in that order, and TearDown takes them
// down the same way. It also runs after a skip, when the device is still null.
class GlslProgramTest : public testing::Test
{
protected:
    void SetUp() override
    {
        context = std::make_unique<GLESTestContext>(2, 8, 8);
        // GTEST_SKIP returns from SetUp and the test body isn't run, so the tests can use the
        // device without asking.
        if (!context->IsValid())
            GTEST_SKIP() << "no OpenGL ES 2.0 context on this machine";
        // Keeps what the device prints at creation out of the test output.
        testing::internal::CaptureStdout();
        device.reset(static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20()));
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override
    {
        // Programs own GL objects, so they go while the device and its context are still there.
        // Their sub-programs stay until the fixture itself is destroyed.
        programs.clear();
        device.reset();
        context.reset();
        ResetGraphicsCaps();
    }

    // A program of a sub-program of its own, as the shader system makes them.
    GlslGpuProgramGLES20& Build(const std::string& text)
    {
        // The program is built with a reference to this sub-program. It lives on the heap, so the
        // reference holds when the vector grows and moves its pointers.
        auto sub = std::make_unique<SubProgram>(nullptr);
        auto* program = new GlslGpuProgramGLES20(*sub, text);
        subPrograms.push_back(std::move(sub));
        programs.emplace_back(program);
        return *program;
    }
    // The one that belongs to the newest Build, where the channels of that program are found.
    // Build must have run at least once, as back() of an empty vector is undefined.
    SubProgram& LastSubProgram() { return *subPrograms.back(); }

    std::vector<std::unique_ptr<SubProgram>> subPrograms;
    std::vector<std::unique_ptr<GlslGpuProgramGLES20>> programs;
    std::unique_ptr<GLESTestContext> context;
    std::unique_ptr<GfxDeviceGLES20> device;
};

TEST(GlslProgramText, StagesSplitWithNestedConditionals)
{
    const GLSLStagesGLES20 stages = SplitGLSLProgramText(kColorProgram);
    // Text outside the blocks goes to both stages. The #ifdef line itself is gone and leaves its
    // line break, hence the empty line after the varying.
    EXPECT_EQ(stages.vertex.rfind("varying lowp vec4 c;\n\n", 0), 0u) << stages.vertex;
    // The inner #if and #endif stay in the text for the GLSL compiler. Taking the inner #endif for
    // the end of the block would cut the shader off before gl_Position.
    EXPECT_NE(stages.vertex.find("#if 1\n  c = _glesColor;\n#endif\n  gl_Position"), std::string::npos);
    EXPECT_EQ(stages.vertex.find("gl_FragColor"), std::string::npos);
    EXPECT_NE(stages.fragment.find("gl_FragColor"), std::string::npos);
    EXPECT_EQ(stages.fragment.find("_glesVertex"), std::string::npos);

    // A block that never closes empties both stages, and even the common line before it is
    // dropped.
    const GLSLStagesGLES20 unterminated = SplitGLSLProgramText("common\n#ifdef VERTEX\nvoid main(){}\n");
    EXPECT_EQ(unterminated.vertex, "");
    EXPECT_EQ(unterminated.fragment, "");
}

TEST_F(GlslProgramTest, ColourProgramLinksWithItsUniformsAndChannels)
{
    LogCapture log;
    GlslGpuProgramGLES20& program = Build(kColorProgram);
    ASSERT_TRUE(program.IsSupported()) << (log.Messages().empty() ? "" : log.Messages()[0]);
    const GlslGpuProgramGLES20::Variant* variant = program.GetVariant(0);
    ASSERT_NE(variant, nullptr);
    EXPECT_NE(variant->matrices[kShaderMatMVP].location, -1);
    GpuProgramParameters& params = program.GetParamsOfVariant(0);
    EXPECT_NE(FindVector(params, "_Tint"), nullptr);
    // An array of four becomes four entries at the elements' locations.
    for (int i = 0; i < 4; ++i)
    {
        // The engine's name for an element has no brackets: "lights2" is the entry for GLSL's
        // "lights[2]". The program reads lights[3], the last element, so the compiler can't report
        // a shorter array than four.
        const auto* element = FindVector(params, ("lights" + std::to_string(i)).c_str());
        ASSERT_NE(element, nullptr) << i;
        // Each element's location is asked from GL, because OpenGL ES 2.0 doesn't promise that the
        // elements of an array have consecutive locations.
        EXPECT_EQ(element->index, GetGL().GetUniformLocation(variant->program,
                                                             ("lights[" + std::to_string(i) + "]").c_str()));
    }
    const ChannelBinding& channels = LastSubProgram().GetChannels();
    // The channels were worked out from the attribute names in the text: _glesVertex takes the
    // vertex channel and _glesColor the colour channel.
    EXPECT_EQ(channels.channels[kInputTargetVertex], kShaderChannelVertex);
    EXPECT_EQ(channels.channels[kInputTargetColor], kShaderChannelColor);
}

TEST_F(GlslProgramTest, TangentNeedsTwoMentions)
{
    // The word is counted in the raw text, comments included. Here the comment holds the only
    // mention, so the tangent target, bit 7 of the mask, must stay clear.
    const std::string once = std::string("#ifdef VERTEX\nattribute vec4 _glesVertex;\n// TANGENT\n"
                                         "void main() { gl_Position = _glesVertex; }\n#endif\n"
                                         "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n");
    Build(once);
    EXPECT_FALSE(LastSubProgram().GetChannels().targetMask & (1u << 7));

    const std::string twice = std::string("#ifdef VERTEX\nattribute vec4 _glesVertex;\nattribute vec4 _glesTANGENT;\n"
                                          "varying vec4 t;\n// TANGENT\n"
                                          "void main() { t = _glesTANGENT; gl_Position = _glesVertex; }\n#endif\n"
                                          "#ifdef FRAGMENT\nvarying vec4 t;\n"
                                          "void main() { gl_FragColor = t; }\n#endif\n");
    GlslGpuProgramGLES20& program = Build(twice);
    ASSERT_TRUE(program.IsSupported());
    // Target 7, whose bit was clear above, now takes its data from channel 5, and the linked
    // program has the attribute at location 5. Both must agree or the shader would read another
    // stream.
    EXPECT_EQ(LastSubProgram().GetChannels().channels[7], 5);
    EXPECT_EQ(GetGL().GetAttribLocation(program.GetVariant(0)->program, "_glesTANGENT"), 5);
}

TEST_F(GlslProgramTest, BrokenTextsFailCleanly)
{
    const struct
    {
        // A std::string and not a plain pointer, because one row has a zero byte in the middle.
        // Its explicit length keeps the bytes behind the zero, which a C string would lose. The
        // last row is one byte over the size limit and is turned down for that alone.
        std::string text;
        const char* message;
    } cases[] = {
        {"#ifdef VERTEX\nvoid main() { gl_Position = nonsense; }\n#endif\n"
         "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n",
         "GLES20: failed to compile vertex shader"},
        {"#ifdef VERTEX\nvoid main() { gl_Position = vec4(0.0); }\n#endif\n"
         "#ifdef FRAGMENT\nvoid main() { gl_FragColor = 1; }\n#endif\n",
         "GLES20: failed to compile fragment shader"},
        {"#ifdef VERTEX\nattribute vec4 _gles_unused__;\nvoid main() { gl_Position = _gles_unused__; }\n#endif\n"
         "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n",
         "Shader uses too many vertex attributes for this platform"},
        // Links only when the varying exists in both stages.
        {"#ifdef VERTEX\nvarying vec4 a;\nvoid main() { a = vec4(1.0); gl_Position = vec4(0.0); }\n#endif\n"
         "#ifdef FRAGMENT\nvarying vec3 a;\nvoid main() { gl_FragColor = vec4(a, 1.0); }\n#endif\n",
         "GLES20: failed to link program"},
        {"no blocks at all", "GLES20: failed to compile vertex shader"},
        {std::string("#ifdef VERTEX\n\0\xff\xfe garbage", 24), "GLES20: failed to compile vertex shader"},
        {std::string(GlslGpuProgramGLES20::kMaxTextBytes + 1, 'x'), "too long"},
    };
    for (const auto& c : cases)
    {
        // A new capture for each row, so a message of an earlier row can't satisfy a later one.
        LogCapture log;
        testing::internal::CaptureStdout();
        GlslGpuProgramGLES20& program = Build(c.text);
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(program.IsSupported()) << c.message;
        // A program that failed has no fog variant to offer either: the answer is null and not the
        // fallback to variant 0.
        EXPECT_EQ(program.GetVariant(1), nullptr);
        EXPECT_TRUE(LogHas(log, c.message)) << c.message;
    }
}

TEST_F(GlslProgramTest, EmptyTextIsAProgramWithNothingToRun)
{
    GlslGpuProgramGLES20& program = Build("");
    EXPECT_TRUE(program.IsSupported());
    // Being supported doesn't promise a variant. Code that draws must check the pointer as well.
    EXPECT_EQ(program.GetVariant(0), nullptr);
}

TEST_F(GlslProgramTest, ProgramKindsByPrefix)
{
    // Declared before the programs made for it, so it outlives them when the test ends.
    SubProgram sub(nullptr);
    ShaderErrors errors;
    testing::internal::CaptureStdout();
    // The caller owns the result. The bare prefix is enough to get a supported program, although
    // there is no text after it.
    std::unique_ptr<GpuProgram> gles(device->CreateGpuProgram(&sub, "!!GLES", errors));
    std::unique_ptr<GpuProgram> glsl(device->CreateGpuProgram(&sub, "!!GLSL\nvoid main(){}", errors));
    std::unique_ptr<GpuProgram> arb(device->CreateGpuProgram(&sub, "!!ARBvp1.0", errors));
    // Desktop GLSL and ARB programs are known but not for this device: they give null without an
    // error. The two after them give null and one error each, which makes the count of two below.
    EXPECT_EQ(errors.GetErrorCount(), 0u);
    std::unique_ptr<GpuProgram> empty(device->CreateGpuProgram(&sub, "", errors));
    std::unique_ptr<GpuProgram> unknown(device->CreateGpuProgram(&sub, "something else", errors));
    testing::internal::GetCapturedStdout();
    ASSERT_NE(gles, nullptr);
    EXPECT_TRUE(gles->IsSupported());
    EXPECT_EQ(glsl, nullptr);
    EXPECT_EQ(arb, nullptr);
    EXPECT_EQ(empty, nullptr);
    EXPECT_EQ(unknown, nullptr);
    ASSERT_EQ(errors.GetErrorCount(), 2u);
    std::vector<std::string> messages;
    for (const auto& error : errors.GetErrors())
        messages.push_back(error.message);
    // Searched in the whole list, so the order in which the errors are kept doesn't matter.
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Empty program string"), messages.end());
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Unrecognized program string: something  ..."),
              messages.end());
}

TEST_F(GlslProgramTest, FogVariantsBuildOrFallBackOnce)
{
    GlslGpuProgramGLES20& program = Build(kColorProgram);
    for (int mode = 1; mode <= 3; ++mode)
    {
        // A fog variant is made from the same source when its mode is first asked for, and keeps
        // the mode as its index.
        const GlslGpuProgramGLES20::Variant* variant = program.GetVariant(mode);
        ASSERT_NE(variant, nullptr);
        EXPECT_EQ(program.GetVariantIndex(variant), mode);
        // Both must be live in the linked program: the colour is used by the mix in the fragment
        // shader, the parameters by the factor in the vertex shader.
        EXPECT_NE(variant->fogColorLocation, -1);
        EXPECT_NE(variant->fogParamsLocation, -1);
        // Same attribute locations as the unfogged program.
        EXPECT_EQ(GetGL().GetAttribLocation(variant->program, "_glesColor"), 1);
    }

    // No colour output to mix into: variant 0 for good, said once.
    GlslGpuProgramGLES20& noOutput =
        Build("#ifdef VERTEX\nvoid main() { gl_Position = vec4(0.0); }\n#endif\n"
              "#ifdef FRAGMENT\nvoid main() { discard; }\n#endif\n");
    ASSERT_TRUE(noOutput.IsSupported());
    // Starts after Build, so what it catches comes from asking for the variant and not from the
    // first compile.
    LogCapture log;
    // The shader writes no colour, so the patch fails and the call returns variant 0. The second
    // call must give the same answer without trying again; a new try would log a second message.
    EXPECT_EQ(noOutput.GetVariantIndex(noOutput.GetVariant(2)), 0);
    EXPECT_EQ(noOutput.GetVariantIndex(noOutput.GetVariant(2)), 0);
    EXPECT_EQ(log.Messages().size(), 1u);
}

TEST_F(GlslProgramTest, FoggedProgramWithTwoWritesAndAVersionLineCompiles)
{
    // The #version line stands before the blocks and so lands at the top of both stages. The fog
    // declarations must come after it, and the mix after the conditional write, or the compiler or
    // the result would be wrong.
    GlslGpuProgramGLES20& program =
        Build("#version 100\n#ifdef VERTEX\nattribute vec4 _glesVertex;\n"
              "void main() { gl_Position = _glesVertex; }\n#endif\n"
              "#ifdef FRAGMENT\nuniform vec4 _Tint;\nvoid main() {\n  gl_FragColor = vec4(1.0);\n"
              "  if (_Tint.x > 0.5) gl_FragColor = _Tint;\n}\n#endif\n");
    ASSERT_TRUE(program.IsSupported());
    LogCapture log;
    // Index 1 shows that the fogged program itself compiled; the fallback would also return a
    // variant, but with index 0.
    EXPECT_EQ(program.GetVariantIndex(program.GetVariant(1)), 1);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(GlslProgramTest, MaterialProgramDrawsWithItsUniformsAndFog)
{
    TintEvaluator tint;
    // The evaluator is a global pointer to a local object, so it is set back to null before the
    // test returns.
    SetShaderPropertyEvaluator(&tint);
    LogCapture log;
    SubProgram sub(nullptr);
    ShaderErrors errors;
    std::unique_ptr<GpuProgram> owned(device->CreateGpuProgram(&sub, std::string("!!GLES") + kColorProgram, errors));
    ASSERT_NE(owned, nullptr);
    // Taken before release() empties the smart pointer. The program lives on in the holder, so the
    // reference stays good for the lookups below.
    auto& program = static_cast<GlslGpuProgramGLES20&>(*owned);
    // The parameter records stay with the sub-program it was made for.
    SubProgram holder(owned.release());
    device->SetViewport(0, 0, 8, 8);
    device->SetShaders(&holder, nullptr, nullptr);
    ASSERT_TRUE(device->IsShaderActive());

    auto drawQuad = [&] {
        device->ImmediateBegin(kPrimitiveQuads);
        // The corners run from -1 to 1, so the quad covers the whole target and any pixel would do
        // for the check.
        for (const auto& corner : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}})
        {
            device->ImmediateColor(0.5f, 1.0f, 1.0f, 1.0f);
            device->ImmediateVertex(corner.first, corner.second, 0.5f);
        }
        device->ImmediateEnd();
    };
    drawQuad();
    // Vertex colour times tint: 0.5 x 1 and 1 x 0.5 both give 128, 1 x 0.25 gives 64, and alpha
    // stays 255.
    EXPECT_TRUE(PixelNear(context->ReadPixel(4, 4), {128, 128, 64, 255}));
    GLfloat uploaded[4] = {};
    const GLuint name = program.GetVariant(0)->program;
    // Read back from GL, to show that the value reached this program and that the pixel isn't
    // right by chance.
    GetGL().GetUniformfv(name, GetGL().GetUniformLocation(name, "_Tint"), uploaded);
    EXPECT_FLOAT_EQ(uploaded[1], 0.5f);

    // Linear fog all the way (clip depth 0.5 past the end) paints the fog colour.
    GfxFogParams fog;
    fog.mode = kFogLinear;
    fog.start = 0.0f;
    // The factor is (end - z) / (end - start) = (0.25 - 0.5) / 0.25 = -1, clamped to 0. The mix
    // then takes nothing of the shader's own colour.
    fog.end = 0.25f;
    fog.color = ColorRGBAf(0, 0, 1, 1);
    device->EnableFog(fog);
    // The shader isn't set again: turning fog on is enough for the next draw to use the fogged
    // variant of the bound program.
    drawQuad();
    EXPECT_TRUE(PixelNear(context->ReadPixel(4, 4), {0, 0, 255, 255}));
    EXPECT_TRUE(log.Messages().empty());

    // Texture combiners are fixed-function: the program bound before them
    // no longer draws, the vertex colour does.
    device->DisableFog();
    device->SetTextureCombiners(nullptr, nullptr);
    EXPECT_FALSE(device->IsShaderActive());
    drawQuad();
    // The bare vertex colour, 0.5, 1, 1. The tint would have halved green.
    EXPECT_TRUE(PixelNear(context->ReadPixel(4, 4), {128, 255, 255, 255}));
    device->SetShaders(nullptr, nullptr, nullptr);
    SetShaderPropertyEvaluator(nullptr);
}

// The tint, and "_Squash" when it has one to give.
class SquashEvaluator : public TintEvaluator
{
public:
    // Switched off between draws to act as a property that has left the sheet.
    bool hasSquash = true;
    // A matrix without a value is the identity, so a shader that multiplies by it leaves its
    // vertices where they are.
    Matrix4x4f EvaluateMatrix(const ShaderLang::PropertySheet*, int32_t name) const override
    {
        Matrix4x4f matrix = Matrix4x4f::identity;
        if (hasSquash && name == FastPropertyName("_Squash").index)
            matrix.data[0] = 0.5f; // x halved: the quad covers the middle half of the target
        return matrix;
    }
};

namespace
{
// Squashes by a matrix and paints the tint.
const char kSquashProgram[] = "!!GLES"
                              "#ifdef VERTEX\n"
                              "attribute vec4 _glesVertex;\n"
                              "uniform mat4 glstate_matrix_mvp;\n"
                              "uniform mat4 _Squash;\n"
                              "void main() { gl_Position = glstate_matrix_mvp * (_Squash * _glesVertex); }\n"
                              "#endif\n"
                              "#ifdef FRAGMENT\n"
                              "uniform lowp vec4 _Tint;\n"
                              "void main() { gl_FragColor = _Tint; }\n"
                              "#endif\n";
} // namespace

TEST_F(GlslProgramTest, MaterialMatricesComeFromTheSheetOrAreTheIdentity)
{
    const char* text = kSquashProgram;
    SquashEvaluator evaluator;
    SetShaderPropertyEvaluator(&evaluator);
    LogCapture log;
    SubProgram sub(nullptr);
    ShaderErrors errors;
    std::unique_ptr<GpuProgram> owned(device->CreateGpuProgram(&sub, text, errors));
    ASSERT_NE(owned, nullptr);
    auto& program = static_cast<GlslGpuProgramGLES20&>(*owned);
    SubProgram holder(owned.release());
    device->SetViewport(0, 0, 8, 8);
    auto drawQuad = [&] {
        // Cleared to black before each draw, so pixels the quad doesn't cover can't keep colours
        // from the draw before.
        device->Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 1), 1, 0);
        device->SetShaders(&holder, nullptr, nullptr);
        device->ImmediateBegin(kPrimitiveQuads);
        for (const auto& corner : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}})
            device->ImmediateVertex(corner.first, corner.second, 0.5f);
        device->ImmediateEnd();
    };
    drawQuad();
    EXPECT_TRUE(PixelNear(context->ReadPixel(4, 4), {255, 128, 64, 255}));
    // The squashed quad spans -0.5 to 0.5, which is pixels 2 to 5 of 8. Pixel 0 has its centre at
    // -0.875 and stays black, while pixel 4, at 0.125, is painted.
    EXPECT_TRUE(PixelNear(context->ReadPixel(0, 4), {0, 0, 0, 255}));
    GLfloat uploaded[16] = {};
    const GLuint name = program.GetVariant(0)->program;
    GetGL().GetUniformfv(name, GetGL().GetUniformLocation(name, "_Squash"), uploaded);
    EXPECT_FLOAT_EQ(uploaded[0], 0.5f);

    // Gone from the sheet: the identity, not the matrix sent before.
    evaluator.hasSquash = false;
    drawQuad();
    // At full width the quad reaches pixel 0 again. Had the old matrix stayed in the program, this
    // pixel would still be black.
    EXPECT_TRUE(PixelNear(context->ReadPixel(0, 4), {255, 128, 64, 255}));
    EXPECT_TRUE(log.Messages().empty());
    device->SetShaders(nullptr, nullptr, nullptr);
    SetShaderPropertyEvaluator(nullptr);
}

TEST_F(GlslProgramTest, ARenderersOwnValuesReachTheProgramForOneDraw)
{
    SquashEvaluator evaluator;
    // The material has no squash of its own, so any squash seen below can come only from the
    // renderer's block.
    evaluator.hasSquash = false;
    SetShaderPropertyEvaluator(&evaluator);
    LogCapture log;
    SubProgram sub(nullptr);
    ShaderErrors errors;
    std::unique_ptr<GpuProgram> owned(device->CreateGpuProgram(&sub, kSquashProgram, errors));
    ASSERT_NE(owned, nullptr);
    SubProgram holder(owned.release());
    device->SetViewport(0, 0, 8, 8);

    // A green tint and a squash; a name the program lacks, and a record
    // whose floats lie past the values, are passed over.
    RendererPropertyBlock block;
    // Floats 0 to 3 are the green tint, and 4 to 19 the matrix with 0.5 as its x scale. The matrix
    // ends exactly at the 20 floats there are.
    block.values = {0, 1, 0, 1, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The third field is the offset of the first float. The last record would need floats 18 to 21
    // of 20, so it is dropped whole; as it names _Tint again and comes last, using it would spoil
    // the green.
    block.properties = {{FastPropertyName("_Tint").index, kRendererPropertyVector, 0},
                        {FastPropertyName("_Squash").index, kRendererPropertyMatrix, 4},
                        {FastPropertyName("_Elsewhere").index, kRendererPropertyVector, 0},
                        {FastPropertyName("_Tint").index, kRendererPropertyVector, 18}};
    auto draw = [&](bool withBlock) {
        device->Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 1), 1, 0);
        // The block goes in after the clear and before the geometry, and holds for the one draw
        // that follows.
        if (withBlock)
            device->SetMaterialProperties(block);
        device->ImmediateBegin(kPrimitiveQuads);
        for (const auto& corner : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}})
            device->ImmediateVertex(corner.first, corner.second, 0.5f);
        device->ImmediateEnd();
    };
    device->SetShaders(&holder, nullptr, nullptr);
    draw(true);
    // Green at the middle shows the block's tint in place of the material's, and black at pixel 0
    // shows its matrix at work.
    EXPECT_TRUE(PixelNear(context->ReadPixel(4, 4), {0, 255, 0, 255}));
    EXPECT_TRUE(PixelNear(context->ReadPixel(0, 4), {0, 0, 0, 255}));
    // The next draw has the material's own values again.
    draw(false);
    // One pixel shows both values gone: it has the material's tint, and it is covered only if the
    // squash is gone too.
    EXPECT_TRUE(PixelNear(context->ReadPixel(0, 4), {255, 128, 64, 255}));

    // A fixed-function draw drops them too: they never reach a later program.
    device->SetShaders(nullptr, nullptr, nullptr);
    draw(true);
    // The draw without a program has no use for the values but must still empty the list. Left
    // there, they would turn up in the draw of the next program.
    EXPECT_EQ(device->GetPendingPropertyCount(), 0u);
    device->SetShaders(&holder, nullptr, nullptr);
    draw(false);
    EXPECT_TRUE(PixelNear(context->ReadPixel(4, 4), {255, 128, 64, 255}));
    EXPECT_TRUE(log.Messages().empty());
    device->SetShaders(nullptr, nullptr, nullptr);
    SetShaderPropertyEvaluator(nullptr);
}
