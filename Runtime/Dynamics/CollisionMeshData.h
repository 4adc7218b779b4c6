#pragma once
// A mesh's collision geometry for the physics: its welded positions and
// triangles, cooked into the kit's convex or triangle meshes. Unscaled
// colliders share the mesh's own cooked meshes, made on first use and kept
// until the mesh goes; scaled ones cook private copies with the scale
// baked in (a negative scale winds them the other way). Once the mesh's
// positions or indices change after its shared meshes were made, those are
// stale and colliders cook private copies. A mesh may ask to be cooked
// while it loads (its usage flags), so that no collider cooks it in the
// middle of play. Main thread only, except the load-time cooking.

#include <cstdint>
#include <vector>

#include "Runtime/Dynamics/PhysicsKit.h"
#include "math/Matrix4x4.h"
#include "math/TransformScaleKind.h"

class Mesh;

namespace Orvex
{
class MemoryStream;
}

// Positions and triangles (3 indices each) of every sub-mesh, strips as
// lists, welded; remap holds each source vertex's welded index. False for a
// mesh without vertices.
bool ExtractCollisionTriangles(const Mesh& mesh, std::vector<Vector3f>& positions, std::vector<uint16_t>& triangles,
                               std::vector<uint16_t>& remap);
// Merges exactly equal positions and renumbers the triangles; true when
// any were merged.
bool WeldVertices(std::vector<Vector3f>& positions, std::vector<uint16_t>& triangles, std::vector<uint16_t>& remap);
// Cooks the mesh with the matrix's scale (when the kind is scaled) into the
// stream; false when there is nothing to cook or the kit refuses it.
bool CookMesh(const Mesh& mesh, bool convex, const Matrix4x4f& scale, TransformScaleKind kind,
              Orvex::MemoryStream& stream);
// The kit mesh of a cooking, or null.
KitMesh* CookAndCreateMesh(const Mesh& mesh, bool convex, const Matrix4x4f& scale, TransformScaleKind kind);

// The mesh's shared kit meshes (cooked unscaled on first use; null when
// cooking fails, tried again next time).
KitMesh* GetSharedConvexMesh(Mesh& mesh);
KitMesh* GetSharedTriangleMesh(Mesh& mesh);
// The shared meshes no longer match the mesh.
bool IsSharedCollisionStale(Mesh& mesh);

// Load time, for a mesh whose usage flags ask for it: cooks the triangle
// and/or convex mesh into streams (on the loading thread for a mesh read
// there: it touches nothing but the mesh being loaded).
void PrecookStreams(Mesh& mesh);
// The mesh's after-load hook: filled slots become stale unless the mesh was
// just read from a file; after a load on the loading thread the cooked
// streams become the kit's meshes, so the level's colliders cook nothing.
void OnCollisionMeshAfterLoad(Mesh& mesh, int mode);
// Installs the release of a mesh's shared meshes with the mesh, and the two
// load hooks above.
void InstallCollisionMeshHooks();
