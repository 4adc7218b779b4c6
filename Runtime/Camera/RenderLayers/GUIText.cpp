/*
 * Draws a text element over a camera image and reports the pixel rectangle it covers. Both paths
 * pick a font and material, fill a layout from the element's fields and then place it:
 * RenderGUIElement generates quads into the dynamic vertex buffer and places them with device
 * matrices, while GetScreenRect does the placement arithmetic itself on the layout's bounds. A
 * change to the scale or offset rules in one therefore has to be made in the other too.
 */
#include "Runtime/Camera/RenderLayers/GUIText.h"

#include <cmath>

#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextQuadLayout.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Shaders/Material.h"
#include "math/Matrix4x4.h"

ORVEX_IMPLEMENT_OBJECT(GUIText)

namespace
{
// Kept by reference, so that a font unloaded with its file is looked up again.
PPtr<Font> s_GUITextDefaultFont;

Font* DefaultGUIFont()
{
    Font* font = s_GUITextDefaultFont.Get();
    if (!font)
    {
        font = GetBuiltinResource<Font>("Arial.ttf");
        s_GUITextDefaultFont = PPtr<Font>(font);
    }
    return font;
}

// Rounds to the nearest whole pixel with halves going up: 10.5 gives 11 and -2.5 gives -2.
float SnapPixel(float value)
{
    return std::floor(value + 0.5f);
}

// The size of the camera rect being drawn, or the element's camera rect.
Vector2f CurrentRenderSize(const Rectf& fallback)
{
    if (GetRenderManagerPtr() && GetRenderManager().GetCurrentCamera())
    {
        const RectInt viewport = GetRenderManager().GetCurrentViewport();
        return Vector2f(static_cast<float>(viewport.width), static_cast<float>(viewport.height));
    }
    return Vector2f(fallback.width, fallback.height);
}
} // namespace

template <class TransferFunction>
void GUIText::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Text, "m_Text");
    transfer.Align();
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_PixelOffset, "m_PixelOffset");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_PixelCorrect, "m_PixelCorrect");
    transfer.Align();
}

// Falls back in steps: the element's material, then its font's, then the built-in font's. Font and
// material are filled in separately, so the element's own font is kept even when the built-in
// material is taken. On failure both outputs are null and the result is false.
bool GUIText::GetFontAndMaterial(Font*& font, Orvex::Material*& material)
{
    font = m_Font.Get();
    material = m_Material.Get();
    if (!material && font)
        material = font->GetMaterial().Get();
    if (!font || !material)
    {
        Font* builtin = DefaultGUIFont();
        if (!builtin)
        {
            ErrorString("Couldn't load default font!");
            font = nullptr, material = nullptr;
            return false;
        }
        Orvex::Material* builtinMaterial = builtin->GetMaterial().Get();
        if (!builtinMaterial)
        {
            ErrorString("Couldn't load default font material!");
            font = nullptr, material = nullptr;
            return false;
        }
        if (!font)
            font = builtin;
        if (!material)
            material = builtinMaterial;
    }
    return true;
}

Orvex::Material* GUIText::GetMaterial()
{
    Font* font = nullptr;
    Orvex::Material* material = nullptr;
    GetFontAndMaterial(font, material);
    return material;
}

void GUIText::SetUpLayout(TextQuadLayout& layout, Font& font)
{
    // The reset changes the element itself, so the error isn't repeated on every layout until an
    // override is set again.
    if ((m_FontSize != 0 || m_FontStyle != 0) && !font.IsDynamic())
    {
        ErrorStringObject("Font size and style overrides are only supported for dynamic fonts.", GetInstanceID());
        m_FontSize = 0;
        m_FontStyle = 0;
    }
    layout.Init();
    layout.SetFont(&font);
    layout.SetText(m_Text);
    layout.offsetZ = 0;
    layout.alignment = m_Alignment;
    layout.anchor = m_Anchor;
    // Only text that is neither pixel correct nor in a grid font is shrunk to a tenth; the 0.05
    // placement scale comes on top of that.
    layout.characterSize = !m_PixelCorrect && !font.IsGridFont() ? 0.1f : 1.0f;
    layout.lineSpacing = m_LineSpacing;
    // Tab size counts spaces: 4 with a space width of 6 gives 24.
    layout.tabSize = m_TabSize * font.GetSpaceWidth();
    layout.pixelCorrect = m_PixelCorrect;
    layout.fontSize = m_FontSize;
    layout.fontStyle = m_FontStyle;
}

void GUIText::RenderGUIElement(const Rectf& c)
{
    Font* font = nullptr;
    Orvex::Material* material = nullptr;
    const Transform* placement = QueryComponent<Transform>();
    // The font lookup comes last, so empty or unplaced text never loads the fallback font.
    if (m_Text.empty() || !placement || !GetFontAndMaterial(font, material))
        return;
    TextQuadLayout layout;
    SetUpLayout(layout, *font);
    layout.CacheFont();

    const size_t units = layout.GetText().size();
    if (units == 0)
        return;
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // Reserves one quad per text unit: 10 units take 40 vertices and 60 indices. Generate reports
    // how many it really wrote, and ReleaseChunk and the draw use those counts.
    if (!vbo.GetChunk(kShaderChannelMaskVertex | kShaderChannelMaskTexCoord0, static_cast<uint32_t>(units * 4),
                      static_cast<uint32_t>(units * 6), 0, &vertices, &indices))
        return;
    int vertexCount = 0, indexCount = 0;
    AABB box;
    layout.Generate(static_cast<TextVertex*>(vertices), static_cast<UInt16*>(indices), vertexCount, indexCount, box);
    vbo.ReleaseChunk(static_cast<uint32_t>(vertexCount), static_cast<uint32_t>(indexCount));

    GfxDevice& device = GetGfxDevice();
    SavedDeviceMatrices saved(device);
    const Transform& transform = *placement;
    const Vector3f p = transform.GetPosition();
    Matrix4x4f model;
    if (m_PixelCorrect)
    {
        // Placement is in pixels here and the transform's scale has no part in it. With a width of
        // 800, x at 0.5 and an offset of 3.3, the origin snaps from 403.3 to 403, and a font pixel
        // scale of 2 halves the quads.
        LoadPixelMatrix(Rectf(0, 0, c.width, c.height), device, true, false);
        const float q = font->GetPixelScale();
        model = Matrix4x4f::MakeTranslation(Vector3f(SnapPixel(c.width * p.x + m_PixelOffset.x),
                                                     SnapPixel(c.height * p.y + m_PixelOffset.y), 0));
        model.Scale(Vector3f(1 / q, 1 / q, 1));
    }
    else
    {
        // The projection spans 0 to 1 both ways, so the pixel offset is divided by the rect's
        // size: 8 pixels of 800 add 0.01.
        device.SetProjectionMatrix(Matrix4x4f::MakeOrthographic(0, 1, 0, 1, -1, 100), true);
        const Vector3f lossy = transform.GetLossyScale();
        model = Matrix4x4f::MakeTranslation(
            Vector3f(p.x + m_PixelOffset.x / c.width, p.y + m_PixelOffset.y / c.height, 0));
        model.Scale(Vector3f(0.05f * lossy.x, 0.05f * lossy.y, 1));
    }
    device.SetWorldMatrix(Matrix4x4f::identity);
    device.SetViewMatrix(model);
    const int passes = material->GetPassCount();
    for (int pass = 0; pass < passes; ++pass)
    {
        // A pass that yields no channels is skipped; the same chunk serves every pass.
        if (const ShaderLang::ChannelAssigns* channels = material->SetPass(pass))
            vbo.DrawChunk(*channels, indexCount / 3);
    }
}

Rectf GUIText::GetScreenRect(const Rectf& c)
{
    Font* font = nullptr;
    Orvex::Material* material = nullptr;
    if (m_Text.empty() || !GetFontAndMaterial(font, material))
        return Rectf(0, 0, 0, 0);
    TextQuadLayout layout;
    SetUpLayout(layout, *font);
    const AABB box = layout.GetBounds();
    const Vector3f m = box.m_Center, e = box.m_Extent;
    const Vector2f size = CurrentRenderSize(c);
    const Transform* transform = QueryComponent<Transform>();
    if (!transform)
        return Rectf(0, 0, 0, 0);
    const Vector3f p = transform->GetPosition();
    if (m_PixelCorrect)
    {
        const float q = font->GetPixelScale();
        const Vector2f centre(m.x / q + SnapPixel(size.x * p.x + m_PixelOffset.x),
                              m.y / q + SnapPixel(size.y * p.y + m_PixelOffset.y));
        // The box holds half sizes, so the width is doubled: centre 100 and half 40 give x 60 and
        // width 80.
        const Vector2f half(e.x / q, e.y / q);
        return Rectf(centre.x - half.x, centre.y - half.y, 2 * half.x, 2 * half.y);
    }
    const Vector3f lossy = transform->GetLossyScale();
    const float sx = 0.05f * lossy.x, sy = 0.05f * lossy.y;
    const Vector2f centre(sx * m.x + m_PixelOffset.x / c.width + p.x, sy * m.y + m_PixelOffset.y / c.height + p.y);
    const Vector2f half(sx * e.x, sy * e.y);
    // Centre and half size are viewport fractions until here: centre 0.5 and half 0.1 across 800
    // pixels give x 320 and width 160.
    return Rectf((centre.x - half.x) * size.x, (centre.y - half.y) * size.y, 2 * half.x * size.x,
                 2 * half.y * size.y);
}
