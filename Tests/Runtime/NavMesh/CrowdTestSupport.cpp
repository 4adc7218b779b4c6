/*
 * Builds the two small tile sets that the crowd tests walk on, and joins a mesh and a crowd so
 * that a test can place members, send them off and step the time. Each tile set is built on first
 * use and then shared read-only, while each CrowdOnMesh makes its own runtime mesh from it, so
 * link states and members stay within one test. A test constructs the world, adds members, passes
 * the returned index to MoveTo and then calls Update.
 */
#include "Tests/Runtime/NavMesh/CrowdTestSupport.h"

namespace CrowdFixture
{
const NavMeshTileSet& CorridorTiles()
{
    static const NavMeshTileSet s_Tiles = [] {
        NavMeshSourceGeometry geometry;
        geometry.AddQuad(0, 0, 10, 2, 0);
        NavMeshBuildSettings settings;
        settings.agentRadius = 0.2f;
        NavMeshTileSet tiles;
        BuildNavMeshTiles(geometry, {}, settings, tiles);
        return tiles;
    }();
    return s_Tiles;
}

const NavMeshTileSet& LinkTiles()
{
    static const NavMeshTileSet s_Tiles = [] {
        NavMeshSourceGeometry geometry;
        geometry.AddQuad(0, 0, 3, 4, 0);
        geometry.AddQuad(5, 0, 8, 4, 0);
        NavMeshLinkSource link;
        link.start = Vector3f(kLinkStart[0], kLinkStart[1], kLinkStart[2]);
        link.end = Vector3f(kLinkEnd[0], kLinkEnd[1], kLinkEnd[2]);
        NavMeshBuildSettings settings;
        settings.agentRadius = 0.2f;
        NavMeshTileSet tiles;
        BuildNavMeshTiles(geometry, {link}, settings, tiles);
        return tiles;
    }();
    return s_Tiles;
}
} // namespace CrowdFixture

CrowdOnMesh::CrowdOnMesh(const NavMeshTileSet& tiles, int capacity, float maxAgentRadius)
{
    NavMeshFixture::BuildMesh(mesh, tiles);
    // The crowd is set up on the address of the mesh, so the mesh has to be filled first.
    crowd.InitCrowd(capacity, maxAgentRadius, &mesh, 100);
}

int CrowdOnMesh::Add(const float* position, float radius, float speed, unsigned char flags)
{
    dtCrowdMemberParams params;
    params.radius = radius;
    params.queryRadius = radius;
    params.maxSpeed = speed;
    params.updateFlags = flags;
    return crowd.AddMember(position, params);
}

bool CrowdOnMesh::MoveTo(int index, const float* position)
{
    // If no polygon lies within the query extents the reference stays 0, which RequestMoveTarget
    // refuses, so MoveTo then returns false.
    dtPolyId ref = 0;
    float nearest[3];
    crowd.GetMeshQuery()->NearestPolygon(position, crowd.GetQueryExtents(), crowd.MemberFilter(Member(index)), &ref,
                                         nearest);
    return crowd.RequestMoveTarget(index, ref, nearest);
}

void CrowdOnMesh::Update(int count)
{
    for (int i = 0; i < count; ++i)
        crowd.UpdateCrowd(CrowdFixture::kDt, nullptr, nullptr);
}
