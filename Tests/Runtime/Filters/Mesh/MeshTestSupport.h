#pragma once
// Shared pieces of the mesh tests: stored words in the order transfers
// write them, meshes made through the object model, their bytes, and the
// texts of logged messages.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

// Little-endian words as transfers store them.
struct StreamBuilderBytes
{
    StreamBuilderBytes& UInt(uint32_t value) { return Raw(&value, 4); }
    StreamBuilderBytes& Raw(const void* data, size_t size)
    {
        const auto* begin = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), begin, begin + size);
        return *this;
    }
    std::vector<uint8_t> bytes;
};

inline Mesh* NewMesh(const char* name = "Mesh")
{
    auto* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->SetName(name);
    return mesh;
}

inline std::vector<uint8_t> WriteMeshBytes(Mesh& mesh)
{
    std::vector<uint8_t> bytes;
    WriteObjectToBytes(mesh, 0, bytes);
    return bytes;
}

// Fills the mesh from the bytes as a file load would, without the post-load hook.
inline void ReadMeshBytes(Mesh& mesh, const std::vector<uint8_t>& bytes, size_t blockSize = 64)
{
    BlockStream stream(bytes, blockSize);
    MemoryCacherReadBlocks reader(stream.GetBlocks(), stream.GetLength(), blockSize);
    ReadTransfer transfer;
    transfer.GetCache().Begin(reader, 0, bytes.size());
    mesh.VirtualTransfer(transfer);
    transfer.GetCache().End();
}

inline std::vector<std::string> LoggedTexts(const LogRecorder& log)
{
    std::vector<std::string> texts;
    for (const LoggedMessage& message : log.Get())
        texts.push_back(message.text);
    return texts;
}

inline std::vector<uint32_t> Triangles(const Mesh& mesh)
{
    Mesh::TemporaryIndices out;
    mesh.GetTriangles(out);
    return std::vector<uint32_t>(out.begin(), out.end());
}
