// The OpenGL ES 2.0 device's state setters and surfaces over the recording
// GL fake: what reaches GL, and what the caches keep from it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "GLES20TestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Runtime/GfxDevice/GLShellServices.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGL.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"

// Gives each test a new device over its own recording fake. The graphics caps are global and
// filled when a device is made, so TearDown resets them after the device is gone and no test sees
// the caps of the one before.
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

    // Declared before the device so that it is destroyed after it.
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
    // The first use of a state sends factors, equations and the enable once each. Setting the same
    // state with the same reference again must send nothing at all.
    EXPECT_EQ(gl.CountCalls("glBlendFuncSeparate"), 1);
    EXPECT_EQ(gl.CountCalls("glBlendEquationSeparate"), 1);
    EXPECT_EQ(gl.CountCalls("glEnable"), 1);
    gl.ClearCalls();
    device->SetBlendState(blend, 0.5f);
    EXPECT_TRUE(gl.GetCalls().empty());
    // A new reference alone goes through, but GL already has the factors.
    device->SetBlendState(blend, 0.25f);
    EXPECT_EQ(gl.CountCalls("glBlendFuncSeparate"), 0);

    // A default description blends nothing, so switching blending off is the whole change: no
    // factors, equations or colour mask go along with it.
    device->SetBlendState(device->CreateBlendState(GfxBlendDesc()), 0.0f);
    EXPECT_EQ(gl.GetCallTexts(), std::vector<std::string>{GLCallText("glDisable", GL_BLEND)});
}

// Apple's BGRA8888 extension (into an RGBA internal format) or the EXT one
// (Mesa's, into a BGRA one) lets BGRA32 upload as it is; without either it
// goes to GL as RGBA32, converted.
TEST_F(GLES20StateTest, BGRA32UploadsAsItIsOnlyWithABGRAExtension)
{
    // Stands for the pixel argument in the expected text by its kind, since a converted upload
    // passes a buffer whose address the test can't know.
    GLValue pixels;
    pixels.kind = GLValue::kPointer;
    const struct
    {
        // With both extensions present Apple's rule wins and the internal format stays RGBA. The
        // name ending in "_not" only begins like the EXT one, so a plain substring search of the
        // extension list would wrongly accept it.
        const char* extensions;
        bool flagged;
        GLenum internalFormat;
        GLenum format;
    } cases[] = {
        {"GL_APPLE_texture_format_BGRA8888", true, GL_RGBA, GL_BGRA_EXT},
        {"GL_APPLE_texture_format_BGRA8888 GL_EXT_texture_format_BGRA8888", true, GL_RGBA, GL_BGRA_EXT},
        {"GL_EXT_texture_format_BGRA8888", true, GL_BGRA_EXT, GL_BGRA_EXT},
        {"GL_EXT_texture_format_BGRA8888_not", false, GL_RGBA, GL_RGBA},
        {"", false, GL_RGBA, GL_RGBA},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.extensions);
        // Emptied first because reset(new device) alone would create the new device while the old
        // one still lives, and destroy the old one afterwards.
        device.reset();
        device.reset(CreateRecordingDeviceGLES20(gl, c.extensions));
        EXPECT_EQ(GetGraphicsCaps().supportsTextureFormat[kTexFormatBGRA32], c.flagged);
        // Four BGRA texels of four bytes each, 16 bytes for the 2 x 2 image. Only the formats
        // passed to GL are compared below, not the bytes after conversion.
        const uint8_t texels[16] = {30, 20, 10, 255, 30, 20, 10, 255, 30, 20, 10, 255, 30, 20, 10, 255};
        device->UploadTexture2D(device->CreateTextureID(), kTexDim2D, texels, sizeof(texels), 2, 2, kTexFormatBGRA32,
                                1, true, 0, 0, 0);
        const std::vector<std::string> calls = gl.GetCallTexts();
        EXPECT_EQ(std::count(calls.begin(), calls.end(),
                             GLCallText("glTexImage2D", GL_TEXTURE_2D, 0, c.internalFormat, 2, 2, 0, c.format,
                                        GL_UNSIGNED_BYTE, pixels)),
                  1);
    }
}

TEST_F(GLES20StateTest, DisabledAndNeverDepthTestsBothSwitchTheTestOff)
{
    for (int function : {kFuncDisabled, kFuncNever})
    {
        // Puts the depth test on first. Without this the second round would find it already off
        // from the first, and the cache would keep the glDisable back.
        device->SetDepthState(device->CreateDepthState(GfxDepthDesc{true, kFuncLess}));
        gl.ClearCalls();
        device->SetDepthState(device->CreateDepthState(GfxDepthDesc{true, function}));
        // Comparing the whole list also shows that no depth function or depth mask is sent with
        // it.
        EXPECT_EQ(gl.GetCallTexts(), std::vector<std::string>{GLCallText("glDisable", GL_DEPTH_TEST)}) << function;
    }
}

TEST_F(GLES20StateTest, SetTextureBindsAgainAboveTheUnitsInUse)
{
    // The second call names the texture the unit already has, so the cache drops it and one bind
    // is recorded.
    device->SetTexture(0, TextureID(5), kTexDim2D);
    device->SetTexture(0, TextureID(5), kTexDim2D);
    EXPECT_EQ(gl.CountCalls("glBindTexture"), 1);
    // Unit 1 is past the units in use until something binds it.
    device->SetTextureCombiners(nullptr, nullptr);
    gl.ClearCalls();
    // Same unit and same texture as before, yet it must bind: after the combiners are reset, a
    // matching cache entry alone is no reason to skip the call.
    device->SetTexture(0, TextureID(5), kTexDim2D);
    EXPECT_EQ(gl.CountCalls("glBindTexture"), 1);
}

TEST_F(GLES20StateTest, AResolvedGrabTakesEngineTextureIDsAndPutsEverythingBack)
{
    GLShellServices shell;
    // Says that every framebuffer needs a resolve and that the resolve works, which sends the grab
    // through a temporary surface instead of a direct copy.
    shell.isMultisampleResolveNeeded = [](uint32_t) { return true; };
    shell.resolveMultisampleInto = [](uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) { return true; };
    SetGLShellServices(shell);
    const TextureID texture = device->CreateTextureID();
    RenderSurfaceHandle color = device->CreateRenderColorSurface(texture, 16, 16, kRTFormatARGB32, 0);
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(TextureID(), 16, 16, kDepthFormat16, 0);
    // The screen is drawn through framebuffer 7.
    gl.SetIntegers(GL_FRAMEBUFFER_BINDING, {7});
    gl.ClearCalls();
    // The grab is a 4 x 4 block at (2, 2), so the copy below reads from 2, 2 and writes to 0, 0 of
    // level 0.
    ASSERT_TRUE(device->GrabIntoTexture(color, depth, 2, 2, 4, 4));
    // The services are global, so they are put back as soon as the grab is done.
    SetGLShellServices(GLShellServices());

    const std::vector<std::string> calls = gl.GetCallTexts();
    // Texture names come from the engine's own ID counter. A name made by glGenTextures could
    // collide with one the counter gives out later.
    EXPECT_EQ(gl.CountCalls("glGenTextures"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), GLCallText("glCopyTexSubImage2D", GL_TEXTURE_2D, 0, 0, 0, 2, 2, 4, 4)),
              1);
    // The temporary's texture (the next engine ID) and depth buffer go again.
    EXPECT_EQ(gl.CountCalls("glDeleteTextures"), 1);
    EXPECT_EQ(gl.CountCalls("glDeleteRenderbuffersOES"), 1);
    // Searching from the back finds the bind that stays in effect. It must be the 7 that GL
    // reported, not 0, or later drawing would miss the screen's framebuffer.
    const auto lastBind = std::find_if(calls.rbegin(), calls.rend(), [](const std::string& call) {
        return call.rfind("glBindFramebufferOES", 0) == 0;
    });
    ASSERT_NE(lastBind, calls.rend());
    EXPECT_EQ(*lastBind, GLCallText("glBindFramebufferOES", GL_FRAMEBUFFER_OES, 7));
    EXPECT_EQ(device->GetActiveColorSurface(), nullptr);
    // The counter shows the temporary took one ID: if the grab texture has n, the temporary had n
    // + 1 and the next is n + 2.
    EXPECT_EQ(device->CreateTextureID().m_ID, texture.m_ID + 2);
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
}

namespace
{
// Read by the shell lambdas at the moment they are called, so one registration serves all rows and
// a row only changes these two values.
int s_ShellGeneration = 0;
const char* s_ShellSystemVersion = "6.0";

std::string ColorMaskText(bool r, bool g, bool b, bool a)
{
    // The casts to GLboolean give the arguments the type glColorMask takes, so that the text
    // matches the recorded call.
    return GLCallText("glColorMask", GLboolean(r), GLboolean(g), GLboolean(b), GLboolean(a));
}

// Gives the newest mask since the calls were last cleared, or an empty text if there was none. A
// setter that sends nothing therefore shows the older mask; the checks below expect a different
// mask each time, so a missing call can't pass.
std::string LastColorMask(const RecordingGL& gl)
{
    std::string last;
    for (const GLCall& call : gl.GetCalls())
        if (call.name == "glColorMask")
            last = call.ToString();
    return last;
}
} // namespace

// One device generation on the systems from 4.3 up to 5.0 writes every
// channel instead of a partial mask when it blends into a render texture;
// the back buffer, full or empty masks and opaque passes keep their mask.
TEST_F(GLES20StateTest, TheColourMaskWorkaroundBelongsToOneGenerationAndSystemsAndOnlyBlendedRenderTextures)
{
    GLShellServices shell;
    shell.deviceGeneration = [] { return s_ShellGeneration; };
    // These versions order as their texts do.
    shell.isSystemVersionInRange = [](const char* low, const char* high) {
        // The range includes its low end and excludes its high end: "4.3.5" lies in 4.3 to 5.0,
        // "5.0" doesn't. A row such as "10.0" would break this, as its text sorts before "4.3".
        return std::strcmp(s_ShellSystemVersion, low) >= 0 && std::strcmp(s_ShellSystemVersion, high) < 0;
    };
    SetGLShellServices(shell);
    const struct
    {
        int generation;
        const char* version;
        bool workaround;
    } devices[] = {{10, "4.3", true}, {10, "4.3.5", true}, {10, "5.0", false}, {10, "4.2.1", false}, {9, "4.3", false}};
    for (const auto& d : devices)
    {
        SCOPED_TRACE(std::to_string(d.generation) + " " + d.version);
        s_ShellGeneration = d.generation;
        s_ShellSystemVersion = d.version;
        device.reset();
        // The need for the workaround is settled while the device is made, so each row needs a
        // device of its own.
        device.reset(CreateRecordingDeviceGLES20(gl, ""));
        EXPECT_EQ(GetGraphicsCaps().needsColorMaskWorkaround, d.workaround);
    }

    GfxBlendDesc blended;
    blended.srcBlend = blended.srcBlendAlpha = kBlendSrcAlpha;
    blended.dstBlend = blended.dstBlendAlpha = kBlendOneMinusSrcAlpha;
    // Alpha is left out, which makes the mask partial; the opaque state below has the same mask,
    // so the two differ only in whether they blend.
    blended.renderTargetWriteMask = kColorWriteR | kColorWriteG | kColorWriteB;
    GfxBlendDesc opaque;
    opaque.renderTargetWriteMask = blended.renderTargetWriteMask;
    // The loop ended on generation 9, so a device that has the workaround must be made again.
    s_ShellGeneration = 10;
    s_ShellSystemVersion = "4.3";
    device.reset();
    device.reset(CreateRecordingDeviceGLES20(gl, ""));
    const DeviceBlendState* blend = device->CreateBlendState(blended);
    const DeviceBlendState* plain = device->CreateBlendState(opaque);
    device->SetBlendState(blend, 0.0f);
    EXPECT_EQ(LastColorMask(gl), ColorMaskText(true, true, true, false)) << "the back buffer";

    RenderSurfaceHandle color = device->CreateRenderColorSurface(device->CreateTextureID(), 16, 16, kRTFormatARGB32, 0);
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(TextureID(), 16, 16, kDepthFormat16, 0);
    device->SetRenderTargets(1, &color, depth, 0, 0);
    // State and reference are the ones already set, but the render target has changed, so the mask
    // has to be worked out and sent again. A cache that looked at the state alone would leave
    // alpha unwritten.
    device->SetBlendState(blend, 0.0f);
    EXPECT_EQ(LastColorMask(gl), ColorMaskText(true, true, true, true)) << "blended into a render texture";
    device->SetBlendState(plain, 0.0f);
    EXPECT_EQ(LastColorMask(gl), ColorMaskText(true, true, true, false)) << "opaque into a render texture";
    RenderSurfaceHandle none = nullptr;
    // Goes back to the back buffer before the surfaces are destroyed, so that no destroyed surface
    // stays the active target.
    device->SetRenderTargets(1, &none, nullptr, -1, 0);
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
    SetGLShellServices(GLShellServices());
}

// The upload code both devices share, with OpenGL ES 2.0's own rules: the
// format error names the format unsigned, a chain may run past log2 of the
// largest size, and cube faces go up whole, whatever their size.
TEST_F(GLES20StateTest, TexturesFollowTheRulesOfTheirVersion)
{
    // Must be set before the device is made again, because the limit is read at creation.
    gl.SetIntegers(GL_MAX_TEXTURE_SIZE, {4});
    device.reset();
    device.reset(CreateRecordingDeviceGLES20(gl, "GL_APPLE_texture_max_level"));
    auto uploads = [this](const char* name) {
        int count = 0;
        for (const GLCall& call : gl.GetCalls())
            count += call.name == name;
        return count;
    };
    std::vector<uint8_t> data(6 * 128, 0x7F);
    LogCapture log;
    // The format -3 read as an unsigned 32-bit number is 4294967296 - 3 = 4294967293, the number
    // in the message.
    device->UploadTexture2D(device->CreateTextureID(), kTexDim2D, data.data(), 24, 4, 4,
                            static_cast<TextureFormat>(-3), 1, true, 0, 0, 0);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Format not supported: 4294967293!"});

    gl.ClearCalls();
    // A 4 x 4 chain ends at 1 x 1 after three levels, but five are asked for and all five go up,
    // the extra ones as 1 x 1 again: 16 + 4 + 1 + 1 + 1 = 23 bytes, within the 24 given.
    device->UploadTexture2D(device->CreateTextureID(), kTexDim2D, data.data(), 24, 4, 4, kTexFormatAlpha8, 5, true,
                            0, 0, 0);
    EXPECT_EQ(uploads("glTexImage2D"), 5);

    // Six 8 x 8 faces of two levels on a device whose textures stop at 4.
    gl.ClearCalls();
    // A face is 64 bytes for 8 x 8 plus 16 for 4 x 4, which gives the stride of 80. Six faces of
    // two levels make the 12 uploads, with the 8 x 8 level not dropped although it is above the
    // limit.
    device->UploadTextureCube(device->CreateTextureID(), data.data(), 6 * 80, 80, 8, kTexFormatAlpha8, 2, true, 0);
    EXPECT_EQ(uploads("glTexImage2D"), 12);
    EXPECT_EQ(gl.CountCalls("glTexParameteri"), 0) << "no maximum level for a cube";
}
