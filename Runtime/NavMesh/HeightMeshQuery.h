#pragma once
// Ground heights for walkers. Navigation polygons are flat approximations;
// once installed on a mesh query, this answers every height on a ground
// polygon from two sources: the mesh's own detail triangles (the one nearest
// in height) and the height fields listed with the navigation mesh asset
// (the highest sample below the probe). Both are asked at a probe raised by
// 1.05 x the tiles' maximum climb, so a walker on a step finds the step.
//
// The kit has no hook for heights: they apply where the engine hands out
// heights (dtMeshQuery::PolyHeightAt and what calls it).

#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/NavMesh/NavMeshTypes.h"
#include "math/Vector3.h"

class dtMeshQuery;

class dtHeightQuery
{
public:
    virtual ~dtHeightQuery() = default;
    // The ground height at the position on a ground polygon; on failure the
    // height is the position's own Y.
    virtual dtResult HeightAt(dtPolyId ref, const float* position, float* height) const = 0;
};

// One height field placed in the world: its grid's origin and the height-field
// asset (HeightField, class 156) that holds its heightmap.
struct HeightmapInstance
{
    static const char* GetTypeString() { return "HeightmapInstance"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    Vector3f position;
    PPtr<Object> terrainData;
};

class HeightMeshQuery : public dtHeightQuery
{
public:
    // Both pointers are kept, not owned; the probe sits 1.05 x climb above
    // the asked position.
    void SetUp(const dtMeshQuery* meshQuery, const std::vector<HeightmapInstance>* heightmaps, float climb);

    dtResult HeightAt(dtPolyId ref, const float* position, float* height) const override;

private:
    bool DetailHeight(dtPolyId ref, const float* probe, float* height) const;
    bool HeightFieldHeight(const float* probe, float* height) const;

    const dtMeshQuery* m_MeshQuery = nullptr;
    const std::vector<HeightmapInstance>* m_Heightmaps = nullptr;
    float m_ProbeOffset = 0.0f;
};

// The height on an off-mesh link at a position: between its two end points,
// weighted by the 3D distance to each.
float OffMeshLinkHeight(const dtMeshTile& tile, const dtPoly& poly, const float* position);
