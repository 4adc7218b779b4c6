/*
 * Keeps a raw pointer to the resolved shared mesh and picks, at draw time, between that mesh and a
 * copy with the scale baked in. Transform and mesh messages don't rebuild anything themselves:
 * they set flags and mark the transform dirty. GetMeshUsedForRendering later reads the flags and
 * rebuilds or drops the copy. The renderer owns the copy but not the shared mesh, whose user list
 * it joins through a node.
 */
#include "Runtime/Filters/Mesh/MeshRenderer.h"

#include <cmath>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/DrawMeshSubset.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Shaders/ChannelAssigns.h"

ORVEX_IMPLEMENT_OBJECT(MeshRenderer)

namespace
{
MeshRenderer& Receiver(void* receiver)
{
    return *static_cast<MeshRenderer*>(static_cast<Object*>(receiver));
}

bool NearlySameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
    {
        // The negated test makes a NaN element count as different, which forces a rebuild. A
        // difference of 0.00002 also fails, one of 0.000001 passes.
        if (!(std::fabs(a.data[i] - b.data[i]) < 1e-5f))
            return false;
    }
    return true;
}
} // namespace

MeshRenderer::MeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererMesh, label, mode), m_MeshUserNode(this)
{
}

MeshRenderer::~MeshRenderer()
{
    // The copy belongs to this renderer alone, and unlinking keeps the mesh from messaging a
    // destroyed object.
    DestroyScaledMesh();
    m_MeshUserNode.Unlink();
}

void MeshRenderer::InitializeClass()
{
    RegisterMessageCallback(
        kClassID, kOnTransformChanged,
        [](void* receiver, int, MessageData& data) {
            MeshRenderer& renderer = Receiver(receiver);
            // Moving or rotating leaves the baked scale valid, so the check is requested for scale
            // changes alone.
            if (static_cast<int>(data.data) & Transform::kScaleChanged)
                renderer.m_ScaleCheckPending = true;
            renderer.SetTransformDirty();
        },
        kMessageParameterInt);
    RegisterMessageCallback(
        kClassID, kOnDidModifyMeshBounds,
        [](void* receiver, int, MessageData&) { Receiver(receiver).SetTransformDirty(); }, kMessageParameterNone);
    RegisterMessageCallback(
        kClassID, kOnDidModifyMeshDelete,
        [](void* receiver, int, MessageData&) {
            MeshRenderer& renderer = Receiver(receiver);
            // Clearing the raw pointer makes drawing and bounds treat the renderer as having no
            // mesh; m_SharedMesh keeps its reference.
            renderer.m_CachedMesh = nullptr;
            renderer.m_MeshUserNode.Unlink();
            renderer.SetTransformDirty();
        },
        kMessageParameterNone);
    RegisterMessageCallback(
        kClassID, kOnDidModifyMesh,
        [](void* receiver, int, MessageData&) {
            MeshRenderer& renderer = Receiver(receiver);
            // Both flags are needed: the pending check gets past the early return in
            // GetMeshUsedForRendering, and the changed flag stops it from reusing a copy whose
            // scale still matches.
            renderer.m_MeshChanged = true;
            renderer.m_ScaleCheckPending = true;
            renderer.SetTransformDirty();
        },
        kMessageParameterNone);
}

void MeshRenderer::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    UpdateCachedMesh();
}

void MeshRenderer::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_SharedMesh = mesh;
    UpdateCachedMesh();
}

void MeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_SharedMesh.Get();
    // Compares resolved pointers, so setting the same mesh again keeps the scaled copy and the
    // user link.
    if (mesh == m_CachedMesh)
        return;
    m_CachedMesh = mesh;
    m_ScaleCheckPending = true;
    m_MeshChanged = true;
    SetBoundsDirty();
    // Leaves the former mesh's users before joining the new one's.
    m_MeshUserNode.Unlink();
    if (mesh)
        mesh->AddObjectUser(m_MeshUserNode);
}

void MeshRenderer::DestroyScaledMesh()
{
    if (!m_ScaledMesh)
        return;
    DeleteObject(m_ScaledMesh);
    m_ScaledMesh = nullptr;
}

Mesh* MeshRenderer::GetMeshUsedForRendering()
{
    if (!m_CachedMesh)
        return nullptr;
    // With subset indices present the scale is not checked, whatever the flag says; otherwise the
    // last choice stands until a message asks for a new check.
    if (!m_ScaleCheckPending || !GetSubsetIndices().empty())
        return m_ScaledMesh ? m_ScaledMesh : m_CachedMesh;

    m_ScaleCheckPending = false;
    Matrix4x4f rigid, scale;
    float uniformScale = 1.0f;
    const TransformScaleKind kind = GetRenderTransform().GetWorldMatrixSplitScale(rigid, scale, uniformScale);
    // Without non-uniform scale the shared mesh is drawn directly, so an earlier copy is freed.
    if ((kind & kNonUniformScaleTransform) == 0)
    {
        DestroyScaledMesh();
        m_MeshChanged = false;
        return m_CachedMesh;
    }
    // Going from scale (1,2,1) to (1,3,1) fails the comparison and refills the existing copy; an
    // unchanged scale and mesh reuse it.
    if (m_ScaledMesh && !m_MeshChanged && NearlySameMatrix(scale, m_ScaledMeshMatrix))
        return m_ScaledMesh;
    if (!m_ScaledMesh)
    {
        // Created the way code creates a mesh: without its after-load step the
        // copy has no device buffer and is never drawn.
        m_ScaledMesh = CreateObject<Mesh>(kAfterLoadCreatedInCode, kMemBaseObject);
        m_ScaledMesh->SetObjectFlags(13);
    }
    m_MeshChanged = false;
    m_ScaledMeshMatrix = scale;
    m_ScaledMesh->CopyTransformed(*m_CachedMesh, scale);
    return m_ScaledMesh;
}

int MeshRenderer::GetStaticBatchKey() const
{
    // Taken from the shared mesh, so renderers with subset indices on one mesh get equal keys.
    return !GetSubsetIndices().empty() && m_CachedMesh ? m_CachedMesh->GetInstanceID() : 0;
}

void MeshRenderer::UpdateLocalAABB()
{
    AABB& bounds = m_TransformInfo.localAABB;
    if (!m_CachedMesh)
    {
        bounds = AABB(Vector3f::zero, Vector3f::zero);
        return;
    }
    const int materials = GetMaterialCount();
    const int subMeshes = static_cast<int>(m_CachedMesh->GetSubMeshCount());
    if (GetSubsetIndices().empty() || materials == 0 || subMeshes == 0)
    {
        bounds = m_CachedMesh->GetBounds();
        return;
    }
    // With subset indices, the box joins just the submeshes that the materials draw, not the whole
    // mesh.
    AABBMinMax box;
    for (int i = 0; i < materials; ++i)
    {
        const int subset = ClampSubMeshIndex(GetSubsetIndex(i), subMeshes);
        box.EncapsulateAABB(m_CachedMesh->GetSubMesh(subset).localAABB);
    }
    bounds = AABB::FromMinMax(box);
}

void MeshRenderer::Render(int subsetIndex, const ChannelAssigns& channels)
{
    Mesh* mesh = GetMeshUsedForRendering();
    if (!mesh)
        return;
    const int index = ClampSubMeshIndex(subsetIndex, static_cast<int>(mesh->GetSubMeshCount()));
    // Negative when the mesh has no submesh to draw.
    if (index < 0)
        return;
    uint32_t missing = 0;
    VBO* vbo = mesh->GetSharedVBO(channels.sourceMask, missing);
    if (!vbo)
        return;
    // Has to reach the device before the draw call that uses it.
    if (m_CustomProperties)
        GetGfxDevice().SetMaterialProperties(*m_CustomProperties);
    const SubMesh& subMesh = mesh->GetSubMesh(index);
    vbo->DrawVBO(channels, subMesh.firstByte, subMesh.indexCount, subMesh.isTriStrip != 0, subMesh.triangleCount,
                 subMesh.firstVertex, subMesh.vertexCount, missing, mesh->GetAvailableChannels(), index);
}
