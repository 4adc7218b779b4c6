/*
 * Prepares a real OpenGL ES device with the built-in resources once per suite, and renders one
 * scenario of the scene script at a time into an image. The context lives as long as the suite and
 * is shared by its tests, while the resources file is written and registered only once for the
 * whole program. Without a valid context the suite set-up stops early and each test skips itself.
 * Teardown drops what was cached for drawing before it replaces the device, and releases the
 * context last.
 */
#include "Tests/Runtime/Mono/GUISkin/GUISkinTestSupport.h"

#include "External/shaderlang/Library/shaderglobals.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Misc/DynamicFontBackend.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/GUIMaterials.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScratchFolder.h"
#include "Tools/BuiltinResources/BuiltinResourcesWriter.h"

namespace
{
// The initializer runs for its side effect, before main. The && chain stops at the first
// registration that returns false, so later classes would then stay unregistered.
[[maybe_unused]] const bool s_Registered =
    AddObjectModelTestClass(&RegisterGraphicsClassesNow) && AddObjectModelTestClass(&Shader::RegisterClass) &&
    AddObjectModelTestClass(&Material::RegisterClass) && AddObjectModelTestClass(&Font::RegisterClass) &&
    AddObjectModelTestClass(&Mesh::RegisterClass);

// Removed at the program's exit, after the last suite has read from it.
std::unique_ptr<ScratchFolder> s_Folder;
// Filled only if the program had no persistent manager when the resources were first registered.
PersistentManager* s_Persistent = nullptr;
} // namespace

void GUISkinTest::SetUpTestSuite()
{
    ScriptedGUITest::SetUpTestSuite();
    // The context comes before the device, because OpenGL ES calls need a current context.
    s_Context = std::make_unique<GLESTestContext>(1, kWidth, kHeight);
    if (!s_Context->IsValid())
        return;
    // Capturing starts after the early return above, so each capture is matched by the
    // GetCapturedStdout at the end.
    testing::internal::CaptureStdout();
    ShaderLang::CleanupShaderLang();
    SetGfxDevice(CreateGfxDeviceGLES());
    ShaderLang::InitShaderLang();
    SetDynamicFontBackend(&GetFreeTypeFontBackend());
    // Selections and cursors fill with the white texture, as in the player.
    InitializeBuiltinTextures();
    // Once for the program, as the player registers the file at start-up.
    if (!s_Folder)
    {
        // The folder doubles as the "already registered" mark. The file must be written and its
        // path remapped before the resource manager registers it.
        s_Folder = std::make_unique<ScratchFolder>();
        if (!GetPersistentManagerPtr())
            s_Persistent = new PathNamePersistentManager(0, 2);
        EXPECT_TRUE(WriteBuiltinResources(s_Folder->Path()));
        GetPersistentManager().SetPathRemap(kBuiltinResourcesPath,
                                            JoinPath(s_Folder->Path(), kBuiltinResourcesFileName));
        GetBuiltinResourceManager().RegisterBuiltinResources();
    }
    testing::internal::GetCapturedStdout();
}

void GUISkinTest::TearDownTestSuite()
{
    TextMeshGenerator2::Flush();
    ForgetGUIMaterials();
    SetDynamicFontBackend(nullptr);
    ResetGraphicsCaps();
    SetGfxDevice(new NullGfxDevice());
    s_Context.reset();
}

void GUISkinTest::SetUp()
{
    // GTEST_SKIP returns from this function, so neither the base set-up nor the scene script runs
    // without a context.
    if (!s_Context || !s_Context->IsValid())
        GTEST_SKIP() << "no OpenGL ES 1.1 context on this machine";
    ScriptedGUITest::SetUp();
    AddGUIScript("SkinScene");
}

PNGTestImage GUISkinTest::Draw(const std::string& scenario)
{
    // The scenario is set before Repaint, since the script chooses its body by it. Rendering is
    // finished before the pixels are read, and the rows, which arrive bottom first, are turned
    // over.
    SetStaticObject("SkinScene", "scenario", String(scenario));
    GfxDevice& device = GetGfxDevice();
    device.Clear(kGfxClearAll, ColorRGBAf(0.30f, 0.38f, 0.46f, 1), 1.0f, 0);
    Repaint();
    device.FinishRendering();
    return ImageFromBottomUpRows(kWidth, kHeight, s_Context->ReadAllPixels());
}
