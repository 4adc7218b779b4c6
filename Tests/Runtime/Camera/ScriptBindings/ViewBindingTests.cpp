// Textures, the screen, cameras and lights driven from the script assembly
// ViewBindingTests.dll: the C# tables hand back their failures; what the
// engine objects hold afterwards and what the bindings log is checked here.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/Mono/BindingTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"
#include "math/Color.h"
#include "math/Ray.h"
#include "math/Rect.h"

namespace
{
// Calls probe methods in the script assembly by name and checks both what they return and what the
// engine objects hold afterwards. Table probes return an array of failure texts, which
// ExpectNoFailures turns into test failures, while messages from the bindings are read through
// LogCapture. The fixture registers a RenderManager with a window of 480 by 320 before each test,
// and the expected pixel sizes and camera order rest on it. Class registration is handed to the
// object model environment during static initialisation, ahead of the tests.
void RegisterViewClasses()
{
    RegisterGraphicsClassesNow();
    RegisterCameraClassesNow();
}

// The variable exists for its initialiser, whose call has to run before the tests start.
[[maybe_unused]] const bool s_Registered = AddObjectModelTestClass(&RegisterViewClasses, &InitializeCameraClasses);

constexpr unsigned kMainCameraTag = 5;

void ExpectNoFailures(const char* table, std::initializer_list<void*> arguments = {})
{
    SCOPED_TRACE(table);
    auto* failures = reinterpret_cast<MonoArray*>(InvokeProbe(table, arguments));
    // Null means that the probe gave no result at all, while a table that passes gives an empty
    // array. The assertion leaves only this helper, so the calling test goes on.
    ASSERT_NE(failures, nullptr);
    const int count = GetMonoArrayLength(failures);
    for (int i = 0; i < count; ++i)
        ADD_FAILURE() << MonoStringToCpp(mono_array_get(failures, MonoString*, i));
}

std::vector<float> Floats(MonoObject* array)
{
    return UnboxFloats(array);
}

int TextureCount()
{
    // No list is passed to be filled; only the returned count is used.
    return Object::FindObjectsDerivedFrom(Texture2D::kClassID, nullptr, false);
}

// A null result gives a zeroed T and not a crash, so the caller's comparison fails instead. T must
// have the same memory layout as the boxed C# struct, because its bytes are read as they are.
template <class T>
T Unboxed(MonoObject* boxed)
{
    T value{};
    if (boxed)
        value = *static_cast<T*>(mono_object_unbox(boxed));
    return value;
}

// Records what scripts ask of the screen.
class RecordingScreen : public ScreenManager
{
public:
    void SetSleepTimeout(int timeout) override { sleepTimeouts.push_back(timeout); }
    std::vector<int> sleepTimeouts;
};
} // namespace

class ViewBindingTest : public BindingScriptTest
{
protected:
    void SetUp() override
    {
        BindingScriptTest::SetUp();
        manager = CreateObject<RenderManager>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kRenderManager, manager);
        manager->SetWindowRect(Rectf(0.0f, 0.0f, 480.0f, 320.0f));
    }
    void TearDown() override
    {
        // The base class tears down while the manager is still registered. The global entry is
        // then emptied before the deletion, so it does not point at a deleted manager.
        BindingScriptTest::TearDown();
        SetGlobalManager(kRenderManager, nullptr);
        DeleteObject(manager);
    }

    Camera& NewCamera(const char* name, float depth = 0.0f, const Vector3f& position = Vector3f::zero)
    {
        GameObject* gameObject = NewTestGameObject(name);
        gameObject->GetComponent<Transform>().SetPosition(position);
        auto* camera = static_cast<Camera*>(AddTestComponent(*gameObject, Camera::kClassID));
        camera->SetDepth(depth);
        return *camera;
    }

    // Holds instance IDs in the order of depth, lowest first, and leaves out disabled cameras.
    std::vector<int> CameraOrder() const { return manager->GetOnscreenCameras(); }

    RenderManager* manager = nullptr;
};

// Textures -----------------------------------------------------------------------------------

TEST_F(ViewBindingTest, ScriptTexturesAreMadeAsAsked)
{
    // Value types are passed to the runtime by address, so these locals must live until the calls
    // return. Script objects are passed as the object pointer itself.
    int width = 16, height = 8, format = kTexFormatRGB24;
    // A C# bool is passed to Mono as a single byte, so this is a MonoBoolean and not an int.
    MonoBoolean mipmap = 0;
    auto* byDefault = ScriptingObjectToObject<Texture2D>(InvokeProbe("NewTexture", {&width, &height}));
    ASSERT_NE(byDefault, nullptr);
    EXPECT_EQ(byDefault->GetTextureFormat(), kTexFormatARGB32);
    EXPECT_TRUE(byDefault->HasMipMap());
    EXPECT_EQ(byDefault->GetStoredColorSpace(), 1) << "not linear";
    EXPECT_TRUE(byDefault->IsReadable());
    EXPECT_EQ(byDefault->GetInstanceID() % 2, 0);
    EXPECT_LT(byDefault->GetInstanceID(), 0) << "a run-time ID";

    auto* chosen =
        ScriptingObjectToObject<Texture2D>(InvokeProbe("NewTextureOfFormat", {&width, &height, &format, &mipmap}));
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->GetTextureFormat(), kTexFormatRGB24);
    EXPECT_FALSE(chosen->HasMipMap());
    MonoObject* wrapper = ObjectToScriptingObject(chosen);
    // Reads the size through the script wrapper, which shows that the wrapper and the native
    // texture belong together.
    EXPECT_EQ(UnboxInt(InvokeProbe("WidthOf", {wrapper})), 16);
    EXPECT_EQ(UnboxInt(InvokeProbe("HeightOf", {wrapper})), 8);
    DeleteObject(byDefault);
    DeleteObject(chosen);
}

TEST_F(ViewBindingTest, PixelsRoundTripByBlockAndMipLevelAndUnreadableTexturesRaise)
{
    // Taken before the tables run, because the textures they create are still alive when the count
    // is compared. A refused creation that left its object behind would push the difference above
    // four.
    const int before = TextureCount();
    for (const char* table : {"PixelRoundTrips", "MipLevels", "Unreadable"})
        ExpectNoFailures(table);
    // Capturing starts only now, so the messages checked below come from the refused creations and
    // not from the three tables before.
    LogCapture log;
    ExpectNoFailures("RefusedCreation");
    EXPECT_EQ(TextureCount(), before + 4) << "the four textures of the tables, none of the refused ones";
    EXPECT_TRUE(log.Contains("Texture has out of range")) << "the texture's own reason is logged";
    EXPECT_TRUE(log.Contains("TextureFormat is invalid!"));
}

TEST_F(ViewBindingTest, BadBlocksAndShortArraysAreLoggedAndTouchNothing)
{
    LogCapture log;
    ExpectNoFailures("BadBlocks");
    // The sum 2147483600 + 100 does not fit in 32 bits and would wrap to -2147483596, which is
    // less than 4 and would pass as in bounds. The message shows that the check has to be made
    // without that overflow.
    for (const char* message :
         {"Width and height must be positive", "Texture rectangle is out of bounds (3 + 4 > 4)",
          "Texture rectangle is out of bounds (-1 < 0)", "Texture rectangle is out of bounds (2147483600 + 100 > 4)",
          "Invalid mip level", "Array size must be at least width*height", "Texture rectangle is out of bounds (0 + 1 > 0)"})
        EXPECT_TRUE(log.Contains(message)) << message;
    // Bad arguments must be logged as plain errors, so an entry of another type fails the test.
    for (const LogCapture::Entry& entry : log.Entries())
        EXPECT_EQ(entry.type, kLogTypeError) << entry;
}

TEST_F(ViewBindingTest, CallsOnADestroyedTextureRaiseTheNullError)
{
    int width = 4, height = 4;
    MonoObject* wrapper = InvokeProbe("NewTexture", {&width, &height});
    // Only the native texture goes; the script object lives on. The probe then calls through a
    // wrapper whose texture no longer exists.
    DeleteObject(ScriptingObjectToObject<Texture2D>(wrapper));
    EXPECT_EQ(InvokeProbeForString("DestroyedTexture", {wrapper}), "");
}

TEST_F(ViewBindingTest, ARenderTextureAnswersWithItsOwnSizeThroughTheBaseClass)
{
    auto* texture = CreateObject<RenderTexture>(kAfterLoadCreatedInCode, kMemTexture);
    texture->SetWidth(64);
    texture->SetHeight(32);
    MonoObject* wrapper = ObjectToScriptingObject(texture);
    // The wrapper takes the class of the native object, although the size is then asked for
    // through the base class. A width of 64 and a height of 32 must therefore come from the render
    // texture itself.
    EXPECT_EQ(GetClassName(mono_object_get_class(wrapper)), "RenderTexture");
    EXPECT_EQ(UnboxInt(InvokeProbe("WidthOf", {wrapper})), 64);
    EXPECT_EQ(UnboxInt(InvokeProbe("HeightOf", {wrapper})), 32);
    DeleteObject(texture);
}

// Screen ------------------------------------------------------------------------------------

TEST_F(ViewBindingTest, TheScreenIsTheShellsScreenManager)
{
    auto screen = std::make_unique<RecordingScreen>();
    // Taken before the pointer is moved away, since the test still has to read what the screen
    // recorded.
    RecordingScreen& recording = *screen;
    recording.SetCurrentResolutionFields(480, 320);
    InitScreenManager(std::move(screen));
    auto* size = reinterpret_cast<MonoArray*>(InvokeProbe("ScreenSize", {}));
    ASSERT_NE(size, nullptr);
    ASSERT_EQ(GetMonoArrayLength(size), 2);
    EXPECT_EQ(mono_array_get(size, int, 0), 480);
    EXPECT_EQ(mono_array_get(size, int, 1), 320);
    int timeout = -1;
    InvokeProbe("SetSleepTimeout", {&timeout});
    EXPECT_EQ(recording.sleepTimeouts, std::vector<int>{-1});
    // Puts a plain screen back for the tests that follow. The recording one has been replaced, so
    // the reference to it must not be used from here on.
    InitScreenManager(std::make_unique<ScreenManager>());
}

// Cameras and lights ------------------------------------------------------------------------

TEST_F(ViewBindingTest, TheMainCameraIsTheFirstEnabledOneTaggedMainCamera)
{
    EXPECT_EQ(InvokeProbe("MainCamera", {}), nullptr) << "no camera at all";
    // Stays enabled throughout, so the null results below show that a camera without the tag is
    // not used in place of the main one.
    Camera& untagged = NewCamera("Untagged");
    Camera& main = NewCamera("Main");
    main.GetGameObject().SetTag(kMainCameraTag);
    main.SetEnabled(false);
    EXPECT_EQ(InvokeProbe("MainCamera", {}), nullptr) << "the only main camera is disabled";
    main.SetEnabled(true);
    EXPECT_EQ(InvokeProbe("MainCamera", {}), ObjectToScriptingObject(&main));
    // The camera component itself is still enabled here, so the lookup has to consider the state
    // of the game object as well.
    main.GetGameObject().Deactivate(kNormalDeactivate);
    EXPECT_EQ(InvokeProbe("MainCamera", {}), nullptr) << "its game object is inactive";
    (void)untagged;
}

TEST_F(ViewBindingTest, ADepthSetFromScriptsReordersTheCamerasAtOnce)
{
    Camera& first = NewCamera("First", 0.0f);
    Camera& second = NewCamera("Second", 1.0f);
    ASSERT_EQ(CameraOrder(), (std::vector<int>{first.GetInstanceID(), second.GetInstanceID()}));
    float depth = 2.0f;
    // Raises the first camera from 0 to 2, past the second at 1. No frame is rendered before the
    // check, so the list has to be sorted again within the call.
    InvokeProbe("SetDepth", {ObjectToScriptingObject(&first), &depth});
    EXPECT_EQ(first.GetDepth(), 2.0f);
    EXPECT_EQ(CameraOrder(), (std::vector<int>{second.GetInstanceID(), first.GetInstanceID()}));

    second.SetEnabled(false);
    depth = 5.0f;
    // Setting a depth must sort only cameras that are already listed. Adding this one again would
    // bring a disabled camera back on screen.
    InvokeProbe("SetDepth", {ObjectToScriptingObject(&second), &depth});
    EXPECT_EQ(second.GetDepth(), 5.0f);
    EXPECT_EQ(CameraOrder(), std::vector<int>{first.GetInstanceID()}) << "a disabled camera stays out";
}

TEST_F(ViewBindingTest, AspectAndViewportSizeThePixelRectangle)
{
    Camera& camera = NewCamera("Camera");
    float aspect = 2.0f;
    Rectf rect(0.25f, 0.0f, 0.5f, 0.25f);
    // The width is 480 * 0.5 = 240 and the height 320 * 0.25 = 80. That rectangle has a ratio of
    // 3, but the aspect set by the script stays at 2.
    EXPECT_EQ(Floats(InvokeProbe("CameraSizes", {ObjectToScriptingObject(&camera), &aspect, &rect})),
              (std::vector<float>{2.0f, 240.0f, 80.0f}));
    EXPECT_EQ(camera.GetNormalizedViewportRect().x, 0.25f);
}

TEST_F(ViewBindingTest, ScreenPointsConvertBothWaysAndRaysStartOnTheNearPlane)
{
    // The camera stands away from the origin, so a conversion that left out its position would
    // give wrong points.
    Camera& camera = NewCamera("Camera", 0.0f, Vector3f(1.0f, 2.0f, 3.0f));
    ExpectNoFailures("PointConversions", {ObjectToScriptingObject(&camera)});
}

TEST_F(ViewBindingTest, ARayThroughAPointThatCannotBeUnprojectedFallsBackToTheCameraAxis)
{
    Camera& camera = NewCamera("Camera", 0.0f, Vector3f(1.0f, 2.0f, 3.0f));
    // A viewport without width or height maps the whole view to nothing, so a screen point has no
    // way back into the world.
    camera.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.0f, 0.0f));
    Vector3f point(10.0f, 10.0f, 0.0f);
    const Ray ray = Unboxed<Ray>(InvokeProbe("RayOf", {ObjectToScriptingObject(&camera), &point}));
    // The fallback starts at the camera's position and not on the near plane. The camera is not
    // rotated, so its axis is +z.
    EXPECT_EQ(ray.origin, Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(ray.direction, Vector3f(0.0f, 0.0f, 1.0f));
}

TEST_F(ViewBindingTest, LightColourRoundTripsAndTheLookupsFindCameraAndLight)
{
    GameObject* gameObject = NewTestGameObject("Lit");
    auto* light = static_cast<Light*>(AddTestComponent(*gameObject, Light::kClassID));
    ColorRGBAf colour(0.25f, 0.5f, 0.75f, 1.0f);
    // The first check covers the colour the script reads back, the second the one stored in the
    // native light; a binding could get one right and the other wrong.
    EXPECT_EQ(Unboxed<ColorRGBAf>(InvokeProbe("LightColor", {ObjectToScriptingObject(light), &colour})), colour);
    EXPECT_EQ(light->GetColor(), colour);

    auto* lookups = reinterpret_cast<MonoArray*>(
        InvokeProbe("Lookups", {ObjectToScriptingObject(gameObject), ObjectToScriptingObject(light)}));
    ASSERT_NE(lookups, nullptr);
    // Slots 0 and 2 look for a camera, slots 1 and 3 for a light. With only a light attached, slot
    // 0 has to be null and not some other component.
    EXPECT_EQ(mono_array_get(lookups, MonoObject*, 0), nullptr) << "no camera yet";
    EXPECT_EQ(mono_array_get(lookups, MonoObject*, 1), ObjectToScriptingObject(light));
    EXPECT_EQ(mono_array_get(lookups, MonoObject*, 3), ObjectToScriptingObject(light));
    auto* camera = static_cast<Camera*>(AddTestComponent(*gameObject, Camera::kClassID));
    // The same probe runs again after the camera is added, so the lookups have to see the new
    // component and cannot rely on the earlier answer.
    lookups = reinterpret_cast<MonoArray*>(
        InvokeProbe("Lookups", {ObjectToScriptingObject(gameObject), ObjectToScriptingObject(light)}));
    EXPECT_EQ(mono_array_get(lookups, MonoObject*, 0), ObjectToScriptingObject(camera));
    EXPECT_EQ(mono_array_get(lookups, MonoObject*, 2), ObjectToScriptingObject(camera));
}

TEST_F(ViewBindingTest, CallsOnADestroyedCameraOrLightRaiseTheNullError)
{
    Camera& camera = NewCamera("Doomed");
    // The light sits on the camera's own game object, so destroying that one object takes both
    // away.
    auto* light = static_cast<Light*>(AddTestComponent(camera.GetGameObject(), Light::kClassID));
    // The wrappers have to be fetched before the destruction, because the native pointers cannot
    // be used afterwards.
    MonoObject* cameraWrapper = ObjectToScriptingObject(&camera);
    MonoObject* lightWrapper = ObjectToScriptingObject(light);
    DestroyTestGameObject(&camera.GetGameObject());
    EXPECT_EQ(InvokeProbeForString("DestroyedCameraAndLight", {cameraWrapper, lightWrapper}), "");
}
