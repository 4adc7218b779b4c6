#pragma once
// How one kind of immediate-mode control looks and measures: a background
// and text colour per interaction state, borders, padding, the font and the
// placement of text and image. The script side keeps its styles as objects
// and copies each into one of these records (276 bytes, laid out word by
// word as the style bindings fill it); every draw, measure and cursor query
// of the GUI runs on a record.
//
// Text is laid out by the cache in TextMeshGenerator2, textures drawn by
// DrawGUITexture through the GUI clip material (GUIMaterials.h), so that the
// clip texture cuts everything to the current GUI clip rect.
//
// Main thread only.

#include <cstddef>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GUI/Utf16String.h"
#include "math/Color.h"
#include "math/Rect.h"
#include "math/Vector2.h"

class Font;
class Texture;
class Texture2D;
class TextMeshGenerator2;

struct RectOffset
{
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    Rectf Remove(const Rectf& r) const
    {
        return Rectf(r.x + left, r.y + top, r.width - left - right, r.height - top - bottom);
    }
    Rectf Add(const Rectf& r) const
    {
        return Rectf(r.x - left, r.y - top, r.width + left + right, r.height + top + bottom);
    }
};
static_assert(sizeof(RectOffset) == 16);

struct GUIStyleState
{
    PPtr<Texture2D> background;
    ColorRGBAf textColor = ColorRGBAf(0, 0, 0, 1);
};
static_assert(sizeof(GUIStyleState) == 20);

// What a control shows: a 16-bit text (often a view of a script string) and
// an image, either of which may be missing.
struct GUIContent
{
    Utf16String text;
    Texture* image = nullptr;
};

class GUIStyle
{
public:
    enum ImagePosition
    {
        kImageLeft = 0,
        kImageAbove = 1,
        kImageOnly = 2,
        kTextOnly = 3,
    };

    // Draws the background of the state chosen for the flags, then the content.
    void Draw(const Rectf& position, const GUIContent& content, bool isHover, bool isActive, bool on,
              bool hasKeyboardFocus) const;
    // As Draw, with the text field's selection (or composition underline and
    // cursor) between first and last under the content while focused.
    void DrawWithTextSelection(const Rectf& position, const GUIContent& content, bool isHover, bool isActive, bool on,
                               bool hasKeyboardFocus, bool drawSelectionAsComposition, int first, int last,
                               const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor) const;
    void DrawCursor(const Rectf& position, const GUIContent& content, int index, const ColorRGBAf& cursorColor) const;

    Vector2f GetCursorPixelPosition(const Rectf& position, const GUIContent& content, int index) const;
    int GetCursorStringIndex(const Rectf& position, const GUIContent& content, Vector2f point) const;
    Vector2f CalcSize(const GUIContent& content) const;
    float CalcHeight(const GUIContent& content, float width) const;
    void CalcMinMaxWidth(const GUIContent& content, float& minWidth, float& maxWidth) const;
    // The line spacing of the current font at fontSize; 0 without a font.
    float GetLineHeight() const;

    // The style's font, else the default GUI font, else the built-in font;
    // null (logged) when none exists.
    Font* GetCurrentFont() const;
    const GUIStyleState& GetGUIStyleState(bool isHover, bool isActive, bool on, bool hasKeyboardFocus) const;
    TextMeshGenerator2* GetGenerator(const Rectf& rect, const GUIContent& content) const;

    // Where the content goes in a control's rect.
    struct ContentLayout
    {
        TextMeshGenerator2* generator = nullptr;
        Rectf textRect;
        Rectf imageRect;
        // Content larger than the content rect, with clipping on, is cut to clipRect.
        bool clipped = false;
        Rectf clipRect;
    };
    ContentLayout CalcContentLayout(const Rectf& position, const GUIContent& content) const;

    void DrawBackground(const Rectf& position, const GUIStyleState& state) const;
    void DrawContent(const Rectf& position, const GUIContent& content, const GUIStyleState& state) const;

    GUIStyleState normal;
    GUIStyleState hover;
    GUIStyleState active;
    GUIStyleState focused;
    GUIStyleState onNormal;
    GUIStyleState onHover;
    GUIStyleState onActive;
    GUIStyleState onFocused;
    RectOffset border;
    RectOffset margin;
    RectOffset padding;
    RectOffset overflow;
    PPtr<Font> font;
    int alignment = 0;
    int wordWrap = 0;
    int textClipping = 0;
    int imagePosition = 0;
    Vector2f contentOffset = Vector2f(0, 0);
    Vector2f clipOffset = Vector2f(0, 0);
    float fixedWidth = 0;
    float fixedHeight = 0;
    int fontSize = 0;
    int fontStyle = 0;

private:
    Vector2f ImageSize(const GUIContent& content) const;
    void DrawText(const Rectf& rect, TextMeshGenerator2& generator, const ColorRGBAf& color) const;
    Rectf FixedRect(const Rectf& r) const;
};

// The record's words as the style bindings write them.
static_assert(sizeof(GUIStyle) == 276);
static_assert(offsetof(GUIStyle, border) == 40 * 4);
static_assert(offsetof(GUIStyle, margin) == 44 * 4);
static_assert(offsetof(GUIStyle, padding) == 48 * 4);
static_assert(offsetof(GUIStyle, overflow) == 52 * 4);
static_assert(offsetof(GUIStyle, font) == 56 * 4);
static_assert(offsetof(GUIStyle, alignment) == 57 * 4);
static_assert(offsetof(GUIStyle, imagePosition) == 60 * 4);
static_assert(offsetof(GUIStyle, clipOffset) == 63 * 4);
static_assert(offsetof(GUIStyle, fontSize) == 67 * 4);
static_assert(offsetof(GUIStyle, fontStyle) == 68 * 4);

// Set from scripts each OnGUI; white, enabled and no default font at start.
struct GUIDrawingState
{
    ColorRGBAf color = ColorRGBAf(1, 1, 1, 1);
    ColorRGBAf backgroundColor = ColorRGBAf(1, 1, 1, 1);
    ColorRGBAf contentColor = ColorRGBAf(1, 1, 1, 1);
    bool enabled = true;
    PPtr<Font> defaultFont;
};
GUIDrawingState& GetGUIDrawingState();
