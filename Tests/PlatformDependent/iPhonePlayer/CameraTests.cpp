// Camera textures over the stand-in capture: the preset choice, the camera
// names, the three errors, the first frame sizing the texture and later ones
// copied at the buffer's pitch, frame rates, and stopping mid-frame.

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "Platform/CameraCapture.h"
#include "PlatformDependent/iPhonePlayer/VideoTexture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
class CameraTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetGfxDevice(new NullGfxDevice());
        Platform::SetManualCameraFrames(true);
    }
    void TearDown() override
    {
        for (WebCamTexture* texture : m_Textures)
            DeleteObject(texture);
        Platform::SetManualCameraFrames(false);
        Platform::SetCameraDevices({{"Back Camera", false}, {"Front Camera", true}});
        Platform::SetVideoCaptureAvailable(true);
        Platform::SetOfferedSessionPresets(0xF);
    }
    WebCamTexture* Make(int width = 640, float rate = 30.0f)
    {
        WebCamTexture* texture = CreateObject<WebCamTexture>(kAfterLoadCreatedInCode, kMemTexture);
        texture->SetRequestedSize(width, 0);
        texture->SetRequestedFrameRate(rate);
        m_Textures.push_back(texture);
        return texture;
    }
    static void Step(WebCamTexture& texture)
    {
        texture.GetController()->GetCaptureSession()->StepFrames(1);
        BaseVideoTexture::UpdateVideoTextures();
    }
    std::vector<WebCamTexture*> m_Textures;
};

TEST_F(CameraTest, ThePresetNearestTheRequestedWidthIsChosenTheEarlierOnATie)
{
    const struct
    {
        int width, preset;
    } kCases[] = {{500, 1}, {560, 1}, {1300, 3}, {0, 0}, {641, 2}};
    for (const auto& c : kCases)
        EXPECT_EQ(ChooseCaptureSessionPreset(c.width), c.preset) << c.width;
    Platform::SetOfferedSessionPresets(0x5); // low and 640 × 480 only
    EXPECT_EQ(ChooseCaptureSessionPreset(500), 2);
    Platform::SetOfferedSessionPresets(0);
    EXPECT_EQ(ChooseCaptureSessionPreset(500), -1);
}

TEST_F(CameraTest, RatesAndNames)
{
    LogCapture log;
    EXPECT_EQ(CaptureFramesPerSecond(29.97f), 29);
    EXPECT_TRUE(log.Entries().empty());
    for (float bad : {0.5f, -3.0f, NAN, INFINITY})
        EXPECT_EQ(CaptureFramesPerSecond(bad), 30) << bad;
    EXPECT_EQ(log.Entries().size(), 4u);

    Platform::SetCameraDevices({{"Cam", false}, {"Cam", true}, {"Cam 1", false}});
    const std::vector<WebCamDevice> devices = GetWebCamDevices();
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0].name, "Cam");
    EXPECT_EQ(devices[1].name, "Cam 1");
    EXPECT_EQ(devices[1].flags, 1);
    EXPECT_EQ(devices[2].name, "Cam 1 1");
}

TEST_F(CameraTest, ACameraThatCannotOpenIsReportedAndTheTexturePlaysEmpty)
{
    const struct
    {
        bool available;
        std::vector<Platform::CameraDevice> cameras;
        const char* device;
        const char* error;
    } kCases[] = {
        {false, {{"Cam", false}}, "", "Video Capture is not available on this device."},
        {true, {}, "", "No available webcams are found."},
        {true, {{"Cam", false}}, "Other", "Cannot find webcam device Other."},
    };
    for (const auto& c : kCases)
    {
        Platform::SetVideoCaptureAvailable(c.available);
        Platform::SetCameraDevices(c.cameras);
        WebCamTexture* texture = Make();
        texture->SetDevice(c.device);
        LogCapture log;
        texture->Play();
        EXPECT_TRUE(texture->IsPlaying());
        EXPECT_FALSE(texture->IsCaptureCreated());
        bool found = false;
        for (const std::string& message : log.Messages())
            found = found || message.find(c.error) != std::string::npos;
        EXPECT_TRUE(found) << c.error;
        BaseVideoTexture::UpdateVideoTextures(); // nothing to update
    }
}

TEST_F(CameraTest, TheFirstFrameSizesTheTextureAndLaterOnesAreCopiedAtItsPitch)
{
    WebCamTexture* texture = Make(640);
    texture->Play();
    ASSERT_TRUE(texture->IsCaptureCreated());
    EXPECT_EQ(texture->GetBufferFormat(), kTexFormatBGRA32);
    EXPECT_EQ(texture->GetWidth(), 16);
    EXPECT_EQ(texture->GetController()->GetCaptureSession()->GetFrameDuration(), 1.0 / 30);

    Step(*texture);
    ASSERT_EQ(texture->GetWidth(), 640);
    ASSERT_EQ(texture->GetHeight(), 480);
    EXPECT_EQ(texture->GetBufferWidth(), 641);
    EXPECT_EQ(texture->GetFrameBuffer()[0], 255u) << "the first frame only sizes";

    Step(*texture);
    const uint32_t* pixels = texture->GetFrameBuffer();
    EXPECT_EQ(pixels[0], 2u) << "the second frame's number";
    // Pixel (5, 479): blue x, green y, red the frame number.
    const uint8_t* last = reinterpret_cast<const uint8_t*>(pixels + 479 * 641 + 5);
    EXPECT_EQ(last[0], 5);
    EXPECT_EQ(last[1], static_cast<uint8_t>(479));
    EXPECT_EQ(last[2], 2);
    EXPECT_EQ(pixels[479 * 641 + 640], pixels[479 * 641 + 639]) << "the spare column repeats the edge";
}

TEST_F(CameraTest, TheControllerCopiesAtTheBufferPitchAndSkipsFramesOfAnotherSize)
{
    // A power-of-two-wide picture leaves no spare column: its rows are 512
    // pixels apart, not 513.
    MyAVController controller;
    std::vector<uint32_t> buffer(512 * 3, 0);
    controller.SetImageBuffer(buffer.data(), 512, 2, 512 * 4);
    std::vector<uint32_t> frame(520 * 2);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<uint32_t>(i);
    controller.CaptureOutput({reinterpret_cast<const uint8_t*>(frame.data()), 512, 2, 520 * 4});
    EXPECT_EQ(buffer[511], 511u);
    EXPECT_EQ(buffer[512], 520u) << "the second row starts at the buffer's pitch";
    EXPECT_EQ(buffer[1023], 1031u);
    EXPECT_EQ(buffer[1024], 0u) << "nothing past the buffer";
    int width = 0, height = 0;
    ASSERT_TRUE(controller.TakeNewFrame(width, height));
    EXPECT_FALSE(controller.TakeNewFrame(width, height));

    // A frame of another size is only recorded.
    std::vector<uint32_t> large(1280 * 4, 7);
    controller.CaptureOutput({reinterpret_cast<const uint8_t*>(large.data()), 1280, 4, 1280 * 4});
    EXPECT_EQ(buffer[0], 0u);
    ASSERT_TRUE(controller.TakeNewFrame(width, height));
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 4);
}

TEST_F(CameraTest, PresetSwitchesAndStoppingMidFrame)
{
    // A smaller preset, then a larger one after a stop: each first frame
    // re-sizes the texture on the main thread.
    WebCamTexture* small = Make(192);
    small->Play();
    Step(*small);
    Step(*small);
    EXPECT_EQ(small->GetWidth(), 192);
    EXPECT_EQ(small->GetFrameBuffer()[0], 2u);
    small->Stop();
    EXPECT_EQ(small->GetFrameBuffer(), nullptr);
    EXPECT_FALSE(small->IsCaptureCreated());

    small->SetRequestedSize(1300, 0);
    small->Play();
    Step(*small);
    EXPECT_EQ(small->GetWidth(), 1280);
    EXPECT_EQ(small->GetBufferWidth(), 1281);

    // Frames on the wall clock while the main thread stops the texture.
    Platform::SetManualCameraFrames(false);
    WebCamTexture* running = Make(640, 1000.0f);
    running->Play();
    for (int i = 0; i < 20; ++i)
    {
        BaseVideoTexture::UpdateVideoTextures();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    running->Stop();
    EXPECT_FALSE(running->IsPlaying());
    EXPECT_EQ(running->GetFrameBuffer(), nullptr);
}
} // namespace
