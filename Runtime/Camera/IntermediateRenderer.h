#pragma once
// Renderers that live for one frame: kept in a list owned by one camera
// (drawn by it alone) or by the scene (drawn by every camera), culled with
// the registered renderers and destroyed when the list is cleared. Nothing in
// the player queues one yet; the lists, their clearing and the mesh notices
// are in place for the operation that will.

#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CullingParameters.h"
#include "Runtime/Filters/Mesh/LodMesh.h"

class IntermediateRenderer : public BaseRenderer
{
public:
    // From the pool named "IntermediateRenderer": one block per renderer.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block);

    IntermediateRenderer(const Matrix4x4f& matrix, const AABB& localBounds, PPtr<Orvex::Material> material,
                         int layer);

    void Render(int subsetIndex, const ChannelAssigns& channels) override {}
    // The transform is fixed when the renderer is made.
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return static_cast<int>(m_Node.layer); }
    int GetMaterialCount() const override { return 1; }
    PPtr<Orvex::Material> GetMaterial(int) const override { return m_Material; }

    const SceneNode& GetNode() const { return m_Node; }
    const AABB& GetBounds() const { return m_TransformInfo.worldAABB; }

private:
    SceneNode m_Node;
    PPtr<Orvex::Material> m_Material;
};

// Drawn from a mesh; it is one of the mesh's frame users, so the mesh tells
// it when it goes.
class MeshIntermediateRenderer final : public IntermediateRenderer, public MeshFrameUser
{
public:
    MeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds,
                             PPtr<Orvex::Material> material, int layer);

    Mesh* GetMesh() const { return m_Mesh; }
    void OnMeshDestroyed() override { m_Mesh = nullptr; }
    void OnMeshChanged() override {}

private:
    Mesh* m_Mesh;
};

// Null entries are allowed.
using IntermediateRenderers = std::vector<IntermediateRenderer*>;

// Destroys the entries from firstIndex on and shrinks the list to firstIndex
// (a first index beyond the end grows it with null entries instead).
void Clear(IntermediateRenderers& renderers, size_t firstIndex);
