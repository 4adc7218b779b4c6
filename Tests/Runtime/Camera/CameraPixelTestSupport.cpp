/*
 * Puts a camera test on a real OpenGL ES device and takes it down in dependency order. SetUp
 * creates the context before the device that draws into it, and leaves early through GTEST_SKIP if
 * the context is invalid. TearDown still runs after a skip, so it asks HasContext before touching
 * graphics resources. Test objects and shaders go while the device is alive, a null device then
 * replaces it, and the context is dropped last.
 */
#include "Tests/Runtime/Camera/CameraPixelTestSupport.h"

#include "External/shaderlang/Library/bindabletexture.h"
#include "External/shaderlang/Library/shaderglobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/Shader.h"

void CameraPixelTest::SetUp()
{
    CameraTest::SetUp();
    manager->SetWindowRect(Rectf(0.0f, 0.0f, kSize, kSize));
    context = std::make_unique<GLESTestContext>(ApiVersion(), kSize, kSize);
    if (!context->IsValid())
        GTEST_SKIP() << "no OpenGL ES " << ApiVersion() << " context on this machine";
    ShaderLang::CleanupShaderLang();
    // The device prints its capabilities on creation.
    testing::internal::CaptureStdout();
    SetGfxDevice(ApiVersion() == 2 ? CreateGfxDeviceGLES20() : CreateGfxDeviceGLES());
    testing::internal::GetCapturedStdout();
    ShaderLang::InitShaderLang();
    GfxDevice& device = GetGfxDevice();
    white = device.CreateTextureID();
    const uint8_t texel[4] = {255, 255, 255, 255};
    // A single opaque white texel, so a shader that multiplies by an unset texture leaves its
    // color unchanged.
    device.UploadTexture2D(white, kTexDim2D, texel, 4, 1, 1, kTexFormatRGBA32, 1, true, 0, 0, 0);
    device.SetTextureParams(white, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false, 0);
    for (int dimension = 1; dimension <= 5; ++dimension)
        ShaderLang::SetDefaultTextureID(dimension, white);
    settings = CreateObject<RenderSettings>(kAfterLoadCreatedInCode, kMemBaseObject);
    SetGlobalManager(kRenderSettings, settings);
}

void CameraPixelTest::TearDown()
{
    if (HasContext())
    {
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            DeleteObject(*it);
        // The defaults must not go on naming a texture of the device about to be replaced.
        for (int dimension = 1; dimension <= 5; ++dimension)
            ShaderLang::SetDefaultTextureID(dimension, TextureID());
        Shader::CleanupShaders();
    }
    CameraTest::TearDown();
    // Still null when SetUp skipped.
    if (settings)
    {
        SetGlobalManager(kRenderSettings, nullptr);
        DeleteObject(settings);
    }
    if (HasContext())
    {
        SetGfxDevice(new NullGfxDevice());
        ResetGraphicsCaps();
    }
    context.reset();
}
