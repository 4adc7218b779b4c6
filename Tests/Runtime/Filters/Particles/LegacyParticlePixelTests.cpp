// Legacy particles drawn by the OpenGL ES 1.1 device into a real context
// (Mesa's llvmpipe on a pbuffer) and read back, one red particle per case:
// each render mode puts its quad where its corners say. The identity
// projection maps view x, y in [-1, 1] onto the 32 pixels.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Tests/Support/GLESTestContext.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "math/Quaternion.h"

namespace
{
constexpr int kSize = 32;
constexpr float kPi = 3.14159265f;
const PixelRGBA kRed = {255, 0, 0, 255};
const PixelRGBA kClear = {0, 0, 0, 0};

struct Spot
{
    int x, y;
};

struct ModeCase
{
    const char* what;
    int mode;
    Vector3f position;
    Vector3f velocity;
    float rotation;
    bool lookDown; // the camera looks down the world's y axis
    std::vector<Spot> red;
    std::vector<Spot> clear;
};

void PrintTo(const ModeCase& c, std::ostream* os)
{
    *os << c.what;
}

ShaderLang::ChannelAssigns PositionAndColor()
{
    ShaderLang::ChannelAssigns binding;
    binding.targetMask = 1u << kInputTargetVertex | 1u << kInputTargetColor;
    binding.sourceMask = kShaderChannelMaskVertex | kShaderChannelMaskColor;
    binding.channels[kInputTargetVertex] = kShaderChannelVertex;
    binding.channels[kInputTargetColor] = kShaderChannelColor;
    return binding;
}

// Size 0.4 throughout: a square of 6.4 pixels about the particle's centre.
const ModeCase kModeCases[] = {
    {"billboard", kLegacyBillboard, {0.5f, 0, 0}, Vector3f::zero, 0.0f, false,
     {{24, 16}, {21, 13}, {26, 18}}, {{24, 19}, {16, 16}}},
    {"billboard turned by pi/4", kLegacyBillboard, {0.5f, 0, 0}, Vector3f::zero, kPi / 4, false,
     {{24, 16}, {24, 19}}, {{26, 18}, {21, 13}}},
    // Moving along +x: length 2 x size / speed behind (stretched) or ahead
    // (forward) of the particle, a size wide.
    {"stretched", kLegacyStretched, {0.5f, 0, 0}, {1, 0, 0}, 0.0f, false, {{20, 16}, {23, 16}}, {{26, 16}, {20, 19}}},
    {"stretched at rest", kLegacyStretched, {0.5f, 0, 0}, Vector3f::zero, 0.0f, false, {}, {{24, 16}, {20, 16}}},
    {"forward stretched", kLegacyForwardStretch, {0.5f, 0, 0}, {1, 0, 0}, 0.0f, false, {{26, 16}, {29, 16}},
     {{20, 16}}},
    // Flat on the ground: seen from above it is a square, seen from the
    // side an edge.
    {"horizontal from above", kLegacyHorizontal, Vector3f::zero, Vector3f::zero, 0.0f, true, {{16, 16}, {13, 13}},
     {{16, 21}}},
    {"horizontal from the side", kLegacyHorizontal, Vector3f::zero, Vector3f::zero, 0.0f, false, {}, {{16, 14}, {16, 18}}},
    {"vertical", kLegacyVertical, Vector3f::zero, Vector3f::zero, 0.0f, false, {{16, 16}, {13, 13}}, {{16, 21}}},
};

class LegacyParticlePixelTest : public testing::TestWithParam<ModeCase>
{
protected:
    void SetUp() override
    {
        context = std::make_unique<GLESTestContext>(1, kSize, kSize);
        if (!context->IsValid())
            GTEST_SKIP() << "no OpenGL ES 1.1 context on this machine";
        testing::internal::CaptureStdout();
        SetGfxDevice(CreateGfxDeviceGLES());
        testing::internal::GetCapturedStdout();
        GfxDevice& device = GetGfxDevice();
        device.SetViewport(0, 0, kSize, kSize);
        device.SetProjectionMatrix(Matrix4x4f::identity, true);
        device.Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
        object = NewTestGameObject("Particles");
    }
    void TearDown() override
    {
        DestroyTestGameObject(object);
        if (context && context->IsValid())
            SetGfxDevice(new NullGfxDevice());
        context.reset();
    }

    std::unique_ptr<GLESTestContext> context;
    GameObject* object = nullptr;
};

TEST_P(LegacyParticlePixelTest, TheQuadLandsWhereItsModePutsIt)
{
    const ModeCase& c = GetParam();
    // World z = 0 at view depth -0.9, inside the identity projection.
    Matrix4x4f view = Matrix4x4f::MakeTranslation(Vector3f(0, 0, -0.9f));
    if (c.lookDown)
        view = Matrix4x4f::MakeTR(Vector3f(0, 0, -0.9f), AxisAngleToQuaternion(Vector3f::xAxis, kPi / 2));
    GetGfxDevice().SetViewMatrix(view);

    auto& emitter = *static_cast<ParticleEmitter*>(AddTestComponent(*object, EllipsoidParticleEmitter::kClassID));
    auto& renderer = *static_cast<ParticleRenderer*>(AddTestComponent(*object, ParticleRenderer::kClassID));
    renderer.m_StretchParticles = c.mode;
    emitter.GetParticles().push_back(
        Particle{c.position, c.velocity, 0.4f, c.rotation, 0.0f, 1.0f, 1.0f, ColorRGBA32(255, 0, 0, 255)});
    renderer.Render(0, PositionAndColor());

    for (const Spot& spot : c.red)
        EXPECT_TRUE(PixelNear(context->ReadPixel(spot.x, spot.y), kRed)) << c.what << " red at " << spot.x << ", " << spot.y;
    for (const Spot& spot : c.clear)
        EXPECT_TRUE(PixelNear(context->ReadPixel(spot.x, spot.y), kClear))
            << c.what << " clear at " << spot.x << ", " << spot.y;
}

INSTANTIATE_TEST_SUITE_P(Modes, LegacyParticlePixelTest, testing::ValuesIn(kModeCases));
} // namespace
