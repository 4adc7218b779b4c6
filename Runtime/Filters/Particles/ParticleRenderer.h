#pragma once
// The legacy particle renderer (class 26): every particle of the emitter on
// its game object becomes one camera-space quad in one of six shapes, with a
// frame of a texture sheet picked by the particle's age, drawn in one chunk
// of the device's dynamic vertex buffer. Bounds and visibility follow the
// emitter's particles.
//
// Main thread only.

#include <memory>
#include <vector>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Filters/Particles/ParticleStruct.h"
#include "math/Matrix4x4.h"
#include "math/Rect.h"

enum LegacyParticleRenderMode
{
    kLegacyBillboard = 0,
    kLegacyForwardStretch = 1,
    kLegacySortedBillboard = 2,
    kLegacyStretched = 3,
    kLegacyHorizontal = 4,
    kLegacyVertical = 5,
};

// Where the quads are written and how big they may be drawn.
struct LegacyQuadParams
{
    Matrix4x4f modelView;
    Vector3f cameraVelocity = Vector3f::zero;
    Vector3f axisA = Vector3f::xAxis;
    Vector3f axisB = Vector3f::zAxis;
    float sizeLimitScale = 0.0f; // F: limit(z) = z * F + G
    float sizeLimitOffset = 1e20f; // G
    int mode = kLegacyBillboard;
    float cameraVelocityScale = 0.0f;
    float lengthScale = 2.0f;
    float velocityScale = 0.0f;
    const Rectf* tiles = nullptr;
    int tileCount = 0;
    int frames = 0;
};

// The texture sheet a particle plays over its life.
struct UVAnimation
{
    int xTile = 1;
    int yTile = 1;
    float cycles = 1.0f;

    static const char* GetTypeString() { return "UVAnimation"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(xTile, "x Tile", kLegacyHiddenField);
        transfer.Transfer(yTile, "y Tile", kLegacyHiddenField);
        transfer.Transfer(cycles, "cycles", kLegacyHiddenField);
    }
};

struct LegacyParticleVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(LegacyParticleVertex) == 36);

// Four vertices per particle into out, in array order.
void GenerateLegacyQuads(const LegacyQuadParams& params, const ParticleArray& particles, LegacyParticleVertex* out);
// Back to front by camera depth, in place; stable, fast on nearly sorted input.
void SortLegacyParticles(ParticleArray& particles, const Matrix4x4f& modelView);

class ParticleRenderer : public Renderer
{
    ORVEX_DECLARE_OBJECT(ParticleRenderer, Renderer, 26)
public:
    ParticleRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleRenderer() override;

    void OnAfterLoad(int mode) override;
    void CheckConsistency() override;
    void ResetDefaults() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void UpdateTransformInfo() override;
    void UpdateRenderer() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    void BuildUVFrames();
    const std::vector<Rectf>& GetUVFrames() const { return m_UVFrames; }

    float m_CameraVelocityScale = 0.0f;
    int m_StretchParticles = kLegacyBillboard;
    float m_LengthScale = 2.0f;
    float m_VelocityScale = 0.0f;
    float m_MaxParticleSize = 0.25f;
    UVAnimation m_UVAnimation;

private:
    class ParticleEmitter* FindEmitter() const;
    std::vector<Rectf> m_UVFrames;
};
