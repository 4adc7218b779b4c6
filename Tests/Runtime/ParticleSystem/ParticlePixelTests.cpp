// Particles drawn by the OpenGL ES 1.1 device into a real context (Mesa's
// llvmpipe on a pbuffer) and read back: quads land where their view-space
// corners say, in their render colour, and the camera's view comes back.

#include <memory>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestSupport.h"
#include "Tests/Support/GLESTestContext.h"

namespace
{
class ParticlePixelTest : public ParticleTest
{
protected:
    static constexpr int kSize = 32;

    void SetUp() override
    {
        ParticleTest::SetUp();
        context = std::make_unique<GLESTestContext>(1, kSize, kSize);
        if (!context->IsValid())
            GTEST_SKIP() << "no OpenGL ES 1.1 context on this machine";
        testing::internal::CaptureStdout();
        SetGfxDevice(CreateGfxDeviceGLES());
        testing::internal::GetCapturedStdout();
        GfxDevice& device = GetGfxDevice();
        device.SetViewport(0, 0, kSize, kSize);
        device.SetProjectionMatrix(Matrix4x4f::identity, true);
        device.SetViewMatrix(view);
        device.Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
    }
    void TearDown() override
    {
        SetGfxDevice(new NullGfxDevice());
        context.reset();
        ParticleTest::TearDown();
    }
    PixelRGBA Pixel(int x, int y) const { return context->ReadPixel(x, y); }

    std::unique_ptr<GLESTestContext> context;
    // World z = 0 lies at view depth -0.9 (inside the identity projection).
    const Matrix4x4f view = Matrix4x4f::MakeTranslation(Vector3f(0, 0, -0.9f));
};

ShaderLang::ChannelAssigns PositionAndColor()
{
    ShaderLang::ChannelAssigns binding;
    binding.targetMask = 1u << kInputTargetVertex | 1u << kInputTargetColor;
    binding.sourceMask = kShaderChannelMaskVertex | kShaderChannelMaskColor;
    binding.channels[kInputTargetVertex] = kShaderChannelVertex;
    binding.channels[kInputTargetColor] = kShaderChannelColor;
    return binding;
}
} // namespace

TEST_F(ParticlePixelTest, BillboardsLandInTheirColourWhereTheirCornersSay)
{
    ParticleSystem& system = NewSystem("Drawn", Vector3f::zero, nullptr, true);
    ParticleSystemParticles& ps = system.GetParticles();
    ps.SetParticleCount(2);
    // Size 0.4 (under the limit 0.45 at depth -0.9): x from 0.3 to 0.7 of
    // the right half, pixels 20.8 to 27.2; the second one mirrored.
    const Vector3f positions[2] = {{0.5f, 0, 0}, {-0.5f, 0, 0}};
    const ColorRGBA32 colors[2] = {{255, 0, 0, 255}, {0, 255, 0, 255}};
    for (int i = 0; i < 2; ++i)
    {
        ps.position[i] = positions[i];
        ps.size[i] = 0.4f;
        ps.color[i] = colors[i];
        ps.lifetime[i] = ps.startLifetime[i] = 1.0f;
    }
    system.QueryComponent<ParticleSystemRenderer>()->Render(0, PositionAndColor());

    EXPECT_TRUE(PixelNear(Pixel(24, 16), {255, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(Pixel(21, 13), {255, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(Pixel(7, 16), {0, 255, 0, 255}));
    EXPECT_TRUE(PixelNear(Pixel(16, 16), {0, 0, 0, 0})) << "between the two";
    EXPECT_TRUE(PixelNear(Pixel(28, 16), {0, 0, 0, 0})) << "past the red one's right edge";
    EXPECT_TRUE(PixelNear(Pixel(24, 20), {0, 0, 0, 0})) << "above it";
    EXPECT_TRUE(CompareApproximately(GetGfxDevice().GetViewMatrix(), view, 1e-6f));
}
