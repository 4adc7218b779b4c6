// The text mesh component: when it lays its text out again, the mesh it
// builds, the renderer that receives it, and the default font's absence.

#include <gtest/gtest.h>

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Tests/Runtime/Filters/Misc/TextTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// Puts a TextMesh on a game object, changes its font and text, and compares the mesh, the rebuild
// counter and the renderer beside it with values worked out by hand. The classes are handed to the
// test environment during static initialization, ahead of the fixture, which creates the
// components by class ID.
void RegisterTextMeshTestClasses()
{
    Mesh::RegisterClass();
    MeshRenderer::RegisterClass();
    TextMesh::RegisterClass();
}
void InitializeTextMeshTestClasses()
{
    MeshRenderer::InitializeClass();
    TextMesh::InitializeClass();
}
// The value is not read; the initializer runs for its side effect.
const bool s_Classes = AddObjectModelTestClass(&RegisterTextMeshTestClasses, &InitializeTextMeshTestClasses);

class TextMeshTest : public TextureDeviceTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes up first and goes down last, so the object is created and
        // destroyed while it is in place.
        TextureDeviceTest::SetUp();
        object = NewTestGameObject("Text");
        text = static_cast<TextMesh*>(AddTestComponent(*object, TextMesh::kClassID));
    }
    void TearDown() override
    {
        DestroyTestGameObject(object);
        TextureDeviceTest::TearDown();
    }
    GameObject* object = nullptr;
    TextMesh* text = nullptr;
};

TEST_F(TextMeshTest, TheMeshHoldsOneQuadPerCodeUnitAndRebuildsOnlyOnChange)
{
    Font* font = NewGridFont();
    text->SetFont(PPtr<Font>(font));
    // Setting the font may count as a rebuild too, so the test compares with this value and not
    // with zero.
    const int before = text->GetRebuildCount();
    text->SetText("Hello, World");
    text->SetText("Hello, World");
    EXPECT_EQ(text->GetRebuildCount(), before + 1) << "the same text rebuilds once";

    text->SetText("ab cd efgh");
    Mesh& mesh = text->GetMesh();
    // Spaces get four vertices but no triangles: 10 * 4 = 40 vertices and 8 * 6 = 48 indices. A
    // vertex is 20 bytes, three floats of position and two of texture coordinates.
    EXPECT_EQ(mesh.GetVertexCount(), 40u) << "10 code units, 2 of them spaces";
    EXPECT_EQ(mesh.GetTotalIndexCount(), 48u);
    EXPECT_EQ(mesh.GetVertexData().GetVertexSize(), 20u);
    EXPECT_EQ(mesh.GetBounds().m_Extent, Vector3f(5, 0.5f, 0));

    // The reference taken above stays in use: the same mesh is refilled, and with no text it keeps
    // one empty submesh.
    text->SetText("");
    EXPECT_EQ(mesh.GetVertexCount(), 0u);
    EXPECT_EQ(mesh.GetSubMeshCount(), 1u);
    EXPECT_EQ(mesh.GetTotalIndexCount(), 0u);
}

TEST_F(TextMeshTest, ATableFontIsScaledByATenthAndTabsAreSpaceMultiples)
{
    Font* font = NewTableFont({Glyph(' ', 10), Glyph('A', 10, Rectf(0, 0, 10, -10))});
    text->SetFont(PPtr<Font>(font));
    text->SetText("A\tA");
    std::vector<Vector3f> positions(text->GetMesh().GetVertexCount());
    text->GetMesh().GetVertices(positions.data());
    EXPECT_FLOAT_EQ(positions[1].x, 1.0f) << "10 font units are 1 mesh unit";
    // Vertex 8 opens the second 'A', as the tab owns vertices 4 to 7. A space is 10 * 0.1 = 1
    // wide, so the pen goes from 1 to the stop at 4.
    EXPECT_FLOAT_EQ(positions[8].x, 4.0f) << "tab stops 4 spaces apart";
}

TEST_F(TextMeshTest, ARendererAddedLaterShowsTheTextWithoutARebuild)
{
    text->SetFont(PPtr<Font>(NewGridFont()));
    text->SetText("Hi");
    const int rebuilds = text->GetRebuildCount();
    auto* renderer = static_cast<MeshRenderer*>(AddTestComponent(*object, MeshRenderer::kClassID));
    // The renderer points at the text's own mesh, not at a copy, so later text changes reach it
    // too.
    EXPECT_EQ(renderer->GetSharedMesh().Get(), &text->GetMesh());
    EXPECT_EQ(text->GetRebuildCount(), rebuilds);
}

TEST_F(TextMeshTest, WithoutAFontAndWithoutTheBuiltInOneTheMeshStaysEmpty)
{
    LogRecorder log;
    text->SetText("Lost");
    text->SetText("Found");
    EXPECT_EQ(text->GetMesh().GetVertexCount(), 0u);
    // Two texts were set, so a message per layout would count 2; none at all is accepted as well.
    EXPECT_LE(log.Count("Couldn't load default font!"), 1);
}
} // namespace
