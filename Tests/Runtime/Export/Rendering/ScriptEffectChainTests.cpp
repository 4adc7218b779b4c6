// A C# effect in a camera's high-dynamic-range filter chain, between two
// C++ stand-ins, on the null device with render-texture caps: a method
// marked ImageEffectTransformsToLDR writes an ordinary texture, and the
// chain stays ordinary after it; unmarked, the chain stays HDR. Every
// texture goes back to the pool.

#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/Camera/TestImageEffect.h"
#include "Tests/Runtime/Export/Rendering/RenderingBindingSupport.h"
#include "Tests/Runtime/Mono/BindingTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

namespace
{
// Registers the classes during static initialisation, before a test can run. The && skips the
// second registration if the first fails, and nothing reads the flag itself.
[[maybe_unused]] const bool s_ChainClasses =
    AddObjectModelTestClass(&MonoBehaviour::RegisterClass, &MonoBehaviour::InitializeClass) &&
    AddObjectModelTestClass(&RenderTexture::RegisterClass);

class ScriptEffectChainTest : public BindingScriptTest
{
protected:
    void SetUp() override
    {
        BindingScriptTest::SetUp();
        // Remembers whether an earlier test left a device behind, so that TearDown removes the
        // device only if this fixture installed it.
        hadDevice = IsGfxDevice();
        if (!hadDevice)
            SetGfxDevice(new NullGfxDevice());
        // Set after the device is in place. The caps are global, so TearDown resets them for the
        // tests that follow.
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasRenderToTexture = true;
        caps.npotRenderTextureSupport = 2;
        manager = CreateObject<RenderManager>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kRenderManager, manager);
        manager->SetWindowRect(Rectf(0.0f, 0.0f, 32.0f, 32.0f));
        scene = CreateObject<Orvex::Scene>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kScene, scene);
        RenderBufferManager::InitializeClass();
        InstallRenderingService();
        // The call list is static and shared by the tests, so it is emptied at both ends.
        TestImageEffect::Calls().clear();
    }
    void TearDown() override
    {
        // The base goes first, while the scene, the render manager and the texture pool still
        // exist for whatever it tears down.
        BindingScriptTest::TearDown();
        RemoveRenderingService();
        RenderBufferManager::CleanupClass();
        // The slots are cleared before the objects are deleted, so no global is left pointing at a
        // deleted manager.
        for (int slot : {kScene, kRenderManager})
            SetGlobalManager(slot, nullptr);
        DeleteObject(scene);
        DeleteObject(manager);
        ResetGraphicsCaps();
        if (!hadDevice)
            SetGfxDevice(nullptr);
        TestImageEffect::Calls().clear();
    }

    // Filters run in the order their components were added, so the order of these calls lays out
    // the chain. The reference returned lets a test attach an action.
    TestImageEffect& AddStandIn(GameObject& gameObject, const char* name)
    {
        auto* effect = static_cast<TestImageEffect*>(AddTestComponent(gameObject, TestImageEffect::kClassID));
        effect->name = name;
        return *effect;
    }

    RenderManager* manager = nullptr;
    Orvex::Scene* scene = nullptr;
    bool hadDevice = false;
};

TEST_F(ScriptEffectChainTest, TheLDRAttributeEndsTheHDRPartOfTheChain)
{
    const struct
    {
        const char* scriptClass;
        RenderTextureFormat afterFormat;
    } cases[] = {
        {"ToLDREffect", kRTFormatARGB32},
        {"UnmarkedEffect", kRTFormatARGBHalf},
    };
    // Marked, the formats run ARGBHalf from "hdr", then ARGB32 from the script and from "after".
    // Unmarked, they stay ARGBHalf throughout. Each case builds its own camera, so filters do not
    // pile up.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.scriptClass);
        GameObject& eye = *CreateGameObjectWithComponents("Eye", "Transform", "Camera", nullptr);
        Camera& camera = eye.GetComponent<Camera>();
        // Components: Transform, Camera, then the filters in this order.
        RenderTexture* hdrOutput = nullptr;
        // The lambda captures by reference, so the variable has to live until DoRender has run.
        AddStandIn(eye, "hdr").action = [&](RenderTexture*, RenderTexture* destination) { hdrOutput = destination; };
        std::string error;
        Component* script = AddComponentToGameObject(
            eye, MonoBehaviour::kClassID, CreateScriptForClass(GetTestClass("OrvexTests", c.scriptClass)), &error);
        ASSERT_NE(script, nullptr) << error;
        // Depth stands for no texture: the chain makes no depth textures.
        RenderTextureFormat afterSource = kRTFormatDepth, afterDestination = kRTFormatDepth;
        // The formats are copied out during the call. If the action never runs or gets a null
        // texture, the value stays at Depth, which matches neither expected format.
        AddStandIn(eye, "after").action = [&](RenderTexture* source, RenderTexture* destination) {
            afterSource = source ? static_cast<RenderTextureFormat>(source->GetColorFormat()) : kRTFormatDepth;
            afterDestination =
                destination ? static_cast<RenderTextureFormat>(destination->GetColorFormat()) : kRTFormatDepth;
        };
        // Keeps "after" from being the end of the chain, so that its destination is a temporary
        // texture with a format to read.
        AddStandIn(eye, "last");

        // Set before Prepare, since temporary textures take their size from the current camera.
        GetRenderManager().SetCurrentCamera(&camera);
        ImageFilters& filters = camera.GetImageFilters();
        // "hdr", the script, "after" and "last": a count of 4 shows that the C# component was
        // accepted as a filter.
        ASSERT_EQ(filters.GetFinalFilters().size(), 4u);
        filters.Prepare(false, true);
        ASSERT_NE(filters.GetFirstTemporary(), nullptr);
        EXPECT_EQ(filters.GetFirstTemporary()->GetColorFormat(), kRTFormatARGBHalf);
        ASSERT_TRUE(filters.DoRender(nullptr, false, false, false, true));

        int once = 1;
        ExpectNoFailures("CountingEffectRan", {ObjectToScriptingObject(script), &once});
        ASSERT_NE(hdrOutput, nullptr);
        EXPECT_EQ(hdrOutput->GetColorFormat(), kRTFormatARGBHalf) << "the first filter writes HDR";
        EXPECT_EQ(afterSource, c.afterFormat) << "what the C# effect wrote";
        EXPECT_EQ(afterDestination, c.afterFormat);
        EXPECT_EQ(GetRenderBufferManager()->GetTakenCount(), 0);
        // Cleared before the game object is destroyed, so the manager does not keep a pointer to a
        // dead camera.
        GetRenderManager().SetCurrentCamera(nullptr);
        DestroyObjectImmediate(&eye);
        TestImageEffect::Calls().clear();
    }
}
} // namespace
