// OrvexEngine.Mesh and OrvexEngine.MeshFilter: meshes built and edited from
// scripts, and the filter that names a game object's mesh.
//
// Arrays from scripts are hostile: their length is the element count the
// mesh's own setters check (against the vertex count, the 65535-vertex
// limit, the sub-mesh range and the indices' range), so a bad array is
// logged and leaves the mesh as it was.

#include <cstring>
#include <vector>

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshCombiner.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingBinding.h"

namespace
{
// More sub-meshes than a mesh has indices to share among them is never
// meant; the count is a script's and is checked before anything is sized.
constexpr int kMaxSubMeshCount = 65535;

// The elements of an array from a script; null for a null or empty array.
template <class T>
const T* ArrayElements(MonoArray* array, size_t& count)
{
    // The count is written first because it decides whether there is an address to take: an empty
    // array has no element 0. The result points into the managed array and copies nothing, so it
    // may be used only while the array is alive. sizeof(T) must equal the size of the script's
    // element type.
    count = static_cast<size_t>(GetMonoArrayLength(array));
    return count ? reinterpret_cast<const T*>(mono_array_addr_with_size(array, sizeof(T), 0)) : nullptr;
}

// A new array of `count` records of the element class, filled by `fill`.
template <class T, class Fill>
MonoArray* NewRecordArray(MonoClass* elementClass, size_t count, Fill fill)
{
    // The element class sets the managed element size while T sets how the memory is written, so
    // the two must have the same layout. Pairing Vector3f with the four-float class, for example,
    // would put every element after the first in the wrong place.
    MonoArray* array = mono_array_new(mono_domain_get(), elementClass, count);
    // `fill` runs only when there is at least one element, so it can write to its pointer without
    // testing it.
    if (array && count)
        fill(reinterpret_cast<T*>(mono_array_addr_with_size(array, sizeof(T), 0)));
    return array;
}

// The script classes used as element types for the arrays returned below.
const CommonScriptingClasses& Classes()
{
    return GetMonoManager().GetCommonClasses();
}

// A vertex channel copied out: an empty array when the mesh lacks it.
template <class T, class Copy>
MonoArray* CopyChannel(const Mesh& mesh, int channel, MonoClass* elementClass, Copy copy)
{
    // A missing channel counts as 0 elements, so the script gets an empty array. Null is kept for
    // the other case, in which the mesh itself could not be resolved.
    const size_t count = mesh.IsAvailable(channel) ? mesh.GetVertexCount() : 0;
    return NewRecordArray<T>(elementClass, count, [&](T* out) { copy(mesh, out); });
}

MonoArray* IndexArray(const Mesh::TemporaryIndices& indices)
{
    // The script array holds signed 32-bit integers and the native list unsigned ones. Both are
    // four bytes wide and vertex indices are far below the sign bit, so a plain byte copy keeps
    // the values: six indices are 24 bytes.
    return NewRecordArray<UInt32>(Classes().systemInt32, indices.size(), [&](UInt32* out) {
        std::memcpy(out, indices.data(), indices.size() * sizeof(UInt32));
    });
}

// Mesh ---------------------------------------------------------------------------------

void Mesh_Internal_Create(MonoObject* self)
{
    // Memory is taken under the object label first and the mesh is constructed in it afterwards,
    // so a failed allocation can be noticed before any constructor runs. The script object then
    // stays unbound.
    void* memory = AllocateWithLabel(sizeof(Mesh), kMemBaseObject, __FILE__, __LINE__);
    if (!memory)
        return;
    Mesh* mesh = new (memory) Mesh(kMemBaseObject, kCreateObjectDefault);
    // The ID is given before the script object is bound, because other bindings, such as
    // MeshFilter_Set_sharedMesh, read an instance ID from the script object.
    Object::AllocateAndAssignInstanceID(mesh);
    mesh->ResetDefaults();
    BindScriptingObject(self, mesh);
    // Comes last, when the mesh has its ID, its defaults and its script object, and tells it that
    // it was created in code.
    mesh->OnAfterLoad(kAfterLoadCreatedInCode);
}

void Mesh_Clear(MonoObject* self, ScriptingBool keepVertexLayout)
{
    if (Mesh* mesh = ResolveScriptingSelf<Mesh>(self))
        mesh->Clear(keepVertexLayout != 0);
}

int Mesh_Get_vertexCount(MonoObject* self)
{
    Mesh* mesh = ResolveScriptingSelf<Mesh>(self);
    // An unresolved mesh counts as having no vertices.
    return mesh ? static_cast<int>(mesh->GetVertexCount()) : 0;
}

// The pattern of the channel getters: resolve the mesh, then let CopyChannel size a new array and
// have the mesh write into it. Each read copies the whole channel, so changing the returned array
// does not change the mesh until it is assigned back.
MonoArray* Mesh_Get_vertices(MonoObject* self)
{
    Mesh* mesh = ResolveScriptingSelf<Mesh>(self);
    return mesh ? CopyChannel<Vector3f>(*mesh, kShaderChannelVertex, Classes().vector3,
                                        [](const Mesh& m, Vector3f* out) { m.GetVertices(out); })
                : nullptr;
}

// The pattern of the channel setters: the elements are passed as a pointer into the script's array
// together with their count, and the mesh decides whether to accept them. A null array and an
// empty one look the same here, a null pointer with count 0.
void Mesh_Set_vertices(MonoObject* self, MonoArray* values)
{
    if (Mesh* mesh = ResolveScriptingSelf<Mesh>(self))
    {
        size_t count = 0;
        const Vector3f* elements = ArrayElements<Vector3f>(values, count);
        mesh->SetVertices(elements, count);
    }
}

MonoArray* Mesh_Get_normals(MonoObject* self)
{
    Mesh* mesh = ResolveScriptingSelf<Mesh>(self);
    return mesh ? CopyChannel<Vector3f>(*mesh, kShaderChannelNormal, Classes().vector3,
                                        [](const Mesh& m, Vector3f* out) { m.GetNormals(out); })
                : nullptr;
}

void Mesh_Set_normals(MonoObject* self, MonoArray* values)
{
    if (Mesh* mesh = ResolveScriptingSelf<Mesh>(self))
    {
        size_t count = 0;
        const Vector3f* elements = ArrayElements<Vector3f>(values, count);
        mesh->SetNormals(elements, count);
    }
}

// Tangents have four components where normals have three, so both the C++ type and the element
// class differ from Mesh_Get_normals.
MonoArray* Mesh_Get_tangents(MonoObject* self)
{
    Mesh* mesh = ResolveScriptingSelf<Mesh>(self);
    return mesh ? CopyChannel<Vector4f>(*mesh, kShaderChannelTangent, Classes().vector4,
                                        [](const Mesh& m, Vector4f* out) { m.GetTangents(out); })
                : nullptr;
}

void Mesh_Set_tangents(MonoObject* self, MonoArray* values)
{
    if (Mesh* mesh = ResolveScriptingSelf<Mesh>(self))
    {
        size_t count = 0;
        const Vector4f* elements = ArrayElements<Vector4f>(values, count);
        mesh->SetTangents(elements, count);
    }
}

// One body serves both texture coordinate sets, with the set fixed at compile time. The call table
// uses only 0 and 1.
template <int Set>
MonoArray* Mesh_Get_uv(MonoObject* self)
{
    Mesh* mesh = ResolveScriptingSelf<Mesh>(self);
    // Set 0 selects the first coordinate channel and any other value the second, so a third set
    // would need more than another table entry.
    const int channel = Set == 0 ? kShaderChannelTexCoord0 : kShaderChannelTexCoord1;
    return mesh ? CopyChannel<Vector2f>(*mesh, channel, Classes().vector2,
                                        [](const Mesh& m, Vector2f* out) { m.GetUv(Set, out); })
                : nullptr;
}

// Set goes to the mesh unchanged, so it must name the same set here as in Mesh_Get_uv.
template <int Set>
void Mesh_Set_uv(MonoObject* self, MonoArray* values)
{
    if (Mesh* mesh = ResolveScriptingSelf<Mesh>(self))
    {
        size_t count = 0;
        const Vector2f* elements = ArrayElements<Vector2f>(values, count);
        mesh->SetUv(Set, elements, count);
    }
}

// Reads the same colour channel as Mesh_Get_colors32 but as four floats per vertex, 16 bytes
// instead of 4.
MonoArray* Mesh_Get_colors(MonoObject* self)
{
    Mesh* mesh = ResolveScriptingSelf<Mesh>(self);
    return mesh ? CopyChannel<ColorRGBAf>(*mesh, kShaderChannelColor, Classes().color,
                                          [](const Mesh& m, ColorRGBAf* out) { m.GetColors(out); })
                : nullptr;
}

void Mesh_Set_colors(MonoObject* self, MonoArray* values)
{
    if (Mesh* mesh = ResolveScriptingSelf<Mesh>(self))
    {
        size_t count = 0;
        const ColorRGBAf* elements = ArrayElements<ColorRGBAf>(values, count);
        mesh->SetColors(elements, count);
    }
}

// The compact form of the colours, one byte per component. Availability is tested on the same
// channel as in Mesh_Get_colors, so both getters return arrays of the same length.
MonoArray* Mesh_Get_colors32(MonoObject* self)
{
    Mesh* mesh = ResolveScriptingSelf<Mesh>(self);
    return mesh ? CopyChannel<ColorRGBA32>(*mesh, kShaderChannelColor, Classes().color32,
                                           [](const Mesh& m, ColorRGBA32* out) { m.GetColors32(out); })
                : nullptr;
}

void Mesh_Set_colors32(MonoObject* self, MonoArray* values)
{
    if (Mesh* mesh = ResolveScriptingSelf<Mesh>(self))
    {
        size_t count = 0;
        const ColorRGBA32* elements = ArrayElements<ColorRGBA32>(values, count);
        mesh->SetColors32(elements, count);
    }
}

// The result goes through `value` and not the return value. If the mesh can't be resolved, `value`
// is left as the caller set it.
void Mesh_INTERNAL_get_bounds(MonoObject* self, AABB* value)
{
    if (Mesh* mesh = ResolveScriptingSelf<Mesh>(self))
        *value = mesh->GetBounds();
}

// Stores the box as given. Mesh_INTERNAL_CALL_RecalculateBounds is the call that has the mesh work
// out its own.
void Mesh_INTERNAL_set_bounds(MonoObject* self, const AABB* value)
{
    if (Mesh* mesh = ResolveScriptingSelf<Mesh>(self))
        mesh->SetBounds(*value);
}

void Mesh_INTERNAL_CALL_RecalculateNormals(MonoObject* self)
{
    if (Mesh* mesh = ResolveScriptingSelf<Mesh>(self))
        mesh->RecalculateNormals();
}

void Mesh_INTERNAL_CALL_RecalculateBounds(MonoObject* self)
{
    if (Mesh* mesh = ResolveScriptingSelf<Mesh>(self))
        mesh->RecalculateBounds();
}

void Mesh_Optimize(MonoObject* self)
{
    if (Mesh* mesh = ResolveScriptingSelf<Mesh>(self))
        mesh->Optimize();
}

// Without a sub-mesh argument the mesh is asked for its triangles as a whole; Mesh_GetTriangles
// asks for those of one sub-mesh.
MonoArray* Mesh_Get_triangles(MonoObject* self)
{
    Mesh* mesh = ResolveScriptingSelf<Mesh>(self);
    if (!mesh)
        return nullptr;
    // A scratch list for this call only. IndexArray copies it into the managed array before it
    // goes out of scope.
    Mesh::TemporaryIndices indices(kMemGeometryTemp);
    mesh->GetTriangles(indices);
    return IndexArray(indices);
}

// A negative sub-mesh index reads as one past every sub-mesh, so the mesh's
// own range check refuses it.
UInt32 SubMeshIndex(int index)
{
    // The conversion wraps: -1 becomes 4294967295, far above the highest sub-mesh a script can
    // create.
    return static_cast<UInt32>(index);
}

// The common path of the four index setters, which differ only in the sub-mesh and the flags they
// pass. The flags say whether the list is a strip and whether collision triangles are rebuilt.
void SetIndices(Mesh& mesh, MonoArray* values, int subMesh, int flags)
{
    size_t count = 0;
    const UInt32* elements = ArrayElements<UInt32>(values, count);
    // ArrayElements gives a null pointer and count 0 for a null array and for an empty one, so the
    // array itself has to be tested. A null array is turned into a refused list by claiming one
    // element; an empty array goes on below with count 0 as a list without indices.
    if (!values)
    {
        // The mesh refuses a null list only when it claims elements.
        mesh.SetSubMeshTriangles(nullptr, 1, SubMeshIndex(subMesh), flags);
        return;
    }
    mesh.SetSubMeshTriangles(elements, count, SubMeshIndex(subMesh), flags);
}

void Mesh_Set_triangles(MonoObject* self, MonoArray* values)
{
    if (Mesh* mesh = ResolveScriptingSelf<Mesh>(self))
    {
        // Assigning the whole triangle list makes the mesh a single sub-mesh. The count is set
        // before the indices so that sub-mesh 0 exists when SetIndices writes to it.
        mesh->SetSubMeshCount(1);
        SetIndices(*mesh, values, 0, kTrianglesRebuildCollision);
    }
}

MonoArray* Mesh_GetTriangles(MonoObject* self, int subMesh)
{
    Mesh* mesh = ResolveScriptingSelf<Mesh>(self);
    if (!mesh)
        return nullptr;
    Mesh::TemporaryIndices indices(kMemGeometryTemp);
    // The index goes through SubMeshIndex as in the setters, so a negative one is left to the mesh
    // to refuse.
    mesh->GetTriangles(indices, SubMeshIndex(subMesh));
    return IndexArray(indices);
}

void Mesh_SetTriangles(MonoObject* self, MonoArray* values, int subMesh)
{
    if (Mesh* mesh = ResolveScriptingSelf<Mesh>(self))
        SetIndices(*mesh, values, subMesh, kTrianglesRebuildCollision);
}

void Mesh_SetTrianglesDontRebuildCollisionTriangles(MonoObject* self, MonoArray* values, ScriptingBool strip,
                                                    int subMesh)
{
    // The rebuild flag is left out in both cases: `strip` true passes kTrianglesStrip alone and
    // false passes 0. The other three index setters do ask for the rebuild.
    if (Mesh* mesh = ResolveScriptingSelf<Mesh>(self))
        SetIndices(*mesh, values, subMesh, strip ? kTrianglesStrip : 0);
}

MonoArray* Mesh_GetTriangleStrip(MonoObject* self, int subMesh)
{
    Mesh* mesh = ResolveScriptingSelf<Mesh>(self);
    if (!mesh)
        return nullptr;
    Mesh::TemporaryIndices indices(kMemGeometryTemp);
    // Asks for the strip form of one sub-mesh, the counterpart of the list form in
    // Mesh_GetTriangles.
    mesh->GetTriangleStrip(indices, SubMeshIndex(subMesh));
    return IndexArray(indices);
}

void Mesh_SetTriangleStrip(MonoObject* self, MonoArray* values, int subMesh)
{
    // Both flags are combined: the indices are read as a strip, and the collision triangles are
    // rebuilt as in Mesh_SetTriangles.
    if (Mesh* mesh = ResolveScriptingSelf<Mesh>(self))
        SetIndices(*mesh, values, subMesh, kTrianglesStrip | kTrianglesRebuildCollision);
}

int Mesh_Get_subMeshCount(MonoObject* self)
{
    Mesh* mesh = ResolveScriptingSelf<Mesh>(self);
    return mesh ? static_cast<int>(mesh->GetSubMeshCount()) : 0;
}

void Mesh_Set_subMeshCount(MonoObject* self, int count)
{
    Mesh* mesh = ResolveScriptingSelf<Mesh>(self);
    if (!mesh)
        return;
    // Tested while the count is still signed. After the cast below, -1 would be 4294967295 and the
    // mesh would be asked for that many sub-meshes. 0 and 65535 are accepted; -1 and 65536 are
    // logged and change nothing.
    if (count < 0 || count > kMaxSubMeshCount)
    {
        // The instance ID ties the message to this mesh in the log.
        ErrorStringObject("Mesh.subMeshCount is out of range. It must be between 0 and 65535.", mesh->GetInstanceID());
        return;
    }
    mesh->SetSubMeshCount(static_cast<UInt32>(count));
}

MonoArray* Mesh_Get_boneWeights(MonoObject* self)
{
    Mesh* mesh = ResolveScriptingSelf<Mesh>(self);
    if (!mesh)
        return nullptr;
    // A reference to the mesh's own container, so the only copy made is the one into the managed
    // array. A mesh without weights gives an empty array.
    const Mesh::BoneInfluenceContainer& weights = mesh->GetBoneWeights();
    return NewRecordArray<BoneInfluence>(Classes().boneWeight, weights.size(), [&](BoneInfluence* out) {
        // The weights are copied as raw bytes, so BoneInfluence and the script's bone weight type
        // must keep the same fields in the same order.
        std::memcpy(out, weights.data(), weights.size() * sizeof(BoneInfluence));
    });
}

// The array is read as BoneInfluence records in place; the getter's layout rule holds in this
// direction too.
void Mesh_Set_boneWeights(MonoObject* self, MonoArray* values)
{
    if (Mesh* mesh = ResolveScriptingSelf<Mesh>(self))
    {
        size_t count = 0;
        const BoneInfluence* elements = ArrayElements<BoneInfluence>(values, count);
        mesh->SetBoneWeights(elements, count);
    }
}

MonoArray* Mesh_Get_bindposes(MonoObject* self)
{
    Mesh* mesh = ResolveScriptingSelf<Mesh>(self);
    if (!mesh)
        return nullptr;
    const Mesh::BindPoseContainer& poses = mesh->GetBindposes();
    return NewRecordArray<Matrix4x4f>(Classes().matrix4x4, poses.size(), [&](Matrix4x4f* out) {
        // The cast to void* tells the compiler that the byte copy over a class type is intended. A
        // matrix is 16 floats, so two poses copy 128 bytes.
        std::memcpy(static_cast<void*>(out), poses.data(), poses.size() * sizeof(Matrix4x4f));
    });
}

void Mesh_Set_bindposes(MonoObject* self, MonoArray* values)
{
    if (Mesh* mesh = ResolveScriptingSelf<Mesh>(self))
    {
        size_t count = 0;
        // Each element is read as 16 consecutive floats in the order Matrix4x4f stores them, which
        // matches the raw copy in Mesh_Get_bindposes.
        const Matrix4x4f* elements = ArrayElements<Matrix4x4f>(values, count);
        mesh->SetBindposes(elements, count);
    }
}

// Mesh combining -------------------------------------------------------------------------

// OrvexEngine.MeshCombineEntry as a script array holds it: the mesh reference
// takes a pointer-sized slot, so the record is 80 bytes here.
struct ScriptMeshCombineEntry
{
    MonoObject* mesh;
    SInt32 subMeshIndex;
    float transform[16];
};
// ArrayElements steps through the script array by this size, so a wrong one would misread every
// entry after the first. With an 8-byte reference the members take 8 + 4 + 64 = 76 bytes, which
// alignment rounds up to 80.
static_assert(sizeof(ScriptMeshCombineEntry) == 80, "the script value type's layout");

// Turns the script's entries into native inputs, combines them into the mesh behind `self`, and
// raises only after its own storage has been released.
void Mesh_CombineMeshes(MonoObject* self, MonoArray* entries, ScriptingBool mergeSubMeshes, ScriptingBool useMatrices)
{
    // Declared outside the block because it is tested after the block has ended and the input list
    // has been destroyed.
    Mesh* output = nullptr;
    {
        size_t count = 0;
        const ScriptMeshCombineEntry* elements = ArrayElements<ScriptMeshCombineEntry>(entries, count);
        // Sized once from the array length. With a null or empty array the list is empty, and
        // CombineMeshes is still called with 0 inputs.
        std::vector<MeshCombineInput> inputs(count);
        for (size_t i = 0; i < count; ++i)
        {
            // The result is not tested here, so CombineMeshes receives whatever the entry's
            // reference resolves to. The sub-mesh index is passed on unchecked in the same way.
            inputs[i].mesh = ScriptingObjectToObject<Mesh>(elements[i].mesh);
            inputs[i].subMeshIndex = elements[i].subMeshIndex;
            // Copies 64 bytes in the order the script stores them, without transposing. The matrix
            // is filled in even when useMatrices is false; that flag goes to CombineMeshes.
            std::memcpy(inputs[i].transform.data, elements[i].transform, sizeof(elements[i].transform));
        }
        // The plain conversion gives a null to test, in place of the ResolveScriptingSelf used by
        // the other bindings. That lets the exception wait until the vector above has been freed.
        output = ScriptingObjectToObject<Mesh>(self);
        if (output)
            CombineMeshes(inputs.data(), inputs.size(), *output, mergeSubMeshes != 0, useMatrices != 0);
    }
    // Raising leaves the call without unwinding: the list is gone by now.
    if (!output)
        RaiseNullExceptionObject(self);
}

// MeshFilter -----------------------------------------------------------------------------

MonoObject* MeshFilter_Get_sharedMesh(MonoObject* self)
{
    MeshFilter* filter = ResolveScriptingSelf<MeshFilter>(self);
    // Returns the script object of the mesh the filter refers to, and makes no copy of the mesh.
    return filter ? ObjectToScriptingObject(filter->GetSharedMesh()) : nullptr;
}

// The instance ID as the script object holds it: a destroyed mesh's stale ID
// is kept and resolves to nothing later.
void MeshFilter_Set_sharedMesh(MonoObject* self, MonoObject* mesh)
{
    if (MeshFilter* filter = ResolveScriptingSelf<MeshFilter>(self))
        filter->SetSharedMesh(PPtr<Mesh>::FromInstanceID(mesh ? GetInstanceIDOfScriptingObject(mesh) : 0));
}

// Resolves the script object to a native mesh at once, where MeshFilter_Set_sharedMesh passes on
// the instance ID without looking the mesh up.
void MeshFilter_Set_mesh(MonoObject* self, MonoObject* mesh)
{
    if (MeshFilter* filter = ResolveScriptingSelf<MeshFilter>(self))
        filter->SetSharedMesh(ScriptingObjectToObject<Mesh>(mesh));
}

// MeshFilter shares this table with Mesh, so both classes are registered together. The uv and uv2
// entries are the two instantiations of the same templates, with 0 for uv and 1 for uv2.
const InternalCallEntry kMeshInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::Internal_Create", Mesh_Internal_Create),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::Clear", Mesh_Clear),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::get_vertexCount", Mesh_Get_vertexCount),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::get_vertices", Mesh_Get_vertices),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::set_vertices", Mesh_Set_vertices),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::get_normals", Mesh_Get_normals),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::set_normals", Mesh_Set_normals),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::get_tangents", Mesh_Get_tangents),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::set_tangents", Mesh_Set_tangents),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::get_uv", Mesh_Get_uv<0>),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::set_uv", Mesh_Set_uv<0>),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::get_uv2", Mesh_Get_uv<1>),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::set_uv2", Mesh_Set_uv<1>),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::get_colors", Mesh_Get_colors),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::set_colors", Mesh_Set_colors),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::get_colors32", Mesh_Get_colors32),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::set_colors32", Mesh_Set_colors32),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::INTERNAL_get_bounds", Mesh_INTERNAL_get_bounds),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::INTERNAL_set_bounds", Mesh_INTERNAL_set_bounds),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::INTERNAL_CALL_RecalculateNormals", Mesh_INTERNAL_CALL_RecalculateNormals),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::INTERNAL_CALL_RecalculateBounds", Mesh_INTERNAL_CALL_RecalculateBounds),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::Optimize", Mesh_Optimize),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::get_triangles", Mesh_Get_triangles),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::set_triangles", Mesh_Set_triangles),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::GetTriangles", Mesh_GetTriangles),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::SetTriangles", Mesh_SetTriangles),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::SetTrianglesDontRebuildCollisionTriangles",
                        Mesh_SetTrianglesDontRebuildCollisionTriangles),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::GetTriangleStrip", Mesh_GetTriangleStrip),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::SetTriangleStrip", Mesh_SetTriangleStrip),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::get_subMeshCount", Mesh_Get_subMeshCount),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::set_subMeshCount", Mesh_Set_subMeshCount),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::get_boneWeights", Mesh_Get_boneWeights),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::set_boneWeights", Mesh_Set_boneWeights),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::get_bindposes", Mesh_Get_bindposes),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::set_bindposes", Mesh_Set_bindposes),
    ORVEX_INTERNAL_CALL("OrvexEngine.Mesh::CombineMeshes", Mesh_CombineMeshes),
    ORVEX_INTERNAL_CALL("OrvexEngine.MeshFilter::get_sharedMesh", MeshFilter_Get_sharedMesh),
    ORVEX_INTERNAL_CALL("OrvexEngine.MeshFilter::set_sharedMesh", MeshFilter_Set_sharedMesh),
    ORVEX_INTERNAL_CALL("OrvexEngine.MeshFilter::set_mesh", MeshFilter_Set_mesh),
};
} // namespace

// The mesh and filter bindings have internal linkage, so this table is the only way to them from
// other code.
InternalCallTable GetMeshInternalCalls()
{
    return MakeInternalCallTable(kMeshInternalCalls);
}
