// Building and reading a mesh: vertex channels, bone weights, the triangles
// of each sub-mesh, bounds, clearing and the recalculations.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshSkinning.h"
#include "Runtime/Geometry/TriangleStrips.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The default for colour elements, copied byte for byte in InitChannelsToDefault.
const ColorRGBA32 kWhite(255, 255, 255, 255);

// Starts inverted so that the first index replaces both ends. An empty scan returns it that way,
// with smallest above largest, so users of the range have to look at the count first.
struct IndexRange
{
    UInt32 smallest = 0xFFFFFFFF;
    UInt32 largest = 0;
};

// One pass for the check and the sub-mesh's vertex range, in blocks of
// lanes the compiler keeps in vector registers.
template <class Index>
IndexRange ScanIndices(const Index* __restrict indices, size_t count)
{
    // Each lane keeps its own minimum and maximum, so no step depends on the lane beside it. With
    // 35 indices, two blocks cover 32 and the last loop takes the other 3.
    constexpr size_t kLanes = 16;
    UInt32 smallest[kLanes], largest[kLanes];
    for (size_t lane = 0; lane < kLanes; ++lane)
    {
        smallest[lane] = 0xFFFFFFFF;
        largest[lane] = 0;
    }
    size_t i = 0;
    for (; i + kLanes <= count; i += kLanes)
    {
        for (size_t lane = 0; lane < kLanes; ++lane)
        {
            const UInt32 index = indices[i + lane];
            smallest[lane] = smallest[lane] < index ? smallest[lane] : index;
            largest[lane] = largest[lane] > index ? largest[lane] : index;
        }
    }
    IndexRange range;
    // Lanes that saw no index still hold their starting values, which cannot win against the
    // range.
    for (size_t lane = 0; lane < kLanes; ++lane)
    {
        range.smallest = std::min(range.smallest, smallest[lane]);
        range.largest = std::max(range.largest, largest[lane]);
    }
    for (; i < count; ++i)
    {
        range.smallest = std::min<UInt32>(range.smallest, indices[i]);
        range.largest = std::max<UInt32>(range.largest, indices[i]);
    }
    return range;
}

// Keeps the low 16 bits of each index, so the caller has to prove beforehand that the values fit.
// SetSubMeshTriangles does so by comparing the largest index with the vertex count. The two
// buffers must not overlap.
template <class Index>
void NarrowIndices(const Index* __restrict from, size_t count, UInt16* __restrict to)
{
    constexpr size_t kLanes = 16;
    size_t i = 0;
    for (; i + kLanes <= count; i += kLanes)
    {
        for (size_t lane = 0; lane < kLanes; ++lane)
            to[i + lane] = static_cast<UInt16>(from[i + lane]);
    }
    for (; i < count; ++i)
        to[i] = static_cast<UInt16>(from[i]);
}

// A channel alone in its stream is packed: one block copy instead of an
// element loop (scripts copy whole channels in and out every frame).
template <class T>
void CopyOut(StrideIterator<T> from, size_t count, T* out)
{
    // A channel the mesh lacks leaves the caller's buffer untouched.
    if (from.IsNull())
        return;
    // A stride equal to the element size means there are no gaps between elements. An interleaved
    // channel has a larger stride and takes the loop, since a block copy would pick up its
    // neighbours' bytes.
    if (from.GetStride() == sizeof(T))
    {
        std::memcpy(static_cast<void*>(out), from.GetPointer(), count * sizeof(T));
        return;
    }
    for (size_t i = 0; i < count; ++i, ++from)
        out[i] = *from;
}

// The channel must already exist and have room for count elements; SetChannel adds a missing one
// before it calls this.
template <class T>
void CopyIn(const T* values, size_t count, StrideIterator<T> to)
{
    if (to.GetStride() == sizeof(T))
    {
        std::memcpy(to.GetPointer(), values, count * sizeof(T));
        return;
    }
    for (size_t i = 0; i < count; ++i, ++to)
        *to = values[i];
}
} // namespace

// Vertices -----------------------------------------------------------------------------------

UInt32 Mesh::ResizeVertices(UInt32 count, UInt32 channels, const StreamInfo* streams)
{
    // Changes layout and count together, and keeps the weights of a skinned mesh at one per
    // vertex. It does not wait for the render thread, so the caller does that first. The result is
    // the channels that were not there before: going from position and normal to position, normal
    // and tangent returns the tangent bit.
    const UInt32 before = GetAvailableChannels();
    if (channels != before || count != GetVertexCount() || (streams && streams != m_VertexData.GetStreams()))
    {
        m_VertexData.Resize(count, channels, streams);
        if (!m_Skin.empty())
            m_Skin.resize_initialized(count, BoneInfluence());
    }
    return channels & ~before;
}

// Only adds channels: those present are kept and a request for them alone costs nothing. Iterators
// and pointers into the vertex data have to be fetched again after a call that returns something
// other than 0.
UInt32 Mesh::FormatVertices(UInt32 channels)
{
    const UInt32 added = channels & ~GetAvailableChannels();
    if (added == 0)
        return 0;
    WaitOnRenderThreadUse();
    m_VertexData.Resize(GetVertexCount(), GetAvailableChannels() | added, nullptr);
    NotifyObjectUsers(kOnDidModifyMesh);
    return added;
}

void Mesh::InitChannelsToDefault(UInt32 firstVertex, UInt32 count, UInt32 channels)
{
    // The end is limited to the vertex count, and channels the mesh lacks are passed over below.
    const UInt32 end = std::min(firstVertex + count, GetVertexCount());
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if (!(channels & (1u << channel)) || !IsAvailable(channel))
            continue;
        const ChannelInfo& info = m_VertexData.GetChannel(channel);
        // Walks in bytes, so it works for packed and interleaved channels alike. With first vertex
        // 10 and stride 24 it starts 240 bytes past the channel's offset.
        uint8_t* element = m_VertexData.GetDataPtr() + info.offset + size_t(firstVertex) * info.stride;
        // A second uv set starts as a copy of the first where there is one. Colours start white
        // and everything else starts at zero.
        const bool copyFirstUv = channel == kShaderChannelTexCoord1 && IsAvailable(kShaderChannelTexCoord0);
        const ChannelInfo& uv0 = m_VertexData.GetChannel(kShaderChannelTexCoord0);
        for (UInt32 v = firstVertex; v < end; ++v, element += info.stride)
        {
            if (channel == kShaderChannelColor)
                std::memcpy(element, &kWhite, sizeof(kWhite));
            else if (copyFirstUv)
                std::memcpy(element, m_VertexData.GetDataPtr() + uv0.offset + size_t(v) * uv0.stride, 8);
            else
                std::memset(element, 0, GetVertexChannelSize(channel));
        }
    }
}

// Sets positions and with them the vertex count. Both refusals come before the wait and before any
// change, so a refused call leaves the mesh as it was.
void Mesh::SetVertices(const Vector3f* positions, size_t count)
{
    if (count > kMaxMeshVertices)
    {
        ErrorStringObject("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.", GetInstanceID());
        return;
    }
    const UInt32 oldCount = GetVertexCount();
    if (count < oldCount)
    {
        const auto* indices = reinterpret_cast<const UInt16*>(m_IndexBuffer.data());
        const size_t indexCount = m_IndexBuffer.size() / 2;
        // Triangles must not point past the last vertex. Shrinking from 100 to 50 vertices is
        // refused if index 50 occurs anywhere in the buffer, while 49 is still valid. Growing
        // cannot break an index, so it skips the scan.
        if (std::any_of(indices, indices + indexCount, [count](UInt16 index) { return index >= count; }))
        {
            ErrorStringObject("Mesh.vertices is too small. The supplied vertex array has less vertices than are "
                              "referenced by the triangles array.",
                              GetInstanceID());
            return;
        }
    }
    WaitOnRenderThreadUse();
    const UInt32 newCount = static_cast<UInt32>(count);
    if (newCount != oldCount)
    {
        ResizeVertices(newCount, GetAvailableChannels() | kShaderChannelMaskVertex);
        const UInt32 others = GetAvailableChannels() & ~kShaderChannelMaskVertex;
        // Gives added vertices defined values in the channels this call does not supply: going
        // from 4 to 6 vertices fills 4 and 5.
        if (newCount > oldCount && oldCount != 0 && others != 0)
            InitChannelsToDefault(oldCount, newCount - oldCount, others);
    }
    // Null positions change the count without writing any positions.
    if (positions && newCount)
        CopyIn(positions, newCount, GetVertexBegin());
    SetChannelsDirty(kShaderChannelMaskVertex, false);
    // With an unchanged count the bounds stay as they were, even if the positions moved;
    // RecalculateBounds or SetBounds brings them up to date.
    if (newCount != oldCount)
        RecalculateBounds();
}

template <class T>
bool Mesh::SetChannel(int channel, const char* name, const T* values, size_t count)
{
    // Null or empty input writes nothing and keeps the channel's values, yet still marks it dirty
    // and counts as success.
    if (values && count != 0)
    {
        if (count != GetVertexCount())
        {
            const std::string message = FormatString(
                "Mesh.%s is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.",
                name);
            ErrorStringObject(message.c_str(), GetInstanceID());
            return false;
        }
        WaitOnRenderThreadUse();
        // The channel is added before the iterator is made, because adding it changes the layout
        // the iterator depends on.
        if (!IsAvailable(channel))
            FormatVertices(1u << channel);
        CopyIn(values, count, m_VertexData.MakeStrideIterator<T>(channel));
    }
    SetChannelsDirty(1u << channel, false);
    return true;
}

void Mesh::SetNormals(const Vector3f* normals, size_t count)
{
    SetChannel(kShaderChannelNormal, "normals", normals, count);
}

void Mesh::SetTangents(const Vector4f* tangents, size_t count)
{
    SetChannel(kShaderChannelTangent, "tangents", tangents, count);
}

void Mesh::SetUv(int set, const Vector2f* uvs, size_t count)
{
    // Set 0 is the first uv channel; any other number means the second.
    SetChannel(set == 0 ? kShaderChannelTexCoord0 : kShaderChannelTexCoord1, set == 0 ? "uv" : "uv2", uvs, count);
}

void Mesh::SetColors32(const ColorRGBA32* colors, size_t count)
{
    SetChannel(kShaderChannelColor, "colors", colors, count);
}

void Mesh::SetColors(const ColorRGBAf* colors, size_t count)
{
    // Colours are stored as bytes, so floats are converted in a temporary array first. Null stays
    // null, which SetChannel takes as nothing to write.
    dynamic_array<ColorRGBA32> bytes(kMemGeometryTemp);
    if (colors)
    {
        bytes.resize_uninitialized(count);
        for (size_t i = 0; i < count; ++i)
            bytes[i] = ColorRGBA32(colors[i]);
    }
    SetChannel(kShaderChannelColor, "colors", colors ? bytes.data() : nullptr, count);
}

bool Mesh::SetBoneWeights(const BoneInfluence* influences, size_t count)
{
    // The skin cache goes even when the weights are refused below.
    ClearSkinCache();
    // No weights means the mesh stops being skinned, whatever its vertex count.
    if (count == 0)
    {
        WaitOnRenderThreadUse();
        m_Skin.clear();
        return true;
    }
    if (count != GetVertexCount())
    {
        ErrorStringObject("Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the "
                          "Mesh.vertices array.",
                          GetInstanceID());
        return false;
    }
    // A negative bone would pass every later "largest bone" check.
    for (size_t v = 0; v < count; ++v)
    {
        // All four bones of every vertex are checked before anything is stored, so one bad vertex
        // leaves the old weights in place.
        const SInt32* bones = influences[v].boneIndex;
        if (std::any_of(bones, bones + 4, [](SInt32 bone) { return bone < 0; }))
        {
            ErrorStringObject("Mesh.boneWeights holds a negative bone index.", GetInstanceID());
            return false;
        }
    }
    WaitOnRenderThreadUse();
    m_Skin.assign(influences, influences + count);
    SetChannelsDirty(0, false);
    m_BoneBoundsCache.clear();
    return true;
}

void Mesh::SetBindposes(const Matrix4x4f* poses, size_t count)
{
    m_BindPose.assign(poses, poses + count);
}

// The caller's array must have room for one element per vertex, as for the other getters here. It
// is not written when the channel is missing.
void Mesh::GetVertices(Vector3f* out) const
{
    CopyOut(GetVertexBegin(), GetVertexCount(), out);
}

void Mesh::GetNormals(Vector3f* out) const
{
    CopyOut(GetNormalBegin(), GetVertexCount(), out);
}

void Mesh::GetTangents(Vector4f* out) const
{
    CopyOut(GetTangentBegin(), GetVertexCount(), out);
}

void Mesh::GetUv(int set, Vector2f* out) const
{
    CopyOut(GetUvBegin(set), GetVertexCount(), out);
}

void Mesh::GetColors32(ColorRGBA32* out) const
{
    CopyOut(GetColorBegin(), GetVertexCount(), out);
}

void Mesh::GetColors(ColorRGBAf* out) const
{
    StrideIterator<ColorRGBA32> from = GetColorBegin();
    if (from.IsNull())
        return;
    // Each element changes type from bytes to floats, so a block copy is not possible here.
    for (UInt32 i = 0; i < GetVertexCount(); ++i, ++from)
        out[i] = ColorRGBAf(*from);
}

// Indices -----------------------------------------------------------------------------------

const UInt16* Mesh::GetSubMeshBuffer(UInt32 subMesh) const
{
    // firstByte counts bytes, so it is added before the cast to 16-bit indices. The sub-mesh
    // number is not checked; callers such as AppendTriangles do that first.
    return reinterpret_cast<const UInt16*>(m_IndexBuffer.data() + m_SubMeshes[subMesh].firstByte);
}

UInt32 Mesh::GetTotalTriangleCount() const
{
    UInt32 total = 0;
    for (const SubMesh& subMesh : m_SubMeshes)
        total += subMesh.triangleCount;
    return total;
}

// Replaces one sub-mesh's indices inside the buffer all sub-meshes share. The input is read as
// 16-bit or 32-bit according to the flags, and all checks run before the first change, so a
// refused call leaves the mesh as it was. Null is accepted with a count of zero, which empties the
// sub-mesh.
bool Mesh::SetSubMeshTriangles(const void* indices, size_t count, UInt32 subMeshIndex, int flags)
{
    if (!indices && count != 0)
    {
        ErrorStringObject("failed setting triangles. triangles is NULL", GetInstanceID());
        return false;
    }
    if (subMeshIndex >= m_SubMeshes.size())
    {
        ErrorStringObject("Failed setting triangles. Submesh index is out of bounds.", GetInstanceID());
        return false;
    }
    const bool strip = (flags & kTrianglesStrip) != 0;
    if (!strip && count % 3 != 0)
    {
        ErrorStringObject("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.",
                          GetInstanceID());
        return false;
    }
    // Read unsigned: a script's −1 is past every vertex, not vertex 65535.
    const bool narrow = (flags & kTrianglesIndices16) != 0;
    const IndexRange range = narrow ? ScanIndices(static_cast<const UInt16*>(indices), count)
                                    : ScanIndices(static_cast<const UInt32*>(indices), count);
    // An empty scan reports 0 as its largest index, which would fail on a mesh without vertices,
    // so the count is tested first.
    if (count != 0 && range.largest >= GetVertexCount())
    {
        ErrorStringObject("Failed setting triangles. Some indices are referencing out of bounds vertices.",
                          GetInstanceID());
        return false;
    }
    WaitOnRenderThreadUse();

    SubMesh& subMesh = m_SubMeshes[subMeshIndex];
    const size_t oldBytes = size_t(subMesh.indexCount) * 2;
    const size_t newBytes = count * 2;
    auto start = m_IndexBuffer.begin() + subMesh.firstByte;
    // Makes room by moving everything behind this sub-mesh up. Growing from 6 to 9 indices at byte
    // 0 moves the tail from byte 12 to byte 18.
    if (newBytes > oldBytes)
    {
        const size_t at = subMesh.firstByte + oldBytes;
        const size_t tail = m_IndexBuffer.size() - at;
        m_IndexBuffer.resize_uninitialized(m_IndexBuffer.size() + newBytes - oldBytes);
        // The old and new places of the tail can overlap, which memmove allows and memcpy does
        // not. The pointers are taken after the resize, as that may move the buffer.
        std::memmove(m_IndexBuffer.data() + at + newBytes - oldBytes, m_IndexBuffer.data() + at, tail);
    }
    else if (newBytes < oldBytes)
    {
        // Which of the old bytes go does not matter, because the ones left are overwritten below.
        m_IndexBuffer.erase(start, start + (oldBytes - newBytes));
    }
    subMesh.indexCount = static_cast<UInt32>(count);
    // Runs upwards and after the new indexCount is set, since each start is worked out from the
    // sub-mesh before it.
    for (size_t s = subMeshIndex + 1; s < m_SubMeshes.size(); ++s)
        m_SubMeshes[s].firstByte = m_SubMeshes[s - 1].firstByte + 2 * m_SubMeshes[s - 1].indexCount;

    // Taken only now, because the resize above may have moved the buffer.
    auto* stored = reinterpret_cast<UInt16*>(m_IndexBuffer.data() + subMesh.firstByte);
    if (narrow)
        std::copy_n(static_cast<const UInt16*>(indices), count, stored);
    else
        NarrowIndices(static_cast<const UInt32*>(indices), count, stored);
    subMesh.isTriStrip = strip ? 2 : 0;
    // A list has one triangle per three indices. A strip's triangles with repeated indices draw
    // nothing and are left out, so its indices have to be stored before they are counted.
    subMesh.triangleCount =
        strip ? static_cast<UInt32>(CountNonDegenerateStripTriangles(stored, count)) : static_cast<UInt32>(count / 3);
    // Indices 4, 5 and 9 give first vertex 4 and 6 vertices, including the unused ones between.
    // The bounds calculation below relies on this range, so it is set first.
    subMesh.firstVertex = count ? range.smallest : 0;
    subMesh.vertexCount = count ? range.largest - range.smallest + 1 : 0;
    RecalculateSubmeshBounds(subMeshIndex);
    if (flags & kTrianglesRebuildCollision)
        m_CollisionMeshDirty = true;
    SetChannelsDirty(0, true);
    return true;
}

void Mesh::SetSubMeshCount(UInt32 count)
{
    const UInt32 current = GetSubMeshCount();
    if (count == current)
        return;
    // Waits before either array is touched; an unchanged count has returned without waiting.
    WaitOnRenderThreadUse();
    if (count == 0)
    {
        m_IndexBuffer.clear();
        m_SubMeshes.clear();
    }
    else if (count < current)
    {
        // Cuts the indices where the first dropped sub-mesh begins. Going from three sub-meshes
        // starting at bytes 0, 12 and 30 to one leaves 12 bytes. It has to come before the
        // sub-mesh array shrinks, as that entry is read here.
        m_IndexBuffer.resize_uninitialized(m_SubMeshes[count].firstByte);
        m_SubMeshes.resize_uninitialized(count);
    }
    else
    {
        SubMesh added;
        // New sub-meshes are empty and all start at the end of the buffer, where
        // SetSubMeshTriangles later inserts their indices.
        added.firstByte = static_cast<UInt32>(m_IndexBuffer.size());
        m_SubMeshes.resize_initialized(count, added);
        RecalculateBounds();
    }
}

// Adds to what out already holds, so GetTriangles can collect several sub-meshes in one array. A
// bad index reports an error and adds nothing.
void Mesh::AppendTriangles(TemporaryIndices& out, UInt32 subMeshIndex) const
{
    if (subMeshIndex >= m_SubMeshes.size())
    {
        ErrorStringObject("Failed getting triangles. Submesh index is out of bounds.", GetInstanceID());
        return;
    }
    const SubMesh& subMesh = m_SubMeshes[subMeshIndex];
    const UInt16* indices = GetSubMeshBuffer(subMeshIndex);
    if (subMesh.isTriStrip)
    {
        // Callers always receive plain triangle lists, whichever way the sub-mesh is stored.
        AppendStripAsTriangles(indices, subMesh.indexCount, out);
        return;
    }
    const size_t oldSize = out.size();
    out.resize_uninitialized(oldSize + subMesh.indexCount);
    // The copy also widens the 16-bit indices to the element type of out.
    std::copy(indices, indices + subMesh.indexCount, out.begin() + oldSize);
}

void Mesh::GetTriangles(TemporaryIndices& out, UInt32 subMesh) const
{
    out.clear();
    AppendTriangles(out, subMesh);
}

// Sub-meshes follow one another in order, which is what gives GetTriangle its numbering across the
// whole mesh.
void Mesh::GetTriangles(TemporaryIndices& out) const
{
    out.clear();
    for (UInt32 s = 0; s < GetSubMeshCount(); ++s)
        AppendTriangles(out, s);
}

void Mesh::GetTriangleStrip(TemporaryIndices& out, UInt32 subMeshIndex) const
{
    out.clear();
    if (subMeshIndex >= m_SubMeshes.size())
    {
        ErrorStringObject("Failed getting triangles. Submesh index is out of bounds.", GetInstanceID());
        return;
    }
    const SubMesh& subMesh = m_SubMeshes[subMeshIndex];
    // A list sub-mesh is not an error here: the result is simply empty.
    if (!subMesh.isTriStrip)
        return;
    const UInt16* indices = GetSubMeshBuffer(subMeshIndex);
    out.resize_uninitialized(subMesh.indexCount);
    std::copy(indices, indices + subMesh.indexCount, out.begin());
}

// Builds the whole mesh's triangle list for a single triangle, so the cost follows the size of the
// mesh. Triangle 2 is entries 6 to 8 of that list, and out must have room for three indices.
bool Mesh::GetTriangle(UInt32 triangle, UInt32* out) const
{
    TemporaryIndices triangles(kMemGeometryTemp);
    GetTriangles(triangles);
    if (triangle >= triangles.size() / 3)
        return false;
    std::copy(triangles.begin() + size_t(triangle) * 3, triangles.begin() + size_t(triangle) * 3 + 3, out);
    return true;
}

// Bounds, clearing, recalculations ----------------------------------------------------------

AABB Mesh::ComputeSubMeshBounds(const SubMesh& subMesh) const
{
    StrideIterator<Vector3f> positions = GetVertexBegin();
    if (subMesh.indexCount == 0 || positions.IsNull())
        return AABB();
    // Indices repeat (a vertex is in about six triangles): mark the vertices
    // used, then take the box of the marked ones in one pass over them.
    const UInt16* indices = reinterpret_cast<const UInt16*>(m_IndexBuffer.data() + subMesh.firstByte);
    const UInt32 first = subMesh.firstVertex;
    // Limits the range to vertices that exist. First vertex 90 with 20 vertices in a mesh of 100
    // gives 10, and a first vertex past the end gives 0.
    const UInt32 span = std::min(subMesh.vertexCount, GetVertexCount() - std::min(first, GetVertexCount()));
    dynamic_array<UInt8> used(kMemGeometryTemp);
    used.resize_initialized(span, 0);
    // Everything the loop reads is in locals: a byte store may alias any
    // object, so fields read inside it were read again at every index.
    UInt8* const marks = used.data();
    const UInt32 indexCount = subMesh.indexCount;
    for (UInt32 i = 0; i < indexCount; ++i)
    {
        // An index below first wraps to a huge unsigned number, so the one comparison below
        // rejects both sides. With first 4, index 2 gives 4294967294.
        const UInt32 slot = UInt32(indices[i]) - first;
        if (slot < span)
            marks[slot] = 1;
    }
    AABBMinMax box;
    for (UInt32 v = 0; v < span; ++v)
    {
        if (marks[v])
            box.Encapsulate(positions[first + v]);
    }
    return AABB::FromMinMax(box);
}

// Updates only this sub-mesh's box; the box of the whole mesh stays as it is.
void Mesh::RecalculateSubmeshBounds(UInt32 subMesh)
{
    m_SubMeshes[subMesh].localAABB = ComputeSubMeshBounds(m_SubMeshes[subMesh]);
    NotifyBoundsChanged();
}

void Mesh::RecalculateBounds()
{
    // The mesh box takes in every vertex, even those no triangle uses, while a sub-mesh box covers
    // only vertices its indices reach.
    AABBMinMax box;
    for (StrideIterator<Vector3f> p = GetVertexBegin(), end = GetVertexEnd(); p != end; ++p)
        box.Encapsulate(*p);
    // Without vertices nothing was put in the box, so a default one is stored instead.
    m_LocalAABB = GetVertexCount() == 0 ? AABB() : AABB::FromMinMax(box);
    for (SubMesh& subMesh : m_SubMeshes)
        subMesh.localAABB = ComputeSubMeshBounds(subMesh);
    NotifyBoundsChanged();
}

// Replaces the mesh box but not those of the sub-meshes. It lasts until RecalculateBounds runs,
// which SetVertices does when the vertex count changes.
void Mesh::SetBounds(const AABB& bounds)
{
    m_LocalAABB = bounds;
    NotifyBoundsChanged();
}

void Mesh::Clear(bool keepVertexLayout)
{
    WaitOnRenderThreadUse();
    // Noted before the data goes, so that the channels removed here can still be marked dirty at
    // the end.
    const UInt32 channelsBefore = GetAvailableChannels();
    m_SubMeshes.clear();
    // A cleared mesh keeps one empty sub-mesh, so triangles can be set on sub-mesh 0 right away.
    m_SubMeshes.push_back(SubMesh());
    m_IndexBuffer.clear();
    if (GetVertexCount() > 0)
    {
        if (keepVertexLayout)
        {
            // Drops the vertices but keeps the channels. The other branch swaps in empty vertex
            // data and loses the layout too.
            ResizeVertices(0, channelsBefore);
        }
        else
        {
            VertexData empty;
            m_VertexData.Swap(empty);
        }
    }
    m_Skin.clear();
    m_ColorsInDeviceOrder = false;
    ClearSkinCache();
    SetChannelsDirty(channelsBefore, true);
}

void Mesh::RecalculateNormals()
{
    if (GetVertexCount() > 0)
    {
        // The normal channel has to exist before the iterators below are made.
        FormatVertices(kShaderChannelMaskNormal);
        TemporaryIndices triangles(kMemGeometryTemp);
        // Triangles of all sub-meshes are taken together, so a vertex shared between two
        // sub-meshes gets one normal from both.
        GetTriangles(triangles);
        RecalculateMeshNormals(GetVertexBegin(), GetVertexCount(), triangles.data(), triangles.size() / 3,
                               GetNormalBegin());
    }
    SetChannelsDirty(kShaderChannelMaskNormal, false);
}

// Turns each list sub-mesh into one strip where that succeeds; otherwise it stays a list.
void Mesh::Optimize()
{
    RecalculateBounds();
    TemporaryIndices list(kMemGeometryTemp);
    TemporaryIndices strip(kMemGeometryTemp);
    for (UInt32 s = 0; s < GetSubMeshCount(); ++s)
    {
        const SubMesh& subMesh = m_SubMeshes[s];
        if (subMesh.isTriStrip || subMesh.indexCount == 0)
            continue;
        // Works on a copy of the indices, as SetSubMeshTriangles rewrites the buffer they came
        // from.
        GetTriangles(list, s);
        if (StripifyToSingleStrip(list.data(), list.size(), strip))
            SetSubMeshTriangles(strip.data(), strip.size(), s, kTrianglesStrip | kTrianglesRebuildCollision);
    }
    SetChannelsDirty(0, true);
}

// Adds up the face normals at each vertex, then scales the sums. Only vertices with the same index
// are smoothed together; two at the same position but with different indices stay separate.
void RecalculateMeshNormals(const StrideIterator<Vector3f>& positions, size_t vertexCount, const UInt32* triangles,
                            size_t triangleCount, const StrideIterator<Vector3f>& normals)
{
    // The loop below adds to what is stored, so old normals have to be wiped first.
    for (size_t v = 0; v < vertexCount; ++v)
        normals[v] = Vector3f::zero;
    for (size_t t = 0; t < triangleCount; ++t)
    {
        const UInt32 a = triangles[3 * t], b = triangles[3 * t + 1], c = triangles[3 * t + 2];
        // One index out of range drops the whole triangle, including its valid corners.
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount)
            continue;
        // The cross product's length is twice the area: larger faces weigh more.
        const Vector3f face = Cross(positions[b] - positions[a], positions[c] - positions[a]);
        // A right triangle with both legs 2 long adds a vector of length 4, one with legs of 1
        // adds length 1, so at a shared corner the larger counts four times as much.
        normals[a] = normals[a] + face;
        normals[b] = normals[b] + face;
        normals[c] = normals[c] + face;
    }
    // Only a vertex no triangle reaches (or only degenerate ones) stays zero:
    // tiny triangles of a small mesh still give it a direction.
    for (size_t v = 0; v < vertexCount; ++v)
        normals[v] = NormalizeFast(normals[v]);
}
