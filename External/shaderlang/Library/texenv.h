#pragma once
// Texture environments: the runtime value of one texture property. Which
// texture is bound (its device ID), the dimension it has and the one the
// property expects, the texture-coordinate transform (scale, offset and a
// rotation about a centre, or a matrix property), coordinate generation and
// the mip bias. Property sheets own one per texture property. When a pass
// draws, each texture stage's environment fills a TexEnvBinding that is
// applied to a texture unit.
//
// While an environment shows a texture object it is in that texture's user
// list, so the texture's UV scale and mip bias changes reach it; it leaves
// the list when it binds something else or dies.
//
// Main thread only.

#include <cstdint>

#include "External/shaderlang/Library/bindabletexture.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "math/Matrix4x4.h"
#include "math/Vector2.h"
#include "math/Vector4.h"

namespace ShaderLang
{
class PropertySheet;
struct ParserTexEnv;

// Texture dimensions as the shader language numbers them.
enum TexEnvDimension
{
    kTexEnvDimNone = 0,
    kTexEnvDim1D = 1,
    kTexEnvDim2D = 2,
    kTexEnvDim3D = 3,
    kTexEnvDimCube = 4,
    kTexEnvDimAny = 5,
    kTexEnvDimCount = 6,
};

// "NONE", "1D", "2D", "3D", "cubemap", "any"; "unknown" outside them.
const char* GetTextureDimensionName(int dimension);

// What one texture unit receives.
struct TexEnvBinding
{
    TextureID textureID;
    int32_t propertyName = -1;
    float mipBias = 0.0f;
    // Dimension in the low four bits, coordinate generation in the high four.
    uint8_t dimensionAndTexGen = 0;
    // Bit 0: the matrix is the identity and can be skipped.
    uint8_t flags = 0;
    Matrix4x4f matrix;

    int GetDimension() const { return dimensionAndTexGen & 0xF; }
    int GetTexGen() const { return dimensionAndTexGen >> 4; }
    bool IsIdentity() const { return flags & 1; }
};

class TexEnv
{
public:
    TexEnv();
    // From a parsed texture property: its default texture, matrix property,
    // coordinate generation and dimension.
    explicit TexEnv(const ParserTexEnv& parsed);
    // Everything but the owner and the scale-and-offset vector; a copy of an
    // environment in a texture's user list joins that list.
    TexEnv(const TexEnv& other);
    TexEnv& operator=(const TexEnv&) = delete;

    // Binds a texture by device ID and dimension. texture, when given, is
    // the texture object: its UV scale and mip bias are taken, the
    // environment joins its user list, and a dimension the property does not
    // accept is reported (the binding stands). scaleOffsetVector (may be
    // null) is the property's "_ST" vector this environment keeps current.
    void SetTexture(TextureID textureID, int dimension, BindableTexture* texture, Vector4f* scaleOffsetVector);
    // Binds the texture object (null unbinds). texelInfo, when given,
    // receives (texel width, texel height, width, height); builtinIndex, when
    // not -1, names the device's built-in vector that receives them too.
    void SetTextureFromObject(BindableTexture* texture, Vector4f* texelInfo, int builtinIndex);
    // A raw device texture with no texture object (GUI drawing).
    void SetTextureID(TextureID textureID, float uvScaleX, float uvScaleY);
    void SetTexGen(int mode) { m_TexGen = mode; }

    // From the bound texture's user list.
    void OnTextureUVScaleChanged(float x, float y);
    void OnTextureMipBiasChanged(float bias);

    // The coordinate transform.
    void ResetMatrix();
    void SetMatrix(const Matrix4x4f& matrix);
    void SetScale(float x, float y);
    void SetOffset(float x, float y);
    void SetRotation(float degrees);
    void SetRotationCentre(float x, float y);
    // 0, 1 scale x, y; 2, 3 offset x, y; 4, 5 rotation centre x, y; 6 rotation.
    void SetTransformComponent(int index, float value);
    // The transform to use: the matrix property looked up in the sheet when
    // one is named (never counted as the identity), else the environment's
    // own; scaled by the texture's UV scale when that is not (1, 1).
    void GetMatrix(const PropertySheet* sheet, Matrix4x4f& matrix, bool& identity) const;
    Matrix4x4f GetMatrix(const PropertySheet* sheet) const
    {
        Matrix4x4f matrix;
        bool identity = true;
        GetMatrix(sheet, matrix, identity);
        return matrix;
    }

    // Fills the binding for the stage of that property. With no texture
    // bound, the default texture of the expected dimension is bound (and a
    // texture dimension of none or any becomes 2D).
    void PrepareBinding(int32_t propertyName, const PropertySheet* sheet, TexEnvBinding& binding);
    static void ApplyBinding(int unit, const TexEnvBinding& binding);

    // Logs when a texture of textureDimension goes to a property expecting
    // propertyDimension and the property does not accept any dimension.
    static void CheckTextureDimension(int textureDimension, int propertyDimension);
    static bool IsTextureDimensionSupported(int dimension);

    int GetTextureDimension() const { return m_TextureDimension; }
    int GetPropertyDimension() const { return m_PropertyDimension; }
    TextureID GetTextureID() const { return m_TextureID; }
    TextureID GetEffectiveTextureID() const { return m_EffectiveTextureID; }
    // The texture object bound, or null.
    BindableTexture* GetTexture() const { return m_Texture; }
    bool IsInTextureUserList() const { return m_UserNode.IsInList(); }
    PropertySheet* GetOwner() const { return m_Owner; }
    void SetOwner(PropertySheet* owner) { m_Owner = owner; }
    Vector4f* GetScaleOffsetVector() const { return m_ScaleOffsetVector; }
    void SetScaleOffsetVector(Vector4f* vector) { m_ScaleOffsetVector = vector; }
    const Vector2f& GetUVScale() const { return m_UVScale; }
    float GetMipBias() const { return m_MipBias; }
    int32_t GetMatrixName() const { return m_MatrixName; }
    const Vector2f& GetScale() const { return m_Scale; }
    const Vector2f& GetOffset() const { return m_Offset; }
    const Vector2f& GetRotationCentre() const { return m_RotationCentre; }
    float GetRotation() const { return m_Rotation; }
    bool IsIdentityMatrix() const { return m_IdentityMatrix; }
    int GetTexGen() const { return m_TexGen; }
    int32_t GetDefaultTextureName() const { return m_DefaultTextureName; }

private:
    friend class BindableTexture;

    void RecomputeMatrix();
    void LinkTo(BindableTexture* texture);
    void NotifyOwner();

    int m_TextureDimension = kTexEnvDimNone;
    int m_PropertyDimension = kTexEnvDimAny;
    TextureID m_TextureID;
    TextureID m_EffectiveTextureID;
    TexEnvUserNode m_UserNode;
    BindableTexture* m_Texture = nullptr;
    PropertySheet* m_Owner = nullptr;
    Vector4f* m_ScaleOffsetVector = nullptr;
    Vector2f m_UVScale{1.0f, 1.0f};
    float m_MipBias = 0.0f;
    Matrix4x4f m_Matrix;
    int32_t m_MatrixName = -1;
    Vector2f m_Scale{1.0f, 1.0f};
    Vector2f m_Offset;
    Vector2f m_RotationCentre;
    float m_Rotation = 0.0f;
    bool m_IdentityMatrix = true;
    int m_TexGen = 0;
    int32_t m_DefaultTextureName = -1;
};
} // namespace ShaderLang
