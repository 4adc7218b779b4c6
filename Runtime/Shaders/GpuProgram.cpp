/*
 * Records a program's parameters under property name IDs, and decides from the leading marker of a
 * program text whether the current device takes it. Names become IDs when they are added, so
 * lookups compare integers only.
 */
#include "Runtime/Shaders/GpuProgram.h"

#include <string_view>

#include "External/shaderlang/Library/fastpropertyname.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Logging/LogAssert.h"

void GpuProgramParameters::AddVector(int index, int dimension, const std::string& name)
{
    m_Vectors.push_back({FastPropertyName(name).index, index, dimension});
}

void GpuProgramParameters::AddMatrix(int index, const std::string& name, int rows, int columns)
{
    m_Matrices.push_back({FastPropertyName(name).index, index, rows, columns});
}

void GpuProgramParameters::AddTexture(int unit, const std::string& name, int dimension)
{
    m_Textures.push_back({FastPropertyName(name).index, unit, dimension});
}

namespace
{
// A program has a handful of parameters: a walk beats keeping an index.
template <class Param>
const Param* FindParam(const std::vector<Param>& params, int32_t name)
{
    // With duplicate names the parameter added first is found. The pointer goes into the vector,
    // so adding another parameter of that kind may invalidate it.
    for (const Param& param : params)
    {
        if (param.name == name)
            return &param;
    }
    return nullptr;
}
} // namespace

const GpuProgramParameters::VectorParam* GpuProgramParameters::FindVector(int32_t name) const
{
    return FindParam(m_Vectors, name);
}

const GpuProgramParameters::MatrixParam* GpuProgramParameters::FindMatrix(int32_t name) const
{
    return FindParam(m_Matrices, name);
}

namespace
{
constexpr const char* kRefusedPrefixes[] = {
    "!!ARBvp1.0", "3.0-!!ARBvp1.0", "!!ARBfp1.0", "3.0-!!ARBfp1.0", "!!GLSL", "vs_1_1",  "vs_2_0",
    "vs_3_0",     "ps_2_0",         "ps_3_0",     "vs_dx11",        "ps_dx11", "vs_360", "ps_360",
    "sce_vp_rsx", "sce_fp_rsx",     "agal_vs",    "agal_ps",
};

bool StartsWith(std::string_view text, std::string_view prefix)
{
    // substr stops at the end of the text, so a text shorter than the prefix, or an empty one,
    // simply compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}
} // namespace

bool IsProgramSourceSupported(const std::string& source)
{
    // Without a device the null renderer kind stands in, so the check can run before a device
    // exists.
    const int renderer = IsGfxDevice() ? GetGfxDevice().GetRenderer() : kGfxRendererNull;
    // This has to precede the prefix tests, or this renderer would lose the texts they refuse.
    if (renderer == 4)
        return true;
    for (const char* prefix : kRefusedPrefixes)
    {
        if (StartsWith(source, prefix))
            return false;
    }
    if (StartsWith(source, "!!GLES"))
        return renderer == kGfxRendererOpenGLES20 || renderer == 10;
    if (StartsWith(source, "!!ATIfs1.0"))
    {
        PrintConsole("@TODO: found ATIfs1.0 shader; those are not supported anymore\n");
        return false;
    }
    return true;
}
