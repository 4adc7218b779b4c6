// Signed preferences and the JPEG encoder from script code; the encoder's
// files are read back with libjpeg.

#include <csetjmp>
#include <cmath>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "Platform/Folders.h"
#include "Platform/PreferencesStore.h"
#include "PlatformDependent/iPhonePlayer/WebRequestLoader.h"
#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"
#include "Runtime/Camera/Screenshot.h"
#include "Runtime/Export/WWW.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Support/ScratchFolder.h"
#include "Tests/Support/TestHttpServer.h"
#include "Tests/scripts/kits/KitTestSupport.h"

namespace
{
// Checks script-side utilities against independent references: MD5 digests, the JPEG standard's
// tables, a libjpeg decode and a local HTTP server. The JPEG tests send a generated picture
// through the script encoder, copy the managed bytes out, and decode them into pixels and
// quantisation tables. The capture and download tests start work on a host behaviour, run frames,
// and then read the trace it left. Preference and user folders are redirected into a scratch
// folder for the tests that write there, and set again at their end. Download checks compare the
// number of live requests with the number before the test, so a request that is not released shows
// up.
struct DecodedJpeg
{
    bool ok = false;
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    unsigned quant[2][64] = {}; // natural order
};

// Extends libjpeg's error manager with a place to jump back to. The manager must stay the first
// member: libjpeg hands the handler a pointer to it alone, and OnJpegError casts that pointer back
// to the whole struct.
struct ErrorExit
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Replaces the default handler, which would end the process. libjpeg requires that this function
// does not return, so it jumps back into Decode.
void OnJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorExit*>(info->err)->jump, 1);
}

// Decodes a whole file in memory to RGB rows, top row first. Bad data gives a result with ok false
// instead of stopping the test run; ok is set only after the last library call.
DecodedJpeg Decode(const std::vector<unsigned char>& file)
{
    DecodedJpeg decoded;
    // Zeroed, so that the clean-up after an error also works if the failure comes before libjpeg
    // has set up its memory manager.
    jpeg_decompress_struct info{};
    ErrorExit error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = &OnJpegError;
    // The jump target has to exist before the first library call that can fail. setjmp returns 0
    // on the direct pass and 1 when OnJpegError jumps here.
    if (setjmp(error.jump))
    {
        jpeg_destroy_decompress(&info);
        return decoded;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), file.size());
    jpeg_read_header(&info, TRUE);
    // Reading the header loads the tables that precede the scan. libjpeg stores them in natural
    // order, not the file's zigzag order, so they compare directly with the arrays below. A table
    // the file lacks stays all zero.
    for (int table = 0; table < 2; ++table)
        for (int i = 0; i < 64 && info.quant_tbl_ptrs[table]; ++i)
            decoded.quant[table][i] = info.quant_tbl_ptrs[table]->quantval[i];
    // Must stand between reading the header, which sets the default, and starting the decoder,
    // which fixes the output format.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    decoded.width = info.output_width;
    decoded.height = info.output_height;
    decoded.rgb.resize(static_cast<size_t>(decoded.width) * decoded.height * 3);
    while (info.output_scanline < info.output_height)
    {
        // The library advances output_scanline by the rows it delivers, so the same counter places
        // the next row and ends the loop.
        JSAMPROW row = &decoded.rgb[static_cast<size_t>(info.output_scanline) * decoded.width * 3];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    decoded.ok = true;
    return decoded;
}

// Copies a managed byte array into native memory, so the result does not depend on the garbage
// collector. A null array gives an empty vector, which Decode reports as a failure.
std::vector<unsigned char> Bytes(MonoObject* array)
{
    std::vector<unsigned char> bytes;
    if (!array)
        return bytes;
    auto* managed = reinterpret_cast<MonoArray*>(array);
    const uintptr_t length = mono_array_length(managed);
    bytes.resize(length);
    for (uintptr_t i = 0; i < length; ++i)
        bytes[i] = mono_array_get(managed, unsigned char, i);
    return bytes;
}

// The probe's picture at a pixel, rows counted from the top.
void Expected(int width, int height, int x, int row, unsigned char rgb[3])
{
    // The picture's y counts from the bottom while decoded rows count from the top: in a picture
    // 10 high, row 0 is y = 9.
    const int y = height - 1 - row;
    // Red grows with x, green with y, and blue is a checkerboard of 2x2 cells at 0.25 or 0.75. For
    // width 10, x = 2 and y = 0, the colour is (0.2, 0, 0.75), or bytes 51, 0 and 191.
    const float colour[3] = {x / static_cast<float>(width), y / static_cast<float>(height),
                             ((x / 2 + y / 2) % 2) * 0.5f + 0.25f};
    for (int c = 0; c < 3; ++c)
        rgb[c] = static_cast<unsigned char>(std::lround(colour[c] * 255.0f));
}

// The example quantisation tables of the JPEG standard, natural order.
const unsigned kLuminance[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                 14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                 18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
// Only the first four entries of the top row; the quality test checks the last entry, 99,
// separately.
const unsigned kChrominanceTop[4] = {17, 18, 24, 47};
} // namespace

class UtilityTest : public KitTest
{
protected:
    std::vector<unsigned char> Encode(int width, int height, float quality, bool uniform = false)
    {
        // A managed bool is passed as MonoBoolean, so the C++ bool is converted before its address
        // is taken.
        MonoBoolean flat = uniform;
        return Bytes(CallStatic("UtilityProbe", "EncodeJpeg", {Arg(width), Arg(height), Arg(quality), Arg(flat)}));
    }
};

TEST_F(UtilityTest, SignedValuesReadBackUntilTheirSavedFormIsEdited)
{
    ScratchFolder folder;
    Platform::SetPreferencesFolder(folder.Path());
    {
        // This capture ends with the block, so the two expected errors are not counted by the
        // second capture, which must stay empty.
        ScriptLogCapture log;
        EXPECT_EQ(Probe("UtilityProbe", "GetSignedInt", {Text("count")}), "-1");
        int value = 3;
        CallStatic("UtilityProbe", "SetSignedInt", {Text("early"), Arg(value)});
        EXPECT_EQ(log.Entries().size(), 2u);
        EXPECT_TRUE(log.Contains("not installed yet"));
    }
    CallStatic("UtilityProbe", "InstallSigning");
    ScriptLogCapture log;
    EXPECT_EQ(Probe("UtilityProbe", "SignedRoundTrips"), "42 1.235 Ann | -1 1.235 ? True | -1 -1 ? False False -1");
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(Probe("UtilityProbe", "Md5", {Text("")}), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Probe("UtilityProbe", "Md5", {Text("abc")}), "900150983cd24fb0d6963f7d28e17f72");
    // Padding that spills into a second block, and UTF-8 of two bytes a character.
    EXPECT_EQ(Probe("UtilityProbe", "Md5", {Text(std::string(56, 'a').c_str())}), "3b0c8ac703f828b04c6c197006d17218");
    // Forty characters make 80 bytes, more than one 64-byte block. A hash that counted characters
    // would take the length as 40 and give another digest.
    std::string accents;
    for (int i = 0; i < 40; ++i)
        accents += "\xC3\xA9";
    EXPECT_EQ(Probe("UtilityProbe", "Md5", {Text(accents.c_str())}), "639258863c18c505cc2183a5e4b63394");
    Platform::SetPreferencesFolder("");
}

TEST_F(UtilityTest, JpegFilesDecodeToThePictureTheyWereMadeOf)
{
    // A single pixel is far smaller than the 8x8 block JPEG codes, so the encoder has to fill up
    // the rest. The margin of 2 below allows for lossy rounding.
    const DecodedJpeg white = Decode(Encode(1, 1, 90.0f, true));
    ASSERT_TRUE(white.ok);
    EXPECT_EQ(white.width, 1);
    EXPECT_EQ(white.height, 1);
    for (unsigned char channel : white.rgb)
        EXPECT_GE(channel, 253);

    // Ten is no multiple of 8, so the blocks at the right and bottom edges are only partly
    // covered.
    const DecodedJpeg picture = Decode(Encode(10, 10, 90.0f));
    ASSERT_TRUE(picture.ok);
    ASSERT_EQ(picture.width, 10);
    ASSERT_EQ(picture.height, 10);
    double squaredError = 0.0;
    for (int row = 0; row < 10; ++row)
    {
        for (int x = 0; x < 10; ++x)
        {
            unsigned char expected[3];
            Expected(10, 10, x, row, expected);
            for (int c = 0; c < 3; ++c)
            {
                const double difference = picture.rgb[(row * 10 + x) * 3 + c] - expected[c];
                squaredError += difference * difference;
            }
        }
    }
    // 300 is 10 x 10 pixels times 3 channels. The 35 dB asked for below allow a mean squared error
    // of about 20.6, or roughly 4.5 steps of 255 per sample.
    const double psnr = 10.0 * std::log10(255.0 * 255.0 / (squaredError / 300.0));
    EXPECT_GE(psnr, 35.0);
}

TEST_F(UtilityTest, QualityScalesTheStandardTablesAndIsHeldBetween1And100)
{
    // Quality 50 is the point at which the standard tables are used unscaled.
    const DecodedJpeg standard = Decode(Encode(8, 8, 50.0f));
    ASSERT_TRUE(standard.ok);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(standard.quant[0][i], kLuminance[i]) << i;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(standard.quant[1][i], kChrominanceTop[i]) << i;
    EXPECT_EQ(standard.quant[1][63], 99u);

    // At the lowest quality the usual scaling multiplies by 50, so even the smallest luminance
    // entry, 10, becomes 500 and is held at 255, the most a byte holds. At 100 it scales down to
    // nothing and entries are raised to 1. NaN counts as the lowest quality.
    const struct
    {
        float quality;
        unsigned everyEntry;
    } clamped[] = {{0.0f, 255u}, {-5.0f, 255u}, {150.0f, 1u}, {NAN, 255u}};
    for (auto row : clamped)
    {
        const DecodedJpeg file = Decode(Encode(8, 8, row.quality));
        ASSERT_TRUE(file.ok) << row.quality;
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ(file.quant[0][i], row.everyEntry) << "quality " << row.quality << " entry " << i;
    }
}

TEST_F(UtilityTest, EveryFFByteOfTheCodedDataIsStuffed)
{
    const std::vector<unsigned char> file = Encode(64, 64, 100.0f);
    ASSERT_GT(file.size(), 4u);
    size_t scan = 0;
    for (size_t i = 0; i + 1 < file.size(); ++i)
    {
        if (file[i] == 0xFF && file[i + 1] == 0xDA)
        {
            // The two bytes after the FF DA marker are a big-endian length that includes
            // themselves. With three components it is 12, so the coded data starts at i + 14.
            scan = i + 2 + (file[i + 2] << 8 | file[i + 3]);
            break;
        }
    }
    ASSERT_NE(scan, 0u);
    ASSERT_EQ(file[file.size() - 2], 0xFF);
    ASSERT_EQ(file[file.size() - 1], 0xD9);
    int stuffed = 0;
    // The closing FF D9 is a real marker and is left out. Stopping there also keeps i + 1 inside
    // the file.
    for (size_t i = scan; i < file.size() - 2; ++i)
    {
        if (file[i] != 0xFF)
            continue;
        EXPECT_EQ(file[i + 1], 0x00) << "at " << i;
        ++stuffed;
    }
    // Without a single 0xFF byte the loop above would have checked nothing.
    EXPECT_GT(stuffed, 0) << "the picture should code some 0xFF bytes";
    EXPECT_TRUE(Decode(file).ok);
}

TEST_F(UtilityTest, BytesAskedForBeforeEncodingAreOneZeroByteAndAnError)
{
    ScriptLogCapture log;
    EXPECT_EQ(Probe("UtilityProbe", "BytesBeforeEncoding"), "1");
    EXPECT_TRUE(log.Contains("before the image is encoded"));
}

TEST_F(UtilityTest, ATextureThatIsGoneOrUnreadableIsAnErrorAndNoFile)
{
    ScriptLogCapture log;
    EXPECT_EQ(Probe("UtilityProbe", "EncodeUnusableTextures"), "1 1 1");
    EXPECT_TRUE(log.Contains("there is no texture to read"));
    EXPECT_TRUE(log.Contains("cannot be read"));
    EXPECT_TRUE(log.Contains("there is no image to encode"));
}

TEST_F(UtilityTest, DeferredStepsBoundTheirWaits)
{
    EXPECT_EQ(Probe("DeferredProbe", "FrameLimits"), "300 300 900 1800");
    EXPECT_EQ(Probe("DeferredProbe", "PlainNames"), "ynnnnnn");
    EXPECT_EQ(Probe("DeferredProbe", "SlowWriters"), "yynnn");
}

TEST_F(UtilityTest, AScreenCaptureWaitsForAFileWhoseLengthHoldsAndGivesUpAtTheFrameLimit)
{
    ScratchFolder folder;
    Platform::SetUserRoot(folder.Path());
    // The 310-frame rows run past a limit of 300 frames, the smallest that FrameLimits reports
    // above.
    const struct
    {
        const char* name;
        int grows;
        int frames;
        const char* last;
        size_t errors;
    } rows[] = {
        {"grows.png", 3, 12, "complete", 0},
        {"../grows.png", 3, 3, "incomplete", 1}, // refused
        {"never.png", -1, 310, "incomplete", 1}, // never written
        {"empty.png", 0, 310, "incomplete", 1},  // written, but empty
    };
    for (auto row : rows)
    {
        GameObject& host = NewGameObject("Host");
        MonoBehaviour& capture = AddScript(host, "CaptureHost");
        ScriptLogCapture log;
        int grows = row.grows;
        CallOn(capture, "Begin", {Text(row.name), Arg(grows)});
        RunFrames(row.frames, false);
        const std::string trace = DrainTrace();
        // Takes the last word of the trace. With a single entry rfind returns npos, and adding 1
        // wraps to 0, so the whole text is compared.
        EXPECT_EQ(trace.substr(trace.rfind(' ') + 1), row.last) << row.name << ": " << trace;
        if (row.grows > 0 && row.errors == 0)
        {
            // The last growth must come before the completion: a file still getting longer is not
            // finished.
            EXPECT_LT(trace.rfind("grew"), trace.find("complete")) << trace;
        }
        EXPECT_EQ(log.Entries().size(), row.errors) << row.name;
        if (row.errors == 0)
        {
            EXPECT_TRUE(IsScreenshotRequested()) << "the engine takes the picture";
        }
        DestroyObjectImmediate(&host, true);
    }
    Platform::SetUserRoot("");
}

TEST_F(UtilityTest, ADownloadGivesItsTextureOrItsErrorAndAlwaysLetsTheRequestGo)
{
    std::vector<uint8_t> pixels(3 * 2 * 4, 200);
    std::string png;
    ASSERT_TRUE(ConvertImageToPNGString(ImageReference(3, 2, 12, kTexFormatRGBA32, pixels.data()), png));
    // After the answer it sends, so that its threads have stopped when the answer goes.
    TestHttpServer server;
    ASSERT_TRUE(server.IsListening());
    server.Route("/picture.png", [&png](HttpExchange& exchange) { exchange.Respond(200, png); });
    server.Route("/junk", [](HttpExchange& exchange) { exchange.Respond(200, "no picture"); });
    server.Route("/missing", [](HttpExchange& exchange) { exchange.Respond(404, "gone"); });
    server.Route("/slow", [](HttpExchange& exchange) {
        // Holds the answer back until the test opens the gate, so the request is certain to be
        // unanswered when it is abandoned.
        exchange.WaitAtGate("slow");
        exchange.Respond(200, "late");
    });
    const int liveBefore = GetLiveWWWCount();
    const struct
    {
        const char* path;
        bool withErrorCallback;
        const char* trace;
    } rows[] = {
        {"/picture.png", true, "texture 3x2"},
        {"/junk", true, "texture 8x8"}, // the placeholder picture
        {"/missing", true, "error HTTP/1.1 404 Not Found"},
        {"/missing", false, ""},
    };
    for (auto row : rows)
    {
        SCOPED_TRACE(row.path);
        GameObject& host = NewGameObject("Host");
        MonoBehaviour& download = AddScript(host, "DownloadHost");
        MonoBoolean withError = row.withErrorCallback;
        CallOn(download, "Begin", {Text(server.URL(row.path).c_str()), &withError});
        // Runs until the request is released. The bound makes a request that is never let go fail
        // the count below instead of hanging the test.
        for (int frame = 0; frame < 2000 && GetLiveWWWCount() > liveBefore; ++frame)
        {
            // Taken before the update, so a transfer that ends during the update or the frame is
            // already seen as new by the wait.
            const uint64_t ended = GetEndedWebTransferCount();
            UpdateWebRequests();
            RunFrames(1, false);
            WaitForEndedWebTransfers(ended, 0.002);
        }
        EXPECT_EQ(GetLiveWWWCount(), liveBefore);
        EXPECT_EQ(DrainTrace(), row.trace);
        DestroyObjectImmediate(&host, true);
    }

    // Abandoned while it waits: the request goes with it, and nothing is called.
    GameObject& host = NewGameObject("Host");
    MonoBehaviour& download = AddScript(host, "DownloadHost");
    MonoBoolean withError = true;
    CallOn(download, "Begin", {Text(server.URL("/slow").c_str()), &withError});
    RunFrames(2, false);
    EXPECT_EQ(GetLiveWWWCount(), liveBefore + 1);
    CallOn(download, "Abandon");
    // No frame runs in between: abandoning has to release the request immediately.
    EXPECT_EQ(GetLiveWWWCount(), liveBefore);
    // Opened only after the request is gone, so a late answer has the chance to cause a callback
    // that must not come. It also frees the handler before the server is destroyed.
    server.OpenGate("slow");
    RunFrames(2, false);
    EXPECT_EQ(DrainTrace(), "");
    DestroyObjectImmediate(&host, true);

    ScriptLogCapture log;
    CallStatic("DownloadHost", "WithoutTextureCallback", {Text(server.URL("/picture.png").c_str())});
    EXPECT_TRUE(log.Contains("there is no callback to take the texture"));
    // The call is refused without leaving a request alive, even though the address would have
    // answered.
    EXPECT_EQ(GetLiveWWWCount(), liveBefore);
}
