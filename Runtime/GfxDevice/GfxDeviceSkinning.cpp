// The device base's skinning jobs: run at once on the CPU, straight into the
// target buffer's mapped vertex stream.

#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
// The mapped stream must hold the job's vertices at the job's stride, or the
// kernels would write past it.
bool MappedStreamFits(const VertexBufferData& mapped, const SkinJob& job)
{
    return mapped.channelData[kShaderChannelVertex] && job.vertexCount >= 0 &&
           mapped.vertexCount >= static_cast<uint32_t>(job.vertexCount) &&
           mapped.stride == static_cast<uint32_t>(job.destStride);
}
} // namespace

void GfxDevice::BeginSkinning(int jobCount)
{
    m_SkinJobs.reserve(jobCount > 0 ? static_cast<size_t>(jobCount) : 0);
    m_InSkinning = true;
}

bool GfxDevice::SkinMesh(SkinJob& job, VBO* target)
{
    SkinJobRecord record{job, target};
    if (target)
    {
        VertexBufferData mapped;
        if (!target->MapVertexStream(mapped))
        {
            SkinJob::FreeBoneMatrices(job);
            return false;
        }
        if (!MappedStreamFits(mapped, job))
        {
            target->UnmapVertexStream();
            SkinJob::FreeBoneMatrices(job);
            return false;
        }
        record.job.destVertices = mapped.channelData[kShaderChannelVertex];
    }
    m_SkinJobs.push_back(record);
    DeformSkinnedMesh(record.job);
    if (target)
        target->UnmapVertexStream();
    SkinJob::FreeBoneMatrices(job);
    m_SkinJobs.back().job.boneMatrices = nullptr;
    return true;
}

void GfxDevice::EndSkinning()
{
    m_SkinJobs.clear();
    m_InSkinning = false;
}
