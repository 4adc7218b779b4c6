// The skinned renderers' deformation: one job per renderer of the active
// list each frame, run by the device straight into the renderer's own
// vertex buffer, and the draw from that buffer.

#include <cstring>

#include "Runtime/Filters/Deformation/SkinMatrixScratch.h"
#include "Runtime/Filters/Deformation/SkinnedMeshFilter.h"
#include "Runtime/Filters/Mesh/MeshSkinning.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/DrawMeshSubset.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "math/MatrixKernels.h"

namespace
{
// Emptied and refilled by each pass, in the order of the jobs that survive.
dynamic_array<SkinnedMeshRenderer*> s_LastSkinnedRenderers{kMemRenderer};

// Null when the object is gone or the ID now belongs to something other than a skinned renderer.
SkinnedMeshRenderer* FindLiveRenderer(int instanceID)
{
    Object* object = Object::InstanceIDToLoadedObject(instanceID);
    return object && object->IsDerivedFrom(SkinnedMeshRenderer::kClassID) ? static_cast<SkinnedMeshRenderer*>(object)
                                                                           : nullptr;
}

// Byte offsets of the normal and tangent in an interleaved vertex of the
// channels, and the block between them that the kernels copy unchanged.
void ComputeSkinLayout(UInt32 channels, SkinJob& job)
{
    // An offset is recorded before the channel's own size is added, so it is set even for an
    // absent channel. With 12 bytes of position, 12 of normal, 8 of texture coordinates and 16 of
    // tangent in that order, normalOffset is 12, tangentOffset 32, copyOffset 24 and copySize 48 -
    // 12 - 12 - 16 = 8.
    int sum = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if (channel == kShaderChannelNormal)
            job.normalOffset = sum;
        if (channel == kShaderChannelTangent)
            job.tangentOffset = sum;
        if (channels & (1u << channel))
            sum += GetVertexChannelSize(channel);
    }
    job.copyOffset = job.normalOffset;
    job.copySize = sum - job.normalOffset;
    job.hasNormals = (channels & kShaderChannelMaskNormal) != 0;
    if (job.hasNormals)
    {
        job.copyOffset += GetVertexChannelSize(kShaderChannelNormal);
        job.copySize -= GetVertexChannelSize(kShaderChannelNormal);
    }
    job.hasTangents = (channels & kShaderChannelMaskTangent) != 0;
    if (job.hasTangents)
        job.copySize -= GetVertexChannelSize(kShaderChannelTangent);
}
} // namespace

const dynamic_array<SkinnedMeshRenderer*>& SkinnedMeshRenderer::GetLastSkinnedRenderers()
{
    return s_LastSkinnedRenderers;
}

// Combines relative, each bone's world matrix and its bind pose. The caller must already have
// checked that a mesh is cached and has count bind poses; PrepareSkin does. False when no bone
// resolves.
bool SkinnedMeshRenderer::BuildSkinMatrices(const Matrix4x4f& relative, Matrix4x4f* out, int count)
{
    SkinMatrixScratch world(count);
    if (!GetBoneWorldMatrices(world.data(), count))
        return false;
    MultiplyMatrixArrayWithBase4x4(&relative, world.data(), m_CachedMesh->GetBindposes().data(), out, count);
    return true;
}

bool SkinnedMeshRenderer::PrepareSkin(SkinJob& job, UInt32 channels, int flags)
{
    // Cleared before any early return, so a renderer the pass has prepared is not skinned again by
    // Render on account of this flag.
    m_ForceSkin = false;
    Mesh* mesh = m_CachedMesh;
    if (!mesh || mesh->GetBoneWeights().empty())
        return false;
    const int boneCount = static_cast<int>(m_Bones.size());
    // Both tests are needed: the first pairs bones with bind poses, the second keeps the vertices'
    // bone indices inside the matrix array.
    if (static_cast<size_t>(boneCount) != mesh->GetBindposes().size() || boneCount <= mesh->GetMaxBoneIndex())
    {
        ErrorStringObject("Number of bind poses doesn't match number of bones in skinned mesh.", GetInstanceID());
        return false;
    }

    Transform& root = GetRootBone();
    // The rigid inverse leaves out the root's scale, which matches the frame that
    // UpdateTransformInfo places the renderer in.
    const Matrix4x4f relative = (flags & kSkinRootTranslationOnly)
                                    ? Matrix4x4f::MakeTranslation(-root.GetPosition())
                                    : root.GetRigidWorldToLocalMatrix();
    if (!SkinJob::AllocateBoneMatrices(job, boneCount))
        return false;
    job.boneCount = boneCount;
    job.bonesPerVertex = GetBonesPerVertex();
    job.vertexCount = static_cast<int32_t>(mesh->GetVertexCount());
    job.influences = mesh->GetSkinInfluence(job.bonesPerVertex);
    // From here a failure must give the matrices back; on success they travel with the job.
    if (!job.influences || !BuildSkinMatrices(relative, job.boneMatrices, boneCount))
    {
        SkinJob::FreeBoneMatrices(job);
        return false;
    }

    bool upload = (flags & kSkinLeaveVBO) == 0;
    GfxDevice& device = GetGfxDevice();
    // A buffer whose stream mode was not set is replaced by a dynamic one, since its vertices are
    // rewritten by skinning.
    const bool replace = m_VBO && !m_VBO->IsStreamModeSet();
    if (replace)
    {
        device.DeleteVBO(m_VBO);
        m_VBO = nullptr;
    }
    if (replace || (!m_VBO && upload))
    {
        m_VBO = device.CreateVBO();
        if (m_VBO)
        {
            m_VBO->SetVertexStreamMode(kStreamModeDynamic);
            m_VBO->MarkStreamModeSet();
        }
        upload = true;
    }

    const VertexData& vertexData = mesh->GetVertexData();
    job.vertexData = &vertexData;
    m_VBOChannels = mesh->GetAvailableChannels();
    job.sourceVertices = vertexData.GetDataPtr();
    job.sourceStride = job.destStride = static_cast<int32_t>(vertexData.GetVertexSize());
    // The mesh is copied in only when it changed or the buffer lost its contents. If there is no
    // buffer, m_MeshDataChanged stays set and a later preparation uploads.
    if (upload && m_VBO && (m_MeshDataChanged || m_VBO->IsVertexBufferLost()))
    {
        mesh->CopyToVBO(m_VBOChannels, m_VBOMissingChannels, *m_VBO);
        m_MeshDataChanged = false;
    }
    ComputeSkinLayout(m_VBOChannels, job);
    if (flags & kSkinToMemory)
    {
        // The destination belongs to the renderer, so the job must run before this array is
        // resized again.
        m_SkinnedVertices.resize_uninitialized(vertexData.GetDataSize());
        job.destVertices = m_SkinnedVertices.data();
    }
    return true;
}

// The fence is the number the caller peeked before the skinning bracket and issues after it. No
// other write fence may be issued in between, or the mesh would be armed with the wrong one.
void SkinnedMeshRenderer::SubmitSkinJob(SkinJob& job, int fence, int flags)
{
    m_CachedMesh->ArmDeviceFence(static_cast<UInt32>(fence));
    GetGfxDevice().SkinMesh(job, (flags & kSkinToMemory) ? nullptr : m_VBO);
}

// A failed preparation logs, and a script's log handler may destroy any
// renderer: the pass walks instance IDs and looks each renderer up again
// before its job is handed on.
void SkinnedMeshRenderer::UpdateAllSkinnedMeshes()
{
    s_LastSkinnedRenderers.clear();
    s_LastSkinnedRenderers.reserve(8);
    LinkedList<SkinListNode>& active = GetActiveSkinnedRenderers();
    if (active.empty())
        return;
    // Preparing a renderer can unlink nodes, which would break a walk over the list itself.
    dynamic_array<int> candidates{kMemSkinningTemp};
    for (SkinListNode& node : active)
        candidates.push_back(node.owner->GetInstanceID());

    dynamic_array<SkinJob> jobs{kMemSkinningTemp};
    dynamic_array<int> owners{kMemSkinningTemp};
    jobs.reserve(candidates.size());
    for (int instanceID : candidates)
    {
        SkinnedMeshRenderer* renderer = FindLiveRenderer(instanceID);
        // An earlier renderer's log handler may have taken this one out of the list since the IDs
        // were collected.
        if (!renderer || !renderer->IsInActiveSkinList())
            continue;
        SkinJob job;
        // PrepareSkin fills destVertices only when skinning to memory, so the job must start from
        // zero.
        std::memset(&job, 0, sizeof(job));
        if (!renderer->PrepareSkin(job, renderer->m_VBOChannels, kSkinPlayerLoop))
            continue;
        jobs.push_back(job);
        owners.push_back(instanceID);
    }
    // A second lookup, because preparing a later renderer may have destroyed an earlier one. No
    // preparation runs after this loop, so the pointers gathered here hold until submission.
    for (size_t i = 0; i < jobs.size(); ++i)
    {
        if (SkinnedMeshRenderer* renderer = FindLiveRenderer(owners[i]))
            s_LastSkinnedRenderers.push_back(renderer);
        else
            SkinJob::FreeBoneMatrices(jobs[i]);
    }
    if (s_LastSkinnedRenderers.empty())
        return;
    GfxDevice& device = GetGfxDevice();
    // One fence covers the whole batch: peeked before the first job, issued once after the last.
    const int fence = device.PeekNextWriteFence();
    device.BeginSkinning(static_cast<int>(s_LastSkinnedRenderers.size()));
    size_t submitted = 0;
    for (size_t i = 0; i < jobs.size(); ++i)
    {
        // Relies on freed jobs having null matrices. Skipping them keeps submitted in step with
        // the renderer list: if the second of three jobs was freed, the third uses entry 1.
        if (jobs[i].boneMatrices)
            s_LastSkinnedRenderers[submitted++]->SubmitSkinJob(jobs[i], fence, kSkinPlayerLoop);
    }
    device.EndSkinning();
    device.IssueWriteFence();
}

// The bracket is closed and the fence issued even when preparation fails, so begin and end stay
// paired.
bool SkinnedMeshRenderer::SkinNow(UInt32 channels)
{
    GfxDevice& device = GetGfxDevice();
    const int fence = device.PeekNextWriteFence();
    device.BeginSkinning(1);
    SkinJob job;
    std::memset(&job, 0, sizeof(job));
    const bool prepared = PrepareSkin(job, channels, 0);
    if (prepared)
        SubmitSkinJob(job, fence, 0);
    device.EndSkinning();
    device.IssueWriteFence();
    return prepared;
}

void SkinnedMeshRenderer::Render(int subsetIndex, const ChannelAssigns& channels)
{
    Mesh* mesh = m_CachedMesh;
    if (!mesh)
        return;
    if (mesh->GetBoneWeights().empty())
    {
        ErrorStringObject("SkinnedMeshRenderer requires a mesh with skinning information.", GetInstanceID());
        return;
    }
    // Normally the per-frame pass has already filled the buffer and this is skipped. If skinning
    // fails, nothing is drawn rather than stale vertices.
    if (m_ForceSkin || m_MeshDataChanged || !m_VBO || m_VBO->IsVertexBufferLost())
    {
        if (!SkinNow(channels.sourceMask))
            return;
    }
    const int index = ClampSubMeshIndex(subsetIndex, static_cast<int>(mesh->GetSubMeshCount()));
    // The buffer is tested again because SkinNow can succeed in preparing without one having been
    // created.
    if (index < 0 || !m_VBO)
        return;
    // Channels the pass reads that the mesh lacks are fed their defaults by the draw.
    const UInt32 missing = m_VBOMissingChannels | (channels.sourceMask & ~m_VBOChannels);
    if (m_CustomProperties)
        GetGfxDevice().SetMaterialProperties(*m_CustomProperties);
    const SubMesh& subMesh = mesh->GetSubMesh(index);
    m_VBO->DrawVBO(channels, subMesh.firstByte, subMesh.indexCount, subMesh.isTriStrip != 0, subMesh.triangleCount,
                   subMesh.firstVertex, subMesh.vertexCount, missing, m_VBOChannels & ~m_VBOMissingChannels, index);
}
