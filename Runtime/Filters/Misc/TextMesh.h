#pragma once
// A text in the 3D scene: the component owns a mesh of one quad per glyph,
// laid out by TextQuadLayout, and hands it to the MeshRenderer of its game
// object, which draws it with its own material (normally the font's).
// Rebuilt when the text, the font or the fonts change, and when it wakes.

#include <string>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Misc/Font.h"

class Mesh;

class TextMesh : public Orvex::Component
{
    ORVEX_DECLARE_OBJECT(TextMesh, Component, 102)
public:
    TextMesh(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    ~TextMesh() override;

    static void InitializeClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnAfterLoad(int mode) override;
    void ResetDefaults() override;

    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text);
    PPtr<Font> GetFontReference() const { return m_Font; }
    void SetFont(PPtr<Font> font);
    // The set font, else the built-in "Arial.ttf".
    Font* GetFont() const;

    Mesh& GetMesh();
    void ApplyToMesh();
    void AttachMeshToRenderer();

    // How many times the mesh was laid out, for tests of the rebuild rules.
    int GetRebuildCount() const { return m_RebuildCount; }

    float m_OffsetZ = 0;
    SInt16 m_Alignment = 0;
    SInt16 m_Anchor = 0;
    float m_CharacterSize = 1;
    float m_LineSpacing = 1;
    float m_TabSize = 4;
    int m_FontSize = 0;
    int m_FontStyle = 0;

private:
    std::string m_Text;
    PPtr<Font> m_Font;
    Mesh* m_Mesh = nullptr;
    int m_RebuildCount = 0;
};
