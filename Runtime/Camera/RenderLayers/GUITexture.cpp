/*
 * Draws textures flat on the screen, as one quad or as a nine-slice grid, from the device's
 * dynamic vertex buffer. DrawGUITexture writes the texture into the caller's material or the
 * shared one on each call, while a GUITexture element keeps a material of its own and rebuilds it
 * when the texture, its size or its mip skip changes. Both take their "_MainTex" scale from
 * ScreenTextureScale, apply it with SetMainTexture and end in DrawGeometry, which draws the
 * geometry once for each pass. The shared material is held in a static and made on first use.
 */
#include "Runtime/Camera/RenderLayers/GUITexture.h"

#include <algorithm>
#include <cmath>

#include "External/shaderlang/Library/properties.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

ORVEX_IMPLEMENT_OBJECT(GUITexture)

namespace
{
// Copied as raw memory into the vertex chunk, so the field order and size must agree with
// kGUIChannels: 12 bytes of position, 4 of colour and 8 of texture coordinate make 24.
struct GUIVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};
static_assert(sizeof(GUIVertex) == 24, "position, colour, one texture coordinate");

constexpr UInt32 kGUIChannels = kShaderChannelMaskVertex | kShaderChannelMaskColor | kShaderChannelMaskTexCoord0;
// Two triangles sharing the diagonal between vertices 1 and 2. The winding matches that of a
// nine-slice cell, where vertex 2 here corresponds to i + 4 there.
constexpr UInt16 kQuadIndices[6] = {0, 2, 1, 1, 2, 3};

// Nine cells of a 4 x 4 vertex grid, row by row.
struct NineSliceIndices
{
    UInt16 values[54];
    constexpr NineSliceIndices() : values()
    {
        int at = 0;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
            {
                // The cell's first corner in the grid; i + 4 is the same column one row on. Row 1,
                // column 2 gives i = 6 and the triangles 6, 10, 7 and 7, 10, 11.
                const UInt16 i = static_cast<UInt16>(row * 4 + column);
                const UInt16 cell[6] = {i, static_cast<UInt16>(i + 4), static_cast<UInt16>(i + 1),
                                        static_cast<UInt16>(i + 1), static_cast<UInt16>(i + 4),
                                        static_cast<UInt16>(i + 5)};
                for (UInt16 index : cell)
                    values[at++] = index;
            }
    }
};
constexpr NineSliceIndices kNineSlice;

Orvex::Material* s_GUITextureMaterial = nullptr;

// Rounds to the nearest whole pixel on both sides of zero. The cast cuts toward zero, so a
// negative sum is first pushed down by almost 1: -1.2 becomes -0.7, then about -1.7, and ends as
// -1, where the cast alone would give 0.
int RoundPixel(float value)
{
    float half = value + 0.5f;
    if (half < 0)
        half -= 0.99999994f;
    return static_cast<int>(half);
}

int MipSkipOf(const Texture& texture)
{
    // The result is used as a right shift on texture sizes. A texture without mip maps has no
    // smaller level to fall back on, so it skips none.
    return texture.HasMipMap() ? Texture::GetTextureQuality() : 0;
}

bool IsPowerOfTwo(int value)
{
    // Clearing the lowest set bit leaves zero only for a power of two: 8 & 7 is 0, but 6 & 5 is 4.
    // Zero and negative sizes are refused first.
    return value > 0 && (value & (value - 1)) == 0;
}

// How a texture is sampled on the screen: the "_MainTex" scale, and whether
// it samples the texture's padded copy (a 2D texture whose width or height
// is not a power of two: its data lies in the lower left corner of a
// power-of-two copy, and the scale is the share the data takes of it).
struct ScreenTextureSampling
{
    Vector2f scale;
    bool padded = false;
};

ScreenTextureSampling ScreenTextureScale(const Texture& texture, bool useOwnScaleOtherwise)
{
    const int width = texture.GetDataWidth(), height = texture.GetDataHeight();
    if (texture.GetDimension() == kTexDim2D && (!IsPowerOfTwo(width) || !IsPowerOfTwo(height)))
    {
        const int skip = MipSkipOf(texture);
        // Both sizes are shifted before the division, so the share is that of the mip level in
        // use: 5 of 8 texels with a skip of 1 gives 2 / 4 = 0.5, not 0.625. An allocated size
        // shifted down to zero would divide by zero, so then the texture's own scale is used
        // alone.
        auto axis = [skip](float own, int data, int allocated) {
            const int shiftedAllocated = allocated >> skip;
            return own * (shiftedAllocated == 0 ? 1.0f
                                                : static_cast<float>(data >> skip) / static_cast<float>(shiftedAllocated));
        };
        return {Vector2f(axis(texture.GetUVScaleX(), width, texture.GetGLWidth()),
                         axis(texture.GetUVScaleY(), height, texture.GetGLHeight())),
                true};
    }
    // Without a padded copy the caller chooses: DrawGUITexture asks for the texture's own scale,
    // GUITexture for 1.
    return {useOwnScaleOtherwise ? Vector2f(texture.GetUVScaleX(), texture.GetUVScaleY()) : Vector2f(1, 1), false};
}

void SetMainTexture(Orvex::Material& material, Texture* texture, const ScreenTextureSampling& sampling)
{
    const FastPropertyName mainTex("_MainTex");
    material.SetTexture(mainTex, texture);
    // With the padded copy the scale goes to the sampler state, which
    // multiplies it into the coordinates (the shader's "_MainTex_ST" and
    // the fixed-function matrix alike); the property itself keeps 1, so the
    // scale is applied once.
    const Vector2f propertyScale = sampling.padded ? Vector2f(1, 1) : sampling.scale;
    material.SetTextureScaleOffsetComponent(mainTex, 0, propertyScale.x);
    material.SetTextureScaleOffsetComponent(mainTex, 1, propertyScale.y);
    material.SetTextureScaleOffsetComponent(mainTex, 2, 0);
    material.SetTextureScaleOffsetComponent(mainTex, 3, 0);
    if (!sampling.padded || !texture)
        return;
    // Written after the material's setters, so the padded copy's ID and the data's share are the
    // last values stored. Either lookup can come back null, and that part is then left alone.
    ShaderLang::PropertySheet& sheet = material.GetWritablePropertySheet();
    if (ShaderLang::TexEnv* env = sheet.GetTexEnv(mainTex))
        env->SetTextureID(texture->GetPaddedTextureID(), sampling.scale.x, sampling.scale.y);
    if (const ShaderLang::PropertySheet::TextureProperty* property = sheet.GetTextureProperty(mainTex);
        property && property->scaleOffsetValue)
        *property->scaleOffsetValue = Vector4f(sampling.scale.x, sampling.scale.y, 0, 0);
}

// The 4 x 4 grid: columns x[] with u[], rows y[] with v[], one colour.
void WriteGrid(GUIVertex* out, const float (&x)[4], const float (&u)[4], const float (&y)[4], const float (&v)[4],
               ColorRGBA32 color)
{
    // The row * 4 + column order is what NineSliceIndices counts on; changing one means changing
    // the other.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            out[row * 4 + column] = {Vector3f(x[column], y[row], 0), color, Vector2f(u[column], v[row])};
}

// The chunk is filled once and drawn again for each pass. A pass that SetPass gives no channels
// for is skipped, and the others still draw.
void DrawChunkWithEveryPass(Orvex::Material& material, int triangles)
{
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    const int passes = material.GetPassCount();
    for (int pass = 0; pass < passes; ++pass)
    {
        if (const ShaderLang::ChannelAssigns* channels = material.SetPass(pass))
            vbo.DrawChunk(*channels, triangles);
    }
}

// Draws the written grid or quad from the dynamic buffer.
void DrawGeometry(const GUIVertex* vertices, int vertexCount, const UInt16* indices, int indexCount,
                  Orvex::Material& material)
{
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertexMemory = nullptr;
    void* indexMemory = nullptr;
    // When no chunk can be had, nothing is drawn. The two pointers are written only between
    // GetChunk and ReleaseChunk, and the draw follows the release.
    if (!vbo.GetChunk(kGUIChannels, static_cast<uint32_t>(vertexCount), static_cast<uint32_t>(indexCount), 0,
                      &vertexMemory, &indexMemory))
        return;
    std::copy_n(vertices, vertexCount, static_cast<GUIVertex*>(vertexMemory));
    std::copy_n(indices, indexCount, static_cast<UInt16*>(indexMemory));
    vbo.ReleaseChunk(static_cast<uint32_t>(vertexCount), static_cast<uint32_t>(indexCount));
    DrawChunkWithEveryPass(material, indexCount / 3);
}

} // namespace

// Later calls swap the shader inside the same material, so a pointer handed out earlier stays the
// current one. The result can be null, which the callers check.
Orvex::Material* GetGUITextureMaterial()
{
    // Until the built-in shader is there (programs without the resources
    // file) the material draws with the default shader and the lookup repeats.
    static bool s_HasBuiltinShader = false;
    if (!s_HasBuiltinShader)
    {
        Shader* shader = GetBuiltinResource<Shader>("Internal-GUITexture.shader");
        s_HasBuiltinShader = shader != nullptr;
        if (!s_GUITextureMaterial)
            s_GUITextureMaterial = Orvex::Material::CreateMaterial(shader, 13);
        else if (shader)
            s_GUITextureMaterial->SetShader(shader);
    }
    return s_GUITextureMaterial;
}

// The material used is changed: its "_MainTex" texture, scale and offset are overwritten and stay
// so after the call.
void DrawGUITexture(const Rectf& r, Texture* texture, const Rectf& s, int left, int right, int top, int bottom,
                    ColorRGBA32 color, Orvex::Material* material)
{
    Orvex::Material* guiMaterial = GetGUITextureMaterial();
    if (!texture)
    {
        ErrorString("DrawGUITexture: texture is null");
        return;
    }
    Orvex::Material* use = material ? material : guiMaterial;
    if (!use)
        return;
    // The edges are rounded, not the size, so two rects that share an edge meet without a gap.
    // With x = 0.4 and a width of 10.3 the edges are 0 and 11, and a neighbour starting at 10.7
    // also starts at 11.
    const float x0 = RoundPixel(r.x), x1 = RoundPixel(r.x + r.width);
    const float y0 = RoundPixel(r.y), y1 = RoundPixel(r.y + r.height);
    const float W = static_cast<float>(texture->GetDataWidth()), H = static_cast<float>(texture->GetDataHeight());
    SetMainTexture(*use, texture, ScreenTextureScale(*texture, true));

    GUIVertex vertices[16];
    if (left == 0 && right == 0 && top == 0 && bottom == 0)
    {
        // Screen y runs down here while v runs up, so the low v goes with y1, the lower edge.
        vertices[0] = {Vector3f(x0, y1, 0), color, Vector2f(s.x, s.y)};
        vertices[1] = {Vector3f(x1, y1, 0), color, Vector2f(s.x + s.width, s.y)};
        vertices[2] = {Vector3f(x0, y0, 0), color, Vector2f(s.x, s.y + s.height)};
        vertices[3] = {Vector3f(x1, y0, 0), color, Vector2f(s.x + s.width, s.y + s.height)};
        DrawGeometry(vertices, 4, kQuadIndices, 6, *use);
        return;
    }
    // Borders keep their pixel size on the screen and take the same number of texels from the
    // source. For x from 100 to 300, a 64 texel wide texture, a full source rect and side borders
    // of 8, the columns are 100, 108, 292, 300 with u 0, 0.125, 0.875, 1.
    const float x[4] = {x0, x0 + left, x1 - right, x1};
    const float u[4] = {s.x, s.x + left / W, s.x + s.width - right / W, s.x + s.width};
    const float y[4] = {y1, y1 - bottom, y0 + top, y0};
    const float v[4] = {s.y, s.y + bottom / H, s.y + s.height - top / H, s.y + s.height};
    WriteGrid(vertices, x, u, y, v, color);
    DrawGeometry(vertices, 16, kNineSlice.values, 54, *use);
}

// The element owns m_Properties, so it is deleted here; the shared material is not touched.
GUITexture::~GUITexture()
{
    if (m_Properties)
        DeleteObject(m_Properties);
}

// The cached sizes and m_Properties are not transferred, being derived from the texture;
// OnAfterLoad builds them again. The strings are the names in the serialized data, so renaming one
// loses the stored value.
template <class TransferFunction>
void GUITexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Texture, "m_Texture");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_PixelInset, "m_PixelInset");
    transfer.Transfer(m_LeftBorder, "m_LeftBorder");
    transfer.Transfer(m_RightBorder, "m_RightBorder");
    transfer.Transfer(m_TopBorder, "m_TopBorder");
    transfer.Transfer(m_BottomBorder, "m_BottomBorder");
}

void GUITexture::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    BuildProperties();
}

void GUITexture::SetTexture(PPtr<Texture> texture)
{
    m_Texture = texture;
    BuildProperties();
}

void GUITexture::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    BuildProperties();
}

// The cached values are recorded before the early returns, with -1 standing for no texture. The
// old material is deleted and its pointer cleared first, so a return without a new one leaves null
// and not a dangling pointer.
void GUITexture::BuildProperties()
{
    Texture* texture = m_Texture.Get();
    m_CachedWidth = texture ? texture->GetDataWidth() : -1;
    m_CachedHeight = texture ? texture->GetDataHeight() : -1;
    m_CachedMipSkip = texture ? MipSkipOf(*texture) : -1;
    if (m_Properties)
    {
        DeleteObject(m_Properties);
        m_Properties = nullptr;
    }
    Orvex::Material* shared = GetGUITextureMaterial();
    if (!shared || !texture)
        return;
    m_Properties = Orvex::Material::CreateMaterial(shared->GetShader(), 13);
    if (m_Properties)
        SetMainTexture(*m_Properties, texture, ScreenTextureScale(*texture, false));
}

// The position is the centre and the scale the size, both as shares of the camera's rect, and the
// inset is added in pixels. For an 800 x 600 camera, position (0.5, 0.5), scale 0 and inset (-32,
// -32, 64, 64), the result is (368, 268, 64, 64). The camera rect's own x and y are not added, so
// the result is relative to its corner. Without a Transform only the inset remains.
Rectf GUITexture::GetScreenRect(const Rectf& c)
{
    const Transform* transform = QueryComponent<Transform>();
    const Vector3f p = transform ? transform->GetPosition() : Vector3f(0, 0, 0);
    const Vector3f s = transform ? transform->GetLossyScale() : Vector3f(0, 0, 0);
    const float left = m_PixelInset.x + c.width * (p.x - s.x * 0.5f);
    const float right = c.width * (p.x + s.x * 0.5f) + m_PixelInset.x + m_PixelInset.width;
    const float bottom = m_PixelInset.y + c.height * (p.y - s.y * 0.5f);
    const float top = c.height * (p.y + s.y * 0.5f) + m_PixelInset.y + m_PixelInset.height;
    return Rectf(left, bottom, right - left, top - bottom);
}

void GUITexture::RenderGUIElement(const Rectf& c)
{
    Texture* texture = m_Texture.Get();
    if (!texture)
        return;
    // A texture can change size, or the quality level its mip skip, without SetTexture being
    // called, so the cached values are compared at each draw. A missing material is also tried
    // again here.
    if (texture->GetDataWidth() != m_CachedWidth || texture->GetDataHeight() != m_CachedHeight ||
        MipSkipOf(*texture) != m_CachedMipSkip || !m_Properties)
        BuildProperties();
    if (!m_Properties)
        return;

    SavedDeviceMatrices saved(GetGfxDevice());
    LoadPixelMatrix(Rectf(0, 0, c.width, c.height), GetGfxDevice(), true, false);
    const ColorRGBA32 color(m_Color);
    const Rectf rect = GetScreenRect(c);
    const float bottom = rect.y, top = rect.y + rect.height;
    const float x0 = rect.x, x1 = rect.x + rect.width;
    const float W = static_cast<float>(texture->GetDataWidth()), H = static_cast<float>(texture->GetDataHeight());
    const float x[4] = {x0, x0 + m_LeftBorder, x1 - m_RightBorder, x1};
    const float u[4] = {0, m_LeftBorder / W, 1 - m_RightBorder / W, 1};
    // Here y runs up, so the rows start at the bottom edge with v = 0. With zero borders the outer
    // cells have no area and the middle cell covers the whole rect, so no separate quad path is
    // needed.
    const float y[4] = {bottom, bottom + m_BottomBorder, top - m_TopBorder, top};
    const float v[4] = {0, m_BottomBorder / H, 1 - m_TopBorder / H, 1};
    GUIVertex vertices[16];
    WriteGrid(vertices, x, u, y, v, color);
    DrawGeometry(vertices, 16, kNineSlice.values, 54, *m_Properties);
}
