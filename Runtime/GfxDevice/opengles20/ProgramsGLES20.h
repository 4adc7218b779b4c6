#pragma once
// GLSL on the OpenGL ES 2.0 device: compiling shader stages with readable
// error logs, the fixed vertex attribute locations, the mapping of the
// names GLSL texts use for fixed-function state onto the engine's built-in
// parameters, and the programs generated for fixed-function passes with
// the built-in uniforms they read.
//
// Shader texts may come from data files: every GL answer is read into
// bounded buffers, and a failed compile or link is logged and reported,
// never fatal. Main thread only, with the context current.

#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLDispatch.h"
#include "Runtime/GfxDevice/GfxDevice.h"

// The attributes a GLSL text may read, at fixed locations: position 0,
// colour 1, normal 2, texture coordinates of unit i at 3 + i. The unused
// name has no location (-1): a text that reads it cannot run.
struct GLSLAttributeGLES20
{
    const char* name;
    int location;
};
extern const GLSLAttributeGLES20 kGLSLAttributesGLES20[12];

// The built-in parameter a GLSL uniform name stands for (its own name when
// it is one already, or the GL built-in it replaces), or null.
const char* MapGLSLUniformName(const char* name);

// Sets, compiles and checks one stage. A failure prints the source and the
// driver's log and returns false.
bool CompileGLSLShader(GLuint shader, const std::string& source);

// A program's built-in uniforms: vectors from the device's built-in block
// and the per-draw matrices.
struct BuiltinUniformsGLES20
{
    struct Vector
    {
        GLint location;
        int index;
        int dimension;
    };
    std::vector<Vector> vectors;
    BuiltinMatrixBinding matrices[kShaderMatCount];
};

// Binds the attribute locations, links the two shaders, points the
// "u_sampler<i>" samplers at unit i and collects the uniforms. 0, with the
// link log printed, on failure.
GLuint CreateFixedFunctionProgram(GLuint vertexShader, GLuint fragmentShader, BuiltinUniformsGLES20& uniforms);

// Loads the program's built-in vectors from the device's block.
void LoadBuiltinVectors(const BuiltinUniformsGLES20& uniforms, const BuiltinShaderParams& values);

// The fog uniform of the device's fog: (density / sqrt(ln 2), density /
// ln 2, then scale and offset of linear fog, 0 for the other modes and for
// an empty range).
Vector4f FogParamsGLES20(const GfxFogParams& fog);

// Uniform names are read into buffers of this size.
constexpr GLsizei kGLSLUniformNameBytes = 1024;
// Components of a float uniform type; 0 for the other types.
int GLSLVectorDimension(GLenum type);

// The info log of a shader or program, at most 4096 bytes.
std::string GetShaderInfoLogGLES20(GLuint shader);
std::string GetProgramInfoLogGLES20(GLuint program);
