/*
 * Maps built-in shader names to table positions and back, and sets the start values of the
 * parameter block. The name tables are indexed by the header's enum values. At compile time each
 * is merged with its aliases, if it has some, and sorted into a lookup of name and index pairs.
 * The IsBuiltin functions binary search those lookups, while the GetBuiltin functions read the
 * unsorted tables directly.
 */
#include "Runtime/GfxDevice/BuiltinShaderParams.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace
{
// Order matters: a name's position is its enum value, so a new name and its enumerator must go in
// at the same place. A missing name would leave a null at the end, which the compile-time
// conversion to string_view rejects.
constexpr const char* kMatrixNames[kShaderMatCount] = {
    "glstate_matrix_mvp", "glstate_matrix_modelview0", "_Object2World", "glstate_matrix_projection",
    "_World2Object", "glstate_matrix_transpose_modelview0", "glstate_matrix_invtrans_modelview0",
    "glstate_matrix_texture0", "glstate_matrix_texture1", "glstate_matrix_texture2", "glstate_matrix_texture3",
    "glstate_matrix_texture4", "glstate_matrix_texture5", "glstate_matrix_texture6", "glstate_matrix_texture7",
    "_glesNormalMatrix",
};

// The texel sizes start at 63 and follow the texture table's order only for textures 0 to 11:
// "bump" is texture 7 and "bump_TexelSize" is 70. After that the orders differ, as
// "_DitherMaskLOD" is texture 12 but its texel size is 77, not 75.
constexpr const char* kVectorNames[kShaderVecCount] = {
    "orvex_LightColor0", "orvex_LightColor1", "orvex_LightColor2", "orvex_LightColor3",
    "orvex_LightPosition0", "orvex_LightPosition1", "orvex_LightPosition2", "orvex_LightPosition3",
    "glstate_light0_spotDirection", "glstate_light1_spotDirection", "glstate_light2_spotDirection",
    "glstate_light3_spotDirection",
    "orvex_LightAtten0", "orvex_LightAtten1", "orvex_LightAtten2", "orvex_LightAtten3",
    "glstate_lightmodel_ambient",
    "_WorldSpaceLightPos0", "_LightColor0", "_WorldSpaceCameraPos", "_ProjectionParams", "_ScreenParams",
    "_ZBufferParams", "_LightPositionRange",
    "orvex_Ambient", "orvex_LightmapFade",
    "_ShadowOffsets0", "_ShadowOffsets1", "_ShadowOffsets2", "_ShadowOffsets3",
    "_LightShadowData", "orvex_LightShadowBias", "_LightSplitsNear", "_LightSplitsFar",
    "orvex_ShadowSplitSpheres0", "orvex_ShadowSplitSpheres1", "orvex_ShadowSplitSpheres2",
    "orvex_ShadowSplitSpheres3", "orvex_ShadowSplitSqRadii", "orvex_ShadowFadeCenterAndType",
    "orvex_Scale",
    "orvex_SHAr", "orvex_SHAg", "orvex_SHAb", "orvex_SHBr", "orvex_SHBg", "orvex_SHBb", "orvex_SHC",
    "_Time", "_SinTime", "_CosTime", "_PiTime",
    "orvex_4LightPosX0", "orvex_4LightPosY0", "orvex_4LightPosZ0", "orvex_4LightAtten0",
    "orvex_LightmapST",
    "orvex_FogStart", "orvex_FogEnd", "orvex_FogDensity", "orvex_FogColor",
    "orvex_ColorSpaceGrey", "orvex_NPOTScale",
    "white_TexelSize", "black_TexelSize", "red_TexelSize", "gray_TexelSize", "grey_TexelSize",
    "grayscaleRamp_TexelSize", "greyscaleRamp_TexelSize", "bump_TexelSize", "lightmap_TexelSize",
    "orvex_Lightmap_TexelSize", "orvex_LightmapInd_TexelSize", "orvex_LightmapThird_TexelSize",
    "_LightTextureB0_TexelSize", "_GUIClipTexture_TexelSize", "_DitherMaskLOD_TexelSize",
    "orvex_RandomRotation16_TexelSize",
    "_glesFFColor",
    "_glesTextureEnvColor0", "_glesTextureEnvColor1", "_glesTextureEnvColor2", "_glesTextureEnvColor3",
    "_glesTextureEnvColor4", "_glesTextureEnvColor5", "_glesTextureEnvColor6", "_glesTextureEnvColor7",
    "_glesFrontMaterial.emission", "_glesFrontMaterial.ambient", "_glesFrontMaterial.diffuse",
    "_glesFrontMaterial.specular", "_glesFrontMaterial.shininess",
    "_glesAlphaTestReference", "_glesFogColor", "_glesFogParams",
};

constexpr const char* kStoredMatrixNames[kShaderStoredMatCount] = {
    "_WorldToCamera", "_CameraToWorld", "_World2Shadow", "_World2Shadow1", "_World2Shadow2", "_World2Shadow3",
    "orvex_LightmapMatrix", "_Projector", "_ProjectorDistance", "_ProjectorClip", "_GUIClipTextureMatrix",
    "_LightMatrix0",
};

// The gray and grey spellings are separate slots here, not aliases, so setting one leaves the
// other unchanged.
constexpr const char* kTextureNames[kShaderTexCount] = {
    "white", "black", "red", "gray", "grey", "grayscaleRamp", "greyscaleRamp", "bump", "lightmap",
    "orvex_Lightmap", "orvex_LightmapInd", "orvex_LightmapThird", "_DitherMaskLOD", "orvex_RandomRotation16",
};

struct NameIndex
{
    // A view into a string literal, which lives as long as the program, so entries own nothing.
    std::string_view name;
    int index;
};

// Second spellings for vectors that already have a name. They work only from name to index:
// "glstate_light0_diffuse" finds 0, but the name returned for 0 is "orvex_LightColor0". The
// numbers are written out, so they must be changed along with the enum.
constexpr std::array<NameIndex, 12> kVectorAliases = {{
    {"glstate_light0_diffuse", 0},     {"glstate_light1_diffuse", 1},     {"glstate_light2_diffuse", 2},
    {"glstate_light3_diffuse", 3},     {"glstate_light0_position", 4},    {"glstate_light1_position", 5},
    {"glstate_light2_position", 6},    {"glstate_light3_position", 7},    {"glstate_light0_attenuation", 12},
    {"glstate_light1_attenuation", 13}, {"glstate_light2_attenuation", 14}, {"glstate_light3_attenuation", 15},
}};

// The first shadow matrix has two aliases, with and without the 0, and both give index 2.
constexpr std::array<NameIndex, 5> kStoredMatrixAliases = {{
    {"orvex_World2Shadow", 2}, {"orvex_World2Shadow0", 2}, {"orvex_World2Shadow1", 3},
    {"orvex_World2Shadow2", 4}, {"orvex_World2Shadow3", 5},
}};

// Every name and alias of a table as (name, index) pairs in byte order of
// the names, sorted by the compiler.
template <size_t NameCount, size_t AliasCount = 0>
constexpr std::array<NameIndex, NameCount + AliasCount> SortedLookup(
    const char* const (&names)[NameCount], const std::array<NameIndex, AliasCount>& aliases = {})
{
    std::array<NameIndex, NameCount + AliasCount> lookup{};
    for (size_t i = 0; i < NameCount; ++i)
        lookup[i] = {names[i], static_cast<int>(i)};
    for (size_t i = 0; i < AliasCount; ++i)
        lookup[NameCount + i] = aliases[i];
    // Find searches with the same string_view comparison, so the two orders must stay the same or
    // the binary search would miss names.
    std::sort(lookup.begin(), lookup.end(),
              [](const NameIndex& a, const NameIndex& b) { return a.name < b.name; });
    return lookup;
}

constexpr auto kMatrixLookup = SortedLookup(kMatrixNames);
constexpr auto kVectorLookup = SortedLookup(kVectorNames, kVectorAliases);
constexpr auto kStoredMatrixLookup = SortedLookup(kStoredMatrixNames, kStoredMatrixAliases);
constexpr auto kTextureLookup = SortedLookup(kTextureNames);

template <size_t N>
constexpr bool HasNoDuplicates(const std::array<NameIndex, N>& lookup)
{
    // Checking neighbours is enough because sorting puts equal names side by side.
    for (size_t i = 1; i < N; ++i)
        if (lookup[i - 1].name == lookup[i].name)
            return false;
    return true;
}
// Stops the build when a name occurs twice within one lookup. The sort is not stable, so with a
// duplicate it would be unspecified which index a search returns.
static_assert(HasNoDuplicates(kMatrixLookup) && HasNoDuplicates(kVectorLookup) &&
              HasNoDuplicates(kStoredMatrixLookup) && HasNoDuplicates(kTextureLookup));

template <size_t N>
bool Find(const std::array<NameIndex, N>& lookup, const char* name, int* outIndex)
{
    // A null name counts as not found; it must be caught before the string_view is built, which
    // needs a real string.
    if (!name)
        return false;
    const std::string_view key(name);
    // Gives the first entry not less than the key, which need not be a match, hence the equality
    // test below. Searching the vectors for "_Tim" lands on "_Time" and is refused. The 108 vector
    // entries take at most seven comparisons here.
    const auto found = std::lower_bound(lookup.begin(), lookup.end(), key,
                                        [](const NameIndex& entry, std::string_view k) { return entry.name < k; });
    if (found == lookup.end() || found->name != key)
        return false;
    // Written only on success, so a caller's variable keeps its value when the name is unknown.
    if (outIndex)
        *outIndex = found->index;
    return true;
}
} // namespace

const char* GetBuiltinMatrixParamName(int index)
{
    // No range check: the index must be at least 0 and below the table's count.
    return kMatrixNames[index];
}

const char* GetBuiltinVectorParamName(int index)
{
    return kVectorNames[index];
}

const char* GetBuiltinStoredMatrixParamName(int index)
{
    return kStoredMatrixNames[index];
}

const char* GetBuiltinTextureParamName(int index)
{
    return kTextureNames[index];
}

bool IsBuiltinMatrixParamName(const char* name, int* outIndex)
{
    return Find(kMatrixLookup, name, outIndex);
}

bool IsBuiltinVectorParamName(const char* name, int* outIndex)
{
    return Find(kVectorLookup, name, outIndex);
}

bool IsBuiltinStoredMatrixParamName(const char* name, int* outIndex)
{
    return Find(kStoredMatrixLookup, name, outIndex);
}

bool IsBuiltinTextureParamName(const char* name, int* outIndex)
{
    return Find(kTextureLookup, name, outIndex);
}

BuiltinShaderParams::BuiltinShaderParams()
{
    // Only the matrices are cleared by hand; vectors and texture slots start from their own
    // default constructors and initializers.
    for (Matrix4x4f& matrix : m_Matrices)
        for (float& element : matrix.data)
            element = 0.0f;
    // Touches vectors 4 to 7 and only their x, so this must run after the members are constructed,
    // as a constructor body does.
    for (int light = 0; light < 4; ++light)
        m_Vectors[kShaderVecLight0Position + light].x = 1.0f;
}
