// Building and reading meshes: the vertex count's limits, channel setters
// and their refusals, triangles of sub-meshes as lists and strips, sub-mesh
// counts, clearing, bounds and normals, strips from Optimize, the skinning
// caches, transformed copies, and the messages users hear.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "Runtime/Filters/Mesh/MeshSkinning.h"
#include "Tests/Runtime/Filters/Mesh/MeshListener.h"
#include "Tests/Runtime/Filters/Mesh/MeshTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
// Edits meshes through their setters and reads the result back, each test making its own meshes
// and deleting them at the end. Many start from points in rows of four, with triangles added once
// the vertices exist, because indices are checked against the vertex count. A refused call is
// usually judged twice: by the text a LogRecorder caught and by the state the mesh kept. Other
// tests cover what is derived from vertices and triangles, such as bounds, normals, strips and the
// influence tables the skinning code reads.
std::vector<Vector3f> Grid(int count)
{
    std::vector<Vector3f> positions;
    // Index 5 gives (1, 1, 0). Everything lies in z = 0, and five points span x from 0 to 3 and y
    // from 0 to 1, which the bounds check after shrinking relies on.
    for (int i = 0; i < count; ++i)
        positions.emplace_back(float(i % 4), float(i / 4), 0.0f);
    return positions;
}

Mesh* NewMeshWith(int vertices, std::vector<UInt32> triangles = {})
{
    Mesh* mesh = NewMesh();
    const std::vector<Vector3f> positions = Grid(vertices);
    mesh->SetVertices(positions.data(), positions.size());
    if (!triangles.empty())
    {
        EXPECT_TRUE(mesh->SetIndices32(triangles.data(), triangles.size(), 0, false));
    }
    return mesh;
}

TEST(MeshEditing, ANewMeshHasOneEmptySubMeshAndNothingElse)
{
    Mesh* mesh = NewMesh();
    EXPECT_EQ(mesh->GetSubMeshCount(), 1u);
    EXPECT_EQ(mesh->GetVertexCount(), 0u);
    EXPECT_EQ(mesh->GetTotalTriangleCount(), 0u);
    EXPECT_EQ(mesh->GetAvailableChannels(), 0u);
    EXPECT_EQ(mesh->GetBounds(), AABB());
    DeleteObject(mesh);
}

TEST(MeshEditing, TheVertexCountHasItsLimits)
{
    LogRecorder log;
    Mesh* mesh = NewMesh();
    std::vector<Vector3f> many(65536, Vector3f(1, 2, 3));
    mesh->SetVertices(many.data(), 65535);
    EXPECT_EQ(mesh->GetVertexCount(), 65535u);
    EXPECT_TRUE(log.Get().empty());
    mesh->SetVertices(many.data(), 65536);
    EXPECT_EQ(mesh->GetVertexCount(), 65535u) << "the old vertices stay";
    EXPECT_EQ(LoggedTexts(log),
              std::vector<std::string>({"Mesh.vertices is too large. A mesh may not have more than 65000 vertices."}));
    DeleteObject(mesh);

    // Shrinking below a used index is refused until the triangle goes.
    log.Clear();
    // Index 7 is the highest in use and needs eight vertices, so five are refused. Once the
    // triangle is 0, 1, 2 the same five fit.
    mesh = NewMeshWith(10, {0, 1, 7});
    const std::vector<Vector3f> five = Grid(5);
    mesh->SetVertices(five.data(), 5);
    EXPECT_EQ(mesh->GetVertexCount(), 10u);
    EXPECT_EQ(LoggedTexts(log), std::vector<std::string>({"Mesh.vertices is too small. The supplied vertex array has "
                                                           "less vertices than are referenced by the triangles array."}));
    const UInt32 small[] = {0, 1, 2};
    ASSERT_TRUE(mesh->SetIndices32(small, 3, 0, false));
    mesh->SetVertices(five.data(), 5);
    EXPECT_EQ(mesh->GetVertexCount(), 5u);
    // AABB takes centre and extent: x from 0 to 3 gives 1.5 for both, y from 0 to 1 gives 0.5 for
    // both.
    EXPECT_EQ(mesh->GetBounds(), AABB(Vector3f(1.5f, 0.5f, 0), Vector3f(1.5f, 0.5f, 0))) << "a new count recalculates";
    DeleteObject(mesh);
}

TEST(MeshEditing, GrowingFillsDefaultsForTheOtherChannels)
{
    Mesh* mesh = NewMeshWith(3);
    const ColorRGBA32 red[3] = {{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}};
    const Vector2f uvs[3] = {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}};
    mesh->SetColors32(red, 3);
    mesh->SetUv(0, uvs, 3);
    // Adds the second UV set without giving it values; the red still read back at vertex 2 shows
    // that existing channels survive the new layout.
    mesh->FormatVertices(kShaderChannelMaskTexCoord1);
    const std::vector<Vector3f> five = Grid(5);
    mesh->SetVertices(five.data(), 5);
    std::vector<ColorRGBA32> colors(5);
    mesh->GetColors32(colors.data());
    EXPECT_EQ(colors[2], red[2]);
    EXPECT_EQ(colors[3], ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(colors[4], ColorRGBA32(255, 255, 255, 255));
    std::vector<Vector2f> uv0(5), uv1(5);
    mesh->GetUv(0, uv0.data());
    mesh->GetUv(1, uv1.data());
    EXPECT_EQ(uv0[4], Vector2f(0, 0));
    EXPECT_EQ(uv1[4], uv0[4]) << "the second set copies the first";
    DeleteObject(mesh);

    Mesh* fresh = NewMesh();
    fresh->SetVertices(five.data(), 5);
    EXPECT_EQ(fresh->GetAvailableChannels(), UInt32(kShaderChannelMaskVertex)) << "growing from 0 adds nothing";
    DeleteObject(fresh);
}

TEST(MeshEditing, ChannelSettersRefuseArraysOfTheWrongLength)
{
    struct Case
    {
        const char* name;
        // Takes the element count alone, so setters with different element types share one loop.
        // The name is the word the message puts after "Mesh.", and both colour setters use the
        // same one.
        std::function<void(Mesh&, size_t)> set;
        UInt32 channel;
    } cases[] = {
        {"normals", [](Mesh& m, size_t n) { std::vector<Vector3f> v(n, Vector3f(0, 1, 0)); m.SetNormals(v.data(), n); },
         kShaderChannelMaskNormal},
        {"tangents", [](Mesh& m, size_t n) { std::vector<Vector4f> v(n); m.SetTangents(v.data(), n); },
         kShaderChannelMaskTangent},
        {"uv", [](Mesh& m, size_t n) { std::vector<Vector2f> v(n); m.SetUv(0, v.data(), n); },
         kShaderChannelMaskTexCoord0},
        {"uv2", [](Mesh& m, size_t n) { std::vector<Vector2f> v(n); m.SetUv(1, v.data(), n); },
         kShaderChannelMaskTexCoord1},
        {"colors", [](Mesh& m, size_t n) { std::vector<ColorRGBAf> v(n); m.SetColors(v.data(), n); },
         kShaderChannelMaskColor},
        {"colors", [](Mesh& m, size_t n) { std::vector<ColorRGBA32> v(n); m.SetColors32(v.data(), n); },
         kShaderChannelMaskColor},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Mesh* mesh = NewMeshWith(4);
        LogRecorder log;
        c.set(*mesh, 3);
        EXPECT_EQ(LoggedTexts(log), std::vector<std::string>({std::string("Mesh.") + c.name +
                                                              " is out of bounds. The supplied array needs to be the "
                                                              "same size as the Mesh.vertices array."}));
        EXPECT_EQ(mesh->GetAvailableChannels(), UInt32(kShaderChannelMaskVertex)) << "nothing changed";
        c.set(*mesh, 4);
        EXPECT_EQ(mesh->GetAvailableChannels(), kShaderChannelMaskVertex | c.channel);
        // Length 0 counts neither as a wrong length nor as a request to remove the channel, and it
        // adds no second message.
        c.set(*mesh, 0);
        EXPECT_EQ(mesh->GetAvailableChannels(), kShaderChannelMaskVertex | c.channel) << "an empty array keeps it";
        EXPECT_EQ(log.Get().size(), 1u);
        DeleteObject(mesh);
    }

    // Float colours become bytes clamped and rounded.
    Mesh* mesh = NewMeshWith(2);
    // Scaled by 255: 0.5 gives 127.5 and rounds up to 128, 2 and -1 are clamped to 255 and 0, and
    // 0.2 gives 51.
    const ColorRGBAf colors[2] = {{0.5f, 2.0f, -1.0f, 1.0f}, {0.0f, 0.2f, 0.4f, 0.6f}};
    mesh->SetColors(colors, 2);
    ColorRGBA32 bytes[2];
    mesh->GetColors32(bytes);
    EXPECT_EQ(bytes[0], ColorRGBA32(128, 255, 0, 255));
    EXPECT_EQ(bytes[1], ColorRGBA32(0, 51, 102, 153));
    DeleteObject(mesh);
}

TEST(MeshEditing, SubMeshTrianglesAreCheckedBeforeAnythingChanges)
{
    struct Case
    {
        const char* name;
        // Signed, so that a script's -1 can be passed as it arrives. With six vertices the highest
        // valid index is 5, which makes 6 the first one refused.
        std::vector<int32_t> indices;
        int flags;
        UInt32 subMesh;
        const char* message; // null: accepted
        // The seven strip indices form five triangles, but 1 2 2 and 2 2 3 repeat a vertex and
        // aren't counted, which leaves 3.
        UInt32 triangles;
    } cases[] = {
        {"7 as a list", {0, 1, 2, 2, 3, 4, 5}, 0, 0,
         "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.", 0},
        {"7 as a strip", {0, 1, 2, 2, 3, 4, 5}, kTrianglesStrip, 0, nullptr, 3},
        {"the vertex count itself", {0, 1, 6}, 0, 0,
         "Failed setting triangles. Some indices are referencing out of bounds vertices.", 0},
        {"a script's -1", {0, 1, -1}, 0, 0,
         "Failed setting triangles. Some indices are referencing out of bounds vertices.", 0},
        {"sub-mesh 1 of 1", {0, 1, 2}, 0, 1, "Failed setting triangles. Submesh index is out of bounds.", 0},
        {"a list", {0, 1, 2, 3, 4, 5}, 0, 0, nullptr, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Mesh* mesh = NewMeshWith(6);
        LogRecorder log;
        const bool taken = mesh->SetSubMeshTriangles(c.indices.data(), c.indices.size(), c.subMesh, c.flags);
        EXPECT_EQ(taken, c.message == nullptr);
        if (c.message)
        {
            EXPECT_EQ(LoggedTexts(log), std::vector<std::string>({c.message}));
            // The mesh had no indices before, so a total of 0 shows that a refused call stored
            // none.
            EXPECT_EQ(mesh->GetTotalIndexCount(), 0u);
        }
        EXPECT_EQ(mesh->GetTotalTriangleCount(), c.triangles);
        DeleteObject(mesh);
    }
    Mesh* mesh = NewMeshWith(6);
    LogRecorder log;
    EXPECT_FALSE(mesh->SetSubMeshTriangles(nullptr, 3, 0, 0));
    EXPECT_EQ(LoggedTexts(log), std::vector<std::string>({"failed setting triangles. triangles is NULL"}));
    DeleteObject(mesh);
}

TEST(MeshEditing, StripsReadBackAsTrianglesOfOneWinding)
{
    Mesh* mesh = NewMeshWith(4);
    const UInt16 strip[] = {0, 1, 2, 3};
    ASSERT_TRUE(mesh->SetIndices16(strip, 4, 0, true));
    // The flag reads back as 2 for a strip set with true, so callers should compare it with 0 and
    // not with 1.
    EXPECT_EQ(mesh->GetSubMesh(0).isTriStrip, 2u);
    // The strip's second triangle is 1 2 3 with flipped winding; swapping its first two indices
    // gives 2 1 3, which faces the same way as 0 1 2.
    EXPECT_EQ(Triangles(*mesh), std::vector<uint32_t>({0, 1, 2, 2, 1, 3}));
    Mesh::TemporaryIndices out;
    mesh->GetTriangleStrip(out, 0);
    EXPECT_EQ(std::vector<uint32_t>(out.begin(), out.end()), std::vector<uint32_t>({0, 1, 2, 3}));
    UInt32 triangle[3];
    EXPECT_TRUE(mesh->GetTriangle(1, triangle));
    EXPECT_EQ(std::vector<uint32_t>(triangle, triangle + 3), std::vector<uint32_t>({2, 1, 3}));
    EXPECT_FALSE(mesh->GetTriangle(2, triangle)) << "the triangle count itself";

    LogRecorder log;
    mesh->GetTriangles(out, 3);
    mesh->GetTriangleStrip(out, 3);
    EXPECT_EQ(log.Count("Failed getting triangles. Submesh index is out of bounds."), 2);
    DeleteObject(mesh);
}

TEST(MeshEditing, SubMeshesTileTheIndexBufferAsTheyChange)
{
    Mesh* mesh = NewMeshWith(8);
    // The sub-meshes must exist before indices are set on them: an index at or past the count is
    // refused.
    mesh->SetSubMeshCount(3);
    const UInt32 a[] = {0, 1, 2}, b[] = {1, 2, 3, 3, 4, 5}, c[] = {5, 6, 7};
    ASSERT_TRUE(mesh->SetIndices32(a, 3, 0, false));
    ASSERT_TRUE(mesh->SetIndices32(b, 6, 1, false));
    ASSERT_TRUE(mesh->SetIndices32(c, 3, 2, false));
    // Indices take 2 bytes: 3 and 6 of them come first, so sub-mesh 2 starts at 9 * 2 = 18.
    // Sub-mesh 1 uses vertices 1 to 5, hence a count of 5 from vertex 1.
    EXPECT_EQ(mesh->GetSubMesh(2).firstByte, 18u);
    EXPECT_EQ(mesh->GetSubMesh(1).firstVertex, 1u);
    EXPECT_EQ(mesh->GetSubMesh(1).vertexCount, 5u);

    // Sub-mesh 1 loses 3 indices: sub-mesh 2 moves 6 bytes.
    ASSERT_TRUE(mesh->SetIndices32(b, 3, 1, false));
    // 3 + 3 indices now precede it. Its data has to move along with the offset, which the
    // triangles below check, and move back when sub-mesh 1 grows again.
    EXPECT_EQ(mesh->GetSubMesh(2).firstByte, 12u);
    EXPECT_EQ(Triangles(*mesh), std::vector<uint32_t>({0, 1, 2, 1, 2, 3, 5, 6, 7}));
    ASSERT_TRUE(mesh->SetIndices32(b, 6, 1, false));
    EXPECT_EQ(mesh->GetSubMesh(2).firstByte, 18u);
    EXPECT_EQ(Triangles(*mesh), std::vector<uint32_t>({0, 1, 2, 1, 2, 3, 3, 4, 5, 5, 6, 7}));

    mesh->SetSubMeshCount(1);
    EXPECT_EQ(mesh->GetTotalIndexCount(), 3u) << "cut at sub-mesh 1";
    // The new sub-meshes are empty and both start at the end of the buffer, after 3 indices or 6
    // bytes.
    mesh->SetSubMeshCount(3);
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 6u);
    EXPECT_EQ(mesh->GetSubMesh(2).firstByte, 6u);
    EXPECT_EQ(mesh->GetSubMesh(2).indexCount, 0u);
    DeleteObject(mesh);
}

TEST(MeshEditing, ClearingKeepsTheLayoutOnlyWhenAsked)
{
    for (bool keep : {true, false})
    {
        SCOPED_TRACE(keep);
        Mesh* mesh = NewMeshWith(4, {0, 1, 2});
        std::vector<Vector3f> normals(4, Vector3f(0, 0, 1));
        mesh->SetNormals(normals.data(), 4);
        const AABB bounds = mesh->GetBounds();
        mesh->Clear(keep);
        EXPECT_EQ(mesh->GetVertexCount(), 0u);
        EXPECT_EQ(mesh->GetSubMeshCount(), 1u);
        EXPECT_EQ(mesh->GetTotalIndexCount(), 0u);
        // With keep the channels outlive the vertices, so a vertex count of 0 doesn't imply an
        // empty layout.
        EXPECT_EQ(mesh->GetAvailableChannels(), keep ? UInt32(kShaderChannelMaskVertex | kShaderChannelMaskNormal) : 0u);
        EXPECT_EQ(mesh->GetBounds(), bounds) << "bounds are left alone";
        DeleteObject(mesh);
    }
}

TEST(MeshEditing, BoundsAndNormalsAreRecalculated)
{
    Mesh* mesh = NewMesh();
    const Vector3f positions[] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {5, 5, 5}};
    mesh->SetVertices(positions, 4);
    const UInt32 triangle[] = {0, 1, 2};
    ASSERT_TRUE(mesh->SetIndices32(triangle, 3, 0, false));
    // All four vertices count for the mesh's bounds, the unused (5, 5, 5) included, while the
    // sub-mesh's box covers just those its triangle uses, from 0 to 2 in x and y.
    EXPECT_EQ(mesh->GetBounds(), AABB(Vector3f(2.5f, 2.5f, 2.5f), Vector3f(2.5f, 2.5f, 2.5f)));
    EXPECT_EQ(mesh->GetSubMesh(0).localAABB, AABB(Vector3f(1, 1, 0), Vector3f(1, 1, 0)));
    mesh->RecalculateNormals();
    std::vector<Vector3f> normals(4);
    mesh->GetNormals(normals.data());
    EXPECT_EQ(normals[0], Vector3f(0, 0, 1));
    EXPECT_EQ(normals[3], Vector3f(0, 0, 0)) << "no triangle uses it";
    DeleteObject(mesh);
}

// A millimetre triangle's unnormalised normal is tiny but not zero: it still
// gets a unit normal.
TEST(MeshEditing, TinyTrianglesStillGetUnitNormals)
{
    Mesh* mesh = NewMesh();
    // The cross product of the two edges is 0.001 * 0.001 = 1e-6 long, or 1e-12 squared; a zero
    // test with a larger tolerance would leave the normals at zero.
    const Vector3f positions[] = {{0, 0, 0}, {0.001f, 0, 0}, {0, 0.001f, 0}};
    mesh->SetVertices(positions, 3);
    const UInt32 triangle[] = {0, 1, 2};
    ASSERT_TRUE(mesh->SetIndices32(triangle, 3, 0, false));
    mesh->RecalculateNormals();
    std::vector<Vector3f> normals(3);
    mesh->GetNormals(normals.data());
    for (const Vector3f& n : normals)
        EXPECT_NEAR(n.z, 1.0f, 1e-6f);
    DeleteObject(mesh);
}

TEST(MeshEditing, OptimizeTurnsAStrippableListIntoOneStripWithTheSameTriangles)
{
    // A 3 x 2 grid of quads over 12 vertices.
    std::vector<UInt32> list;
    for (UInt32 y = 0; y < 2; ++y)
    {
        for (UInt32 x = 0; x < 3; ++x)
        {
            // Rows are four vertices apart. The last quad, x = 2 and y = 1, is 6, 7, 10, 11, which
            // ends at the last of the 12 vertices. Its triangles a b c and c b d share one
            // winding.
            const UInt32 a = y * 4 + x, b = a + 1, c = a + 4, d = c + 1;
            list.insert(list.end(), {a, b, c, c, b, d});
        }
    }
    Mesh* mesh = NewMeshWith(12, list);
    mesh->Optimize();
    EXPECT_NE(mesh->GetSubMesh(0).isTriStrip, 0u);
    EXPECT_EQ(mesh->GetTotalTriangleCount(), 12u);
    // Rotates each triangle until its smallest index comes first, then sorts them all, so neither
    // the starting corner nor the order matters. Winding does: 2 1 3 becomes 1 3 2, not 1 2 3, so
    // a flipped triangle fails the comparison.
    auto canonical = [](std::vector<uint32_t> t) {
        std::vector<std::array<uint32_t, 3>> out;
        for (size_t i = 0; i < t.size(); i += 3)
        {
            std::array<uint32_t, 3> tri = {t[i], t[i + 1], t[i + 2]};
            std::rotate(tri.begin(), std::min_element(tri.begin(), tri.end()), tri.end());
            out.push_back(tri);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(canonical(Triangles(*mesh)), canonical(list));
    DeleteObject(mesh);
}

// The influence records the mesh hands out for 1, 2 and 4 bones are the ones
// the skinning kernels read, and its single stream (position, normal, one
// UV set) is the packed layout they take.
TEST(MeshEditing, TheSkinningInfluencesDeformTheMeshVertices)
{
    Mesh* mesh = NewMesh();
    const Vector3f positions[2] = {{1, 2, 3}, {4, 5, 6}};
    const Vector3f normals[2] = {{0, 0, 1}, {0, 1, 0}};
    const Vector2f uv[2] = {{0.25f, 0.5f}, {0.75f, 1}};
    mesh->SetVertices(positions, 2);
    mesh->SetNormals(normals, 2);
    mesh->SetUv(0, uv, 2);
    BoneInfluence skin[2];
    skin[0] = {{0.5f, 0.5f, 0, 0}, {1, 2, 0, 0}};
    skin[1] = {{1, 0, 0, 0}, {3, 0, 0, 0}};
    ASSERT_TRUE(mesh->SetBoneWeights(skin, 2));
    // Bone b moves by 10 b along x.
    Matrix4x4f palette[4];
    for (int b = 0; b < 4; ++b)
        palette[b] = Matrix4x4f::MakeTranslation(Vector3f(10.0f * b, 0, 0));
    const VertexData& data = mesh->GetVertexData();
    // 12 bytes of position, 12 of normal and 8 of UV. The eight floats per vertex read below rest
    // on this, so a failure here ends the test.
    ASSERT_EQ(data.GetVertexSize(), 32u);
    const struct
    {
        int bones;
        // Vertex 0 is half on bone 1 and half on bone 2: with one bone it follows the first alone
        // and moves 10, with two or four it moves 0.5 * 10 + 0.5 * 20 = 15. Vertex 1 hangs on bone
        // 3 alone and moves 30 throughout.
        float moved[2];
    } cases[] = {{1, {10, 30}}, {2, {15, 30}}, {4, {15, 30}}};
    for (const auto& c : cases)
    {
        SkinJob job = {};
        job.bonesPerVertex = c.bones;
        // The records differ in layout by bone count, so the count asked for here has to match
        // bonesPerVertex.
        job.influences = mesh->GetSkinInfluence(c.bones);
        job.boneCount = 4;
        job.sourceVertices = data.GetDataPtr();
        float out[16] = {};
        job.destVertices = out;
        job.sourceStride = job.destStride = static_cast<int32_t>(data.GetVertexSize());
        job.normalOffset = data.GetChannel(kShaderChannelNormal).offset;
        // The 8 bytes of UV are copied undeformed. The normals come out unchanged too, because the
        // palette holds translations alone.
        job.copyOffset = data.GetChannel(kShaderChannelTexCoord0).offset;
        job.copySize = 8;
        job.hasNormals = true;
        job.vertexCount = 2;
        job.vertexData = &data;
        job.boneMatrices = palette;
        ASSERT_TRUE(DeformSkinnedMeshVector(job)) << c.bones << " bones";
        for (int v = 0; v < 2; ++v)
        {
            const float* o = out + 8 * v;
            EXPECT_EQ(Vector3f(o[0], o[1], o[2]), positions[v] + Vector3f(c.moved[v], 0, 0)) << c.bones << " bones";
            EXPECT_EQ(Vector3f(o[3], o[4], o[5]), normals[v]);
            EXPECT_EQ(o[6], uv[v].x);
            EXPECT_EQ(o[7], uv[v].y);
        }
    }
    DeleteObject(mesh);
}

TEST(MeshEditing, BoneWeightsAndTheSkinningCaches)
{
    Mesh* mesh = NewMeshWith(2);
    BoneInfluence skin[2];
    skin[0] = {{0.6f, 0.2f, 0.2f, 0.0f}, {1, 2, 3, 0}};
    skin[1] = {{0.0f, 0.0f, 0.0f, 0.0f}, {4, 5, 0, 0}};
    LogRecorder log;
    EXPECT_FALSE(mesh->SetBoneWeights(skin, 1));
    EXPECT_EQ(log.Count("Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the "
                        "Mesh.vertices array."),
              1);
    BoneInfluence negative[2] = {skin[0], skin[1]};
    // Slot 2 of this vertex has weight 0, yet a negative index there makes the whole call fail.
    negative[1].boneIndex[2] = -1;
    EXPECT_FALSE(mesh->SetBoneWeights(negative, 2));
    EXPECT_TRUE(mesh->GetBoneWeights().empty());
    ASSERT_TRUE(mesh->SetBoneWeights(skin, 2));
    // 5 comes from vertex 1, whose weights are all 0: the maximum goes by index, whatever the
    // weight.
    EXPECT_EQ(mesh->GetMaxBoneIndex(), 5);

    const auto* one = static_cast<const SInt32*>(mesh->GetSkinInfluence(1));
    EXPECT_EQ(one[1], 4);
    const auto* two = static_cast<const BoneInfluence2*>(mesh->GetSkinInfluence(2));
    // Cutting to two bones leaves 0.6 and 0.2, which are divided by their sum 0.8 to add up to 1
    // again.
    EXPECT_FLOAT_EQ(two[0].weight[0], 0.75f);
    EXPECT_FLOAT_EQ(two[0].weight[1], 0.25f);
    EXPECT_EQ(two[1].weight[0], 1.0f) << "two zero weights give the first bone everything";
    EXPECT_EQ(two[1].weight[1], 0.0f);
    EXPECT_EQ(mesh->GetSkinInfluence(3), nullptr);

    // Per-bone bounds survive new bind poses of the same count.
    std::vector<Matrix4x4f> poses(6);
    mesh->SetBindposes(poses.data(), poses.size());
    const dynamic_array<AABBMinMax>* bounds = &mesh->GetCachedBonesBounds();
    ASSERT_EQ(bounds->size(), 6u);
    EXPECT_EQ((*bounds)[1].max, Vector3f(0, 0, 0)) << "vertex 0 moves with bone 1";
    // A new pose for bone 1 would shift a recalculated box; the unchanged maximum shows that the
    // cached one was kept.
    poses[1] = Matrix4x4f::MakeTranslation(Vector3f(9, 9, 9));
    mesh->SetBindposes(poses.data(), poses.size());
    EXPECT_EQ(mesh->GetCachedBonesBounds()[1].max, Vector3f(0, 0, 0));

    MeshListener* listener = static_cast<MeshListener*>(Object::Produce(MeshListener::kClassID, 0, kMemBaseObject,
                                                                         kCreateObjectDefault));
    // Added after the earlier edits, so that anything heard by the check below could only come
    // from removing the skin.
    mesh->AddObjectUser(listener->node);
    // Null with a count of 0 removes the skin, although the mesh has two vertices and a count of 1
    // was refused above.
    EXPECT_TRUE(mesh->SetBoneWeights(nullptr, 0));
    EXPECT_TRUE(mesh->GetBoneWeights().empty());
    EXPECT_TRUE(listener->heard.empty()) << "removing the skin tells nobody";
    DeleteObject(mesh);
    DeleteObject(listener);
}

TEST(MeshEditing, ATransformedCopyBakesTheMatrixIntoPositionsNormalsAndTangents)
{
    Mesh* source = NewMeshWith(3, {0, 1, 2});
    const Vector3f normals[3] = {{1, 1, 0}, {1, 1, 0}, {0, 0, 1}};
    const Vector4f tangents[3] = {{1, -1, 0, -1}, {1, -1, 0, -1}, {1, 0, 0, 1}};
    source->SetNormals(normals, 3);
    source->SetTangents(tangents, 3);
    Mesh* copy = NewMesh();
    // The inverse transpose halves x where the matrix doubles it: the normal (1, 1, 0) becomes
    // (0.5, 1, 0), and dividing by its length 1.118 gives 0.4472 and 0.8944.
    copy->CopyTransformed(*source, Matrix4x4f::MakeScale(Vector3f(2, 1, 1)));
    std::vector<Vector3f> positions(3), outNormals(3);
    std::vector<Vector4f> outTangents(3);
    copy->GetVertices(positions.data());
    copy->GetNormals(outNormals.data());
    copy->GetTangents(outTangents.data());
    EXPECT_EQ(positions[1], Vector3f(2, 0, 0));
    EXPECT_NEAR(outNormals[0].x, 0.4472f, 1e-4f) << "by the inverse transpose, normalised";
    EXPECT_NEAR(outNormals[0].y, 0.8944f, 1e-4f);
    // Tangents are expected to turn as normals do: (1, -1, 0) becomes (0.5, -1, 0) and x is
    // 0.4472, where doubling x would give 0.8944. The sign in w is passed through.
    EXPECT_NEAR(outTangents[0].x, 0.4472f, 1e-4f);
    EXPECT_EQ(outTangents[0].w, -1.0f);
    EXPECT_EQ(Triangles(*copy), Triangles(*source));
    DeleteObject(source);
    DeleteObject(copy);
}

} // namespace
