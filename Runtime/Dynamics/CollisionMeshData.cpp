#include "Runtime/Dynamics/CollisionMeshData.h"

#include <bit>
#include <cstring>
#include <memory>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Dynamics/MemoryStream.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Mesh/LodMesh.h"

// Each slot holds the kit's mesh, or, between the cooking of a mesh read on
// the loading thread and its after-load hook on the main thread, the cooked
// stream the kit's mesh is made from.
struct MeshCollisionCache
{
    KitMesh* convex = nullptr;
    KitMesh* triangles = nullptr;
    std::unique_ptr<Orvex::MemoryStream> convexStream;
    std::unique_ptr<Orvex::MemoryStream> triangleStream;
    bool stale = false;

    bool AnySlotFilled() const { return convex || triangles || convexStream || triangleStream; }
};

namespace
{
uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

uint32_t PositionHash(const Vector3f& p)
{
    const uint32_t x = FloatBits(p.x);
    const uint32_t y = FloatBits(p.y);
    const uint32_t z = FloatBits(p.z);
    const uint32_t a = (y * 11u + x - z * 17u) & 0x7FFFFFFFu;
    return (a >> 12) ^ (a >> 22) ^ a;
}

void ReleaseCache(MeshCollisionCache* cache)
{
    if (PhysicsKit* kit = GetPhysicsSDK())
    {
        for (KitMesh* mesh : {cache->convex, cache->triangles})
        {
            if (mesh)
                kit->ReleaseMesh(mesh);
        }
    }
    delete cache;
}

MeshCollisionCache& CacheOf(Mesh& mesh)
{
    if (!mesh.GetCollisionCache())
        mesh.SetCollisionCache(new MeshCollisionCache());
    return *mesh.GetCollisionCache();
}

// The kit's mesh made from a stream cooked at load time; the stream goes,
// whether or not the kit takes it.
void CreateFromStream(std::unique_ptr<Orvex::MemoryStream>& stream, KitMesh*& slot)
{
    if (!stream)
        return;
    PhysicsKit* kit = GetPhysicsSDK();
    if (kit && !slot)
        slot = kit->CreateMesh(*stream);
    stream.reset();
}

KitMesh* GetShared(Mesh& mesh, bool convex)
{
    MeshCollisionCache& cache = CacheOf(mesh);
    KitMesh*& slot = convex ? cache.convex : cache.triangles;
    // A collider whose hook ran before its mesh's takes the cooked stream.
    CreateFromStream(convex ? cache.convexStream : cache.triangleStream, slot);
    if (slot)
        return slot;
    const bool wasEmpty = !cache.convex && !cache.triangles;
    slot = CookAndCreateMesh(mesh, convex, Matrix4x4f::identity, kNoScaleTransform);
    // Changes from before the first cooking are in it.
    if (slot && wasEmpty)
        mesh.ClearCollisionMeshDirty();
    return slot;
}
} // namespace

bool WeldVertices(std::vector<Vector3f>& positions, std::vector<uint16_t>& triangles, std::vector<uint16_t>& remap)
{
    const size_t n = positions.size();
    const size_t tableSize = std::bit_ceil(std::max<size_t>(n, 1));
    std::vector<int> links(tableSize + n, -1);
    int* heads = links.data();
    int* next = links.data() + tableSize;
    remap.resize(n);
    size_t unique = 0;
    for (size_t j = 0; j < n; ++j)
    {
        const Vector3f p = positions[j];
        const size_t bucket = PositionHash(p) & (tableSize - 1);
        int found = -1;
        for (int k = heads[bucket]; k >= 0; k = next[k])
        {
            if (positions[k] == p)
            {
                found = k;
                break;
            }
        }
        if (found >= 0)
        {
            remap[j] = static_cast<uint16_t>(found);
            continue;
        }
        remap[j] = static_cast<uint16_t>(unique);
        positions[unique] = p;
        next[unique] = heads[bucket];
        heads[bucket] = static_cast<int>(unique);
        ++unique;
    }
    if (unique == n)
        return false;
    positions.resize(unique);
    for (uint16_t& index : triangles)
        index = index < n ? remap[index] : index;
    return true;
}

bool ExtractCollisionTriangles(const Mesh& mesh, std::vector<Vector3f>& positions, std::vector<uint16_t>& triangles,
                               std::vector<uint16_t>& remap)
{
    const UInt32 count = mesh.GetVertexCount();
    if (count == 0 || !mesh.IsAvailable(kShaderChannelVertex))
        return false;
    positions.resize(count);
    StrideIterator<Vector3f> source = mesh.GetVertexBegin();
    for (UInt32 i = 0; i < count; ++i)
        positions[i] = source[i];
    Mesh::TemporaryIndices indices;
    mesh.GetTriangles(indices);
    triangles.clear();
    triangles.reserve(indices.size());
    for (UInt32 index : indices)
        triangles.push_back(static_cast<uint16_t>(index));
    WeldVertices(positions, triangles, remap);
    return true;
}

bool CookMesh(const Mesh& mesh, bool convex, const Matrix4x4f& scale, TransformScaleKind kind,
              Orvex::MemoryStream& stream)
{
    PhysicsKit* kit = GetPhysicsSDK();
    std::vector<Vector3f> positions;
    std::vector<uint16_t> triangles;
    std::vector<uint16_t> remap;
    if (!kit || !ExtractCollisionTriangles(mesh, positions, triangles, remap))
        return false;
    if (kind & (kUniformScaleTransform | kNonUniformScaleTransform))
    {
        for (Vector3f& position : positions)
            position = scale.MultiplyVector3(position);
    }
    // The kit cooks no mesh of one triangle: it gets the triangle twice.
    if (triangles.size() == 3)
        triangles.insert(triangles.end(), triangles.begin(), triangles.begin() + 3);
    KitMeshDesc desc;
    desc.points = positions.data();
    desc.pointCount = static_cast<uint32_t>(positions.size());
    desc.triangles = triangles.data();
    desc.triangleCount = static_cast<uint32_t>(triangles.size() / 3);
    desc.convex = convex;
    desc.flipNormals = (kind & kOddNegativeScaleTransform) != 0;
    return kit->CookMesh(desc, stream);
}

KitMesh* CookAndCreateMesh(const Mesh& mesh, bool convex, const Matrix4x4f& scale, TransformScaleKind kind)
{
    Orvex::MemoryStream stream(nullptr, 0);
    if (!CookMesh(mesh, convex, scale, kind, stream))
        return nullptr;
    return GetPhysicsSDK()->CreateMesh(stream);
}

KitMesh* GetSharedConvexMesh(Mesh& mesh)
{
    return GetShared(mesh, true);
}

KitMesh* GetSharedTriangleMesh(Mesh& mesh)
{
    return GetShared(mesh, false);
}

bool IsSharedCollisionStale(Mesh& mesh)
{
    MeshCollisionCache* cache = mesh.GetCollisionCache();
    if (!cache)
        return false;
    if (cache->AnySlotFilled() && mesh.IsCollisionMeshDirty())
        cache->stale = true;
    return cache->stale;
}

void PrecookStreams(Mesh& mesh)
{
    const int flags = mesh.GetMeshUsageFlags();
    if (!(flags & (kMeshUsagePrecookConvex | kMeshUsagePrecookTriangles)))
        return;
    MeshCollisionCache& cache = CacheOf(mesh);
    // Kept whether or not the cooking worked: the after-load hook makes no
    // mesh of a stream the kit does not take.
    auto cook = [&mesh](bool convex, std::unique_ptr<Orvex::MemoryStream>& stream) {
        stream = std::make_unique<Orvex::MemoryStream>(nullptr, 0);
        CookMesh(mesh, convex, Matrix4x4f::identity, kNoScaleTransform, *stream);
    };
    if (flags & kMeshUsagePrecookTriangles)
        cook(false, cache.triangleStream);
    if (flags & kMeshUsagePrecookConvex)
        cook(true, cache.convexStream);
    // What was cooked is what was read.
    mesh.ClearCollisionMeshDirty();
}

void OnCollisionMeshAfterLoad(Mesh& mesh, int mode)
{
    MeshCollisionCache* cache = mesh.GetCollisionCache();
    if (!cache)
        return;
    // Filled slots that outlive anything but a load from a file may no
    // longer match the mesh.
    if (cache->AnySlotFilled() && !(mode & kAfterLoadFromDisk))
        cache->stale = true;
    // Bit 2 of the mode: the mesh was read on the loading thread.
    constexpr int kReadOnTheLoadingThread = kAfterLoadThreaded & ~kAfterLoadFromDisk;
    if (mode & kReadOnTheLoadingThread)
    {
        CreateFromStream(cache->triangleStream, cache->triangles);
        CreateFromStream(cache->convexStream, cache->convex);
    }
}

void InstallCollisionMeshHooks()
{
    MeshCollisionHooks hooks;
    hooks.release = &ReleaseCache;
    hooks.precook = &PrecookStreams;
    hooks.afterLoad = &OnCollisionMeshAfterLoad;
    SetMeshCollisionHooks(hooks);
}
