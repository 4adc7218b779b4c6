#pragma once
// A screen-space image (class 131) placed in viewport units by its Transform,
// with a pixel inset and fixed-size borders (nine-slice), tinted by a colour;
// and DrawGUITexture, the routine that draws a texture flat on the screen
// for the immediate-mode GUI and Graphics.DrawTexture.

#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "math/Color.h"

class Texture;
namespace Orvex
{
class Material;
}

class GUITexture : public GUIElement
{
    ORVEX_DECLARE_OBJECT(GUITexture, GUIElement, 131)
public:
    GUITexture(MemoryLabel label, ObjectCreationMode mode) : GUIElement(label, mode) {}
    ~GUITexture() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnAfterLoad(int mode) override;
    void RenderGUIElement(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    PPtr<Texture> GetTexture() const { return m_Texture; }
    void SetTexture(PPtr<Texture> texture);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color);
    const Rectf& GetPixelInset() const { return m_PixelInset; }
    void SetPixelInset(const Rectf& inset) { m_PixelInset = inset; }
    void SetBorders(int left, int right, int top, int bottom)
    {
        m_LeftBorder = left, m_RightBorder = right, m_TopBorder = top, m_BottomBorder = bottom;
    }

private:
    void BuildProperties();

    PPtr<Texture> m_Texture;
    ColorRGBAf m_Color = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
    Rectf m_PixelInset = Rectf(0, 0, 0, 0);
    int m_LeftBorder = 0;
    int m_RightBorder = 0;
    int m_TopBorder = 0;
    int m_BottomBorder = 0;

    int m_CachedWidth = -1;
    int m_CachedHeight = -1;
    int m_CachedMipSkip = -1;
    // The element's own properties: a copy of the GUI texture material.
    Orvex::Material* m_Properties = nullptr;
};

// Draws the texture's source rect (texture coordinates) into the screen rect
// (pixels, y down as the GUI sets it up), keeping the borders (pixels) at
// their size. Null material: the GUI texture material.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int leftBorder,
                    int rightBorder, int topBorder, int bottomBorder, ColorRGBA32 color,
                    Orvex::Material* material = nullptr);

// The built-in "Internal-GUITexture.shader" material, made on first use.
Orvex::Material* GetGUITextureMaterial();
