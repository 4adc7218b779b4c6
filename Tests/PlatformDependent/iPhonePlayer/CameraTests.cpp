// Camera textures over the stand-in capture: the preset choice, the camera
// names, the three errors, the first frame sizing the texture and later ones
// uploaded as they are (or copied at the buffer's pitch when their rows do
// not allow it), frame rates, and stopping mid-frame.

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "Platform/CameraCapture.h"
#include "Platform/Device.h"
#include "PlatformDependent/iPhonePlayer/VideoTexture.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
// The sub-image uploads, with their bytes.
class SubUploadDevice : public NullGfxDevice
{
public:
    struct Upload
    {
        int x, y, width, height;
        std::vector<uint32_t> pixels;
    };
    void UploadTextureSubData2D(TextureID, const uint8_t* data, int, int, int x, int y, int width, int height,
                                TextureFormat, int) override
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        std::memcpy(pixels.data(), data, pixels.size() * 4);
        uploads.push_back({x, y, width, height, std::move(pixels)});
    }
    std::vector<Upload> uploads;
};

class CameraTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Device = new SubUploadDevice();
        SetGfxDevice(m_Device);
        Platform::SetManualCameraFrames(true);
    }
    void TearDown() override
    {
        for (WebCamTexture* texture : m_Textures)
            DeleteObject(texture);
        Platform::SetManualCameraFrames(false);
        Platform::SetCameraDevices(Platform::DefaultCameraDevices());
        Platform::SetVideoCaptureAvailable(true);
        Platform::SetSystemVersion("6.0");
        Platform::SetOfferedSessionPresets(Platform::kAllCameraSessionPresets);
        SetGfxDevice(new NullGfxDevice());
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
    // The picture as the texture extracts it.
    static std::vector<uint32_t> Picture(const WebCamTexture& texture)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(texture.GetWidth()) * texture.GetHeight());
        ImageReference image(texture.GetWidth(), texture.GetHeight(), texture.GetWidth() * 4, kTexFormatBGRA32,
                             pixels.data());
        EXPECT_TRUE(texture.ExtractImage(image));
        return pixels;
    }
    SubUploadDevice* m_Device = nullptr;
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
        const char* systemVersion;
        std::vector<Platform::CameraDevice> cameras;
        const char* device;
        const char* error;
    } kCases[] = {
        {false, "6.0", {{"Cam", false}}, "", "Video Capture is not available on this device."},
        {true, "3.2", {{"Cam", false}}, "", "Video Capture is not available on this device."},
        {true, "6.0", {}, "", "No available webcams are found."},
        {true, "6.0", {{"Cam", false}}, "Other", "Cannot find webcam device Other."},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.error);
        Platform::SetVideoCaptureAvailable(c.available);
        Platform::SetSystemVersion(c.systemVersion);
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

TEST_F(CameraTest, TheFirstFrameSizesTheTextureAndLaterOnesAreUploadedAsTheyAre)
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
    EXPECT_EQ(Picture(*texture)[0], 255u) << "the first frame only sizes";

    m_Device->uploads.clear();
    Step(*texture);
    // Blue x, green y, red the frame number; the second frame's number in
    // pixel 0.
    const std::vector<uint32_t> picture = Picture(*texture);
    EXPECT_EQ(picture[0], 2u);
    const uint8_t* last = reinterpret_cast<const uint8_t*>(&picture[479 * 640 + 5]);
    EXPECT_EQ(last[0], 5);
    EXPECT_EQ(last[1], static_cast<uint8_t>(479));
    EXPECT_EQ(last[2], 2);
    EXPECT_EQ(texture->GetFrameBuffer()[0], 255u) << "the frame reached the device without a copy";

    // The picture from the frame's own rows, then the spare column (down
    // through the spare row) and the spare row repeating its edge.
    ASSERT_EQ(m_Device->uploads.size(), 3u);
    const SubUploadDevice::Upload& frame = m_Device->uploads[0];
    EXPECT_EQ(std::vector<int>({frame.x, frame.y, frame.width, frame.height}), std::vector<int>({0, 0, 640, 480}));
    EXPECT_EQ(frame.pixels, picture);
    const SubUploadDevice::Upload& column = m_Device->uploads[1];
    EXPECT_EQ(std::vector<int>({column.x, column.y, column.width, column.height}), std::vector<int>({640, 0, 1, 481}));
    for (int y : {0, 200, 479})
        EXPECT_EQ(column.pixels[y], picture[y * 640 + 639]) << y;
    EXPECT_EQ(column.pixels[480], picture[479 * 640 + 639]);
    const SubUploadDevice::Upload& row = m_Device->uploads[2];
    EXPECT_EQ(std::vector<int>({row.x, row.y, row.width, row.height}), std::vector<int>({0, 480, 640, 1}));
    EXPECT_TRUE(std::equal(row.pixels.begin(), row.pixels.end(), picture.begin() + 479 * 640));

    // A frame whose rows the device cannot take as they are is copied into
    // the frame buffer, which is uploaded whole and extracted again.
    std::vector<uint32_t> padded(656 * 480, 7);
    texture->GetController()->CaptureOutput({reinterpret_cast<const uint8_t*>(padded.data()), 640, 480, 656 * 4});
    m_Device->uploads.clear();
    BaseVideoTexture::UpdateVideoTextures();
    ASSERT_EQ(m_Device->uploads.size(), 1u);
    EXPECT_EQ(m_Device->uploads[0].width, 641);
    EXPECT_EQ(m_Device->uploads[0].pixels[640], 7u) << "the spare column";
    EXPECT_EQ(Picture(*texture), std::vector<uint32_t>(640 * 480, 7));
}

TEST_F(CameraTest, TheControllerKeepsAFrameItCanUploadAsItIsAndCopiesOthersAtTheBufferPitch)
{
    // A power-of-two-wide picture leaves no spare column: the buffer's rows
    // are 512 pixels apart, not 513.
    std::vector<uint32_t> source(520 * 2);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint32_t>(i);
    const auto* bytes = reinterpret_cast<const uint8_t*>(source.data());
    const std::shared_ptr<const uint8_t> retained(bytes, [](const uint8_t*) {});
    const struct
    {
        const char* name;
        Platform::CameraFrame frame;
        bool kept, copied;
    } kCases[] = {
        {"retained, packed rows", {bytes, 512, 2, 512 * 4, retained}, true, false},
        {"retained, padded rows", {bytes, 512, 2, 520 * 4, retained}, false, true},
        {"not retained", {bytes, 512, 2, 520 * 4, nullptr}, false, true},
        {"another size", {bytes, 256, 2, 256 * 4, retained}, false, false},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        MyAVController controller;
        std::vector<uint32_t> buffer(512 * 3, 0);
        controller.SetImageBuffer(buffer.data(), 512, 2, 512 * 4);
        controller.CaptureOutput(c.frame);
        int width = 0, height = 0;
        Platform::CameraFrame taken;
        ASSERT_TRUE(controller.TakeNewFrame(width, height, &taken));
        EXPECT_EQ(width, c.frame.width) << "the size is recorded whatever the frame";
        EXPECT_EQ(taken.pixels != nullptr, c.kept);
        EXPECT_FALSE(controller.TakeNewFrame(width, height, &taken));
        if (!c.copied)
        {
            EXPECT_EQ(buffer, std::vector<uint32_t>(512 * 3, 0));
            continue;
        }
        EXPECT_EQ(buffer[511], 511u);
        EXPECT_EQ(buffer[512], 520u) << "the second row starts at the buffer's pitch";
        EXPECT_EQ(buffer[1023], 1031u);
        EXPECT_EQ(buffer[1024], 0u) << "nothing past the buffer";
    }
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
    EXPECT_EQ(Picture(*small)[0], 2u);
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
