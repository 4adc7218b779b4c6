/*
 * Builds one mesh from chosen sub-meshes in passes that first measure and check, then write. A
 * scan gathers the channel union, the vertex and bind pose totals and each input's first output
 * vertex into a list of parts. The output is then sized, and vertices, bone influences and indices
 * are written part by part at those recorded places. Strips stay strips only while every chosen
 * sub-mesh is one; a single list among them turns the whole output into lists. Bounds come last
 * because they read the finished vertices and indices.
 */
#include "Runtime/Filters/Mesh/MeshCombiner.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Geometry/TriangleStrips.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include "math/Matrix3x3.h"

namespace
{
// The inputs that take part, with what the passes learnt of them.
struct Part
{
    const MeshCombineInput* input;
    // The sum of the vertex counts of the parts before this one, also added to its indices: after
    // parts of 100 and 50 vertices a third starts at 150.
    UInt32 firstVertex; // in the output
    UInt32 vertexCount;
    // Null until every sub-mesh index has been checked, then set for all parts together.
    const SubMesh* subMesh;
    // A strip sub-mesh in a list output, as triangles.
    Mesh::TemporaryIndices triangles{kMemGeometryTemp};
};

// Columns are four floats apart in the 4x4 matrix; the 3x3 readers use the first three of each.
const float* Columns3x3(const Matrix4x4f& m, int column)
{
    return m.data + 4 * column;
}

// Column lengths divided out: how tangent directions turn.
void ColumnNormalised3x3(const Matrix4x4f& m, float out[9])
{
    for (int c = 0; c < 3; ++c)
    {
        const float* column = Columns3x3(m, c);
        const float length = std::sqrt(column[0] * column[0] + column[1] * column[1] + column[2] * column[2]);
        // A column of length zero gives zeros instead of a division by zero. The sign survives:
        // (-2, 0, 0) becomes (-1, 0, 0), so a mirrored axis stays mirrored.
        const float scale = length > 0.0f ? 1.0f / length : 0.0f;
        for (int r = 0; r < 3; ++r)
            out[3 * c + r] = column[r] * scale;
    }
}

// The inverse transpose of the 3x3 up to a positive factor (the cofactors,
// signed by the determinant): normals stay perpendicular to the surface under
// any scale, and results are renormalised anyway. Column-major like the input.
void NormalMatrix3x3(const Matrix4x4f& m, float out[9])
{
    auto a = [&m](int row, int column) { return m.data[4 * column + row]; };
    float cofactor[3][3];
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
        {
            // Taking the next two rows and columns cyclically builds in the alternating signs of
            // the cofactors. A scale of (2, 1, 1) gives the diagonal 1, 2, 2: the normal (1, 1, 0)
            // becomes (1, 2, 0), still perpendicular to the stretched edge (2, -1, 0).
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            cofactor[r][c] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
        }
    }
    const float determinant = a(0, 0) * cofactor[0][0] + a(0, 1) * cofactor[0][1] + a(0, 2) * cofactor[0][2];
    // A mirror makes the determinant negative and would turn normals over. With scale (-1, 1, 1)
    // the cofactor diagonal is 1, -1, -1 and the sign makes it -1, 1, 1, so (0, 1, 0) stays as it
    // is. Nothing is divided by the determinant, so zero needs no special case.
    const float sign = determinant < 0.0f ? -1.0f : 1.0f;
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
            out[3 * c + r] = sign * cofactor[r][c];
    }
}

// A zero vector comes back unchanged, where dividing by its length would give NaN.
Vector3f NormalisedOrZero(const Vector3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? Vector3f(v.x / length, v.y / length, v.z / length) : v;
}

// Writes only the slots from firstVertex up to firstVertex + vertexCount, as the other copy
// functions do, so parts never overwrite each other. An input without positions gets the origin,
// which its matrix does not move.
void CopyPositions(const Part& part, bool applyTransforms, const StrideIterator<Vector3f>& out)
{
    const Mesh& mesh = *part.input->mesh;
    if (!mesh.IsAvailable(kShaderChannelVertex))
    {
        for (UInt32 v = 0; v < part.vertexCount; ++v)
            out[part.firstVertex + v] = Vector3f(0.0f, 0.0f, 0.0f);
        return;
    }
    StrideIterator<Vector3f> in = mesh.GetVertexBegin();
    for (UInt32 v = 0; v < part.vertexCount; ++v)
        out[part.firstVertex + v] = applyTransforms ? part.input->transform.MultiplyPoint3(in[v]) : in[v];
}

void CopyNormals(const Part& part, bool applyTransforms, const StrideIterator<Vector3f>& out)
{
    const Mesh& mesh = *part.input->mesh;
    if (!mesh.IsAvailable(kShaderChannelNormal))
    {
        for (UInt32 v = 0; v < part.vertexCount; ++v)
            out[part.firstVertex + v] = Vector3f(0.0f, 1.0f, 0.0f);
        return;
    }
    StrideIterator<Vector3f> in = mesh.GetNormalBegin();
    Matrix3x3f m;
    NormalMatrix3x3(part.input->transform, m.data);
    for (UInt32 v = 0; v < part.vertexCount; ++v)
    {
        const Vector3f n = in[v];
        // The cofactors carry the scale too, so the product is brought back to length 1. Without
        // transforms the normal is copied with whatever length it has.
        out[part.firstVertex + v] = applyTransforms ? NormalisedOrZero(m.MultiplyVector3(n)) : n;
    }
}

void CopyTangents(const Part& part, bool applyTransforms, const StrideIterator<Vector4f>& out)
{
    const Mesh& mesh = *part.input->mesh;
    if (!mesh.IsAvailable(kShaderChannelTangent))
    {
        for (UInt32 v = 0; v < part.vertexCount; ++v)
            out[part.firstVertex + v] = Vector4f(1.0f, 0.0f, 0.0f, 1.0f);
        return;
    }
    StrideIterator<Vector4f> in = mesh.GetTangentBegin();
    Matrix3x3f m;
    // Tangents lie in the surface and follow the matrix columns, so they do not use the normal
    // matrix.
    ColumnNormalised3x3(part.input->transform, m.data);
    for (UInt32 v = 0; v < part.vertexCount; ++v)
    {
        const Vector4f t = in[v];
        if (!applyTransforms)
        {
            out[part.firstVertex + v] = t;
            continue;
        }
        const Vector3f d = m.MultiplyVector3(Vector3f(t.x, t.y, t.z));
        // The w component is not part of the direction and passes through unchanged.
        out[part.firstVertex + v] = Vector4f(d.x, d.y, d.z, t.w);
    }
}

// For channels the matrix does not affect. T must be the element type the channel is stored as,
// because both iterators step through the vertex data as T.
template <class T>
void CopyOrFill(const Part& part, int channel, const T& fill, const StrideIterator<T>& out)
{
    const VertexData& data = part.input->mesh->GetVertexData();
    if (!data.HasChannel(channel))
    {
        for (UInt32 v = 0; v < part.vertexCount; ++v)
            out[part.firstVertex + v] = fill;
        return;
    }
    StrideIterator<T> in = data.MakeStrideIterator<T>(channel);
    for (UInt32 v = 0; v < part.vertexCount; ++v)
        out[part.firstVertex + v] = in[v];
}

// Must agree with the join written in the index loop, since the buffer is sized from this result.
// A join takes two indices, or three after an odd length, so that the next strip starts at an even
// place and keeps its winding. Lengths 5 and 4 give 5 + 3 + 4 = 12; 4 and 4 give 4 + 2 + 4 = 10.
// An empty strip on either side needs no join.
UInt32 StripLengthWithJoin(UInt32 length, UInt32 added)
{
    if (added == 0)
        return length;
    return length + (length == 0 ? 0 : length % 2 != 0 ? 3 : 2) + added;
}
} // namespace

void CombineMeshes(const MeshCombineInput* inputs, size_t count, Mesh& output, bool mergeIntoOneSubMesh,
                   bool applyTransforms)
{
    output.ClearSkinCache();

    // Scan: channels, skinning, vertex total, and the strip length while every
    // sub-mesh so far is a strip.
    std::vector<Part> parts;
    parts.reserve(count);
    UInt32 channels = 0;
    bool skinned = false;
    size_t bindPoseTotal = 0;
    uint64_t vertexTotal = 0;
    bool strips = true;
    UInt32 stripLength = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const MeshCombineInput& input = inputs[i];
        if (!input.mesh)
            continue;
        const Mesh& mesh = *input.mesh;
        // The output is cleared before vertices are copied, so an input that is also the output
        // would lose its data first.
        if (&mesh == &output)
        {
            ErrorString("Output mesh can't be the same as one of the input meshes!");
            return;
        }
        channels |= mesh.GetAvailableChannels();
        if (!mesh.GetBoneWeights().empty() && !mesh.GetBindposes().empty())
        {
            skinned = true;
            bindPoseTotal += mesh.GetBindposes().size();
        }
        const UInt32 vertices = mesh.GetVertexCount();
        // The narrowing cast does no harm: a total past the limit is refused before firstVertex is
        // used.
        parts.push_back({&input, static_cast<UInt32>(vertexTotal), vertices, nullptr});
        vertexTotal += vertices;
        // After the first list sub-mesh the strip length is of no use. The list pass below checks
        // the sub-mesh index of every part, including those skipped here.
        if (!strips)
            continue;
        if (input.subMeshIndex < 0 || static_cast<UInt32>(input.subMeshIndex) >= mesh.GetSubMeshCount())
        {
            ErrorString(FormatString("Submesh index out of range: %d!", input.subMeshIndex));
            return;
        }
        const SubMesh& subMesh = mesh.GetSubMesh(static_cast<UInt32>(input.subMeshIndex));
        if (subMesh.isTriStrip)
            stripLength = StripLengthWithJoin(stripLength, subMesh.indexCount);
        else
            strips = false;
    }

    // A list output: strips become triangle lists, every index range is checked.
    uint64_t indexTotal = stripLength;
    if (!strips)
    {
        indexTotal = 0;
        for (Part& part : parts)
        {
            const Mesh& mesh = *part.input->mesh;
            if (part.input->subMeshIndex < 0 || static_cast<UInt32>(part.input->subMeshIndex) >= mesh.GetSubMeshCount())
            {
                ErrorString("Submesh index out of range!");
                return;
            }
            const SubMesh& subMesh = mesh.GetSubMesh(static_cast<UInt32>(part.input->subMeshIndex));
            if (subMesh.isTriStrip)
            {
                // The number of triangles is known only after the conversion, so the result is
                // kept for the index loop.
                mesh.GetTriangles(part.triangles, static_cast<UInt32>(part.input->subMeshIndex));
                indexTotal += part.triangles.size();
            }
            else
                indexTotal += subMesh.indexCount;
        }
    }
    // 16-bit indices would wrap and join vertices of different inputs.
    if (vertexTotal > kMaxCombinedVertices)
    {
        ErrorString(FormatString("Combined mesh would have %llu vertices, more than the %u 16-bit indices can address!",
                                 static_cast<unsigned long long>(vertexTotal), kMaxCombinedVertices));
        return;
    }
    // One of the two passes has checked each part's sub-mesh index by now, so this lookup stays in
    // range.
    for (Part& part : parts)
        part.subMesh = &part.input->mesh->GetSubMesh(static_cast<UInt32>(part.input->subMeshIndex));

    output.Clear(true);
    // Clear leaves one sub-mesh behind, so the array is emptied before it is sized. One sub-mesh
    // remains even when no input took part.
    output.m_SubMeshes.clear();
    output.m_SubMeshes.resize_initialized(mergeIntoOneSubMesh ? 1 : std::max<size_t>(parts.size(), 1), SubMesh());
    output.ResizeVertices(static_cast<UInt32>(vertexTotal), channels, nullptr);
    Mesh::IndexContainer& indexBytes = output.m_IndexBuffer;
    // Two bytes per index. The total has to cover everything the index loop writes, joins
    // included, because that loop does not check for room.
    indexBytes.resize_initialized(static_cast<size_t>(indexTotal) * 2, 0);
    UInt16* indices = reinterpret_cast<UInt16*>(indexBytes.data());
    if (mergeIntoOneSubMesh)
    {
        SubMesh& merged = output.m_SubMeshes[0];
        merged.indexCount = static_cast<UInt32>(indexTotal);
        merged.isTriStrip = strips ? 1 : 0;
        // A merged strip's triangle count depends on the index values and has to wait until they
        // are written.
        if (!strips)
            merged.triangleCount = static_cast<UInt32>(indexTotal / 3);
    }
    if (skinned)
    {
        output.m_Skin.clear();
        // Vertices of inputs without weights keep this default influence.
        output.m_Skin.resize_initialized(static_cast<size_t>(vertexTotal), BoneInfluence());
        output.m_BindPose.resize_initialized(bindPoseTotal, Matrix4x4f::identity);
    }

    // Fetched after the resize that sets the layout. A channel is present here when at least one
    // input has it, which is why the copy functions need defaults.
    const VertexData& data = output.GetVertexData();
    for (const Part& part : parts)
    {
        if (output.IsAvailable(kShaderChannelVertex))
            CopyPositions(part, applyTransforms, data.MakeStrideIterator<Vector3f>(kShaderChannelVertex));
        if (output.IsAvailable(kShaderChannelNormal))
            CopyNormals(part, applyTransforms, data.MakeStrideIterator<Vector3f>(kShaderChannelNormal));
        if (output.IsAvailable(kShaderChannelTangent))
            CopyTangents(part, applyTransforms, data.MakeStrideIterator<Vector4f>(kShaderChannelTangent));
        if (output.IsAvailable(kShaderChannelTexCoord0))
            CopyOrFill(part, kShaderChannelTexCoord0, Vector2f(0.0f, 0.0f),
                       data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0));
        if (output.IsAvailable(kShaderChannelTexCoord1))
            CopyOrFill(part, kShaderChannelTexCoord1, Vector2f(0.0f, 0.0f),
                       data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord1));
        // Colours keep their bytes: both colour orders are the same here.
        if (output.IsAvailable(kShaderChannelColor))
            CopyOrFill(part, kShaderChannelColor, ColorRGBA32(255, 255, 255, 255),
                       data.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor));
    }

    if (skinned)
    {
        size_t bindPoseOffset = 0;
        for (const Part& part : parts)
        {
            const Mesh& mesh = *part.input->mesh;
            const Mesh::BoneInfluenceContainer& influences = mesh.GetBoneWeights();
            // Bind poses of an input without weights are left out here, just as the scan left them
            // out of the total.
            if (influences.empty())
                continue;
            const size_t n = std::min<size_t>(part.vertexCount, influences.size());
            for (size_t v = 0; v < n; ++v)
            {
                BoneInfluence influence = influences[v];
                // Bones move past the poses of earlier inputs: with 20 poses already copied, bone
                // 3 becomes 23. The offset advances only when this input's own poses are appended,
                // so the influences have to go first.
                for (SInt32& bone : influence.boneIndex)
                    bone += static_cast<SInt32>(bindPoseOffset);
                output.m_Skin[part.firstVertex + v] = influence;
            }
            for (const Matrix4x4f& pose : mesh.GetBindposes())
                output.m_BindPose[bindPoseOffset++] = pose;
        }
    }

    // Indices, each input's moved by its first output vertex.
    size_t p = 0;
    for (size_t i = 0; i < parts.size(); ++i)
    {
        const Part& part = parts[i];
        const SubMesh& subMesh = *part.subMesh;
        // Fits for every part that has vertices: the total is at most 65536, so such a part starts
        // at 65535 or lower.
        const UInt16 offset = static_cast<UInt16>(part.firstVertex);
        const Mesh& mesh = *part.input->mesh;
        SubMesh* own = mergeIntoOneSubMesh ? nullptr : &output.m_SubMeshes[i];
        if (strips)
        {
            const UInt16* source = mesh.GetSubMeshBuffer(static_cast<UInt32>(part.input->subMeshIndex));
            const UInt32 n = subMesh.indexCount;
            // Joins strips through triangles that repeat an index and so cover no area. Strip 0 1
            // 2 followed by 0 1 2 moved by 3 becomes 0 1 2 2 3 3 3 4 5: the second strip starts at
            // place 6, which is even.
            if (p > 0 && n > 0)
            {
                const UInt16 first = static_cast<UInt16>(source[0] + offset);
                // Read before the writes below move p.
                const bool odd = p % 2 != 0;
                indices[p] = indices[p - 1];
                ++p;
                indices[p++] = first;
                if (odd)
                    indices[p++] = first;
            }
            if (own)
            {
                // Set after the join, so the sub-mesh starts at its own first index.
                own->firstByte = static_cast<UInt32>(2 * p);
                own->indexCount = n;
                own->isTriStrip = 1;
                // Counting in the source is enough, as adding one offset to all indices does not
                // change which of them are equal.
                own->triangleCount = static_cast<UInt32>(CountNonDegenerateStripTriangles(source, n));
                own->firstVertex = part.firstVertex;
                own->vertexCount = part.vertexCount;
            }
            for (UInt32 k = 0; k < n; ++k)
                indices[p++] = static_cast<UInt16>(source[k] + offset);
            continue;
        }
        const bool converted = subMesh.isTriStrip != 0;
        const size_t n = converted ? part.triangles.size() : subMesh.indexCount;
        if (own)
        {
            own->firstByte = static_cast<UInt32>(2 * p);
            own->indexCount = static_cast<UInt32>(n);
            own->isTriStrip = 0;
            own->triangleCount = static_cast<UInt32>(n / 3);
            own->firstVertex = part.firstVertex;
            own->vertexCount = part.vertexCount;
        }
        if (converted)
        {
            for (size_t k = 0; k < n; ++k)
                indices[p++] = static_cast<UInt16>(part.triangles[k] + offset);
        }
        else
        {
            const UInt16* source = mesh.GetSubMeshBuffer(static_cast<UInt32>(part.input->subMeshIndex));
            for (size_t k = 0; k < n; ++k)
                indices[p++] = static_cast<UInt16>(source[k] + offset);
        }
    }

    if (mergeIntoOneSubMesh)
    {
        SubMesh& merged = output.m_SubMeshes[0];
        // Counted over the joined strip; the joins' triangles repeat an index and are not counted.
        if (strips)
            merged.triangleCount = static_cast<UInt32>(CountNonDegenerateStripTriangles(indices, p));
        merged.vertexCount = static_cast<UInt32>(vertexTotal);
    }
    output.ClearSkinCache();
    output.SetChannelsDirty(output.GetAvailableChannels(), true);
    // Reads the sub-meshes' vertex ranges and indices, so it has to follow the index loop.
    output.RecalculateBounds();
}
