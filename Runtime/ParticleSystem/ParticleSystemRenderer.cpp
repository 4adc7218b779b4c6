/*
 * Keeps what a particle system's draw needs between frames: the loaded settings, a 16-bit copy of
 * the mesh's triangle indices and the system's world-space box. Settings arrive through Transfer,
 * and OnAfterLoad then resolves the mesh reference into the cached pointer and indices. While
 * running, SetParticleBounds takes a new box and requests an update, and UpdateTransformInfo later
 * derives the local box from it. SortParticles stands apart from the class and reorders particle
 * arrays in place for both the update and the draw.
 */
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "Runtime/Graphics/Transform.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "math/Geometry.h"

ORVEX_IMPLEMENT_OBJECT(ParticleSystemRenderer)

ParticleSystemRenderer::ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererParticle, label, mode)
{
}

ParticleSystemRenderer::~ParticleSystemRenderer() = default;

template <class TransferFunction>
void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_LengthScale, "m_LengthScale");
    transfer.Transfer(m_SortingFudge, "m_SortingFudge");
    transfer.Transfer(m_SortMode, "m_SortMode");
    transfer.Transfer(m_Mesh, "m_Mesh");
}

void ParticleSystemRenderer::ResetDefaults()
{
    Super::ResetDefaults();
    m_RenderMode = kParticleRenderBillboard;
    m_MaxParticleSize = 0.5f;
    m_CameraVelocityScale = 0.0f;
    m_VelocityScale = 0.0f;
    m_LengthScale = 2.0f;
    m_SortingFudge = 0.0f;
    m_SortMode = kParticleSortNone;
    m_Mesh = PPtr<Mesh>();
    m_ParticleBounds = AABB::zero;
}

void ParticleSystemRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    // The test fails for NaN as well as for negative values, so both end up as 0.
    m_MaxParticleSize = m_MaxParticleSize >= 0.0f ? m_MaxParticleSize : 0.0f;
}

void ParticleSystemRenderer::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    ResolveMesh();
}

void ParticleSystemRenderer::ResolveMesh()
{
    // Cleared before any check, so a missing mesh or one without exactly one sub-mesh leaves no
    // pointer and no indices from an earlier mesh.
    m_CachedMesh = nullptr;
    m_MeshIndices.clear();
    Mesh* mesh = m_Mesh.Get();
    if (!mesh || mesh->GetSubMeshCount() != 1)
        return;
    Mesh::TemporaryIndices triangles;
    mesh->GetTriangles(triangles, 0);
    m_MeshIndices.reserve(triangles.size());
    for (UInt32 index : triangles)
        m_MeshIndices.push_back(static_cast<UInt16>(index));
    m_CachedMesh = mesh;
}

void ParticleSystemRenderer::SetParticleBounds(const AABB& bounds)
{
    m_ParticleBounds = bounds;
    SetPendingUpdate(true);
}

AABB ParticleSystemRenderer::GetLocalAABB()
{
    Transform* transform = QueryComponent<Transform>();
    if (!transform)
        return m_ParticleBounds;
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    return InverseTransformBoundsByRotation(m_ParticleBounds, position, rotation);
}

void ParticleSystemRenderer::UpdateTransformInfo()
{
    // The particle system's box is already in world space.
    Transform& transform = GetRenderTransform();
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    // Scale is left out of the matrix, which is why the type is no-scale and the inverse scale is
    // 1.
    m_TransformInfo.worldMatrix = Matrix4x4f::MakeTR(position, rotation);
    m_TransformInfo.transformType = kNoScaleTransform;
    m_TransformInfo.invScale = 1.0f;
    m_TransformInfo.worldAABB = m_ParticleBounds;
    m_TransformInfo.localAABB = InverseTransformBoundsByRotation(m_ParticleBounds, position, rotation);
}

void ParticleSystemRenderer::UpdateRenderer()
{
    if (QueryComponent<ParticleSystem>())
    {
        SetVisible(true);
        SetBoundsDirty();
    }
    else
        SetPendingUpdate(false);
    Super::UpdateRenderer();
}

void SortParticles(ParticleSystemParticles& ps, int mode, const Vector3f& viewAxis)
{
    const size_t count = ps.GetParticleCount();
    if (count < 2 || mode < kParticleSortByDepth || mode > kParticleSortYoungestFirst)
        return;
    std::vector<std::pair<int32_t, uint32_t>> keys(count);
    auto toKey = [](float value) {
        // Out-of-range and NaN keys sort at the ends rather than being undefined.
        if (!(value > -2147483648.0f))
            return INT32_MIN;
        // 2147483647.0f rounds up to 2147483648 as a float, so the largest value that passes is
        // 2147483520 and the cast below cannot overflow.
        if (!(value < 2147483647.0f))
            return INT32_MAX;
        return static_cast<int32_t>(value);
    };
    for (size_t i = 0; i < count; ++i)
    {
        // A lifetime of 2.5 gives 100000 in mode 3 and -100000 in mode 2, so mode 2 puts the
        // largest lifetime first. Values closer than 1/40000 can share a key, and their order is
        // then unspecified.
        float key;
        if (mode == kParticleSortByDepth)
            key = Dot(viewAxis, ps.position[i]) * 40000.0f;
        else if (mode == kParticleSortOldestFirst)
            key = ps.lifetime[i] * -40000.0f;
        else
            key = ps.lifetime[i] * 40000.0f;
        keys[i] = {toKey(key), static_cast<uint32_t>(i)};
    }
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // new[i] = old[keys[i].second]: follow each cycle once, swapping whole particles.
    std::vector<bool> visited(count, false);
    for (size_t start = 0; start < count; ++start)
    {
        // With A, B, C and sorted sources 2, 0, 1, the walk from slot 0 swaps 0 with 2 (C, B, A),
        // then 2 with 1 (C, A, B), and stops because slot 1 takes from the start, whose value has
        // already arrived.
        for (size_t current = start; !visited[current];)
        {
            visited[current] = true;
            const size_t next = keys[current].second;
            if (next == start)
                break;
            ps.SwapParticles(current, next);
            current = next;
        }
    }
}
