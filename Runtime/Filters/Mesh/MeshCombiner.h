#pragma once
// One mesh built from one sub-mesh of each of several meshes: their vertices
// one after another (each optionally moved by its own matrix), the indices
// renumbered, one sub-mesh in all or one per input, bone influences and
// bind poses appended. Channels an input lacks are filled with defaults.
//
// The output's indices are 16-bit: a combination of more than 65,536
// vertices is refused with an error, as are a bad sub-mesh index and the
// output among the inputs; a refused call leaves the output as it was.

#include <cstddef>

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "math/Matrix4x4.h"

struct MeshCombineInput
{
    // Null inputs are skipped.
    Mesh* mesh = nullptr;
    int subMeshIndex = 0;
    Matrix4x4f transform;
};

// The most vertices a combined mesh can have.
constexpr UInt32 kMaxCombinedVertices = 65536;

void CombineMeshes(const MeshCombineInput* inputs, size_t count, Mesh& output, bool mergeIntoOneSubMesh,
                   bool applyTransforms);
