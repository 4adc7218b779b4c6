/*
 * Turns the particles held by the emitter on the same game object into camera-space quads and
 * draws them. UpdateRenderer marks the bounds dirty while there are particles, and
 * UpdateTransformInfo then rebuilds them from the emitter's ParticleSetInfo. Render gathers the
 * camera, transform and material settings into a LegacyQuadParams, sorts if the mode asks for it,
 * and has GenerateLegacyQuads write the vertices. The tile table is derived data: BuildUVFrames
 * must run again after the sheet settings change, because Render reads the table as it stands. The
 * emitter owns the particle array, so sorting here reorders the emitter's own data.
 */
#include "Runtime/Filters/Particles/ParticleRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "math/Geometry.h"
#include "math/Quaternion.h"

ORVEX_IMPLEMENT_OBJECT(ParticleRenderer)

namespace
{
constexpr uint32_t kLegacyVertexChannels = 15;
constexpr int kQuadTopology = 2;
constexpr int64_t kMaxTiles = 65536;
// Half the diagonal of a unit square: a square of size 2 reaches 1.414 from its centre when
// rotated.
constexpr float kHalfDiagonal = 0.70710677f;

// The four corners for (u, w) = (-h, +h), (+h, +h), (+h, -h), (-h, -h).
constexpr float kCornerU[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
constexpr float kCornerW[4] = {1.0f, 1.0f, -1.0f, -1.0f};

// Largest quad size allowed at camera-space depth z, which is negative in front of the camera. A
// perspective camera gives a negative scale, so the limit grows with distance: scale -0.5 at z =
// -10 allows 5. An orthographic one has scale 0 and the same limit everywhere.
float Limit(const LegacyQuadParams& params, float z)
{
    return z * params.sizeLimitScale + params.sizeLimitOffset;
}

// The result multiplies the velocity, so the streak is velocityScale * speed + lengthScale * size
// long. Speed 4, size 0.5, lengthScale 2 and velocityScale 0.1 give 0.1 + 1 / 4 = 0.35, a streak
// of 1.4. Almost motionless particles get 0, which keeps the division away from a zero speed.
float StretchFactor(const LegacyQuadParams& params, const Vector3f& v, float size)
{
    const float speed2 = SqrMagnitude(v);
    return speed2 > 0.00001f ? params.velocityScale + params.lengthScale * size / std::sqrt(speed2) : 0.0f;
}

void WriteCorners(LegacyParticleVertex* out, const Vector3f (&corners)[4], ColorRGBA32 color)
{
    for (int c = 0; c < 4; ++c)
    {
        out[c].position = corners[c];
        // The corners are in camera space already, where +z points back at the viewer.
        out[c].normal = Vector3f(0.0f, 0.0f, 1.0f);
        out[c].color = color;
    }
}

void WriteTexCoords(const LegacyQuadParams& params, const Particle& p, LegacyParticleVertex* out)
{
    // An empty tile table stands for the whole texture; BuildUVFrames leaves it empty for a 1 x 1
    // sheet.
    if (params.tileCount == 0)
    {
        out[0].u = 0.0f, out[0].v = 1.0f;
        out[1].u = 1.0f, out[1].v = 1.0f;
        out[2].u = 1.0f, out[2].v = 0.0f;
        out[3].u = 0.0f, out[3].v = 0.0f;
        return;
    }
    // Share of life left. A startEnergy of 0 can give NaN or infinity here, so the next line
    // forces the value into 0 to 1 before it reaches an integer conversion.
    float t = p.energy / p.startEnergy;
    t = t > 0.0f ? std::min(t, 1.0f) : 0.0f; // NaN too
    const float frame = static_cast<float>(params.frames) * (1.0f - t);
    // The modulo repeats the sheet for each cycle and keeps the index inside the table at the end
    // of life. With 4 tiles, 8 frames and t = 0.25, frame 6 picks tile 2; at t = 0 frame 8 wraps
    // to tile 0.
    const uint32_t index = static_cast<uint32_t>(frame) % static_cast<uint32_t>(params.tileCount);
    const Rectf& r = params.tiles[index];
    out[0].u = r.x, out[0].v = r.y + r.height;
    out[1].u = r.x + r.width, out[1].v = r.y + r.height;
    out[2].u = r.x + r.width, out[2].v = r.y;
    out[3].u = r.x, out[3].v = r.y;
}
} // namespace

// The caller must provide room for 4 * particles.size() vertices. Render never passes the sorted
// or vertical modes: it turns them into billboard and horizontal, with the sort and the axes
// handled beforehand.
void GenerateLegacyQuads(const LegacyQuadParams& params, const ParticleArray& particles, LegacyParticleVertex* out)
{
    const Matrix4x4f& m = params.modelView;
    for (const Particle& p : particles)
    {
        Vector3f corners[4];
        const Vector3f P = m.MultiplyPoint3(p.position);
        switch (params.mode)
        {
        // The quad runs from the particle to a point ahead of it along its velocity relative to
        // the camera. Its width is laid at right angles to that line as seen on the screen, so
        // only x and y count.
        case kLegacyForwardStretch: {
            const Vector3f v = p.velocity - params.cameraVelocity * params.cameraVelocityScale;
            const float k = StretchFactor(params, v, p.size);
            const Vector3f F = m.MultiplyPoint3(p.position + v * k);
            float ex = F.x - P.x, ey = F.y - P.y;
            float e2 = ex * ex + ey * ey;
            // Written as a negated test so that NaN is caught too. A streak with no length on
            // screen gets an arbitrary direction along x, which avoids dividing by zero below.
            if (!(e2 >= 0.00001f))
                ex = 1.0f, ey = 0.0f, e2 = 1.0f;
            const float length = std::sqrt(e2);
            const float h = std::min(p.size, Limit(params, F.z)) * 0.5f;
            const Vector3f o(-ey / length * h, ex / length * h, 0.0f);
            corners[0] = P + o, corners[1] = F + o, corners[2] = F - o, corners[3] = P - o;
            break;
        }
        // The streak trails behind the particle, from P to the tail T. The width follows the cross
        // product of P, the line from the eye, and the streak, which turns the ribbon towards the
        // camera; only its x and y are used.
        case kLegacyStretched: {
            const Vector3f v = p.velocity - params.cameraVelocity * params.cameraVelocityScale;
            const float k = StretchFactor(params, v, p.size);
            const Vector3f T = m.MultiplyPoint3(p.position - v * k);
            const float h = std::min(p.size, Limit(params, T.z)) * 0.5f;
            const Vector3f d = P - T;
            float ox = P.y * d.z - P.z * d.y, oy = P.z * d.x - P.x * d.z;
            const float length = std::sqrt(ox * ox + oy * oy);
            // The cross product vanishes when the streak has no length or points straight at the
            // eye. The width is then 0 and the quad has no area.
            if (length > 0.0f)
                ox = ox / length * h, oy = oy / length * h;
            else
                ox = oy = 0.0f;
            const Vector3f o(ox, oy, 0.0f);
            corners[0] = P + o, corners[1] = T + o, corners[2] = T - o, corners[3] = P - o;
            break;
        }
        case kLegacyHorizontal:
        case kLegacyVertical: {
            // These quads are not parallel to the screen, so the limit is read at the farthest
            // depth a corner could reach, half a diagonal behind the centre.
            const float h = std::min(p.size, Limit(params, P.z - kHalfDiagonal * p.size)) * 0.5f;
            const float c = std::cos(p.rotation), s = std::sin(p.rotation);
            for (int i = 0; i < 4; ++i)
            {
                const float u = kCornerU[i] * h, w = kCornerW[i] * h;
                // The corner is built in the particles' own space along the two axes and only then
                // taken to camera space, so the quad keeps its orientation when the camera turns.
                corners[i] =
                    m.MultiplyPoint3(p.position + params.axisA * (u * c + w * s) + params.axisB * (w * c - u * s));
            }
            break;
        }
        default: { // billboards, sorted or not
            const float h = std::min(p.size, Limit(params, P.z)) * 0.5f;
            const float c = std::cos(p.rotation), s = std::sin(p.rotation);
            for (int i = 0; i < 4; ++i)
            {
                const float u = kCornerU[i] * h, w = kCornerW[i] * h;
                // Added after the transform, so the quad always faces the screen. Positive
                // rotation turns clockwise: at 90 degrees the offset (1, 0) becomes (0, -1).
                corners[i] = P + Vector3f(u * c + w * s, w * c - u * s, 0.0f);
            }
            break;
        }
        }
        WriteCorners(out, corners, p.color);
        WriteTexCoords(params, p, out);
        out += 4;
    }
}

void SortLegacyParticles(ParticleArray& particles, const Matrix4x4f& m)
{
    const size_t count = particles.size();
    if (count < 2)
        return;
    // Shared by every renderer; grows to the largest set sorted.
    static std::vector<float> s_Keys;
    static std::vector<uint32_t> s_Order;
    static ParticleArray s_Sorted;
    s_Keys.assign(count, 0.0f);
    for (size_t i = 0; i < count; ++i)
    {
        // Camera-space z without the translation, which is the same for every particle and cannot
        // change the order. Farther particles have smaller keys, so -10 is drawn before -2.
        const Vector3f& q = particles[i].position;
        const float key = m.Get(2, 0) * q.x + m.Get(2, 1) * q.y + m.Get(2, 2) * q.z;
        // A NaN key would break the ordering; it sorts to the front instead.
        s_Keys[i] = key == key ? key : -INFINITY;
    }
    // Ascending and stable: the same order an adjacent-swap sort gives, in
    // n log n even when the previous frame's order is reversed.
    s_Order.resize(count);
    std::iota(s_Order.begin(), s_Order.end(), 0u);
    std::stable_sort(s_Order.begin(), s_Order.end(), [](uint32_t a, uint32_t b) { return s_Keys[a] < s_Keys[b]; });
    s_Sorted.resize(count);
    // Gathered into a second array first, because writing straight into particles would overwrite
    // entries that are still to be read.
    for (size_t i = 0; i < count; ++i)
        s_Sorted[i] = particles[s_Order[i]];
    std::copy(s_Sorted.begin(), s_Sorted.end(), particles.begin());
}

ParticleRenderer::ParticleRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererParticle, label, mode)
{
}

ParticleRenderer::~ParticleRenderer() = default;

template <class TransferFunction>
void ParticleRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    // The stored names are not always the member names: m_UVAnimation is transferred as "UV
    // Animation".
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_StretchParticles, "m_StretchParticles", kLegacyHiddenField);
    transfer.Transfer(m_LengthScale, "m_LengthScale", kLegacyHiddenField);
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_UVAnimation, "UV Animation");
}

// These values repeat the member initialisers in the header; change both together.
void ParticleRenderer::ResetDefaults()
{
    Super::ResetDefaults();
    m_CameraVelocityScale = 0.0f;
    m_StretchParticles = kLegacyBillboard;
    m_LengthScale = 2.0f;
    m_VelocityScale = 0.0f;
    m_MaxParticleSize = 0.25f;
    m_UVAnimation = UVAnimation();
}

void ParticleRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    // A comparison rather than std::max, so that NaN also ends up as 0.
    m_MaxParticleSize = m_MaxParticleSize > 0.0f ? m_MaxParticleSize : 0.0f;
    m_UVAnimation.xTile = std::max(m_UVAnimation.xTile, 1);
    m_UVAnimation.yTile = std::max(m_UVAnimation.yTile, 1);
    m_UVAnimation.cycles = m_UVAnimation.cycles > 0.0f ? m_UVAnimation.cycles : 0.0f;
    // An unknown mode would write no corners at all.
    if (m_StretchParticles < kLegacyBillboard || m_StretchParticles > kLegacyVertical)
        m_StretchParticles = kLegacyBillboard;
}

// The tile table is not transferred, so it is rebuilt from the loaded tile counts.
void ParticleRenderer::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    BuildUVFrames();
}

void ParticleRenderer::BuildUVFrames()
{
    // Clamped here as well because this method is public and may run without CheckConsistency; a
    // count of 0 would divide by zero below.
    m_UVAnimation.xTile = std::max(m_UVAnimation.xTile, 1);
    m_UVAnimation.yTile = std::max(m_UVAnimation.yTile, 1);
    // Multiplied in 64 bits: 65536 x 65536 tiles would overflow an int and could slip past the
    // limit.
    int64_t count = static_cast<int64_t>(m_UVAnimation.xTile) * m_UVAnimation.yTile;
    if (count > kMaxTiles)
    {
        WarningStringObject("Particle renderer's texture sheet has more than 65536 tiles; using the whole texture",
                            GetInstanceID());
        m_UVAnimation.xTile = m_UVAnimation.yTile = 1;
        count = 1;
    }
    m_UVFrames.clear();
    if (count == 1)
        return;
    m_UVFrames.resize(static_cast<size_t>(count));
    const float width = 1.0f / static_cast<float>(m_UVAnimation.xTile);
    const float height = 1.0f / static_cast<float>(m_UVAnimation.yTile);
    for (int64_t i = 0; i < count; ++i)
    {
        const int column = static_cast<int>(i % m_UVAnimation.xTile);
        const int row = static_cast<int>(i / m_UVAnimation.xTile);
        // Tiles are numbered from the top left, while v grows upwards, hence the 1 - y. In a 4 x 2
        // sheet tile 5 is column 1, row 1, giving x = 0.25, y = 0, width 0.25 and height 0.5.
        m_UVFrames[i] = Rectf(static_cast<float>(column) * width, 1.0f - static_cast<float>(row + 1) * height, width,
                              height);
    }
}

// Looked up on each call instead of being kept, so no stale pointer can remain. Callers must
// handle null.
ParticleEmitter* ParticleRenderer::FindEmitter() const
{
    return QueryComponent<ParticleEmitter>();
}

void ParticleRenderer::UpdateRenderer()
{
    if (ParticleEmitter* emitter = FindEmitter())
    {
        const bool hasParticles = !emitter->GetParticles().empty();
        SetVisible(hasParticles);
        // Particles move without the transform changing, so the bounds have to be recomputed on
        // each update.
        if (hasParticles)
            SetBoundsDirty();
    }
    else
        SetPendingUpdate(false);
    Super::UpdateRenderer();
}

void ParticleRenderer::UpdateTransformInfo()
{
    Transform& transform = GetRenderTransform();
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    if (m_TransformDirty)
    {
        m_TransformInfo.invScale = 1.0f;
        m_TransformInfo.transformType = transform.GetLocalToWorldMatrixAndType(m_TransformInfo.worldMatrix);
    }
    if (!m_BoundsDirty)
        return;
    ParticleEmitter* emitter = FindEmitter();
    // No emitter, or one whose bounds hold nothing yet: a zero box replaces whatever was there
    // before.
    if (!emitter || !emitter->GetInfo().bounds.IsValid())
    {
        m_TransformInfo.worldAABB = m_TransformInfo.localAABB = AABB::zero;
        return;
    }
    const ParticleSetInfo& info = emitter->GetInfo();
    AABBMinMax box = info.bounds;
    // The emitter's bounds do not include the tails, so each tail end is added with the particle's
    // own velocity. Particles too slow to stretch add nothing.
    if (m_StretchParticles == kLegacyStretched)
    {
        for (const Particle& p : emitter->GetParticles())
        {
            const float speed2 = SqrMagnitude(p.velocity);
            if (speed2 > 0.00001f)
                box.Encapsulate(p.position -
                                p.velocity * (m_VelocityScale + m_LengthScale * p.size / std::sqrt(speed2)));
        }
    }
    // The box so far encloses points only; this makes room for the quads around them at any
    // rotation.
    box.Expand(info.maxParticleSize * kHalfDiagonal);
    const AABB bounds = AABB::FromMinMax(box);
    // The particles' space decides which box is exact and which is derived from it. Only position
    // and rotation take part, as in the matrix that Render builds.
    if (info.useWorldSpace)
    {
        m_TransformInfo.worldAABB = bounds;
        m_TransformInfo.localAABB = InverseTransformBoundsByRotation(bounds, position, rotation);
    }
    else
    {
        m_TransformInfo.localAABB = bounds;
        m_TransformInfo.worldAABB = TransformBoundsByRotation(bounds, position, rotation);
    }
}

void ParticleRenderer::Render(int, const ChannelAssigns& channels)
{
    ParticleEmitter* emitter = FindEmitter();
    if (!emitter || emitter->GetParticles().empty())
        return;
    ParticleArray& particles = emitter->GetParticles();
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f view = device.GetViewMatrix();
    RenderManager* renderManager = GetRenderManagerPtr();
    // Without a camera the size limit keeps its default of 1e20, which in practice means no limit.
    Camera* camera = renderManager ? renderManager->GetCurrentCamera() : nullptr;
    Transform* transform = QueryComponent<Transform>();

    LegacyQuadParams params;
    // Sorted billboards have the same shape as plain ones; the sort below tests
    // m_StretchParticles, not this mode.
    params.mode = m_StretchParticles == kLegacySortedBillboard ? kLegacyBillboard : m_StretchParticles;
    if (m_StretchParticles == kLegacyVertical)
    {
        // Vertical quads are horizontal ones with other axes: one is world up, the other is level
        // and at right angles to the camera's view. A camera looking along +z gives (1, 0, 0).
        params.axisB = Vector3f::yAxis;
        const Vector3f forward =
            camera ? RotateVectorByQuat(camera->QueryComponent<Transform>()->GetRotation(), Vector3f::zAxis) : Vector3f::zAxis;
        params.axisA = NormalizeSafe(Cross(params.axisB, forward));
        params.mode = kLegacyHorizontal;
    }
    const Vector3f cameraVelocity = camera ? camera->GetVelocity() : Vector3f::zero;
    if (emitter->GetInfo().useWorldSpace || !transform)
    {
        params.modelView = view;
        params.cameraVelocity = cameraVelocity;
    }
    else
    {
        Vector3f position;
        Quaternionf rotation;
        transform->GetPositionAndRotation(position, rotation);
        // View times the object's position and rotation, without its scale. The camera velocity is
        // brought into the same local space because it is subtracted from particle velocities.
        params.modelView = view;
        params.modelView *= Matrix4x4f::MakeTR(position, rotation);
        params.cameraVelocity = transform->InverseTransformDirection(cameraVelocity);
    }
    if (camera)
    {
        // The near plane's width in world units. In perspective the visible width grows as |z| /
        // near, so m_MaxParticleSize is the largest share of the view's width a quad may take.
        // With width 1, near 0.5 and 0.25, the scale is -0.5.
        const Rectf r = camera->GetPixelRect();
        const Vector3f left = camera->ScreenToWorldPoint(Vector3f(r.x, r.y, camera->GetNear()));
        const Vector3f right = camera->ScreenToWorldPoint(Vector3f(r.x + r.width, r.y, camera->GetNear()));
        const float width = Magnitude(right - left);
        if (camera->GetOrthographic())
            params.sizeLimitScale = 0.0f, params.sizeLimitOffset = width * m_MaxParticleSize;
        else
            params.sizeLimitScale = -(width * m_MaxParticleSize) / camera->GetNear(), params.sizeLimitOffset = 0.0f;
    }
    params.cameraVelocityScale = m_CameraVelocityScale;
    params.lengthScale = m_LengthScale;
    params.velocityScale = m_VelocityScale;
    params.tiles = m_UVFrames.data();
    params.tileCount = static_cast<int>(m_UVFrames.size());
    // Fractions are dropped: 8 tiles at 1.5 cycles play 12 frames.
    params.frames = static_cast<int>(static_cast<float>(params.tileCount) * std::max(m_UVAnimation.cycles, 0.0f));

    // Needs the finished modelView, and must come before the quads are written because they follow
    // the array order.
    if (m_StretchParticles == kLegacySortedBillboard)
        SortLegacyParticles(particles, params.modelView);

    DynamicVBO& vbo = device.GetDynamicVBO();
    const uint32_t vertexCount = static_cast<uint32_t>(4 * particles.size());
    void* vertices = nullptr;
    void* indices = nullptr;
    // Leaving here is fine for the device state, as the view matrix has not been touched yet.
    if (!vbo.GetChunk(kLegacyVertexChannels, vertexCount, 0, kQuadTopology, &vertices, &indices))
        return;
    GenerateLegacyQuads(params, particles, static_cast<LegacyParticleVertex*>(vertices));
    vbo.ReleaseChunk(vertexCount, 0);
    // The vertices are in camera space already; the real view matrix would transform them a second
    // time.
    device.SetViewMatrix(Matrix4x4f::identity);
    if (m_CustomProperties)
        device.SetMaterialProperties(*m_CustomProperties);
    // Two triangles per quad: 100 particles use 400 vertices and pass 200 here.
    vbo.DrawChunk(channels, static_cast<int>(2 * particles.size()));
    // Puts back the view matrix for whatever is drawn next.
    device.SetViewMatrix(view);
}
