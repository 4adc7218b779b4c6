#pragma once
// How renderers draw one sub-mesh of a mesh with the vertex buffer the mesh
// keeps on the device, after the current pass has been set up: the
// sub-mesh index is clamped to the mesh's last sub-mesh and its index range
// handed to the buffer's DrawVBO.
//
// The mesh type provides:
//   int GetSubMeshCount() const;
//   const S& GetSubMesh(int index) const;   S with firstByte, indexCount,
//       isStrip, triangleCount, firstVertex and vertexCount
//   int GetBindingHint() const;             passed on when the caller gives -1
//   VBO* GetSharedVBO(uint32_t channels, uint32_t& missingChannels);
//       the buffer covering those channels, or null, and which of them the
//       mesh lacks

#include <concepts>
#include <cstdint>

#include "Runtime/GfxDevice/VBO.h"

template <class M>
concept SubMeshDrawable = requires(M& mesh, const M& constMesh, int index, uint32_t channels, uint32_t& missing) {
    { constMesh.GetSubMeshCount() } -> std::convertible_to<int>;
    constMesh.GetSubMesh(index).firstByte;
    constMesh.GetSubMesh(index).indexCount;
    constMesh.GetSubMesh(index).isStrip;
    constMesh.GetSubMesh(index).triangleCount;
    constMesh.GetSubMesh(index).firstVertex;
    constMesh.GetSubMesh(index).vertexCount;
    { constMesh.GetBindingHint() } -> std::convertible_to<int>;
    { mesh.GetSharedVBO(channels, missing) } -> std::convertible_to<VBO*>;
};

// The sub-mesh a draw of index uses: an index above the last one, compared
// without sign (so negative ones too), is the last. -1 for a mesh without
// sub-meshes, which draws nothing.
inline int ClampSubMeshIndex(int subMeshIndex, int subMeshCount)
{
    if (subMeshCount <= 0)
        return -1;
    const unsigned last = static_cast<unsigned>(subMeshCount - 1);
    return static_cast<unsigned>(subMeshIndex) > last ? static_cast<int>(last) : subMeshIndex;
}

template <SubMeshDrawable M>
void DrawVBOMeshSubset(VBO& vbo, const M& mesh, const ChannelBinding& binding, int subMeshIndex,
                       uint32_t missingChannels, int bindingHint)
{
    const int index = ClampSubMeshIndex(subMeshIndex, mesh.GetSubMeshCount());
    if (index < 0)
        return;
    const auto& subMesh = mesh.GetSubMesh(index);
    const int hint = bindingHint == -1 ? mesh.GetBindingHint() : bindingHint;
    vbo.DrawVBO(binding, subMesh.firstByte, subMesh.indexCount, subMesh.isStrip, subMesh.triangleCount,
                subMesh.firstVertex, subMesh.vertexCount, missingChannels, static_cast<uint32_t>(hint), index);
}

// Draws nothing when the mesh has no buffer for the channels the binding reads.
template <SubMeshDrawable M>
void DrawMeshSubset(const ChannelBinding& binding, M& mesh, int subMeshIndex)
{
    uint32_t missingChannels = 0;
    VBO* vbo = mesh.GetSharedVBO(binding.sourceMask, missingChannels);
    if (!vbo)
        return;
    DrawVBOMeshSubset(*vbo, mesh, binding, subMeshIndex, missingChannels, -1);
}
