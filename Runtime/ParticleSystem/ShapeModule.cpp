/*
 * Places newly emitted particles on or in a shape and points their velocity along it, keeping the
 * speed they arrive with. Mesh shapes draw on a table of triangles and areas that is built on
 * waking, rebuilt when the mesh changes and emptied when it is deleted. Positions and directions
 * use one random generator seeded on waking, so the number and order of draws decide the result
 * for a given seed.
 */
#include "Runtime/ParticleSystem/ShapeModule.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "math/MathUtils.h"

namespace
{
// Shared by all modules that have no seed of their own. The atomic increment gives each of them a
// different value even when they wake on different threads.
std::atomic<uint32_t> s_ShapeSeedCounter{4919};

Vector3f RandomUnitVector(XorshiftRandom& random)
{
    // A uniform z is right for a sphere because slices of equal height have equal surface area.
    // The max below keeps rounding from handing sqrt a negative number.
    const float z = 1.0f - 2.0f * ParticleRandomDraw(random);
    const float theta = random.Range(0.0f, kTwoPI);
    const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vector3f(std::cos(theta) * s, std::sin(theta) * s, z);
}

Vector3f RandomPointInBall(XorshiftRandom& random)
{
    const Vector3f unit = RandomUnitVector(random);
    // Volume grows with the cube of the radius, so the cube root spreads points evenly. A draw of
    // 0.125 gives radius 0.5, which encloses an eighth of the ball; without the root, points would
    // crowd the centre.
    return unit * std::pow(ParticleRandomDraw(random), 0.33333334f);
}

Vector2f RandomPointInDisc(XorshiftRandom& random)
{
    const float angle = random.Range(0.0f, kTwoPI);
    // The square root does the same for area: a draw of 0.75 gives 0.5, the radius holding a
    // quarter of the disc.
    const float scale = std::sqrt(1.0f - ParticleRandomDraw(random));
    return Vector2f(std::cos(angle) * scale, std::sin(angle) * scale);
}
} // namespace

void ShapeModule::CheckConsistency()
{
    // Must come first, as the branches below use type to decide which settings to limit. The first
    // comparison relies on the sphere and hemisphere kinds having the lowest values.
    type = std::clamp(type, 0, 6);
    if (type <= kShapeHemisphereShell)
        radius = std::max(radius, 0.01f);
    else if (type == kShapeCone)
    {
        angle = std::clamp(angle, 0.0f, 90.0f);
        radius = std::max(radius, 0.0f);
    }
    else if (type == kShapeBox)
    {
        boxX = std::max(boxX, 0.0f);
        boxY = std::max(boxY, 0.0f);
        boxZ = std::max(boxZ, 0.0f);
    }
    else
        placementMode = std::clamp(placementMode, 0, 2);
    // NaN survives max and clamp: it becomes the smallest allowed value.
    for (float* value : {&radius, &angle, &boxX, &boxY, &boxZ})
    {
        if (std::isnan(*value))
            *value = 0.0f;
    }
}

// Unlinks before relinking so that the module is registered only with the mesh it now caches. The
// table is built from the cached pointer and so must follow it. A nonzero seed restarts the same
// sequence at each call.
void ShapeModule::Awake(const ParticleSystemCycleSettings& roState)
{
    m_MeshUser.Unlink();
    m_CachedMesh = m_Mesh.Get();
    if (m_CachedMesh)
        m_CachedMesh->AddObjectUser(m_MeshUser);
    BuildMeshTable();
    random.SetSeed(roState.randomSeed != 0 ? roState.randomSeed : ++s_ShapeSeedCounter);
}

// The cached pointer stays valid, but the stored indices and areas describe the old geometry.
void ShapeModule::DidModifyMesh()
{
    BuildMeshTable();
}

// With the pointer cleared, SampleMesh returns false, and Start leaves new particles as they were.
void ShapeModule::DidDeleteMesh()
{
    m_CachedMesh = nullptr;
    m_MeshUser.Unlink();
    m_Triangles.clear();
    m_TotalArea = 0.0f;
}

// Only sub-mesh 0 is used. The table is emptied first, so an absent mesh leaves no old triangles
// behind.
void ShapeModule::BuildMeshTable()
{
    m_Triangles.clear();
    m_TotalArea = 0.0f;
    if (!m_CachedMesh || m_CachedMesh->GetSubMeshCount() == 0)
        return;
    Mesh::TemporaryIndices indices;
    m_CachedMesh->GetTriangles(indices, 0);
    const UInt32 vertexCount = m_CachedMesh->GetVertexCount();
    StrideIterator<Vector3f> positions = m_CachedMesh->GetVertexBegin();
    // Written as i + 2 < size so that an incomplete last triangle is ignored and an empty list
    // does not wrap round.
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        // SampleMesh reads vertices through these indices without checking them, so bad triangles
        // must be dropped here.
        if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount)
            continue;
        const Vector3f a = positions[indices[i]];
        const Vector3f b = positions[indices[i + 1]];
        const Vector3f c = positions[indices[i + 2]];
        Triangle triangle;
        // Half the parallelogram's area: legs of 3 and 4 at a right angle give 6.
        triangle.area = Magnitude(Cross(b - a, c - a)) * 0.5f;
        for (int k = 0; k < 3; ++k)
            triangle.indices[k] = static_cast<UInt16>(indices[i + k]);
        m_TotalArea += triangle.area;
        m_Triangles.push_back(triangle);
    }
    // Largest first, so the linear search in SampleMesh tends to stop early. The stable sort keeps
    // equal areas in mesh order, so the same seed picks the same triangles.
    std::stable_sort(m_Triangles.begin(), m_Triangles.end(),
                     [](const Triangle& a, const Triangle& b) { return a.area > b.area; });
}

// Placement 0 picks a vertex, 1 a point on a triangle's edge and 2 a point on its surface. On
// false the outputs are not written, so the caller must not use them.
bool ShapeModule::SampleMesh(const Vector3f& emitterScale, Vector3f& p, Vector3f& d, ColorRGBA32& color)
{
    Mesh* mesh = m_CachedMesh;
    if (!mesh || mesh->GetVertexCount() == 0)
        return false;
    const bool hasNormals = mesh->IsAvailable(kShaderChannelNormal);
    const bool hasColors = mesh->IsAvailable(kShaderChannelColor);
    if (placementMode == 0)
    {
        const int v = random.RangeInt(0, static_cast<int>(mesh->GetVertexCount()));
        p = Scale(mesh->GetVertexBegin()[v], emitterScale);
        d = hasNormals ? mesh->GetNormalBegin()[v] : Vector3f::zero;
        color = hasColors ? mesh->GetColorBegin()[v] : ColorRGBA32(255, 255, 255, 255);
        return true;
    }
    if (m_Triangles.empty())
        return false;
    // Chooses a triangle in proportion to its area. With areas 6, 3 and 1, a threshold of 7 passes
    // 6 and stops at 9, the second triangle. If rounding leaves the sum just short of the
    // threshold, the first and largest triangle stands.
    const float threshold = random.Range(0.0f, m_TotalArea);
    const Triangle* chosen = &m_Triangles.front();
    float sum = 0.0f;
    for (const Triangle& triangle : m_Triangles)
    {
        sum += triangle.area;
        if (sum >= threshold)
        {
            chosen = &triangle;
            break;
        }
    }
    float a = ParticleRandomDraw(random);
    float b = ParticleRandomDraw(random);
    // Folds the far half of the unit square back onto the triangle, which keeps the spread even
    // and c from going negative: 0.75 and 0.5 become 0.25 and 0.5, leaving c = 0.25.
    if (a + b > 1.0f)
    {
        a = 1.0f - a;
        b = 1.0f - b;
    }
    float c = 1.0f - a - b;
    if (placementMode == 1)
    {
        // Moves the point to an edge by dropping one corner and sharing its weight equally between
        // the other two, so the sum stays 1. Weights 0.2, 0.3, 0.5 without the first become 0,
        // 0.4, 0.6.
        const float wa = a, wb = b, wc = c;
        switch (random.RangeInt(0, 3))
        {
        case 0: a = 0, b = wb + wa / 2, c = wc + wa / 2; break;
        case 1: a = wa + wb / 2, b = 0, c = wc + wb / 2; break;
        default: a = wa + wc / 2, b = wb + wc / 2, c = 0; break;
        }
    }
    const float w[3] = {a, b, c};
    p = d = Vector3f::zero;
    ColorRGBAf blended(0, 0, 0, 0);
    for (int k = 0; k < 3; ++k)
    {
        const UInt16 index = chosen->indices[k];
        p += mesh->GetVertexBegin()[index] * w[k];
        if (hasNormals)
            d += mesh->GetNormalBegin()[index] * w[k];
        const ColorRGBAf vertexColor = hasColors ? ColorRGBAf(mesh->GetColorBegin()[index]) : ColorRGBAf(1, 1, 1, 1);
        blended = blended + vertexColor * w[k];
    }
    p = Scale(p, emitterScale);
    color = ColorRGBA32(blended);
    return true;
}

// Handles particles from fromIndex to the end. Each must already have a velocity, as its length is
// taken as the speed while its direction is discarded.
void ShapeModule::Start(const ModuleContext& c, const Matrix4x4f& emitMatrix, size_t fromIndex)
{
    ParticleSystemParticles& ps = c.ps;
    const size_t count = ps.GetParticleCount();
    const float coneAngle = angle / 360.0f * kTwoPI;
    for (size_t i = fromIndex; i < count; ++i)
    {
        Vector3f p, d;
        ColorRGBA32 meshColor(255, 255, 255, 255);
        switch (type)
        {
        case kShapeSphere:
        case kShapeHemisphere:
            p = RandomPointInBall(random) * radius;
            // Mirroring the lower half upwards keeps the spread even without drawing again.
            if (type == kShapeHemisphere)
                p.z = std::fabs(p.z);
            d = p;
            break;
        case kShapeSphereShell:
        case kShapeHemisphereShell:
            p = RandomUnitVector(random) * radius;
            if (type == kShapeHemisphereShell)
                p.z = std::fabs(p.z);
            d = p;
            break;
        case kShapeCone:
        {
            const Vector2f base = RandomPointInDisc(random);
            const Vector2f aim = RandomPointInDisc(random);
            p = Vector3f(radius * base.x, radius * base.y, 0.0f);
            // The second disc point tilts the direction independently of the starting point. At 30
            // degrees, an aim on the rim leans the full 30, one halfway out about 16, and a zero
            // cone angle gives straight +z.
            d = Vector3f(std::sin(coneAngle) * aim.x, std::sin(coneAngle) * aim.y, std::cos(coneAngle));
            break;
        }
        case kShapeBox:
        {
            // Separate variables fix the order of the draws; inside the constructor call the order
            // of evaluation would be unspecified.
            const float x = random.Range(-boxX * 0.5f, boxX * 0.5f);
            const float y = random.Range(-boxY * 0.5f, boxY * 0.5f);
            const float z = random.Range(-boxZ * 0.5f, boxZ * 0.5f);
            p = Vector3f(x, y, z);
            d = Vector3f(0, 0, 1);
            break;
        }
        default:
            // The continue moves on to the next particle, skipping everything after the switch, so
            // position, velocity and colour stay unchanged.
            if (!SampleMesh(c.state.emitterScale, p, d, meshColor))
                continue;
            break;
        }
        if (randomDirection)
            d = RandomUnitVector(random);
        // Without this, the length of d, such as the distance from a sphere's centre, would scale
        // the speed.
        d = NormalizeSafe(d);
        const float speed = Magnitude(ps.velocity[i]);
        ps.velocity[i] = emitMatrix.MultiplyVector3(d * speed);
        const Vector3f o = emitMatrix.MultiplyVector3(p);
        ps.position[i] = Scale(ps.position[i] + o, c.state.emitterScale);
        if (ps.usesRotationAxis)
        {
            // Wants an axis perpendicular to both the direction and z. For the unit d, a squared
            // length of 0.01 means within about 6 degrees of z, too close to be stable, so the
            // offset is tried next and then plain y. The result is normalised because
            // GenerateMeshCopies builds a quaternion from it.
            Vector3f axis = Cross(-d, Vector3f(0, 0, 1));
            if (SqrMagnitude(axis) <= 0.01f)
                axis = Cross(-o, Vector3f(0, 0, 1));
            if (SqrMagnitude(axis) <= 0.01f)
                axis = Vector3f(0, 1, 0);
            ps.rotationAxis[i] = NormalizeSafe(axis);
        }
        if (type == kShapeMesh)
        {
            ps.color[i] = TintColor(ps.color[i], meshColor);
        }
    }
}
