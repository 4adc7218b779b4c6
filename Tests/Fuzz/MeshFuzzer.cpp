// libFuzzer target: the fuzzer's bytes are one mesh object's stored bytes.
// The mesh reader checks what it read (sizes, sub-meshes, indices, bones,
// packed vectors and their counts) and loads empty what cannot be right;
// every mesh read is then used as the renderers and tools would use it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/FileCache.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
constexpr size_t kBlockSize = 4096;

void UseMesh(Mesh& mesh)
{
    Mesh::TemporaryIndices triangles;
    mesh.GetTriangles(triangles);
    mesh.RecalculateBounds();
    mesh.GetSkinInfluence(1);
    mesh.GetSkinInfluence(2);
    mesh.GetCachedBonesBounds();
    mesh.GetMaxBoneIndex();
    UInt32 triangle[3];
    mesh.GetTriangle(0, triangle);
    if (mesh.GetVertexCount() > 0)
    {
        const std::vector<Vector3f> positions(mesh.GetVertexCount() + 1, Vector3f(1, 2, 3));
        mesh.SetVertices(positions.data(), positions.size());
    }
    mesh.RecalculateNormals();
    mesh.Optimize();
    std::vector<uint8_t> written;
    WriteObjectToBytes(mesh, 0, written);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RecordMainThread();
    RegisterMaximumClassID(Mesh::kClassID + 1);
    Object::RegisterObjectClass();
    Mesh::RegisterClass();
    Object::InitializeClassHierarchy();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::vector<uint8_t>> blocks;
    std::vector<uint8_t*> pointers;
    for (size_t start = 0; start < size || blocks.empty(); start += kBlockSize)
    {
        blocks.emplace_back(kBlockSize, 0);
        std::copy(data + start, data + std::min(size, start + kBlockSize), blocks.back().begin());
        pointers.push_back(blocks.back().data());
        if (size == 0)
            break;
    }
    auto* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    {
        MemoryCacherReadBlocks reader(pointers.data(), size, kBlockSize);
        ReadTransfer transfer;
        transfer.GetCache().Begin(reader, 0, size);
        mesh->VirtualTransfer(transfer);
        transfer.GetCache().End();
    }
    UseMesh(*mesh);
    DeleteObject(mesh);
    return 0;
}
