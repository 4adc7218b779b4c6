// Video textures: the frame buffer and padded device texture for a picture
// size, the edge copies before an upload, the once-a-frame update of the
// playing ones, extraction, and sizes that would overflow.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/Graphics/BaseVideoTexture.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/VideoTextureService.h"
#include "Tests/Support/LogCapture.h"
#include "TextureTestSupport.h"

namespace
{
// Stands in for a real video source. Update() writes its own running count into pixel 0 before
// uploading, so the first pixel of a recorded upload tells which update produced it.
class PatternVideoTexture : public BaseVideoTexture
{
public:
    PatternVideoTexture(MemoryLabel label, ObjectCreationMode mode) : BaseVideoTexture(label, mode) {}
    // The frame number in pixel 0, as a capture source writes it.
    void Update() override
    {
        ++updates;
        // The buffer is null until InitVideoMemory has succeeded. An update without one is still
        // counted but uploads nothing.
        if (GetFrameBuffer())
        {
            GetFrameBuffer()[0] = static_cast<uint32_t>(updates);
            UploadTextureData();
        }
    }
    int updates = 0;
};

// Records partial uploads apart from the full ones that TextureRecordingDevice keeps in uploads.
// An entry in subUploads and the entry of the same index in origins belong to one call.
class SubUploadRecordingDevice : public TextureRecordingDevice
{
public:
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y,
                                int width, int height, TextureFormat format, int) override
    {
        // The bytes are copied, because the tests compare them after the caller's buffer may have
        // changed. The recorded flag says only whether the upload began at the origin; the exact
        // position goes into origins.
        subUploads.push_back({texture, dataSize, width, height, format, mipLevel, x == 0 && y == 0, 0,
                              std::vector<uint8_t>(data, data + dataSize)});
        origins.push_back({x, y});
    }
    std::vector<RecordedUpload> subUploads;
    std::vector<std::pair<int, int>> origins;
};

class VideoTextureTest : public testing::Test
{
protected:
    // The caps are reset before the device goes in and again in TearDown, so no test sees what
    // another one left there. The fixture never deletes device itself; it keeps the pointer just
    // to read the records.
    void SetUp() override
    {
        ResetGraphicsCaps();
        device = new SubUploadRecordingDevice();
        SetGfxDevice(device);
    }
    void TearDown() override
    {
        // The textures go first, while the device they were created on is still the current one.
        for (PatternVideoTexture* texture : textures)
            DeleteObject(texture);
        SetGfxDevice(new NullGfxDevice());
        ResetGraphicsCaps();
    }
    // Every texture is remembered for TearDown, so those made in a loop all live until the test
    // ends.
    PatternVideoTexture* Make()
    {
        textures.push_back(NewTexture<PatternVideoTexture>("Video"));
        return textures.back();
    }
    // Reads in the machine's own byte order, so the result compares directly with the uint32_t
    // values written to a frame buffer. Index 3 starts at byte 12.
    static uint32_t Pixel(const std::vector<uint8_t>& data, int index)
    {
        uint32_t value;
        std::memcpy(&value, data.data() + 4 * index, 4);
        return value;
    }

    SubUploadRecordingDevice* device = nullptr;
    std::vector<PatternVideoTexture*> textures;
};

TEST_F(VideoTextureTest, APictureSizeGivesItsBufferPaddedTextureAndUVScale)
{
    // Each side pads to the next power of two, and the buffer gets one extra column or row only
    // where padding leaves room. 640 pads to 1024, so the buffer is 641 wide and the scale is 640
    // / 1024 = 0.625; 512 stays 512 with no spare column. The divisors are powers of two, so the
    // scales are exact and can be compared with EXPECT_EQ.
    const struct
    {
        int width, height, paddedWidth, paddedHeight, bufferWidth, bufferHeight;
        float scaleX, scaleY;
    } kCases[] = {
        {640, 480, 1024, 512, 641, 481, 0.625f, 0.9375f},
        {512, 256, 512, 256, 512, 256, 1.0f, 1.0f},
        {1280, 720, 2048, 1024, 1281, 721, 0.625f, 0.703125f},
        {1, 1, 1, 1, 1, 1, 1.0f, 1.0f},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.width);
        // Cleared for each case, because the checks below expect exactly one upload and one
        // parameter call.
        device->uploads.clear();
        device->params.clear();
        PatternVideoTexture* texture = Make();
        texture->InitVideoMemory(c.width, c.height);
        EXPECT_EQ(texture->GetPaddedWidth(), c.paddedWidth);
        EXPECT_EQ(texture->GetPaddedHeight(), c.paddedHeight);
        EXPECT_EQ(texture->GetBufferWidth(), c.bufferWidth);
        EXPECT_EQ(texture->GetBufferHeight(), c.bufferHeight);
        EXPECT_EQ(texture->GetUVScaleX(), c.scaleX);
        EXPECT_EQ(texture->GetUVScaleY(), c.scaleY);
        EXPECT_EQ(texture->GetRuntimeMemorySize(), c.paddedWidth * c.paddedHeight * 4);
        // The very last pixel is read, index 641 * 481 - 1 = 308320 for 640 × 480, so an initial
        // fill that stopped short would show.
        EXPECT_EQ(texture->GetFrameBuffer()[c.bufferWidth * c.bufferHeight - 1], 255u);
        // Initialising sends the whole padded texture once. Later frames go through partial
        // uploads, which cover just the buffer's part of it.
        ASSERT_EQ(device->uploads.size(), 1u);
        const RecordedUpload& upload = device->uploads[0];
        EXPECT_EQ(upload.width, c.paddedWidth);
        EXPECT_EQ(upload.height, c.paddedHeight);
        EXPECT_EQ(upload.format, kTexFormatARGB32);
        EXPECT_EQ(upload.dataSize, c.paddedWidth * c.paddedHeight * 4);
        EXPECT_EQ(Pixel(upload.data, c.paddedWidth * c.paddedHeight - 1), 255u);
        ASSERT_EQ(device->params.size(), 1u);
        EXPECT_EQ(device->params[0].filter, kTexFilterBilinear);
        EXPECT_EQ(device->params[0].wrap, kTexWrapClamp);
        EXPECT_TRUE(texture->IsUploadedThisFrame());
    }
}

TEST_F(VideoTextureTest, AnUploadRepeatsTheLastColumnAndRowWhereTheBufferHasRoom)
{
    // 3 × 3 pads to 4 × 4: a spare column and row. 4 × 2 has neither.
    PatternVideoTexture* spare = Make();
    spare->InitVideoMemory(3, 3);
    uint32_t* pixels = spare->GetFrameBuffer();
    // The buffer is 4 wide, so a row starts every 4 pixels although the picture has 3 columns.
    // Each value encodes its place: row 1, column 2 holds 12.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            pixels[row * 4 + column] = static_cast<uint32_t>(10 * row + column);
    spare->UploadTextureData();
    ASSERT_EQ(device->subUploads.size(), 1u);
    const RecordedUpload& upload = device->subUploads[0];
    EXPECT_EQ(upload.width, 4);
    EXPECT_EQ(upload.height, 4);
    EXPECT_EQ(upload.dataSize, 64);
    // Column 3 must repeat column 2 of the same row: 2, 12, 22.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(Pixel(upload.data, row * 4 + 3), static_cast<uint32_t>(10 * row + 2)) << row;
    // Index 12 is the start of row 3, which must repeat row 2: 20, 21, 22.
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(Pixel(upload.data, 12 + column), static_cast<uint32_t>(20 + column)) << column;
    EXPECT_EQ(Pixel(upload.data, 15), 22u) << "the corner repeats the last pixel";

    // Without a spare column or row nothing may be repeated. A copy made anyway would overwrite
    // picture pixels, for instance turn pixel 3 into 2.
    PatternVideoTexture* exact = Make();
    exact->InitVideoMemory(4, 2);
    for (int i = 0; i < 8; ++i)
        exact->GetFrameBuffer()[i] = static_cast<uint32_t>(i);
    exact->UploadTextureData();
    ASSERT_EQ(device->subUploads.size(), 2u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Pixel(device->subUploads[1].data, i), static_cast<uint32_t>(i));
}

TEST_F(VideoTextureTest, AFrameOfThePicturesSizeWithPackedRowsIsUploadedAsItIsWithItsEdge)
{
    PatternVideoTexture* texture = Make();
    std::vector<uint32_t> frame(3 * 3);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<uint32_t>(10 * (i / 3) + i % 3);
    // The empty deleter leaves the memory with the vector, so frame has to outlive any read
    // through this pointer, including the extraction further down.
    const std::shared_ptr<const uint8_t> pixels(reinterpret_cast<const uint8_t*>(frame.data()),
                                                [](const uint8_t*) {});
    EXPECT_FALSE(texture->UploadFrame(pixels, 3, 3, 12)) << "no frame buffer yet";
    texture->InitVideoMemory(3, 3);
    // Each row breaks one condition: padded rows (16 bytes instead of 3 * 4 = 12), another width
    // with rows packed for it, another height, and no pixels.
    const struct
    {
        int width, height, bytesPerRow;
        std::shared_ptr<const uint8_t> pixels;
    } kRefused[] = {{3, 3, 16, pixels}, {4, 3, 16, pixels}, {3, 2, 12, pixels}, {3, 3, 12, nullptr}};
    for (const auto& c : kRefused)
        EXPECT_FALSE(texture->UploadFrame(c.pixels, c.width, c.height, c.bytesPerRow)) << c.bytesPerRow;
    // A refused frame must not leave a partial upload behind.
    EXPECT_TRUE(device->subUploads.empty());

    // 3 × 3 in a 4 × 4 buffer: the picture, the spare column down through
    // the corner, the spare row.
    ASSERT_TRUE(texture->UploadFrame(pixels, 3, 3, 12));
    ASSERT_EQ(device->subUploads.size(), 3u);
    const std::vector<std::pair<int, int>> origins = {{0, 0}, {3, 0}, {0, 3}};
    EXPECT_EQ(device->origins, origins);
    // The picture goes up unchanged: 3 * 3 pixels of 4 bytes are 36 bytes.
    EXPECT_EQ(device->subUploads[0].data, std::vector<uint8_t>(pixels.get(), pixels.get() + 36));
    EXPECT_EQ(device->subUploads[1].height, 4);
    // The spare column is 4 high and takes the corner with it: 2, 12, 22, and 22 again because
    // min(3, 2) is 2.
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(Pixel(device->subUploads[1].data, row), static_cast<uint32_t>(10 * std::min(row, 2) + 2)) << row;
    // The spare row is only 3 wide, since the column upload has already covered the corner.
    EXPECT_EQ(device->subUploads[2].width, 3);
    EXPECT_EQ(Pixel(device->subUploads[2].data, 1), 21u);

    // Extraction reads the frame until the frame buffer is uploaded again.
    std::vector<uint32_t> out(9, 0);
    ImageReference destination(3, 3, 12, kTexFormatARGB32, out.data());
    ASSERT_TRUE(texture->ExtractImage(destination));
    EXPECT_EQ(out, frame);
    // Uploading the frame buffer makes it the source for extraction again. It still holds its
    // initial content, so the last pixel reads 255 and not the frame's 22.
    texture->UploadTextureData();
    ASSERT_TRUE(texture->ExtractImage(destination));
    EXPECT_EQ(out[8], 255u);
}

TEST_F(VideoTextureTest, OnlyPlayingTexturesUpdateButEveryUploadedFlagClears)
{
    PatternVideoTexture* playing = Make();
    PatternVideoTexture* paused = Make();
    playing->InitVideoMemory(8, 8);
    paused->InitVideoMemory(8, 8);
    playing->Play();
    // Initialising has set the uploaded flag on both textures. An update clears it on both, and
    // only the playing one sets it again through its own upload.
    BaseVideoTexture::UpdateVideoTextures();
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_EQ(playing->updates, 2);
    EXPECT_EQ(paused->updates, 0);
    EXPECT_TRUE(playing->IsUploadedThisFrame());
    EXPECT_FALSE(paused->IsUploadedThisFrame());
    EXPECT_EQ(Pixel(device->subUploads.back().data, 0), 2u);

    // The player reaches them through the service: a level load pauses,
    // the quit stops.
    InstallVideoTextureService();
    VideoTextureService& service = GetService<VideoTextureService>();
    service.PauseVideoTextures();
    EXPECT_FALSE(playing->IsPlaying());
    // Playing again first makes the stop observable: the update after it must neither raise the
    // count above 2 nor leave the flag set.
    playing->Play();
    service.StopVideoTextures();
    service.UpdateVideoTextures();
    RemoveVideoTextureService();
    EXPECT_EQ(playing->updates, 2);
    EXPECT_FALSE(playing->IsUploadedThisFrame());
}

TEST_F(VideoTextureTest, ExtractionCopiesThePictureOnlyOnceThereIsABuffer)
{
    PatternVideoTexture* texture = Make();
    std::vector<uint32_t> out(3 * 2, 0);
    ImageReference destination(3, 2, 12, kTexFormatARGB32, out.data());
    EXPECT_FALSE(texture->ExtractImage(destination));
    texture->InitVideoMemory(3, 2);
    // 3 × 2 gives a buffer 4 wide. Pixel (2, 1) holds 0x01020312 at index 6; reading at a pitch of
    // 3 would fetch index 5 instead, which holds 0x01020311.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            texture->GetFrameBuffer()[row * texture->GetBufferWidth() + column] =
                static_cast<uint32_t>(0x01020300 + 16 * row + column);
    ASSERT_TRUE(texture->ExtractImage(destination));
    EXPECT_EQ(out[0], 0x01020300u);
    EXPECT_EQ(out[5], 0x01020312u) << "rows are read at the buffer's pitch, not the picture's width";
}

TEST_F(VideoTextureTest, ASizeThatWouldOverflowOrIsBelowOneLeavesNoBuffer)
{
    // 65536 * 32768 is 2^31 pixels, one more than an int can hold. Zero and negative sizes are
    // refused with the same message.
    const struct
    {
        int width, height;
    } kCases[] = {{1 << 16, 1 << 15}, {0, 480}, {640, 0}, {0, 0}, {-3, -3}, {INT32_MAX, INT32_MAX}, {INT32_MIN, 2}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        PatternVideoTexture* texture = Make();
        // A valid size comes first, so that there is a buffer to release. Its upload is then
        // cleared and the log capture starts after it, so both count the refused call alone.
        texture->InitVideoMemory(64, 64);
        device->uploads.clear();
        LogCapture log;
        texture->InitVideoMemory(c.width, c.height);
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_EQ(log.Messages()[0], "integer overflow in multiplication");
        EXPECT_EQ(texture->GetFrameBuffer(), nullptr) << "the earlier buffer is released too";
        EXPECT_TRUE(device->uploads.empty());
        EXPECT_GE(texture->GetRuntimeMemorySize(), 0);
        // With no buffer this must do nothing. subUploads is never cleared in this test, so it has
        // to stay empty through all the cases.
        texture->UploadTextureData();
        EXPECT_TRUE(device->subUploads.empty());
        std::vector<uint32_t> out(4);
        ImageReference destination(2, 2, 8, kTexFormatARGB32, out.data());
        EXPECT_FALSE(texture->ExtractImage(destination));
    }
}
} // namespace
