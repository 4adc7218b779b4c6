/*
 * Turns simulated particles into ready-to-draw vertices. Quads go through a table of per-mode
 * generators, each of which works out four view-space corners, picks the texture-sheet frames and
 * writes both together. Mesh copies take a separate path that transforms the vertices of a source
 * mesh into world space for each particle. There is no shared mutable state: each call reads its
 * parameters and arrays and writes forward from the given output pointer, so the caller must
 * provide room for the whole range.
 */
#include "Runtime/ParticleSystem/ParticleVertexGeneration.h"

#include <algorithm>
#include <cmath>

#include "math/Quaternion.h"

namespace
{
struct SheetRect
{
    float left, bottom;
};

struct SheetFrame
{
    // Both rectangles share one width and height. blend is the weight of next over current, at
    // least 0 and below 1.
    SheetRect current, next;
    float blend;
    float width, height;
};

// Frames run left to right from the top row, while v grows upwards, hence the subtraction from 1.
// In a 4 by 2 sheet, frame 5 is column 1, row 1, giving left 0.25 and bottom 1 - 0.5 - 0.5 = 0.
SheetRect FrameRect(uint32_t frame, int tilesX, float width, float height)
{
    const uint32_t column = frame % static_cast<uint32_t>(tilesX);
    const uint32_t row = frame / static_cast<uint32_t>(tilesX);
    return {width * static_cast<float>(column), 1.0f - height - static_cast<float>(row) * height};
}

// The sheet's constants for one call.
struct Sheet
{
    // Both tile counts must be at least 1: they are divisors here, and last would wrap round for
    // an empty sheet.
    explicit Sheet(const ParticleDrawParams& params)
        : tilesX(params.tilesX), tiles(static_cast<float>(params.tilesX) * static_cast<float>(params.tilesY)),
          last(static_cast<uint32_t>(params.tilesX) * static_cast<uint32_t>(params.tilesY) - 1),
          width(1.0f / static_cast<float>(params.tilesX)), height(1.0f / static_cast<float>(params.tilesY))
    {
    }
    int tilesX;
    float tiles;
    uint32_t last;
    float width, height;
};

// The frame position is clamped into the sheet: a NaN or out-of-range value
// would otherwise truncate to an arbitrary frame.
SheetFrame ComputeFrame(const Sheet& sheet, const ParticleRenderArrays& arrays, size_t i)
{
    // arrays.frames holds a fraction of the whole sheet, not a frame number. Without that array
    // every particle shows frame 0 with no blend.
    float position = arrays.frames ? sheet.tiles * arrays.frames[i] : 0.0f;
    // The negated comparison is deliberate: a NaN fails every comparison, so writing position < 0
    // would let it through to the integer cast.
    if (!(position >= 0.0f))
        position = 0.0f;
    if (position > sheet.tiles)
        position = sheet.tiles;
    // A fraction of 1 gives position == tiles, one past the end, so it is held at the last frame.
    // With 8 tiles, 0.7 gives position 5.6, so frame 5 with blend 0.6, and 1.0 gives frame 7 with
    // blend 0.
    const uint32_t frame = std::min(static_cast<uint32_t>(position), sheet.last);
    SheetFrame out;
    out.width = sheet.width;
    out.height = sheet.height;
    out.blend = position - std::floor(position);
    out.current = FrameRect(frame, sheet.tilesX, out.width, out.height);
    out.next = FrameRect(frame + 1, sheet.tilesX, out.width, out.height);
    return out;
}

// Largest quad size allowed at a view-space depth. The camera looks down negative z, so the minus
// sign makes the perspective limit positive in front of it. With a far plane 200 wide at distance
// 100 and maxParticleSize 0.5, the limit at depth -10 is 100 / 100 * 10 = 10, half the view's
// width there. An orthographic view has the same width at each depth, so depth is ignored.
float SizeLimit(const ParticleDrawParams& params, float depth)
{
    const float atFarPlane = params.farPlaneWidth * params.maxParticleSize;
    return params.orthographic ? atFarPlane : -(atFarPlane / params.farPlaneDistance) * depth;
}

// Corner order 0 top left, 1 top right, 2 bottom right, 3 bottom left.
void WriteQuad(ParticleVertex* v, const Vector3f (&corners)[4], ColorRGBA32 color, const SheetFrame& f)
{
    const float left[4] = {0.0f, f.width, f.width, 0.0f};
    const float up[4] = {f.height, f.height, 0.0f, 0.0f};
    for (int c = 0; c < 4; ++c)
    {
        v[c].position = corners[c];
        v[c].normal = Vector3f(0.0f, 0.0f, 1.0f);
        v[c].color = color;
        v[c].uv = Vector2f(f.current.left + left[c], f.current.bottom + up[c]);
        v[c].tangent = Vector4f{f.next.left + left[c], f.next.bottom + up[c], f.blend, 0.0f};
    }
}

// Expects p in view space, so offsets in x and y alone keep the quad facing the camera. At
// rotation 0 corner 0 is (-half, +half); at a quarter turn it moves to (+half, +half), so positive
// angles turn clockwise on screen.
void Billboard(const ParticleDrawParams& params, const Vector3f& p, float size, float rotation, Vector3f (&out)[4])
{
    const float half = 0.5f * std::min(SizeLimit(params, p.z), size);
    const float c = half * std::cos(rotation);
    const float s = half * std::sin(rotation);
    out[0] = Vector3f(p.x - c + s, p.y + c + s, p.z);
    out[1] = Vector3f(p.x + c + s, p.y + c - s, p.z);
    out[2] = Vector3f(p.x + c - s, p.y - c - s, p.z);
    out[3] = Vector3f(p.x - c - s, p.y - c + s, p.z);
}

// Builds a streak from the particle back along its velocity relative to the camera. The particle's
// rotation has no effect here. The texture's left edge lies at the head and its right edge at the
// tail.
void Stretched(const ParticleDrawParams& params, const ParticleSystemParticles& ps, size_t i, float size,
               Vector3f (&out)[4])
{
    const Vector3f world = params.particleToWorld.MultiplyPoint3(ps.position[i]);
    const Vector3f velocity = params.particleToWorld.MultiplyVector3(ps.velocity[i] + ps.animatedVelocity[i]) -
                              params.cameraVelocity * params.cameraVelocityScale;
    const float speedSquared = SqrMagnitude(velocity);
    // velocity * k has length speed * velocityScale + lengthScale * size. With speed 4, size 0.5
    // and scales 0.1 and 2, k is 0.35 and the streak 1.4 long. Near zero speed the division would
    // blow up, so k is 0 and the quad shrinks to a point.
    const float k = speedSquared > 1e-5f ? params.velocityScale + params.lengthScale * size / std::sqrt(speedSquared)
                                         : 0.0f;
    const Vector3f head = params.viewMatrix.MultiplyPoint3(world);
    const Vector3f tail = params.viewMatrix.MultiplyPoint3(world - velocity * k);
    const float half = 0.5f * std::min(SizeLimit(params, tail.z), size);
    // The eye is the view-space origin, so this cross product is perpendicular to both the line of
    // sight and the streak, which turns the width towards the viewer. Only x and y are used, to
    // keep the width parallel to the screen. It vanishes when the streak points straight at the
    // eye, and the zero side avoids dividing by 0.
    const Vector3f across = Cross(head, head - tail);
    const float length = std::sqrt(across.x * across.x + across.y * across.y);
    const Vector3f side =
        length > 0.0f ? Vector3f(across.x / length * half, across.y / length * half, 0.0f) : Vector3f::zero;
    out[0] = head + side;
    out[1] = tail + side;
    out[2] = tail - side;
    out[3] = head - side;
}

// Horizontal and vertical quads: world corners from the centre along two axes.
void Flat(const ParticleDrawParams& params, const Vector3f& centre, float size, float rotation, const Vector3f& a,
          const Vector3f& b, Vector3f (&out)[4])
{
    // The size limit needs view depth although the corners are built in world space, so the centre
    // is transformed once just for its z.
    const float depth = params.viewMatrix.MultiplyPoint3(centre).z;
    const float half = 0.5f * std::min(SizeLimit(params, depth), size);
    const float c = half * std::cos(rotation);
    const float s = half * std::sin(rotation);
    // One offset taken through four quarter turns in the plane of a and b, so half is the distance
    // from centre to corner. At rotation 0 the corners lie at +a, +b, -a and -b times half.
    const Vector3f world[4] = {centre + a * c + b * s, centre - a * s + b * c, centre - a * c - b * s,
                               centre + a * s - b * c};
    for (int k = 0; k < 4; ++k)
        out[k] = params.viewMatrix.MultiplyPoint3(world[k]);
}

// The cross product with world up has no y component, so the axis is horizontal. When the view
// vector is nearly parallel to up there is no usable direction; the zero axis then flattens
// vertical quads to a line with no area.
Vector3f VerticalAxis(const Matrix4x4f& view)
{
    const Vector3f axis = Cross(Vector3f(0.0f, 1.0f, 0.0f), Vector3f(view[8], view[9], view[10]));
    const float length = Magnitude(axis);
    return length > 1e-5f ? axis / length : Vector3f::zero;
}
} // namespace

namespace
{
// One loop per mode, so the mode is not decided per particle.
template <int Mode>
void GenerateQuadsInMode(const ParticleDrawParams& params, const ParticleSystemParticles& ps,
                         const ParticleRenderArrays& arrays, size_t first, size_t count, ParticleVertex* out)
{
    const Sheet sheet(params);
    const Vector3f verticalAxis = VerticalAxis(params.viewMatrix);
    // Horizontal quads: a = -x with b = +z gives corner 0 at (-c, 0, s).
    const Vector3f minusX(-1.0f, 0.0f, 0.0f), plusZ(0.0f, 0.0f, 1.0f), up(0.0f, 1.0f, 0.0f);
    // Joins both transforms once per call so that a billboard costs one point transform. The other
    // modes need the world-space position and do not use it.
    Matrix4x4f particleToView;
    MultiplyMatrices3x4(params.viewMatrix, params.particleToWorld, particleToView);
    Vector3f corners[4];
    for (size_t i = first; i < first + count; ++i, out += 4)
    {
        const float size = arrays.sizes[i];
        const float rotation = ps.rotation[i];
        if constexpr (Mode == 1)
            Stretched(params, ps, i, size, corners);
        else if constexpr (Mode == 2)
            Flat(params, params.particleToWorld.MultiplyPoint3(ps.position[i]), size, rotation, minusX, plusZ,
                 corners);
        else if constexpr (Mode == 3)
            Flat(params, params.particleToWorld.MultiplyPoint3(ps.position[i]), size, rotation, verticalAxis, up,
                 corners);
        else
            Billboard(params, particleToView.MultiplyPoint3(ps.position[i]), size, rotation, corners);
        WriteQuad(out, corners, arrays.colors[i], ComputeFrame(sheet, arrays, i));
    }
}

using QuadGenerator = void (*)(const ParticleDrawParams&, const ParticleSystemParticles&, const ParticleRenderArrays&,
                               size_t, size_t, ParticleVertex*);
// Unknown modes draw billboards.
constexpr QuadGenerator kQuadGenerators[] = {&GenerateQuadsInMode<0>, &GenerateQuadsInMode<1>,
                                             &GenerateQuadsInMode<2>, &GenerateQuadsInMode<3>};
} // namespace

void GenerateQuads(const ParticleDrawParams& params, const ParticleSystemParticles& ps,
                   const ParticleRenderArrays& arrays, size_t first, size_t count, ParticleVertex* out)
{
    // The range check also bounds the table index, so a new mode needs both a table entry and a
    // higher limit here.
    const int mode = params.renderMode >= 0 && params.renderMode <= 3 ? params.renderMode : 0;
    kQuadGenerators[mode](params, ps, arrays, first, count, out);
}

// Copies are packed back to back, as out advances through both loops. The quaternion is built from
// half the angle and a rotation axis that must have unit length, or the rotation would distort the
// mesh.
void GenerateMeshCopies(const ParticleDrawParams& params, const ParticleSystemParticles& ps,
                        const ParticleRenderArrays& arrays, size_t first, size_t count,
                        const ParticleMeshSource& mesh, ParticleVertex* out)
{
    // Tangents are written only if the mesh has normals as well; otherwise they are zero.
    const bool hasTangents = mesh.hasTangents && mesh.hasNormals;
    for (size_t i = first; i < first + count; ++i)
    {
        const Vector3f axis = ps.usesRotationAxis ? ps.rotationAxis[i] : Vector3f(0.0f, 1.0f, 0.0f);
        const float halfAngle = 0.5f * ps.rotation[i];
        const float sine = std::sin(halfAngle);
        const Quaternionf q(axis.x * sine, axis.y * sine, axis.z * sine, std::cos(halfAngle));
        const float size = arrays.sizes[i];
        // Two matrices, because positions take the particle's size while normals and tangents must
        // not be lengthened by it. Any scale in particleToWorld still reaches both.
        Matrix4x4f scaled, turned;
        MultiplyMatrices3x4(params.particleToWorld,
                            Matrix4x4f::MakeTRS(ps.position[i], q, Vector3f(size, size, size)), scaled);
        MultiplyMatrices3x4(params.particleToWorld, Matrix4x4f::MakeTR(ps.position[i], q), turned);
        const ColorRGBA32 tint = arrays.colors[i];
        for (uint32_t v = 0; v < mesh.vertexCount; ++v, ++out)
        {
            out->position = scaled.MultiplyPoint3(mesh.positions[v]);
            out->normal = mesh.hasNormals ? turned.MultiplyVector3(mesh.normals[v]) : Vector3f::zero;
            ColorRGBA32 color = tint;
            if (mesh.hasColors)
            {
                const ColorRGBA32 c = mesh.colors[v];
                // The product is computed as int, so it cannot overflow a byte before the
                // division. 255 leaves the tint unchanged, and 200 with 128 gives 25600 / 255 =
                // 100, rounded down.
                color.r = static_cast<uint8_t>(tint.r * c.r / 255);
                color.g = static_cast<uint8_t>(tint.g * c.g / 255);
                color.b = static_cast<uint8_t>(tint.b * c.b / 255);
                color.a = static_cast<uint8_t>(tint.a * c.a / 255);
            }
            out->color = color;
            out->uv = mesh.uvs[v];
            if (hasTangents)
            {
                const Vector4f t = mesh.tangents[v];
                const Vector3f turnedTangent = turned.MultiplyVector3(Vector3f(t.x, t.y, t.z));
                // w is not part of the direction, so it passes through unturned.
                out->tangent = Vector4f{turnedTangent.x, turnedTangent.y, turnedTangent.z, t.w};
            }
            else
                out->tangent = Vector4f{};
        }
    }
}
