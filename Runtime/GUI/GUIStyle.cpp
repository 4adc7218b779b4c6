#include "Runtime/GUI/GUIStyle.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GUI/GUIMaterials.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Shaders/Material.h"

namespace
{
constexpr float kTabSize = 16.0f;
// Far beyond any screen, yet small enough that pixel rounding stays exact
// and never meets an integer conversion out of range.
constexpr float kLargestCoordinate = 1.0e7f;

// Anchor factors of alignments 0 to 8.
constexpr float kAnchorX[9] = {0, 0.5f, 1, 0, 0.5f, 1, 0, 0.5f, 1};
constexpr float kAnchorY[9] = {0, 0, 0, 0.5f, 0.5f, 0.5f, 1, 1, 1};

float Round(float v)
{
    return std::floor(v + 0.5f);
}

bool Usable(const GUIStyleState& state)
{
    return !state.background.IsNull() && state.background.Get() != nullptr;
}

// NaN, infinite and absurdly large rects draw nothing: the drawing code
// rounds them to pixels and hands them to the device.
bool IsDrawable(const Rectf& r)
{
    for (float v : {r.x, r.y, r.width, r.height})
        if (!(std::fabs(v) <= kLargestCoordinate))
            return false;
    return true;
}

bool CheckDrawable(const Rectf& r)
{
    if (IsDrawable(r))
        return true;
    ErrorString("GUIStyle: a control's rect must be finite and within the GUI's coordinate range.");
    return false;
}

ColorRGBAf Disabled(ColorRGBAf color)
{
    if (!GetGUIDrawingState().enabled)
        color.a *= 0.5f;
    return color;
}

// Rounds each edge on its own, so neighbouring controls share edges.
Rectf RoundEdges(const Rectf& r)
{
    const float left = Round(r.x), top = Round(r.y);
    return Rectf(left, top, Round(r.x + r.width) - left, Round(r.y + r.height) - top);
}

void FillRect(const Rectf& rect, const ColorRGBAf& color)
{
    Texture2D* white = GetWhiteTexture();
    Orvex::Material* material = GetGUIClipMaterial();
    if (white && material)
        DrawGUITexture(rect, white, Rectf(0, 0, 1, 1), 0, 0, 0, 0, ColorRGBA32(color), material);
}

// Remembers the GUI clip rect and puts it back.
class ScopedClipRect
{
public:
    ScopedClipRect() : m_Saved(GetGUIClipState().GetGUIClipRect()) {}
    ~ScopedClipRect()
    {
        if (m_Changed)
            GetGUIClipState().SetGUIClipRect(m_Saved);
    }
    void Set(const Rectf& rect)
    {
        m_Changed = true;
        GetGUIClipState().SetGUIClipRect(rect);
    }
    const Rectf& GetSaved() const { return m_Saved; }

private:
    Rectf m_Saved;
    bool m_Changed = false;
};
} // namespace

GUIDrawingState& GetGUIDrawingState()
{
    static GUIDrawingState s_State;
    return s_State;
}

Rectf GUIStyle::FixedRect(const Rectf& r) const
{
    return Rectf(r.x, r.y, fixedWidth != 0 ? fixedWidth : r.width, fixedHeight != 0 ? fixedHeight : r.height);
}

Font* GUIStyle::GetCurrentFont() const
{
    if (Font* own = font.Get())
        return own;
    if (Font* fallback = GetGUIDrawingState().defaultFont.Get())
        return fallback;
    static PPtr<Font> s_BuiltinFont;
    if (Font* builtin = s_BuiltinFont.Get())
        return builtin;
    Font* builtin = GetBuiltinResource<Font>("Arial.ttf");
    s_BuiltinFont = PPtr<Font>(builtin);
    if (!builtin)
        ErrorString("Couldn't load default font or font material!");
    return builtin;
}

const GUIStyleState& GUIStyle::GetGUIStyleState(bool isHover, bool isActive, bool on, bool hasKeyboardFocus) const
{
    const GUIStyleState* states = on ? &onNormal : &normal;
    const GUIStyleState& stateNormal = states[0];
    const GUIStyleState& stateHover = states[1];
    const GUIStyleState& stateActive = states[2];
    const GUIStyleState& stateFocused = states[3];
    const bool enabled = GetGUIDrawingState().enabled;

    const GUIStyleState* candidate = isHover && Usable(stateHover) ? &stateHover : nullptr;
    if (hasKeyboardFocus)
    {
        if (Usable(stateFocused))
            candidate = &stateFocused;
        else if (Usable(stateHover))
            candidate = &stateHover;
    }
    if (isActive && isHover && Usable(stateActive))
        candidate = &stateActive;
    if (!enabled)
        candidate = &stateNormal;
    if (!on)
        return candidate && Usable(*candidate) ? *candidate : stateNormal;
    if (candidate && Usable(*candidate) && enabled)
        return *candidate;
    return Usable(onNormal) ? onNormal : normal;
}

void GUIStyle::DrawBackground(const Rectf& position, const GUIStyleState& state) const
{
    Texture2D* background = state.background.Get();
    if (!background)
        return;
    const GUIDrawingState& gui = GetGUIDrawingState();
    const ColorRGBAf color = Disabled(gui.color * gui.backgroundColor);
    if (Orvex::Material* material = GetGUIClipMaterial())
        DrawGUITexture(overflow.Add(position), background, Rectf(0, 0, 1, 1), border.left, border.right, border.top,
                       border.bottom, ColorRGBA32(color), material);
}

Vector2f GUIStyle::ImageSize(const GUIContent& content) const
{
    if (!content.image || imagePosition == kTextOnly)
        return Vector2f(0, 0);
    return Vector2f(static_cast<float>(content.image->GetDataWidth()),
                    static_cast<float>(content.image->GetDataHeight()));
}

TextMeshGenerator2* GUIStyle::GetGenerator(const Rectf& rect, const GUIContent& content) const
{
    Font* current = GetCurrentFont();
    if (!current)
        return nullptr;
    if (!wordWrap)
        return TextMeshGenerator2::Get(content.text, current, alignment, 0, kTabSize, fontSize, fontStyle);
    if (imagePosition == kImageOnly)
        return nullptr;
    const Rectf c = padding.Remove(rect);
    float wrapWidth = c.width;
    const Vector2f image = ImageSize(content);
    if (imagePosition == kImageLeft && image.x > 0)
    {
        const float scale = std::clamp(std::min(c.width / image.x, c.height / image.y), 0.0f, 1.0f);
        wrapWidth -= Round(image.x * scale);
    }
    const bool ownFont = font.Get() != nullptr;
    return TextMeshGenerator2::Get(content.text, current, alignment, wrapWidth, kTabSize, ownFont ? fontSize : 0,
                                   ownFont ? fontStyle : 0);
}

GUIStyle::ContentLayout GUIStyle::CalcContentLayout(const Rectf& r, const GUIContent& content) const
{
    ContentLayout layout;
    const Rectf c = padding.Remove(r);
    Vector2f text(0, 0);
    if (imagePosition != kImageOnly && !content.text.IsEmpty())
    {
        layout.generator = GetGenerator(r, content);
        if (layout.generator)
            text = layout.generator->GetSize();
    }
    Vector2f image = ImageSize(content);
    Vector2f total = text;
    if (image.x > 0)
    {
        float scale = 1;
        switch (imagePosition)
        {
        case kImageLeft: scale = std::min((c.width - text.x) / image.x, c.height / image.y); break;
        case kImageAbove: scale = std::min(c.width / image.x, (c.height - text.y) / image.y); break;
        case kImageOnly: scale = std::min(c.width / image.x, c.height / image.y); break;
        }
        // Images shrink to fit, never grow; no room shows nothing.
        scale = std::clamp(scale, 0.0f, 1.0f);
        image = Vector2f(Round(scale * image.x), Round(scale * image.y));
        switch (imagePosition)
        {
        case kImageLeft: total = Vector2f(image.x + text.x, std::max(image.y, text.y)); break;
        case kImageAbove: total = Vector2f(std::max(image.x, text.x), image.y + text.y); break;
        case kImageOnly: total = image; break;
        }
    }

    const int anchor = alignment >= 0 && alignment <= 8 ? alignment : 0;
    const float x = std::floor((c.width - total.x) * kAnchorX[anchor] + c.x + contentOffset.x + 0.5f);
    const float y = std::floor((c.height - total.y) * kAnchorY[anchor] + c.y + contentOffset.y + 0.5f);
    Rectf imageRect(x, y, image.x, image.y), textRect(x, y, text.x, text.y);
    switch (imagePosition)
    {
    case kImageLeft:
        imageRect.y = y + (total.y - image.y) / 2;
        textRect.x = image.x > 0 ? x + image.x + 1 : x;
        textRect.y = y + (total.y - text.y) / 2;
        break;
    case kImageAbove:
        imageRect.x = Round(x + (total.x - image.x) / 2);
        textRect.x = Round(x + (total.x - text.x) / 2);
        textRect.y = y + image.y;
        break;
    case kImageOnly: imageRect.x = Round(x + (total.x - image.x) / 2); break;
    }
    layout.imageRect = imageRect;
    layout.textRect = textRect;
    layout.clipped = textClipping != 0 && (total.x > c.width || total.y > c.height);
    layout.clipRect = Rectf(c.x + contentOffset.x + clipOffset.x, c.y + contentOffset.y + clipOffset.y, c.width,
                            c.height);
    return layout;
}

void GUIStyle::DrawContent(const Rectf& r, const GUIContent& content, const GUIStyleState& state) const
{
    const ContentLayout layout = CalcContentLayout(r, content);
    const GUIDrawingState& gui = GetGUIDrawingState();
    const ColorRGBAf textColor = Disabled(state.textColor * gui.color * gui.contentColor);
    const ColorRGBAf imageColor = Disabled(gui.color * gui.contentColor);

    ScopedClipRect clip;
    if (layout.clipped)
        clip.Set(RectIntersection(layout.clipRect, clip.GetSaved()));
    if (layout.generator && layout.textRect.width != 0)
        DrawText(layout.textRect, *layout.generator, textColor);
    if (layout.imageRect.width != 0)
        if (Orvex::Material* material = GetGUIClipMaterial())
            DrawGUITexture(layout.imageRect, content.image, Rectf(0, 0, 1, 1), 0, 0, 0, 0, ColorRGBA32(imageColor),
                           material);
}

void GUIStyle::DrawText(const Rectf& rect, TextMeshGenerator2& generator, const ColorRGBAf& color) const
{
    Font* textFont = generator.GetFont();
    Orvex::Material* material = GetGUITextMaterial();
    if (!textFont || !material || !IsGfxDevice())
        return;
    material->SetColor(FastPropertyName("_Color"), color);
    Texture* fontTexture = textFont->GetTexture().Get();
    if (!fontTexture)
        if (Orvex::Material* fontMaterial = textFont->GetMaterial().Get())
            fontTexture = fontMaterial->GetTexture(FastPropertyName("_MainTex"));
    material->SetTexture(FastPropertyName("_MainTex"), fontTexture);

    GfxDevice& device = GetGfxDevice();
    SavedDeviceMatrices saved(device, false);
    const Vector2f offset = generator.GetTextOffset(rect);
    const float pixelScale = textFont->GetPixelScale();
    const float scale = pixelScale != 0 ? 1.0f / pixelScale : 1.0f;
    Matrix4x4f view = Matrix4x4f::MakeTranslation(Vector3f(offset.x, offset.y, 0));
    view.Scale(Vector3f(scale, scale, 1));
    device.SetViewMatrix(view);
    for (int pass = 0; pass < material->GetPassCount(); ++pass)
        if (const ShaderLang::ChannelAssigns* channels = material->SetPass(pass))
            generator.Render(*channels);
}

void GUIStyle::Draw(const Rectf& position, const GUIContent& content, bool isHover, bool isActive, bool on,
                    bool hasKeyboardFocus) const
{
    const Rectf r = RoundEdges(FixedRect(position));
    if (!CheckDrawable(r))
        return;
    const GUIStyleState& state = GetGUIStyleState(isHover, isActive, on, hasKeyboardFocus);
    DrawBackground(r, state);
    DrawContent(r, content, state);
}

float GUIStyle::GetLineHeight() const
{
    Font* current = GetCurrentFont();
    return current ? current->GetLineSpacing(fontSize) : 0.0f;
}

Vector2f GUIStyle::GetCursorPixelPosition(const Rectf& position, const GUIContent& content, int index) const
{
    TextMeshGenerator2* generator = GetGenerator(position, content);
    if (!generator)
        return Vector2f(0, 0);
    return generator->GetCursorPosition(padding.Remove(position), index) + contentOffset + clipOffset;
}

int GUIStyle::GetCursorStringIndex(const Rectf& position, const GUIContent& content, Vector2f point) const
{
    TextMeshGenerator2* generator = GetGenerator(position, content);
    if (!generator)
        return 0;
    return generator->GetCursorIndexAtPosition(padding.Remove(position), point - (contentOffset + clipOffset));
}

void GUIStyle::DrawCursor(const Rectf& position, const GUIContent& content, int index,
                          const ColorRGBAf& cursorColor) const
{
    if (!GetGUIDrawingState().enabled || !CheckDrawable(position))
        return;
    const Vector2f p = GetCursorPixelPosition(position, content, index) - clipOffset;
    FillRect(Rectf(p.x, p.y, 1, GetLineHeight()), cursorColor * GetGUIDrawingState().color);
}

void GUIStyle::DrawWithTextSelection(const Rectf& position, const GUIContent& content, bool isHover, bool isActive,
                                     bool on, bool hasKeyboardFocus, bool drawSelectionAsComposition, int first,
                                     int last, const ColorRGBAf& cursorColor,
                                     const ColorRGBAf& selectionColor) const
{
    const Rectf fixed = FixedRect(position);
    const Rectf r(Round(fixed.x), Round(fixed.y), Round(fixed.width), Round(fixed.height));
    if (!CheckDrawable(r))
        return;
    const GUIStyleState& state = GetGUIStyleState(isHover, isActive, on, hasKeyboardFocus);
    DrawBackground(r, state);

    const GUIDrawingState& gui = GetGUIDrawingState();
    Rectf c = padding.Remove(r);
    ScopedClipRect clip;
    if (textClipping != 0)
    {
        c = RectIntersection(c, clip.GetSaved());
        clip.Set(Rectf(c.x + contentOffset.x + clipOffset.x, c.y + contentOffset.y + clipOffset.y, c.width,
                       c.height));
    }
    if (hasKeyboardFocus && gui.enabled)
    {
        const float L = GetLineHeight();
        auto P = [&](int i) { return GetCursorPixelPosition(r, content, i) - clipOffset; };
        const Vector2f a = P(std::min(first, last)), b = P(std::max(first, last));
        const float right = c.x + c.width;
        if (drawSelectionAsComposition)
        {
            const ColorRGBAf underline = state.textColor * gui.color * gui.contentColor;
            const float t = std::max(1.0f, 0.03f * L);
            float x = a.x, y = a.y;
            // Bounded by the lines between a and b, so a huge or NaN height
            // cannot loop for ever.
            for (int lines = 0; y < b.y - 0.01f && lines < 100000 && L > 0; ++lines)
            {
                FillRect(Rectf(x, y + 0.95f * L - t, right - x + 1, t), underline);
                y += std::ceil(L);
                x = c.x;
            }
            FillRect(Rectf(x, y + 0.95f * L - t, b.x + 1 - x, t), underline);
            first = last;
        }
        if (first == last)
        {
            Vector2f p = P(last);
            if (last == content.text.GetLength() && p.x >= r.x + r.width)
                p.x -= 1;
            FillRect(Rectf(p.x, p.y, 1, L), cursorColor * gui.color);
        }
        else
        {
            const ColorRGBAf color = selectionColor * gui.color;
            if (a.y == b.y)
                FillRect(Rectf(a.x, a.y, b.x - a.x + 1, L), color);
            else
            {
                FillRect(Rectf(a.x, a.y, right - a.x, L), color);
                FillRect(Rectf(c.x, a.y + L, c.width, b.y - a.y - L), color);
                if (b.x != c.x)
                    FillRect(Rectf(c.x, b.y, b.x - c.x + 1, L), color);
            }
        }
    }
    DrawContent(r, content, state);
}

Vector2f GUIStyle::CalcSize(const GUIContent& content) const
{
    if (fixedWidth != 0 && fixedHeight != 0)
        return Vector2f(fixedWidth, fixedHeight);
    Vector2f text(0, 0);
    if (!content.text.IsEmpty() && imagePosition != kImageOnly)
        if (TextMeshGenerator2* generator = GetGenerator(Rectf(0, 0, 0, 0), content))
            text = generator->GetSize();
    const Vector2f image = content.image && imagePosition != kTextOnly ? ImageSize(content) : Vector2f(0, 0);
    Vector2f size = text;
    switch (imagePosition)
    {
    case kImageLeft: size = Vector2f(image.x + text.x, std::max(image.y, text.y)); break;
    case kImageAbove: size = Vector2f(std::max(image.x, text.x), image.y + text.y); break;
    case kImageOnly: size = image; break;
    }
    if (!content.image && content.text.IsEmpty() && imagePosition != kImageOnly)
        size.y = GetLineHeight();
    return Vector2f(fixedWidth != 0 ? fixedWidth : size.x + padding.left + padding.right,
                    fixedHeight != 0 ? fixedHeight : size.y + padding.top + padding.bottom);
}

float GUIStyle::CalcHeight(const GUIContent& content, float width) const
{
    if (fixedHeight != 0)
        return fixedHeight;
    float text = 0;
    if (!content.text.IsEmpty() && imagePosition != kImageOnly)
        if (TextMeshGenerator2* generator = GetGenerator(Rectf(0, 0, width, 1000), content))
            text = generator->GetSize().y;
    const float image = ImageSize(content).y;
    const float combined[4] = {std::max(image, text), image + text, image, text};
    const int position = imagePosition >= 0 && imagePosition <= 3 ? imagePosition : 0;
    return combined[position] + padding.top + padding.bottom;
}

void GUIStyle::CalcMinMaxWidth(const GUIContent& content, float& minWidth, float& maxWidth) const
{
    if (fixedWidth != 0)
    {
        minWidth = maxWidth = fixedWidth;
        return;
    }
    float text = 0;
    if (Font* current = GetCurrentFont(); current && !content.text.IsEmpty())
    {
        const bool ownFont = font.Get() != nullptr;
        if (TextMeshGenerator2* generator = TextMeshGenerator2::Get(
                content.text, current, alignment, 0, kTabSize, ownFont ? fontSize : 0, ownFont ? fontStyle : 0))
            text = generator->GetSize().x;
    }
    maxWidth = text;
    minWidth = wordWrap ? std::min(text, 32.0f) : text;
    if (content.image)
    {
        const float image = static_cast<float>(content.image->GetDataWidth());
        switch (imagePosition)
        {
        case kImageAbove:
            minWidth = std::max(minWidth, image);
            maxWidth = std::max(maxWidth, image);
            break;
        case kImageOnly: minWidth = maxWidth = image; break;
        case kImageLeft:
            minWidth += image;
            maxWidth += image;
            break;
        }
    }
    minWidth += padding.left + padding.right;
    maxWidth += padding.left + padding.right;
}
