// Mesh data: re-laying a two-stream file layout of 65,535 vertices into one
// interleaved stream against copying a block already interleaved; filling a
// 10,000-vertex mesh against copying its arrays (bare, and with the checks
// and boxes a mesh must work out from them); reading a packed mesh
// against reading it plain; and stripifying a 128 x 128 grid.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Geometry/TriangleStrips.h"
#include "Runtime/Serialize/FileCache.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
// Times mesh work next to plain copies and loops over the same amount of data, so a result is best
// read against its partner. Class registration runs as a namespace-scope initialiser, before a
// benchmark body asks for a mesh. The fill, copy and read benchmarks share one grid, held in a
// function-local static that is first built outside the timed loops. The bytes for the two read
// benchmarks are also made ahead of the loop and differ only in the compression level set on the
// mesh.
constexpr UInt32 kLargeVertexCount = 65535;
constexpr int kMeshVertices = 10000;
const StreamInfo kTwoStreams[kMaxVertexStreams] = {{35, 0, 0, 16}, {28, 0, 0, 16}, {0, 0, 0, 16}, {0, 0, 0, 16}};

// The order matters: the ID limit is raised before a class registers, Object comes before Mesh,
// and the hierarchy is initialised once both are known. The returned bool lets a namespace-scope
// constant run all this.
bool RegisterMesh()
{
    RecordMainThread();
    RegisterMaximumClassID(Mesh::kClassID + 1);
    Object::RegisterObjectClass();
    Mesh::RegisterClass();
    Object::InitializeClassHierarchy();
    return true;
}
const bool s_Registered = RegisterMesh();

// The caller owns the result and hands it to DeleteObject when its loop is over.
Mesh* NewMesh()
{
    return static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

void BM_RelayTwoStreamVertices(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        // Built anew in each iteration, because the timed Resize leaves the data in the
        // single-stream layout and a second one would have nothing to re-lay. Its destructor runs
        // with the clock on, so freeing is part of the result.
        VertexData data;
        data.Resize(kLargeVertexCount, kShaderChannelMaskAll, kTwoStreams);
        std::memset(data.GetDataPtr(), 1, data.GetDataSize());
        state.ResumeTiming();
        // Vertex count and channel mask stay the same and only the stream layout changes, so the
        // existing contents have to be moved to new places.
        data.Resize(kLargeVertexCount, kShaderChannelMaskAll, nullptr);
        benchmark::DoNotOptimize(data.GetDataPtr());
    }
}
BENCHMARK(BM_RelayTwoStreamVertices);

void BM_MemcpyInterleavedVertices(benchmark::State& state)
{
    // 65,535 vertices of 60 bytes make 3,932,100 bytes.
    const size_t bytes = size_t(kLargeVertexCount) * 60;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<uint8_t> from(bytes, 1);
        state.ResumeTiming();
        // The destination is allocated and freed with the clock on, so the copy bears the cost of
        // fresh memory as the re-laying does.
        uint8_t* to = static_cast<uint8_t*>(ORVEX_MALLOC_ALIGNED(kMemVertexData, bytes + 16, 32));
        std::memcpy(to, from.data(), bytes);
        benchmark::DoNotOptimize(to);
        ORVEX_FREE(kMemVertexData, to);
    }
}
BENCHMARK(BM_MemcpyInterleavedVertices);

// A grid of 100 x 100 vertices with 99 x 99 cells of two triangles: 19,602 triangles, 58,806
// indices. Vertex 250 lies at (50, 2, 5); the i % 7 term gives the box some depth.
struct MeshArrays
{
    std::vector<Vector3f> positions;
    std::vector<UInt32> triangles;
    MeshArrays()
    {
        for (int i = 0; i < kMeshVertices; ++i)
            positions.emplace_back(float(i % 100), float(i / 100), float(i % 7));
        for (int y = 0; y + 1 < 100; ++y)
        {
            for (int x = 0; x + 1 < 100; ++x)
            {
                // The first cell has a = 0, b = 1, c = 100, d = 101 and gives triangles 0, 1, 100
                // and 100, 1, 101. The last cell ends at d = 9999, the last vertex.
                const UInt32 a = y * 100 + x, b = a + 1, c = a + 100, d = c + 1;
                triangles.insert(triangles.end(), {a, b, c, c, b, d});
            }
        }
    }
};
const MeshArrays& Arrays()
{
    static MeshArrays arrays;
    return arrays;
}

void BM_SetVerticesAndTriangles(benchmark::State& state)
{
    // Fetched before the loop, so that building the grid on first use is never timed.
    const MeshArrays& arrays = Arrays();
    Mesh* mesh = NewMesh();
    for (auto _ : state)
    {
        mesh->SetVertices(arrays.positions.data(), arrays.positions.size());
        mesh->SetIndices32(arrays.triangles.data(), arrays.triangles.size(), 0, false);
        benchmark::DoNotOptimize(mesh->GetVertexData().GetDataPtr());
        state.PauseTiming();
        // Empties the mesh with the clock stopped, so that each iteration fills a cleared mesh and
        // not one that already holds the same data.
        mesh->Clear(false);
        state.ResumeTiming();
    }
    DeleteObject(mesh);
}
BENCHMARK(BM_SetVerticesAndTriangles);

void BM_CopyVertexAndIndexArrays(benchmark::State& state)
{
    const MeshArrays& arrays = Arrays();
    for (auto _ : state)
    {
        std::vector<Vector3f> positions(arrays.positions);
        // Narrows each index from 32 to 16 bits while copying. Nothing is lost, since the largest
        // index is 9999.
        std::vector<UInt16> indices(arrays.triangles.begin(), arrays.triangles.end());
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(indices.data());
    }
}
BENCHMARK(BM_CopyVertexAndIndexArrays);

// The same copies with the work a mesh must do with them, written out: the
// box of all positions, every index checked against the vertex count with
// the smallest and largest kept, and the box of the positions the indices
// name, found as the mesh finds it.
void BM_CopyArraysCheckedWithBounds(benchmark::State& state)
{
    const MeshArrays& arrays = Arrays();
    for (auto _ : state)
    {
        std::vector<Vector3f> positions(arrays.positions);
        // Starting from the first position needs a non-empty array, which the fixed grid
        // guarantees.
        Vector3f low = positions[0], high = positions[0];
        for (const Vector3f& p : positions)
        {
            low = Min(low, p);
            high = Max(high, p);
        }
        const UInt32 vertexCount = static_cast<UInt32>(positions.size());
        // Opposite extremes, so the first index replaces both. Here they end at 0 and 9999.
        UInt32 smallest = 0xFFFFFFFF, largest = 0;
        for (UInt32 index : arrays.triangles)
        {
            smallest = std::min(smallest, index);
            largest = std::max(largest, index);
        }
        const bool inRange = largest < vertexCount;
        std::vector<UInt16> indices(arrays.triangles.begin(), arrays.triangles.end());
        // A vertex is named by about six indices: mark them, then take the
        // box of the marked ones.
        std::vector<UInt8> used(vertexCount, 0);
        for (UInt16 index : indices)
            used[index] = 1;
        // An inverted box, so the first marked vertex sets both corners.
        Vector3f usedLow = Vector3f::infinityVec, usedHigh = -Vector3f::infinityVec;
        for (UInt32 v = 0; v < vertexCount; ++v)
        {
            if (used[v])
            {
                usedLow = Min(usedLow, positions[v]);
                usedHigh = Max(usedHigh, positions[v]);
            }
        }
        // Each result is handed to the benchmark library, or the compiler could drop the loops
        // that compute it.
        benchmark::DoNotOptimize(inRange);
        benchmark::DoNotOptimize(smallest);
        benchmark::DoNotOptimize(largest);
        benchmark::DoNotOptimize(low);
        benchmark::DoNotOptimize(high);
        benchmark::DoNotOptimize(usedLow);
        benchmark::DoNotOptimize(usedHigh);
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(indices.data());
    }
}
BENCHMARK(BM_CopyArraysCheckedWithBounds);

std::vector<uint8_t> MeshBytes(int compression)
{
    const MeshArrays& arrays = Arrays();
    Mesh* mesh = NewMesh();
    mesh->SetVertices(arrays.positions.data(), arrays.positions.size());
    std::vector<Vector3f> normals(kMeshVertices, Vector3f(0, 0, 1));
    std::vector<Vector2f> uvs(kMeshVertices, Vector2f(0.5f, 0.25f));
    mesh->SetNormals(normals.data(), normals.size());
    mesh->SetUv(0, uvs.data(), uvs.size());
    mesh->SetIndices32(arrays.triangles.data(), arrays.triangles.size(), 0, false);
    // Has to come before the write below, which serialises the mesh in its current state.
    mesh->SetMeshCompression(static_cast<UInt8>(compression));
    std::vector<uint8_t> bytes;
    WriteObjectToBytes(*mesh, 0, bytes);
    DeleteObject(mesh);
    return bytes;
}

void ReadMesh(benchmark::State& state, const std::vector<uint8_t>& bytes)
{
    // A copy of its own, because the block table takes pointers to non-const bytes. It must
    // outlive the readers made in the loop.
    std::vector<uint8_t> block(bytes);
    uint8_t* blocks[] = {block.data()};
    Mesh* mesh = NewMesh();
    for (auto _ : state)
    {
        // Reader and transfer are made afresh so that each iteration starts at offset 0. The mesh
        // is reused, so from the second iteration on the read replaces data already there.
        MemoryCacherReadBlocks reader(blocks, block.size(), block.size());
        ReadTransfer transfer;
        transfer.GetCache().Begin(reader, 0, block.size());
        mesh->VirtualTransfer(transfer);
        transfer.GetCache().End();
        benchmark::DoNotOptimize(mesh->GetVertexData().GetDataPtr());
    }
    DeleteObject(mesh);
}

void BM_ReadCompressedMesh(benchmark::State& state)
{
    ReadMesh(state, MeshBytes(2));
}
BENCHMARK(BM_ReadCompressedMesh);

void BM_ReadPlainMesh(benchmark::State& state)
{
    ReadMesh(state, MeshBytes(0));
}
BENCHMARK(BM_ReadPlainMesh);

void BM_StripifyGrid128(benchmark::State& state)
{
    std::vector<UInt32> list;
    for (UInt32 y = 0; y < 128; ++y)
    {
        for (UInt32 x = 0; x < 128; ++x)
        {
            // 128 cells need 129 vertices a row, so the next row is 129 further on. The last d is
            // 16,640, the final vertex of 129 x 129.
            const UInt32 a = y * 129 + x, b = a + 1, c = a + 129, d = c + 1;
            list.insert(list.end(), {a, b, c, c, b, d});
        }
    }
    dynamic_array<UInt32> strip;
    for (auto _ : state)
        benchmark::DoNotOptimize(StripifyToSingleStrip(list.data(), list.size(), strip));
    // Counts input triangles, 32,768 per iteration, not the indices of the strip.
    state.SetItemsProcessed(state.iterations() * int64_t(list.size() / 3));
}
BENCHMARK(BM_StripifyGrid128)->Unit(benchmark::kMillisecond);
} // namespace
