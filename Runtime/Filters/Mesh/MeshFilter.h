#pragma once
// Names the mesh of a game object and keeps the object's MeshRenderer
// drawing that same mesh: when the mesh is set, after a load, and when a
// component is added to the game object.

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/LodMesh.h"

class MeshFilter : public Orvex::Component
{
    ORVEX_DECLARE_OBJECT(MeshFilter, Component, 33)
public:
    MeshFilter(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    static void InitializeClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnAfterLoad(int mode) override;

    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    // Always hands the mesh on to the renderer.
    void SetSharedMesh(PPtr<Mesh> mesh);
    void SetSharedMesh(Mesh* mesh) { SetSharedMesh(PPtr<Mesh>(mesh)); }
    // Hands the mesh on only when the renderer draws another one.
    void AssignMeshToRenderer();

private:
    PPtr<Mesh> m_Mesh;
};
