/*
 * Builds a collision shape from a Mesh and manages the cooked kit mesh behind it. Create chooses
 * between the mesh's shared cooked form and a private one, and CreateShape attaches the result to
 * an actor. Cleanup drops the shape and then any private kit mesh, while ReCreate keeps the kit
 * mesh and renews just the shape. m_SharedKitMesh records who owns the kit mesh, so it must not
 * change while a shape still uses the old one.
 */
#include "Runtime/Dynamics/MeshCollider.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/CollisionMeshData.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(MeshCollider)

MeshCollider::~MeshCollider()
{
    // This has to happen here: once the base destructor runs, virtual calls no longer reach this
    // class's Cleanup, and a private kit mesh would not be released.
    Cleanup();
    m_MeshUserNode.Unlink();
}

void MeshCollider::InitializeClass()
{
    InstallCollisionMeshHooks();
    RegisterMessageCallback(
        kClassID, kOnDidModifyMeshDelete,
        [](void* receiver, int, MessageData&) {
            // Only the shape and its kit mesh go; the m_Mesh reference is left as it is.
            static_cast<MeshCollider*>(static_cast<Object*>(receiver))->Cleanup();
        },
        kMessageParameterNone);
}

template <class TransferFunction>
void MeshCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_SmoothSphereCollisions, "m_SmoothSphereCollisions");
    transfer.Transfer(m_Convex, "m_Convex");
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
}

void MeshCollider::ResetDefaults()
{
    m_SmoothSphereCollisions = false;
    m_Convex = false;
}

void MeshCollider::OnAfterLoad(int mode)
{
    if (m_Shape)
    {
        PhysicsKit& kit = *GetPhysicsSDK();
        // Loading overwrites the fields without touching the live shape, so the shape itself is
        // asked what it was built with, and it is rebuilt only on a difference.
        if ((kit.GetShapeType(m_Shape) == kKitShapeConvexMesh) != m_Convex)
            SetConvex(m_Convex);
        // The shape is tested again because the rebuild above may have ended without one.
        if (m_Shape && ((kit.GetShapeMeshFlags(m_Shape) & kKitMeshSmoothSphereCollisions) != 0) !=
                           m_SmoothSphereCollisions)
            SetSmoothSphereCollisions(m_SmoothSphereCollisions);
        SetSharedMesh(m_Mesh);
    }
    Super::OnAfterLoad(mode);
}

// The held mesh is compared, not the one last cooked: a mesh set while
// inactive is cooked once the collider is active again.
void MeshCollider::SetSharedMesh(PPtr<Mesh> mesh)
{
    // m_CookedMeshID is recorded even when no shape results, so setting a mesh that already failed
    // does not cook it again.
    if (mesh == m_Mesh && (m_Shape || !mesh.GetInstanceID() || mesh.GetInstanceID() == m_CookedMeshID))
        return;
    m_Mesh = mesh;
    if (IsActive() && GetEnabled())
        Create(nullptr);
}

void MeshCollider::SetConvex(bool convex)
{
    m_Convex = convex;
    // Without a shape only the flag is stored, and the next Create reads it.
    if (m_Shape)
        Create(nullptr);
}

void MeshCollider::SetSmoothSphereCollisions(bool smooth)
{
    m_SmoothSphereCollisions = smooth;
    if (m_Shape)
        Create(nullptr);
}

void MeshCollider::ScaleChanged()
{
    Create(nullptr);
}

void MeshCollider::Create(Rigidbody* ignoreRigidbody)
{
    // The old shape must go before m_SharedKitMesh is set below, because its release depends on
    // the flag that belongs to its own kit mesh.
    if (m_Shape)
        Cleanup();
    Object* object = m_Mesh.Get();
    Mesh* mesh = object && object->IsDerivedFrom(Mesh::kClassID) ? static_cast<Mesh*>(object) : nullptr;
    if (!mesh || !GetPhysicsSDK())
    {
        m_CookedMeshID = 0;
        return;
    }
    m_CookedMeshID = mesh->GetInstanceID();
    if (mesh->GetVertexCount() == 0 || mesh->GetTotalIndexCount() == 0)
        return;
    Matrix4x4f world;
    const TransformScaleKind kind = GetTransform().GetLocalToWorldMatrixAndType(world);
    KitMesh* kitMesh = nullptr;
    // The shared kit mesh is cooked without scale, so a scaled transform needs its own. The flag
    // is set in both branches before CreateShape, which relies on it if the shape cannot be made.
    if ((kind & (kUniformScaleTransform | kNonUniformScaleTransform)) || IsSharedCollisionStale(*mesh))
    {
        m_SharedKitMesh = false;
        kitMesh = CookAndCreateMesh(*mesh, m_Convex, GetTransform().GetWorldScaleMatrix(), kind);
    }
    else
    {
        m_SharedKitMesh = true;
        kitMesh = m_Convex ? GetSharedConvexMesh(*mesh) : GetSharedTriangleMesh(*mesh);
    }
    if (!kitMesh)
        return;
    // If there was no old shape, Cleanup was not run above and the node may still be linked from
    // an earlier attempt.
    m_MeshUserNode.Unlink();
    mesh->AddObjectUser(m_MeshUserNode);
    CreateShape(kitMesh, ignoreRigidbody);
}

void MeshCollider::CreateShape(KitMesh* kitMesh, Rigidbody* ignoreRigidbody)
{
    KitShapeDesc desc;
    desc.type = m_Convex ? kKitShapeConvexMesh : kKitShapeTriangleMesh;
    desc.mesh = kitMesh;
    desc.meshFlags = m_SmoothSphereCollisions ? uint32_t(kKitMeshSmoothSphereCollisions) : 0u;
    FinishCreate(desc, true, ignoreRigidbody);
    // With no shape to hold it, a private kit mesh would have no owner, so it is released at once.
    if (!m_Shape)
    {
        ReleaseKitMesh(kitMesh);
        return;
    }
    if (!m_Convex && GetAttachedRigidbody())
        LogMessage("A non-convex MeshCollider on a Rigidbody moves with it but has no mass; make it convex to give "
                   "the body its shape's mass",
                   0, "Runtime/Dynamics/MeshCollider", __LINE__, kLogModeWarning, GetInstanceID());
}

void MeshCollider::ReleaseKitMesh(KitMesh* kitMesh)
{
    // A shared kit mesh may serve other colliders as well, so it is left alone.
    if (!m_SharedKitMesh && kitMesh)
        GetPhysicsSDK()->ReleaseMesh(kitMesh);
}

void MeshCollider::Cleanup()
{
    m_MeshUserNode.Unlink();
    if (!m_Shape)
        return;
    // The kit mesh is read from the shape while the shape still exists, and released only after
    // the shape that uses it is gone.
    KitMesh* kitMesh = GetPhysicsSDK()->GetShapeMesh(m_Shape);
    Collider::Cleanup();
    ReleaseKitMesh(kitMesh);
}

// A parent change moves the shape to another actor without cooking again.
void MeshCollider::ReCreate()
{
    if (!m_Shape)
        return;
    KitMesh* kitMesh = GetPhysicsSDK()->GetShapeMesh(m_Shape);
    // The base Cleanup is called by name, since this class's own would release a private kit mesh
    // and unlink the node. Both are still needed by the new shape.
    Collider::Cleanup();
    CreateShape(kitMesh, nullptr);
}
