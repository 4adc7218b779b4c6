#include "Runtime/GfxDevice/opengles20/ProgramsGLES20.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Word.h"

const GLSLAttributeGLES20 kGLSLAttributesGLES20[12] = {
    {"_glesVertex", 0},          {"_glesColor", 1},           {"_glesNormal", 2},
    {"_gles_unused__", -1},      {"_glesMultiTexCoord0", 3},  {"_glesMultiTexCoord1", 4},
    {"_glesMultiTexCoord2", 5},  {"_glesMultiTexCoord3", 6},  {"_glesMultiTexCoord4", 7},
    {"_glesMultiTexCoord5", 8},  {"_glesMultiTexCoord6", 9},  {"_glesMultiTexCoord7", 10},
};

namespace
{
constexpr GLsizei kInfoLogBytes = 4096;

// GLSL names of fixed-function state and GL built-ins, and the engine's
// built-in parameter each stands for.
struct UniformNameMapping
{
    const char* glsl;
    const char* builtin;
};
constexpr UniformNameMapping kUniformNames[] = {
    {"gl_ProjectionMatrix", "glstate_matrix_projection"},
    {"_glesNormalMatrix", "_glesNormalMatrix"},
    {"gl_ModelViewProjectionMatrix", "glstate_matrix_mvp"},
    {"gl_ModelViewMatrixTranspose", "glstate_matrix_transpose_modelview0"},
    {"gl_ModelViewMatrixInverseTranspose", "glstate_matrix_invtrans_modelview0"},
    {"gl_ModelViewMatrix", "glstate_matrix_modelview0"},
    {"gl_TextureMatrix0", "glstate_matrix_texture0"},
    {"gl_TextureMatrix1", "glstate_matrix_texture1"},
    {"gl_TextureMatrix2", "glstate_matrix_texture2"},
    {"gl_TextureMatrix3", "glstate_matrix_texture3"},
    {"gl_TextureMatrix4", "glstate_matrix_texture4"},
    {"gl_TextureMatrix5", "glstate_matrix_texture5"},
    {"gl_TextureMatrix6", "glstate_matrix_texture6"},
    {"gl_TextureMatrix7", "glstate_matrix_texture7"},
    {"_glesAlphaTestReference", "_glesAlphaTestReference"},
    {"_glesLightSource[0].diffuse", "orvex_LightColor0"},
    {"_glesLightSource[1].diffuse", "orvex_LightColor1"},
    {"_glesLightSource[2].diffuse", "orvex_LightColor2"},
    {"_glesLightSource[3].diffuse", "orvex_LightColor3"},
    {"_glesLightSource[0].position", "orvex_LightPosition0"},
    {"_glesLightSource[1].position", "orvex_LightPosition1"},
    {"_glesLightSource[2].position", "orvex_LightPosition2"},
    {"_glesLightSource[3].position", "orvex_LightPosition3"},
    {"_glesLightSource[0].spotDirection", "glstate_light0_spotDirection"},
    {"_glesLightSource[1].spotDirection", "glstate_light1_spotDirection"},
    {"_glesLightSource[2].spotDirection", "glstate_light2_spotDirection"},
    {"_glesLightSource[3].spotDirection", "glstate_light3_spotDirection"},
    {"_glesLightSource[0].atten", "orvex_LightAtten0"},
    {"_glesLightSource[1].atten", "orvex_LightAtten1"},
    {"_glesLightSource[2].atten", "orvex_LightAtten2"},
    {"_glesLightSource[3].atten", "orvex_LightAtten3"},
    {"_glesLightModel.ambient", "glstate_lightmodel_ambient"},
    {"_glesFrontMaterial.emission", "_glesFrontMaterial.emission"},
    {"_glesFrontMaterial.ambient", "_glesFrontMaterial.ambient"},
    {"_glesFrontMaterial.diffuse", "_glesFrontMaterial.diffuse"},
    {"_glesFrontMaterial.specular", "_glesFrontMaterial.specular"},
    {"_glesFrontMaterial.shininess", "_glesFrontMaterial.shininess"},
    {"_glesFogColor", "_glesFogColor"},
    {"_glesFogParams", "_glesFogParams"},
    {"_glesFFColor", "_glesFFColor"},
    {"_glesTextureEnvColor0", "_glesTextureEnvColor0"},
    {"_glesTextureEnvColor1", "_glesTextureEnvColor1"},
    {"_glesTextureEnvColor2", "_glesTextureEnvColor2"},
    {"_glesTextureEnvColor3", "_glesTextureEnvColor3"},
    {"_glesTextureEnvColor4", "_glesTextureEnvColor4"},
    {"_glesTextureEnvColor5", "_glesTextureEnvColor5"},
    {"_glesTextureEnvColor6", "_glesTextureEnvColor6"},
    {"_glesTextureEnvColor7", "_glesTextureEnvColor7"},
};
static_assert(std::size(kUniformNames) == 48);

// The source without blank lines, as a driver's line numbers are read
// against it.
void PrintSourceLines(std::string_view source)
{
    size_t begin = 0;
    while (begin < source.size())
    {
        size_t end = source.find('\n', begin);
        if (end == std::string_view::npos)
            end = source.size();
        if (end > begin)
            PrintConsole("%.*s\n", static_cast<int>(end - begin), source.data() + begin);
        begin = end + 1;
    }
}

std::string ReadLog(GLuint object, void(GL_APIENTRY* getLog)(GLuint, GLsizei, GLsizei*, GLchar*))
{
    char log[kInfoLogBytes];
    GLsizei length = 0;
    log[0] = '\0';
    getLog(object, kInfoLogBytes, &length, log);
    length = std::clamp<GLsizei>(length, 0, kInfoLogBytes - 1);
    return std::string(log, static_cast<size_t>(length));
}
} // namespace

int GLSLVectorDimension(GLenum type)
{
    switch (type)
    {
    case GL_FLOAT:
        return 1;
    case GL_FLOAT_VEC2:
        return 2;
    case GL_FLOAT_VEC3:
        return 3;
    case GL_FLOAT_VEC4:
        return 4;
    default:
        return 0;
    }
}

std::string GetShaderInfoLogGLES20(GLuint shader)
{
    return ReadLog(shader, GetGL().GetShaderInfoLog);
}

std::string GetProgramInfoLogGLES20(GLuint program)
{
    return ReadLog(program, GetGL().GetProgramInfoLog);
}

Vector4f FogParamsGLES20(const GfxFogParams& fog)
{
    const float range = fog.end - fog.start;
    const bool linear = fog.mode == kFogLinear && std::fabs(range) > 0.0001f;
    return Vector4f(fog.density * 1.2011224f, fog.density * 1.442695f, linear ? -1.0f / range : 0.0f,
                    linear ? fog.end / range : 0.0f);
}

const char* MapGLSLUniformName(const char* name)
{
    for (const UniformNameMapping& entry : kUniformNames)
    {
        if (std::strcmp(name, entry.glsl) == 0 || std::strcmp(name, entry.builtin) == 0)
            return entry.builtin;
    }
    return nullptr;
}

bool CompileGLSLShader(GLuint shader, const std::string& source)
{
    GLDispatch& gl = GetGL();
    const GLchar* text = source.c_str();
    // The length is passed: a text from a file may hold a NUL GL would stop at.
    const GLint length = static_cast<GLint>(source.size());
    gl.ShaderSource(shader, 1, &text, &length);
    gl.CompileShader(shader);
    GLint compiled = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return true;

    const std::string log = GetShaderInfoLogGLES20(shader);
    if (!log.empty())
    {
        PrintConsole("-------- GLSL source: \n");
        PrintSourceLines(source);
        PrintConsole("-------- GLSL error: %s\n\n", log.c_str());
    }
    GLint type = 0;
    gl.GetShaderiv(shader, GL_SHADER_TYPE, &type);
    ErrorString(FormatString(type == GL_FRAGMENT_SHADER ? "GLES20: failed to compile fragment shader:\n%s\n"
                                                        : "GLES20: failed to compile vertex shader:\n%s\n",
                             source.c_str()));
    return false;
}

GLuint CreateFixedFunctionProgram(GLuint vertexShader, GLuint fragmentShader, BuiltinUniformsGLES20& uniforms)
{
    GLDispatch& gl = GetGL();
    uniforms = BuiltinUniformsGLES20();
    const GLuint program = gl.CreateProgram();
    if (program == 0)
        return 0;
    const int maxAttributes = GetGraphicsCaps().maxVertexAttributes;
    for (const GLSLAttributeGLES20& attribute : kGLSLAttributesGLES20)
    {
        if (attribute.location >= 0 && attribute.location < maxAttributes)
            gl.BindAttribLocation(program, static_cast<GLuint>(attribute.location), attribute.name);
    }
    gl.AttachShader(program, vertexShader);
    gl.AttachShader(program, fragmentShader);
    gl.LinkProgram(program);
    GLint linked = GL_FALSE;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        ErrorString(FormatString("GLES20: failed to link the fixed-function program:\n%s\n",
                                 GetProgramInfoLogGLES20(program).c_str()));
        gl.DeleteProgram(program);
        return 0;
    }

    gl.UseProgram(program);
    for (int unit = 0; unit < 8; ++unit)
    {
        const std::string name = "u_sampler" + std::to_string(unit);
        const GLint location = gl.GetUniformLocation(program, name.c_str());
        if (location != -1)
            gl.Uniform1i(location, unit);
    }

    GLint count = 0;
    gl.GetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        char name[kGLSLUniformNameBytes];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        name[0] = '\0';
        gl.GetActiveUniform(program, static_cast<GLuint>(i), kGLSLUniformNameBytes, &length, &size, &type, name);
        name[std::clamp<GLsizei>(length, 0, kGLSLUniformNameBytes - 1)] = '\0';
        const char* builtin = MapGLSLUniformName(name);
        if (!builtin)
            builtin = name;
        const GLint location = gl.GetUniformLocation(program, name);
        int index = -1;
        if (const int dimension = GLSLVectorDimension(type); dimension != 0)
        {
            if (IsBuiltinVectorParamName(builtin, &index))
                uniforms.vectors.push_back({location, index, dimension});
        }
        else if ((type == GL_FLOAT_MAT3 || type == GL_FLOAT_MAT4) && IsBuiltinMatrixParamName(builtin, &index))
        {
            const uint16_t rows = type == GL_FLOAT_MAT3 ? 3 : 4;
            uniforms.matrices[index] = {location, rows, rows};
        }
    }
    return program;
}

void LoadBuiltinVectors(const BuiltinUniformsGLES20& uniforms, const BuiltinShaderParams& values)
{
    GLDispatch& gl = GetGL();
    for (const BuiltinUniformsGLES20::Vector& vector : uniforms.vectors)
    {
        const float* value = values.GetVectorParam(vector.index).GetPtr();
        switch (vector.dimension)
        {
        case 1:
            gl.Uniform1fv(vector.location, 1, value);
            break;
        case 2:
            gl.Uniform2fv(vector.location, 1, value);
            break;
        case 3:
            gl.Uniform3fv(vector.location, 1, value);
            break;
        default:
            gl.Uniform4fv(vector.location, 1, value);
            break;
        }
    }
}
