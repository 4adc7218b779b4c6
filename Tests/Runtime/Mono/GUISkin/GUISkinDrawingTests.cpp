// The controls drawn with the built-in skin: golden pictures of a button in
// its states, text fields with a selection and a cursor, a window and a
// scroll view (320 x 480, compared as the sample's frames are), and the
// drawing rules a picture shows best.
//
// After a change that is meant to alter the pictures, write candidates and
// look at them before replacing the golden files:
//
//     ORVEX_UPDATE_GOLDEN_IMAGES=1 build/Tests/Runtime/Mono/test_gui_skin --gtest_filter='*Golden*'

#include <cstring>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/Mono/GUISkin/GUISkinTestSupport.h"

namespace
{
bool IsBlue(const uint8_t* p)
{
    return p[2] > p[0] + 80;
}

// Pixels of the rectangle [x0, x1) x [y0, y1) that pass the test.
template <class Test>
int CountPixels(const PNGTestImage& image, int x0, int y0, int x1, int y1, Test test)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            count += test(image.Pixel(x, y)) ? 1 : 0;
    return count;
}

// The bounding box of the pixels that differ from the background.
Rectf DrawnBox(const PNGTestImage& image)
{
    const uint8_t* background = image.Pixel(0, 0);
    int minX = image.width, minY = image.height, maxX = -1, maxY = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            if (std::memcmp(image.Pixel(x, y), background, 3) == 0)
                continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    return maxX < 0 ? Rectf() : Rectf(minX, minY, maxX - minX + 1, maxY - minY + 1);
}

TEST_F(GUISkinTest, ControlsMatchTheirGoldenPictures)
{
    const struct
    {
        const char* scenario;
        const char* golden;
    } pictures[] = {
        {"button", "GUIButton.png"},
        {"textfield", "GUITextField.png"},
        {"window", "GUIWindow.png"},
        {"scrollview", "GUIScrollView.png"},
    };
    for (const auto& picture : pictures)
    {
        SCOPED_TRACE(picture.scenario);
        const std::string mismatch = CompareWithGoldenImage(Draw(picture.scenario), Golden(picture.golden));
        EXPECT_TRUE(mismatch.empty()) << mismatch;
    }
}

// As the player's shell delivers a drag: through the queue and the
// script host's windows pass.
TEST_F(GUISkinTest, AWindowDraggedByItsTitleMovesAndKeepsItsSize)
{
    Draw("window");
    Press(100, 90);
    Drag(120, 140);
    Drag(140, 190);
    Release(140, 190);
    Draw("window");
    EXPECT_EQ(CallStaticString("SkinScene", "WindowRect"), "80,180,240,200");
}

// The touch text field keeps the pointer it took on the press, and a
// button's level may be unloaded under the finger: the release that no
// control uses frees the pointer, so that a window can be dragged next.
TEST_F(GUISkinTest, AReleaseNoControlUsesFreesThePointerForTheNextPress)
{
    auto hot = [] {
        MonoObject* result = CallStatic("SkinScene", "HotControl");
        return result ? *static_cast<int*>(mono_object_unbox(result)) : -1;
    };
    Draw("plain");
    Press(30, 30);
    EXPECT_GT(hot(), 0) << "the text field took the pointer";
    Release(30, 30);
    EXPECT_EQ(hot(), 0);

    Draw("button");
    Press(200, 100);
    EXPECT_GT(hot(), 0) << "the tall button took the pointer";
    Draw("nothing");
    Release(200, 100);
    EXPECT_EQ(hot(), 0) << "the button that held it is gone";
}

TEST_F(GUISkinTest, ADisabledGUIStillDrawsItsControls)
{
    const PNGTestImage enabled = Draw("enabled");
    const PNGTestImage disabled = Draw("disabled");
    EXPECT_EQ(DrawnBox(disabled), DrawnBox(enabled));
    EXPECT_EQ(DrawnBox(enabled), Rectf(20, 20, 200, 60));
}

TEST_F(GUISkinTest, APasswordFieldDrawsItsMaskInPlaceOfItsText)
{
    const PNGTestImage password = Draw("password");
    EXPECT_EQ(ShareOfMatchingPixels(password, Draw("mask"), 0), 1.0);
    EXPECT_LT(ShareOfMatchingPixels(password, Draw("plain"), 0), 1.0) << "the text itself looks different";
}

TEST_F(GUISkinTest, DrawTextureStretchesCropsOrFitsByItsScaleMode)
{
    // Four stripes of 16 x 32: red, green, green, red.
    auto* stripes = CreateObject<Texture2D>(kAfterLoadCreatedInCode, kMemTexture);
    stripes->AllocateImage(64, 32, kTexFormatRGBA32, 0, 1);
    uint8_t* pixel = stripes->GetImageData();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x, pixel += 4)
        {
            const bool red = x < 16 || x >= 48;
            pixel[0] = red ? 255 : 0, pixel[1] = red ? 0 : 255, pixel[2] = 0, pixel[3] = 255;
        }
    stripes->SetFilterMode(0);
    stripes->UploadToDevice(true);
    SetStaticObject("SkinScene", "stripes", ObjectToScriptingObject(stripes));

    const struct
    {
        int scaleMode;
        Rectf drawn;
        bool redAtTheLeftEdge;
    } cases[] = {
        {0, Rectf(50, 50, 100, 100), true},  // stretch to fill
        {1, Rectf(50, 50, 100, 100), false}, // scale and crop: the middle half
        {2, Rectf(50, 75, 100, 50), true},   // scale to fit: letterboxed
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.scaleMode);
        SetStatic("SkinScene", "scaleMode", c.scaleMode);
        const PNGTestImage image = Draw("texture");
        EXPECT_EQ(DrawnBox(image), c.drawn);
        const uint8_t* left = image.Pixel(52, 100);
        EXPECT_EQ(left[0] > 128, c.redAtTheLeftEdge);
        EXPECT_EQ(left[1] > 128, !c.redAtTheLeftEdge);
    }
    DeleteObject(stripes);
}

// Backgrounds reach 20 pixels into the neighbouring cells: drawn in order,
// the third cell would cover the selected one's right overhang.
TEST_F(GUISkinTest, TheSelectedCellOfAGridIsDrawnOverItsNeighbours)
{
    const PNGTestImage image = Draw("grid");
    int first = -1, last = -1;
    for (int x = 0; x < kWidth; ++x)
    {
        if (!IsBlue(image.Pixel(x, 40)))
            continue;
        first = first < 0 ? x : first;
        last = x;
    }
    ASSERT_GE(first, 0) << "the selected cell shows";
    const int centre = (first + last) / 2;
    EXPECT_NEAR(centre, 160, 2) << "as far over its left neighbour as over its right one";
    EXPECT_GT(last - first + 1, 120) << "wider than a cell";
    EXPECT_EQ(CountPixels(image, 0, 20, 60, 60, IsBlue), 0) << "the other cells stay unselected";
}
} // namespace
