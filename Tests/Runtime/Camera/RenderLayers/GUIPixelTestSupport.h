/*
 * Sets up a camera scene whose GUI is really rasterised, so that tests can compare pixels. A
 * derived fixture passes its size to the constructor, builds a scene with GUICamera and
 * NewGUITexture, calls Render and reads the result through the context. SetUp goes from window
 * size to context, device, shaders and font backend, and then writes the built-in resources.
 * TearDown undoes this with the context last. Where no context can be made, the test is skipped.
 */
#pragma once
// The GUI layer's drawing tests on a real OpenGL ES 1.1 context of the given
// size, with the built-in resources the build writes (the default font
// rendered by FreeType, the GUI shaders) registered from a scratch folder.

#include <gtest/gtest.h>

#include <memory>

#include "External/shaderlang/Library/shaderglobals.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Camera/RenderLayers/GUILayerClasses.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Filters/Misc/DynamicFontBackend.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Support/GLESTestContext.h"
#include "Tests/Support/ScratchBuiltinResources.h"

class GUIPixelTestBase : public CameraTest
{
protected:
    GUIPixelTestBase(int width, int height) : m_Width(width), m_Height(height) {}

    void SetUp() override
    {
        CameraTest::SetUp();
        manager->SetWindowRect(Rectf(0, 0, static_cast<float>(m_Width), static_cast<float>(m_Height)));
        context = std::make_unique<GLESTestContext>(1, m_Width, m_Height);
        // The skip leaves SetUp at once, before the device exists and before output is captured.
        // TearDown still runs.
        if (!context->IsValid())
            GTEST_SKIP() << "no OpenGL ES 1.1 context on this machine";
        ShaderLang::CleanupShaderLang();
        // Keeps what the device and the shader build print out of the test log. The capture ends
        // before the assertion on the result, so a failed write does not leave it open.
        testing::internal::CaptureStdout();
        SetGfxDevice(CreateGfxDeviceGLES());
        ShaderLang::InitShaderLang();
        SetDynamicFontBackend(&GetFreeTypeFontBackend());
        const bool written = m_Builtins.Write();
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(written);
        InstallGUILayerService();
    }
    void TearDown() override
    {
        // Reached after a skip: only the base fixture and perhaps a context exist, so the rest
        // must not be torn down.
        if (!context || !context->IsValid())
        {
            CameraTest::TearDown();
            context.reset();
            return;
        }
        RemoveGUILayerService();
        Shader::CleanupShaders();
        CameraTest::TearDown();
        m_Builtins.Release();
        SetDynamicFontBackend(nullptr);
        ResetGraphicsCaps();
        // Last, because the shaders and the device above release their OpenGL objects while the
        // context is still alive.
        context.reset();
    }
    Camera& GUICamera()
    {
        Camera& camera = NewCamera("Camera", Vector3f(0, 0, -10));
        // Opaque black, so a pixel that nothing covers reads as 0, 0, 0, 255.
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        AddTestComponent(camera.GetGameObject(), GUILayer::kClassID);
        return camera;
    }
    void Render(Camera& camera)
    {
        // Pending renderer changes go in before culling, and culling comes before the render that
        // uses its result.
        Renderer::FlushPendingUpdates();
        camera.StandaloneCull();
        camera.Render(Camera::kRenderFlagSetRenderTarget);
    }
    // A GUI texture centred on the camera rect, as large as its inset.
    GUITexture& NewGUITexture(const Rectf& pixelInset, Texture* texture)
    {
        // On a 64 x 64 target, for example, an inset of (-16, -16, 32, 32) covers pixels 16 to 47
        // in both directions.
        GameObject& object = NewObject("Image", Vector3f(0.5f, 0.5f, 0));
        object.GetComponent<Transform>().SetLocalScale(Vector3f(0, 0, 1));
        auto* image = static_cast<GUITexture*>(AddTestComponent(object, GUITexture::kClassID));
        image->SetPixelInset(pixelInset);
        image->SetTexture(PPtr<Texture>(texture));
        return *image;
    }

    std::unique_ptr<GLESTestContext> context;

private:
    int m_Width;
    int m_Height;
    ScratchBuiltinResources m_Builtins;
};
