/*
 * Checks how a sub-mesh index is clamped and what then reaches the vertex buffer's draw call. A
 * fake mesh supplies sub-meshes, a channel mask and a hint, and its buffer records the arguments
 * of each DrawVBO instead of drawing. The tests read that record, so no graphics device is needed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Graphics/DrawMeshSubset.h"

namespace
{
// The tests fill this by position, so the order of the fields matters. The start is in bytes, not
// indices: six 16-bit indices put the next sub-mesh at byte 12.
struct SubMesh
{
    uint32_t firstByte, indexCount;
    bool isStrip;
    uint32_t triangleCount, firstVertex, vertexCount;
};

// Records what DrawVBO receives.
class DrawRecordingVBO : public VBO
{
public:
    // Filled by position in DrawVBO, so the fields must stay in the order of that call's
    // parameters.
    struct Draw
    {
        uint32_t firstByte, indexCount;
        bool strips;
        uint32_t triangles, firstVertex, vertexCount, missing, hint;
        int subMesh;
    };
    std::vector<Draw> draws;

    void UpdateVertexData(const VertexBufferData&) override {}
    void UpdateIndexData(const IndexBufferData&) override {}
    void DrawVBO(const ChannelBinding&, uint32_t firstIndexByte, uint32_t indexCount, bool strips,
                 uint32_t triangleCount, uint32_t firstVertex, uint32_t vertexCount, uint32_t missingChannels,
                 uint32_t meshChannelMask, int subMeshIndex) override
    {
        // The binding is not recorded; its effect shows in the missing channels, which are worked
        // out before this call.
        draws.push_back({firstIndexByte, indexCount, strips, triangleCount, firstVertex, vertexCount, missingChannels,
                         meshChannelMask, subMeshIndex});
    }
    void DrawCustomIndexed(const ChannelBinding&, const uint16_t*, uint32_t, bool, uint32_t, uint32_t, uint32_t,
                           uint32_t, uint32_t) override
    {
    }
    bool MapVertexStream(VertexBufferData&) override { return false; }
    void UnmapVertexStream() override {}
    bool IsVertexBufferLost() const override { return false; }
    int GetRuntimeMemorySize() const override { return 0; }
};

// Has no base class: the draw functions accept it because it offers the methods they call, so
// those names and signatures must match.
struct FakeMesh
{
    std::vector<SubMesh> subMeshes;
    // Borrowed from the test, which keeps the buffer alive. Null stands for a mesh without a
    // buffer.
    DrawRecordingVBO* vbo = nullptr;
    uint32_t channels = kShaderChannelMaskVertex;
    int hint = 7;

    int GetSubMeshCount() const { return static_cast<int>(subMeshes.size()); }
    const SubMesh& GetSubMesh(int index) const { return subMeshes[index]; }
    int GetBindingHint() const { return hint; }
    VBO* GetSharedVBO(uint32_t wanted, uint32_t& missing)
    {
        // Keeps the wanted channels the mesh does not have: position and normal wanted with only
        // position present leaves normal. It is set even when the buffer is null.
        missing = wanted & ~channels;
        return vbo;
    }
};
} // namespace

TEST(DrawMeshSubsetTest, IndicesClampToTheLastSubMesh)
{
    const struct
    {
        // A negative index goes to the last sub-mesh, not the first, just like one that is too
        // large: -1 of 2 gives 1. With no sub-meshes the result is -1, meaning there is nothing to
        // draw.
        int index, count, drawn;
    } cases[] = {{0, 2, 0}, {1, 2, 1}, {5, 2, 1}, {-1, 2, 1}, {-100, 3, 2}, {0, 1, 0}, {0, 0, -1}, {3, 0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ClampSubMeshIndex(c.index, c.count), c.drawn) << c.index << " of " << c.count;
}

TEST(DrawMeshSubsetTest, DrawsTheClampedSubMeshWithTheMeshsBuffer)
{
    DrawRecordingVBO vbo;
    FakeMesh mesh;
    mesh.vbo = &vbo;
    // The second sub-mesh differs from the first in start, index count, topology and first vertex,
    // so a wrong choice shows in the checks. As a strip its 4 indices give 2 triangles.
    mesh.subMeshes = {{0, 6, false, 2, 0, 4}, {12, 4, true, 2, 4, 4}};
    ChannelBinding binding;
    binding.sourceMask = kShaderChannelMaskVertex | kShaderChannelMaskNormal;

    // Index 5 of 2 sub-meshes is clamped to 1, and the buffer must receive that clamped index.
    DrawMeshSubset(binding, mesh, 5);
    ASSERT_EQ(vbo.draws.size(), 1u);
    const DrawRecordingVBO::Draw& draw = vbo.draws[0];
    EXPECT_EQ(draw.firstByte, 12u);
    EXPECT_EQ(draw.indexCount, 4u);
    EXPECT_TRUE(draw.strips);
    EXPECT_EQ(draw.firstVertex, 4u);
    EXPECT_EQ(draw.subMesh, 1);
    // The channels the binding reads and the mesh lacks, and the mesh's hint.
    EXPECT_EQ(draw.missing, static_cast<uint32_t>(kShaderChannelMaskNormal));
    EXPECT_EQ(draw.hint, 7u);

    // A caller's own hint wins over the mesh's.
    DrawVBOMeshSubset(vbo, mesh, binding, 0, 0, 3);
    // The mesh's own hint is still 7, so 3 can only have come from the call.
    EXPECT_EQ(vbo.draws.back().hint, 3u);
    EXPECT_EQ(vbo.draws.back().firstByte, 0u);

    // Without sub-meshes, or without a buffer, nothing is drawn.
    FakeMesh empty;
    empty.vbo = &vbo;
    DrawMeshSubset(binding, empty, 0);
    mesh.vbo = nullptr;
    DrawMeshSubset(binding, mesh, 0);
    // Still the two draws from above: the empty mesh stops at the clamp's -1 although it has a
    // buffer, and the other mesh stops at its null buffer although it has sub-meshes.
    EXPECT_EQ(vbo.draws.size(), 2u);
}
