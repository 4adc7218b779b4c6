#pragma once
// What the shader system keeps of a device's GPU program: its parameter
// list (vector, matrix and texture parameters by property ID) and whether
// it is usable. Back ends that compile programs derive from GpuProgram; the
// OpenGL ES 1.1 device compiles none.

#include <cstdint>
#include <string>
#include <vector>

class GpuProgramParameters
{
public:
    struct VectorParam
    {
        int32_t name;
        int index;
        int dimension;
    };
    struct MatrixParam
    {
        int32_t name;
        int index;
        int rows;
        int columns;
    };
    struct TextureParam
    {
        int32_t name;
        int unit;
        int dimension;
    };

    void AddVector(int index, int dimension, const std::string& name);
    void AddMatrix(int index, const std::string& name, int rows, int columns);
    void AddTexture(int unit, const std::string& name, int dimension);
    // Ends a group of vector and matrix parameters.
    void FinishGroup() { ++m_GroupCount; }

    // The parameter of a property name ID, null when the program has none.
    const VectorParam* FindVector(int32_t name) const;
    const MatrixParam* FindMatrix(int32_t name) const;

    const std::vector<VectorParam>& GetVectors() const { return m_Vectors; }
    const std::vector<MatrixParam>& GetMatrices() const { return m_Matrices; }
    const std::vector<TextureParam>& GetTextures() const { return m_Textures; }
    int GetTextureParamCount() const { return static_cast<int>(m_Textures.size()); }

private:
    std::vector<VectorParam> m_Vectors;
    std::vector<MatrixParam> m_Matrices;
    std::vector<TextureParam> m_Textures;
    int m_GroupCount = 0;
};

class GpuProgram
{
public:
    virtual ~GpuProgram() = default;
    bool IsSupported() const { return !m_NotSupported; }
    void SetNotSupported() { m_NotSupported = true; }
    GpuProgramParameters& GetParams() { return m_Params; }

private:
    GpuProgramParameters m_Params;
    bool m_NotSupported = false;
};

// Whether the current device can use a program text, by its leading marker:
// renderer kind 4 takes every text; the ARB and "!!GLSL" texts are refused;
// "!!GLES" only on the OpenGL ES 2.0 kinds (8, 10); "!!ATIfs1.0" is refused
// with a console line; the Direct3D and console program texts are refused;
// anything else passes on to the device's compiler.
bool IsProgramSourceSupported(const std::string& source);
