#pragma once
// Small meshes for the crowd's tests, built once per program: a 10 x 2
// corridor, and two floors 3 apart joined by a link 3 long.

#include <vector>

#include "Runtime/NavMesh/Crowd.h"
#include "Tests/Runtime/NavMesh/NavMeshTestSupport.h"

namespace CrowdFixture
{
constexpr float kDt = 0.1f;
// The corridor runs along X from 0 to 10 at Z 0 to 2, built for agents of radius 0.2.
const NavMeshTileSet& CorridorTiles();
// Floor A at x 0-3 and floor B at x 5-8 (z 0-4 both), built for agents of
// radius 0.2; the only way between them is the link, 3 long in XZ.
const NavMeshTileSet& LinkTiles();
inline constexpr float kLinkStart[3] = {2.5f, 0.0f, 2.0f};
inline constexpr float kLinkEnd[3] = {5.5f, 0.0f, 2.0f};
} // namespace CrowdFixture

// A crowd on a fresh runtime mesh of the tiles.
struct CrowdOnMesh
{
    explicit CrowdOnMesh(const NavMeshTileSet& tiles, int capacity = 4, float maxAgentRadius = 0.5f);

    // A member of the radius and speed, placed at the point; its index.
    int Add(const float* position, float radius = 0.4f, float speed = 2.0f,
            unsigned char flags = kCrowdAllUpdateFlags);
    // A move request towards the mesh point nearest the position.
    bool MoveTo(int index, const float* position);
    void Update(int count = 1);
    dtCrowdMember& Member(int index) { return *crowd.CrowdMemberAt(index); }

    dtTiledNavMesh mesh;
    dtAgentCrowd crowd;
};
