// The compressed mesh: bone weights in 31sts, texture sets, normals whose
// packed x and y leave no room for z, equal records for levels 1 to 3, and
// packed records whose counts disagree.

#include <gtest/gtest.h>

#include <functional>

#include "Runtime/Filters/Mesh/CompressedMesh.h"
#include "Tests/Runtime/Filters/Mesh/MeshTestSupport.h"

namespace
{
// A mesh of one triangle with positions and indices and no other channel, so a test adds just the
// channels it wants packed. The caller deletes it.
Mesh* NewTriangleMesh()
{
    Mesh* mesh = NewMesh("Packed");
    const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->SetVertices(positions, 3);
    const UInt32 triangle[] = {0, 1, 2};
    EXPECT_TRUE(mesh->SetIndices32(triangle, 3, 0, false));
    return mesh;
}

TEST(CompressedMesh, BoneWeightsArePackedIn31sts)
{
    // Weights are stored until their sum reaches 31, and a fourth weight is left out because it is
    // what remains. Four quarters store 7, 7, 7 (0.25 x 31 = 7.75, cut to 7) and the last decodes
    // as 31 - 21 = 10. A weight of 1 fills the sum at once, so bones 3, 2 and 1 are lost and come
    // back as 0. All-zero weights become a full weight on the first bone.
    struct Case
    {
        BoneInfluence in;
        std::vector<UInt32> weights, bones;
        float decoded[4];
        SInt32 decodedBones[4];
    } cases[] = {
        {{{1, 0, 0, 0}, {7, 3, 2, 1}}, {31}, {7}, {1, 0, 0, 0}, {7, 0, 0, 0}},
        {{{0.5f, 0.5f, 0, 0}, {1, 2, 0, 0}}, {15, 16}, {1, 2}, {15 / 31.0f, 16 / 31.0f, 0, 0}, {1, 2, 0, 0}},
        {{{0.25f, 0.25f, 0.25f, 0.25f}, {1, 2, 3, 4}}, {7, 7, 7}, {1, 2, 3, 4},
         {7 / 31.0f, 7 / 31.0f, 7 / 31.0f, 10 / 31.0f}, {1, 2, 3, 4}},
        {{{0, 0, 0, 0}, {5, 6, 7, 8}}, {31}, {5}, {1, 0, 0, 0}, {5, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.weights.size() * 10 + c.bones.size());
        Mesh* mesh = NewMesh();
        const Vector3f position(1, 2, 3);
        mesh->SetVertices(&position, 1);
        ASSERT_TRUE(mesh->SetBoneWeights(&c.in, 1));
        CompressedMesh packed;
        packed.Compress(*mesh, 2);
        // Unpack writes through a bare pointer, so the vectors must first have room for the stored
        // item count.
        std::vector<UInt32> weights(packed.m_Weights.m_NumItems), bones(packed.m_BoneIndices.m_NumItems);
        packed.m_Weights.Unpack(weights.data());
        packed.m_BoneIndices.Unpack(bones.data());
        EXPECT_EQ(weights, c.weights);
        EXPECT_EQ(bones, c.bones);
        ASSERT_EQ(packed.CheckConsistency(), nullptr);
        Mesh* back = NewMesh();
        packed.Decompress(*back);
        ASSERT_EQ(back->GetBoneWeights().size(), 1u);
        const BoneInfluence& out = back->GetBoneWeights()[0];
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_FLOAT_EQ(out.weight[k], c.decoded[k]) << k;
            EXPECT_EQ(out.boneIndex[k], c.decodedBones[k]) << k;
        }
        DeleteObject(back);
        DeleteObject(mesh);
    }
}

TEST(CompressedMesh, TextureSetsAndLevels)
{
    Mesh* mesh = NewTriangleMesh();
    const Vector2f uvs[3] = {{0, 0}, {1, 0}, {0, 1}};
    mesh->SetUv(1, uvs, 3);
    // The recorder has to exist before Compress runs, or the message about the dropped set would
    // not be counted.
    LogRecorder log;
    CompressedMesh onlySecond;
    onlySecond.Compress(*mesh, 1);
    EXPECT_EQ(log.Count("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel. "
                        "UVs will be dropped."),
              1);
    EXPECT_EQ(onlySecond.m_UV.m_NumItems, 0u);
    Mesh* back = NewMesh();
    onlySecond.Decompress(*back);
    EXPECT_FALSE(back->IsAvailable(kShaderChannelTexCoord0));
    EXPECT_FALSE(back->IsAvailable(kShaderChannelTexCoord1));

    // With set 0 present both sets are kept: 2 sets x 3 vertices x 2 floats = 12 items.
    mesh->SetUv(0, uvs, 3);
    CompressedMesh both;
    both.Compress(*mesh, 1);
    EXPECT_EQ(both.m_UV.m_NumItems, 12u);
    both.Decompress(*back);
    EXPECT_TRUE(back->IsAvailable(kShaderChannelTexCoord1));
    both.m_UV.m_NumItems = 6; // one set's worth
    // The mesh still holds set 1 from the previous call, so this also shows that decompressing
    // removes a channel the record lacks.
    both.Decompress(*back);
    EXPECT_TRUE(back->IsAvailable(kShaderChannelTexCoord0));
    EXPECT_FALSE(back->IsAvailable(kShaderChannelTexCoord1));

    // Levels 1 to 3 pack alike; others pack floats with no bits.
    std::vector<uint8_t> levels[4];
    // Comparing the serialised bytes covers all the written fields at once, bit sizes included.
    for (int level = 0; level < 4; ++level)
    {
        CompressedMesh packed;
        packed.Compress(*mesh, level);
        levels[level] = WriteField(packed);
    }
    EXPECT_EQ(levels[1], levels[2]);
    EXPECT_EQ(levels[1], levels[3]);
    EXPECT_NE(levels[0], levels[1]);
    DeleteObject(back);
    DeleteObject(mesh);
}

TEST(CompressedMesh, ANormalWithNoRoomForZIsNormalisedInXAndY)
{
    CompressedMesh packed;
    const float vertices[3] = {0, 0, 0};
    packed.m_Vertices.Pack(vertices, 3, 12, 1, 20, false);
    // 0.81 + 0.81 = 1.62 is more than 1, so 1 - x x - y y is negative and has no root for z. The
    // result must have z = 0 and x = y = 0.9 / sqrt(1.62) = 0.7071, not a NaN.
    const float normal[2] = {0.9f, 0.9f};
    packed.m_Normals.Pack(normal, 2, 8, 1, 8, false);
    const UInt32 sign = 1;
    packed.m_NormalSigns.Pack(&sign, 1);
    Mesh* mesh = NewMesh();
    packed.Decompress(*mesh);
    Vector3f n;
    mesh->GetNormals(&n);
    EXPECT_NEAR(n.x, 0.7071f, 1e-4f);
    EXPECT_NEAR(n.y, 0.7071f, 1e-4f);
    EXPECT_EQ(n.z, 0.0f);
    DeleteObject(mesh);
}

TEST(CompressedMesh, RecordsWhoseCountsDisagreeAreRefused)
{
    Mesh* mesh = NewTriangleMesh();
    const Vector3f normals[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    mesh->SetNormals(normals, 3);
    // Zeroed influences pack as one full weight per vertex, so the good record holds three weights
    // for its three vertices.
    BoneInfluence skin[3] = {};
    mesh->SetBoneWeights(skin, 3);
    CompressedMesh good;
    good.Compress(*mesh, 1);
    ASSERT_EQ(good.CheckConsistency(), nullptr);
    struct Case
    {
        const char* name;
        // Breaks one rule in a copy of the good record, which has 9 position floats, 6 normal
        // floats and 3 signs. Eight normal floats, for instance, would mean a fourth normal for
        // three vertices.
        std::function<void(CompressedMesh&)> spoil;
    } cases[] = {
        {"bit size 40", [](CompressedMesh& m) { m.m_Vertices.m_BitSize = 40; }},
        {"more items than bytes", [](CompressedMesh& m) { m.m_Triangles.m_NumItems = 1000; }},
        {"positions not in threes", [](CompressedMesh& m) { m.m_Vertices.m_NumItems = 8; }},
        {"more normals than vertices", [](CompressedMesh& m) { m.m_Normals.m_NumItems = 8; }},
        {"too few normal signs", [](CompressedMesh& m) { m.m_NormalSigns.m_NumItems = 2; }},
        {"weights past the vertices", [](CompressedMesh& m) {
             // A weight of 31 completes its vertex, so four of them describe four vertices where
             // the mesh has three.
             const UInt32 weights[4] = {31, 31, 31, 31};
             m.m_Weights.Pack(weights, 4);
         }},
        {"zero-bit indices beyond any mesh", [](CompressedMesh& m) {
             // Items of zero bits need no bytes, so comparing the count with the data size cannot
             // catch this one; the count itself has to be limited.
             m.m_Triangles.m_BitSize = 0;
             m.m_Triangles.m_Data.clear();
             m.m_Triangles.m_NumItems = 0xFFFFFFFF;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CompressedMesh spoilt = good;
        c.spoil(spoilt);
        // Null means consistent; a refused record gives a non-null result.
        EXPECT_NE(spoilt.CheckConsistency(), nullptr);
        // Even unchecked, decompressing stays within every array.
        if (std::string(c.name) != "zero-bit indices beyond any mesh")
        {
            // The zero-bit case is kept out because its count would ask for over four billion
            // indices. For the others it is enough that the call returns, as the resulting mesh is
            // not examined.
            Mesh* back = NewMesh();
            spoilt.Decompress(*back);
            DeleteObject(back);
        }
    }
    DeleteObject(mesh);
}
} // namespace
