#pragma once
// A collider whose shape is made from a Mesh asset: a convex hull of its
// vertices or its triangles. Unscaled, it uses the mesh's shared cooked
// mesh; scaled (or once the shared one is stale) it cooks a private one,
// released with the shape. While it has a shape it is in the mesh's user
// list and drops the shape when the mesh goes. A triangle mesh on a body
// moves with it but carries no mass.

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Filters/Mesh/LodMesh.h"

class MeshCollider : public Collider
{
    ORVEX_DECLARE_OBJECT(MeshCollider, Collider, 64)
public:
    MeshCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode), m_MeshUserNode(this) {}
    ~MeshCollider() override;

    static void InitializeClass();

    void OnAfterLoad(int mode) override;
    void ResetDefaults() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    // Rebuilds when the mesh differs from the one held and the collider is
    // active and enabled.
    void SetSharedMesh(PPtr<Mesh> mesh);
    bool GetConvex() const { return m_Convex; }
    void SetConvex(bool convex);
    bool GetSmoothSphereCollisions() const { return m_SmoothSphereCollisions; }
    void SetSmoothSphereCollisions(bool smooth);
    // Whether the shape's kit mesh is the mesh's shared one.
    bool UsesSharedKitMesh() const { return m_SharedKitMesh; }

    void Create(Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    void Cleanup() override;
    void ReCreate() override;

private:
    void CreateShape(KitMesh* kitMesh, Rigidbody* ignoreRigidbody);
    void ReleaseKitMesh(KitMesh* kitMesh);

    bool m_SmoothSphereCollisions = false;
    bool m_Convex = false;
    PPtr<Mesh> m_Mesh;
    bool m_SharedKitMesh = false;
    int m_CookedMeshID = 0;
    MeshUserNode m_MeshUserNode;
};
