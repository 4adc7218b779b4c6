/*
 * Draws the GUI skin's textures in code and writes the skin and its script asset as raw field
 * streams. Each image description is shaded pixel by pixel into a texture, while the style table
 * refers to those textures by local identifier. AddBuiltinGUISkin creates the textures first and
 * records their instance IDs, then the script, then the skin, whose stream needs both. In the
 * stream the order of the write calls is the format, so a field added, dropped or moved shifts all
 * that follow it.
 */
#include "Tools/BuiltinResources/BuiltinGUISkin.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"
#include "math/Color.h"

namespace
{
// [SECTION] The textures -----------------------------------------------------------------

// A rounded panel in top-down pixel coordinates: a vertical gradient inside
// a one-pixel rim, anti-aliased against transparency. A title band, when
// set, replaces the gradient in the top rows (windows).
struct Shape
{
    float left, top, right, bottom; // edges in pixels
    // At most half the shorter side, because RoundedBoxDistance takes it off both half extents.
    // The horizontal track is 4 pixels high with radius 2, which leaves exactly 0.
    float radius;
};

struct Panel
{
    Shape shape;
    ColorRGBAf fillTop, fillBottom, rim;
    // Counted from the image's top row, not from the shape's top edge. With 0 the band is off,
    // since the first pixel centre is already at y 0.5.
    int titleRows = 0;
    ColorRGBAf titleTop = {}, titleBottom = {};
};

// A mark drawn over a panel: the toggles' check.
enum class Mark
{
    kNone,
    kCheck,
};

struct SkinImage
{
    int localIdentifier;
    const char* fileName;
    int width, height;
    Panel panel;
    Mark mark = Mark::kNone;
    ColorRGBAf markColor = {};
};

// A t of 0 gives a and 1 gives b. It isn't clamped here, so callers keep it within that range.
ColorRGBAf Mix(const ColorRGBAf& a, const ColorRGBAf& b, float t)
{
    return a * (1.0f - t) + b * t;
}

float Saturate(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

// Signed distance from the point to the rounded rectangle (negative inside).
float RoundedBoxDistance(const Shape& panel, float x, float y)
{
    // Shrinks the box by the radius, measures to that inner box and takes the radius off again,
    // which rounds the corners. For edges 0.5 to 15.5 and radius 4 the centre is 8 and the inner
    // half extent 3.5. The point (0.5, 8) gives qx 4 and qy -3.5, so the distance is 4 - 4 = 0, on
    // the edge. The corner (0.5, 0.5) gives about 5.66 - 4 = 1.66, outside. The centre gives -3.5
    // - 4 = -7.5.
    const float cx = (panel.left + panel.right) * 0.5f, cy = (panel.top + panel.bottom) * 0.5f;
    const float hx = (panel.right - panel.left) * 0.5f - panel.radius;
    const float hy = (panel.bottom - panel.top) * 0.5f - panel.radius;
    const float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - panel.radius;
}

float SegmentDistance(float x, float y, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax, dy = by - ay;
    // Projects the point on the line and clamps to the segment, so beyond an end the distance is
    // to that end. The two ends must differ, or the divisor is 0.
    const float t = Saturate(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy));
    return std::hypot(x - ax - t * dx, y - ay - t * dy);
}

// The mark's coverage at a pixel centre, in the toggle's 14-pixel box.
float MarkCoverage(Mark mark, float x, float y)
{
    if (mark != Mark::kCheck)
        return 0.0f;
    // Two strokes that meet at (6, 10.5), the low point of the check. The nearer one counts, so
    // the joint isn't drawn twice as strong.
    const float d = std::min(SegmentDistance(x, y, 3.5f, 7.5f, 6.0f, 10.5f),
                             SegmentDistance(x, y, 6.0f, 10.5f, 11.0f, 3.5f));
    // Solid up to 0.8 pixels from the stroke's centre line, then fading to nothing at 1.8.
    return Saturate(1.8f - d);
}

ColorRGBAf ShadePixel(const SkinImage& image, float x, float y)
{
    const Panel& panel = image.panel;
    const float distance = RoundedBoxDistance(panel.shape, x, y);
    // Turns distance into a one-pixel soft edge: -0.5 or less is fully covered, 0 is half covered,
    // and 0.5 or more is clear. With the left edge at 0.5, the first column's centres lie right on
    // the edge and come out half transparent along the straight part.
    const float coverage = Saturate(0.5f - distance);
    if (coverage <= 0.0f)
        return ColorRGBAf(0, 0, 0, 0);
    ColorRGBAf color;
    if (y < static_cast<float>(panel.titleRows))
        color = Mix(panel.titleTop, panel.titleBottom, y / static_cast<float>(panel.titleRows));
    else
        color = Mix(panel.fillTop, panel.fillBottom, Saturate((y - panel.shape.top) / (panel.shape.bottom - panel.shape.top)));
    // The rim is full from a distance of -0.5 outwards and gone at -1.5. Halfway down a full
    // panel, x 0.5 is all rim, x 1.5 is half rim and x 2.5 is pure fill.
    color = Mix(color, panel.rim, Saturate(distance + 1.5f));
    // Comes after the rim so that the mark covers it, and before the alpha step so that the
    // panel's outline still cuts it off.
    color = Mix(color, image.markColor, MarkCoverage(image.mark, x, y));
    // Only alpha takes the coverage; the colour channels are not premultiplied.
    color.a *= coverage;
    return color;
}

uint8_t ToByte(float value)
{
    // Clamping first keeps values above 1 from wrapping round in the byte. A value of 0.5 gives
    // 127.5, which rounds to 128.
    return static_cast<uint8_t>(std::lround(Saturate(value) * 255.0f));
}

// Turns "GameSkin/button on.png" into "button on". Without a slash, npos + 1 wraps to 0 and the
// whole name is kept; without a dot, the length npos keeps it to the end.
std::string StemOf(const char* fileName)
{
    std::string stem = fileName;
    stem = stem.substr(stem.find('/') + 1);
    return stem.substr(0, stem.rfind('.'));
}

Texture2D* MakeSkinTexture(const SkinImage& image)
{
    auto* texture = CreateObject<Texture2D>(kAfterLoadCreatedInCode, kMemTexture);
    texture->SetName(StemOf(image.fileName).c_str());
    texture->AllocateImage(image.width, image.height, kTexFormatARGB32, 0, 1);
    // Nine-slice drawing stretches the middle: repeating would bleed the
    // opposite edge into it.
    texture->SetWrapMode(kTexWrapClamp);
    // The pixel pointer is taken after AllocateImage, which sets the size that the row arithmetic
    // below relies on.
    uint8_t* pixels = texture->GetImageData();
    for (int y = 0; y < image.height; ++y)
    {
        // Image rows run bottom up.
        uint8_t* row = pixels + static_cast<size_t>(image.height - 1 - y) * image.width * 4;
        for (int x = 0; x < image.width; ++x)
        {
            // Samples at the pixel's centre, the coordinates in which the shapes' half-pixel edges
            // are given.
            const ColorRGBAf color = ShadePixel(image, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            uint8_t* pixel = row + x * 4;
            // ARGB32 is stored here as four bytes a pixel with alpha first; another texture format
            // would need another order.
            pixel[0] = ToByte(color.a);
            pixel[1] = ToByte(color.r);
            pixel[2] = ToByte(color.g);
            pixel[3] = ToByte(color.b);
        }
    }
    return texture;
}

constexpr ColorRGBAf Grey(float level, float alpha = 1.0f)
{
    return ColorRGBAf(level, level, level * 1.06f, alpha);
}

// Buttons and fields fill the whole image; the toggle's box sits in its top
// left 14 pixels (the style's border), the rest of the image is clear.
constexpr Shape kFull = {0.5f, 0.5f, 15.5f, 15.5f, 4.0f};
constexpr Shape kToggleBox = {0.5f, 0.5f, 13.5f, 13.5f, 3.0f};
// Tracks: a thin bar across the middle; scrollbar tracks and thumbs are rounded bars.
constexpr Shape kHorizontalTrack = {1.0f, 6.0f, 15.0f, 10.0f, 2.0f};
// The horizontal track with its axes swapped. The fill still shades from top to bottom, so here it
// runs along the bar instead of across it.
constexpr Shape kVerticalTrack = {6.0f, 1.0f, 10.0f, 15.0f, 2.0f};
constexpr Shape kScrollTrack = {0.5f, 0.5f, 15.5f, 15.5f, 7.0f};
// Set in 2 pixels from the image's edge, against 0.5 for the track, so the track shows around a
// thumb drawn at the same thickness.
constexpr Shape kScrollThumb = {2.0f, 2.0f, 14.0f, 14.0f, 5.0f};
// A full circle: the radius of 6.5 is half the 13-pixel side.
constexpr Shape kKnob = {1.5f, 1.5f, 14.5f, 14.5f, 6.5f};

// Leaves the title fields at their defaults, so the panel has no band.
Panel Shaded(Shape shape, ColorRGBAf top, ColorRGBAf bottom, ColorRGBAf rim)
{
    return {shape, top, bottom, rim};
}

Panel WindowPanel(ColorRGBAf titleTop, ColorRGBAf titleBottom)
{
    Panel panel = Shaded({0.5f, 0.5f, 31.5f, 31.5f, 4.0f}, Grey(0.15f, 0.96f), Grey(0.12f, 0.96f),
                         Grey(0.05f));
    // Must equal the top border in Window(), so that stretching a window leaves the band's height
    // alone. The body's gradient is still measured from the panel's top: the first row below the
    // band, at y 24.5, is already 24/31 or about 0.77 of the way down it.
    panel.titleRows = 24;
    panel.titleTop = titleTop;
    panel.titleBottom = titleBottom;
    return panel;
}

const ColorRGBAf kWhite(1, 1, 1, 1);
const ColorRGBAf kBlueTop(0.30f, 0.52f, 0.84f), kBlueBottom(0.16f, 0.32f, 0.60f);
const ColorRGBAf kDeepBlueTop(0.25f, 0.44f, 0.72f), kDeepBlueBottom(0.13f, 0.27f, 0.51f);

std::vector<SkinImage> SkinImages()
{
    const ColorRGBAf dark = Grey(0.10f), light = Grey(0.78f);
    const Panel button = Shaded(kFull, Grey(0.44f), Grey(0.29f), dark);
    const Panel toggle = Shaded(kToggleBox, Grey(0.16f), Grey(0.26f), Grey(0.50f));
    const Panel field = Shaded({0.5f, 0.5f, 15.5f, 15.5f, 3.0f}, Grey(0.07f, 0.92f), Grey(0.10f, 0.92f),
                               Grey(0.36f));
    const Panel knob = Shaded(kKnob, Grey(0.86f), Grey(0.62f), Grey(0.20f));
    const Panel track = Shaded(kHorizontalTrack, Grey(0.08f), Grey(0.18f), Grey(0.06f));
    const Panel verticalTrack = Shaded(kVerticalTrack, Grey(0.08f), Grey(0.18f), Grey(0.06f));
    const Panel scrollTrack = Shaded(kScrollTrack, Grey(0.06f, 0.6f), Grey(0.10f, 0.6f), Grey(0.04f, 0.7f));
    const Panel scrollThumb = Shaded(kScrollThumb, Grey(0.62f), Grey(0.48f), Grey(0.22f));
    // Both helpers work on a copy of the panel, so the base looks above stay unchanged for the
    // entries that follow.
    auto with = [](Panel panel, ColorRGBAf rim) {
        panel.rim = rim;
        return panel;
    };
    auto fill = [](Panel panel, ColorRGBAf top, ColorRGBAf bottom) {
        panel.fillTop = top;
        panel.fillBottom = bottom;
        return panel;
    };
    // The style builders name these images by number, so the identifiers must agree with them; a
    // number without an entry would be written as an empty reference. The file name also supplies
    // the texture's own name.
    return {
        {11001, "GameSkin/box.png", 16, 16, Shaded(kFull, Grey(0.12f, 0.78f), Grey(0.08f, 0.78f), Grey(0.34f, 0.9f))},
        {11002, "GameSkin/button active.png", 16, 16, fill(button, Grey(0.18f), Grey(0.30f))},
        {11003, "GameSkin/button hover.png", 16, 16, with(fill(button, Grey(0.52f), Grey(0.35f)), light)},
        {11004, "GameSkin/button on hover.png", 16, 16, with(fill(button, kBlueTop, kBlueBottom), light)},
        {11005, "GameSkin/button on.png", 16, 16, fill(button, kDeepBlueTop, kDeepBlueBottom)},
        {11006, "GameSkin/button.png", 16, 16, button},
        {11007, "GameSkin/horizontal scrollbar thumb.png", 16, 16, scrollThumb},
        {11008, "GameSkin/horizontal scrollbar.png", 16, 16, scrollTrack},
        {11009, "GameSkin/horizontalslider.png", 16, 16, track},
        {11010, "GameSkin/slider thumb active.png", 16, 16, fill(knob, kBlueTop, kBlueBottom)},
        {11011, "GameSkin/slider thumb.png", 16, 16, knob},
        {11012, "GameSkin/slidert humb hover.png", 16, 16, with(fill(knob, kWhite, Grey(0.72f)), Grey(0.35f))},
        {11013, "GameSkin/toggle active.png", 16, 16, fill(toggle, Grey(0.08f), Grey(0.14f))},
        {11014, "GameSkin/toggle hover.png", 16, 16, with(toggle, light)},
        {11015, "GameSkin/toggle on hover.png", 16, 16, with(toggle, light), Mark::kCheck, kWhite},
        {11016, "GameSkin/toggle on.png", 16, 16, toggle, Mark::kCheck, kWhite},
        {11017, "GameSkin/toggle on active.png", 16, 16, fill(toggle, Grey(0.08f), Grey(0.14f)), Mark::kCheck,
         Grey(0.80f)},
        {11018, "GameSkin/toggle.png", 16, 16, toggle},
        {11019, "GameSkin/vertical scrollbar thumb.png", 16, 16, scrollThumb},
        {11020, "GameSkin/vertical scrollbar.png", 16, 16, scrollTrack},
        {11021, "GameSkin/verticalslider.png", 16, 16, verticalTrack},
        {11022, "GameSkin/window on.png", 32, 32, WindowPanel(ColorRGBAf(0.30f, 0.44f, 0.70f), ColorRGBAf(0.18f, 0.28f, 0.48f))},
        {11023, "GameSkin/window.png", 32, 32, WindowPanel(Grey(0.32f), Grey(0.21f))},
        {11024, "GameSkin/textfield.png", 16, 16, field},
        {11025, "GameSkin/textfield on.png", 16, 16, with(field, ColorRGBAf(0.45f, 0.65f, 1.0f))},
        {11026, "GameSkin/textfield hover.png", 16, 16, with(field, Grey(0.58f))},
    };
}

// [SECTION] The styles -------------------------------------------------------------------

// TextAnchor and TextClipping codes of the script API.
constexpr int kUpperLeft = 0, kUpperCenter = 1, kMiddleCenter = 4;
constexpr int kOverflow = 0, kClip = 1;

constexpr BuiltinSkinState kNoState = {0, {0, 0, 0, 1}};

// The level is the grey of the text, not of the background. The builders use 1.0 for most
// highlighted states and 0.80 for pressed buttons and toggles.
constexpr BuiltinSkinState State(int background, float level = 0.90f)
{
    return {background, {level, level, level, 1}};
}

// The common start of the builders: value initialization zeroes the offsets, sizes and codes, and
// each state has no background and black text. A builder then sets only what differs, and a state
// it leaves out stays empty.
constexpr BuiltinSkinStyle Plain(const char* name)
{
    BuiltinSkinStyle style = {};
    style.name = name;
    style.normal = style.hover = style.active = style.focused = kNoState;
    style.onNormal = style.onHover = style.onActive = style.onFocused = kNoState;
    style.clipping = kClip;
    style.stretchWidth = true;
    return style;
}

// The order is left, right, top, bottom, both in the arguments and in the array that goes to the
// stream.
constexpr void Offsets(int (&target)[4], int left, int right, int top, int bottom)
{
    target[0] = left;
    target[1] = right;
    target[2] = top;
    target[3] = bottom;
}

constexpr BuiltinSkinStyle Box()
{
    BuiltinSkinStyle s = Plain("box");
    s.normal = State(11001);
    // Six pixels hold the whole corner, which ends at 0.5 + 4 = 4.5, so only the straight middle 4
    // of 16 pixels stretch.
    Offsets(s.border, 6, 6, 6, 6);
    Offsets(s.padding, 4, 4, 4, 4);
    Offsets(s.margin, 4, 4, 4, 4);
    s.alignment = kUpperCenter;
    s.clipping = kOverflow;
    return s;
}

constexpr BuiltinSkinStyle Button()
{
    BuiltinSkinStyle s = Plain("button");
    s.normal = State(11006);
    s.hover = State(11003, 1.0f);
    s.active = State(11002, 0.80f);
    s.onNormal = State(11005, 1.0f);
    s.onHover = State(11004, 1.0f);
    // Shares the pressed image with the off state, so a held button looks the same whether it was
    // on or off.
    s.onActive = State(11002, 0.80f);
    Offsets(s.border, 6, 6, 6, 6);
    Offsets(s.padding, 8, 8, 4, 4);
    Offsets(s.margin, 4, 4, 4, 4);
    s.alignment = kMiddleCenter;
    return s;
}

constexpr BuiltinSkinStyle Toggle()
{
    BuiltinSkinStyle s = Plain("toggle");
    s.normal = State(11018);
    s.hover = State(11014, 1.0f);
    s.active = State(11013, 0.80f);
    s.onNormal = State(11016);
    s.onHover = State(11015, 1.0f);
    s.onActive = State(11017, 0.80f);
    // The left and top borders cover the 14-pixel box, so it keeps its size while the clear rest
    // of the image stretches.
    Offsets(s.border, 14, 0, 14, 0);
    // The left padding is the 14-pixel box plus a gap of 4, which keeps the text off the box.
    Offsets(s.padding, 18, 2, 0, 2);
    Offsets(s.margin, 4, 4, 4, 4);
    s.alignment = kUpperLeft;
    return s;
}

constexpr BuiltinSkinStyle Label()
{
    BuiltinSkinStyle s = Plain("label");
    // No background, but still a state of its own: leaving it out would give the black text of
    // kNoState.
    s.normal = State(0);
    Offsets(s.padding, 2, 2, 3, 3);
    Offsets(s.margin, 4, 4, 4, 4);
    s.wordWrap = true;
    return s;
}

constexpr BuiltinSkinStyle TextField(const char* name, bool wordWrap)
{
    BuiltinSkinStyle s = Plain(name);
    s.normal = State(11024);
    s.hover = State(11026, 1.0f);
    s.active = State(11025, 1.0f);
    // The same blue-rimmed image as the active state. The other builders leave the focused state
    // empty.
    s.focused = State(11025, 1.0f);
    s.onNormal = State(11025);
    Offsets(s.border, 4, 4, 4, 4);
    Offsets(s.padding, 4, 4, 4, 4);
    Offsets(s.margin, 4, 4, 4, 4);
    s.alignment = kUpperLeft;
    s.wordWrap = wordWrap;
    return s;
}

// The title is drawn in the top band: the content offset lifts it out of
// the padding that keeps a window's controls below the band.
constexpr BuiltinSkinStyle Window()
{
    BuiltinSkinStyle s = Plain("window");
    s.normal = State(11023);
    s.onNormal = State(11022, 1.0f);
    // The top border of 24 is the title band's height in the window images. Change it together
    // with titleRows.
    Offsets(s.border, 8, 8, 24, 6);
    Offsets(s.padding, 8, 8, 28, 8);
    s.alignment = kUpperCenter;
    s.clipping = kOverflow;
    // The padding puts content 28 pixels down; lifting the title by 24 starts it 4 pixels below
    // the window's top edge.
    s.contentOffset[1] = -24;
    return s;
}

constexpr BuiltinSkinStyle Track(const char* name, int background, bool horizontal)
{
    BuiltinSkinStyle s = Plain(name);
    s.normal = State(background);
    // Borders guard the rounded ends along the bar's length only. Across it they are 0, so the
    // image's 16 pixels scale evenly to the fixed 12.
    if (horizontal)
    {
        Offsets(s.border, 3, 3, 0, 0);
        Offsets(s.margin, 4, 4, 4, 4);
        s.fixedHeight = 12;
    }
    else
    {
        Offsets(s.border, 0, 0, 3, 3);
        Offsets(s.margin, 4, 4, 4, 4);
        s.fixedWidth = 12;
        s.stretchWidth = false;
        s.stretchHeight = true;
    }
    return s;
}

constexpr BuiltinSkinStyle Thumb(const char* name)
{
    BuiltinSkinStyle s = Plain(name);
    s.normal = State(11011);
    s.hover = State(11012);
    s.active = State(11010);
    // The same 12 pixels as the track's thickness. Equal width and height keep the knob round when
    // its 16-pixel image is scaled down.
    s.fixedWidth = 12;
    s.fixedHeight = 12;
    s.stretchWidth = false;
    return s;
}

constexpr BuiltinSkinStyle Scrollbar(const char* name, int background, bool horizontal)
{
    BuiltinSkinStyle s = Plain(name);
    s.normal = State(background);
    if (horizontal)
    {
        // The end caps have radius 7, so borders of 7 leave the middle 2 of the image's 16 pixels
        // to stretch along the bar.
        Offsets(s.border, 7, 7, 0, 0);
        Offsets(s.margin, 4, 4, 1, 4);
        s.fixedHeight = 15;
    }
    else
    {
        Offsets(s.border, 0, 0, 7, 7);
        Offsets(s.margin, 1, 4, 4, 4);
        s.fixedWidth = 15;
        s.stretchWidth = false;
        s.stretchHeight = true;
    }
    return s;
}

constexpr BuiltinSkinStyle ScrollbarThumb(const char* name, int background, bool horizontal)
{
    BuiltinSkinStyle s = Plain(name);
    s.normal = State(background);
    if (horizontal)
    {
        Offsets(s.border, 7, 7, 0, 0);
        Offsets(s.padding, 6, 6, 0, 0);
        // Matches the thickness of 15 in Scrollbar; a change to one needs the other. The length
        // stays unset, because only the thickness is fixed.
        s.fixedHeight = 15;
    }
    else
    {
        Offsets(s.border, 0, 0, 7, 7);
        Offsets(s.padding, 0, 0, 6, 6);
        s.fixedWidth = 15;
        s.stretchWidth = false;
        s.stretchHeight = true;
    }
    return s;
}

// The arrow buttons are absent: zero-sized, so the track takes the whole bar.
constexpr BuiltinSkinStyle ArrowButton(const char* name)
{
    BuiltinSkinStyle s = Plain(name);
    s.stretchWidth = false;
    return s;
}

constexpr BuiltinSkinStyle ScrollView()
{
    BuiltinSkinStyle s = Plain("scrollview");
    // Plain has already turned on stretching in width, so this makes the view stretch both ways.
    // It draws no background.
    s.stretchHeight = true;
    return s;
}

// An entry's position decides its slot, because WriteSkin sends the array in this order.
constexpr BuiltinSkinStyle kStyles[] = {
    Box(),
    Button(),
    Toggle(),
    Label(),
    TextField("textfield", false),
    TextField("textarea", true),
    Window(),
    Track("horizontalslider", 11009, true),
    Thumb("horizontalsliderthumb"),
    Track("verticalslider", 11021, false),
    Thumb("verticalsliderthumb"),
    Scrollbar("horizontalscrollbar", 11008, true),
    ScrollbarThumb("horizontalscrollbarthumb", 11007, true),
    ArrowButton("horizontalscrollbarleftbutton"),
    ArrowButton("horizontalscrollbarrightbutton"),
    Scrollbar("verticalscrollbar", 11020, false),
    ScrollbarThumb("verticalscrollbarthumb", 11019, false),
    ArrowButton("verticalscrollbarupbutton"),
    ArrowButton("verticalscrollbardownbutton"),
    ScrollView(),
};
// Checks the count only. Two swapped entries would still compile and end up in each other's slots.
static_assert(std::size(kStyles) == 20, "GUISkin has twenty style slots");

constexpr BuiltinSkinSettings kSettings = {true, true, {1, 1, 1, 1}, -1.0f, {0.5f, 0.5f, 1, 1}};

// [SECTION] The stream -------------------------------------------------------------------

// An object that writes a stream of its own under another class's ID: the
// skin and its script asset, whose classes need the script runtime.
class StreamRecord final : public Object
{
public:
    StreamRecord(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}

    // Has to run before the record is transferred: until then the class ID is 0 and the empty
    // function would throw when called. MakeRecord sees to this.
    void Set(int classID, const char* name, std::function<void(WriteTransfer&)> write)
    {
        m_ClassID = classID;
        m_Name = name;
        m_Write = std::move(write);
    }
    // Reports the ID given to Set, so the record passes for an object of that class when asked.
    int GetClassIDVirtual() const override { return m_ClassID; }
    const char* GetName() const override { return m_Name.c_str(); }
    void VirtualTransfer(WriteTransfer& transfer) override { m_Write(transfer); }

private:
    int m_ClassID = 0;
    std::string m_Name;
    std::function<void(WriteTransfer&)> m_Write;
};

// The stream's field kinds, each as the script-field reader takes it: a
// byte boolean is padded to four, strings carry their own padding.
struct StreamWriter
{
    // Borrowed, not owned: a StreamWriter lives only within one write function's call.
    WriteTransfer& transfer;

    void Bool(bool value)
    {
        UInt8 byte = value ? 1 : 0;
        transfer.TransferBasicData(byte);
        // Without the padding the next field would start three bytes too early and shift
        // everything after it.
        transfer.Align();
    }
    void Int(int value) { transfer.TransferBasicData(value); }
    void Float(float value) { transfer.TransferBasicData(value); }
    void Floats(const float* values, int count)
    {
        for (int i = 0; i < count; ++i)
            Float(values[i]);
    }
    void Ints(const int* values, int count)
    {
        for (int i = 0; i < count; ++i)
            Int(values[i]);
    }
    void String(std::string value) { transfer.Transfer(value, "string"); }
    // Takes an instance ID, not the local identifier used in the tables; 0 stands for no object.
    void Reference(int instanceID) { transfer.TransferPPtrInstanceID(instanceID); }
};

void WriteState(StreamWriter& out, const BuiltinSkinState& state, const std::map<int, int>& textures)
{
    // Translates the style's local identifier into the instance ID of the texture made for it.
    // Background 0 is not in the map, so it is written as reference 0, followed by the text colour
    // all the same.
    const auto texture = textures.find(state.background);
    out.Reference(texture == textures.end() ? 0 : texture->second);
    out.Floats(state.textColor, 4);
}

// GUIStyle's serialized fields in their declaration order.
void WriteStyle(StreamWriter& out, const BuiltinSkinStyle& style, const std::map<int, int>& textures)
{
    out.String(style.name);
    // The four plain states come first, then their four "on" counterparts; each is one reference
    // and four floats.
    for (const BuiltinSkinState* state : {&style.normal, &style.hover, &style.active, &style.focused,
                                          &style.onNormal, &style.onHover, &style.onActive, &style.onFocused})
        WriteState(out, *state, textures);
    // Sixteen integers in all. No builder sets overflow, so it goes out as zeros, but it must be
    // written to keep the later fields in place.
    for (const int* offsets : {style.border, style.padding, style.margin, style.overflow})
        out.Ints(offsets, 4);
    out.Reference(0); // the skin's font serves every style
    out.Int(style.imagePosition);
    out.Int(style.alignment);
    out.Bool(style.wordWrap);
    out.Int(style.clipping);
    out.Floats(style.contentOffset, 2);
    out.Floats(style.extraContentOffset, 2);
    out.Float(style.fixedWidth);
    out.Float(style.fixedHeight);
    // Font size and style are also left at zero by every builder, as are the image position and
    // the extra offset above.
    out.Int(style.fontSize);
    out.Int(style.fontStyle);
    out.Bool(style.stretchWidth);
    out.Bool(style.stretchHeight);
}

// The script component's own fields (a component of no game object,
// enabled, its script and name), then GUISkin's.
void WriteSkin(WriteTransfer& transfer, int scriptID, int fontID, const std::map<int, int>& textures)
{
    StreamWriter out{transfer};
    out.Reference(0);
    out.Bool(true);
    out.Reference(scriptID);
    out.String("GameSkin");
    out.Reference(fontID);
    for (const BuiltinSkinStyle& style : kStyles)
        WriteStyle(out, style, textures);
    // This is the list's element count, so with 0 the settings follow directly.
    out.Int(0); // no custom styles
    out.Bool(kSettings.doubleClickSelectsWord);
    out.Bool(kSettings.tripleClickSelectsLine);
    out.Floats(kSettings.cursorColor, 4);
    out.Float(kSettings.cursorFlashSpeed);
    out.Floats(kSettings.selectionColor, 4);
}

// The script asset's fields: name, execution order, properties hash, the
// class's three names, not an editor script.
void WriteSkinScript(WriteTransfer& transfer)
{
    StreamWriter out{transfer};
    out.String("GUISkin");
    out.Int(0);
    out.Int(0);
    out.String("GUISkin");
    out.String("OrvexEngine");
    out.String("OrvexEngine.dll");
    // Sent straight to the transfer instead of through Bool, so this last byte gets no padding.
    UInt8 editorScript = 0;
    transfer.TransferBasicData(editorScript);
}

StreamRecord* MakeRecord(int classID, const char* name, std::function<void(WriteTransfer&)> write)
{
    auto* record = CreateObject<StreamRecord>(kAfterLoadCreatedInCode, kMemBaseObject);
    // Set before the record is handed out, so callers don't see one without its ID and writer.
    record->Set(classID, name, std::move(write));
    return record;
}
} // namespace

std::span<const BuiltinSkinStyle> GetBuiltinSkinStyles()
{
    return kStyles;
}

const BuiltinSkinSettings& GetBuiltinSkinSettings()
{
    return kSettings;
}

std::span<const BuiltinSkinTexture> GetBuiltinSkinTextures()
{
    // Built once, on the first call, and kept for the rest of the program, so the returned span
    // stays valid. It takes only identifiers and names from the descriptions; no texture is drawn.
    static const std::vector<BuiltinSkinTexture> s_Textures = [] {
        std::vector<BuiltinSkinTexture> textures;
        for (const SkinImage& image : SkinImages())
            textures.push_back({image.localIdentifier, image.fileName});
        return textures;
    }();
    return s_Textures;
}

void AddBuiltinGUISkin(DataFolderWriter& writer, const char* fileName, Font* font, std::vector<Object*>& objects)
{
    std::map<int, int> textures;
    for (const SkinImage& image : SkinImages())
    {
        Texture2D* texture = MakeSkinTexture(image);
        writer.Add(fileName, *texture, image.localIdentifier);
        objects.push_back(texture);
        // Links the fixed local identifier to the ID of the object just created. The skin's stream
        // can resolve a background only through this map, so it has to be full before the skin's
        // record copies it.
        textures[image.localIdentifier] = texture->GetInstanceID();
    }
    StreamRecord* script = MakeRecord(115, "GUISkin", &WriteSkinScript);
    writer.Add(fileName, *script, kBuiltinSkinScriptID);
    objects.push_back(script);

    const int scriptID = script->GetInstanceID();
    const int fontID = font ? font->GetInstanceID() : 0;
    // Captures everything by value, the map included, so the record can still write its stream
    // after this function's locals are gone.
    StreamRecord* skin = MakeRecord(114, "GameSkin", [scriptID, fontID, textures](WriteTransfer& transfer) {
        WriteSkin(transfer, scriptID, fontID, textures);
    });
    writer.Add(fileName, *skin, kBuiltinSkinID);
    // The list ends up as the textures in table order, then the script, then the skin.
    objects.push_back(skin);
}
