// The sample bundle drawn by the player on the fixed clock (OpenGL ES 1.1 on
// Mesa, headless), its frames written through the screenshot path: they
// decode, the first matches its golden picture, the moving cube changes
// them, level 1 looks different from level 0, particles show, the lamp's
// halo glows and the camera's C# effect tints every other second; the first
// frame from both devices and on OpenGL ES 2.0 against its own golden
// picture; and the GUI kit's menu, whose card its events file drags onto the
// drop zone before it switches to the options screen, works every control
// there, and goes back.
//
// After a change that is meant to alter the picture, write a candidate and
// look at it before replacing the golden file:
//
//     ORVEX_UPDATE_GOLDEN_IMAGES=1 build/Tests/Classes/test_player --gtest_filter='Sample*Frame*'

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Tests/Classes/PlayerProcess.h"
#include "Tests/Support/PNGTestImage.h"
#include "Tests/Support/ScratchFolder.h"

namespace
{
// Level 0 clears to its sky, level 1 to its dusk (the camera's colour, not
// fogged). Level 0's camera draws through its effect into a 16-bit target
// (red and blue in 5 bits, green in 6), and in even seconds the effect
// multiplies it by (0.75, 0.85, 1).
constexpr int kLevel0Sky[3] = {156, 190, 222};
constexpr int kLevel0TintedSky[3] = {115, 162, 222};
constexpr int kLevel1Dusk[3] = {46, 26, 64};

void ExpectColour(const uint8_t* pixel, const int (&expected)[3], const char* what)
{
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(pixel[channel], expected[channel], 3) << what << " channel " << channel;
}

// Pixels of the rectangle [x0, x1) x [y0, y1) that pass the test.
template <class Test>
int CountPixels(const PNGTestImage& image, int x0, int y0, int x1, int y1, Test test)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
    {
        for (int x = x0; x < x1; ++x)
            count += test(image.Pixel(x, y)) ? 1 : 0;
    }
    return count;
}

class SampleFrameTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = new ScratchFolder();
        s_Run = new PlayerRun(RunPlayer(std::string("--bundle ") + ORVEX_SAMPLE_BUNDLE +
                                        " --fixed-clock --frames 120 --audio-output null --frames-dir " +
                                        (*s_Folder / "frames") + " --frame-every 10 --screenshot " +
                                        (*s_Folder / "shot.png") + " --screenshot-frame 5"));
    }
    static void TearDownTestSuite()
    {
        delete s_Run;
        delete s_Folder;
    }

    static PNGTestImage Frame(int frame)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "frames/frame-%05d.png", frame);
        PNGTestImage image;
        EXPECT_TRUE(ReadPNGTestImage(*s_Folder / name, image)) << name << "\n" << s_Run->output;
        return image;
    }

    static inline ScratchFolder* s_Folder = nullptr;
    static inline PlayerRun* s_Run = nullptr;
};

TEST_F(SampleFrameTest, EveryTenthFrameIsADecodablePictureOfTheScreen)
{
    ASSERT_EQ(s_Run->status, 0) << s_Run->output;
    for (int frame = 10; frame <= 120; frame += 10)
    {
        const PNGTestImage image = Frame(frame);
        EXPECT_EQ(image.width, 640) << frame;
        EXPECT_EQ(image.height, 960) << frame;
    }
    PNGTestImage shot;
    ASSERT_TRUE(ReadPNGTestImage(*s_Folder / "shot.png", shot));
    EXPECT_EQ(shot.width, 640);
}

TEST_F(SampleFrameTest, TheFirstFrameMatchesItsGoldenPicture)
{
    const PNGTestImage first = Frame(10);
    ExpectColour(first.Pixel(0, 0), kLevel0TintedSky, "level 0 sky, tinted");
    const std::string mismatch = CompareWithGoldenImage(first, ORVEX_SAMPLE_GOLDEN_FRAME);
    EXPECT_TRUE(mismatch.empty()) << mismatch;
}

TEST_F(SampleFrameTest, TheMovingCubeChangesTheFramesAndLevelOneLooksDifferent)
{
    const PNGTestImage early = Frame(10);
    const PNGTestImage later = Frame(30);
    const double unchanged = ShareOfMatchingPixels(early, later, 3);
    EXPECT_LT(unchanged, 0.999) << "the cube moved";
    EXPECT_GT(unchanged, 0.5) << "the rest of the scene stayed";

    const PNGTestImage second = Frame(120);
    ExpectColour(second.Pixel(0, 0), kLevel1Dusk, "level 1 dusk");
    EXPECT_LT(ShareOfMatchingPixels(early, second, 3), 0.1);
}
// The fountain's glow brightens the ground below the horizon in its column
// only; the legacy puff, fired at 0.5 s, tints the sky above it red.
TEST_F(SampleFrameTest, TheFountainAndThePuffDrawTheirParticles)
{
    const auto bright = [](const uint8_t* p) { return p[0] + p[1] + p[2] > 540; };
    const auto reddish = [](const uint8_t* p) { return p[0] > p[2] + 20; };
    const PNGTestImage early = Frame(10);
    EXPECT_GT(CountPixels(early, 140, 330, 220, 440, bright), 200) << "the fountain's column";
    EXPECT_EQ(CountPixels(early, 20, 330, 100, 440, bright), 0) << "the ground beside it";
    EXPECT_EQ(CountPixels(early, 150, 140, 310, 310, reddish), 0) << "no puff yet";
    EXPECT_GT(CountPixels(Frame(40), 150, 140, 310, 310, reddish), 200) << "the puff";
}

// Frames 10 and 70 fall in even seconds, frame 40 in an odd one. The lamp's
// halo lights the sky above the sphere in every one of them and nowhere
// near the top left corner.
TEST_F(SampleFrameTest, TheTintComesAndGoesEverySecondAndTheLampsHaloGlows)
{
    const struct
    {
        int frame;
        const int (&sky)[3];
    } kFrames[] = {{10, kLevel0TintedSky}, {40, kLevel0Sky}, {70, kLevel0TintedSky}};
    for (const auto& row : kFrames)
    {
        SCOPED_TRACE(testing::Message() << "frame " << row.frame);
        const PNGTestImage image = Frame(row.frame);
        ExpectColour(image.Pixel(0, 0), row.sky, "sky");
        ExpectColour(image.Pixel(100, 100), row.sky, "sky away from the halo");
        const uint8_t* glow = image.Pixel(540, 180);
        EXPECT_GT(glow[0], row.sky[0] + 60) << "the halo's warm light";
        EXPECT_GT(glow[1], row.sky[1] + 30);
    }
}

// The first frame as each OpenGL ES device draws it. The sample itself draws
// through different passes on each (the forward loop's GLSL passes on 2.0,
// the vertex-lit ones on 1.1) onto a 16-bit screen, so the devices are
// compared on a variant drawn vertex-lit onto a 32-bit screen: the
// generated programs against Mesa's fixed function. Mesa fogs by eye depth,
// the generated programs by distance from the eye, which part towards the
// frame's sides; the whole frame is compared without fog, the centre
// column (whose pixels lie nearly straight ahead) with it.
class SampleDeviceFrameTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = new ScratchFolder();
        const struct
        {
            const char* name;
            const char* bundle;
            int gles;
        } kRuns[] = {
            {"sample-2", ORVEX_SAMPLE_BUNDLE, 2},
            {"fog-1", ORVEX_SAMPLE_VERTEX_LIT_BUNDLE, 1},
            {"fog-2", ORVEX_SAMPLE_VERTEX_LIT_BUNDLE, 2},
            {"fogless-1", ORVEX_SAMPLE_VERTEX_LIT_FOGLESS_BUNDLE, 1},
            {"fogless-2", ORVEX_SAMPLE_VERTEX_LIT_FOGLESS_BUNDLE, 2},
        };
        for (const auto& run : kRuns)
        {
            const PlayerRun result =
                RunPlayer(std::string("--bundle ") + run.bundle + " --gles " + std::to_string(run.gles) +
                          " --fixed-clock --frames 10 --audio-output null --frame-every 10 --frames-dir " +
                          (*s_Folder / run.name));
            if (result.status != 0)
                s_Failures += std::string(run.name) + ":\n" + result.output;
        }
    }
    static void TearDownTestSuite()
    {
        delete s_Folder;
        s_Failures.clear();
    }
    void SetUp() override { ASSERT_EQ(s_Failures, "") << "a player run failed"; }

    static PNGTestImage FirstFrame(const char* run)
    {
        PNGTestImage image;
        EXPECT_TRUE(ReadPNGTestImage(*s_Folder / (std::string(run) + "/frame-00010.png"), image)) << run;
        return image;
    }
    // The share of the centre column's pixels whose channels agree within 3.
    static double CentreColumnShare(const PNGTestImage& a, const PNGTestImage& b)
    {
        if (a.width != b.width || a.height != b.height || a.width == 0)
            return 0.0;
        int matching = 0;
        for (int y = 0; y < a.height; ++y)
        {
            const uint8_t* p = a.Pixel(a.width / 2, y);
            const uint8_t* q = b.Pixel(b.width / 2, y);
            bool near = true;
            for (int channel = 0; channel < 4; ++channel)
                near = near && std::abs(p[channel] - q[channel]) <= 3;
            matching += near ? 1 : 0;
        }
        return static_cast<double>(matching) / a.height;
    }

    static inline ScratchFolder* s_Folder = nullptr;
    static inline std::string s_Failures;
};

TEST_F(SampleDeviceFrameTest, BothDevicesDrawTheFoglessFrameAlike)
{
    const PNGTestImage es1 = FirstFrame("fogless-1");
    const PNGTestImage es2 = FirstFrame("fogless-2");
    ASSERT_EQ(es1.width, 640);
    EXPECT_GE(ShareOfMatchingPixels(es1, es2, 3), 0.995);
}

TEST_F(SampleDeviceFrameTest, WithFogBothDevicesAgreeDownTheCentreColumn)
{
    const PNGTestImage es1 = FirstFrame("fog-1");
    const PNGTestImage es2 = FirstFrame("fog-2");
    EXPECT_GE(CentreColumnShare(es1, es2), 0.995);
    // The fog shows in that column: the comparison is not one of the
    // fogless frames again.
    EXPECT_LT(CentreColumnShare(es1, FirstFrame("fogless-1")), 0.9);
}

TEST_F(SampleDeviceFrameTest, TheOpenGLES2FirstFrameMatchesItsGoldenPicture)
{
    const PNGTestImage first = FirstFrame("sample-2");
    ExpectColour(first.Pixel(0, 0), kLevel0TintedSky, "level 0 sky, tinted");
    const std::string mismatch = CompareWithGoldenImage(first, ORVEX_SAMPLE_GOLDEN_FRAME_GLES2);
    EXPECT_TRUE(mismatch.empty()) << mismatch;
}

// The menu of level 3 on a 640 x 960 screen: the orange card (280 x 100 at
// the centre of rows 334..434) labelled in white, dragged down onto the
// zone (400 x 160, rows 640..800), which then says so along its bottom; the
// options screen's controls worked, its sound toggle tapped off and on, its
// row of tiles dragged, flicked and tapped. The run plays what `make play-samples`
// plays: the immediate-mode GUI menu of level 0 tapped and its window in
// level 1 dragged, level 2's alert answered, before the drag's frames come.
TEST(SampleMenuFrameTest, TheCardLiesDroppedOnTheZoneThenTheOptionsScreenComesAndGoes)
{
    ScratchFolder folder;
    const PlayerRun run = RunPlayer(std::string("--bundle ") + ORVEX_SAMPLE_BUNDLE +
                                    " --fixed-clock --audio-output null --events " + ORVEX_SAMPLE_BUNDLE +
                                    "/Play.events --frames-dir " + (folder / "frames") + " --frame-every 10");
    ASSERT_EQ(run.status, 0) << run.output;
    size_t at = 0;
    for (const char* line : {"GUI menu: mover paused", "GUI menu: name \"Player One\"", "GUI menu: next level",
                             "GUI window at 60, 160", "GUI kit menu: pointer 0 DOWN on Card", "GUI kit menu: Card DRAG_STARTED",
                             "GUI kit menu: Card DROP_TARGET_ENTERED", "GUI kit menu: Card dropped on the Drop zone",
                             "GUI kit menu: Card DRAG_RELEASED", "GUI kit menu: bringing in Options",
                             "GUI kit menu: Options is shown", "GUI kit menu: Volume slider at 0.81",
                             "GUI kit menu: pointer 0 DOWN on Name field", "GUI kit menu: the name field holds ORVEX",
                             "GUI kit menu: sound off", "GUI kit menu: sound on",
                             "GUI kit menu: help tab on, the volume meter at 0.81", "GUI kit menu: the list snaps to Tile D",
                             "GUI kit menu: the list snaps to Tile H", "GUI kit menu: Tile H picked",
                             "GUI kit menu: bringing in Main",
                             "GUI kit menu: Main is shown", "Director quits"})
    {
        at = run.output.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << run.output;
    }
    EXPECT_EQ(run.output.find("DRAG_ABORTED"), std::string::npos) << "the zone takes the card";

    const auto orange = [](const uint8_t* p) { return p[0] > 180 && p[1] > 80 && p[1] < 150 && p[2] < 90; };
    const auto white = [](const uint8_t* p) { return p[0] > 230 && p[1] > 230 && p[2] > 230; };
    const auto frame = [&folder](int number) {
        char name[32];
        std::snprintf(name, sizeof(name), "frames/frame-%05d.png", number);
        PNGTestImage image;
        EXPECT_TRUE(ReadPNGTestImage(folder / name, image)) << name;
        return image;
    };
    const PNGTestImage before = frame(290);
    EXPECT_GT(CountPixels(before, 180, 334, 460, 434, orange), 280 * 100 * 9 / 10) << "the card";
    EXPECT_GT(CountPixels(before, 260, 370, 380, 400, white), 150) << "its label";
    EXPECT_EQ(CountPixels(before, 120, 640, 520, 800, orange), 0) << "nothing on the zone yet";
    const PNGTestImage after = frame(340);
    EXPECT_EQ(CountPixels(after, 180, 334, 460, 434, orange), 0) << "the card left its place";
    EXPECT_GT(CountPixels(after, 120, 640, 520, 800, orange), 280 * 100 * 9 / 10) << "and lies on the zone";
    EXPECT_GT(CountPixels(after, 240, 765, 400, 800, white), 150) << "the zone's label below it";

    // The options screen's title, and the main screen slid away with the
    // card; then the main screen back as it was left.
    const auto purple = [](const uint8_t* p) { return p[0] > 95 && p[0] < 135 && p[1] < 100 && p[2] > 120; };
    const auto teal = [](const uint8_t* p) { return p[0] < 60 && p[1] > 100 && p[2] > 90 && p[2] < 140; };
    const PNGTestImage options = frame(370);
    EXPECT_GT(CountPixels(options, 120, 248, 520, 328, purple), 400 * 80 * 9 / 10) << "the options' title";
    EXPECT_EQ(CountPixels(options, 0, 600, 640, 820, orange), 0) << "no card";
    EXPECT_EQ(CountPixels(options, 0, 600, 640, 820, teal), 0) << "no zone";
    // The sound toggle (240 x 60 at rows 565..625) green, red after the
    // first tap has faded in, green again after the second.
    const auto green = [](const uint8_t* p) { return p[0] < 70 && p[1] > 135 && p[2] > 60 && p[2] < 95; };
    const auto red = [](const uint8_t* p) { return p[0] > 150 && p[1] < 70 && p[2] < 70; };
    const int toggle = 240 * 60 * 8 / 10;
    EXPECT_GT(CountPixels(options, 200, 565, 440, 625, green), toggle) << "the toggle, sound on";
    const PNGTestImage off = frame(420);
    EXPECT_GT(CountPixels(off, 200, 565, 440, 625, red), toggle) << "sound off";
    EXPECT_EQ(CountPixels(off, 200, 565, 440, 625, green), 0);
    EXPECT_GT(CountPixels(off, 260, 585, 380, 605, white), 100) << "its label";
    EXPECT_GT(CountPixels(frame(440), 200, 565, 440, 625, green), toggle) << "sound on again";
    // The grey name field (280 x 60 at the centre of rows 498..558) with the
    // name typed into it, white, from its left.
    const auto grey = [](const uint8_t* p) {
        return p[0] > 75 && p[0] < 105 && p[1] > 75 && p[1] < 105 && p[2] > 83 && p[2] < 113;
    };
    const PNGTestImage named = frame(400);
    EXPECT_GT(CountPixels(named, 180, 498, 460, 558, grey), 280 * 60 * 8 / 10) << "the name field";
    EXPECT_GT(CountPixels(named, 190, 513, 270, 543, white), 100) << "the name in it";
    // The row of tiles (96 x 96 at rows 355..451, 108 apart) in its window,
    // 432 wide at columns 104..536: dragged and let go, it rests on a tile
    // at the centre, and the tiles two along, half out of the window, are
    // cut at its edges. Flicked on, it rests on another, which a tap lights.
    const auto tile = [](const uint8_t* p) {
        return (p[0] > 200 && p[1] > 180 && p[2] < 120) || (p[0] < 120 && p[1] > 140 && p[1] < 190 && p[2] > 200);
    };
    const auto magenta = [](const uint8_t* p) { return p[0] > 180 && p[1] < 130 && p[2] > 180; };
    const PNGTestImage dragged = frame(490);
    EXPECT_EQ(CountPixels(dragged, 84, 362, 103, 442, tile), 0) << "nothing left of the window";
    EXPECT_GT(CountPixels(dragged, 105, 362, 151, 442, tile), 46 * 80 * 9 / 10) << "the left tile's inner half";
    EXPECT_GT(CountPixels(dragged, 489, 362, 535, 442, tile), 46 * 80 * 9 / 10) << "the right tile's inner half";
    EXPECT_EQ(CountPixels(dragged, 537, 362, 556, 442, tile), 0) << "nothing right of the window";
    EXPECT_GT(CountPixels(dragged, 274, 362, 366, 442, tile), 92 * 80 * 9 / 10) << "a tile at the centre";
    const PNGTestImage picked = frame(540);
    EXPECT_GT(CountPixels(picked, 274, 362, 366, 442, magenta), 92 * 80 * 8 / 10) << "the tapped tile lit";
    EXPECT_EQ(CountPixels(picked, 84, 362, 103, 442, tile), 0);
    const PNGTestImage back = frame(570);
    EXPECT_EQ(CountPixels(back, 0, 200, 640, 380, purple), 0) << "the options are gone";
    EXPECT_EQ(CountPixels(back, 0, 540, 640, 650, green), 0) << "with their toggle";
    EXPECT_EQ(CountPixels(back, 180, 498, 460, 558, grey), 0) << "their field";
    EXPECT_EQ(CountPixels(back, 0, 348, 640, 458, tile), 0) << "and their tiles";
    EXPECT_GT(CountPixels(back, 120, 640, 520, 800, orange), 280 * 100 * 9 / 10) << "the card on the zone again";

    // The push button at the main screen's foot (240 x 60, rows 853..913),
    // blue, then gold while the finger is on it; the options' slider (rows
    // 656..688, columns 80..560), its knob (32 x 64, nearer the camera, so
    // a little larger and further out) held gold on the way, then let go at
    // 0.81: green up to the knob at column 460, dark after.
    const auto gold = [](const uint8_t* p) { return p[0] > 200 && p[1] > 150 && p[1] < 220 && p[2] < 110; };
    const auto filled = [](const uint8_t* p) { return p[0] > 55 && p[0] < 90 && p[1] > 150 && p[2] > 70 && p[2] < 110; };
    const auto dark = [](const uint8_t* p) { return p[0] < 50 && p[1] < 55 && p[2] > 60 && p[2] < 80; };
    const auto light = [](const uint8_t* p) { return p[0] > 215 && p[1] > 215 && p[2] > 215; };
    EXPECT_EQ(CountPixels(before, 200, 853, 440, 913, gold), 0) << "the button before the press";
    EXPECT_GT(CountPixels(frame(350), 200, 853, 440, 913, gold), 240 * 60 * 8 / 10) << "the pressed button";
    const PNGTestImage held = frame(370);
    EXPECT_GT(CountPixels(held, 80, 640, 560, 704, gold), 32 * 64 * 9 / 10) << "the held knob";
    const PNGTestImage slider = frame(380);
    EXPECT_GT(CountPixels(slider, 84, 664, 440, 680, filled), 356 * 16 * 9 / 10) << "filled up to the knob";
    EXPECT_EQ(CountPixels(slider, 480, 664, 560, 680, filled), 0) << "not after it";
    EXPECT_GT(CountPixels(slider, 480, 664, 556, 680, dark), 76 * 16 * 9 / 10) << "the empty part";
    EXPECT_GT(CountPixels(slider, 454, 652, 482, 712, light), 28 * 60 * 9 / 10) << "the knob let go";

    // Below the slider the volume meter (400 x 24, rows 722..746, columns
    // 120..520) at the slider's 0.81, green up to column 444, and the radio
    // tabs under it (200 x 40, rows 767..807): the meter's on, light, the
    // help's off, blue. The tap on the help tab swaps the tabs' looks and
    // fades the help page (400 x 32, rows 718..750) in over the meter.
    const auto lit = [](const uint8_t* p) { return p[0] > 100 && p[0] < 125 && p[1] > 115 && p[1] < 140 && p[2] > 185; };
    const auto blue = [](const uint8_t* p) { return p[0] > 65 && p[0] < 90 && p[1] > 80 && p[1] < 100 && p[2] > 140 && p[2] < 165; };
    const auto steel = [](const uint8_t* p) { return p[0] > 35 && p[0] < 70 && p[1] > 100 && p[1] < 130 && p[2] > 160 && p[2] < 200; };
    const int tab = 200 * 40 * 8 / 10;
    const PNGTestImage meter = frame(390);
    EXPECT_GT(CountPixels(meter, 124, 726, 440, 742, filled), 316 * 16 * 9 / 10) << "the meter filled to 0.81";
    EXPECT_EQ(CountPixels(meter, 450, 722, 520, 746, filled), 0) << "not after it";
    EXPECT_GT(CountPixels(meter, 450, 726, 516, 742, dark), 66 * 16 * 9 / 10) << "its empty part";
    EXPECT_GT(CountPixels(meter, 92, 767, 292, 807, lit), tab) << "the meter's tab on";
    EXPECT_GT(CountPixels(meter, 348, 767, 548, 807, blue), tab) << "the help's tab off";
    EXPECT_EQ(CountPixels(meter, 120, 718, 520, 750, steel), 0) << "no help yet";
    const PNGTestImage help = frame(450);
    EXPECT_GT(CountPixels(help, 120, 718, 520, 750, steel), 400 * 32 * 6 / 10) << "the help page";
    EXPECT_EQ(CountPixels(help, 120, 722, 520, 746, filled), 0) << "in the meter's place";
    EXPECT_GT(CountPixels(help, 92, 767, 292, 807, blue), tab) << "the meter's tab off";
    EXPECT_GT(CountPixels(help, 348, 767, 548, 807, lit), tab) << "the help's tab on";
}
} // namespace
