#pragma once
// The glyph renderer behind dynamic fonts. One backend serves the process; it
// is chosen at start-up (FreeType, or the null renderer that draws nothing)
// and each font keeps the one it was constructed with.
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "math/Rect.h"

class Font;

class DynamicFontBackend
{
public:
    virtual ~DynamicFontBackend() = default;

    // Last step of the font's construction, first step of its destruction.
    virtual void InitFontData(Font& font) = 0;
    virtual void ReleaseFontData(Font& font) = 0;
    // When a dynamic font loads: opens its embedded font file.
    virtual void SetupFont(Font& font) = 0;
    // False for a renderer that renders nothing, or for a font whose file
    // could not be opened (so that its glyphs are not asked for again and
    // again on every layout).
    virtual bool CanRenderGlyphs(const Font& font) const = 0;
    // The glyph's bitmap, one alpha byte per pixel, rows `pitch` bytes
    // apart; null for a glyph without pixels (width, height and advance then
    // say what they can, 0 when nothing is known). The bitmap stays valid
    // until the next call. A glyph with a side over Font::kMaxCacheTextureSize
    // can never be cached: a renderer may leave it unrendered, giving null
    // with the size it would have had.
    virtual const uint8_t* RenderGlyph(Font& font, unsigned int codeUnit, int size, unsigned style, int& width,
                                       int& height, int& pitch, Rectf& vert, float& advance) = 0;
};

// The renderer of a platform without one: a dynamic font logs one error when
// it loads and then shows no glyphs.
class DynamicFontNull final : public DynamicFontBackend
{
public:
    void InitFontData(Font&) override {}
    void ReleaseFontData(Font&) override {}
    void SetupFont(Font& font) override;
    bool CanRenderGlyphs(const Font&) const override { return false; }
    const uint8_t* RenderGlyph(Font&, unsigned int, int, unsigned, int& width, int& height, int& pitch, Rectf&,
                               float& advance) override
    {
        width = height = pitch = 0;
        advance = 0;
        return nullptr;
    }
};

DynamicFontBackend& GetDynamicFontBackend();
// Null puts the null renderer back. Fonts constructed before keep theirs.
void SetDynamicFontBackend(DynamicFontBackend* backend);
DynamicFontBackend& GetNullFontBackend();
DynamicFontBackend& GetFreeTypeFontBackend();

// The player's choice by name ("freetype" or "null"); false for another name.
bool ChooseDynamicFontBackend(const char* name);
// At start-up: FreeType unless a backend was chosen by name.
void InstallDefaultFontBackend();

// Style bits of a glyph request.
enum FontStyleBits : unsigned
{
    kFontStyleBold = 1,
    kFontStyleItalic = 2,
};
