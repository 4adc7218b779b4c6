// The mesh asset's stored form: its type tree, bind poses row by row, plain
// and compressed meshes through a data folder, the highest compression level,
// and files whose meshes cannot be right.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "Runtime/Filters/Mesh/CompressedMesh.h"
#include "Tests/Runtime/Filters/Mesh/MeshTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/PersistentManagerFixture.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"

namespace
{
// Checks the mesh asset by building one fully populated mesh, writing it to bytes or to a data
// folder, reading it into a fresh mesh and comparing the two. Some tests look inside the written
// bytes at offsets worked out from the field order that the type tree test pins down, so a change
// to the stored layout shows up in several tests. The corruption test damages a mesh before
// writing or its bytes afterwards and expects one message and an empty mesh. The constant exists
// for its initializer, which registers the class before tests run.
const bool s_MeshRegistered = AddObjectModelTestClass(&Mesh::RegisterClass);

// Four vertices of every channel, two sub-meshes, skinned over two bones.
Mesh* NewFullMesh(const char* name)
{
    // Other tests depend on the exact numbers here: four vertices, seven indices, two bones and
    // the name's length all enter their offsets and expected messages. The caller owns the mesh
    // and must pass it to DeleteObject.
    Mesh* mesh = NewMesh(name);
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.5f}};
    const Vector3f normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0.6f, 0.8f}, {0, 0, -1}};
    const Vector4f tangents[4] = {{1, 0, 0, 1}, {1, 0, 0, -1}, {0.6f, 0, 0.8f, 1}, {1, 0, 0, 1}};
    const Vector2f uv0[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const Vector2f uv1[4] = {{0, 0}, {0.5f, 0}, {0, 0.5f}, {0.5f, 0.5f}};
    const ColorRGBA32 colors[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 128}, {1, 2, 3, 4}};
    mesh->SetVertices(positions, 4);
    mesh->SetNormals(normals, 4);
    mesh->SetTangents(tangents, 4);
    mesh->SetUv(0, uv0, 4);
    mesh->SetUv(1, uv1, 4);
    mesh->SetColors32(colors, 4);
    mesh->SetSubMeshCount(2);
    const UInt32 first[] = {0, 1, 2};
    // As a strip this gives 1-3-2 and then 3-2-3, which repeats a vertex and has no area, so the
    // strip counts as one triangle.
    const UInt32 second[] = {1, 3, 2, 3};
    EXPECT_TRUE(mesh->SetIndices32(first, 3, 0, false));
    EXPECT_TRUE(mesh->SetIndices32(second, 4, 1, true));
    BoneInfluence skin[4];
    skin[0] = {{1, 0, 0, 0}, {1, 0, 0, 0}};
    skin[1] = {{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}};
    // Four equal weights leave a remainder when stored in few bits, which the round trip test
    // relies on.
    skin[2] = {{0.25f, 0.25f, 0.25f, 0.25f}, {1, 0, 1, 0}};
    // No weight at all is a deliberate edge case: compression has to turn it into a usable
    // influence.
    skin[3] = {{0, 0, 0, 0}, {1, 0, 0, 0}};
    EXPECT_TRUE(mesh->SetBoneWeights(skin, 4));
    // Two bind poses make 0 and 1 the valid bone indices. Only the second is given a translation,
    // so comparing its position also shows that the poses keep their order.
    Matrix4x4f poses[2];
    poses[1] = Matrix4x4f::MakeTranslation(Vector3f(7, 8, 9));
    mesh->SetBindposes(poses, 2);
    mesh->SetMeshUsageFlags(4);
    return mesh;
}

// Lists a node and its descendants down to maxDepth, one per line, indented two spaces a level.
// Version 1 is left out, so a version in the expected text marks a type whose layout number
// differs from it.
std::string DumpNames(const TypeTree& node, int depth, int maxDepth)
{
    std::string out = std::string(depth * 2, ' ') + node.m_Name + " (" + node.m_Type + ")";
    if (node.m_Version != 1)
        out += " version " + std::to_string(node.m_Version);
    out += "\n";
    if (depth < maxDepth)
    {
        for (const TypeTree& child : node.m_Children)
            out += DumpNames(child, depth + 1, maxDepth);
    }
    return out;
}

// Finds a direct child by name; the first match wins.
const TypeTree& Child(const TypeTree& node, const char* name)
{
    for (const TypeTree& child : node.m_Children)
    {
        if (child.m_Name == name)
            return child;
    }
    // A reference needs something that outlives the call. Because the empty node has no children,
    // a chain of nested lookups records further failures instead of crashing.
    static TypeTree none;
    ADD_FAILURE() << "no field " << name;
    return none;
}

TEST(Mesh, TheTypeTreeListsTheStoredFieldsInOrder)
{
    Mesh* mesh = NewMesh();
    TypeTree root;
    GenerateTypeTree(*mesh, root);
    EXPECT_EQ(DumpNames(root, 0, 1), "Base (Mesh) version 6\n"
                                     "  m_Name (string)\n"
                                     "  m_SubMeshes (vector)\n"
                                     "  m_MeshCompression (UInt8)\n"
                                     "  m_IndexBuffer (vector)\n"
                                     "  m_Skin (vector)\n"
                                     "  m_BindPose (vector)\n"
                                     "  m_VertexData (VertexData)\n"
                                     "  m_CompressedMesh (CompressedMesh)\n"
                                     "  m_LocalAABB (AABB)\n"
                                     "  m_MeshUsageFlags (int)\n");
    EXPECT_EQ(DumpNames(Child(root, "m_VertexData"), 0, 1), "m_VertexData (VertexData)\n"
                                                            "  m_CurrentChannels (UInt32)\n"
                                                            "  m_VertexCount (UInt32)\n"
                                                            "  m_Streams[0] (StreamInfo)\n"
                                                            "  m_Streams[1] (StreamInfo)\n"
                                                            "  m_Streams[2] (StreamInfo)\n"
                                                            "  m_Streams[3] (StreamInfo)\n"
                                                            "  m_DataSize (TypelessData)\n");
    // A vector is stored as an Array node whose data child describes one element, so three lookups
    // lead to the influence's own fields.
    const TypeTree& skin = Child(Child(Child(root, "m_Skin"), "Array"), "data");
    EXPECT_EQ(DumpNames(skin, 0, 1), "data (BoneInfluence)\n  weight[0] (float)\n  weight[1] (float)\n"
                                     "  weight[2] (float)\n  weight[3] (float)\n  boneIndex[0] (int)\n"
                                     "  boneIndex[1] (int)\n  boneIndex[2] (int)\n  boneIndex[3] (int)\n");
    // Index data may end off a four-byte boundary; without the flag the fields after it would be
    // read from the wrong place.
    EXPECT_NE(Child(root, "m_IndexBuffer").m_MetaFlag & kAlignBytesFlag, 0) << "the index buffer ends aligned";
    EXPECT_EQ(Child(root, "m_CompressedMesh").m_Children.size(), 11u);
    DeleteObject(mesh);
}

TEST(Mesh, BindPosesAreWrittenRowByRow)
{
    // The one-letter name fixes the first offset: a length of 4 bytes, one letter and 3 bytes of
    // padding make 8.
    Mesh* mesh = NewMesh("B");
    const Matrix4x4f pose = Matrix4x4f::MakeTranslation(Vector3f(3, 4, 5));
    mesh->SetBindposes(&pose, 1);
    const std::vector<uint8_t> bytes = WriteMeshBytes(*mesh);
    // Name 8, one sub-mesh 52, compression 4, empty indices 4, empty skin 4, then the count.
    const size_t matrix = 8 + 52 + 4 + 4 + 4 + 4;
    float stored[16];
    std::memcpy(stored, &bytes[matrix], sizeof(stored));
    // With rows stored first, element (row, column) lies at row * 4 + column, so the translation
    // falls at 3, 7 and 11. Stored by columns it would be at 12, 13 and 14.
    EXPECT_EQ(stored[3], 3.0f) << "e03";
    EXPECT_EQ(stored[7], 4.0f) << "e13";
    EXPECT_EQ(stored[11], 5.0f) << "e23";
    EXPECT_EQ(stored[15], 1.0f);
    DeleteObject(mesh);
}

// Everything a reader can compare between two meshes.
void ExpectSameMesh(Mesh& a, Mesh& b, float tolerance, float unitTolerance)
{
    // The buffers below are sized from the first mesh and filled from both, so differing counts
    // must stop here. The assertion leaves only this helper; the calling test goes on.
    ASSERT_EQ(a.GetVertexCount(), b.GetVertexCount());
    EXPECT_EQ(a.GetAvailableChannels(), b.GetAvailableChannels());
    EXPECT_EQ(Triangles(a), Triangles(b));
    ASSERT_EQ(a.GetSubMeshCount(), b.GetSubMeshCount());
    for (UInt32 s = 0; s < a.GetSubMeshCount(); ++s)
        EXPECT_EQ(std::memcmp(&a.GetSubMesh(s), &b.GetSubMesh(s), sizeof(SubMesh)), 0) << "sub-mesh " << s;
    const UInt32 n = a.GetVertexCount();
    std::vector<Vector3f> pa(n), pb(n), na(n), nb(n);
    a.GetVertices(pa.data());
    b.GetVertices(pb.data());
    a.GetNormals(na.data());
    b.GetNormals(nb.data());
    std::vector<Vector4f> ta(n), tb(n);
    a.GetTangents(ta.data());
    b.GetTangents(tb.data());
    std::vector<Vector2f> ua(n), ub(n), va(n), vb(n);
    a.GetUv(0, ua.data());
    b.GetUv(0, ub.data());
    a.GetUv(1, va.data());
    b.GetUv(1, vb.data());
    std::vector<ColorRGBA32> ca(n), cb(n);
    a.GetColors32(ca.data());
    b.GetColors32(cb.data());
    for (UInt32 v = 0; v < n; ++v)
    {
        SCOPED_TRACE(v);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(pa[v][k], pb[v][k], tolerance);
            EXPECT_NEAR(na[v][k], nb[v][k], unitTolerance);
            // Steps through x, y and z from the address of x. The fourth component is compared
            // exactly below, since it holds a sign, 1 or -1, and not a length.
            EXPECT_NEAR((&ta[v].x)[k], (&tb[v].x)[k], unitTolerance);
        }
        EXPECT_EQ(ta[v].w, tb[v].w);
        EXPECT_NEAR(ua[v].x, ub[v].x, unitTolerance);
        EXPECT_NEAR(va[v].y, vb[v].y, unitTolerance);
        EXPECT_EQ(ca[v], cb[v]);
    }
    EXPECT_EQ(a.GetBindposes().size(), b.GetBindposes().size());
    // Both meshes need at least two bind poses; the size check above does not stop the function.
    // Bone weights are left to the caller, because compression changes them beyond a simple
    // tolerance.
    EXPECT_EQ(a.GetBindposes()[1].GetPosition(), b.GetBindposes()[1].GetPosition());
    EXPECT_EQ(a.GetBounds(), b.GetBounds());
    EXPECT_EQ(a.GetMeshUsageFlags(), b.GetMeshUsageFlags());
}

// Tests using a fixture cannot share a suite name with plain TEST cases, so these have a suite
// apart from Mesh.
class MeshFile : public PersistentManagerFixture
{
};

TEST_F(MeshFile, PlainAndCompressedMeshesRoundTripThroughADataFolder)
{
    Mesh* expected = NewFullMesh("Expected");
    {
        Mesh* plain = NewFullMesh("Plain");
        Mesh* packed = NewFullMesh("Packed");
        packed->SetMeshCompression(2);
        DataFolderWriter writer(Folder());
        writer.Add("meshes.assets", *plain);
        writer.Add("meshes.assets", *packed);
        ASSERT_TRUE(writer.Write());
        // The source objects go away before loading, so the pointers fetched below must come from
        // the folder. The expected mesh stays in memory for comparison.
        DeleteObject(plain);
        DeleteObject(packed);
        Manager().UnloadStream("meshes.assets");
    }
    // Starts after writing, so it holds only what loading logs.
    LogRecorder log;
    // The objects are found by local ID: 1 for the first one added to the file, 2 for the second.
    auto* plain = static_cast<Mesh*>(
        PPtr<Object>::FromInstanceID(Manager().PathAndLocalIDToInstanceID("meshes.assets", 1)).Get());
    auto* packed = static_cast<Mesh*>(
        PPtr<Object>::FromInstanceID(Manager().PathAndLocalIDToInstanceID("meshes.assets", 2)).Get());
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(packed, nullptr);
    EXPECT_TRUE(log.Get().empty());
    EXPECT_EQ(plain->GetName(), std::string("Plain"));
    {
        SCOPED_TRACE("plain");
        // Zero tolerance demands exact floats, since the plain form stores them unchanged.
        ExpectSameMesh(*plain, *expected, 0.0f, 0.0f);
        EXPECT_EQ(std::memcmp(plain->GetBoneWeights().data(), expected->GetBoneWeights().data(),
                              4 * sizeof(BoneInfluence)),
                  0);
    }
    {
        SCOPED_TRACE("level 2");
        EXPECT_EQ(packed->GetMeshCompression(), 2);
        // Positions may be off by about 0.0000019, while normals, tangents and texture coordinates
        // get a much looser 0.01.
        ExpectSameMesh(*packed, *expected, 1.0f / (1 << 19), 0.01f);
        const Mesh::BoneInfluenceContainer& skin = packed->GetBoneWeights();
        ASSERT_EQ(skin.size(), 4u);
        EXPECT_EQ(skin[0].weight[0], 1.0f);
        EXPECT_EQ(skin[0].boneIndex[1], 0);
        // The expected weights are 31sts that sum to one, with the last taking the remainder. Half
        // is 15.5, cut to 15, which leaves 16 for the second; a quarter is 7.75, cut to 7, and
        // three of those leave 10 for the fourth.
        EXPECT_FLOAT_EQ(skin[1].weight[1], 16.0f / 31.0f);
        EXPECT_FLOAT_EQ(skin[2].weight[3], 10.0f / 31.0f);
        EXPECT_EQ(skin[3].weight[0], 1.0f) << "all-zero weights come back whole on the first bone";
    }
    DeleteObject(expected);
}

TEST(Mesh, ACompressedMeshStoresItsPlainArraysEmpty)
{
    // Levels above the highest are written as the highest.
    for (UInt8 level : {UInt8(2), UInt8(3), UInt8(7)})
    {
        SCOPED_TRACE(int(level));
        Mesh* mesh = NewFullMesh("C");
        mesh->SetMeshCompression(level);
        const std::vector<uint8_t> bytes = WriteMeshBytes(*mesh);
        // Name 8, two sub-meshes 4 + 96: the compression byte, padded.
        const size_t compression = 8 + 4 + 96;
        EXPECT_EQ(bytes[compression], std::min<int>(level, 3));
        // These counts are adjacent only because the index and skin arrays are empty; contents in
        // either would push the later ones further on.
        UInt32 words[4];
        std::memcpy(words, &bytes[compression + 4], sizeof(words));
        EXPECT_EQ(words[0], 0u) << "no index bytes";
        EXPECT_EQ(words[1], 0u) << "no bone weights";
        EXPECT_EQ(words[2], 2u) << "the bind poses stay plain";

        Mesh* back = NewMesh();
        // The helper runs no post-load hook, so the vertices and triangles checked next must
        // already be unpacked during the transfer.
        ReadMeshBytes(*back, bytes);
        EXPECT_EQ(back->GetVertexCount(), 4u);
        EXPECT_EQ(back->GetTotalTriangleCount(), 2u) << "a list of one and a strip of one";
        DeleteObject(back);
        DeleteObject(mesh);
    }
}

TEST(Mesh, ATwoStreamFileIsReLaidIntoOneStream)
{
    Mesh* mesh = NewFullMesh("Streams");
    // The masks 35 and 28 share no bit and together cover all six channels. The first stream has
    // position, normal and tangent, 12 + 12 + 16 = 40 bytes a vertex, so for four vertices the
    // second starts at 160.
    const StreamInfo streams[kMaxVertexStreams] = {{35, 0, 0, 16}, {28, 0, 0, 16}, {0, 0, 0, 16}, {0, 0, 0, 16}};
    Mesh* twoStreams = NewMesh("Streams");
    twoStreams->CopyTransformed(*mesh, Matrix4x4f());
    // The vertex count stays at four; only the layout changes.
    twoStreams->ResizeVertices(4, kShaderChannelMaskAll, streams);
    ASSERT_EQ(twoStreams->GetVertexData().GetStream(1).offset, 160u);
    Mesh* back = NewMesh();
    ReadMeshBytes(*back, WriteMeshBytes(*twoStreams));
    EXPECT_TRUE(back->GetVertexData().IsSingleStream());
    // In the single stream, colour follows position and normal, 12 bytes each.
    EXPECT_EQ(back->GetVertexData().GetChannel(kShaderChannelColor).offset, 24);
    // Growing from four to six vertices sets only positions, so the other channels must be carried
    // over into the larger buffer.
    const std::vector<Vector3f> more(6, Vector3f(1, 1, 1));
    back->SetVertices(more.data(), 6);
    std::vector<ColorRGBA32> colors(6);
    back->GetColors32(colors.data());
    EXPECT_EQ(colors[2], ColorRGBA32(0, 0, 255, 128)) << "the file's colours survive growing";
    for (Mesh* m : {mesh, twoStreams, back})
        DeleteObject(m);
}

// Where in a full mesh's bytes a field lies, found from the fields before it.
size_t VertexCountOffset(const std::vector<uint8_t>& bytes)
{
    // The channel mask, the vertex count and the first stream's mask are stored in a row. The
    // search works only for a mesh with four vertices and every channel in its first stream, and
    // moves by words because these fields are aligned.
    const UInt32 pattern[3] = {kShaderChannelMaskAll, 4, kShaderChannelMaskAll};
    for (size_t at = 0; at + sizeof(pattern) <= bytes.size(); at += 4)
    {
        if (std::memcmp(&bytes[at], pattern, sizeof(pattern)) == 0)
            return at + 4;
    }
    ADD_FAILURE() << "no vertex data";
    return 0;
}

TEST(Mesh, MeshesThatCannotBeRightAreReportedAndLoadEmpty)
{
    // Each case uses either or both hooks; a null one is skipped. The problem is the text expected
    // inside the message's parentheses.
    struct Case
    {
        const char* name;
        std::function<void(Mesh&)> spoil;                  // before writing
        std::function<void(std::vector<uint8_t>&)> patch;  // after writing
        const char* problem;
    } cases[] = {
        {"a data size short of the layout", nullptr,
         [](std::vector<uint8_t>& b) {
             // A vertex takes 60 bytes, so the stored data stays at 4 * 60 = 240 while a count of
             // 40 asks for 2400.
             const UInt32 more = 40;
             std::memcpy(&b[VertexCountOffset(b)], &more, 4);
         },
         "its vertex data holds 240 bytes where its layout needs 2400"},
        {"a sub-mesh past the indices", [](Mesh& m) { m.GetIndexBuffer().resize_uninitialized(10); }, nullptr,
         "its sub-mesh 1 lies outside its index buffer"},
        {"an index at the vertex count", [](Mesh& m) { m.GetIndexBuffer()[2] = 4; }, nullptr,
         "an index refers to a vertex past the vertex count"},
        {"bone -1", [](Mesh& m) { m.GetBoneWeights()[2].boneIndex[1] = -1; }, nullptr,
         "a bone index lies outside the bind poses"},
        {"bone past the bind poses", [](Mesh& m) { m.GetBoneWeights()[2].boneIndex[1] = 2; }, nullptr,
         "a bone index lies outside the bind poses"},
        {"a packed bit size of 40",
         [](Mesh& m) { m.SetMeshCompression(1); },
         [](std::vector<uint8_t>& b) {
             // An identical mesh packed at the same level shows how long the compressed part is.
             // Counting back over it and the final 28 bytes, bounds of 24 and flags of 4, gives
             // its start.
             Mesh* probe = NewFullMesh("Broken");
             CompressedMesh packed;
             packed.Compress(*probe, 1);
             DeleteObject(probe);
             const size_t start = b.size() - 28 - WriteField(packed).size();
             // Items, range, start, data count, 30 data bytes and their padding.
             ASSERT_EQ(b[start + 48], 20);
             b[start + 48] = 40;
         },
         "its bit size is above 32"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Mesh* mesh = NewFullMesh("Broken");
        // Must come before writing, as the bytes are a snapshot that later changes to the mesh do
        // not reach.
        if (c.spoil)
            c.spoil(*mesh);
        std::vector<uint8_t> bytes = WriteMeshBytes(*mesh);
        if (c.patch)
            c.patch(bytes);
        DeleteObject(mesh);
        Mesh* back = NewMesh();
        LogRecorder log;
        ReadMeshBytes(*back, bytes);
        // Comparing the whole list requires exactly one message. The name in it comes from the
        // bytes, since the target was created as "Mesh".
        EXPECT_EQ(LoggedTexts(log), std::vector<std::string>({std::string("The mesh \"Broken\" is corrupted (") +
                                                              c.problem + "); it was loaded empty."}));
        EXPECT_EQ(back->GetVertexCount(), 0u);
        EXPECT_EQ(back->GetTotalIndexCount(), 0u);
        // An emptied mesh keeps one sub-mesh, as a new one has.
        EXPECT_EQ(back->GetSubMeshCount(), 1u);
        EXPECT_TRUE(back->GetBoneWeights().empty());
        // The emptied mesh must still be usable: recomputing bounds and listing triangles have to
        // work with no vertices.
        back->RecalculateBounds();
        EXPECT_EQ(Triangles(*back), std::vector<uint32_t>());
        DeleteObject(back);
    }
}
} // namespace
