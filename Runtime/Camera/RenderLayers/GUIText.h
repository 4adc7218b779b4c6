#pragma once
// Screen-space text (class 132): a string drawn with a font over a camera's
// image, placed in viewport units by its Transform, laid out by the text quad
// layout and drawn from the dynamic vertex buffer, pixel-exact by default or
// scaled with the object's scale.

#include <string>

#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Serialize/SerializeTypes.h"
#include "math/Vector2.h"

class Font;
class TextQuadLayout;
namespace Orvex
{
class Material;
}

class GUIText : public GUIElement
{
    ORVEX_DECLARE_OBJECT(GUIText, GUIElement, 132)
public:
    GUIText(MemoryLabel label, ObjectCreationMode mode) : GUIElement(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void RenderGUIElement(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    // Font and material in use; false (both null) when none can be had.
    bool GetFontAndMaterial(Font*& font, Orvex::Material*& material);
    Orvex::Material* GetMaterial();

    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }
    void SetFont(PPtr<Font> font) { m_Font = font; }
    PPtr<Font> GetFontReference() const { return m_Font; }
    void SetMaterial(PPtr<Orvex::Material> material) { m_Material = material; }
    PPtr<Orvex::Material> GetMaterialReference() const { return m_Material; }

    SInt16 m_Anchor = 0;
    SInt16 m_Alignment = 0;
    Vector2f m_PixelOffset = Vector2f(0, 0);
    float m_LineSpacing = 1;
    float m_TabSize = 4;
    int m_FontSize = 0;
    int m_FontStyle = 0;
    bool m_PixelCorrect = true;

private:
    void SetUpLayout(TextQuadLayout& layout, Font& font);

    std::string m_Text;
    PPtr<Font> m_Font;
    PPtr<Orvex::Material> m_Material;
};
