/*
 * Checks the combiner stages of a pass against the device and turns their packed words into GL
 * texture-environment calls. CreateTextureCombinersGLES refuses unsupported stages up front, so
 * ApplyTextureCombinerGLES has no failure path. Applying compares the two words with the unit's
 * cached ones and hands a changed word to ProgramSide, which serves the RGB and alpha sides
 * through a table of GL names for each.
 */
#include "Runtime/GfxDevice/TextureCombinersGLES.h"

#include "Runtime/GfxDevice/GLDispatch.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
constexpr GLint kSources[4] = {GL_PREVIOUS, GL_TEXTURE, GL_CONSTANT, GL_PRIMARY_COLOR};
constexpr GLint kOperands[4] = {GL_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR, GL_ONE_MINUS_SRC_ALPHA};
// Indexed by the function number in a two-argument word, so the order is part of the word format;
// kDot3RGB and kDot3RGBA must keep matching the last two entries.
constexpr GLint kFunctions[8] = {GL_REPLACE, GL_MODULATE,    GL_ADD,     GL_ADD_SIGNED,
                                 GL_SUBTRACT, GL_INTERPOLATE, GL_DOT3_RGB, GL_DOT3_RGBA};
constexpr int kDot3RGB = 6;
constexpr int kDot3RGBA = 7;

// This is also the top bit of the two-argument function byte, so such a function number has to
// stay below 128.
constexpr uint32_t kThreeArguments = 1u << 15;

// Only the on/off flag lives here; ApplyTextureCombinerGLES compares its cached words whatever the
// flag says.
bool s_CombinerCacheEnabled = false;

// The GL names of one side of the environment.
struct CombinerSide
{
    GLenum combine;
    GLenum sources[3];
    GLenum operands[3];
    GLenum scale;
};

constexpr CombinerSide kColorSide = {GL_COMBINE_RGB,
                                     {GL_SRC0_RGB, GL_SRC1_RGB, GL_SRC2_RGB},
                                     {GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB},
                                     GL_RGB_SCALE};
constexpr CombinerSide kAlphaSide = {GL_COMBINE_ALPHA,
                                     {GL_SRC0_ALPHA, GL_SRC1_ALPHA, GL_SRC2_ALPHA},
                                     {GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA},
                                     GL_ALPHA_SCALE};

bool IsThreeArgument(uint32_t word)
{
    return (word & kThreeArguments) != 0;
}

int TwoArgumentFunction(uint32_t word)
{
    return static_cast<int>((word >> 8) & 0xFF);
}

// The tables have four sources, four operands and eight functions; the
// masks keep a malformed word inside them.
GLint Source(uint32_t index)
{
    return kSources[index & 3];
}

GLint Operand(uint32_t index, uint32_t forcedBits)
{
    // Setting bit 0 turns a colour operand into the alpha one of the same kind: 0 becomes 1 and 2
    // becomes 3, while 1 and 3 stay as they are.
    return kOperands[(index | forcedBits) & 3];
}

// forcedOperandBits is 1 on the alpha side (only the alpha operands make
// sense there) and for argument 2 of an interpolation, which always takes
// its source's alpha.
void ProgramSide(const CombinerSide& side, uint32_t word, uint32_t forcedOperandBits)
{
    GLDispatch& gl = GetGL();
    if (IsThreeArgument(word))
    {
        // GL computes argument 0 x argument 2 + argument 1 x (1 - argument 2), so argument 2 is
        // the blend weight.
        gl.TexEnvi(GL_TEXTURE_ENV, side.combine, GL_INTERPOLATE);
        gl.TexEnvi(GL_TEXTURE_ENV, side.sources[0], Source(word >> 16));
        gl.TexEnvi(GL_TEXTURE_ENV, side.operands[0], Operand(word >> 18, forcedOperandBits));
        gl.TexEnvi(GL_TEXTURE_ENV, side.sources[1], Source(word));
        gl.TexEnvi(GL_TEXTURE_ENV, side.operands[1], Operand(word >> 2, forcedOperandBits));
        gl.TexEnvi(GL_TEXTURE_ENV, side.sources[2], Source(word >> 8));
        gl.TexEnvi(GL_TEXTURE_ENV, side.operands[2], Operand(word >> 10, 1));
    }
    else
    {
        // Word 0x02010100 has source 1 for argument 0, source 0 for argument 1, function 1 and
        // scale 2: texture times previous, doubled.
        gl.TexEnvi(GL_TEXTURE_ENV, side.combine, kFunctions[TwoArgumentFunction(word) & 7]);
        gl.TexEnvi(GL_TEXTURE_ENV, side.sources[0], Source(word >> 16));
        gl.TexEnvi(GL_TEXTURE_ENV, side.operands[0], Operand(word >> 18, forcedOperandBits));
        gl.TexEnvi(GL_TEXTURE_ENV, side.sources[1], Source(word));
        gl.TexEnvi(GL_TEXTURE_ENV, side.operands[1], Operand(word >> 2, forcedOperandBits));
    }
    gl.TexEnvf(GL_TEXTURE_ENV, side.scale, static_cast<GLfloat>(word >> 24));
}
} // namespace

void EnableCombinerCache()
{
    s_CombinerCacheEnabled = true;
}

void DisableCombinerCache()
{
    s_CombinerCacheEnabled = false;
}

bool IsCombinerCacheEnabled()
{
    return s_CombinerCacheEnabled;
}

TextureCombiners* CreateTextureCombinersGLES(int count, const ShaderLang::TexStage* stages,
                                             const ShaderLang::PropertySheet* properties)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (count > caps.maxTexUnits)
        return nullptr;
    for (int i = 0; i < count; ++i)
    {
        const uint32_t word = stages[i].colorCombiner;
        // ProgramSide sends GL_INTERPOLATE for a three-argument word without looking at bits
        // 13-14, so an RGB word with another function has to be refused before it gets there.
        if (IsThreeArgument(word) && ((word >> 13) & 3) != 0)
            return nullptr;
        const int dimension = GetTexturePropertyDimension(properties, stages[i].textureName);
        if ((dimension == kTexDim3D && !caps.has3DTextures) || (dimension == kTexDimCube && !caps.hasCubeMaps))
            return nullptr;
    }
    return new TextureCombiners{count, stages};
}

void ApplyTextureCombinerGLES(uint32_t* cachedColor, uint32_t* cachedAlpha, uint32_t color, uint32_t alpha)
{
    if (color != *cachedColor)
    {
        // The mode is set only along with a changed colour word. Code that gives the unit another
        // environment mode must therefore also reset its cached colour word, or the combiner stays
        // off.
        GetGL().TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        ProgramSide(kColorSide, color, 0);
        *cachedColor = color;
        const int function = TwoArgumentFunction(color);
        if (!IsThreeArgument(color) && (function == kDot3RGB || function == kDot3RGBA))
        {
            *cachedAlpha = alpha;
            return;
        }
    }
    if (alpha != *cachedAlpha)
    {
        ProgramSide(kAlphaSide, alpha, 1);
        *cachedAlpha = alpha;
    }
}
