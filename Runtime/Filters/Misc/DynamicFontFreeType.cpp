// Dynamic font glyphs rendered by FreeType from the font's embedded file: a
// memory face per font, unhinted, with bold and italic made by emboldening
// and slanting the outline. The face reads the font's data in place, so the
// data must not change while the face is open (a reload sets it up anew).

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <climits>
#include <cmath>

#include "Runtime/Filters/Misc/DynamicFontBackend.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Pixel sizes beyond this make glyphs that no cache texture holds.
constexpr int kMaxGlyphPixelSize = 2048;

// A font's face, and the pixel size last set on it: setting a size redoes
// the face's scaling, and a cache fills with glyphs of one size.
struct FreeTypeFace
{
    FT_Face face = nullptr;
    FT_UInt pixelSize = 0;
};

class DynamicFontFreeType final : public DynamicFontBackend
{
public:
    // The library stays open until the process ends: fonts destroyed at
    // exit still close their faces through it.
    void InitFontData(Font& font) override { font.SetBackendData(nullptr); }
    void ReleaseFontData(Font& font) override
    {
        if (auto* data = static_cast<FreeTypeFace*>(font.GetBackendData()))
        {
            FT_Done_Face(data->face);
            delete data;
        }
        font.SetBackendData(nullptr);
    }

    void SetupFont(Font& font) override
    {
        ReleaseFontData(font);
        if (!Library())
            return;
        const std::vector<char>& data = font.GetFontData();
        FT_Face face = nullptr;
        if (data.empty() || FT_New_Memory_Face(m_Library, reinterpret_cast<const FT_Byte*>(data.data()),
                                               static_cast<FT_Long>(data.size()), 0, &face) != 0)
        {
            ErrorStringObject(FormatString("The font data of '%s' could not be read; it shows no glyphs.",
                                           font.GetName())
                                  .c_str(),
                              font.GetInstanceID());
            return;
        }
        font.SetBackendData(new FreeTypeFace{face, 0});
    }

    bool CanRenderGlyphs(const Font& font) const override { return font.GetBackendData() != nullptr; }

    const uint8_t* RenderGlyph(Font& font, unsigned int codeUnit, int size, unsigned style, int& width, int& height,
                               int& pitch, Rectf& vert, float& advance) override
    {
        width = height = pitch = 0;
        advance = 0;
        vert = Rectf(0, 0, 0, 0);
        auto* data = static_cast<FreeTypeFace*>(font.GetBackendData());
        const int pixelSize = size != 0 ? size : font.GetFontSize();
        if (!data || pixelSize <= 0 || pixelSize > kMaxGlyphPixelSize)
            return nullptr;
        FT_Face face = data->face;
        if (data->pixelSize != static_cast<FT_UInt>(pixelSize))
        {
            // A failed size leaves the face's old one: it is set again next time.
            data->pixelSize = 0;
            if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
                return nullptr;
            data->pixelSize = static_cast<FT_UInt>(pixelSize);
        }
        if (FT_Load_Char(face, codeUnit, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
            return nullptr;
        FT_GlyphSlot slot = face->glyph;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE)
        {
            if (style & kFontStyleItalic)
            {
                // The slant of a synthetic oblique: x += 0.2 y.
                const FT_Matrix shear = {0x10000, 0x0366A, 0, 0x10000};
                FT_Outline_Transform(&slot->outline, &shear);
            }
            if (style & kFontStyleBold)
                FT_GlyphSlot_Embolden(slot);
        }
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE)
        {
            // A face whose units per em lie makes glyphs of tens of thousands
            // of pixels: their size is known from the outline before a byte
            // of them is rendered.
            FT_BBox box;
            FT_Outline_Get_CBox(&slot->outline, &box);
            const int64_t boxWidth = (static_cast<int64_t>(box.xMax) - box.xMin + 127) / 64;
            const int64_t boxHeight = (static_cast<int64_t>(box.yMax) - box.yMin + 127) / 64;
            if (boxWidth > Font::kMaxCacheTextureSize || boxHeight > Font::kMaxCacheTextureSize)
            {
                width = static_cast<int>(std::min<int64_t>(boxWidth, INT_MAX));
                height = static_cast<int>(std::min<int64_t>(boxHeight, INT_MAX));
                advance = static_cast<float>(slot->advance.x) / 64.0f;
                return nullptr;
            }
        }
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
            return nullptr;
        advance = static_cast<float>(slot->advance.x) / 64.0f;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.pitch <= 0)
            return nullptr;
        width = static_cast<int>(bitmap.width);
        height = static_cast<int>(bitmap.rows);
        pitch = bitmap.pitch;
        vert = Rectf(static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top) - font.GetAscent(),
                     static_cast<float>(width), static_cast<float>(-height));
        return bitmap.buffer;
    }

private:
    FT_Library Library()
    {
        if (!m_Library && FT_Init_FreeType(&m_Library) != 0)
        {
            m_Library = nullptr;
            ErrorString("FreeType could not be started; dynamic fonts show no glyphs.");
        }
        return m_Library;
    }

    FT_Library m_Library = nullptr;
};
} // namespace

DynamicFontBackend& GetFreeTypeFontBackend()
{
    static DynamicFontFreeType backend;
    return backend;
}
