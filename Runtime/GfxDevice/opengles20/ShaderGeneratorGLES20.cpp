#include "Runtime/GfxDevice/opengles20/ShaderGeneratorGLES20.h"

#include <algorithm>
#include <sstream>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Word.h"

FixedFunctionStateGLES20::FixedFunctionStateGLES20()
    : cubeMap(), texGenMode(), unitCount(0), lighting(0), specular(1), directionalLightsOnly(0), lightCount(0),
      fogMode(0), alphaTest(0), noVertexColor(0), colorMaterialAmbientDiffuse(0), colorMaterialEmission(0)
{
    std::fill(std::begin(colorCombiners), std::end(colorCombiners), ~0u);
    std::fill(std::begin(alphaCombiners), std::end(alphaCombiners), ~0u);
}

// Orders ----------------------------------------------------------------------------

namespace
{
using State = FixedFunctionStateGLES20;

// Lexicographic over the listed fields: the first difference decides.
template <class... Fields>
int CompareFields(const Fields&... pairs)
{
    int result = 0;
    ((result = result != 0 ? result : (pairs.first < pairs.second ? -1 : pairs.second < pairs.first ? 1 : 0)), ...);
    return result;
}

template <class T>
std::pair<T, T> Field(T a, T b)
{
    return {a, b};
}

int CompareVertexHead(const State& a, const State& b)
{
    return CompareFields(Field(a.lighting, b.lighting), Field(a.specular, b.specular),
                         Field(a.directionalLightsOnly, b.directionalLightsOnly), Field(a.lightCount, b.lightCount),
                         Field(a.noVertexColor, b.noVertexColor),
                         Field(a.colorMaterialAmbientDiffuse, b.colorMaterialAmbientDiffuse),
                         Field(a.colorMaterialEmission, b.colorMaterialEmission), Field(a.fogMode, b.fogMode),
                         Field(a.unitCount, b.unitCount));
}

int CompareUnitsTexGen(const State& a, const State& b)
{
    const int units = std::clamp(a.unitCount, 0, State::kMaxUnits);
    for (int i = 0; i < units; ++i)
    {
        if (int r = CompareFields(Field(a.cubeMap[i], b.cubeMap[i]), Field(a.texGenMode[i], b.texGenMode[i])))
            return r;
    }
    return 0;
}

int CompareUnitsFull(const State& a, const State& b)
{
    const int units = std::clamp(a.unitCount, 0, State::kMaxUnits);
    for (int i = 0; i < units; ++i)
    {
        if (int r = CompareFields(Field(a.cubeMap[i], b.cubeMap[i]), Field(a.texGenMode[i], b.texGenMode[i]),
                                  Field(a.colorCombiners[i], b.colorCombiners[i]),
                                  Field(a.alphaCombiners[i], b.alphaCombiners[i])))
            return r;
    }
    return 0;
}
} // namespace

bool FullStateCompareGLES20::operator()(const State& a, const State& b) const
{
    if (int r = CompareVertexHead(a, b))
        return r < 0;
    if (int r = CompareUnitsFull(a, b))
        return r < 0;
    return a.alphaTest < b.alphaTest;
}

bool VertexStateCompareGLES20::operator()(const State& a, const State& b) const
{
    if (int r = CompareVertexHead(a, b))
        return r < 0;
    return CompareUnitsTexGen(a, b) < 0;
}

bool FragmentStateCompareGLES20::operator()(const State& a, const State& b) const
{
    if (int r = CompareFields(Field(a.fogMode, b.fogMode), Field(a.unitCount, b.unitCount)))
        return r < 0;
    if (int r = CompareUnitsFull(a, b))
        return r < 0;
    return a.alphaTest < b.alphaTest;
}

// Vertex shader ---------------------------------------------------------------------

namespace
{
enum TexGen
{
    kGenNone = 0,
    kGenSphereMap = 1,
    kGenObject = 2,
    kGenEye = 3,
    kGenCubeReflect = 4,
    kGenCubeNormal = 5,
};

int UnitCount(const State& state)
{
    return std::clamp(state.unitCount, 0, State::kMaxUnits);
}

const char* Matrix(int index)
{
    return GetBuiltinMatrixParamName(index);
}

const char* Vector(int index)
{
    return GetBuiltinVectorParamName(index);
}

// The varying a unit's coordinates travel in.
void WriteTexCoordVarying(std::ostringstream& out, const State& state, int unit)
{
    if (state.cubeMap[unit])
        out << "varying highp vec3 v_texCoord";
    else if (state.texGenMode[unit] == kGenObject)
        out << "varying highp vec4 v_texGenObjCoord";
    else
        out << "varying highp vec2 v_texCoord";
    out << unit << ";\n";
}

void WriteLightingFunctions(std::ostringstream& out, const State& state)
{
    const char* diffuse = state.colorMaterialAmbientDiffuse ? "vertexColor" : "_glesFrontMaterial.diffuse";
    out << "\nvec3 direction (vec4 from, vec4 to)\n"
           "{\n"
           "    return (to.xyz * from.w - from.xyz * to.w);\n"
           "}\n";
    out << "\nvec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 eyeNormal, vec4 vertexColor)\n"
           "{\n"
           "    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n"
           "    vec3 color = NdotL * "
        << diffuse << ".rgb * light.diffuse.rgb;\n";
    if (state.specular)
        out << "    if (NdotL > 0.0)\n"
               "    {\n"
               "        vec3 h = normalize(dirToLight + vec3(0.0, 0.0, 1.0));\n"
               "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n"
               "        color += pow(HdotN, _glesFrontMaterial.shininess) * _glesFrontMaterial.specular.rgb * "
               "light.diffuse.rgb;\n"
               "    }\n";
    out << "    return color;\n"
           "}\n";
    out << "\nvec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 vertexColor)\n"
           "{\n"
           "    vec3 dirToLight = light.position.xyz;\n"
           "    return clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n"
           "}\n";
    out << "\nvec3 computeSpotLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)\n"
           "{\n"
           "    vec3 dirToLight = direction(eyePosition, light.position);\n"
           "    float distSqr = dot(dirToLight, dirToLight);\n"
           "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
           "    dirToLight *= inversesqrt(distSqr);\n"
           "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n"
           "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n"
           "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n"
           "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n"
           "}\n";
}
} // namespace

std::string GenerateFixedFunctionVertexShader(const State& state)
{
    const int units = UnitCount(state);
    const bool lighting = state.lighting != 0;
    const bool lights = lighting && state.lightCount > 0;
    bool cubeReflection = false;
    for (int i = 0; i < units; ++i)
        cubeReflection |= state.texGenMode[i] == kGenCubeReflect;
    const bool eyePosition =
        (lights && !state.directionalLightsOnly) || state.fogMode > 0 || cubeReflection;

    std::ostringstream out;
    out << "uniform highp mat4 " << Matrix(kShaderMatMVP) << ";\n";
    if (eyePosition)
        out << "uniform highp mat4 " << Matrix(kShaderMatMV) << ";\n";
    out << "attribute highp vec4 _glesVertex;\n"
           "attribute mediump vec3 _glesNormal;\n";
    out << (state.noVertexColor ? "uniform lowp vec4 _glesFFColor;\n" : "attribute lowp vec4 _glesColor;\n");
    out << "varying lowp vec4 v_color;\n";
    if (state.fogMode > 0)
        out << "uniform highp vec4 _glesFogParams;\n"
               "varying lowp float _glesFogFactor;\n";
    for (int i = 0; i < units; ++i)
    {
        out << "attribute highp vec4 _glesMultiTexCoord" << i << ";\n";
        WriteTexCoordVarying(out, state, i);
        out << "uniform highp mat4 " << Matrix(kShaderMatTexture0 + i) << ";\n";
    }

    if (lighting)
        out << "struct LightModelParameters {\n"
               "    vec4 ambient;\n"
               "};\n"
               "struct MaterialParameters {\n"
               "    vec4 emission;\n"
               "    vec4 ambient;\n"
               "    vec4 diffuse;\n"
               "    vec4 specular;\n"
               "    float shininess;\n"
               "};\n"
               "uniform LightModelParameters _glesLightModel;\n"
               "uniform MaterialParameters _glesFrontMaterial;\n";
    if (lights)
    {
        out << "struct LightSourceParameters {\n"
               "    vec4 diffuse;\n"
               "    vec4 position;\n"
               "    vec3 spotDirection;\n"
               "    vec4 atten;\n"
               "};\n";
        out << "uniform vec4 " << Vector(kShaderVecLightModelAmbient) << ";\n";
        for (int j = 0; j < 4; ++j)
        {
            for (int base : {kShaderVecLight0Diffuse, kShaderVecLight0Position, kShaderVecLight0SpotDirection,
                             kShaderVecLight0Atten})
                out << "uniform vec4 " << Vector(base + j) << ";\n";
        }
        out << "uniform mat3 _glesNormalMatrix;\n";
        WriteLightingFunctions(out, state);
    }

    out << "\nvoid main()\n"
           "{\n"
           "    gl_Position = "
        << Matrix(kShaderMatMVP) << " * _glesVertex;\n";
    out << (state.noVertexColor ? "    vec4 vertexColor = _glesFFColor;\n" : "    vec4 vertexColor = _glesColor;\n");
    if (eyePosition)
        out << "    highp vec4 eyePosition  = " << Matrix(kShaderMatMV) << " * _glesVertex;\n";

    for (int i = 0; i < units; ++i)
    {
        const char* matrix = Matrix(kShaderMatTexture0 + i);
        if (state.cubeMap[i])
        {
            out << "    v_texCoord" << i << " = vec3(" << matrix << " * _glesMultiTexCoord" << i << ");\n";
            if (state.texGenMode[i] == kGenCubeReflect)
                out << "{\n"
                       "    vec3 n = v_texCoord"
                    << i << ".xyz;\n"
                    << "    v_texCoord" << i << " = reflect(eyePosition.xyz * eyePosition.w, n);\n"
                    << "}\n";
        }
        else if (state.texGenMode[i] == kGenObject)
            out << "    v_texGenObjCoord" << i << " = (" << matrix << " * _glesMultiTexCoord" << i << ").xyzw;\n";
        else
            out << "    vec4 tmpTexCoord" << i << " = (" << matrix << " * _glesMultiTexCoord" << i << ").xyzw;\n"
                << "    v_texCoord" << i << " = tmpTexCoord" << i << ".xy / tmpTexCoord" << i << ".w;\n";
    }

    switch (state.fogMode)
    {
    case 1:
        out << "\tfloat fogFragCoord = length(eyePosition.xyz);\n"
               "\t_glesFogFactor = clamp(_glesFogParams.z * fogFragCoord + _glesFogParams.w, 0.0, 1.0);\n";
        break;
    case 2:
        out << "\tfloat fogFragCoord = length(eyePosition.xyz);\n"
               "\tfloat _fogArg = _glesFogParams.y * fogFragCoord;\n"
               "\t_glesFogFactor = clamp(exp2(-_fogArg), 0.0, 1.0);\n";
        break;
    case 3:
        out << "\tfloat fogFragCoord = length(eyePosition.xyz);\n"
               "\tfloat _fogArg = _glesFogParams.x * fogFragCoord;\n"
               "\t_glesFogFactor = clamp(exp2(-_fogArg*_fogArg), 0.0, 1.0);\n";
        break;
    default:
        break;
    }

    if (lighting)
    {
        const char* emission = state.colorMaterialEmission ? "vertexColor" : "_glesFrontMaterial.emission";
        const char* ambient = state.colorMaterialAmbientDiffuse ? "vertexColor" : "_glesFrontMaterial.ambient";
        const char* diffuse = state.colorMaterialAmbientDiffuse ? "vertexColor" : "_glesFrontMaterial.diffuse";
        out << "    vec3 color        = " << emission << ".rgb + " << ambient << ".rgb * _glesLightModel.ambient.rgb;\n";
        if (lights)
        {
            out << "    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);\n";
            for (int k = 0; k < std::min<int>(state.lightCount, 4); ++k)
            {
                out << "    LightSourceParameters light" << k << ";\n"
                    << "    light" << k << ".diffuse = " << Vector(kShaderVecLight0Diffuse + k) << ";\n"
                    << "    light" << k << ".position = " << Vector(kShaderVecLight0Position + k) << ";\n"
                    << "    light" << k << ".spotDirection = " << Vector(kShaderVecLight0SpotDirection + k)
                    << ".xyz;\n"
                    << "    light" << k << ".atten = " << Vector(kShaderVecLight0Atten + k) << ";\n";
                if (state.directionalLightsOnly)
                    out << "    color += computeDirLight(light" << k << ", eyeNormal, vertexColor);\n";
                else
                    out << "    color += computeSpotLight(light" << k << ", eyePosition, eyeNormal, vertexColor);\n";
            }
        }
        out << "    float alpha = " << diffuse << ".a;\n";
        // The fixed-function pipeline saturates the lit colour; without
        // this, emission plus ambient plus lights overflow into the
        // combiners unclamped.
        out << "    color = clamp(color, 0.0, 1.0);\n";
        out << "    v_color = vec4(color, alpha);\n";
    }
    else
        out << "    v_color = vertexColor;\n";
    out << "}\n";
    return out.str();
}

// Fragment shader -------------------------------------------------------------------

namespace
{
enum Width
{
    kWidthAll,
    kWidthRGB,
    kWidthAlpha,
};

const char* const kWidthSwizzle[] = {"", ".rgb", ".a"};
const char* const kWidthType[] = {"vec4", "vec3", "float"};
const char* const kColorSwizzle[] = {".rgba", ".rgb", ".a"};
const char* const kAlphaSwizzle[] = {".aaaa", ".aaa", ".a"};

void WriteArgument(std::ostringstream& out, int source, int operand, int unit, Width width)
{
    out << "(";
    if (operand == 2 || operand == 3)
        out << "vec4(1.0) - ";
    switch (source)
    {
    case 0:
        out << "prev";
        break;
    case 1:
        out << "texture";
        break;
    case 2:
        out << "_glesTextureEnvColor" << unit;
        break;
    case 3:
        out << "v_color";
        break;
    default:
        PrintConsole("Error: Unsupported combiner source %d\n", source);
        out << "vec4(1.0)";
        break;
    }
    out << ")";
    if (operand == 0 || operand == 2)
        out << kColorSwizzle[width];
    else if (operand == 1 || operand == 3)
        out << kAlphaSwizzle[width];
}

struct CombinerWord
{
    int operation;
    int sourceX, operandX, sourceY, operandY, sourceZ, operandZ;
    int scale;
};

CombinerWord DecodeCombiner(uint32_t word)
{
    CombinerWord c{};
    c.sourceY = word & 3;
    c.operandY = (word >> 2) & 0x3F;
    c.sourceX = (word >> 16) & 3;
    c.operandX = (word >> 18) & 0x3F;
    c.scale = static_cast<int>(word >> 24);
    if (word & 0x8000)
    {
        static const int kThreeArgOps[] = {5, 8, 5, 9};
        const int function = (word >> 13) & 3;
        if (function == 2)
            ErrorString("Combiner function not supported by OpenGLES, defaulting to LERP!");
        c.operation = kThreeArgOps[function];
        c.sourceZ = (word >> 8) & 3;
        c.operandZ = ((word >> 10) & 7) | 1;
    }
    else
        c.operation = (word >> 8) & 0xFF;
    return c;
}

void WriteCombiner(std::ostringstream& out, uint32_t word, int unit, Width width)
{
    const CombinerWord c = DecodeCombiner(word);
    const bool dot = c.operation == 6 || c.operation == 7;
    if (dot && width == kWidthAlpha)
        return;
    if (dot)
        width = kWidthAll;
    auto x = [&](Width w) { WriteArgument(out, c.sourceX, c.operandX, unit, w); };
    auto y = [&](Width w) { WriteArgument(out, c.sourceY, c.operandY, unit, w); };
    auto z = [&](Width w) { WriteArgument(out, c.sourceZ, c.operandZ, unit, w); };

    out << "        color" << kWidthSwizzle[width] << " = ";
    switch (c.operation)
    {
    case 0:
        x(width);
        break;
    case 1:
        x(width), out << " * ", y(width);
        break;
    case 2:
        out << "(", x(width), out << " + ", y(width), out << ")";
        break;
    case 3:
        out << "(", x(width), out << " + ", y(width), out << " - " << kWidthType[width] << "(0.5))";
        break;
    case 4:
        out << "(", x(width), out << " - ", y(width), out << ")";
        break;
    case 5:
        out << "mix(", y(width), out << ", ", x(width), out << ", ", z(kWidthAlpha), out << ")";
        break;
    case 6:
        out << "vec4(vec3(4.0 * dot(", x(kWidthRGB), out << " - vec3(0.5), ", y(kWidthRGB),
            out << " - vec3(0.5))), ", x(kWidthAlpha), out << ")";
        break;
    case 7:
        out << "vec4(4.0 * dot(", x(kWidthRGB), out << " - vec3(0.5), ", y(kWidthRGB), out << " - vec3(0.5)))";
        break;
    case 8:
        out << "(", x(width), out << " * ", z(kWidthAlpha), out << " + ", y(width), out << ")";
        break;
    case 9:
        out << "(", x(width), out << " * ", z(kWidthAlpha), out << " - ", y(width), out << ")";
        break;
    default:
        ErrorString(FormatString("Error: Unsupported combiner operation %d\n", c.operation));
        out << kWidthType[width] << "(1.0)";
        break;
    }
    if (c.scale != 1)
        out << " * float(" << c.scale << ".0)";
    out << ";\n";
}

// What fails the test, by comparison function (2 less … 7 greater or equal).
const char* AlphaDiscardOperator(int function)
{
    static const char* const kOperators[] = {">=", "!=", ">", "<=", "==", "<"};
    return function >= 2 && function <= 7 ? kOperators[function - 2] : nullptr;
}
} // namespace

std::string GenerateFixedFunctionFragmentShader(const State& state)
{
    const int units = UnitCount(state);
    const char* discardOperator = AlphaDiscardOperator(state.alphaTest);
    std::ostringstream out;
    out << "varying lowp vec4 v_color;\n";
    if (discardOperator)
        out << "uniform lowp float _glesAlphaTestReference;\n";
    if (state.fogMode > 0)
        out << "uniform lowp vec4 _glesFogColor;\n"
               "varying lowp float _glesFogFactor;\n";
    for (int i = 0; i < units; ++i)
    {
        WriteTexCoordVarying(out, state, i);
        out << (state.cubeMap[i] ? "uniform samplerCube u_sampler" : "uniform sampler2D u_sampler") << i << ";\n";
        out << "uniform mediump vec4 _glesTextureEnvColor" << i << ";\n";
    }

    out << "\nvoid main()\n"
           "{\n"
           "    lowp vec4 color = v_color;\n";
    for (int i = 0; i < units; ++i)
    {
        if (!state.cubeMap[i] && state.texGenMode[i] == kGenObject)
            out << "\thighp vec2 v_texCoord" << i << " = v_texGenObjCoord" << i << ".xy / v_texGenObjCoord" << i
                << ".w;\n";
    }
    for (int i = 0; i < units; ++i)
    {
        out << "    {\n        /* Combiner " << i << " */\n";
        out << "        lowp vec4 texture = " << (state.cubeMap[i] ? "textureCube" : "texture2D") << "(u_sampler" << i
            << ", v_texCoord" << i << ");\n";
        out << "        lowp vec4 prev = " << (i == 0 ? "v_color" : "color") << ";\n";
        if (state.colorCombiners[i] == state.alphaCombiners[i])
            WriteCombiner(out, state.colorCombiners[i], i, kWidthAll);
        else
        {
            WriteCombiner(out, state.colorCombiners[i], i, kWidthRGB);
            WriteCombiner(out, state.alphaCombiners[i], i, kWidthAlpha);
        }
        out << "    }\n";
    }
    if (state.fogMode > 0)
        out << "    gl_FragColor = vec4 (mix(_glesFogColor.rgb, color.rgb, _glesFogFactor), color.a);\n";
    else
        out << "    gl_FragColor = color;\n";
    if (discardOperator)
        out << "    if (color.a " << discardOperator << "_glesAlphaTestReference)\n"
            << "        discard;\n";
    out << "}\n";
    return out.str();
}
