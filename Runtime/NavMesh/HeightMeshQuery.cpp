/*
 * Finds the ground height under a point by asking two sources, the navmesh detail triangles of a
 * given polygon and the terrain heightmaps, and keeping the answer nearer to a probe raised above
 * the point. HeightAt builds the probe and hands it to DetailHeight and HeightFieldHeight, which
 * report separately whether they found anything. Both read pointers stored by SetUp and treat a
 * null one as no result. Polygons that are off-mesh connections have their height blended between
 * two endpoints instead.
 */
#include "Runtime/NavMesh/HeightMeshQuery.h"

#include <DetourCommon.h>

#include <cmath>
#include <limits>

#include "Runtime/NavMesh/MeshQuery.h"
#include "Runtime/NavMesh/TiledNavMesh.h"
#include "Runtime/Terrain/HeightField.h"

namespace
{
constexpr float kTriangleTolerance = 1e-4f;

// The height of p over triangle (a, b, c) when p lies inside it in XZ.
bool TriangleHeight(const float* p, const float* a, const float* b, const float* c, float* height)
{
    const float e0[2] = {c[0] - a[0], c[2] - a[2]};
    const float e1[2] = {b[0] - a[0], b[2] - a[2]};
    const float e2[2] = {p[0] - a[0], p[2] - a[2]};
    const float d00 = e0[0] * e0[0] + e0[1] * e0[1];
    const float d01 = e0[0] * e1[0] + e0[1] * e1[1];
    const float d02 = e0[0] * e2[0] + e0[1] * e2[1];
    const float d11 = e1[0] * e1[0] + e1[1] * e1[1];
    const float d12 = e1[0] * e2[0] + e1[1] * e2[1];
    const float denominator = d00 * d11 - d01 * d01;
    // Zero means the corners are collinear in XZ, as in a vertical triangle, so no unique weights
    // exist and the division below would fail.
    if (denominator == 0.0f)
        return false;
    const float inverse = 1.0f / denominator;
    const float u = (d11 * d02 - d01 * d12) * inverse;
    const float w = (d00 * d12 - d01 * d02) * inverse;
    // The tolerance lets a point on an edge shared by two triangles survive rounding instead of
    // being rejected by both.
    if (u < -kTriangleTolerance || w < -kTriangleTolerance || u + w > 1.0f + kTriangleTolerance)
        return false;
    *height = a[1] + (c[1] - a[1]) * u + (b[1] - a[1]) * w;
    return true;
}

const float* DetailVertex(const dtMeshTile& tile, const dtPoly& poly, const dtPolyDetail& detail, unsigned char index)
{
    // Indices below vertCount name the polygon's own corners; higher ones continue into the tile's
    // extra detail vertices. With vertCount 5 and vertBase 20, index 7 reads detail vertex 22.
    if (index < poly.vertCount)
        return &tile.verts[poly.verts[index] * 3];
    return &tile.detailVerts[(detail.vertBase + (index - poly.vertCount)) * 3];
}
} // namespace

// Weights the endpoint heights by 3D distance, so the result stays between them even when position
// is off the segment. Heights 2 and 6 at distances 1 and 3 give 2 + 4 * 1 / 4 = 3. The zero-sum
// case covers both endpoints coinciding with position.
float OffMeshLinkHeight(const dtMeshTile& tile, const dtPoly& poly, const float* position)
{
    const float* a = &tile.verts[poly.verts[0] * 3];
    const float* b = &tile.verts[poly.verts[1] * 3];
    const float da = dtVdist(position, a);
    const float db = dtVdist(position, b);
    return da + db > 0.0f ? a[1] + (b[1] - a[1]) * da / (da + db) : a[1];
}

// The pointers are kept, not copied, so both objects must outlive their use here.
void HeightMeshQuery::SetUp(const dtMeshQuery* meshQuery, const std::vector<HeightmapInstance>* heightmaps,
                            float climb)
{
    m_MeshQuery = meshQuery;
    m_Heightmaps = heightmaps;
    m_ProbeOffset = 1.05f * climb;
}

// On failure height still receives the input Y, so callers must check the result to tell a found
// height from the fallback.
dtResult HeightMeshQuery::HeightAt(dtPolyId ref, const float* position, float* height) const
{
    // A probe that is no point passes every inside test as NaN.
    if (!IsFinitePoint(position))
    {
        *height = position[1];
        return DT_FAILURE;
    }
    const float probe[3] = {position[0], position[1] + m_ProbeOffset, position[2]};
    float detailHeight = probe[1];
    float fieldHeight = probe[1];
    const bool detailFound = DetailHeight(ref, probe, &detailHeight);
    const bool fieldFound = HeightFieldHeight(probe, &fieldHeight);
    if (!detailFound && !fieldFound)
    {
        *height = position[1];
        return DT_FAILURE;
    }
    // Distances are measured from the raised probe, not from position. With an offset of 0.42 and
    // Y 10, the probe is 10.42, so terrain at 10.3 beats detail at 10.0. A tie goes to the
    // terrain.
    if (detailFound && fieldFound)
        *height = std::fabs(detailHeight - probe[1]) < std::fabs(fieldHeight - probe[1]) ? detailHeight : fieldHeight;
    else
        *height = detailFound ? detailHeight : fieldHeight;
    return DT_SUCCESS;
}

bool HeightMeshQuery::DetailHeight(dtPolyId ref, const float* probe, float* height) const
{
    const dtTiledNavMesh* mesh = m_MeshQuery ? m_MeshQuery->GetMesh() : nullptr;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (!mesh || dtStatusFailed(mesh->ResolvePolyId(ref, &tile, &poly)))
        return false;
    if (poly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION)
    {
        *height = OffMeshLinkHeight(*tile, *poly, probe);
        return true;
    }
    // detailMeshes is indexed in parallel with polys, so the polygon's offset in its array finds
    // its detail record.
    const unsigned int polyIndex = static_cast<unsigned int>(poly - tile->polys);
    const dtPolyDetail& detail = tile->detailMeshes[polyIndex];
    float bestDistance = std::numeric_limits<float>::infinity();
    bool found = false;
    for (int i = 0; i < detail.triCount; ++i)
    {
        // Triangles are stored four bytes apart; the first three are the vertex indices used here.
        const unsigned char* triangle = &tile->detailTris[(detail.triBase + i) * 4];
        float candidate = 0.0f;
        if (!TriangleHeight(probe, DetailVertex(*tile, *poly, detail, triangle[0]),
                            DetailVertex(*tile, *poly, detail, triangle[1]),
                            DetailVertex(*tile, *poly, detail, triangle[2]), &candidate))
            continue;
        // Where triangles overlap in XZ, the one vertically closest to the probe wins, whether
        // above or below it.
        const float distance = std::fabs(candidate - probe[1]);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            *height = candidate;
            found = true;
        }
    }
    return found;
}

bool HeightMeshQuery::HeightFieldHeight(const float* probe, float* height) const
{
    if (!m_Heightmaps)
        return false;
    float best = -std::numeric_limits<float>::infinity();
    bool found = false;
    for (const HeightmapInstance& instance : *m_Heightmaps)
    {
        const Object* asset = instance.terrainData.Get();
        // The class check must precede the static_cast below, since the asset may be of another
        // type.
        if (!asset || !asset->IsDerivedFrom(HeightField::kClassID))
            continue;
        const Heightmap* heightmap = &static_cast<const HeightField*>(asset)->GetHeightmap();
        if (heightmap->IsEmpty())
            continue;
        const Vector3f& scale = heightmap->GetScale();
        // N samples span N - 1 intervals, so 513 samples at scale 2 cover 1024 units, and a probe
        // 256 units from the instance's position gets u = 0.25.
        const float u = (probe[0] - instance.position.x) / ((heightmap->GetResolutionX() - 1) * scale.x);
        const float v = (probe[2] - instance.position.z) / ((heightmap->GetResolutionZ() - 1) * scale.z);
        // A grid under two samples wide, a zero scale or a bad probe gives
        // no finite coordinates; those would read outside the samples.
        if (!std::isfinite(u) || !std::isfinite(v) || u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f)
            continue;
        const float sample = instance.position.y + heightmap->GetInterpolatedHeight(u, v);
        // Terrain at or above the probe is ignored, and the highest surface below it wins among
        // overlapping heightmaps.
        if (sample < probe[1] && sample > best)
        {
            best = sample;
            found = true;
        }
    }
    if (found)
        *height = best;
    return found;
}
