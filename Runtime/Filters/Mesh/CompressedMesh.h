#pragma once
// A mesh's vertex channels, index buffer and bone influences in packed form,
// as a compressed mesh stores them in place of its plain fields:
// - positions at 20 bits, UV sets at 16 bits widened by ⌈log2(range)⌉ (the
//   first set, then the second when there is one), normals and tangents at
//   8 bits as x and y with the sign of z (and of the tangent's w) apart;
// - colours as one 32-bit value each (r in the low byte), indices at 16 bits;
// - bone weights in 31sts, 1 to 3 weights and 1 to 4 bone indices per
//   vertex: slots are stored while the sum stays at most 30, a fourth bone
//   index carries the rest implied, and fewer slots have their last weight
//   raised to make 31.
// Every float field shares one range over all its floats.

#include "Runtime/Filters/Mesh/PackedBitVector.h"

class Mesh;

class CompressedMesh
{
public:
    ORVEX_DECLARE_SERIALIZE(CompressedMesh)

    // Fills every field but the bind poses from the mesh, at level 1 to 3
    // (any other level packs every float with 0 bits).
    void Compress(Mesh& mesh, int level);
    // Null when every vector can be read and the counts agree: UV sets and
    // normals within the vertices, enough signs, bone entries that end with
    // the last vertex. Otherwise what is wrong.
    const char* CheckConsistency() const;
    // Rebuilds the mesh's vertex data, index buffer, bind poses (when
    // present) and bone influences. Never reads or writes beyond an array,
    // whatever the counts say.
    void Decompress(Mesh& mesh) const;

    FloatBitVector m_Vertices;
    FloatBitVector m_UV;
    FloatBitVector m_BindPoses;
    FloatBitVector m_Normals;
    FloatBitVector m_Tangents;
    IntBitVector m_Weights;
    IntBitVector m_NormalSigns;
    IntBitVector m_TangentSigns;
    IntBitVector m_BoneIndices;
    IntBitVector m_Triangles;
    IntBitVector m_Colors;
};

template <class TransferFunction>
void CompressedMesh::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Vertices, "m_Vertices");
    transfer.Transfer(m_UV, "m_UV");
    transfer.Transfer(m_BindPoses, "m_BindPoses");
    transfer.Transfer(m_Normals, "m_Normals");
    transfer.Transfer(m_Tangents, "m_Tangents");
    transfer.Transfer(m_Weights, "m_Weights");
    transfer.Transfer(m_NormalSigns, "m_NormalSigns");
    transfer.Transfer(m_TangentSigns, "m_TangentSigns");
    transfer.Transfer(m_BoneIndices, "m_BoneIndices");
    transfer.Transfer(m_Triangles, "m_Triangles");
    transfer.Transfer(m_Colors, "m_Colors");
}
