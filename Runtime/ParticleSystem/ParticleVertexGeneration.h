#pragma once
// The vertices of drawn particles: one quad per particle for the billboard,
// stretched, horizontal and vertical modes (in view space, drawn with an
// identity view matrix), one copy of a mesh per particle for the mesh mode
// (in world space). Pure functions over particle ranges, so disjoint ranges
// of one chunk can be written by several jobs at once.

#include <cstdint>

#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"
#include "math/Matrix4x4.h"
#include "math/Vector2.h"
#include "math/Vector4.h"

// Position, normal, colour, first UV and tangent: channel mask 47. For quads
// the tangent holds the next sheet frame's UV, the blend towards it, and 0.
struct ParticleVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    Vector2f uv;
    Vector4f tangent;
};
static_assert(sizeof(ParticleVertex) == 52, "the dynamic buffer's stride for channel mask 47");
constexpr uint32_t kParticleVertexChannels = 47;

// What one draw's vertex generation reads besides the particles.
struct ParticleDrawParams
{
    Matrix4x4f viewMatrix;
    // Identity for a system simulating in world space.
    Matrix4x4f particleToWorld;
    Vector3f cameraVelocity = Vector3f::zero;
    int renderMode = 0;
    int tilesX = 1;
    int tilesY = 1;
    float maxParticleSize = 0.5f;
    float cameraVelocityScale = 0.0f;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
    // Width of the camera's view at its far plane, and that plane's distance.
    float farPlaneWidth = 1.0f;
    float farPlaneDistance = 1.0f;
    bool orthographic = false;
};

// One sub-mesh's vertices as the mesh mode copies them.
struct ParticleMeshSource
{
    StrideIterator<Vector3f> positions;
    StrideIterator<Vector3f> normals;
    StrideIterator<Vector4f> tangents;
    StrideIterator<ColorRGBA32> colors;
    StrideIterator<Vector2f> uvs;
    uint32_t vertexCount = 0;
    bool hasNormals = false;
    bool hasTangents = false;
    bool hasColors = false;
};

// Writes 4 * count vertices for particles [first, first + count) at out,
// which points at the first particle's vertices.
void GenerateQuads(const ParticleDrawParams& params, const ParticleSystemParticles& ps,
                   const ParticleRenderArrays& arrays, size_t first, size_t count, ParticleVertex* out);
// Writes mesh.vertexCount * count vertices (mode 4).
void GenerateMeshCopies(const ParticleDrawParams& params, const ParticleSystemParticles& ps,
                        const ParticleRenderArrays& arrays, size_t first, size_t count,
                        const ParticleMeshSource& mesh, ParticleVertex* out);
