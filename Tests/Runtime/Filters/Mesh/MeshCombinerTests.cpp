// Combining meshes: strips joined so each keeps its winding, lists and
// converted strips concatenated, sub-meshes per input, channels an input
// lacks filled, normals kept perpendicular under any scale, bone influences
// and bind poses appended with their offsets; and the refusals, which leave
// the output as it was.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Filters/Mesh/MeshCombiner.h"
#include "Tests/Runtime/Filters/Mesh/MeshTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
// Builds small input meshes, hands them as MeshCombineInput records to CombineMeshes and compares
// the output's buffers with values worked out by hand. The fixture registers inputs and outputs
// alike in one list and deletes them after the test, so a test holds references and frees nothing.
// In the calls below, a true fourth argument yields one sub-mesh and false one per input; the last
// argument is true just where the inputs carry a transform other than the identity.
class MeshCombinerTest : public testing::Test
{
protected:
    void TearDown() override
    {
        for (Mesh* mesh : m_Meshes)
            DeleteObject(mesh);
    }
    // `vertices` positions (i, 0, 0), and the indices as one sub-mesh.
    Mesh& NewInput(UInt32 vertices, std::vector<UInt16> indices, bool strip, bool normals = true)
    {
        Mesh* mesh = NewMesh();
        // Registered before any check can fail, so TearDown deletes the mesh however the test
        // ends.
        m_Meshes.push_back(mesh);
        std::vector<Vector3f> positions;
        for (UInt32 i = 0; i < vertices; ++i)
            positions.emplace_back(float(i), 0.0f, 0.0f);
        mesh->SetVertices(positions.data(), vertices);
        if (normals)
        {
            // Differs from the (0, 1, 0) that CombineMeshes fills in, so a copied normal can be
            // told from a filled one.
            const std::vector<Vector3f> up(vertices, Vector3f(0.0f, 0.0f, -1.0f));
            mesh->SetNormals(up.data(), vertices);
        }
        if (!indices.empty())
        {
            // EXPECT rather than ASSERT: gtest's fatal checks return without a value, which
            // doesn't compile in a function that returns a reference.
            EXPECT_TRUE(mesh->SetIndices16(indices.data(), indices.size(), 0, strip));
        }
        return *mesh;
    }
    Mesh& Output()
    {
        Mesh* mesh = NewMesh("Combined");
        m_Meshes.push_back(mesh);
        return *mesh;
    }
    static std::vector<UInt16> Indices(const Mesh& mesh)
    {
        // The buffer is read as 16-bit values in stored order: a strip keeps its joining repeats,
        // and sub-meshes follow one another. The count spans the whole mesh, not one sub-mesh.
        const auto* begin = reinterpret_cast<const UInt16*>(mesh.GetIndexBuffer().data());
        return std::vector<UInt16>(begin, begin + mesh.GetTotalIndexCount());
    }
    static MeshCombineInput Input(Mesh* mesh, const Matrix4x4f& transform = Matrix4x4f::identity)
    {
        MeshCombineInput input;
        input.mesh = mesh;
        input.transform = transform;
        return input;
    }

private:
    std::vector<Mesh*> m_Meshes;
};

TEST_F(MeshCombinerTest, StripsAreJoinedSoEachKeepsItsWinding)
{
    const struct
    {
        UInt32 first, second;
        // Every second triangle of a strip is read with flipped winding, so t must begin at an
        // even place. After four indices, s3 and t0 take places 4 and 5 and t starts at 6. After
        // three, s2 and t0 take 3 and 4, t would start at 5, and one more t0 moves it to 6.
        std::vector<UInt16> expected;
    } kCases[] = {
        // s0 s1 s2 s3, s3, t0, t0 .. t4 (t moved by 4).
        {4, 5, {0, 1, 2, 3, 3, 4, 4, 5, 6, 7, 8}},
        // s0 s1 s2, s2, t0, t0, t0 .. t3 (t moved by 3): the odd strip takes one more.
        {3, 4, {0, 1, 2, 2, 3, 3, 3, 4, 5, 6}},
    };
    for (const auto& row : kCases)
    {
        SCOPED_TRACE(testing::Message() << row.first << " + " << row.second);
        std::vector<UInt16> s, t;
        for (UInt16 i = 0; i < row.first; ++i)
            s.push_back(i);
        for (UInt16 i = 0; i < row.second; ++i)
            t.push_back(i);
        Mesh& output = Output();
        // The null mesh in the middle counts towards the 3 passed below, but must add neither
        // vertices nor indices nor disturb the join between its neighbours.
        const MeshCombineInput inputs[] = {Input(&NewInput(row.first, s, true)), Input(nullptr),
                                           Input(&NewInput(row.second, t, true))};
        CombineMeshes(inputs, 3, output, true, false);
        EXPECT_EQ(Indices(output), row.expected);
        ASSERT_EQ(output.GetSubMeshCount(), 1u);
        EXPECT_NE(output.GetSubMesh(0).isTriStrip, 0u);
        EXPECT_EQ(output.GetSubMesh(0).vertexCount, row.first + row.second);
        EXPECT_EQ(output.GetVertexCount(), row.first + row.second);
    }
}

TEST_F(MeshCombinerTest, AListAmongStripsMakesAListAndEachInputCanKeepItsSubMesh)
{
    Mesh& strip = NewInput(4, {0, 1, 2, 3}, true);
    Mesh& list = NewInput(3, {0, 1, 2}, false);
    Mesh& another = NewInput(5, {4, 3, 2}, false);
    const MeshCombineInput inputs[] = {Input(&strip), Input(&list), Input(&another)};

    Mesh& merged = Output();
    CombineMeshes(inputs, 3, merged, true, false);
    // The strip as triangles (0 1 2, 2 1 3), then the lists moved by 4 and 7.
    EXPECT_EQ(Indices(merged), (std::vector<UInt16>{0, 1, 2, 2, 1, 3, 4, 5, 6, 11, 10, 9}));
    EXPECT_EQ(merged.GetSubMesh(0).isTriStrip, 0u);
    EXPECT_EQ(merged.GetSubMesh(0).triangleCount, 4u);

    Mesh& separate = Output();
    CombineMeshes(inputs, 3, separate, false, false);
    ASSERT_EQ(separate.GetSubMeshCount(), 3u);
    // The strip becomes a list here as well: its 2 triangles take 6 indices of 2 bytes, hence 12,
    // where four strip indices would end at 8. The next 3 indices lead to 18. The vertex counts
    // are those of the whole inputs: 5 for the last, although its triangle uses just vertices 2 to
    // 4.
    const UInt32 firstVertices[] = {0, 4, 7}, counts[] = {4, 3, 5}, firstBytes[] = {0, 12, 18};
    for (UInt32 i = 0; i < 3; ++i)
    {
        EXPECT_EQ(separate.GetSubMesh(i).firstVertex, firstVertices[i]) << i;
        EXPECT_EQ(separate.GetSubMesh(i).vertexCount, counts[i]) << i;
        EXPECT_EQ(separate.GetSubMesh(i).firstByte, firstBytes[i]) << i;
    }
    EXPECT_EQ(separate.GetSubMesh(1).indexCount, 3u);
    EXPECT_EQ(separate.GetSubMesh(0).triangleCount, 2u);
}

TEST_F(MeshCombinerTest, ChannelsAnInputLacksAreFilled)
{
    Mesh& full = NewInput(3, {0, 1, 2}, false);
    const Vector2f uvs[3] = {{0.5f, 0.5f}, {1, 1}, {0, 1}};
    full.SetUv(0, uvs, 3);
    const ColorRGBA32 colors[3] = {{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}};
    full.SetColors32(colors, 3);
    const Vector4f tangents[3] = {{0, 1, 0, -1}, {0, 1, 0, -1}, {0, 1, 0, -1}};
    full.SetTangents(tangents, 3);
    Mesh& bare = NewInput(3, {0, 1, 2}, false, false);
    const MeshCombineInput inputs[] = {Input(&full), Input(&bare)};
    Mesh& output = Output();
    CombineMeshes(inputs, 2, output, true, false);

    ASSERT_EQ(output.GetVertexCount(), 6u);
    EXPECT_EQ(output.GetNormalBegin()[1], Vector3f(0, 0, -1));
    // Output vertices 3 to 5 belong to the bare input and show the fillers: this normal, UV (0,
    // 0), white with full alpha, and a tangent whose x and w are 1.
    EXPECT_EQ(output.GetNormalBegin()[4], Vector3f(0, 1, 0));
    EXPECT_EQ(output.GetUvBegin(0)[0], Vector2f(0.5f, 0.5f));
    EXPECT_EQ(output.GetUvBegin(0)[5], Vector2f(0, 0));
    EXPECT_EQ(output.GetColorBegin()[2].r, 1);
    EXPECT_EQ(output.GetColorBegin()[3].r, 255);
    EXPECT_EQ(output.GetColorBegin()[3].a, 255);
    EXPECT_EQ(output.GetTangentBegin()[0].w, -1.0f);
    EXPECT_EQ(output.GetTangentBegin()[3].x, 1.0f);
    EXPECT_EQ(output.GetTangentBegin()[3].w, 1.0f);
}

TEST_F(MeshCombinerTest, TransformsMovePositionsAndKeepNormalsPerpendicular)
{
    // A slope whose normal is (1, 1, 0) / sqrt 2.
    Mesh& slope = NewInput(3, {0, 1, 2}, false);
    const float h = std::sqrt(0.5f);
    const Vector3f normals[3] = {{h, h, 0}, {h, h, 0}, {h, h, 0}};
    slope.SetNormals(normals, 3);

    const struct
    {
        Vector3f scale;
        Vector3f position;    // of vertex 1, first (1, 0, 0)
        // Expected after dividing by the scale and normalising again: under (1, 2, 1) the normal
        // (h, h, 0) goes to (h, h / 2, 0), which has the direction (2, 1, 0). Multiplying by the
        // scale would turn it towards y instead.
        Vector3f normal;
    } kCases[] = {
        {{2, 2, 2}, {2 + 5, 0, 0}, {h, h, 0}},
        // Stretched along y the slope gets steeper: its normal turns towards x.
        {{1, 2, 1}, {1 + 5, 0, 0}, {2 / std::sqrt(5.0f), 1 / std::sqrt(5.0f), 0}},
        // Mirrored in x the normal mirrors too and stays outward.
        {{-1, 1, 1}, {-1 + 5, 0, 0}, {-h, h, 0}},
    };
    for (const auto& row : kCases)
    {
        SCOPED_TRACE(testing::Message() << row.scale.x << "," << row.scale.y << "," << row.scale.z);
        Matrix4x4f transform = Matrix4x4f::MakeTranslation(Vector3f(5, 0, 0));
        // The scale acts on a vertex before the translation: x = 1 under scale 2 lands at 2 * 1 +
        // 5 = 7, not at (1 + 5) * 2 = 12.
        transform.Scale(row.scale);
        const MeshCombineInput inputs[] = {Input(&slope, transform)};
        Mesh& output = Output();
        CombineMeshes(inputs, 1, output, true, true);
        const Vector3f p = output.GetVertexBegin()[1];
        const Vector3f n = output.GetNormalBegin()[1];
        EXPECT_NEAR(p.x, row.position.x, 1e-5f);
        EXPECT_NEAR(n.x, row.normal.x, 1e-5f);
        EXPECT_NEAR(n.y, row.normal.y, 1e-5f);
        EXPECT_NEAR(n.z, row.normal.z, 1e-5f);
    }
}

TEST_F(MeshCombinerTest, BoneInfluencesFollowTheirVerticesWithBonesOffsetByEarlierBindPoses)
{
    auto skinned = [this](UInt32 vertices, int poses) -> Mesh& {
        Mesh& mesh = NewInput(vertices, {0, 1, 2}, false);
        std::vector<BoneInfluence> influences(vertices);
        for (UInt32 v = 0; v < vertices; ++v)
        {
            influences[v].weight[0] = 1.0f;
            // Bones cycle through the mesh's own poses, so poses must be above 0; with 3 poses,
            // vertices 0 to 3 use bones 0, 1, 2, 0.
            influences[v].boneIndex[0] = static_cast<SInt32>(v % poses);
        }
        EXPECT_TRUE(mesh.SetBoneWeights(influences.data(), vertices));
        // Each pose carries its mesh's pose count as x, which tells in the output whose it was: 2,
        // 2, 3, 3, 3.
        std::vector<Matrix4x4f> bindPoses(poses, Matrix4x4f::MakeTranslation(Vector3f(float(poses), 0, 0)));
        mesh.SetBindposes(bindPoses.data(), bindPoses.size());
        return mesh;
    };
    const MeshCombineInput inputs[] = {Input(&NewInput(3, {0, 1, 2}, false)), Input(&skinned(3, 2)),
                                       Input(&skinned(4, 3))};
    Mesh& output = Output();
    CombineMeshes(inputs, 3, output, true, false);

    const Mesh::BoneInfluenceContainer& influences = output.GetBoneWeights();
    // 3 + 3 + 4 vertices. The unskinned input's three need entries too, or the later influences
    // would sit on the wrong vertices.
    ASSERT_EQ(influences.size(), 10u);
    EXPECT_EQ(influences[0].weight[0], 0.0f) << "the unskinned input's influences stay zero";
    EXPECT_EQ(influences[2].boneIndex[0], 0);
    EXPECT_EQ(influences[3].weight[0], 1.0f);
    EXPECT_EQ(influences[4].boneIndex[0], 1);
    EXPECT_EQ(influences[6].boneIndex[0], 2) << "the third input's bone 0 follows the two poses before it";
    EXPECT_EQ(influences[9].boneIndex[0], 2 + 0);
    // Vertex 8 is the third input's vertex 2, with bone 2 % 3 = 2. The unskinned input has no
    // poses, so the offset is just the second input's 2.
    EXPECT_EQ(influences[8].boneIndex[0], 2 + 2);
    ASSERT_EQ(output.GetBindposes().size(), 5u);
    EXPECT_EQ(output.GetBindposes()[1].GetPosition().x, 2.0f);
    EXPECT_EQ(output.GetBindposes()[2].GetPosition().x, 3.0f);
}

TEST_F(MeshCombinerTest, ARefusedCombinationLeavesTheOutputAsItWas)
{
    // The output starts with vertices and a triangle of its own, so a combination that cleared it
    // before checking would be noticed.
    Mesh& output = NewInput(3, {0, 1, 2}, false);
    Mesh& input = NewInput(3, {0, 1, 2}, true);
    Mesh& list = NewInput(3, {0, 1, 2}, false);
    // 35,000 vertices twice: 70,000 are more than 16-bit indices reach.
    Mesh& big = NewInput(35000, {0, 1, 34999}, false);

    MeshCombineInput outOfRange = Input(&input);
    outOfRange.subMeshIndex = 1;
    // A strip alone gets the message that names the index, a strip after a list the one without
    // it, so an out-of-range index is tried in both mixes.
    MeshCombineInput outOfRangeInList = Input(&input);
    outOfRangeInList.subMeshIndex = -1;
    const struct
    {
        std::vector<MeshCombineInput> inputs;
        const char* message;
    } kCases[] = {
        {{Input(&input), Input(&output)}, "Output mesh can't be the same as one of the input meshes!"},
        {{outOfRange}, "Submesh index out of range: 1!"},
        {{Input(&list), outOfRangeInList}, "Submesh index out of range!"},
        {{Input(&big), Input(&big)},
         "Combined mesh would have 70000 vertices, more than the 65536 16-bit indices can address!"},
    };
    for (const auto& row : kCases)
    {
        LogRecorder log;
        CombineMeshes(row.inputs.data(), row.inputs.size(), output, true, false);
        EXPECT_EQ(LoggedTexts(log), std::vector<std::string>{row.message});
        EXPECT_EQ(output.GetVertexCount(), 3u) << row.message;
        EXPECT_EQ(Indices(output), (std::vector<UInt16>{0, 1, 2})) << row.message;
        EXPECT_EQ(output.GetVertexBegin()[2].x, 2.0f) << row.message;
    }
}
} // namespace
