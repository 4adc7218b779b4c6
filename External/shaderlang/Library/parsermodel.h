#pragma once
// The parsed model of one shader text: what ParseShader hands to the
// compiler, which turns it into runtime shader objects and frees it. Render
// state comes as ParserShaderState records (a category's state inherited by
// its subshaders, a subshader's by its passes); GPU programs come as the
// sub-programs kept for the current graphics platform.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "External/shaderlang/Library/shaderkeywords.h"
#include "External/shaderlang/Library/shadertags.h"
#include "Runtime/GfxDevice/ShaderProperties.h"

class ShaderErrors;

namespace ShaderLang
{
// One "SetTexture" stage: the device's fixed-function stage record.
using ParserTexStage = TexStage;

using ShaderTagMap = std::map<ShaderTagID, ShaderTagID>;

// Options of a texture property.
struct ParserTexEnv
{
    std::string matrixName;
    std::string defaultTextureName;
    // 0 none, 1 1D, 2 2D, 3 3D, 4 cube map, 5 any.
    int dimension = 5;
    // 0 none, 1 sphere map, 2 object linear, 3 eye linear, 4 cube reflect,
    // 5 cube normal.
    int texGen = 0;
};

enum ParserPropertyKind
{
    kParserPropertyColor = 0,
    kParserPropertyVector = 1,
    kParserPropertyFloat = 2,
    kParserPropertyRange = 3,
    kParserPropertyTexture = 4,
};

struct ParserProperty
{
    std::string name;
    std::string description;
    int kind = kParserPropertyColor;
    // Colour and vector x, y, z, w; a float's value first; a range's value,
    // minimum and maximum.
    float values[4] = {};
    ParserTexEnv texEnv;
};

// Mesh channels that feed device vertex inputs. Targets are the channel
// numbers of the language (1 vertex, 2 colour, 3 normal, 4 texture
// coordinate, 5 to 12 texture coordinates 0 to 7, 13 to 28 generic
// attributes); sources are "VERTEX" 0, "NORMAL" 1, "COLOR" 2, "TEXCOORD" 3,
// "TEXCOORD1" 4, "TANGENT" 5.
struct ParserBindChannels
{
    static constexpr int kTargetCount = 29;

    int sources[kTargetCount];
    uint32_t targetMask = 0;
    uint32_t sourceMask = 0;

    ParserBindChannels() { Init(); }
    void Init();
    // With check, an invalid pair is reported to errors ("Invalid channel
    // binding (%d to %d)", line 0) and not stored.
    bool Set(int source, int target, bool check, ShaderErrors* errors);
    // Every bound target of other, without the check.
    void Merge(const ParserBindChannels& other);
};

// The source index of a source name (compared upper-cased), or -1.
int GetChannelSourceIndex(std::string_view name);
bool IsValidChannelBinding(int source, int target);

// Render state as the grammar collects it.
struct ParserShaderState
{
    // Upper-cased pass name.
    std::string name;
    // 0 off, 1 never, 2 less, 3 equal, 4 less or equal, 5 greater,
    // 6 not equal, 7 greater or equal, 8 always.
    int zTest = 4;
    int alphaTest = 0;
    FloatRef alphaTestRef;
    FloatRef shininess;
    // 0 off, 1 front, 2 back.
    int cull = 2;
    bool zWrite = true;
    bool lighting = false;
    bool alphaToMask = false;
    int srcBlend = 1;
    int dstBlend = 0;
    int srcBlendAlpha = 1;
    int dstBlendAlpha = 0;
    int blendOp = 0;
    int blendOpAlpha = 0;
    // Bits R 8, G 4, B 2, A 1.
    int colorMask = 15;
    VectorRef color = Opaque();
    VectorRef diffuse = Opaque();
    VectorRef ambient = Opaque();
    VectorRef specular = Opaque();
    VectorRef emission = Opaque();
    bool separateSpecular = false;
    // The outermost state of a parse names the global fog properties here.
    FloatRef fogStart;
    FloatRef fogEnd;
    FloatRef fogDensity;
    VectorRef fogColor;
    // -1 global, 0 off, 1 linear, 2 exponential, 3 exponential squared.
    int fogMode = -1;
    float offsetFactor = 0.0f;
    float offsetUnits = 0.0f;
    // 0 none, 1 emission, 2 ambient and diffuse.
    int colorMaterial = 0;
    ParserBindChannels bindings;
    ShaderTagMap tags;
    int lod = 0;

    static VectorRef Opaque()
    {
        VectorRef value;
        value.w.val = 1.0f;
        return value;
    }
};

struct ParserFloatParam
{
    std::string name;
    int index = 0;
    // 1 for "Float", 4 for "Vector".
    int dimension = 1;
};

struct ParserMatrixParam
{
    std::string name;
    int index = 0;
    int rows = 4;
};

struct ParserTextureParam
{
    std::string name;
    int unit = 0;
    int dimension = 2;
};

struct ParserConstBuffer
{
    std::string name;
    std::vector<ParserMatrixParam> matrixParams;
    std::vector<ParserFloatParam> vectorParams;
    int size = 0;
};

struct ParserBufferBinding
{
    std::string name;
    int index = 0;
};

// One kept "SubProgram".
struct ParserProgram
{
    std::string source;
    ParserBindChannels bindings;
    ShaderKeywordMask keywords = 0;
    std::vector<ParserFloatParam> floatParams;
    std::vector<ParserMatrixParam> matrixParams;
    std::vector<ParserTextureParam> textureParams;
    std::vector<ParserConstBuffer> constBuffers;
    std::vector<ParserBufferBinding> bufferBindings;
};

using ParserProgramArray = std::vector<std::unique_ptr<ParserProgram>>;

enum ParserPassKind
{
    kParserPassNormal = 0,
    kParserPassUse = 1,
    kParserPassGrab = 2,
};

struct ParserBasePass
{
    explicit ParserBasePass(int passKind) : kind(passKind) {}
    virtual ~ParserBasePass() = default;
    ParserBasePass(const ParserBasePass&) = delete;
    ParserBasePass& operator=(const ParserBasePass&) = delete;

    int kind;
};

struct ParserPass : ParserBasePass
{
    enum ProgramSlot
    {
        kProgramSlotUnused = 0,
        kProgramSlotVertex = 1,
        kProgramSlotFragment = 2,
        kProgramSlotCount = 3,
    };

    ParserPass() : ParserBasePass(kParserPassNormal) {}

    // The state in force when the pass closed.
    ParserShaderState state;
    std::vector<ParserTexStage> textureStages;
    // Null when the pass has no program of the slot's type.
    std::unique_ptr<ParserProgramArray> programs[kProgramSlotCount];
};

struct ParserUsePass : ParserBasePass
{
    ParserUsePass() : ParserBasePass(kParserPassUse) {}
    // A shader name, "/", a pass name.
    std::string passName;
};

struct ParserGrabPass : ParserBasePass
{
    ParserGrabPass() : ParserBasePass(kParserPassGrab) {}
    // Upper-cased.
    std::string name;
    std::string textureName;
    ShaderTagMap tags;
};

struct ParserSubShader
{
    std::vector<std::unique_ptr<ParserBasePass>> passes;
    ShaderTagMap tags;
    int lod = 0;
};

struct ParserShader
{
    std::vector<ParserProperty> properties;
    // Category contents in place.
    std::vector<std::unique_ptr<ParserSubShader>> subShaders;
    std::string name;
    std::string fallbackName;
    // (name, shader name) of each "Dependency".
    std::vector<std::pair<std::string, std::string>> dependencies;
    bool fallbackOff = false;
};
} // namespace ShaderLang
