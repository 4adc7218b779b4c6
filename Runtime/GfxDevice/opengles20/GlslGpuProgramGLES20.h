#pragma once
// A material's GLSL ES program on the OpenGL ES 2.0 device: the text of
// the shader file (after its "!!GLES" marker) split into its vertex and
// fragment blocks, compiled and linked, with its uniforms collected into
// the sub-program's parameter records. Fog variants (modes 1 to 3) are the
// texts patched for fog (GLSLFogPatch.h), built on first use; one that
// cannot be built falls back to the unfogged program for good.
//
// The text comes from a data file: a build failure is logged with the
// driver's words and leaves the program unsupported, never a crash.

#include <array>
#include <string>

#include "Runtime/GfxDevice/GLDispatch.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/GpuProgram.h"

class SubProgram;
class ShaderErrors;

// The vertex and fragment blocks of a program text ("#ifdef VERTEX" …
// matching "#endif", the same for FRAGMENT), each behind the text outside
// both. A missing or unterminated block is empty.
struct GLSLStagesGLES20
{
    std::string vertex;
    std::string fragment;
};
GLSLStagesGLES20 SplitGLSLProgramText(const std::string& text);

class GlslGpuProgramGLES20 : public GpuProgram
{
public:
    static constexpr int kVariantCount = 4;
    // Texts longer than this are refused unread.
    static constexpr size_t kMaxTextBytes = 1 << 20;

    struct Variant
    {
        GLuint program = 0;
        GLuint vertexShader = 0;
        GLuint fragmentShader = 0;
        GLint fogColorLocation = -1;
        GLint fogParamsLocation = -1;
        bool failed = false;
        BuiltinMatrixBinding matrices[kShaderMatCount];
    };

    GlslGpuProgramGLES20(SubProgram& owner, const std::string& text);
    ~GlslGpuProgramGLES20() override;

    // The variant for a fog mode, built on first use; variant 0 when that
    // one cannot be built. Null when the program has no GL program.
    const Variant* GetVariant(int fogMode);
    // A text that did not build: the device draws the error program for it.
    // An empty text is not broken, it has nothing to run.
    bool IsBroken() const { return !m_Empty && (m_Variants[0].failed || !m_Variants[0].program); }
    GpuProgramParameters& GetParamsOfVariant(int index);
    int GetVariantIndex(const Variant* variant) const { return static_cast<int>(variant - m_Variants.data()); }

private:
    bool BuildVariant0(const std::string& text);
    bool BuildFogVariant(int fogMode);
    bool CompileStages(Variant& variant, const std::string& vertex, const std::string& fragment);
    bool BindAttributes(GLuint program, const std::string& vertex);
    bool Link(Variant& variant);
    bool CollectUniforms(Variant& variant, GpuProgramParameters& params);

    SubProgram& m_Owner;
    std::string m_VertexText;
    std::string m_FragmentText;
    bool m_Empty = false;
    std::array<Variant, kVariantCount> m_Variants;
};

// "!!GLES" texts become programs; the other kinds are refused as the
// shader system expects (with its messages for the empty and unknown ones).
GpuProgram* CreateGpuProgramGLES20(SubProgram* subProgram, const std::string& source, ShaderErrors& errors);

// Loads a variant's vectors and binds its textures from the property sheet.
void ApplyGpuProgramUniformsGLES20(GfxDevice& device, GlslGpuProgramGLES20& program,
                                   const GlslGpuProgramGLES20::Variant& variant,
                                   const ShaderLang::PropertySheet* sheet);
