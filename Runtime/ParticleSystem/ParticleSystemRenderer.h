#pragma once
// The renderer of a game object's particle system (class 199): its stored
// settings, the world bounds the system hands it every frame, and the sort
// of particle arrays by view depth or remaining lifetime, and the draw of the
// system's particles (and those of its sub-emitters without a renderer of
// their own) through the device's dynamic vertex buffer.

#include <vector>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"
#include "Runtime/ParticleSystem/ParticleVertexGeneration.h"

enum ParticleRenderMode
{
    kParticleRenderBillboard = 0,
    kParticleRenderStretched = 1,
    kParticleRenderHorizontal = 2,
    kParticleRenderVertical = 3,
    kParticleRenderMesh = 4,
};

enum ParticleSortMode
{
    kParticleSortNone = 0,
    kParticleSortByDepth = 1,
    kParticleSortOldestFirst = 2,
    kParticleSortYoungestFirst = 3,
};

class ParticleSystemRenderer : public Renderer
{
    ORVEX_DECLARE_OBJECT(ParticleSystemRenderer, Renderer, 199)
public:
    ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystemRenderer() override;

    void OnAfterLoad(int mode) override;
    void CheckConsistency() override;
    void ResetDefaults() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void UpdateTransformInfo() override;
    void UpdateRenderer() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    float GetSortingFudge() const override { return m_SortingFudge; }

    // The particle system's bounds in world space, every frame.
    void SetParticleBounds(const AABB& bounds);
    const AABB& GetParticleBounds() const { return m_ParticleBounds; }
    // The stored box brought into the game object's frame (scale ignored).
    AABB GetLocalAABB();

    int GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int mode) { m_RenderMode = mode; }
    int GetSortMode() const { return m_SortMode; }
    void SetSortMode(int mode) { m_SortMode = mode; }
    float GetMaxParticleSize() const { return m_MaxParticleSize; }
    Mesh* GetResolvedMesh() const { return m_CachedMesh; }
    void SetMesh(Mesh* mesh)
    {
        m_Mesh = mesh;
        ResolveMesh();
    }
    const std::vector<UInt16>& GetMeshIndices() const { return m_MeshIndices; }

private:
    void ResolveMesh();
    void DrawParticleSet(ParticleSystem& system, const ParticleSystemParticles& ps, const ParticleDrawParams& params,
                         const ChannelAssigns& channels);
    // The single sub-mesh's own vertex range and its indices rebased to it;
    // false (warned once where the mesh cannot be batched) when unusable.
    bool PrepareMeshSource(ParticleMeshSource& source, std::vector<UInt16>& indices);
    void DrawMeshCopies(const ParticleSystemParticles& ps, const ParticleRenderArrays& arrays,
                        const ParticleDrawParams& params, const ChannelAssigns& channels);

    int m_RenderMode = kParticleRenderBillboard;
    float m_MaxParticleSize = 0.5f;
    float m_CameraVelocityScale = 0.0f;
    float m_VelocityScale = 0.0f;
    float m_LengthScale = 2.0f;
    float m_SortingFudge = 0.0f;
    int m_SortMode = kParticleSortNone;
    PPtr<Mesh> m_Mesh;
    Mesh* m_CachedMesh = nullptr;
    std::vector<UInt16> m_MeshIndices;
    AABB m_ParticleBounds;
    bool m_WarnedAboutMesh = false;
};

// Quads of one chunk: particles [first, first + count) into out, as jobs of
// 1024 on the scheduler from 1536 particles on, else here. The jobs queued.
int GenerateQuadsForChunk(const ParticleDrawParams& params, const ParticleSystemParticles& ps,
                          const ParticleRenderArrays& arrays, size_t first, size_t count, ParticleVertex* out,
                          class JobScheduler* scheduler);

// Sorts whole particles (every array) by the mode's key, ascending: depth
// along viewAxis × 40000 (mode 1, farthest first), lifetime × −40000
// (mode 2), lifetime × 40000 (mode 3); keys truncated to 32-bit integers.
void SortParticles(ParticleSystemParticles& ps, int mode, const Vector3f& viewAxis);
