// The OpenGL ES 2.0 device's state setters over the recording GL fake: what
// reaches GL, and what the caches keep from it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGL.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"

class GLES20StateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        gl.SetString(GL_RENDERER, "Fake Renderer");
        gl.SetString(GL_VENDOR, "Fake Vendor");
        gl.SetString(GL_VERSION, "OpenGL ES 2.0");
        gl.SetString(GL_EXTENSIONS, "GL_EXT_blend_minmax");
        gl.SetIntegers(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, {8});
        gl.SetIntegers(GL_MAX_VERTEX_ATTRIBS, {16});
        testing::internal::CaptureStdout();
        device.reset(static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20()));
        testing::internal::GetCapturedStdout();
        gl.ClearCalls();
    }
    void TearDown() override
    {
        device.reset();
        ResetGraphicsCaps();
    }

    RecordingGL gl;
    std::unique_ptr<GfxDeviceGLES20> device;
};

TEST_F(GLES20StateTest, BlendStateReachesGLOnceAndOpaqueMeansOff)
{
    GfxBlendDesc alpha;
    alpha.srcBlend = alpha.srcBlendAlpha = kBlendSrcAlpha;
    alpha.dstBlend = alpha.dstBlendAlpha = kBlendOneMinusSrcAlpha;
    const DeviceBlendState* blend = device->CreateBlendState(alpha);
    device->SetBlendState(blend, 0.5f);
    EXPECT_EQ(gl.CountCalls("glBlendFuncSeparate"), 1);
    EXPECT_EQ(gl.CountCalls("glBlendEquationSeparate"), 1);
    EXPECT_EQ(gl.CountCalls("glEnable"), 1);
    gl.ClearCalls();
    device->SetBlendState(blend, 0.5f);
    EXPECT_TRUE(gl.GetCalls().empty());
    // A new reference alone goes through, but GL already has the factors.
    device->SetBlendState(blend, 0.25f);
    EXPECT_EQ(gl.CountCalls("glBlendFuncSeparate"), 0);

    device->SetBlendState(device->CreateBlendState(GfxBlendDesc()), 0.0f);
    EXPECT_EQ(gl.GetCallTexts(), std::vector<std::string>{GLCallText("glDisable", GL_BLEND)});
}

TEST_F(GLES20StateTest, DisabledAndNeverDepthTestsBothSwitchTheTestOff)
{
    for (int function : {kFuncDisabled, kFuncNever})
    {
        device->SetDepthState(device->CreateDepthState(GfxDepthDesc{true, kFuncLess}));
        gl.ClearCalls();
        device->SetDepthState(device->CreateDepthState(GfxDepthDesc{true, function}));
        EXPECT_EQ(gl.GetCallTexts(), std::vector<std::string>{GLCallText("glDisable", GL_DEPTH_TEST)}) << function;
    }
}

TEST_F(GLES20StateTest, SetTextureBindsAgainAboveTheUnitsInUse)
{
    device->SetTexture(0, TextureID(5), kTexDim2D);
    device->SetTexture(0, TextureID(5), kTexDim2D);
    EXPECT_EQ(gl.CountCalls("glBindTexture"), 1);
    // Unit 1 is past the units in use until something binds it.
    device->SetTextureCombiners(nullptr, nullptr);
    gl.ClearCalls();
    device->SetTexture(0, TextureID(5), kTexDim2D);
    EXPECT_EQ(gl.CountCalls("glBindTexture"), 1);
}
