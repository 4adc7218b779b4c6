#pragma once
// The GUI layer's drawing tests on a real OpenGL ES 1.1 context of the given
// size, with the built-in resources the build writes (the default font
// rendered by FreeType, the GUI shaders) registered from a scratch folder.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "External/shaderlang/Library/shaderglobals.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Camera/RenderLayers/GUILayerClasses.h"
#include "Runtime/Filters/Misc/DynamicFontBackend.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Support/GLESTestContext.h"
#include "Tests/Support/ScratchFolder.h"
#include "Tools/BuiltinResources/BuiltinResourcesWriter.h"

class GUIPixelTestBase : public CameraTest
{
protected:
    GUIPixelTestBase(int width, int height) : m_Width(width), m_Height(height) {}

    void SetUp() override
    {
        CameraTest::SetUp();
        manager->SetWindowRect(Rectf(0, 0, static_cast<float>(m_Width), static_cast<float>(m_Height)));
        context = std::make_unique<GLESTestContext>(1, m_Width, m_Height);
        if (!context->IsValid())
            GTEST_SKIP() << "no OpenGL ES 1.1 context on this machine";
        ShaderLang::CleanupShaderLang();
        testing::internal::CaptureStdout();
        SetGfxDevice(CreateGfxDeviceGLES());
        ShaderLang::InitShaderLang();
        SetDynamicFontBackend(&GetFreeTypeFontBackend());
        m_SavedBaseFolder = GetBaseFolder();
        SetBaseFolder(m_Folder.Path());
        m_Persistent = new PathNamePersistentManager(0, 2);
        ASSERT_TRUE(WriteBuiltinResources(m_Folder.Path()));
        m_Persistent->SetPathRemap(kBuiltinResourcesPath, JoinPath(m_Folder.Path(), kBuiltinResourcesFileName));
        GetBuiltinResourceManager().RegisterBuiltinResources();
        testing::internal::GetCapturedStdout();
        InstallGUILayerService();
    }
    void TearDown() override
    {
        if (!context || !context->IsValid())
        {
            CameraTest::TearDown();
            context.reset();
            return;
        }
        RemoveGUILayerService();
        Shader::CleanupShaders();
        CameraTest::TearDown();
        // What came from the resources file goes with the file.
        std::vector<Object*> objects;
        Object::FindObjectsDerivedFrom(Object::kClassID, &objects, false);
        for (Object* object : objects)
            if (object->GetInstanceID() > 0)
                DeleteObjectLocked(object);
        delete m_Persistent;
        SetBaseFolder(m_SavedBaseFolder);
        SetDynamicFontBackend(nullptr);
        ResetGraphicsCaps();
        context.reset();
    }
    Camera& GUICamera()
    {
        Camera& camera = NewCamera("Camera", Vector3f(0, 0, -10));
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        AddTestComponent(camera.GetGameObject(), GUILayer::kClassID);
        return camera;
    }
    void Render(Camera& camera)
    {
        Renderer::FlushPendingUpdates();
        camera.StandaloneCull();
        camera.Render(Camera::kRenderFlagSetRenderTarget);
    }

    std::unique_ptr<GLESTestContext> context;

private:
    int m_Width;
    int m_Height;
    ScratchFolder m_Folder;
    std::string m_SavedBaseFolder;
    PersistentManager* m_Persistent = nullptr;
};
