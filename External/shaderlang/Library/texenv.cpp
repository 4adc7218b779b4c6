/*
 * Keeps one texture property's binding and coordinate transform, and turns them into the record a
 * texture unit is set from. The binding calls choose an effective texture and join or leave the
 * texture's user list, through which later UV scale and mip bias changes arrive. The transform
 * setters rebuild the stored matrix at once, while the texture's UV scale is multiplied in only
 * when GetMatrix is called. Drawing is two steps: PrepareBinding fills the record, then
 * ApplyBinding sends it to the device.
 */
#include "External/shaderlang/Library/texenv.h"

#include <cmath>
#include <iterator>
#include <string>

#include "External/shaderlang/Library/fastpropertyname.h"
#include "External/shaderlang/Library/parsermodel.h"
#include "External/shaderlang/Library/properties.h"
#include "External/shaderlang/Library/shaderglobals.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Logging/LogAssert.h"

namespace ShaderLang
{
namespace
{
constexpr const char* kDimensionNames[kTexEnvDimCount] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
// Scales and offsets this close to the identity's count as the identity.
constexpr float kIdentityEpsilon = 0.000001f;
// Texture units past this count take a texture but no transform.
constexpr int kTransformUnits = 8;

bool NearlyEqual(float a, float b)
{
    return std::fabs(a - b) <= kIdentityEpsilon;
}

// The effective texture of a default texture name: a built-in name's
// device slot, else the global sheet's environment of that name.
TextureID DefaultTextureFor(int32_t defaultTextureName)
{
    // This also ends the recursion: GetBuiltinTexEnv calls SetTexture, which comes back here, but
    // the built-in environments have no default name.
    if (defaultTextureName == -1)
        return TextureID();
    if (FastPropertyName::IsBuiltin(defaultTextureName))
    {
        if (FastPropertyName::Category(defaultTextureName) != kPropertyNameBuiltinTexture)
            return TextureID();
        const TexEnv* builtin = GetBuiltinTexEnv(FastPropertyName::BuiltinIndex(defaultTextureName));
        return builtin ? builtin->GetEffectiveTextureID() : TextureID();
    }
    const TexEnv* global = GlobalShaderProperties ? GlobalShaderProperties->GetTexEnv(FastPropertyName(defaultTextureName)) : nullptr;
    return global ? global->GetEffectiveTextureID() : TextureID();
}
} // namespace

const char* GetTextureDimensionName(int dimension)
{
    return dimension >= 0 && dimension < kTexEnvDimCount ? kDimensionNames[dimension] : "unknown";
}

TexEnv::TexEnv()
{
    m_UserNode.owner = this;
}

// Only the name of the default texture is recorded. The effective texture stays unset until
// SetTexture or PrepareBinding fills it.
TexEnv::TexEnv(const ParserTexEnv& parsed) : TexEnv()
{
    if (!parsed.defaultTextureName.empty())
        m_DefaultTextureName = FastPropertyName(parsed.defaultTextureName).index;
    if (!parsed.matrixName.empty())
    {
        m_MatrixName = FastPropertyName(parsed.matrixName).index;
        m_IdentityMatrix = false;
    }
    m_TexGen = parsed.texGen;
    m_TextureDimension = parsed.dimension;
    m_PropertyDimension = parsed.dimension;
}

TexEnv::TexEnv(const TexEnv& other)
    : m_TextureDimension(other.m_TextureDimension),
      m_PropertyDimension(other.m_PropertyDimension),
      m_TextureID(other.m_TextureID),
      m_EffectiveTextureID(other.m_EffectiveTextureID),
      m_UVScale(other.m_UVScale),
      m_MipBias(other.m_MipBias),
      m_Matrix(other.m_Matrix),
      m_MatrixName(other.m_MatrixName),
      m_Scale(other.m_Scale),
      m_Offset(other.m_Offset),
      m_RotationCentre(other.m_RotationCentre),
      m_Rotation(other.m_Rotation),
      m_IdentityMatrix(other.m_IdentityMatrix),
      m_TexGen(other.m_TexGen),
      m_DefaultTextureName(other.m_DefaultTextureName)
{
    // The list node must lead back to this copy, not to the source. The texture pointer is taken
    // over only together with list membership, and the owner stays null until SetOwner.
    m_UserNode.owner = this;
    if (other.m_UserNode.IsInList())
        LinkTo(other.m_Texture);
}

// The only place that changes m_Texture, so the pointer and the list membership stay in step.
void TexEnv::LinkTo(BindableTexture* texture)
{
    m_Texture = texture;
    if (texture)
        texture->m_TexEnvUsers.PushBack(m_UserNode);
    else
        m_UserNode.Unlink();
}

void TexEnv::SetTexture(TextureID textureID, int dimension, BindableTexture* texture, Vector4f* scaleOffsetVector)
{
    m_TextureID = textureID;
    m_ScaleOffsetVector = scaleOffsetVector;
    // The default is resolved at this moment. A later change to the global texture of that name
    // does not reach this field until the next SetTexture.
    m_EffectiveTextureID = textureID.IsValid() ? textureID : DefaultTextureFor(m_DefaultTextureName);
    m_TextureDimension = dimension;
    m_UVScale = Vector2f(1.0f, 1.0f);
    m_MipBias = 0.0f;
    // An environment that no longer shows a texture object must not hear
    // of that texture's changes any more.
    LinkTo(texture);
    if (!texture)
        return;
    m_UVScale = Vector2f(texture->GetUVScaleX(), texture->GetUVScaleY());
    m_MipBias = texture->GetMipBias();
    // Checks the object's own dimension, not the dimension argument, against what the property
    // expects.
    CheckTextureDimension(texture->GetDimension(), m_PropertyDimension);
}

void TexEnv::SetTextureFromObject(BindableTexture* texture, Vector4f* texelInfo, int builtinIndex)
{
    if (!texture)
    {
        SetTexture(TextureID(), kTexEnvDimNone, nullptr, nullptr);
        return;
    }
    // SetTexture overwrites the scale-and-offset pointer, so the current one is passed back in to
    // keep it. Unbinding above drops it.
    SetTexture(texture->GetTextureID(), texture->GetDimension(), texture, m_ScaleOffsetVector);
    const Vector4f texel(texture->GetTexelSizeX(), texture->GetTexelSizeY(),
                         static_cast<float>(texture->GetDataWidth()), static_cast<float>(texture->GetDataHeight()));
    if (texelInfo)
        *texelInfo = texel;
    if (builtinIndex >= 0 && builtinIndex < kShaderVecCount && IsGfxDevice())
        GetGfxDevice().GetBuiltinParamValues().SetVectorParam(builtinIndex, texel);
}

void TexEnv::SetTextureID(TextureID textureID, float uvScaleX, float uvScaleY)
{
    // Replaces the effective texture only; m_TextureID and the current dimension keep their last
    // values.
    m_EffectiveTextureID = textureID;
    m_MipBias = 0.0f;
    LinkTo(nullptr);
    m_UVScale = Vector2f(uvScaleX, uvScaleY);
    m_ScaleOffsetVector = nullptr;
}

// The matrix needs no rebuilding here, because GetMatrix reads m_UVScale on each call.
void TexEnv::OnTextureUVScaleChanged(float x, float y)
{
    m_UVScale = Vector2f(x, y);
    if (m_ScaleOffsetVector)
        *m_ScaleOffsetVector = Vector4f(m_Scale.x * x, m_Scale.y * y, m_Offset.x, m_Offset.y);
    NotifyOwner();
}

void TexEnv::OnTextureMipBiasChanged(float bias)
{
    m_MipBias = bias;
    NotifyOwner();
}

void TexEnv::NotifyOwner()
{
    // The sheet itself may have no owner, so both links are tested.
    if (m_Owner && m_Owner->GetOwner())
        m_Owner->GetOwner()->SetPropertiesChanged();
}

void TexEnv::ResetMatrix()
{
    m_MatrixName = -1;
    m_Matrix = Matrix4x4f();
    m_IdentityMatrix = true;
    m_Scale = Vector2f(1.0f, 1.0f);
    m_Offset = Vector2f();
    m_RotationCentre = Vector2f();
    m_Rotation = 0.0f;
}

// The scale, offset and rotation fields are left alone, and a later call to one of their setters
// rebuilds the matrix from them, replacing this one.
void TexEnv::SetMatrix(const Matrix4x4f& matrix)
{
    m_MatrixName = -1;
    m_Matrix = matrix;
    m_IdentityMatrix = false;
}

void TexEnv::SetScale(float x, float y)
{
    // Values near the identity are snapped to exactly 1, but the identity flag is not set back,
    // since the offset or rotation may still differ. ResetMatrix does set it back.
    if (NearlyEqual(x, 1.0f) && NearlyEqual(y, 1.0f))
        m_Scale = Vector2f(1.0f, 1.0f);
    else
    {
        m_Scale = Vector2f(x, y);
        m_IdentityMatrix = false;
    }
    RecomputeMatrix();
}

void TexEnv::SetOffset(float x, float y)
{
    if (NearlyEqual(x, 0.0f) && NearlyEqual(y, 0.0f))
        m_Offset = Vector2f();
    else
    {
        m_Offset = Vector2f(x, y);
        m_IdentityMatrix = false;
    }
    RecomputeMatrix();
}

void TexEnv::SetRotation(float degrees)
{
    m_Rotation = degrees;
    if (std::fabs(degrees) >= kIdentityEpsilon)
        m_IdentityMatrix = false;
    RecomputeMatrix();
}

void TexEnv::SetRotationCentre(float x, float y)
{
    // The identity flag can stay: with scale 1 and no rotation the centre cancels out of the
    // matrix.
    m_RotationCentre = Vector2f(x, y);
    RecomputeMatrix();
}

void TexEnv::SetTransformComponent(int index, float value)
{
    float* const components[] = {&m_Scale.x, &m_Scale.y, &m_Offset.x, &m_Offset.y,
                                 &m_RotationCentre.x, &m_RotationCentre.y, &m_Rotation};
    if (index < 0 || index >= static_cast<int>(std::size(components)))
        return;
    *components[index] = value;
    m_IdentityMatrix = false;
    // The whole matrix every time: writing only the scale and offset
    // elements would keep the sine terms of an earlier rotation.
    RecomputeMatrix();
}

// Elements are stored column by column, with the translation in 12 and 13. The scale is applied
// first, then the rotation. For 90 degrees about (0.5, 0.5) with scale 1 and no offset, c is about
// 0 and s is 1, so the translation is (0, 1) and (u, v) becomes (v, 1 - u).
void TexEnv::RecomputeMatrix()
{
    float c = 1.0f;
    float s = 0.0f;
    if (m_Rotation != 0.0f)
    {
        const float angle = m_Rotation / 360.0f * 2.0f * 3.1415927f;
        c = std::cos(angle);
        s = std::sin(angle);
    }
    const float sx = m_Scale.x, sy = m_Scale.y;
    const float cx = m_RotationCentre.x, cy = m_RotationCentre.y;
    float* m = m_Matrix.data;
    for (int i = 0; i < 16; ++i)
        m[i] = 0.0f;
    m[0] = c * sx;
    m[1] = -s * sx;
    m[4] = s * sy;
    m[5] = c * sy;
    m[10] = 1.0f;
    // Chosen so that the rotation centre lands on itself plus the offset, whatever the scale and
    // rotation.
    m[12] = cx + m_Offset.x - cx * c * sx - s * sy * cy;
    m[13] = cy + m_Offset.y + cx * s * sx - cy * c * sy;
    m[15] = 1.0f;
}

void TexEnv::GetMatrix(const PropertySheet* sheet, Matrix4x4f& matrix, bool& identity) const
{
    if (m_MatrixName != -1)
    {
        matrix = GetMatrixProperty(sheet, m_MatrixName);
        identity = false;
    }
    else
    {
        matrix = m_Matrix;
        identity = m_IdentityMatrix;
    }
    // Scales the first two rows, translation included, so the UV scale acts on the finished
    // coordinates: an offset of 0.25 with a UV scale of 0.5 ends as 0.125.
    if (m_UVScale.x != 1.0f || m_UVScale.y != 1.0f)
    {
        for (int column = 0; column < 4; ++column)
        {
            matrix.data[column * 4 + 0] *= m_UVScale.x;
            matrix.data[column * 4 + 1] *= m_UVScale.y;
        }
        identity = false;
    }
}

void TexEnv::PrepareBinding(int32_t propertyName, const PropertySheet* sheet, TexEnvBinding& binding)
{
    binding = TexEnvBinding();
    if (!m_EffectiveTextureID.IsValid())
    {
        // The default is stored in the environment, not just in the binding, and stays until
        // another texture is bound. It is chosen by the expected dimension, while the current
        // dimension changes only from 0 or 5, to 2; a 4 remains 4.
        m_EffectiveTextureID = GetDefaultTextureID(m_PropertyDimension);
        if (m_TextureDimension == kTexEnvDimNone || m_TextureDimension == kTexEnvDimAny)
            m_TextureDimension = kTexEnvDim2D;
    }
    binding.textureID = m_EffectiveTextureID;
    binding.propertyName = propertyName;
    binding.mipBias = m_MipBias;
    // Dimension 4 with coordinate generation 1 packs to 4 + 16 = 20.
    binding.dimensionAndTexGen = static_cast<uint8_t>((m_TextureDimension & 0xF) | ((m_TexGen & 0xF) << 4));
    bool identity = true;
    GetMatrix(sheet, binding.matrix, identity);
    binding.flags = identity ? 1 : 0;
}

void TexEnv::ApplyBinding(int unit, const TexEnvBinding& binding)
{
    GfxDevice& device = GetGfxDevice();
    const TextureDimension dimension = static_cast<TextureDimension>(binding.GetDimension());
    device.SetTexture(unit, binding.textureID, dimension);
    // Units 0 to 7 get a transform; from unit 8 on only the texture and the mip bias are set.
    if (unit < kTransformUnits)
        device.SetTextureTransform(unit, dimension, static_cast<TexGenMode>(binding.GetTexGen()), binding.IsIdentity(),
                                   binding.matrix.data);
    device.SetTextureMipBias(unit, binding.mipBias);
}

// A cubemap given to a 2D property logs "Error assigning cubemap texture to 2D texture property:
// Dimensions must match". It only reports, so callers carry on with the binding.
void TexEnv::CheckTextureDimension(int textureDimension, int propertyDimension)
{
    if (propertyDimension == kTexEnvDimAny || textureDimension == propertyDimension)
        return;
    const std::string message = std::string("Error assigning ") + GetTextureDimensionName(textureDimension) +
                                " texture to " + GetTextureDimensionName(propertyDimension) +
                                " texture property: Dimensions must match";
    ErrorString(message.c_str());
}

// Only 3D and cube textures depend on the device's capabilities; any other number, even one
// outside the enum, gives true.
bool TexEnv::IsTextureDimensionSupported(int dimension)
{
    if (dimension == kTexEnvDim3D)
        return GetGraphicsCaps().has3DTextures;
    if (dimension == kTexEnvDimCube)
        return GetGraphicsCaps().hasCubeMaps;
    return true;
}
} // namespace ShaderLang
