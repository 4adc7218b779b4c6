/*
 * Holds a mesh reference and pushes it to the MeshRenderer on the same game object. The setter
 * pushes at once, while loading and the added-component message go through a comparing variant, so
 * a renderer added after the filter still gets the mesh.
 */
#include "Runtime/Filters/Mesh/MeshFilter.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TransferNameConversions.h"

ORVEX_IMPLEMENT_OBJECT(MeshFilter)

namespace
{
// The renderer lookup is by exact class: a skinned renderer draws its own mesh.
MeshRenderer* ExactMeshRenderer(const MeshFilter& filter)
{
    GameObject* gameObject = filter.GetGameObjectPtr();
    return gameObject ? gameObject->QueryComponentExact<MeshRenderer>() : nullptr;
}
} // namespace

void MeshFilter::InitializeClass()
{
    // Transfer names the field m_Mesh, so these renames tie m_LodMesh and its pointer type to it.
    RegisterFieldRename("MeshFilter", "m_LodMesh", "m_Mesh");
    RegisterTypeRename("PPtr<LodMesh>", "PPtr<Mesh>");
    RegisterMessageCallback(
        kClassID, kOnDidAddComponent,
        [](void* receiver, int, MessageData&) {
            static_cast<MeshFilter*>(static_cast<Object*>(receiver))->AssignMeshToRenderer();
        },
        kMessageParameterNone);
}

template <class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh", 2048);
}

void MeshFilter::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    // Runs after the base step; without a renderer it does nothing.
    AssignMeshToRenderer();
}

void MeshFilter::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    if (MeshRenderer* renderer = ExactMeshRenderer(*this))
        renderer->SetSharedMesh(m_Mesh);
}

void MeshFilter::AssignMeshToRenderer()
{
    // The added-component callback doesn't look at which component arrived, so repeated calls must
    // be harmless.
    MeshRenderer* renderer = ExactMeshRenderer(*this);
    if (renderer && renderer->GetSharedMesh() != m_Mesh)
        renderer->SetSharedMesh(m_Mesh);
}
