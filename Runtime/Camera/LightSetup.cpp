// Light records into built-in shader values: the spherical harmonics, the
// forward base pass (harmonics, four vertex lights, the main light) and one
// additive per-pixel light.

#include <algorithm>
#include <cmath>

#include "External/shaderlang/Library/fastpropertyname.h"
#include "External/shaderlang/Library/properties.h"
#include "External/shaderlang/Library/shaderglobals.h"
#include "External/shaderlang/Library/shaderkeywords.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "math/MatrixKernels.h"

namespace
{
constexpr int kVertexLightOnKeyword = 16;

// The direction towards a directional light: its local -z in the world.
Vector3f TowardsLight(const Light& light)
{
    return -light.GetWorldDirection();
}
} // namespace

void AddLightToSphericalHarmonics(const TransformInfo& object, const Light& light, float sh[kSHCoefficientCount],
                                  float weight)
{
    const Vector3f centre = object.worldAABB.m_Center;
    Vector3f n;
    // The colour is converted before the intensity is applied, so the intensity scales the
    // converted value linearly.
    const ColorRGBAf color = Orvex::GammaToActiveColorSpace(light.GetColor());
    float intensity = light.GetIntensity();
    if (light.GetType() == kLightDirectional)
        n = TowardsLight(light);
    else
    {
        // One direction, seen from the object's centre, stands for the whole object.
        n = NormalizeSafe(light.GetWorldPosition() - centre);
        const float range2 = light.GetRange() * light.GetRange();
        // Dividing by the inverse scale gives the squared half diagonal in world units: extents of
        // 1 with an inverse scale of 0.5 become 2 each, so h is 12.
        const float h = SqrMagnitude(object.localAABB.m_Extent / object.invScale);
        const float m = SqrMagnitude(centre - light.GetWorldPosition());
        // A light inside a large object reaches only part of it.
        if (h > range2)
            intensity *= range2 / h;
        // The distance is taken as no less than the object's half diagonal, so a light at the
        // centre of a large object does not count as touching all of it. With h = 12 and range 2
        // the intensity drops to a third and is then attenuated as at squared distance 12.
        intensity *= LightAttenuation(light, std::max(h, m));
    }
    // The weight enters linearly, which lets a fading light leave exactly its remaining share
    // here.
    const float k = 2.0f * weight * 2.956793f;
    const float x = n.x, y = n.y, z = n.z;
    // The minus signs on entries 1, 3, 5 and 7 pair with those in SetSphericalHarmonicsConstants,
    // so both tables must change together. A light straight above gives entry 1 the value -0.4886,
    // which the factor -0.3257 there turns into about +0.159 for upward normals.
    const float basis[9] = {
        0.2820948f,         -0.48860252f * y,      0.48860252f * z,
        -0.48860252f * x,   1.0925485f * x * y,    -1.0925485f * y * z,
        0.9461747f * (z * z - 1.0f / 3.0f), -1.0925485f * x * z, 0.54627424f * (x * x - y * y),
    };
    for (int j = 0; j < 9; ++j)
    {
        // Adds to what is there, so the caller must initialise the coefficients, and the order of
        // lights does not matter beyond rounding.
        const float s = basis[j] * intensity * k;
        sh[j * 3 + 0] += s * color.r;
        sh[j * 3 + 1] += s * color.g;
        sh[j * 3 + 2] += s * color.b;
    }
}

void SetSphericalHarmonicsConstants(const float sh[kSHCoefficientCount])
{
    BuiltinShaderParams& params = GetGfxDevice().GetBuiltinParamValues();
    const auto L = [sh](int j, int c) { return sh[j * 3 + c]; };
    for (int c = 0; c < 3; ++c)
    {
        // Adding the channel to the index relies on the red, green and blue parameters being
        // consecutive. The last component also takes the constant part of entry 6: its basis holds
        // z² - 1/3, and 0.07884789 is a third of the 0.23654369 used for z² below.
        params.SetVectorParam(kShaderVecSHAr + c, Vector4f(-0.32573497f * L(3, c), -0.32573497f * L(1, c),
                                                           0.32573497f * L(2, c),
                                                           0.28209478f * L(0, c) - 0.07884789f * L(6, c)));
        // The components belong to the products xy, yz, zz and xz of the normal, in that order.
        params.SetVectorParam(kShaderVecSHBr + c, Vector4f(0.2731371f * L(4, c), -0.2731371f * L(5, c),
                                                           0.23654369f * L(6, c), -0.2731371f * L(7, c)));
    }
    // One coefficient per channel remains, the x² - y² term, so the three channels share a single
    // vector.
    params.SetVectorParam(kShaderVecSHC,
                          Vector4f(0.13656855f * L(8, 0), 0.13656855f * L(8, 1), 0.13656855f * L(8, 2), 1.0f));
}

void SetupLightMatrix(const Light& light)
{
    const Matrix4x4f& w = light.GetWorldToLocalMatrix();
    Matrix4x4f result;
    switch (light.GetLightMatrixMode())
    {
    case 1:
    {
        // Light space divided by the range: a point at the very edge of the range ends up at
        // length 1.
        const float s = 1.0f / light.GetRange();
        MultiplyMatrices4x4(Matrix4x4f::MakeScale(Vector3f(s, s, s)), w, result);
        break;
    }
    case 2:
    {
        const float s = 1.0f / light.GetCookieSize();
        Matrix4x4f scaled;
        // The cookie spans 0 to 1 across its size and depth is flattened. With size 10, local x
        // from -5 to 5 is scaled to -0.5 to 0.5, and the translation then moves it to 0 to 1.
        MultiplyMatrices4x4(Matrix4x4f::MakeScale(Vector3f(s, s, 0.0f)), w, scaled);
        MultiplyMatrices4x4(Matrix4x4f::MakeTranslation(Vector3f(0.5f, 0.5f, 0.0f)), scaled, result);
        break;
    }
    case 0:
    {
        const float s = 1.0f / light.GetRange();
        Matrix4x4f projection = Matrix4x4f::MakeIdentity();
        // Makes w equal to 2z / cotangent, so that after the division by w the cone's edge lies at
        // 0.5 from the axis. With cotangent 1, a point at x = 3, z = 3 gives 3 / 6.
        projection.Get(3, 2) = 2.0f / light.GetSpotCotangent();
        // Clears the identity's 1, which would otherwise add a constant to w.
        projection.Get(3, 3) = 0.0f;
        Matrix4x4f scaled;
        MultiplyMatrices4x4(Matrix4x4f::MakeScale(Vector3f(s, s, s)), w, scaled);
        MultiplyMatrices4x4(projection, scaled, result);
        break;
    }
    // Returning here keeps the unset result from being stored; the matrix of the previous light
    // remains in place.
    default: return;
    }
    GetGfxDevice().GetBuiltinParamValues().SetMatrixParam(kShaderStoredMatLightMatrix, result);
}

void SetLightKeyword(const Light& light)
{
    ShaderKeywordMask mask = ShaderLang::GetGlobalKeywordMask();
    // Light keywords exclude one another, so the whole group is cleared before one is set. Other
    // global keywords pass through untouched.
    for (int keyword = 0; keyword < kLightKeywordCount; ++keyword)
        mask &= ~ShaderKeyword::MaskOf(keyword);
    ShaderLang::SetGlobalKeywordMask(mask | ShaderKeyword::MaskOf(light.GetLightKeyword()));
}

void SetLightColorAndTexture(const Light& light, float scale)
{
    const ColorRGBAf& c = light.GetFinalColor();
    // Alpha is scaled together with the colour, so a fade reaches shaders that read either.
    GetGfxDevice().GetBuiltinParamValues().SetVectorParam(kShaderVecLightColor0,
                                                          Vector4f(c.r * scale, c.g * scale, c.b * scale, c.a * scale));
    // A light without an attenuation texture leaves the property as it was.
    if (Texture* texture = light.GetAttenuationTexture(); texture && ShaderLang::GlobalShaderProperties)
        ShaderLang::GlobalShaderProperties->SetTexture(FastPropertyName("_LightTexture0"), texture);
}

void SetupForwardBaseLights(const ForwardLightRecord& record)
{
    SetSphericalHarmonicsConstants(record.sh);
    BuiltinShaderParams& params = GetGfxDevice().GetBuiltinParamValues();
    // Pixel lights come first in the block, so their count has to be skipped: with 2 pixel lights
    // the vertex lights start at entry 2.
    Light* const* vertexLights = record.GetLights() + record.pixelLightCount;
    // Unused slots keep an attenuation factor of 1 and a black colour, so they add no light.
    Vector4f x(0, 0, 0, 0), y(0, 0, 0, 0), z(0, 0, 0, 0), atten(1, 1, 1, 1);
    for (int j = 0; j < kMaxForwardVertexLights; ++j)
    {
        Vector4f color(0, 0, 0, 0);
        if (j < record.vertexLightCount)
        {
            const Light& light = *vertexLights[j];
            const Vector3f& p = light.GetWorldPosition();
            x[j] = p.x;
            y[j] = p.y;
            z[j] = p.z;
            // The constant part of LightAttenuation's curve, leaving the squared distance to the
            // shader. Range 5 gives 1.
            atten[j] = 25.0f / (light.GetRange() * light.GetRange());
            const ColorRGBAf c = Orvex::GammaToActiveColorSpace(light.GetColor());
            float scale = light.GetIntensity() * 2.0f;
            // The last pixel light's copy has what its own pass leaves.
            if (j == 0 && record.lastPixelLightFade != 1.0f)
                scale *= 1.0f - record.lastPixelLightFade;
            else if (j == record.vertexLightCount - 1)
                scale *= record.lastVertexLightFade;
            color = Vector4f(c.r * scale, c.g * scale, c.b * scale, c.a * scale);
        }
        // Written for all four slots, used or not, so that no colour survives from the previous
        // object.
        params.SetVectorParam(kShaderVecLight0Diffuse + j, color);
    }
    // Positions can stay stale without vertex lights, since all colours are then black and the
    // keyword below is off.
    if (record.vertexLightCount > 0)
    {
        params.SetVectorParam(kShaderVec4LightPosX0, x);
        params.SetVectorParam(kShaderVec4LightPosY0, y);
        params.SetVectorParam(kShaderVec4LightPosZ0, z);
        params.SetVectorParam(kShaderVec4LightAtten0, atten);
    }
    ShaderLang::SetGlobalKeyword(kVertexLightOnKeyword, record.vertexLightCount > 0);
    if (!record.mainLight)
    {
        // A black colour is enough to cancel the main light; its direction, matrix and keyword are
        // left as they were.
        params.SetVectorParam(kShaderVecLightColor0, Vector4f(0, 0, 0, 0));
        return;
    }
    const Light& main = *record.mainLight;
    const Vector3f towards = TowardsLight(main);
    // A w of 0 marks a direction, while SetupForwardAddLight passes 1 with a position.
    params.SetVectorParam(kShaderVecWorldSpaceLightPos0, Vector4f(towards.x, towards.y, towards.z, 0.0f));
    SetupLightMatrix(main);
    SetLightKeyword(main);
    SetLightColorAndTexture(main, 1.0f);
}

void SetupForwardAddLight(const Light& light, float fade)
{
    Vector4f position;
    if (light.GetType() == kLightDirectional)
    {
        const Vector3f towards = TowardsLight(light);
        position = Vector4f(towards.x, towards.y, towards.z, 0.0f);
    }
    else
    {
        const Vector3f& p = light.GetWorldPosition();
        position = Vector4f(p.x, p.y, p.z, 1.0f);
    }
    // Position, matrix, keyword and colour go to the same slots the base pass uses for its main
    // light, so this call replaces those values and the base pass has to set them again.
    GetGfxDevice().GetBuiltinParamValues().SetVectorParam(kShaderVecWorldSpaceLightPos0, position);
    SetupLightMatrix(light);
    SetLightKeyword(light);
    SetLightColorAndTexture(light, fade);
}
