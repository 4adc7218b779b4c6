/*
 * Checks how packed 32-bit combiner words become fixed-function texture environment calls.
 * Creation only decides whether a list of stages can be drawn with the current capabilities, while
 * applying compares the new colour and alpha words with the last ones, held by the caller, and
 * issues calls for what changed. A recording GL logs each call as text, which the tests compare in
 * order with texts built the same way. Capabilities and the property evaluator are global, so the
 * fixture resets both around each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGL.h"
#include "Runtime/GfxDevice/TextureCombinersGLES.h"

namespace
{
using Texts = std::vector<std::string>;

// "texture * primary DOUBLE", and texture alpha as is.
constexpr uint32_t kModulateDouble = 0x02010103;
// In the words used here the top byte matches the scale the tests expect: 0x01 for 1.0, 0x02 for
// 2.0 and 0x04 for 4.0.
constexpr uint32_t kTextureAlpha = 0x01050004;
// lerp(texture, previous) by the constant's alpha.
constexpr uint32_t kLerpByConstant = 0x01018200;
// dot3 RGBA of texture and primary.
constexpr uint32_t kDot3RGBA = 0x01010703;
// Differs from the words the tests apply, so as a remembered value it forces that side to be
// programmed.
constexpr uint32_t kUnknown = 0xFFFFFFFF;

// The texture-environment calls as the recorder logs them.
std::string EnvI(GLenum name, GLint value)
{
    return GLCallText("glTexEnvi", GL_TEXTURE_ENV, name, value);
}

// The scale factors go through the float variant, so they are logged under another function name
// and do not count as glTexEnvi calls.
std::string EnvF(GLenum name, GLfloat value)
{
    return GLCallText("glTexEnvf", GL_TEXTURE_ENV, name, value);
}

// Texture property names map to dimensions: name 4 holds a cube map, name 3
// a 3D texture, anything else a 2D texture.
class DimensionByName : public ShaderPropertyEvaluator
{
public:
    float EvaluateFloat(const ShaderLang::FloatRef& ref, const ShaderLang::PropertySheet*) const override
    {
        return ref.val;
    }
    Vector4f EvaluateVector(const ShaderLang::VectorRef& ref, const ShaderLang::PropertySheet*) const override
    {
        return Vector4f(ref.x.val, ref.y.val, ref.z.val, ref.w.val);
    }
    int GetTextureDimension(const ShaderLang::PropertySheet*, int32_t name) const override
    {
        return name == 4 ? kTexDimCube : name == 3 ? kTexDim3D : kTexDim2D;
    }
};

class TextureCombinersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Starts from the default capabilities, where cube maps are off and there is one texture
        // unit, whatever an earlier test left behind.
        ResetGraphicsCaps();
        // The evaluator is a member of the fixture, so it lives until after TearDown has
        // unregistered it.
        SetShaderPropertyEvaluator(&m_Evaluator);
    }
    void TearDown() override
    {
        SetShaderPropertyEvaluator(nullptr);
        ResetGraphicsCaps();
    }

    // Fields other than the name and the colour word keep their defaults.
    static ShaderLang::TexStage Stage(int32_t textureName, uint32_t color = kModulateDouble)
    {
        ShaderLang::TexStage stage;
        stage.textureName = textureName;
        stage.colorCombiner = color;
        return stage;
    }

    // Takes the stages by value and holds them until the combiners are gone: the combiners point
    // at the caller's array instead of copying it, as the pointer check below shows, so that array
    // has to outlive them.
    bool Creates(std::vector<ShaderLang::TexStage> stages)
    {
        std::unique_ptr<TextureCombiners> combiners(
            CreateTextureCombinersGLES(static_cast<int>(stages.size()), stages.data(), nullptr));
        if (combiners)
        {
            EXPECT_EQ(combiners->count, static_cast<int>(stages.size()));
            EXPECT_EQ(combiners->stages, stages.data());
        }
        return combiners != nullptr;
    }

    DimensionByName m_Evaluator;
    RecordingGL m_GL;
};
} // namespace

TEST_F(TextureCombinersTest, CreationRefusesWhatOpenGLES11CannotDo)
{
    // Each stage takes one texture unit: two stages fit and a third is refused.
    GetGraphicsCaps().maxTexUnits = 2;
    EXPECT_TRUE(Creates({Stage(1), Stage(2)}));
    EXPECT_FALSE(Creates({Stage(1), Stage(2), Stage(1)}));
    EXPECT_TRUE(Creates({Stage(1, kLerpByConstant)}));
    // A three-argument word whose function is not interpolate.
    EXPECT_FALSE(Creates({Stage(1, kLerpByConstant | (1u << 13))}));
    // These bits select another function: 0x01018200 becomes 0x0101A200 above and 0x0101C200 here.
    // Three arguments are accepted only for interpolation.
    EXPECT_FALSE(Creates({Stage(1, kLerpByConstant | (2u << 13))}));

    // Cube maps and 3D textures only once the device says it has them.
    EXPECT_FALSE(Creates({Stage(4)}));
    EXPECT_FALSE(Creates({Stage(3)}));
    GetGraphicsCaps().hasCubeMaps = true;
    EXPECT_TRUE(Creates({Stage(4)}));
    // The two capabilities are separate: having cube maps does not admit a 3D texture.
    EXPECT_FALSE(Creates({Stage(3)}));
    GetGraphicsCaps().has3DTextures = true;
    EXPECT_TRUE(Creates({Stage(3)}));
    // Creating combiners, accepted or refused, makes no GL calls. Those wait until the combiner is
    // applied.
    EXPECT_TRUE(m_GL.GetCalls().empty());
}

TEST_F(TextureCombinersTest, AFirstApplyProgramsBothSidesAndARepeatIssuesNothing)
{
    // With both remembered words unknown, colour and alpha are both programmed: 7 calls for
    // colour, counting the environment mode, and 6 for alpha.
    uint32_t color = kUnknown, alpha = kUnknown;
    ApplyTextureCombinerGLES(&color, &alpha, kModulateDouble, kTextureAlpha);
    const Texts expected = {
        EnvI(GL_TEXTURE_ENV_MODE, GL_COMBINE),
        EnvI(GL_COMBINE_RGB, GL_MODULATE),
        EnvI(GL_SRC0_RGB, GL_TEXTURE),
        EnvI(GL_OPERAND0_RGB, GL_SRC_COLOR),
        EnvI(GL_SRC1_RGB, GL_PRIMARY_COLOR),
        EnvI(GL_OPERAND1_RGB, GL_SRC_COLOR),
        EnvF(GL_RGB_SCALE, 2.0f),
        EnvI(GL_COMBINE_ALPHA, GL_REPLACE),
        EnvI(GL_SRC0_ALPHA, GL_TEXTURE),
        EnvI(GL_OPERAND0_ALPHA, GL_SRC_ALPHA),
        EnvI(GL_SRC1_ALPHA, GL_PREVIOUS),
        EnvI(GL_OPERAND1_ALPHA, GL_SRC_ALPHA),
        EnvF(GL_ALPHA_SCALE, 1.0f),
    };
    EXPECT_EQ(m_GL.GetCallTexts(), expected);
    // Applying stores the new words through the pointers, which is what lets the repeat below
    // issue nothing.
    EXPECT_EQ(color, kModulateDouble);
    EXPECT_EQ(alpha, kTextureAlpha);

    m_GL.ClearCalls();
    ApplyTextureCombinerGLES(&color, &alpha, kModulateDouble, kTextureAlpha);
    EXPECT_TRUE(m_GL.GetCalls().empty());
}

TEST_F(TextureCombinersTest, AnAlphaOnlyChangeIssuesOnlyAlphaCalls)
{
    // Starts as if the earlier words were already in GL. The colour word stays the same, so
    // neither the environment mode nor any RGB call is expected.
    uint32_t color = kModulateDouble, alpha = kTextureAlpha;
    // Alpha of texture times primary, scaled by 4.
    ApplyTextureCombinerGLES(&color, &alpha, kModulateDouble, 0x04050107);
    const Texts expected = {
        EnvI(GL_COMBINE_ALPHA, GL_MODULATE),
        EnvI(GL_SRC0_ALPHA, GL_TEXTURE),
        EnvI(GL_OPERAND0_ALPHA, GL_SRC_ALPHA),
        EnvI(GL_SRC1_ALPHA, GL_PRIMARY_COLOR),
        EnvI(GL_OPERAND1_ALPHA, GL_SRC_ALPHA),
        EnvF(GL_ALPHA_SCALE, 4.0f),
    };
    EXPECT_EQ(m_GL.GetCallTexts(), expected);
    EXPECT_EQ(alpha, 0x04050107u);
}

TEST_F(TextureCombinersTest, InterpolationTakesTheAlphaOfItsThirdArgument)
{
    // The remembered alpha word equals the one applied, which keeps alpha calls out of the list.
    // The third source is read with GL_SRC_ALPHA, the first two with GL_SRC_COLOR.
    uint32_t color = kUnknown, alpha = kTextureAlpha;
    ApplyTextureCombinerGLES(&color, &alpha, kLerpByConstant, kTextureAlpha);
    const Texts expected = {
        EnvI(GL_TEXTURE_ENV_MODE, GL_COMBINE),
        EnvI(GL_COMBINE_RGB, GL_INTERPOLATE),
        EnvI(GL_SRC0_RGB, GL_TEXTURE),
        EnvI(GL_OPERAND0_RGB, GL_SRC_COLOR),
        EnvI(GL_SRC1_RGB, GL_PREVIOUS),
        EnvI(GL_OPERAND1_RGB, GL_SRC_COLOR),
        EnvI(GL_SRC2_RGB, GL_CONSTANT),
        EnvI(GL_OPERAND2_RGB, GL_SRC_ALPHA),
        EnvF(GL_RGB_SCALE, 1.0f),
    };
    EXPECT_EQ(m_GL.GetCallTexts(), expected);
}

TEST_F(TextureCombinersTest, ADotProductTakesTheAlphaWordWithoutAlphaCalls)
{
    uint32_t color = kModulateDouble, alpha = kTextureAlpha;
    // GL_DOT3_RGBA writes its result to alpha as well, so separate alpha settings would have no
    // effect. The new alpha word is remembered all the same.
    ApplyTextureCombinerGLES(&color, &alpha, kDot3RGBA, 0x04050107);
    EXPECT_EQ(color, kDot3RGBA);
    EXPECT_EQ(alpha, 0x04050107u);
    // The mode, the function and two pairs of source and operand make 6. The scale is a glTexEnvf
    // call.
    EXPECT_EQ(m_GL.CountCalls("glTexEnvi"), 6);
    EXPECT_EQ(m_GL.GetCallTexts()[1], EnvI(GL_COMBINE_RGB, GL_DOT3_RGBA));
    // Argument 1 is the parameter name, after the target.
    for (const GLCall& call : m_GL.GetCalls())
        EXPECT_NE(call.args[1].integer, GL_COMBINE_ALPHA);

    // A modulate followed by a new alpha word programs both sides.
    m_GL.ClearCalls();
    // Both words differ from the remembered ones, giving 7 + 6 = 13 calls.
    ApplyTextureCombinerGLES(&color, &alpha, kModulateDouble, kTextureAlpha);
    EXPECT_EQ(m_GL.GetCalls().size(), 13u);
}
