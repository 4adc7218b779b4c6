/*
 * Turns a component's text, font and layout settings into a quad mesh and gives it to the
 * MeshRenderer on the same game object. Loading while active, the two setters and
 * RebuildAllTextMeshes all end in ApplyToMesh, which fills a TextQuadLayout and generates into the
 * mesh. GetMesh creates that mesh on first use and the destructor deletes it. The public layout
 * fields have no setter, so a write to them shows only after the next ApplyToMesh.
 */
#include "Runtime/Filters/Misc/TextMesh.h"

#include <vector>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Misc/TextQuadLayout.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(TextMesh)

namespace
{
// Kept by reference, so that a font unloaded with its file is looked up again.
PPtr<Font> s_TextMeshDefaultFont;
}

void TextMesh::InitializeClass()
{
    RegisterMessageCallback(
        kClassID, kOnDidAddComponent,
        [](void* receiver, int, MessageData&) {
            static_cast<TextMesh*>(static_cast<Object*>(receiver))->AttachMeshToRenderer();
        },
        kMessageParameterNone);
}

TextMesh::~TextMesh()
{
    // Null if GetMesh never ran. Renderers get the mesh only as a PPtr, so ownership stays here.
    if (m_Mesh)
        DeleteObject(m_Mesh);
}

void TextMesh::ResetDefaults()
{
    Super::ResetDefaults();
    m_OffsetZ = 0;
    m_CharacterSize = 1;
    m_LineSpacing = 1;
    m_Anchor = 0;
    m_Alignment = 0;
    m_TabSize = 4;
}

template <class TransferFunction>
void TextMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text");
    // The string can have any byte length, so the stream is realigned before the fixed-size
    // fields.
    transfer.Align();
    transfer.Transfer(m_OffsetZ, "m_OffsetZ");
    transfer.Transfer(m_CharacterSize, "m_CharacterSize");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Font, "m_Font");
}

void TextMesh::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    // An inactive component builds no mesh on load.
    if (IsActive())
    {
        AttachMeshToRenderer();
        ApplyToMesh();
    }
}

void TextMesh::SetText(const std::string& text)
{
    if (text == m_Text)
        return;
    m_Text = text;
    ApplyToMesh();
}

void TextMesh::SetFont(PPtr<Font> font)
{
    // Compares the references, not the fonts they resolve to: naming the default font explicitly
    // in place of an empty reference still rebuilds.
    if (font.GetInstanceID() == m_Font.GetInstanceID())
        return;
    m_Font = font;
    ApplyToMesh();
}

Font* TextMesh::GetFont() const
{
    if (Font* font = m_Font.Get())
        return font;
    Font* font = s_TextMeshDefaultFont.Get();
    // The result can still be null if the built-in lookup fails, so callers must test it.
    if (!font)
    {
        font = GetBuiltinResource<Font>("Arial.ttf");
        s_TextMeshDefaultFont = PPtr<Font>(font);
    }
    return font;
}

Mesh& TextMesh::GetMesh()
{
    if (!m_Mesh)
    {
        m_Mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Mesh->ResetDefaults();
        m_Mesh->OnAfterLoad(kAfterLoadCreatedInCode);
        m_Mesh->SetObjectFlags(13);
    }
    return *m_Mesh;
}

void TextMesh::AttachMeshToRenderer()
{
    if (!IsActive())
        return;
    if (MeshRenderer* renderer = GetGameObject().QueryComponentExact<MeshRenderer>())
        renderer->SetSharedMesh(PPtr<Mesh>(&GetMesh()));
}

void TextMesh::ApplyToMesh()
{
    ++m_RebuildCount;
    Mesh& mesh = GetMesh();
    TextQuadLayout layout;
    layout.Init();
    Font* font = GetFont();
    layout.SetFont(font);
    layout.SetText(m_Text);
    layout.offsetZ = m_OffsetZ;
    layout.alignment = m_Alignment;
    layout.anchor = m_Anchor;
    layout.lineSpacing = m_LineSpacing;
    layout.characterSize = m_CharacterSize;
    layout.fontSize = m_FontSize;
    layout.fontStyle = m_FontStyle;
    // Must precede the tab size, which uses the scaled value: character size 1 becomes 0.1, and 4
    // spaces of width 5 give tab stops 2 units apart.
    if (font && !font->IsGridFont())
        layout.characterSize *= 0.1f;
    layout.tabSize = font ? m_TabSize * font->GetSpaceWidth() * layout.characterSize : 0.0f;
    // Needs the text, font, size and style set above, and must come before Generate reads the
    // glyph metrics.
    layout.CacheFont();

    // Unlike AttachMeshToRenderer, this path has not checked IsActive, so the game object may be
    // absent.
    if (GameObject* gameObject = GetGameObjectPtr())
        if (MeshRenderer* renderer = gameObject->QueryComponentExact<MeshRenderer>())
            renderer->SetSharedMesh(PPtr<Mesh>(&mesh));

    // Counts UTF-16 units after decoding and cutting, not the bytes of m_Text: a four-byte UTF-8
    // character gives 2 units, so 8 vertices.
    const size_t codeUnits = layout.GetText().size();
    const UInt32 channels = kShaderChannelMaskVertex | kShaderChannelMaskTexCoord0;
    mesh.Clear(true);
    // Upper bound: every code unit writes four vertices, but spaces, tabs and newlines write no
    // indices. "a b" fills 12 vertices and 12 of 18 indices.
    mesh.ResizeVertices(static_cast<UInt32>(codeUnits * 4), channels);
    std::vector<UInt16> indices(codeUnits * 6);
    int vertexCount = 0, indexCount = 0;
    AABB box;
    const VertexData& data = mesh.GetVertexData();
    // Generate writes whole TextVertex records, so it may target the mesh only if its buffer has
    // exactly that stride in one stream.
    if (data.IsSingleStream() && data.GetVertexSize() == sizeof(TextVertex) && data.GetDataPtr())
    {
        layout.Generate(reinterpret_cast<TextVertex*>(data.GetDataPtr()), indices.data(), vertexCount, indexCount,
                        box);
        // Drops to zero vertices when no font was found.
        mesh.ResizeVertices(static_cast<UInt32>(vertexCount), channels);
    }
    else
    {
        // A kept layout of other streams: lay out aside and copy in.
        std::vector<TextVertex> vertices(codeUnits * 4);
        layout.Generate(vertices.data(), indices.data(), vertexCount, indexCount, box);
        mesh.ResizeVertices(static_cast<UInt32>(vertexCount), channels);
        std::vector<Vector3f> positions(static_cast<size_t>(vertexCount));
        std::vector<Vector2f> uvs(static_cast<size_t>(vertexCount));
        for (int i = 0; i < vertexCount; ++i)
            positions[i] = vertices[i].position, uvs[i] = vertices[i].uv;
        if (vertexCount > 0)
        {
            mesh.SetVertices(positions.data(), positions.size());
            mesh.SetUv(0, uvs.data(), uvs.size());
        }
    }
    mesh.SetBounds(box);
    mesh.SetSubMeshCount(1);
    // Passes indexCount rather than the vector's size, as the tail is unused when the text has
    // whitespace.
    mesh.SetSubMeshTriangles(indices.data(), static_cast<size_t>(indexCount), 0,
                             kTrianglesIndices16 | kTrianglesRebuildCollision);
    mesh.SetChannelsDirty(channels, true);
}

void RebuildAllTextMeshes()
{
    std::vector<Object*> textMeshes;
    Object::FindObjectsDerivedFrom(TextMesh::kClassID, &textMeshes, false);
    // Calls ApplyToMesh directly, since the setters return early when text and font reference are
    // unchanged.
    for (Object* object : textMeshes)
        static_cast<TextMesh*>(object)->ApplyToMesh();
}
