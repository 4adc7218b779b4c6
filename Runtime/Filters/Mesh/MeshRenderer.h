#pragma once
// Draws the mesh the game object's mesh filter holds with the renderer's
// materials. It follows the mesh (as one of its users, so the mesh's
// change and delete messages reach it), gives the renderer base its local
// bounds, and under a non-uniform scale draws a private copy of the mesh
// with the scale baked in, so lighting normals stay right.

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Filters/Mesh/LodMesh.h"

class MeshRenderer : public Renderer
{
    ORVEX_DECLARE_OBJECT(MeshRenderer, Renderer, 23)
public:
    MeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~MeshRenderer() override;

    static void InitializeClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    void OnAfterLoad(int mode) override;
    void UpdateLocalAABB() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    // Static batches, dynamic batches or single draws (MeshRendererBatching.cpp).
    void RenderMultiple(const BatchInstance* instances, int count, const ChannelAssigns& channels) override;
    int GetStaticBatchIndex() const override { return GetStaticBatchKey(); }

    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMesh() const { return m_SharedMesh; }
    // The shared mesh, or its scaled copy; null without a mesh.
    Mesh* GetMeshUsedForRendering();
    // Non-zero (the mesh's instance ID) for a statically batched renderer.
    int GetStaticBatchKey() const;
    // The scaled copy, for tests and the bounds; null while none is in use.
    const Mesh* GetScaledMesh() const { return m_ScaledMesh; }

private:
    void UpdateCachedMesh();
    void DestroyScaledMesh();

    MeshUserNode m_MeshUserNode;
    Mesh* m_CachedMesh = nullptr;
    PPtr<Mesh> m_SharedMesh;
    Mesh* m_ScaledMesh = nullptr;
    Matrix4x4f m_ScaledMeshMatrix;
    bool m_ScaleCheckPending = true;
    bool m_MeshChanged = false;
};
