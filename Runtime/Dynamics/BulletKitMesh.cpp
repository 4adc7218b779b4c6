// The Bullet kit's cooked meshes. Cooking checks the description and writes
// our own stream: a header, the points, then the triangles' 16-bit indices
// (a convex mesh keeps only its hull points). Making a mesh from a stream
// checks every count, point and index before anything is built, so a
// stream that is not one gives no mesh.

#include <cmath>
#include <cstring>

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include "Runtime/Dynamics/BulletKit.h"
#include "Runtime/Dynamics/MemoryStream.h"

namespace
{
constexpr uint32_t kCookedMagic = 0x484D434Fu; // "OCMH"
// CreateMesh accepts exactly this number, so a change to the stream's layout needs a new one.
constexpr uint32_t kCookedVersion = 1;
// With at most 65535 points the highest index is 65534, which fits the 16-bit indices.
constexpr uint32_t kMaxPoints = 65535;
// Bullet cannot hold more indices in one part than an int counts.
constexpr uint32_t kMaxTriangles = 0x7FFFFFFFu / 6;

// Written and read back as raw memory, so the order and size of these fields are the format
// itself, in the machine's own byte order.
struct CookedHeader
{
    uint32_t magic;
    uint32_t version;
    uint32_t kind;
    // For a convex mesh this counts the hull points left after cooking, not the points of the
    // description.
    uint32_t pointCount;
    // Zero for a convex mesh; CreateMesh refuses one with triangles.
    uint32_t triangleCount;
    // 1: the triangles were wound the other way.
    uint32_t flags;
};

// The order of the writes must match the reads in CreateMesh. Indices may be null when
// triangleCount is 0. Nothing is returned, so callers ask the stream whether the writes succeeded.
void WriteCooked(Orvex::MemoryStream& stream, uint32_t kind, const Vector3f* points, uint32_t pointCount,
                 const uint16_t* indices, uint32_t triangleCount, bool flipped)
{
    const CookedHeader header = {kCookedMagic, kCookedVersion, kind, pointCount, triangleCount, flipped ? 1u : 0u};
    stream.StoreBuffer(&header, sizeof(header));
    stream.StoreBuffer(points, pointCount * static_cast<uint32_t>(sizeof(Vector3f)));
    if (triangleCount)
        stream.StoreBuffer(indices, triangleCount * 3 * static_cast<uint32_t>(sizeof(uint16_t)));
}
} // namespace

bool BulletPhysicsKit::CookMesh(const KitMeshDesc& desc, Orvex::MemoryStream& stream)
{
    // Every check in this method comes before the first write, so a refused description leaves the
    // stream untouched.
    if (!desc.points || desc.pointCount == 0 || desc.pointCount > kMaxPoints)
    {
        Report(kKitErrorInvalidParameter, "CookMesh: a mesh needs 1 to 65535 points", __LINE__);
        return false;
    }
    for (uint32_t i = 0; i < desc.pointCount; ++i)
    {
        if (!IsFinite(desc.points[i]))
        {
            Report(kKitErrorInvalidParameter, "CookMesh: a point is not finite", __LINE__);
            return false;
        }
    }
    if (desc.convex)
    {
        // The points are read as floats starting at the first x, one Vector3f apart.
        btConvexHullShape hull(&desc.points[0].x, static_cast<int>(desc.pointCount), sizeof(Vector3f));
        // Drops the points that do not lie on the hull, so the count has to be read from the hull
        // afterwards.
        hull.optimizeConvexHull();
        std::vector<Vector3f> points;
        for (int i = 0; i < hull.getNumPoints(); ++i)
            points.push_back(FromBullet(hull.getUnscaledPoints()[i]));
        WriteCooked(stream, kKitShapeConvexMesh, points.data(), static_cast<uint32_t>(points.size()), nullptr, 0, false);
        return stream.IsGood();
    }
    // The upper bound keeps the 32-bit sizes in range: 357913941 triangles at 6 bytes each make
    // 2147483646 bytes.
    if (!desc.triangles || desc.triangleCount == 0 || desc.triangleCount > kMaxTriangles)
    {
        Report(kKitErrorInvalidParameter, "CookMesh: a triangle mesh needs triangles", __LINE__);
        return false;
    }
    // A copy, so that the flip below does not alter the caller's triangles.
    std::vector<uint16_t> indices(desc.triangles, desc.triangles + desc.triangleCount * 3);
    for (uint16_t index : indices)
    {
        // With 8 points the valid indices are 0 to 7, so 8 is refused too.
        if (index >= desc.pointCount)
        {
            Report(kKitErrorInvalidParameter, "CookMesh: a triangle index is past the points", __LINE__);
            return false;
        }
    }
    if (desc.flipNormals)
    {
        // Swapping the last two corners turns (0,1,2) into (0,2,1), which reverses the winding.
        // The first corner stays put, and TriangleBarycentric relies on that to undo the swap.
        for (size_t t = 0; t < indices.size(); t += 3)
            std::swap(indices[t + 1], indices[t + 2]);
    }
    WriteCooked(stream, kKitShapeTriangleMesh, desc.points, desc.pointCount, indices.data(), desc.triangleCount,
                desc.flipNormals);
    return stream.IsGood();
}

KitMesh* BulletPhysicsKit::CreateMesh(Orvex::MemoryStream& stream)
{
    CookedHeader header;
    // The read comes first in the test, so no header field is looked at unless the whole header
    // arrived.
    if (!stream.ReadBuffer(&header, sizeof(header)) || header.magic != kCookedMagic ||
        header.version != kCookedVersion || header.flags > 1 ||
        (header.kind != kKitShapeConvexMesh && header.kind != kKitShapeTriangleMesh))
    {
        Report(kKitErrorInvalidParameter, "CreateMesh: the stream holds no cooked mesh", __LINE__);
        return nullptr;
    }
    const bool convex = header.kind == kKitShapeConvexMesh;
    // Sized in 64 bits because the counts are still unchecked: a billion triangles need 6000000000
    // bytes, which would wrap to 1705032704 in 32 bits.
    const uint64_t pointBytes = uint64_t(header.pointCount) * sizeof(Vector3f);
    const uint64_t indexBytes = uint64_t(header.triangleCount) * 3 * sizeof(uint16_t);
    // Must pass before the arrays are resized, so a header cannot ask for more memory than the
    // stream has bytes to fill.
    const bool countsFit = header.pointCount > 0 && header.pointCount <= kMaxPoints &&
                           (convex ? header.triangleCount == 0
                                   : header.triangleCount > 0 && header.triangleCount <= kMaxTriangles) &&
                           pointBytes + indexBytes <= stream.GetBytesLeft();
    if (!countsFit)
    {
        Report(kKitErrorInvalidParameter, "CreateMesh: the cooked mesh's counts do not fit its stream", __LINE__);
        return nullptr;
    }
    auto mesh = std::make_unique<KitMesh>();
    mesh->convex = convex;
    mesh->flipped = header.flags == 1;
    mesh->points.resize(header.pointCount);
    mesh->indices.resize(size_t(header.triangleCount) * 3);
    // The bytes were checked against what the stream has left, and both sizes now fit 32 bits.
    stream.ReadBuffer(mesh->points.data(), static_cast<uint32_t>(pointBytes));
    if (indexBytes)
        stream.ReadBuffer(mesh->indices.data(), static_cast<uint32_t>(indexBytes));
    for (const Vector3f& point : mesh->points)
    {
        if (!IsFinite(point))
        {
            Report(kKitErrorInvalidParameter, "CreateMesh: a cooked point is not finite", __LINE__);
            return nullptr;
        }
    }
    // Bullet will follow these indices into the points without checks of its own. A convex mesh
    // has none, so the loop does nothing for it.
    for (uint16_t index : mesh->indices)
    {
        if (index >= header.pointCount)
        {
            Report(kKitErrorInvalidParameter, "CreateMesh: a cooked index is past the points", __LINE__);
            return nullptr;
        }
    }

    if (convex)
    {
        // Kept as btVector3 because MakeBulletMeshShape reads them at that stride. At least one
        // point exists, so its use of the first element holds.
        for (const Vector3f& point : mesh->points)
            mesh->hullPoints.push_back(ToBullet(point));
        return mesh.release();
    }
    // Bullet keeps these pointers and copies nothing, so the mesh's points and indices must not be
    // resized or freed while the mesh is in use.
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(header.triangleCount);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(uint16_t);
    part.m_numVertices = static_cast<int>(header.pointCount);
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->points.data());
    part.m_vertexStride = sizeof(Vector3f);
    part.m_indexType = PHY_SHORT;
    part.m_vertexType = PHY_FLOAT;
    mesh->triangles = std::make_unique<btTriangleIndexVertexArray>();
    mesh->triangles->addIndexedMesh(part, PHY_SHORT);
    // The last argument builds the bounding volume tree here, once per mesh; the shapes made later
    // borrow it.
    mesh->prototype = std::make_unique<btBvhTriangleMeshShape>(mesh->triangles.get(), true, true);
    return mesh.release();
}

// Null is allowed. Triangle shapes made from the mesh still point at its arrays and tree, so they
// must be gone first.
void BulletPhysicsKit::ReleaseMesh(KitMesh* mesh)
{
    delete mesh;
}

bool BulletPhysicsKit::IsConvexMesh(KitMesh* mesh) const
{
    return mesh && mesh->convex;
}

KitMesh* BulletPhysicsKit::GetShapeMesh(KitShape* shape) const
{
    return shape->desc.mesh;
}

uint32_t BulletPhysicsKit::GetShapeMeshFlags(KitShape* shape) const
{
    return shape->desc.meshFlags;
}

std::unique_ptr<btCollisionShape> MakeBulletMeshShape(const KitShapeDesc& desc)
{
    // Needs a mesh whose kind matches desc.type: a convex mesh has no triangle array or prototype,
    // and a triangle mesh has no hull points.
    KitMesh& mesh = *desc.mesh;
    if (desc.type == kKitShapeConvexMesh)
    {
        auto hull = std::make_unique<btConvexHullShape>(&mesh.hullPoints[0].x(),
                                                        static_cast<int>(mesh.hullPoints.size()), sizeof(btVector3));
        return hull;
    }
    // Passing false skips building a tree. The prototype's is attached instead and stays the
    // mesh's property, so the mesh must outlive this shape.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.triangles.get(), true, false);
    shape->setOptimizedBvh(mesh.prototype->getOptimizedBvh());
    return shape;
}
