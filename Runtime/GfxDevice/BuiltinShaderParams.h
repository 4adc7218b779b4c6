#pragma once
// The engine-supplied shader values under their fixed names: matrices the
// device derives per draw, stored vectors and matrices, and the built-in
// texture slots; the name lookups; and the block of values every device
// holds (the render loops, lights and render settings write it, the shader
// property system reads it).
//
// The shader property system gives a built-in name the ID of its index with
// the top two bits 01 (vectors), 10 (stored matrices) or 11 (textures), so a
// property sheet addresses this block directly.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "math/Matrix4x4.h"
#include "math/Vector4.h"

// Derived from the transform state for each draw; never stored.
enum BuiltinShaderMatrixParam
{
    kShaderMatMVP = 0,
    kShaderMatMV = 1,
    kShaderMatM = 2,
    kShaderMatP = 3,
    kShaderMatInvM = 4,
    kShaderMatTransMV = 5,
    kShaderMatInvTransMV = 6,
    kShaderMatTexture0 = 7, // to kShaderMatTexture0 + 7
    kShaderMatNormalMatrix = 15,
    kShaderMatCount = 16,
};

enum BuiltinShaderVectorParam
{
    kShaderVecLight0Diffuse = 0, // lights 0 to 3
    kShaderVecLight0Position = 4,
    kShaderVecLight0SpotDirection = 8,
    kShaderVecLight0Atten = 12,
    kShaderVecLightModelAmbient = 16,
    kShaderVecWorldSpaceLightPos0 = 17,
    kShaderVecLightColor0 = 18,
    kShaderVecWorldSpaceCameraPos = 19,
    kShaderVecProjectionParams = 20,
    kShaderVecScreenParams = 21,
    kShaderVecZBufferParams = 22,
    kShaderVecLightPositionRange = 23,
    kShaderVecAmbient = 24,
    kShaderVecLightmapFade = 25,
    kShaderVecShadowOffset0 = 26, // offsets 0 to 3
    kShaderVecLightShadowData = 30,
    kShaderVecLightShadowBias = 31,
    kShaderVecLightSplitsNear = 32,
    kShaderVecLightSplitsFar = 33,
    kShaderVecShadowSplitSpheres0 = 34, // spheres 0 to 3
    kShaderVecShadowSplitSqRadii = 38,
    kShaderVecShadowFadeCenterAndType = 39,
    kShaderVecScale = 40,
    kShaderVecSHAr = 41,
    kShaderVecSHAg = 42,
    kShaderVecSHAb = 43,
    kShaderVecSHBr = 44,
    kShaderVecSHBg = 45,
    kShaderVecSHBb = 46,
    kShaderVecSHC = 47,
    kShaderVecTime = 48,
    kShaderVecSinTime = 49,
    kShaderVecCosTime = 50,
    kShaderVecPiTime = 51,
    kShaderVec4LightPosX0 = 52,
    kShaderVec4LightPosY0 = 53,
    kShaderVec4LightPosZ0 = 54,
    kShaderVec4LightAtten0 = 55,
    kShaderVecLightmapST = 56,
    kShaderVecFogStart = 57,
    kShaderVecFogEnd = 58,
    kShaderVecFogDensity = 59,
    kShaderVecFogColor = 60,
    kShaderVecColorSpaceGrey = 61,
    kShaderVecNPOTScale = 62,
    kShaderVecBuiltinTexelSizeFirst = 63, // 16 texel sizes, 63 to 78
    kShaderVecFFColor = 79,
    kShaderVecFFTextureEnvColor0 = 80, // units 0 to 7
    kShaderVecFFMatEmission = 88,
    kShaderVecFFMatAmbient = 89,
    kShaderVecFFMatDiffuse = 90,
    kShaderVecFFMatSpecular = 91,
    kShaderVecFFMatShininess = 92,
    kShaderVecFFAlphaTestRef = 93,
    kShaderVecFFFogColor = 94,
    kShaderVecFFFogParams = 95,
    kShaderVecCount = 96,
};

enum BuiltinShaderStoredMatrixParam
{
    kShaderStoredMatWorldToCamera = 0,
    kShaderStoredMatCameraToWorld = 1,
    kShaderStoredMatWorldToShadow = 2, // cascades 0 to 3
    kShaderStoredMatLightmapMatrix = 6,
    kShaderStoredMatProjector = 7,
    kShaderStoredMatProjectorDistance = 8,
    kShaderStoredMatProjectorClip = 9,
    kShaderStoredMatGUIClipTexture = 10,
    kShaderStoredMatLightMatrix = 11,
    kShaderStoredMatCount = 12,
};

enum BuiltinShaderTextureParam
{
    kShaderTexWhite = 0,
    kShaderTexBlack = 1,
    kShaderTexRed = 2,
    kShaderTexGray = 3,
    kShaderTexGrey = 4,
    kShaderTexGrayscaleRamp = 5,
    kShaderTexGreyscaleRamp = 6,
    kShaderTexBump = 7,
    kShaderTexLightmap = 8,
    kShaderTexOrvexLightmap = 9,
    kShaderTexOrvexLightmapInd = 10,
    kShaderTexOrvexLightmapThird = 11,
    kShaderTexDitherMaskLOD = 12,
    kShaderTexRandomRotation16 = 13,
    kShaderTexCount = 14,
};

// The name at a position of each table; callers pass valid indices.
const char* GetBuiltinMatrixParamName(int index);
const char* GetBuiltinVectorParamName(int index);
const char* GetBuiltinStoredMatrixParamName(int index);
const char* GetBuiltinTextureParamName(int index);

// True, with the index when outIndex is given, when the name equals a name
// or an alias of that table (exact and case-sensitive). The tables are
// sorted when the program is compiled, so any thread may look up at any time.
bool IsBuiltinMatrixParamName(const char* name, int* outIndex = nullptr);
bool IsBuiltinVectorParamName(const char* name, int* outIndex = nullptr);
bool IsBuiltinStoredMatrixParamName(const char* name, int* outIndex = nullptr);
bool IsBuiltinTextureParamName(const char* name, int* outIndex = nullptr);

// A built-in texture slot: which texture a shader asking for the built-in
// name samples.
struct BuiltinTextureSlot
{
    TextureID texture;
    TextureDimension dimension = kTexDim2D;
};

// The value block. Everything starts zero except the x of the four light
// positions, which is 1.
class BuiltinShaderParams
{
public:
    BuiltinShaderParams();

    const Vector4f& GetVectorParam(int index) const { return m_Vectors[index]; }
    // Property sheets keep the address of a built-in "_ST" or "_TexelSize"
    // vector, so assigning a texture writes the device's record directly.
    Vector4f& GetWritableVectorParam(int index) { return m_Vectors[index]; }
    void SetVectorParam(int index, const Vector4f& value) { m_Vectors[index] = value; }
    const Matrix4x4f& GetMatrixParam(int index) const { return m_Matrices[index]; }
    void SetMatrixParam(int index, const Matrix4x4f& value) { m_Matrices[index] = value; }
    const BuiltinTextureSlot& GetTextureParam(int index) const { return m_Textures[index]; }
    void SetTextureParam(int index, const BuiltinTextureSlot& slot) { m_Textures[index] = slot; }

private:
    Vector4f m_Vectors[kShaderVecCount];
    Matrix4x4f m_Matrices[kShaderStoredMatCount];
    BuiltinTextureSlot m_Textures[kShaderTexCount];
};
