#pragma once
// The navigation tests' fixture, built once per program through the mesh
// builder: 3 x 3 tiles for agents of radius 0.4 over a 20 x 20 floor, a wall
// at x 9-11, z 0-14, an island at x 14-18, z 15-19 (2 up) reached by a link
// from the floor, and an island at x 2-6, z 15-19 that nothing reaches.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/NavMesh/MeshQuery.h"
#include "Runtime/NavMesh/TiledNavMesh.h"
#include "Tools/NavMeshBuilder/NavMeshBuilder.h"

namespace NavMeshFixture
{
constexpr float kAgentRadius = 0.4f;
constexpr float kWallMinX = 9.0f, kWallMaxX = 11.0f, kWallMaxZ = 14.0f;
constexpr float kIslandHeight = 2.0f;
// On the linked island, and on the one nothing reaches.
inline constexpr float kLinkedIslandPoint[3] = {16.0f, kIslandHeight, 17.0f};
inline constexpr float kUnreachableIslandPoint[3] = {4.0f, kIslandHeight, 17.0f};
inline constexpr float kExtents[3] = {1.0f, 1.0f, 1.0f};

const NavMeshTileSet& Tiles();
// A fresh runtime mesh of the fixture's tiles.
bool BuildMesh(dtTiledNavMesh& mesh, const NavMeshTileSet& tiles = Tiles());
} // namespace NavMeshFixture

// A mesh and a query over it, with the default filter.
struct FixtureQuery
{
    FixtureQuery();
    dtPolyId Nearest(const float* point, float* onMesh = nullptr) const;

    dtTiledNavMesh mesh;
    dtMeshQuery query;
    dtAreaFilter filter;
};

// Every error logged on the main thread while it lives.
class ErrorCapture
{
public:
    ErrorCapture();
    ~ErrorCapture();
    const std::vector<std::string>& Errors() const { return m_Errors; }

private:
    static void Record(const char* message, const char* stackTrace, LogType type);
    std::vector<std::string> m_Errors;
};
