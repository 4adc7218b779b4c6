/*
 * Converts a mesh to and from bit-packed vectors of positions, texture coordinates, normals,
 * tangents, colours, indices and skin weights. Compress fills the vectors from a mesh and
 * Decompress rebuilds the mesh from them. CheckConsistency tests the counts against each other, so
 * that loaded data can be rejected before Decompress runs. Unit vectors are kept as x, y and a
 * sign, and bone weights as 31sts with the final weight implied. The weight walk therefore exists
 * three times, in Compress, WeightsFit and Decompress, and all three must end a vertex at the same
 * entry.
 */
#include "Runtime/Filters/Mesh/CompressedMesh.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
struct BitSizes
{
    int vertices, uv, normals, tangents;
};
constexpr BitSizes kPackedBits{20, 16, 8, 8};
constexpr BitSizes kNoBits{0, 0, 0, 0};
// A full weight in 31sts; a vertex's stored weights stop once they pass 30.
constexpr UInt32 kWeightSteps = 31;
constexpr UInt32 kWeightLimit = 30;
// The most indices a packed mesh may unpack to (128 MB of 16-bit indices): a
// vector of 0-bit items can claim any count without holding a byte.
constexpr UInt32 kMaxPackedIndices = 1u << 26;
// Sixteen floats for each of at most 65536 matrices: 1048576 floats, or 4 MB once unpacked.
constexpr UInt32 kMaxPackedBindPoseFloats = 16u * 65536u;

// Rounds down, so 0.5 becomes 15 of 31 steps. Negative and NaN weights give 0, and the cap is the
// largest float below 2^32, which keeps the conversion to UInt32 defined.
UInt32 TruncateWeight(float weight)
{
    const float steps = weight * static_cast<float>(kWeightSteps);
    return steps > 0.0f ? static_cast<UInt32>(std::min(steps, 4294967040.0f)) : 0;
}

// Walks packed weights as Decompress does; false when they do not end on a
// vertex within `vertexCount` vertices using at most `boneCount` bone entries.
bool WeightsFit(const dynamic_array<UInt32>& weights, size_t vertexCount, size_t boneCount)
{
    size_t vertices = 0, bones = 0;
    int slot = 0;
    UInt32 sum = 0;
    for (UInt32 weight : weights)
    {
        if (vertices >= vertexCount)
            return false;
        ++bones;
        // Capping at 32 keeps the sum from wrapping (at most 30 + 32 = 62) and does not change
        // whether it passes the limit.
        sum += std::min(weight, kWeightSteps + 1);
        ++slot;
        if (sum > kWeightLimit || slot == 3)
        {
            // Three weights that leave something over imply a fourth, which has a bone entry but
            // no weight entry. Weights 12, 9, 6 sum to 27 and so use four bones.
            bones += sum > kWeightLimit ? 0 : 1;
            ++vertices;
            slot = 0;
            sum = 0;
        }
    }
    // A slot other than 0 means that the last vertex was cut off part way.
    return slot == 0 && bones <= boneCount;
}

// A unit vector's z from x and y, with its sign apart.
Vector3f UnpackUnit(float x, float y, bool positiveZ)
{
    // For x 0.6 and y 0, s is 0.64 and z is 0.8. Rounding in the packed values can push x and y
    // past length 1; s is then negative, and the vector is scaled back to unit length with z 0.
    const float s = 1.0f - x * x - y * y;
    Vector3f v(x, y, 0.0f);
    if (s >= 0.0f)
        v.z = std::sqrt(s);
    else
        v = v / std::sqrt(x * x + y * y);
    if (!positiveZ)
        v.z = -v.z;
    return v;
}
} // namespace

void CompressedMesh::Compress(Mesh& mesh, int level)
{
    // Levels 1 to 3 share the same widths; any other level passes zero for all of them.
    const BitSizes bits = level >= 1 && level <= 3 ? kPackedBits : kNoBits;
    const VertexData& data = mesh.GetVertexData();
    const int vertexCount = static_cast<int>(mesh.GetVertexCount());
    auto channelStart = [&](int channel) {
        const ChannelInfo& info = data.GetChannel(channel);
        return reinterpret_cast<const float*>(data.GetDataPtr() + info.offset);
    };
    auto channelStride = [&](int channel) { return static_cast<int>(data.GetChannel(channel).stride); };

    *this = CompressedMesh();
    if (mesh.IsAvailable(kShaderChannelVertex))
        m_Vertices.Pack(channelStart(kShaderChannelVertex), 3, channelStride(kShaderChannelVertex), vertexCount,
                        bits.vertices, false);

    const bool uv0 = mesh.IsAvailable(kShaderChannelTexCoord0);
    const bool uv1 = mesh.IsAvailable(kShaderChannelTexCoord1);
    if (uv0 && !uv1)
    {
        m_UV.Pack(channelStart(kShaderChannelTexCoord0), 2, channelStride(kShaderChannelTexCoord0), vertexCount,
                  bits.uv, true);
    }
    else if (uv0 && uv1)
    {
        // Both sets go into one vector, all of the first and then all of the second. Decompress
        // finds the second at float 2 * vertexCount.
        dynamic_array<Vector2f> both(kMemGeometryTemp);
        both.resize_uninitialized(size_t(vertexCount) * 2);
        mesh.GetUv(0, both.data());
        mesh.GetUv(1, both.data() + vertexCount);
        m_UV.Pack(&both[0].x, 2, sizeof(Vector2f), vertexCount * 2, bits.uv, true);
    }
    else if (uv1)
    {
        ErrorStringObject("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel. "
                          "UVs will be dropped.",
                          mesh.GetInstanceID());
    }

    dynamic_array<UInt32> values(kMemGeometryTemp);
    if (mesh.IsAvailable(kShaderChannelNormal))
    {
        // Two components per normal are packed; z is recomputed from them, so just its sign is
        // kept, in m_NormalSigns.
        m_Normals.Pack(channelStart(kShaderChannelNormal), 2, channelStride(kShaderChannelNormal), vertexCount,
                       bits.normals, false);
        values.resize_uninitialized(vertexCount);
        StrideIterator<Vector3f> normal = mesh.GetNormalBegin();
        for (int v = 0; v < vertexCount; ++v, ++normal)
            values[v] = normal->z > 0.0f ? 1 : 0;
        m_NormalSigns.Pack(values.data(), values.size());
    }
    if (mesh.IsAvailable(kShaderChannelTangent))
    {
        m_Tangents.Pack(channelStart(kShaderChannelTangent), 2, channelStride(kShaderChannelTangent), vertexCount,
                        bits.tangents, false);
        values.resize_uninitialized(size_t(vertexCount) * 2);
        StrideIterator<Vector4f> tangent = mesh.GetTangentBegin();
        // Two signs per vertex, z first and then w, the order in which Decompress reads them.
        for (int v = 0; v < vertexCount; ++v, ++tangent)
        {
            values[2 * v] = tangent->z > 0.0f ? 1 : 0;
            values[2 * v + 1] = tangent->w > 0.0f ? 1 : 0;
        }
        m_TangentSigns.Pack(values.data(), values.size());
    }
    if (mesh.IsAvailable(kShaderChannelColor))
    {
        values.resize_uninitialized(vertexCount);
        StrideIterator<ColorRGBA32> color = mesh.GetColorBegin();
        // Red is in the lowest byte and alpha in the highest, whatever the memory layout of the
        // colour type.
        for (int v = 0; v < vertexCount; ++v, ++color)
            values[v] = color->r | (UInt32(color->g) << 8) | (UInt32(color->b) << 16) | (UInt32(color->a) << 24);
        m_Colors.Pack(values.data(), values.size());
    }
    const Mesh::IndexContainer& indices = mesh.GetIndexBuffer();
    // The index buffer is held as bytes, two to each index.
    m_Triangles.Pack16(reinterpret_cast<const UInt16*>(indices.data()), indices.size() / 2);

    const Mesh::BoneInfluenceContainer& skin = mesh.GetBoneWeights();
    if (!skin.empty())
    {
        dynamic_array<UInt32> weights(kMemGeometryTemp), bones(kMemGeometryTemp);
        weights.reserve(skin.size() * 3);
        bones.reserve(skin.size() * 4);
        for (const BoneInfluence& influence : skin)
        {
            int last = 0;
            // Finds the last slot with a non-zero weight, or 0 when slots 1 to 3 are all zero, so
            // at least one weight is stored per vertex.
            for (int k = 3; k > 0 && last == 0; --k)
                last = influence.weight[k] != 0.0f ? k : 0;
            int stored = 0;
            UInt32 sum = 0;
            // Stops once the sum reaches 31, as the reader does. A single weight of 1 is stored as
            // 31 with one bone. Weights 0.4, 0.3, 0.2 and 0.1 are stored as 12, 9 and 6 with four
            // bones.
            for (int slot = 0; slot < 3 && slot <= last && sum <= kWeightLimit; ++slot, ++stored)
            {
                const UInt32 weight = TruncateWeight(influence.weight[slot]);
                weights.push_back(weight);
                bones.push_back(static_cast<UInt32>(influence.boneIndex[slot]));
                sum += weight;
            }
            // With three stored weights short of 31 the reader takes a fourth bone, so one must be
            // written. With fewer, the remainder lost to rounding is added to the last weight: 0.5
            // and 0.5 give 15 and 15, then 15 and 16. Without that the reader would take the next
            // vertex's weight as part of this one.
            if (stored == 3 && sum <= kWeightLimit)
                bones.push_back(static_cast<UInt32>(influence.boneIndex[3]));
            else if (stored < 3 && sum <= kWeightLimit)
                weights.back() += kWeightSteps - sum;
        }
        m_Weights.Pack(weights.data(), weights.size());
        m_BoneIndices.Pack(bones.data(), bones.size());
    }
}

// Returns null when the vectors agree, otherwise a phrase naming the first problem found.
const char* CompressedMesh::CheckConsistency() const
{
    const FloatBitVector* floats[] = {&m_Vertices, &m_UV, &m_BindPoses, &m_Normals, &m_Tangents};
    for (const FloatBitVector* vector : floats)
    {
        // The vectors' own checks come first, because the tests below rely on their item counts.
        if (const char* problem = vector->CheckConsistency())
            return problem;
    }
    const IntBitVector* integers[] = {&m_Weights, &m_NormalSigns, &m_TangentSigns, &m_BoneIndices, &m_Triangles,
                                      &m_Colors};
    for (const IntBitVector* vector : integers)
    {
        if (const char* problem = vector->CheckConsistency())
            return problem;
    }
    const uint64_t vertices = m_Vertices.m_NumItems / 3;
    if (m_Vertices.m_NumItems % 3 != 0 || vertices > kMaxMeshVertices)
        return "its packed positions are not a whole number of at most 65535 vertices";
    // Two floats per vertex for one set, four for two; zero means no texture coordinates.
    if (m_UV.m_NumItems != 0 && m_UV.m_NumItems != 2 * vertices && m_UV.m_NumItems != 4 * vertices)
        return "its packed texture coordinates are not one or two sets per vertex";
    // One sign serves two packed floats here. Fewer normals than vertices are accepted.
    if (m_Normals.m_NumItems % 2 != 0 || m_Normals.m_NumItems > 2 * vertices ||
        m_NormalSigns.m_NumItems < m_Normals.m_NumItems / 2)
        return "its packed normals do not fit its vertices and signs";
    // A tangent has two floats and two signs, so the two counts compare directly.
    if (m_Tangents.m_NumItems % 2 != 0 || m_Tangents.m_NumItems > 2 * vertices ||
        m_TangentSigns.m_NumItems < m_Tangents.m_NumItems)
        return "its packed tangents do not fit its vertices and signs";
    if (m_Colors.m_NumItems > vertices)
        return "it packs more colours than vertices";
    if (m_Triangles.m_NumItems > kMaxPackedIndices)
        return "it packs more indices than a mesh can hold";
    if (m_BindPoses.m_NumItems % 16 != 0 || m_BindPoses.m_NumItems > kMaxPackedBindPoseFloats)
        return "its packed bind poses are not whole matrices";
    // Bounds the counts before the weights are unpacked, so the temporary array holds at most
    // three entries per vertex.
    if (m_Weights.m_NumItems > 3 * vertices || m_BoneIndices.m_NumItems > 4 * vertices)
        return "its packed bone weights run past its vertices";
    if (m_Weights.m_NumItems != 0)
    {
        dynamic_array<UInt32> weights(kMemGeometryTemp);
        weights.resize_uninitialized(m_Weights.m_NumItems);
        m_Weights.Unpack(weights.data());
        // Counts alone cannot show where each vertex ends, so the weights are walked as Decompress
        // will walk them.
        if (!WeightsFit(weights, vertices, m_BoneIndices.m_NumItems))
            return "its packed bone weights run past its vertices";
    }
    return nullptr;
}

void CompressedMesh::Decompress(Mesh& mesh) const
{
    // Done up front because a mesh without packed weights returns before the skin is rebuilt.
    mesh.GetBoneWeights().clear();
    Mesh::IndexContainer& indexBuffer = mesh.m_IndexBuffer;
    indexBuffer.resize_uninitialized(size_t(m_Triangles.m_NumItems) * 2);
    m_Triangles.Unpack16(reinterpret_cast<UInt16*>(indexBuffer.data()));

    const UInt32 vertexCount = std::min<UInt32>(m_Vertices.m_NumItems / 3, kMaxMeshVertices);
    UInt32 channels = 0;
    channels |= m_Vertices.m_NumItems ? kShaderChannelMaskVertex : 0;
    channels |= m_Normals.m_NumItems ? kShaderChannelMaskNormal : 0;
    channels |= m_UV.m_NumItems ? kShaderChannelMaskTexCoord0 : 0;
    // The second set is announced only when both are complete; the vertexCount test keeps 0 == 0
    // from matching on an empty mesh.
    channels |= m_UV.m_NumItems == 4 * vertexCount && vertexCount ? kShaderChannelMaskTexCoord1 : 0;
    channels |= m_Tangents.m_NumItems ? kShaderChannelMaskTangent : 0;
    channels |= m_Colors.m_NumItems ? kShaderChannelMaskColor : 0;
    // This lays out the vertex data, so the channel addresses below must be taken after it.
    mesh.ResizeVertices(vertexCount, channels);
    const VertexData& data = mesh.GetVertexData();
    auto start = [&](int channel) {
        return reinterpret_cast<float*>(data.GetDataPtr() + data.GetChannel(channel).offset);
    };
    auto stride = [&](int channel) { return static_cast<int>(data.GetChannel(channel).stride); };

    if (vertexCount)
        m_Vertices.Unpack(start(kShaderChannelVertex), 3, stride(kShaderChannelVertex), 0, vertexCount);
    if (m_UV.m_NumItems >= 2 * vertexCount && vertexCount)
    {
        m_UV.Unpack(start(kShaderChannelTexCoord0), 2, stride(kShaderChannelTexCoord0), 0, vertexCount);
        if (channels & kShaderChannelMaskTexCoord1)
            m_UV.Unpack(start(kShaderChannelTexCoord1), 2, stride(kShaderChannelTexCoord1), 2 * vertexCount,
                        vertexCount);
    }
    if (m_BindPoses.m_NumItems)
    {
        Mesh::BindPoseContainer& poses = mesh.GetBindposes();
        // The division drops an incomplete last matrix, and the unpack count follows the resulting
        // size.
        poses.resize_uninitialized(std::min(m_BindPoses.m_NumItems, kMaxPackedBindPoseFloats) / 16);
        if (!poses.empty())
            m_BindPoses.Unpack(poses.data()->data, 16, sizeof(Matrix4x4f), 0, static_cast<int>(poses.size()));
    }

    dynamic_array<float> pairs(kMemGeometryTemp);
    dynamic_array<UInt32> signs(kMemGeometryTemp);
    auto unpackUnits = [&](const FloatBitVector& vectors, const IntBitVector& packedSigns, int signsPer,
                           auto&& write) {
        // The smaller of what was packed and what the mesh holds, so write stays inside the vertex
        // data. A count of zero returns before the channel's iterator is used.
        const size_t count = std::min<size_t>(vectors.m_NumItems / 2, vertexCount);
        if (count == 0)
            return;
        // Unpack writes the whole vector, so the buffer is sized for all its items and not just
        // the count used.
        pairs.resize_uninitialized(vectors.m_NumItems);
        vectors.Unpack(pairs.data(), 1, sizeof(float));
        // Large enough both for every packed sign and for every sign the loop and write read, even
        // if fewer were packed.
        signs.resize_initialized(std::max<size_t>(packedSigns.m_NumItems, count * signsPer), 0);
        packedSigns.Unpack(signs.data());
        for (size_t i = 0; i < count; ++i)
            write(i, UnpackUnit(pairs[2 * i], pairs[2 * i + 1], signs[signsPer * i] != 0));
    };
    StrideIterator<Vector3f> normals = mesh.GetNormalBegin();
    unpackUnits(m_Normals, m_NormalSigns, 1, [&](size_t i, const Vector3f& n) { normals[i] = n; });
    StrideIterator<Vector4f> tangents = mesh.GetTangentBegin();
    unpackUnits(m_Tangents, m_TangentSigns, 2, [&](size_t i, const Vector3f& t) {
        // Reads the signs that this same call has just unpacked: entry 2i went into z, entry 2i +
        // 1 is w.
        tangents[i] = Vector4f(t.x, t.y, t.z, signs[2 * i + 1] != 0 ? 1.0f : -1.0f);
    });

    const size_t colors = std::min<size_t>(m_Colors.m_NumItems, vertexCount);
    if (colors)
    {
        // The signs array is reused as the colour buffer; its earlier contents are no longer
        // needed.
        signs.resize_uninitialized(m_Colors.m_NumItems);
        m_Colors.Unpack(signs.data());
        StrideIterator<ColorRGBA32> out = mesh.GetColorBegin();
        for (size_t i = 0; i < colors; ++i)
        {
            const UInt32 value = signs[i];
            out[i] = ColorRGBA32(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF, value >> 24);
        }
    }

    if (m_Weights.m_NumItems == 0)
        return;
    dynamic_array<UInt32> weights(kMemGeometryTemp), bones(kMemGeometryTemp);
    weights.resize_uninitialized(m_Weights.m_NumItems);
    m_Weights.Unpack(weights.data());
    bones.resize_uninitialized(m_BoneIndices.m_NumItems);
    m_BoneIndices.Unpack(bones.data());
    Mesh::BoneInfluenceContainer& skin = mesh.GetBoneWeights();
    skin.clear();
    // Vertices that the weights do not reach keep the default influence.
    skin.resize_initialized(vertexCount, BoneInfluence());
    size_t vertex = 0, bone = 0;
    int slot = 0;
    UInt32 sum = 0;
    // Takes bone entries strictly in order and gives bone 0 once they run out.
    auto nextBone = [&]() -> SInt32 { return bone < bones.size() ? static_cast<SInt32>(bones[bone++]) : 0; };
    for (UInt32 weight : weights)
    {
        if (vertex >= vertexCount)
            break;
        BoneInfluence& influence = skin[vertex];
        // Dividing by 31 turns a full weight back into exactly 1.
        influence.weight[slot] = static_cast<float>(weight / double(kWeightSteps));
        influence.boneIndex[slot] = nextBone();
        // The same cap as in WeightsFit, so both walks end each vertex at the same entry.
        sum += std::min(weight, kWeightSteps + 1);
        ++slot;
        // Must be tested before the slot count. Three weights that already sum to 31 have no
        // fourth bone entry, and taking one would shift the bones of every later vertex.
        if (sum > kWeightLimit)
        {
            for (; slot < 4; ++slot)
            {
                influence.weight[slot] = 0.0f;
                influence.boneIndex[slot] = 0;
            }
        }
        else if (slot == 3)
        {
            // The fourth weight is what the other three leave: after 12, 9 and 6 it is 4/31, about
            // 0.129.
            influence.weight[3] = static_cast<float>((kWeightSteps - sum) / double(kWeightSteps));
            influence.boneIndex[3] = nextBone();
            slot = 4;
        }
        // Both branches leave slot at 4 when a vertex is complete; otherwise the next weight
        // continues the same vertex.
        if (slot == 4)
        {
            ++vertex;
            slot = 0;
            sum = 0;
        }
    }
}
