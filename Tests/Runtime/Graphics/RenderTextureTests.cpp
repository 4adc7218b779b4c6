// Render textures on a recording device with chosen capabilities, and the
// pool of temporary ones.

#include "Runtime/Camera/NullRenderingService.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "TextureTestSupport.h"

namespace
{

// Fixes the capabilities that the size and format checks depend on, so the expected results do not
// vary with the base fixture's defaults. The size limit of 1024 is the one the creation cases are
// worked out from.
class RenderTextureTest : public TextureDeviceTest
{
protected:
    void SetUp() override
    {
        TextureDeviceTest::SetUp();
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasRenderToTexture = true;
        caps.maxRenderTextureSize = 1024;
        caps.npotRenderTextureSupport = 1;
        for (bool& supported : caps.supportsRenderTextureFormat)
            supported = true;
    }

    // Only fills in the description; no surface exists until Create or the first SetActive. The
    // tests hand the texture to DeleteObject themselves.
    RenderTexture* NewRenderTexture(int width, int height, bool cube = false)
    {
        RenderTexture* texture = NewTexture<RenderTexture>("Target");
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->SetIsCubemap(cube);
        return texture;
    }
};

TEST_F(RenderTextureTest, CreateHalvesPowerOfTwoSizesAndRefusesTheRest)
{
    // A null message means that creation must succeed. 2048 is halved once to reach 1024; 4096 x
    // 16 is halved twice, which takes 16 to 8 and then 4. 2000 is over the limit and not a power
    // of two, so it is refused instead of shrunk. The 128 x 64 cube gets the message about its
    // shape although this device refuses the 128 x 128 cube too, so the shape is checked before
    // cube support.
    const struct
    {
        const char* name;
        int width, height;
        bool cube, afterLoad;
        const char* message;
        int createdWidth, createdHeight;
    } cases[] = {
        {"2048 halves to the limit", 2048, 2048, false, false, nullptr, 1024, 1024},
        {"4096 x 16 halves both sides, 4 at least", 4096, 16, false, false, nullptr, 1024, 4},
        {"2000 cannot halve", 2000, 2000, false, false, "RenderTexture.Create failed: requested size is too large.",
         0, 0},
        {"cube 128 x 64", 128, 64, true, false,
         "RenderTexture.Create failed: cube maps must be power of two and width must match height", 0, 0},
        {"zero width", 0, 100, false, false, "RenderTexture.Create failed: width & height must be larger than 0", 0,
         0},
        {"cube on ES 1.1", 128, 128, true, false, "RenderTexture.Create failed: cubemap not supported.", 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RenderTexture* texture = NewRenderTexture(c.width, c.height, c.cube);
        LogRecorder log;
        EXPECT_EQ(texture->Create(), c.message == nullptr);
        EXPECT_EQ(LoggedTexts(log), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        if (!c.message)
        {
            EXPECT_EQ(texture->GetWidth(), c.createdWidth);
            EXPECT_EQ(texture->GetHeight(), c.createdHeight);
            EXPECT_TRUE(texture->IsCreated());
            // The device's byte counter must agree with what the texture reports about itself, at
            // the reduced size.
            EXPECT_EQ(device->GetFrameStats().renderTextureBytes, texture->GetRuntimeMemorySize());
        }
        DeleteObject(texture);
        // Checked for refused textures as well, so a failed Create must not leave bytes counted.
        EXPECT_EQ(device->GetFrameStats().renderTextureBytes, 0);
    }
}

TEST_F(RenderTextureTest, AfterLoadMakesTheDescriptionUsable)
{
    // A cube needs equal sides, and the height is the one that gives way: 128 x 64 becomes 128 x
    // 128.
    RenderTexture* cube = NewRenderTexture(128, 64, true);
    cube->OnAfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(cube->GetHeight(), 128);
    // A side of 0 is raised to 1, so a loaded texture does not keep a size that Create would
    // refuse.
    RenderTexture* empty = NewRenderTexture(0, 100);
    empty->OnAfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(empty->GetWidth(), 1);
    // Mip maps and repeat wrapping are switched on before OnAfterLoad, because that call is what
    // must turn them off again for a depth format.
    RenderTexture* depth = NewRenderTexture(64, 64);
    depth->SetMipMap(true);
    depth->GetSettings().m_WrapMode = kTexWrapRepeat;
    depth->SetColorFormat(kRTFormatDepth);
    depth->OnAfterLoad(kAfterLoadFromDisk);
    EXPECT_FALSE(depth->HasMipMap());
    EXPECT_EQ(depth->GetSettings().m_Aniso, 0);
    EXPECT_EQ(depth->GetSettings().m_WrapMode, kTexWrapClamp);
    // The default format is only a placeholder; loading replaces it with the format the device
    // names.
    RenderTexture* byDefault = NewRenderTexture(64, 64);
    byDefault->SetColorFormat(kRTFormatDefault);
    EXPECT_EQ(byDefault->GetColorFormat(), device->GetDefaultRTFormat());
    for (RenderTexture* texture : {cube, empty, depth, byDefault})
        DeleteObject(texture);
}

TEST_F(RenderTextureTest, ACreatedTextureRefusesChanges)
{
    RenderTexture* texture = NewRenderTexture(64, 64);
    // The setters refuse only while the surface exists, so creation has to come first.
    ASSERT_TRUE(texture->Create());
    LogRecorder log;
    texture->SetWidth(32);
    texture->SetColorFormat(kRTFormatRGB565);
    texture->SetDepthFormat(kDepthFormatNone);
    texture->SetIsCubemap(true);
    texture->SetSRGBReadWrite(true);
    // One message per setter, in call order, so a setter that stayed silent or logged twice would
    // break the comparison.
    EXPECT_EQ(LoggedTexts(log), (std::vector<std::string>{
                                    "Resizing of render texture that is loaded not supported!",
                                    "Changing format of render texture that is loaded not supported!",
                                    "Setting depth of render texture that is loaded not supported!",
                                    "Setting cubemap mode of render texture that is loaded not supported!",
                                    "Changing srgb mode of render texture that is loaded not supported!",
                                }));
    EXPECT_EQ(texture->GetWidth(), 64);
    // Releasing the surface lifts the refusal, and the same SetWidth(32) now takes effect.
    texture->Release();
    texture->SetWidth(32);
    EXPECT_EQ(texture->GetWidth(), 32);
    DeleteObject(texture);
}

TEST_F(RenderTextureTest, SetActiveSwitchesOnceAndReleaseAllFreesEverySurface)
{
    RenderTexture* texture = NewRenderTexture(64, 32);
    texture->OnAfterLoad(kAfterLoadCreatedInCode);
    // The result tells whether the target changed: true here, false for the second call with the
    // same texture below.
    EXPECT_TRUE(RenderTexture::SetActive(texture));
    EXPECT_TRUE(texture->IsCreated()) << "made on first use";
    EXPECT_EQ(RenderTexture::GetActive(), texture);
    EXPECT_EQ(device->viewports.back(), (std::vector<int>{0, 0, 64, 32}));
    // Kept so that the repeated call can be shown to add no viewport, not merely to return false.
    const size_t viewports = device->viewports.size();
    EXPECT_FALSE(RenderTexture::SetActive(texture));
    EXPECT_EQ(device->viewports.size(), viewports) << "the same target leaves the viewport alone";

    LogRecorder log;
    // Releasing the active target logs an error message but still goes through, and leaves no
    // render texture active.
    texture->Release();
    EXPECT_EQ(LoggedTexts(log),
              std::vector<std::string>{"Releasing render texture that is set to be RenderTexture.active!"});
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    // Active once more, so that ReleaseAll has both a surface to free and an active target to
    // clear.
    EXPECT_TRUE(RenderTexture::SetActive(texture));
    RenderTexture::ReleaseAll();
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    // Nothing is active at this point, so this asks for the target already in place. Unlike a
    // repeated texture, a repeated null still returns true.
    EXPECT_TRUE(RenderTexture::SetActive(nullptr)) << "the back buffer always sets the viewport";
    DeleteObject(texture);
}

TEST_F(RenderTextureTest, GrabPixelsClipsTheRectangle)
{
    RenderTexture* texture = NewRenderTexture(64, 64);
    // The rectangle spans x from -10 to 90. Clipping both ends to the 64-pixel width gives x 0 and
    // width 64; the height of 50 already fits.
    texture->GrabPixels(-10, 0, 100, 50);
    ASSERT_EQ(device->grabs.size(), 1u);
    EXPECT_EQ(device->grabs[0], (std::vector<int>{0, 0, 64, 50}));
    DeleteObject(texture);
}

// The pool ------------------------------------------------------------------------------------

class CameraRect final : public NullRenderingService
{
public:
    // Stands in for the current camera. The rectangle is filled in even when hasCamera is false,
    // so a caller must go by the return value.
    bool GetCurrentCameraPixelRect(Rectf& out) const override
    {
        out = rect;
        return hasCamera;
    }
    // The fractions tell rounding from the alternatives: 479.6 must give 480, where truncation
    // gives 479, and 320.2 must give 320, where rounding up gives 321.
    Rectf rect {0, 0, 479.6f, 320.2f};
    bool hasCamera = true;
};

// Adds a pool and a camera that tests can change. The camera is declared before the service scope
// built on it, and as members are destroyed in reverse order it also outlives that scope.
class RenderBufferPoolTest : public RenderTextureTest
{
protected:
    CameraRect camera;
    ScopedService<RenderingService> rendering {camera};
    RenderBufferManager pool;

    void TearDown() override
    {
        // The pool lets go of its textures before the base fixture is torn down, while the device
        // they were made on is still set up. Tests may therefore leave buffers unreleased.
        pool.Cleanup();
        RenderTextureTest::TearDown();
    }
};

TEST_F(RenderBufferPoolTest, ReleasedTexturesComeBackUntilTheSixteenthCollection)
{
    RenderTexture* first = pool.GetTempBuffer(64, 64, kDepthFormat16, kRTFormatARGB32);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(first->GetName()), "TempBuffer 1");
    // Changed from the pool's own setting, so that the reuse below can show the reset.
    first->GetSettings().m_FilterMode = kTexFilterNearest;
    pool.ReleaseTempBuffer(first);
    EXPECT_EQ(pool.GetTempBuffer(64, 64, kDepthFormat16, kRTFormatARGB32), first);
    EXPECT_EQ(first->GetSettings().m_FilterMode, kTexFilterBilinear) << "settings reset on reuse";
    EXPECT_EQ(first->GetSettings().m_WrapMode, kTexWrapClamp);
    // At this point first has been handed out again and not released, so the pool has to supply
    // another texture.
    RenderTexture* other = pool.GetTempBuffer(64, 64, kDepthFormat16, kRTFormatARGB32, false, false,
                                              RenderBufferManager::kRWLinear);
    EXPECT_NE(other, first) << "taken textures are not handed out twice";

    pool.ReleaseTempBuffer(first);
    // The id is taken while the texture is alive. After the 16th collection the pointer is no
    // longer valid, and only a lookup by id can tell that the object is gone.
    const int id = first->GetInstanceID();
    // The collections count from the release just above; 15 leave the texture alive and the next
    // one destroys it.
    for (int frame = 1; frame <= 15; ++frame)
        pool.GarbageCollect();
    EXPECT_NE(Object::InstanceIDToLoadedObject(id), nullptr) << "alive through 15 collections";
    pool.GarbageCollect();
    EXPECT_EQ(Object::InstanceIDToLoadedObject(id), nullptr) << "destroyed at the 16th";

    LogRecorder log;
    // This texture stayed taken through all 16 collections, yet its first release is accepted
    // without a message, so collection passes over textures in use. Only the second release is
    // refused.
    pool.ReleaseTempBuffer(other);
    pool.ReleaseTempBuffer(other);
    EXPECT_EQ(LoggedTexts(log), std::vector<std::string>{
                                    "Attempting to release RenderTexture that were not gotten as a temp buffer"});
}

TEST_F(RenderBufferPoolTest, SizesFromTheCurrentCameraAndRefusedRequests)
{
    // A size of -1 stands for the camera's size, here 479.6 x 320.2 rounded to whole pixels.
    RenderTexture* screen = pool.GetTempBuffer(-1, -1, kDepthFormat16, kRTFormatARGB32);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetWidth(), 480);
    EXPECT_EQ(screen->GetHeight(), 320);
    RenderTexture* thin = pool.GetTempBuffer(0, 100, kDepthFormat16, kRTFormatARGB32);
    ASSERT_NE(thin, nullptr);
    EXPECT_EQ(thin->GetWidth(), 1);
    // With the fifth argument true, sizes are not repaired: 100 x 100 and 0 x 64 both give null,
    // while the 0 x 100 request above succeeded without it.
    EXPECT_EQ(pool.GetTempBuffer(100, 100, kDepthFormat16, kRTFormatARGB32, true), nullptr);
    EXPECT_EQ(pool.GetTempBuffer(0, 64, kDepthFormat16, kRTFormatARGB32, true), nullptr);
    // Without a camera there is no size to take for -1, so the request fails instead of falling
    // back to a default.
    camera.hasCamera = false;
    EXPECT_EQ(pool.GetTempBuffer(-1, -1, kDepthFormat16, kRTFormatARGB32), nullptr);
}
} // namespace
