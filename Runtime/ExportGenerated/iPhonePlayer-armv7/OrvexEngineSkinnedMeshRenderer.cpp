// OrvexEngine.SkinnedMeshRenderer: its mesh and its bone list. A destroyed
// mesh is stored as no mesh; a bone list keeps each element's instance ID as
// the script object holds it (0 for null elements), so a destroyed bone
// resolves to nothing later and stands still at the identity.

#include "Runtime/Filters/Deformation/SkinnedMeshFilter.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingBinding.h"

namespace
{
MonoObject* SkinnedMeshRenderer_Get_sharedMesh(MonoObject* self)
{
    SkinnedMeshRenderer* renderer = ResolveScriptingSelf<SkinnedMeshRenderer>(self);
    return renderer ? ObjectToScriptingObject(renderer->GetMesh()) : nullptr;
}

void SkinnedMeshRenderer_Set_sharedMesh(MonoObject* self, MonoObject* mesh)
{
    if (SkinnedMeshRenderer* renderer = ResolveScriptingSelf<SkinnedMeshRenderer>(self))
        renderer->SetMesh(ScriptingObjectToObject<Mesh>(mesh));
}

void SkinnedMeshRenderer_Set_bones(MonoObject* self, MonoArray* bones)
{
    SkinnedMeshRenderer* renderer = ResolveScriptingSelf<SkinnedMeshRenderer>(self);
    if (!renderer)
        return;
    const int count = GetMonoArrayLength(bones);
    dynamic_array<PPtr<Transform>> list(kMemRenderer);
    list.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        MonoObject* bone = mono_array_get(bones, MonoObject*, i);
        list.push_back(PPtr<Transform>::FromInstanceID(bone ? GetInstanceIDOfScriptingObject(bone) : 0));
    }
    renderer->SetBones(list);
}

const InternalCallEntry kSkinnedMeshRendererInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.SkinnedMeshRenderer::get_sharedMesh", SkinnedMeshRenderer_Get_sharedMesh),
    ORVEX_INTERNAL_CALL("OrvexEngine.SkinnedMeshRenderer::set_sharedMesh", SkinnedMeshRenderer_Set_sharedMesh),
    ORVEX_INTERNAL_CALL("OrvexEngine.SkinnedMeshRenderer::set_bones", SkinnedMeshRenderer_Set_bones),
};
} // namespace

InternalCallTable GetSkinnedMeshRendererInternalCalls()
{
    return MakeInternalCallTable(kSkinnedMeshRendererInternalCalls);
}
