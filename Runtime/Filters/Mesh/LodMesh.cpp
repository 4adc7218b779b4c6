#include "Runtime/Filters/Mesh/LodMesh.h"

#include <algorithm>
#include <string>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Mesh/CompressedMesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Logging/LogAssert.h"
#include "math/Matrix3x3.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Word.h"

ORVEX_IMPLEMENT_OBJECT(Mesh)

static_assert(kMemVertexData == 6 && kMemGeometry == 8 && kMemGeometryTemp == 82,
              "the mesh's memory labels keep their numbers");

namespace
{
constexpr int kMeshVersion = 6;
constexpr UInt8 kHighestCompression = 3;
} // namespace

Mesh::Mesh(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    m_SubMeshes.push_back(SubMesh());
}

namespace
{
MeshCollisionHooks s_CollisionHooks;
} // namespace

void SetMeshCollisionHooks(const MeshCollisionHooks& hooks)
{
    s_CollisionHooks = hooks;
}

Mesh::~Mesh()
{
    WaitOnRenderThreadUse();
    // Users hear of it while everything is still in place.
    NotifyObjectUsers(kOnDidModifyMeshDelete);
    if (m_CollisionCache && s_CollisionHooks.release)
        s_CollisionHooks.release(m_CollisionCache);
    m_CollisionCache = nullptr;
    for (auto it = m_FrameUserList.begin(); it != m_FrameUserList.end();)
    {
        MeshFrameUser& user = *it;
        ++it;
        user.OnMeshDestroyed();
    }
    DestroyDeviceData();
    m_UserList.Clear();
    m_FrameUserList.Clear();
}

void Mesh::DestroyDeviceData()
{
    if (m_VBO && IsGfxDevice())
        GetGfxDevice().DeleteVBO(m_VBO);
    m_VBO = nullptr;
}

// Notification ---------------------------------------------------------------------------

void Mesh::NotifyObjectUsers(const MessageIdentifier& message)
{
    for (auto it = m_UserList.begin(); it != m_UserList.end();)
    {
        // A user may let the mesh go while it is told.
        Object* owner = it->GetOwner();
        ++it;
        MessageData data;
        SendMessageToObject(*owner, message, data);
    }
}

void Mesh::NotifyBoundsChanged()
{
    NotifyObjectUsers(kOnDidModifyMeshBounds);
    for (auto it = m_FrameUserList.begin(); it != m_FrameUserList.end();)
    {
        MeshFrameUser& user = *it;
        ++it;
        user.OnMeshChanged();
    }
}

void Mesh::SetChannelsDirty(UInt32 changedChannels, bool indicesChanged)
{
    m_VerticesDirty |= changedChannels != 0;
    m_IndicesDirty |= indicesChanged;
    if ((changedChannels & kShaderChannelMaskVertex) || indicesChanged)
    {
        m_CollisionMeshDirty = true;
        m_BoneBoundsCache.clear();
    }
    NotifyObjectUsers(kOnDidModifyMesh);
}

void Mesh::WaitOnRenderThreadUse()
{
    if (!m_FenceArmed)
        return;
    if (IsGfxDevice())
        GetGfxDevice().WaitForWriteFence(static_cast<int>(m_DeviceFence));
    m_FenceArmed = false;
}

// Loading ----------------------------------------------------------------------------------

void Mesh::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    if (!m_VBO && IsGfxDevice())
        m_VBO = GetGfxDevice().CreateVBO();
    ClearSkinCache();
    UInt32 missing = 0;
    GetSharedVBO(GetAvailableChannels(), missing);
    if (s_CollisionHooks.afterLoad)
        s_CollisionHooks.afterLoad(*this, mode);
}

void Mesh::OnAfterLoadThreaded(int mode)
{
    Super::OnAfterLoadThreaded(mode);
    if (s_CollisionHooks.precook && (m_MeshUsageFlags & (kMeshUsagePrecookConvex | kMeshUsagePrecookTriangles)))
        s_CollisionHooks.precook(*this);
}

const char* Mesh::CheckReadData() const
{
    static thread_local std::string problem;
    const UInt32 vertexCount = m_VertexData.GetVertexCount();
    const UInt32 required = m_VertexData.ComputeRequiredDataSize();
    if (m_VertexData.GetDataSize() < required)
    {
        problem = FormatString("its vertex data holds %u bytes where its layout needs %u", m_VertexData.GetDataSize(),
                               required);
        return problem.c_str();
    }
    const size_t indexBytes = m_IndexBuffer.size();
    if (indexBytes % 2 != 0)
        return "its index buffer holds an odd number of bytes";
    for (size_t s = 0; s < m_SubMeshes.size(); ++s)
    {
        const SubMesh& subMesh = m_SubMeshes[s];
        const uint64_t end = uint64_t(subMesh.firstByte) + 2 * uint64_t(subMesh.indexCount);
        if (subMesh.firstByte % 2 != 0 || end > indexBytes)
        {
            problem = FormatString("its sub-mesh %u lies outside its index buffer", static_cast<unsigned>(s));
            return problem.c_str();
        }
        if (uint64_t(subMesh.firstVertex) + subMesh.vertexCount > vertexCount)
        {
            problem = FormatString("its sub-mesh %u names vertices past the vertex count", static_cast<unsigned>(s));
            return problem.c_str();
        }
    }
    const auto* indices = reinterpret_cast<const UInt16*>(m_IndexBuffer.data());
    for (size_t i = 0; i < indexBytes / 2; ++i)
    {
        if (indices[i] >= vertexCount)
            return "an index refers to a vertex past the vertex count";
    }
    if (!m_Skin.empty() && m_Skin.size() != vertexCount)
        return "its bone weights are not one per vertex";
    const size_t bones = m_BindPose.size();
    for (const BoneInfluence& influence : m_Skin)
    {
        for (SInt32 bone : influence.boneIndex)
        {
            if (bone < 0 || (bones > 0 && static_cast<size_t>(bone) >= bones))
                return "a bone index lies outside the bind poses";
        }
    }
    return nullptr;
}

void Mesh::BecomeEmpty()
{
    m_SubMeshes.clear();
    m_SubMeshes.push_back(SubMesh());
    m_IndexBuffer.clear();
    m_Skin.clear();
    m_BindPose.clear();
    VertexData empty;
    m_VertexData.Swap(empty);
    m_LocalAABB = AABB();
    m_MeshCompression = 0;
    ClearSkinCache();
}

template <class TransferFunction>
void Mesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kMeshVersion);
    // The GL ES devices keep colours in file order: giving them back is only the flag.
    m_ColorsInDeviceOrder = false;
    if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>)
        return;

    transfer.Transfer(m_SubMeshes, "m_SubMeshes");
    // A level above the highest is written as the highest: it would be read
    // back as compressed, so its fields must be packed.
    UInt8 compression = std::min(m_MeshCompression, kHighestCompression);
    transfer.Transfer(compression, "m_MeshCompression");
    transfer.Align();

    // A compressed mesh stores its index buffer, bone weights and vertex
    // data empty, and its packed form in their place.
    CompressedMesh packed;
    if constexpr (std::is_same_v<TransferFunction, WriteTransfer>)
    {
        if (compression != 0)
            packed.Compress(*this, compression);
    }
    if constexpr (std::is_same_v<TransferFunction, ReadTransfer>)
        m_MeshCompression = compression;
    if (compression == 0 || std::is_same_v<TransferFunction, TypeTreeTransfer>)
    {
        TransferStoredArrays(transfer, m_IndexBuffer, m_Skin, m_VertexData, packed);
    }
    else
    {
        IndexContainer indices(kMemGeometryTemp);
        BoneInfluenceContainer skin(kMemGeometryTemp);
        VertexData vertices;
        TransferStoredArrays(transfer, indices, skin, vertices, packed);
    }

    if constexpr (std::is_same_v<TransferFunction, ReadTransfer>)
    {
        const char* problem = nullptr;
        if (compression != 0)
        {
            problem = packed.CheckConsistency();
            if (!problem)
                packed.Decompress(*this);
        }
        if (!problem)
            problem = CheckReadData();
        if (problem)
        {
            const std::string message =
                FormatString("The mesh \"%s\" is corrupted (%s); it was loaded empty.", GetName(), problem);
            ErrorStringObject(message.c_str(), GetInstanceID());
            BecomeEmpty();
        }
        else if (!m_VertexData.IsSingleStream())
        {
            // Later resizes lay out one stream; the file's data moves there now.
            m_VertexData.Resize(m_VertexData.GetVertexCount(), m_VertexData.GetChannelMask(), nullptr);
        }
        ClearSkinCache();
        m_VerticesDirty = m_IndicesDirty = true;
    }
}

template <class TransferFunction>
void Mesh::TransferStoredArrays(TransferFunction& transfer, IndexContainer& indices, BoneInfluenceContainer& skin,
                                VertexData& vertices, CompressedMesh& packed)
{
    transfer.Transfer(indices, "m_IndexBuffer");
    transfer.Align();
    transfer.Transfer(skin, "m_Skin");
    transfer.Transfer(m_BindPose, "m_BindPose");
    transfer.Transfer(vertices, "m_VertexData");
    transfer.Align();
    transfer.Transfer(packed, "m_CompressedMesh");
    transfer.Transfer(m_LocalAABB, "m_LocalAABB");
    transfer.TransferWithTypeString(m_MeshUsageFlags, "m_MeshUsageFlags", "int");
}

// Skinning ----------------------------------------------------------------------------------

void Mesh::ClearSkinCache()
{
    m_BoneBoundsCache.clear();
    m_OneBoneSkinCache.clear();
    m_TwoBoneSkinCache.clear();
    m_LargestBoneIndex = -1;
}

int Mesh::GetMaxBoneIndex()
{
    if (m_LargestBoneIndex == -1)
    {
        int largest = 0;
        for (const BoneInfluence& influence : m_Skin)
        {
            for (SInt32 bone : influence.boneIndex)
                largest = std::max(largest, static_cast<int>(bone));
        }
        m_LargestBoneIndex = largest;
    }
    return m_LargestBoneIndex;
}

const void* Mesh::GetSkinInfluence(int bonesPerVertex)
{
    if (m_Skin.empty())
        return nullptr;
    switch (bonesPerVertex)
    {
    case 1:
        if (m_OneBoneSkinCache.empty())
        {
            m_OneBoneSkinCache.resize_uninitialized(m_Skin.size());
            for (size_t i = 0; i < m_Skin.size(); ++i)
                m_OneBoneSkinCache[i] = m_Skin[i].boneIndex[0];
        }
        return m_OneBoneSkinCache.data();
    case 2:
        if (m_TwoBoneSkinCache.empty())
        {
            m_TwoBoneSkinCache.resize_uninitialized(m_Skin.size());
            for (size_t i = 0; i < m_Skin.size(); ++i)
            {
                const BoneInfluence& in = m_Skin[i];
                BoneInfluence2& out = m_TwoBoneSkinCache[i];
                const float sum = in.weight[0] + in.weight[1];
                // Two zero weights would divide by zero: the first bone takes all.
                out.weight[0] = sum > 0.0f ? in.weight[0] / sum : 1.0f;
                out.weight[1] = sum > 0.0f ? in.weight[1] / sum : 0.0f;
                out.boneIndex[0] = in.boneIndex[0];
                out.boneIndex[1] = in.boneIndex[1];
            }
        }
        return m_TwoBoneSkinCache.data();
    case 4:
        return m_Skin.data();
    default:
        return nullptr;
    }
}

const dynamic_array<AABBMinMax>& Mesh::GetCachedBonesBounds()
{
    const size_t bones = m_BindPose.size();
    if (m_BoneBoundsCache.size() == bones)
        return m_BoneBoundsCache;
    m_BoneBoundsCache.resize_initialized(bones, AABBMinMax());
    const size_t count = std::min<size_t>(m_Skin.size(), GetVertexCount());
    StrideIterator<Vector3f> position = GetVertexBegin();
    if (position.IsNull())
        return m_BoneBoundsCache;
    for (size_t v = 0; v < count; ++v, ++position)
    {
        const BoneInfluence& influence = m_Skin[v];
        for (int k = 0; k < 4; ++k)
        {
            const SInt32 bone = influence.boneIndex[k];
            // Bind poses set after the weights may be fewer than the bones named.
            if (influence.weight[k] > 0.0f && bone >= 0 && static_cast<size_t>(bone) < bones)
                m_BoneBoundsCache[bone].Encapsulate(m_BindPose[bone].MultiplyPoint3(*position));
        }
    }
    return m_BoneBoundsCache;
}

// Transformed copies --------------------------------------------------------------------------

void Mesh::CopyTransformed(const Mesh& source, const Matrix4x4f& matrix)
{
    WaitOnRenderThreadUse();
    const UInt32 count = source.GetVertexCount();
    const UInt32 channels = source.GetAvailableChannels();
    ResizeVertices(count, channels, source.m_VertexData.GetStreams());

    auto copyChannel = [&](int channel) {
        if (!source.IsAvailable(channel))
            return;
        const size_t bytes = GetVertexChannelSize(channel);
        const ChannelInfo& from = source.m_VertexData.GetChannel(channel);
        const ChannelInfo& to = m_VertexData.GetChannel(channel);
        for (UInt32 v = 0; v < count; ++v)
        {
            std::memcpy(m_VertexData.GetDataPtr() + to.offset + size_t(v) * to.stride,
                        source.m_VertexData.GetDataPtr() + from.offset + size_t(v) * from.stride, bytes);
        }
    };
    copyChannel(kShaderChannelColor);
    copyChannel(kShaderChannelTexCoord0);
    copyChannel(kShaderChannelTexCoord1);

    if (source.IsAvailable(kShaderChannelVertex))
    {
        StrideIterator<Vector3f> in = source.GetVertexBegin(), out = GetVertexBegin();
        for (UInt32 v = 0; v < count; ++v, ++in, ++out)
            *out = matrix.MultiplyPoint3(*in);
    }
    Matrix3x3f normalMatrix;
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
            normalMatrix.Get(row, column) = matrix.Get(row, column);
    }
    normalMatrix.InvertTranspose();
    if (source.IsAvailable(kShaderChannelNormal))
    {
        StrideIterator<Vector3f> in = source.GetNormalBegin(), out = GetNormalBegin();
        for (UInt32 v = 0; v < count; ++v, ++in, ++out)
            *out = NormalizeSafe(normalMatrix.MultiplyVector3(*in));
    }
    if (source.IsAvailable(kShaderChannelTangent))
    {
        StrideIterator<Vector4f> in = source.GetTangentBegin(), out = GetTangentBegin();
        for (UInt32 v = 0; v < count; ++v, ++in, ++out)
        {
            const Vector4f t = *in;
            const Vector3f xyz = NormalizeSafe(normalMatrix.MultiplyVector3(Vector3f(t.x, t.y, t.z)));
            *out = Vector4f(xyz.x, xyz.y, xyz.z, t.w);
        }
    }

    m_IndexBuffer = source.m_IndexBuffer;
    m_SubMeshes = source.m_SubMeshes;
    m_Skin = source.m_Skin;
    m_ColorsInDeviceOrder = source.m_ColorsInDeviceOrder;
    m_LocalAABB = source.m_LocalAABB;
    SetChannelsDirty(channels, true);
    ClearSkinCache();
}

// The device buffer ------------------------------------------------------------------------------

UInt32 Mesh::GetVertexBufferData(VertexBufferData& out, UInt32 wantedChannels) const
{
    out = VertexBufferData();
    out.stride = m_VertexData.GetVertexSize();
    std::memcpy(out.streams, m_VertexData.GetStreams(), sizeof(out.streams));
    out.vertexCount = GetVertexCount();
    UInt32 missing = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if (!(wantedChannels & (1u << channel)))
            continue;
        if (!IsAvailable(channel))
        {
            missing |= 1u << channel;
            continue;
        }
        const ChannelInfo& info = m_VertexData.GetChannel(channel);
        out.channelData[channel] = m_VertexData.GetDataPtr() + info.offset;
        out.channelStrides[channel] = info.stride;
    }
    return missing;
}

void Mesh::GetIndexBufferData(IndexBufferData& out) const
{
    out.indices = const_cast<UInt8*>(m_IndexBuffer.data());
    out.bytesPerIndex = 2;
    out.count = GetTotalIndexCount();
}

VBO* Mesh::GetSharedVBO(UInt32 wantedChannels, UInt32& missingChannels)
{
    missingChannels = 0;
    if (m_IndexBuffer.empty() || !m_VBO)
        return nullptr;
    const UInt32 wanted = wantedChannels ? wantedChannels : UInt32(kShaderChannelMaskVertex);
    const UInt32 upload = wanted | m_UploadedChannels;
    // A lost buffer (a context that went away) holds nothing: everything goes up again.
    const bool lost = m_VBO->IsVertexBufferLost();
    if (!m_VerticesDirty && !m_IndicesDirty && upload == m_UploadedChannels && !lost)
    {
        missingChannels = m_UploadedMissingChannels & wanted;
        return m_VBO;
    }

    UInt32 missing = 0;
    if (m_VerticesDirty || lost || upload != m_UploadedChannels)
        UploadVertices(upload, missing, *m_VBO);
    else
        missing = m_UploadedMissingChannels;
    if (m_IndicesDirty || lost)
        UploadIndices(*m_VBO);
    m_UploadedChannels = upload;
    m_VerticesDirty = m_IndicesDirty = false;
    m_UploadedMissingChannels = missing;
    missingChannels = missing & wanted;
    return m_VBO;
}

void Mesh::UploadVertices(UInt32 channels, UInt32& missingChannels, VBO& vbo) const
{
    VertexBufferData vertices;
    missingChannels = GetVertexBufferData(vertices, channels);
    vbo.UpdateVertexData(vertices);
}

void Mesh::UploadIndices(VBO& vbo) const
{
    IndexBufferData indices;
    GetIndexBufferData(indices);
    vbo.UpdateIndexData(indices);
}

void Mesh::CopyToVBO(UInt32 channels, UInt32& missingChannels, VBO& vbo) const
{
    missingChannels = 0;
    if (m_IndexBuffer.empty())
        return;
    UploadVertices(channels, missingChannels, vbo);
    UploadIndices(vbo);
}

