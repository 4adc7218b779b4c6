#pragma once
// Where a new particle is born and which way it leaves: in or on a sphere or
// hemisphere, in a cone, in a box, or on a mesh's vertices, edges or
// triangles. All draws come from the module's own generator.

#include <vector>

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"

enum ShapeKind
{
    kShapeSphere = 0,
    kShapeSphereShell = 1,
    kShapeHemisphere = 2,
    kShapeHemisphereShell = 3,
    kShapeCone = 4,
    kShapeBox = 5,
    kShapeMesh = 6,
};

class ShapeModule : public ParticleSystemModule
{
public:
    explicit ShapeModule(Object* owner) : ParticleSystemModule(true), m_MeshUser(owner) {}
    const char* GetName() const override { return "ShapeModule"; }
    static const char* GetTypeString() { return "ShapeModule"; }
    void CheckConsistency() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Resolves the mesh, follows it for change notices, builds the sampling
    // table, and seeds with the system's seed or a counter of its own.
    void Awake(const ParticleSystemCycleSettings& roState);
    void Start(const ModuleContext& c, const Matrix4x4f& emitMatrix, size_t fromIndex);
    // The mesh changed: the table is rebuilt.
    void DidModifyMesh();
    // The mesh is going away.
    void DidDeleteMesh();

    int32_t type = kShapeCone;
    float radius = 1.0f;
    float angle = 25.0f;
    float boxX = 1.0f, boxY = 1.0f, boxZ = 1.0f;
    int32_t placementMode = 0;
    PPtr<Mesh> m_Mesh;
    bool randomDirection = false;
    XorshiftRandom random;

private:
    struct Triangle
    {
        float area;
        UInt16 indices[3];
    };
    void BuildMeshTable();
    // Position, direction and vertex colour on the mesh; false without one.
    bool SampleMesh(const Vector3f& emitterScale, Vector3f& p, Vector3f& d, ColorRGBA32& color);

    Mesh* m_CachedMesh = nullptr;
    MeshUserNode m_MeshUser;
    std::vector<Triangle> m_Triangles;
    float m_TotalArea = 0.0f;
};
