// Writes the seed corpus of the mesh fuzzer into a folder: the stored bytes
// of a mesh with every channel, two sub-meshes (a list and a strip) and bone
// weights, plain, packed at level 2, and laid out over two streams.
//
//     mesh_fuzz_seeds <folder>

#include <fstream>
#include <string>
#include <vector>

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
// The caller owns the mesh and has to end it with DeleteObject.
Mesh* NewSeedMesh()
{
    auto* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->SetName("Seed");
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.5f}};
    const Vector3f normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0.6f, 0.8f}, {0, 0, -1}};
    const Vector4f tangents[4] = {{1, 0, 0, 1}, {1, 0, 0, -1}, {0.6f, 0, 0.8f, 1}, {1, 0, 0, 1}};
    const Vector2f uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const ColorRGBA32 colors[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 128}, {1, 2, 3, 4}};
    mesh->SetVertices(positions, 4);
    mesh->SetNormals(normals, 4);
    mesh->SetTangents(tangents, 4);
    mesh->SetUv(0, uvs, 4);
    mesh->SetUv(1, uvs, 4);
    mesh->SetColors32(colors, 4);
    mesh->SetSubMeshCount(2);
    const UInt32 list[] = {0, 1, 2};
    // As a strip, the four indices make the triangles (1, 3, 2) and (3, 2, 3); the second repeats
    // a vertex and has no area.
    const UInt32 strip[] = {1, 3, 2, 3};
    mesh->SetIndices32(list, 3, 0, false);
    mesh->SetIndices32(strip, 4, 1, true);
    // Each entry holds four weights, then four bone indices. The highest index is 1, which fits
    // the two bind poses below. The last vertex has no weight at all, an edge case for skinning.
    BoneInfluence skin[4] = {{{1, 0, 0, 0}, {1, 0, 0, 0}}, {{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}},
                             {{0.25f, 0.25f, 0.25f, 0.25f}, {1, 0, 1, 0}}, {{0, 0, 0, 0}, {1, 0, 0, 0}}};
    mesh->SetBoneWeights(skin, 4);
    const Matrix4x4f poses[2] = {Matrix4x4f(), Matrix4x4f::MakeTranslation(Vector3f(1, 2, 3))};
    mesh->SetBindposes(poses, 2);
    return mesh;
}

bool WriteSeed(const std::string& folder, const std::string& name, Mesh& mesh)
{
    std::vector<uint8_t> bytes;
    WriteObjectToBytes(mesh, 0, bytes);
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state, so this one check covers opening and
    // writing.
    return static_cast<bool>(out);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    // The class has to be registered and the hierarchy built before NewSeedMesh can produce a mesh
    // by its class ID.
    RecordMainThread();
    RegisterMaximumClassID(Mesh::kClassID + 1);
    Object::RegisterObjectClass();
    Mesh::RegisterClass();
    Object::InitializeClassHierarchy();
    const std::string folder = argv[1];
    Mesh* mesh = NewSeedMesh();
    bool written = WriteSeed(folder, "plain.mesh", *mesh);
    mesh->SetMeshCompression(2);
    // &= doesn't short-circuit, so the remaining seeds are still written after one fails.
    written &= WriteSeed(folder, "packed.mesh", *mesh);
    // Packing is switched off again so that the last seed differs from the plain one by its stream
    // layout alone.
    mesh->SetMeshCompression(0);
    // The leading masks 35 (bits 0, 1 and 5) and 28 (bits 2, 3 and 4) share no bit and together
    // give 63, so each channel lies in one stream. The last two streams stay empty.
    const StreamInfo streams[kMaxVertexStreams] = {{35, 0, 0, 16}, {28, 0, 0, 16}, {0, 0, 0, 16}, {0, 0, 0, 16}};
    mesh->ResizeVertices(4, kShaderChannelMaskAll, streams);
    written &= WriteSeed(folder, "streams.mesh", *mesh);
    DeleteObject(mesh);
    return written ? 0 : 1;
}
