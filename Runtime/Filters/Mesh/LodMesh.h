#pragma once
// The triangle-mesh asset (class 43): vertex data, 16-bit indices divided
// into sub-meshes that tile the index buffer in order, local bounds, bone
// influences and bind poses for skinning, and the device vertex buffer made
// from it. At most 65535 vertices.
//
// Objects that use a mesh (renderers, colliders, particle shapes) link their
// own node into its user list and hear "OnDidModifyMesh" (vertices, indices
// or bone influences changed, or a channel was added),
// "OnDidModifyMeshBounds" and "OnDidModifyMeshDelete" (sent before anything
// is freed; they must drop the mesh). One-frame renderers link into the
// frame user list and are told the same through MeshFrameUser.
//
// Every editing operation checks first and changes nothing when a check
// fails, logging its message as an error.
//
// What a file holds is checked after reading: a block shorter than its
// layout, sub-meshes outside the index buffer, indices at or past the vertex
// count, bone indices below 0 or past the bind poses, unreadable packed
// vectors or packed counts that disagree make the mesh report the file as
// corrupted and load empty. Vertex data a file lays out over several streams
// is re-laid into one interleaved stream.

#include <cstdint>

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "math/AABB.h"

class CompressedMesh;
class VBO;

// Bind poses are stored row by row ("e00", "e01", .. "e33": row, column).
template <>
struct SerializeTraits<Matrix4x4f>
{
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIsPlainData = false;
    static constexpr bool kMayContainPPtr = false;
    static constexpr size_t kMinimumStreamSize = sizeof(Matrix4x4f);
    static const char* GetTypeString() { return "Matrix4x4f"; }
    template <class TransferFunction>
    static void Transfer(Matrix4x4f& data, TransferFunction& transfer)
    {
        static const char* const kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                               "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
        for (int row = 0; row < 4; ++row)
        {
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(data.Get(row, column), kNames[row * 4 + column]);
        }
    }
};

struct SubMesh
{
    UInt32 firstByte = 0;
    UInt32 indexCount = 0;
    // Non-zero for a triangle strip; strips set through the editing
    // operations store 2.
    UInt32 isTriStrip = 0;
    // indexCount / 3 for a list; a strip's windows of three different indices.
    UInt32 triangleCount = 0;
    // The smallest index used and the span to the largest; 0 and 0 when empty.
    UInt32 firstVertex = 0;
    UInt32 vertexCount = 0;
    AABB localAABB;
};

template <>
struct SerializeTraits<SubMesh> : PlainStructSerializeTraits<SubMesh>
{
    static const char* GetTypeString() { return "SubMesh"; }
    template <class TransferFunction>
    static void Transfer(SubMesh& data, TransferFunction& transfer)
    {
        if constexpr (kMovesBytes<TransferFunction>)
        {
            transfer.TransferBasicData(data);
        }
        else
        {
            transfer.Transfer(data.firstByte, "firstByte");
            transfer.Transfer(data.indexCount, "indexCount");
            transfer.Transfer(data.isTriStrip, "isTriStrip");
            transfer.Transfer(data.triangleCount, "triangleCount");
            transfer.Transfer(data.firstVertex, "firstVertex");
            transfer.Transfer(data.vertexCount, "vertexCount");
            transfer.Transfer(data.localAABB, "localAABB");
        }
    }
};

// Per vertex: four weights and the bones (indices into the bind poses) they go to.
struct BoneInfluence
{
    float weight[4] = {};
    SInt32 boneIndex[4] = {};
};

template <>
struct SerializeTraits<BoneInfluence> : PlainStructSerializeTraits<BoneInfluence>
{
    static const char* GetTypeString() { return "BoneInfluence"; }
    template <class TransferFunction>
    static void Transfer(BoneInfluence& data, TransferFunction& transfer)
    {
        if constexpr (kMovesBytes<TransferFunction>)
        {
            transfer.TransferBasicData(data);
        }
        else
        {
            static const char* const kWeights[4] = {"weight[0]", "weight[1]", "weight[2]", "weight[3]"};
            static const char* const kBones[4] = {"boneIndex[0]", "boneIndex[1]", "boneIndex[2]", "boneIndex[3]"};
            for (int i = 0; i < 4; ++i)
                transfer.Transfer(data.weight[i], kWeights[i]);
            for (int i = 0; i < 4; ++i)
                transfer.TransferWithTypeString(data.boneIndex[i], kBones[i], "int");
        }
    }
};
static_assert(sizeof(SubMesh) == 48 && sizeof(BoneInfluence) == 32, "stored records move as their bytes");

// Two bones per vertex, weights normalised to sum 1.
struct BoneInfluence2
{
    float weight[2];
    SInt32 boneIndex[2];
};

// A user's link in a mesh's user list; the user owns it and unlinks it when
// it lets the mesh go.
class MeshUserNode : public LinkedListElement
{
public:
    explicit MeshUserNode(Object* owner) : m_Owner(owner) {}
    Object* GetOwner() const { return m_Owner; }

private:
    Object* m_Owner;
};

// A renderer that draws the mesh for one frame only.
class MeshFrameUser : public LinkedListElement
{
public:
    virtual ~MeshFrameUser() = default;
    // The mesh is going away: drop the pointer.
    virtual void OnMeshDestroyed() = 0;
    virtual void OnMeshChanged() = 0;
};

// The flags of SetSubMeshTriangles.
enum SubMeshTriangleFlags
{
    kTrianglesIndices16 = 1,
    kTrianglesStrip = 2,
    kTrianglesRebuildCollision = 4,
};

constexpr UInt32 kMaxMeshVertices = 65535;

// What the physics cooks from a mesh and shares between its colliders; the
// physics installs how it is released when the mesh goes, what a mesh whose
// usage flags ask for it cooks while it loads (on the loading thread, for a
// mesh read there), and what becomes of that after the load.
struct MeshCollisionCache;
class Mesh;
struct MeshCollisionHooks
{
    void (*release)(MeshCollisionCache* cache) = nullptr;
    void (*precook)(Mesh& mesh) = nullptr;
    void (*afterLoad)(Mesh& mesh, int mode) = nullptr;
};
void SetMeshCollisionHooks(const MeshCollisionHooks& hooks);

// m_MeshUsageFlags: the collision meshes to cook while the mesh loads.
enum MeshUsageFlags
{
    kMeshUsagePrecookConvex = 2,
    kMeshUsagePrecookTriangles = 4,
};

struct MeshCombineInput;

class Mesh : public NamedObject
{
    ORVEX_DECLARE_OBJECT(Mesh, NamedObject, 43)
public:
    using IndexContainer = dynamic_array<UInt8>;
    using SubMeshContainer = dynamic_array<SubMesh>;
    using BoneInfluenceContainer = dynamic_array<BoneInfluence>;
    using BindPoseContainer = dynamic_array<Matrix4x4f>;
    using TemporaryIndices = dynamic_array<UInt32>;

    Mesh(MemoryLabel label, ObjectCreationMode mode);
    ~Mesh() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnAfterLoad(int mode) override;
    void OnAfterLoadThreaded(int mode) override;
    // A mesh holds no references to follow.
    bool ShouldSkipReferenceWalk() const override { return true; }
    int GetRuntimeMemorySize() const override { return 0; }

    // Users and notification -------------------------------------------------------
    void AddObjectUser(MeshUserNode& node) { m_UserList.PushBack(node); }
    void AddFrameUser(MeshFrameUser& user) { m_FrameUserList.PushBack(user); }
    void NotifyObjectUsers(const MessageIdentifier& message);
    // Marks the vertex buffer dirty for the channels and/or indices, marks
    // the collision data and per-bone bounds stale when positions or indices
    // changed, and sends "OnDidModifyMesh".
    void SetChannelsDirty(UInt32 changedChannels, bool indicesChanged);
    void ClearSkinCache();
    void WaitOnRenderThreadUse();

    // Vertices -------------------------------------------------------------------------
    UInt32 GetVertexCount() const { return m_VertexData.GetVertexCount(); }
    UInt32 GetAvailableChannels() const { return m_VertexData.GetChannelMask(); }
    bool IsAvailable(int channel) const { return m_VertexData.HasChannel(channel); }
    const VertexData& GetVertexData() const { return m_VertexData; }
    VertexData& GetVertexData() { return m_VertexData; }
    // Returns the channels added. Resizes the bone influences along.
    UInt32 ResizeVertices(UInt32 count, UInt32 channels, const StreamInfo* streams = nullptr);
    // Adds the channels not held yet (never removes one); returns them.
    UInt32 FormatVertices(UInt32 channels);
    void InitChannelsToDefault(UInt32 firstVertex, UInt32 count, UInt32 channels);

    void SetVertices(const Vector3f* positions, size_t count);
    void SetNormals(const Vector3f* normals, size_t count);
    void SetTangents(const Vector4f* tangents, size_t count);
    void SetUv(int set, const Vector2f* uvs, size_t count);
    void SetColors(const ColorRGBAf* colors, size_t count);
    void SetColors32(const ColorRGBA32* colors, size_t count);
    bool SetBoneWeights(const BoneInfluence* influences, size_t count);
    void SetBindposes(const Matrix4x4f* poses, size_t count);

    StrideIterator<Vector3f> GetVertexBegin() const { return m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelVertex); }
    StrideIterator<Vector3f> GetVertexEnd() const { return m_VertexData.MakeEndIterator<Vector3f>(kShaderChannelVertex); }
    StrideIterator<Vector3f> GetNormalBegin() const { return m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelNormal); }
    StrideIterator<Vector4f> GetTangentBegin() const { return m_VertexData.MakeStrideIterator<Vector4f>(kShaderChannelTangent); }
    StrideIterator<Vector2f> GetUvBegin(int set) const
    {
        return m_VertexData.MakeStrideIterator<Vector2f>(set == 0 ? kShaderChannelTexCoord0 : kShaderChannelTexCoord1);
    }
    StrideIterator<ColorRGBA32> GetColorBegin() const { return m_VertexData.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor); }

    // Copies of a channel; empty when the mesh does not hold it.
    void GetVertices(Vector3f* out) const;
    void GetNormals(Vector3f* out) const;
    void GetTangents(Vector4f* out) const;
    void GetUv(int set, Vector2f* out) const;
    void GetColors(ColorRGBAf* out) const;
    void GetColors32(ColorRGBA32* out) const;

    const BoneInfluenceContainer& GetBoneWeights() const { return m_Skin; }
    BoneInfluenceContainer& GetBoneWeights() { return m_Skin; }
    const BindPoseContainer& GetBindposes() const { return m_BindPose; }
    BindPoseContainer& GetBindposes() { return m_BindPose; }

    // Indices --------------------------------------------------------------------------
    bool SetSubMeshTriangles(const void* indices, size_t count, UInt32 subMesh, int flags);
    bool SetIndices16(const UInt16* indices, size_t count, UInt32 subMesh, bool strip)
    {
        return SetSubMeshTriangles(indices, count, subMesh,
                                   kTrianglesIndices16 | kTrianglesRebuildCollision | (strip ? kTrianglesStrip : 0));
    }
    bool SetIndices32(const UInt32* indices, size_t count, UInt32 subMesh, bool strip)
    {
        return SetSubMeshTriangles(indices, count, subMesh, kTrianglesRebuildCollision | (strip ? kTrianglesStrip : 0));
    }
    void SetSubMeshCount(UInt32 count);
    UInt32 GetSubMeshCount() const { return static_cast<UInt32>(m_SubMeshes.size()); }
    const SubMesh& GetSubMesh(UInt32 index) const { return m_SubMeshes[index]; }
    const SubMeshContainer& GetSubMeshes() const { return m_SubMeshes; }
    const UInt16* GetSubMeshBuffer(UInt32 subMesh) const;
    const IndexContainer& GetIndexBuffer() const { return m_IndexBuffer; }
    IndexContainer& GetIndexBuffer() { return m_IndexBuffer; }
    UInt32 GetTotalIndexCount() const { return static_cast<UInt32>(m_IndexBuffer.size() / 2); }
    UInt32 GetTotalTriangleCount() const;

    // Appends sub-mesh S's triangles, strips expanded with one winding.
    void AppendTriangles(TemporaryIndices& out, UInt32 subMesh) const;
    void GetTriangles(TemporaryIndices& out, UInt32 subMesh) const;
    void GetTriangles(TemporaryIndices& out) const;
    // A strip sub-mesh's indices as stored; empty for a list.
    void GetTriangleStrip(TemporaryIndices& out, UInt32 subMesh) const;
    bool GetTriangle(UInt32 triangle, UInt32* out) const;

    // Bounds and the rest ----------------------------------------------------------------
    const AABB& GetBounds() const { return m_LocalAABB; }
    void SetBounds(const AABB& bounds);
    void RecalculateBounds();
    void RecalculateSubmeshBounds(UInt32 subMesh);
    void RecalculateNormals();
    // Sub-mesh lists that the stripifier turns into one strip become that strip.
    void Optimize();
    // Empties the mesh; `keepVertexLayout` keeps the channels (at 0 vertices).
    void Clear(bool keepVertexLayout);
    // This mesh becomes the source with its positions, normals and tangents
    // transformed by the matrix.
    void CopyTransformed(const Mesh& source, const Matrix4x4f& matrix);

    UInt8 GetMeshCompression() const { return m_MeshCompression; }
    void SetMeshCompression(UInt8 level) { m_MeshCompression = level; }
    SInt32 GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    void SetMeshUsageFlags(SInt32 flags) { m_MeshUsageFlags = flags; }
    // Set when positions or indices changed since the collision data was built.
    bool IsCollisionMeshDirty() const { return m_CollisionMeshDirty; }
    void ClearCollisionMeshDirty() { m_CollisionMeshDirty = false; }
    MeshCollisionCache* GetCollisionCache() const { return m_CollisionCache; }
    void SetCollisionCache(MeshCollisionCache* cache) { m_CollisionCache = cache; }

    // Skinning ---------------------------------------------------------------------------
    int GetMaxBoneIndex();
    // 1: the first bone per vertex (SInt32 each); 2: BoneInfluence2 per vertex;
    // 4: the influences themselves. Null without influences or for other counts.
    const void* GetSkinInfluence(int bonesPerVertex);
    // Per bind pose, the box of the vertices it moves, in that bone's space.
    const dynamic_array<AABBMinMax>& GetCachedBonesBounds();

    // The device buffer ------------------------------------------------------------------
    VBO* GetSharedVBO(UInt32 wantedChannels, UInt32& missingChannels);
    // The wanted channels as the device reads them from the mesh's own data
    // (for CPU writes such as dynamic batches); returns the wanted channels
    // the mesh lacks.
    UInt32 GetVertexBufferData(VertexBufferData& out, UInt32 wantedChannels) const;
    void GetIndexBufferData(IndexBufferData& out) const;
    // The device may read the mesh until the fence: changes wait for it.
    void ArmDeviceFence(UInt32 fence)
    {
        m_DeviceFence = fence;
        m_FenceArmed = true;
    }
    bool AreVerticesDirty() const { return m_VerticesDirty; }
    bool AreIndicesDirty() const { return m_IndicesDirty; }
    // Uploads the channels (those the mesh holds) and the indices into
    // another owner's buffer, such as a skinned renderer's; missingChannels
    // gets the requested channels the mesh lacks. Nothing without indices.
    void CopyToVBO(UInt32 channels, UInt32& missingChannels, VBO& vbo) const;

private:
    friend class CompressedMesh;
    friend void CombineMeshes(const MeshCombineInput* inputs, size_t count, Mesh& output, bool mergeIntoOneSubMesh,
                              bool applyTransforms);

    void NotifyBoundsChanged();
    UInt32 CountStripTriangles(const SubMesh& subMesh) const;
    AABB ComputeSubMeshBounds(const SubMesh& subMesh) const;
    template <class T>
    bool SetChannel(int channel, const char* name, const T* values, size_t count);
    template <class TransferFunction>
    void TransferStoredArrays(TransferFunction& transfer, IndexContainer& indices, BoneInfluenceContainer& skin,
                              VertexData& vertices, CompressedMesh& packed);
    // Checks what a read left; null when usable, else what is wrong.
    const char* CheckReadData() const;
    void BecomeEmpty();
    void DestroyDeviceData();
    void UploadVertices(UInt32 channels, UInt32& missingChannels, VBO& vbo) const;
    void UploadIndices(VBO& vbo) const;

    SubMeshContainer m_SubMeshes{kMemGeometry};
    UInt8 m_MeshCompression = 0;
    IndexContainer m_IndexBuffer{kMemVertexData};
    BoneInfluenceContainer m_Skin{kMemGeometry};
    BindPoseContainer m_BindPose{kMemGeometry};
    VertexData m_VertexData;
    AABB m_LocalAABB;
    SInt32 m_MeshUsageFlags = 0;

    LinkedList<MeshUserNode> m_UserList;
    LinkedList<MeshFrameUser> m_FrameUserList;
    VBO* m_VBO = nullptr;
    UInt32 m_UploadedChannels = 0;
    UInt32 m_UploadedMissingChannels = 0;
    bool m_VerticesDirty = true;
    bool m_IndicesDirty = true;
    bool m_ColorsInDeviceOrder = false;
    bool m_CollisionMeshDirty = false;
    MeshCollisionCache* m_CollisionCache = nullptr;
    UInt32 m_DeviceFence = 0;
    bool m_FenceArmed = false;

    dynamic_array<SInt32> m_OneBoneSkinCache{kMemGeometry};
    dynamic_array<BoneInfluence2> m_TwoBoneSkinCache{kMemGeometry};
    int m_LargestBoneIndex = -1;
    dynamic_array<AABBMinMax> m_BoneBoundsCache{kMemGeometry};
};

// Normals from positions and a triangle list: each vertex gets the
// normalised sum of the area-weighted normals of its triangles (0 when none).
void RecalculateMeshNormals(const StrideIterator<Vector3f>& positions, size_t vertexCount, const UInt32* triangles,
                            size_t triangleCount, const StrideIterator<Vector3f>& normals);
