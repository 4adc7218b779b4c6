// The capture stand-in's frames: the still picture scaled to the session's
// preset, the still files it must refuse (hostile ones among them), and
// frames that a consumer holds staying as they were delivered.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/CameraCapture.h"
#include "Platform/DeviceConfiguration.h"
#include "Platform/ImageFile.h"
#include "Tests/Support/ScratchFolder.h"

namespace
{
using Platform::CameraFrame;
using Platform::CaptureSession;
using Platform::RGBImage;

class CameraCaptureTest : public testing::Test
{
protected:
    void SetUp() override { Platform::SetManualCameraFrames(true); }
    void TearDown() override
    {
        Platform::SetManualCameraFrames(false);
        Platform::SetDeviceConfiguration(Platform::DeviceConfiguration());
    }

    // Frames of a session, each copied out of its buffer on delivery.
    struct Recorder
    {
        std::mutex lock;
        std::vector<std::vector<uint8_t>> frames;
        int bytesPerRow = 0;
        CaptureSession::FrameCallback Callback()
        {
            return [this](const CameraFrame& frame) {
                std::lock_guard<std::mutex> guard(lock);
                bytesPerRow = frame.bytesPerRow;
                frames.emplace_back(frame.pixels, frame.pixels + static_cast<size_t>(frame.bytesPerRow) * frame.height);
            };
        }
    };

    // Left half red, right half blue.
    static RGBImage RedBlue(int width, int height)
    {
        RGBImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3, 0)};
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
                image.rgb[(static_cast<size_t>(y) * width + x) * 3 + (x < width / 2 ? 0 : 2)] = 255;
        }
        return image;
    }
    static std::string Bytes(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    ScratchFolder m_Folder;
};

TEST_F(CameraCaptureTest, FramesShowTheStillScaledToThePresetInBGRA)
{
    std::string error;
    ASSERT_TRUE(Platform::WritePngFile(m_Folder / "still.png", RedBlue(40, 30), error)) << error;
    ASSERT_TRUE(Platform::WriteJpegFile(m_Folder / "still.jpg", RedBlue(40, 30), 1.0f, error)) << error;
    for (const char* name : {"still.png", "still.jpg"})
    {
        SCOPED_TRACE(name);
        std::shared_ptr<const RGBImage> still;
        ASSERT_TRUE(Platform::ReadCameraStill(m_Folder / name, still, error)) << error;
        ASSERT_EQ(still->width, 40);
        Platform::SetCameraStill(still);

        Recorder recorder;
        {
            CaptureSession session(192, 144, 1.0 / 30, recorder.Callback());
            session.StartRunning();
            session.StepFrames(2);
        }
        ASSERT_EQ(recorder.frames.size(), 2u);
        EXPECT_EQ(recorder.bytesPerRow, 192 * 4) << "rows of the phone's 64-byte multiple";
        const std::vector<uint8_t>& frame = recorder.frames[1];
        const auto pixel = [&](int x, int y) { return frame.data() + y * recorder.bytesPerRow + 4 * x; };
        // Blue, green, red, alpha: red on the left, blue on the right, in
        // the first and last rows.
        for (int y : {0, 143})
        {
            EXPECT_GE(pixel(0, y)[2], 250);
            EXPECT_LE(pixel(0, y)[0], 5);
            EXPECT_GE(pixel(191, y)[0], 250);
            EXPECT_LE(pixel(191, y)[2], 5);
            EXPECT_EQ(pixel(191, y)[3], 255);
        }
        EXPECT_EQ(recorder.frames[0], recorder.frames[1]) << "a still has no frame number";
    }

    // Without a still the pattern comes back, its frame number in pixel 0.
    Platform::SetCameraStill(nullptr);
    Recorder recorder;
    {
        CaptureSession session(192, 144, 1.0 / 30, recorder.Callback());
        session.StartRunning();
        session.StepFrames(1);
    }
    uint32_t number = 0;
    std::memcpy(&number, recorder.frames.at(0).data(), 4);
    EXPECT_EQ(number, 1u);
}

TEST_F(CameraCaptureTest, TheConfigurationGivesTheCaptureItsCamerasPresetsAndAStillReadOnce)
{
    std::string error;
    ASSERT_TRUE(Platform::WritePngFile(m_Folder / "still.png", RedBlue(2, 2), error)) << error;
    Platform::DeviceConfiguration configuration;
    ASSERT_TRUE(Platform::ParseDeviceConfiguration("{\"cameras\": [\"front Selfie\"], \"cameraPresets\": [],\n"
                                                   " \"cameraStill\": \"" + m_Folder / "still.png" + "\"}",
                                                   configuration, error))
        << error;
    ASSERT_NE(configuration.cameraStillImage, nullptr);
    Platform::SetDeviceConfiguration(configuration);
    ASSERT_EQ(Platform::GetCameraDevices().size(), 1u);
    EXPECT_TRUE(Platform::GetCameraDevices()[0].frontFacing);
    for (int preset = 0; preset < Platform::kCameraSessionPresetCount; ++preset)
        EXPECT_FALSE(Platform::CanSetSessionPreset(preset)) << preset;

    // The file is gone; the cameras keep showing the picture read before.
    std::filesystem::remove(m_Folder / "still.png");
    Recorder recorder;
    {
        CaptureSession session(480, 360, 1.0 / 30, recorder.Callback());
        session.StartRunning();
        session.StepFrames(1);
    }
    ASSERT_EQ(recorder.frames.size(), 1u);
    EXPECT_EQ(recorder.frames[0][2], 255) << "red on the left";
    EXPECT_EQ(recorder.frames[0][479 * 4], 255) << "blue on the right";

    // The defaults come back with the default configuration.
    Platform::SetDeviceConfiguration(Platform::DeviceConfiguration());
    EXPECT_EQ(Platform::GetCameraDevices().size(), 2u);
    EXPECT_TRUE(Platform::CanSetSessionPreset(3));
}

TEST_F(CameraCaptureTest, AStillThatCannotBeShownIsRefusedBeforeItIsDecoded)
{
    std::string error;
    const RGBImage small = RedBlue(8, 8);
    ASSERT_TRUE(Platform::WritePngFile(m_Folder / "wide.png", RGBImage{4097, 1, std::vector<uint8_t>(4097 * 3)}, error));
    ASSERT_TRUE(Platform::WritePngFile(m_Folder / "small.png", small, error));
    ASSERT_TRUE(Platform::WriteJpegFile(m_Folder / "small.jpg", small, 0.9f, error));
    const std::string png = Bytes(m_Folder / "small.png");
    std::string jpeg = Bytes(m_Folder / "small.jpg");
    // The frame header claims 60000 × 60000 pixels: a few hundred bytes that
    // would decode to 10 GB.
    const size_t frameHeader = jpeg.find("\xFF\xC0");
    ASSERT_NE(frameHeader, std::string::npos);
    jpeg.replace(frameHeader + 5, 4, "\xEA\x60\xEA\x60");

    const struct
    {
        const char* name;
        bool written;
        std::string contents;
        const char* reason;
    } kCases[] = {
        {"missing.png", false, {}, "no file"},
        {"empty.png", true, {}, "neither a PNG nor a JPEG"},
        {"text.png", true, "{\"not\": \"a picture\"}", "neither a PNG nor a JPEG"},
        {"cut.png", true, png.substr(0, png.size() / 2), "not a readable PNG"},
        {"cut.jpg", true, jpeg.substr(0, 4), "not a readable JPEG"},
        {"huge.jpg", true, jpeg, "60000 x 60000 is refused"},
        {"wide.png", false, {}, "4097 x 1 is refused"},
    };
    for (const auto& row : kCases)
    {
        SCOPED_TRACE(row.name);
        if (row.written)
            m_Folder.Write(row.name, row.contents);
        std::shared_ptr<const RGBImage> still;
        error.clear();
        EXPECT_FALSE(Platform::ReadCameraStill(m_Folder / row.name, still, error));
        EXPECT_EQ(still, nullptr);
        EXPECT_NE(error.find(row.reason), std::string::npos) << error;
    }
    // The plug-ins' larger limit takes the wide picture.
    RGBImage wide;
    EXPECT_TRUE(Platform::ReadImageFile(m_Folder / "wide.png", wide, error)) << error;
}

TEST_F(CameraCaptureTest, FramesAConsumerHoldsAreNotWrittenOver)
{
    std::mutex lock;
    std::vector<CameraFrame> held;
    CaptureSession session(192, 144, 1.0 / 30, [&](const CameraFrame& frame) {
        std::lock_guard<std::mutex> guard(lock);
        held.push_back(frame);
    });
    session.StartRunning();
    // Four buffers: the frames after the fourth find none free and are
    // dropped, as late frames are.
    session.StepFrames(6);
    const auto number = [](const CameraFrame& frame) {
        uint32_t value = 0;
        std::memcpy(&value, frame.pixels, 4);
        return value;
    };
    {
        std::lock_guard<std::mutex> guard(lock);
        ASSERT_EQ(held.size(), 4u);
        for (uint32_t i = 0; i < 4; ++i)
        {
            EXPECT_NE(held[i].retained, nullptr);
            EXPECT_EQ(number(held[i]), i + 1);
        }
        held.erase(held.begin(), held.begin() + 3);
    }
    // Three buffers came back; frame 7 is written into one of them and
    // frame 4, still held, keeps its pixels.
    session.StepFrames(1);
    std::lock_guard<std::mutex> guard(lock);
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(number(held[0]), 4u);
    EXPECT_EQ(number(held[1]), 7u);
}
} // namespace
