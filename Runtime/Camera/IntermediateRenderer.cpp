/*
 * Creates and destroys the one-frame renderers. Their memory comes from one pool of equal blocks,
 * their transform and bounds are computed once in the constructor, and Clear ends their life by
 * deleting them from a list.
 */
#include "Runtime/Camera/IntermediateRenderer.h"

#include <algorithm>

#include "Runtime/Utilities/MemoryPool.h"
#include "math/Geometry.h"

namespace
{
constexpr int kPoolBubbleSize = 64 * 1024;
// The pool has a single block size, so it has to fit the larger class; a further derived class
// must join this max.
constexpr size_t kPoolBlockSize = std::max(sizeof(IntermediateRenderer), sizeof(MeshIntermediateRenderer));

MemoryPool& GetIntermediateRendererPool()
{
    static MemoryPool pool(true, "IntermediateRenderer", static_cast<int>(kPoolBlockSize), kPoolBubbleSize,
                           kMemPoolAlloc);
    return pool;
}
} // namespace

// Null when the pool cannot grow; the new-expression then yields null.
void* IntermediateRenderer::operator new(size_t size) noexcept
{
    return GetIntermediateRendererPool().Allocate(size);
}

void IntermediateRenderer::operator delete(void* block)
{
    GetIntermediateRendererPool().Deallocate(block);
}

IntermediateRenderer::IntermediateRenderer(const Matrix4x4f& matrix, const AABB& localBounds,
                                           PPtr<Orvex::Material> material, int layer)
    : BaseRenderer(kRendererIntermediate)
    , m_Material(material)
{
    m_TransformInfo.worldMatrix = matrix;
    m_TransformInfo.localAABB = localBounds;
    // The only time the world bounds are computed, since UpdateTransformInfo does nothing for
    // these renderers.
    m_TransformInfo.worldAABB = TransformBounds(localBounds, matrix);
    ClearDirtyFlags();
    m_Node.renderer = this;
    m_Node.layer = static_cast<uint32_t>(layer);
}

MeshIntermediateRenderer::MeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds,
                                                   PPtr<Orvex::Material> material, int layer)
    : IntermediateRenderer(matrix, localBounds, material, layer)
    , m_Mesh(mesh)
{
    // A null mesh is allowed and simply registers nowhere.
    if (mesh)
        mesh->AddFrameUser(*this);
}

// With five entries and firstIndex 2, entries 2, 3 and 4 are deleted and two remain. Null entries
// pass through delete harmlessly.
void Clear(IntermediateRenderers& renderers, size_t firstIndex)
{
    for (size_t i = firstIndex; i < renderers.size(); ++i)
        delete renderers[i];
    renderers.resize(firstIndex, nullptr);
}
