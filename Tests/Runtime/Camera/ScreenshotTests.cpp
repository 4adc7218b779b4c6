// Screenshots end to end without a GL context: a device whose reads fill
// the picture with a known pattern per pass, the capture at present, and
// the PNG file the writer thread leaves, read back with an independent
// decoder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Platform/Folders.h"
#include "Runtime/Camera/Screenshot.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/PNGTestImage.h"
#include "Tests/Support/ScratchFolder.h"

namespace
{
// Each read fills rows from the bottom: row 0 of pass k is (k, 200, 0),
// every other row (k, 0, 200), so both the pass and the row order show.
class PatternDevice : public RecordingDevice
{
public:
    // Red holds the pass number times 10, so pass 3 reads as 30. The position is ignored, and the
    // rows follow each other without padding, so the buffer must hold width * height * 4 bytes.
    bool ReadPixels(int x, int y, int width, int height, uint8_t* rgba) override
    {
        // Counted before the failure check, so a failed read is included in reads.
        const int pass = reads++;
        if (pass >= failFromRead)
            return false;
        for (int row = 0; row < height; ++row)
        {
            for (int column = 0; column < width; ++column, rgba += 4)
            {
                rgba[0] = static_cast<uint8_t>(pass * 10);
                rgba[1] = row == 0 ? 200 : 0;
                rgba[2] = row == 0 ? 0 : 200;
                rgba[3] = 255;
            }
        }
        return true;
    }
    int reads = 0;
    // Far above the number of reads made here, so reads succeed unless a test lowers it.
    int failFromRead = 1 << 30;
};

class ScreenshotTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        pattern = new PatternDevice();
        SetGfxDevice(pattern);
        Platform::SetUserRoot(scratch.Path());
        // The writer does not create missing folders, so Documents has to exist before a capture.
        std::filesystem::create_directories(scratch / "Documents");
    }
    void TearDown() override
    {
        // The writer thread may still be using the path, so it has to finish before the root is
        // reset and the scratch folder goes.
        WaitForScreenshotWriter();
        Platform::SetUserRoot("");
        CameraTest::TearDown();
    }

    PNGTestImage CaptureAndRead(const std::string& name)
    {
        // Plays the present that takes the picture. The file is written on another thread, so it
        // can be read only after the wait.
        CaptureScreenshotNow();
        WaitForScreenshotWriter();
        PNGTestImage image;
        EXPECT_TRUE(ReadPNGTestImage(scratch / ("Documents/" + name), image)) << name;
        return image;
    }

    ScratchFolder scratch;
    PatternDevice* pattern = nullptr;
};

TEST(ScreenshotRules, SizeFactorsAreClampedToZeroToSixteen)
{
    // 0 is kept and not raised to 1; both lead to a single read at the window size.
    const struct
    {
        int given;
        int stored;
    } kCases[] = {{40, 16}, {16, 16}, {2, 2}, {1, 1}, {0, 0}, {-3, 0}};
    for (const auto& row : kCases)
        EXPECT_EQ(ClampScreenshotSizeFactor(row.given), row.stored) << row.given;
}

TEST(ScreenshotRules, NamesThatLeaveTheirFolderAreTold)
{
    // What counts is how far the path climbs: a/../b.png goes down one folder and back, while
    // a/../../b.png ends one above the start. Names that end in a folder, or are empty, name no
    // file and are refused too. A leading slash alone does not put a name outside.
    const struct
    {
        const char* name;
        bool inside;
    } kCases[] = {
        {"shot.png", true},       {"sub/shot.png", true}, {"a/../b.png", true},  {"./shot.png", true},
        {"/shot.png", true},      {"../shot.png", false}, {"a/../../b.png", false}, {"..", false},
        {"", false},              {"sub/", false},        {"a/..", false},       {"sub/../../../etc/x", false},
    };
    for (const auto& row : kCases)
        EXPECT_EQ(ScreenshotNameStaysInFolder(row.name), row.inside) << '"' << row.name << '"';
}

TEST(ScreenshotRules, PassOffsetsMovePerspectiveAndOrthographicProjectionsApart)
{
    Matrix4x4f projection;
    // Each element gets a value of its own, so an offset added to the wrong place shows up in the
    // comparison.
    for (int i = 0; i < 16; ++i)
        projection.data[i] = static_cast<float>(i);
    const Matrix4x4f perspective = OffsetScreenshotProjection(projection, false, 0.25f, 0.5f);
    const Matrix4x4f orthographic = OffsetScreenshotProjection(projection, true, 0.25f, 0.5f);
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            float perspectiveShift = 0.0f;
            float orthographicShift = 0.0f;
            // In column 2 the offset is multiplied by z and then divided by w, which is -z in a
            // usual perspective projection, so 0.25 moves the picture by -0.25. An orthographic w
            // is 1, so the same move is written as -0.25 in column 3.
            if (column == 2 && row < 2)
                perspectiveShift = row == 0 ? 0.25f : 0.5f;
            if (column == 3 && row < 2)
                orthographicShift = row == 0 ? -0.25f : -0.5f;
            EXPECT_FLOAT_EQ(perspective.Get(row, column), projection.Get(row, column) + perspectiveShift);
            EXPECT_FLOAT_EQ(orthographic.Get(row, column), projection.Get(row, column) + orthographicShift);
        }
    }
}

TEST_F(ScreenshotTest, OneReadAtTheWindowSizeWritesTheFrameTopRowFirst)
{
    for (int factor : {0, 1})
    {
        // The device is shared by both rounds, so its count starts again for each.
        pattern->reads = 0;
        RequestScreenshot("single.png", factor);
        ASSERT_TRUE(IsScreenshotRequested());
        const PNGTestImage image = CaptureAndRead("single.png");
        EXPECT_FALSE(IsScreenshotRequested());
        EXPECT_EQ(pattern->reads, 1);
        ASSERT_EQ(image.width, 480);
        ASSERT_EQ(image.height, 320);
        // The bottom row of the framebuffer is the last row of the file.
        EXPECT_EQ(image.Pixel(0, 319)[1], 200);
        // The top row of the file comes from the last row read, which is blue and not green.
        EXPECT_EQ(image.Pixel(479, 0)[2], 200);
        EXPECT_EQ(image.Pixel(0, 0)[3], 255) << "written as RGB, read back opaque";
    }
}

TEST_F(ScreenshotTest, SizeFactorTwoInterleavesFourPassesIntoADoubleSizedPicture)
{
    // One camera derives its projection and the other has been given one, so both ways of putting
    // a projection back are covered.
    Camera& derived = NewCamera("Derived");
    Camera& scripted = NewCamera("Scripted", Vector3f::zero, 1.0f);
    scripted.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 1.0f));
    Matrix4x4f given;
    given.Get(0, 0) = 0.5f;
    scripted.SetProjectionMatrix(given);
    const Matrix4x4f derivedProjection = derived.GetProjectionMatrix();

    RequestScreenshot("big.png", 2);
    const PNGTestImage image = CaptureAndRead("big.png");
    // A factor of 2 takes 2 * 2 passes, each of 480 by 320, and they fill a picture of 960 by 640.
    EXPECT_EQ(pattern->reads, 4);
    ASSERT_EQ(image.width, 960);
    ASSERT_EQ(image.height, 640);
    // Result pixel (u * 2 + column, v * 2 + row) comes from pass row * 2 + column;
    // file rows run from the top, so framebuffer row 0 is file row 639.
    const struct
    {
        int x;
        int bottomUpY;
        int pass;
    } kPixels[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 1, 3}, {959, 639, 3}, {958, 2, 0}};
    // For {958, 2} both coordinates are even, so column and row are 0 and the pixel comes from
    // pass 0. For {959, 639} both are odd, which gives pass 1 * 2 + 1 = 3 and a red of 30.
    for (const auto& pixel : kPixels)
        EXPECT_EQ(image.Pixel(pixel.x, 639 - pixel.bottomUpY)[0], pixel.pass * 10) << pixel.x << "," << pixel.bottomUpY;
    // Framebuffer row 0 of each pass fills result rows 0 and 1.
    EXPECT_EQ(image.Pixel(5, 639)[1], 200);
    EXPECT_EQ(image.Pixel(5, 638)[1], 200);
    // Result row 2 comes from framebuffer row 1, where green is 0.
    EXPECT_EQ(image.Pixel(5, 637)[1], 0);

    // Every camera has its own viewport and projection back.
    EXPECT_TRUE(derived.IsImplicitProjection());
    // Element (0, 2) is where a pass adds its perspective offset, so an offset left behind would
    // show here.
    EXPECT_FLOAT_EQ(derived.GetProjectionMatrix().Get(0, 2), derivedProjection.Get(0, 2));
    EXPECT_FALSE(scripted.IsImplicitProjection());
    EXPECT_FLOAT_EQ(scripted.GetProjectionMatrix().Get(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(scripted.GetProjectionMatrix().Get(0, 2), 0.0f);
    EXPECT_FLOAT_EQ(scripted.GetNormalizedViewportRect().x, 0.5f);
}

TEST_F(ScreenshotTest, ALaterRequestReplacesThePendingOne)
{
    RequestScreenshot("first.png", 0);
    RequestScreenshot("second.png", 0);
    CaptureAndRead("second.png");
    // A single request is held at a time, so the first name is lost without being written.
    EXPECT_FALSE(std::filesystem::exists(scratch / "Documents/first.png"));
}

TEST_F(ScreenshotTest, FailedReadsDropTheRequestAndWriteNothing)
{
    for (int factor : {0, 3})
    {
        LogCapture log;
        pattern->reads = 0;
        // The single read, or the fifth of nine super-sized passes.
        pattern->failFromRead = factor == 0 ? 0 : 4;
        RequestScreenshot("failed.png", factor);
        CaptureScreenshotNow();
        WaitForScreenshotWriter();
        // A failed capture is not tried again at the next present.
        EXPECT_FALSE(IsScreenshotRequested());
        EXPECT_FALSE(std::filesystem::exists(scratch / "Documents/failed.png"));
        EXPECT_EQ(log.Messages(), std::vector<std::string>{"Failed to capture screen shot"}) << factor;
        // A factor of 3 means nine passes. The read with index 4 fails, and the capture stops
        // there instead of making the other four.
        EXPECT_EQ(pattern->reads, factor == 0 ? 1 : 5);
    }
}

TEST_F(ScreenshotTest, NamesLeavingDocumentsAndUnwritableFilesAreRefused)
{
    LogCapture log;
    RequestScreenshot("../escaped.png", 0);
    // The name is checked as the request is made, so nothing is left pending for the present.
    EXPECT_FALSE(IsScreenshotRequested());
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Failed to store screen shot"});

    // A folder that does not exist: the writer reports it, the frame goes on.
    log.Clear();
    RequestScreenshot("missing/shot.png", 0);
    CaptureScreenshotNow();
    WaitForScreenshotWriter();
    EXPECT_FALSE(IsScreenshotRequested());
    const std::vector<std::string> messages = log.Messages();
    // Looks for the message among the others, since the log may also hold further lines about the
    // failed file.
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Failed to store screen shot"), messages.end());
}
} // namespace
