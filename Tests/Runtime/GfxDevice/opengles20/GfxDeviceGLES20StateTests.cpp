// The OpenGL ES 2.0 device's state setters and surfaces over the recording
// GL fake: what reaches GL, and what the caches keep from it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "GLES20TestSupport.h"
#include "Runtime/GfxDevice/GLShellServices.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGL.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"

class GLES20StateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        device.reset(CreateRecordingDeviceGLES20(gl, "GL_EXT_blend_minmax"));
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

// Apple's BGRA8888 extension or the EXT one (Mesa's) lets BGRA32 upload as
// it is; without either it goes to GL as RGBA32, converted.
TEST_F(GLES20StateTest, BGRA32UploadsAsItIsOnlyWithABGRAExtension)
{
    GLValue pixels;
    pixels.kind = GLValue::kPointer;
    const struct
    {
        const char* extensions;
        bool flagged;
        GLenum format;
    } cases[] = {
        {"GL_APPLE_texture_format_BGRA8888", true, GL_BGRA_EXT},
        {"GL_EXT_texture_format_BGRA8888", true, GL_BGRA_EXT},
        {"GL_EXT_texture_format_BGRA8888_not", false, GL_RGBA},
        {"", false, GL_RGBA},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.extensions);
        device.reset();
        device.reset(CreateRecordingDeviceGLES20(gl, c.extensions));
        EXPECT_EQ(GetGraphicsCaps().supportsTextureFormat[kTexFormatBGRA32], c.flagged);
        const uint8_t texels[16] = {30, 20, 10, 255, 30, 20, 10, 255, 30, 20, 10, 255, 30, 20, 10, 255};
        device->UploadTexture2D(device->CreateTextureID(), kTexDim2D, texels, sizeof(texels), 2, 2, kTexFormatBGRA32,
                                1, true, 0, 0, 0);
        const std::vector<std::string> calls = gl.GetCallTexts();
        EXPECT_EQ(std::count(calls.begin(), calls.end(),
                             GLCallText("glTexImage2D", GL_TEXTURE_2D, 0, c.format, 2, 2, 0, c.format,
                                        GL_UNSIGNED_BYTE, pixels)),
                  1);
    }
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

TEST_F(GLES20StateTest, AResolvedGrabTakesEngineTextureIDsAndPutsEverythingBack)
{
    GLShellServices shell;
    shell.isMultisampleResolveNeeded = [](uint32_t) { return true; };
    shell.resolveMultisampleInto = [](uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) { return true; };
    SetGLShellServices(shell);
    const TextureID texture = device->CreateTextureID();
    RenderSurfaceHandle color = device->CreateRenderColorSurface(texture, 16, 16, kRTFormatARGB32, 0);
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(TextureID(), 16, 16, kDepthFormat16, 0);
    // The screen is drawn through framebuffer 7.
    gl.SetIntegers(GL_FRAMEBUFFER_BINDING, {7});
    gl.ClearCalls();
    ASSERT_TRUE(device->GrabIntoTexture(color, depth, 2, 2, 4, 4));
    SetGLShellServices(GLShellServices());

    const std::vector<std::string> calls = gl.GetCallTexts();
    EXPECT_EQ(gl.CountCalls("glGenTextures"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), GLCallText("glCopyTexSubImage2D", GL_TEXTURE_2D, 0, 0, 0, 2, 2, 4, 4)),
              1);
    // The temporary's texture (the next engine ID) and depth buffer go again.
    EXPECT_EQ(gl.CountCalls("glDeleteTextures"), 1);
    EXPECT_EQ(gl.CountCalls("glDeleteRenderbuffersOES"), 1);
    const auto lastBind = std::find_if(calls.rbegin(), calls.rend(), [](const std::string& call) {
        return call.rfind("glBindFramebufferOES", 0) == 0;
    });
    ASSERT_NE(lastBind, calls.rend());
    EXPECT_EQ(*lastBind, GLCallText("glBindFramebufferOES", GL_FRAMEBUFFER_OES, 7));
    EXPECT_EQ(device->GetActiveColorSurface(), nullptr);
    EXPECT_EQ(device->CreateTextureID().m_ID, texture.m_ID + 2);
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
}
