// Laying out a 1,000-character text (20 lines of 50) in the built-in
// font's face at 16 pixels: with every glyph cached, against a hand loop
// writing the same vertices and indices from FreeType's metrics; and cold
// (a fresh cache: render, pack, upload, lay out), against rendering the
// same glyphs with FreeType (each outline's box measured first, as a cache
// must to turn away a glyph no texture could hold), the same uploads (each
// glyph's rows without padding, at a place of its own on shelves) and that
// loop.

#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "Runtime/Filters/Misc/DynamicFontBackend.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Filters/Misc/TextQuadLayout.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
constexpr int kFontSize = 16;

bool RegisterTextClasses()
{
    RecordMainThread();
    RegisterMaximumClassID(221);
    Object::RegisterObjectClass();
    // Through the class callbacks, so that the derivation table is built.
    RegisterClassCallbacks(Texture2D::kClassID, &Texture2D::RegisterClass, nullptr, nullptr);
    RegisterClassCallbacks(Font::kClassID, &Font::RegisterClass, nullptr, nullptr);
    RegisterClassCallbacks(TextMesh::kClassID, &TextMesh::RegisterClass, nullptr, nullptr);
    Object::InitializeClassHierarchy();
    SetGfxDevice(new NullGfxDevice());
    SetDynamicFontBackend(&GetFreeTypeFontBackend());
    return true;
}
// On first use: the class registry is not constructed during static start-up.
void EnsureRegistered()
{
    static const bool registered = RegisterTextClasses();
    benchmark::DoNotOptimize(registered);
}

std::vector<char> FontFile()
{
    std::ifstream in(ORVEX_BENCH_FONT_FILE, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<UInt16> BenchText()
{
    std::vector<UInt16> text;
    for (int line = 0; line < 20; ++line)
    {
        for (int i = 0; i < 49; ++i)
            text.push_back(static_cast<UInt16>(33 + (line * 49 + i) % 94));
        text.push_back(10);
    }
    return text;
}

Font* NewDynamicFont()
{
    EnsureRegistered();
    Font* font = CreateObject<Font>(kAfterLoadCreatedInCode, kMemFont);
    font->SetGridFont(false);
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontSize(kFontSize);
    font->SetAscent(15);
    font->SetLineSpacing(19);
    font->GetFontNames() = {"DejaVu Sans"};
    font->GetFontData() = FontFile();
    font->SetTexture(PPtr<Texture>(CreateObject<Texture2D>(kAfterLoadCreatedInCode, kMemTexture)));
    font->OnAfterLoad(kAfterLoadFromDisk);
    return font;
}

struct Buffers
{
    std::vector<TextVertex> vertices;
    std::vector<UInt16> indices;
    explicit Buffers(size_t units) : vertices(units * 4), indices(units * 6) {}
};

void LayOut(Font& font, const std::vector<UInt16>& text, Buffers& out)
{
    TextQuadLayout layout;
    layout.Init();
    layout.SetFont(&font);
    layout.SetCodeUnits(text);
    layout.lineSpacing = 1;
    layout.tabSize = 4 * font.GetSpaceWidth();
    layout.CacheFont();
    int vertexCount = 0, indexCount = 0;
    AABB box;
    layout.Generate(out.vertices.data(), out.indices.data(), vertexCount, indexCount, box);
    benchmark::DoNotOptimize(box);
}

// One glyph as FreeType measured it, for the hand loop.
struct HandGlyph
{
    Rectf vert;
    Rectf uv;
    float advance = 0;
};

struct FreeTypeFace
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::vector<char> data = FontFile();
    FreeTypeFace()
    {
        FT_Init_FreeType(&library);
        FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data.data()), static_cast<FT_Long>(data.size()),
                           0, &face);
        FT_Set_Pixel_Sizes(face, 0, kFontSize);
    }
    ~FreeTypeFace()
    {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    HandGlyph Render(unsigned codeUnit)
    {
        FT_Load_Char(face, codeUnit, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
        const FT_GlyphSlot slot = face->glyph;
        HandGlyph glyph;
        glyph.advance = slot->advance.x / 64.0f;
        // A face whose units per em lie makes glyphs of tens of thousands of
        // pixels: a cache measures the outline before rendering a byte.
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        if ((static_cast<int64_t>(box.xMax) - box.xMin + 127) / 64 > Font::kMaxCacheTextureSize ||
            (static_cast<int64_t>(box.yMax) - box.yMin + 127) / 64 > Font::kMaxCacheTextureSize)
            return glyph;
        FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL);
        glyph.vert = Rectf(slot->bitmap_left, slot->bitmap_top - 15.0f, slot->bitmap.width,
                           -static_cast<float>(slot->bitmap.rows));
        glyph.uv = Rectf(0.1f, 0.2f, slot->bitmap.width / 256.0f, slot->bitmap.rows / 256.0f);
        return glyph;
    }
};

void HandLoop(const std::vector<HandGlyph>& glyphs, const std::vector<UInt16>& text, Buffers& out)
{
    float x = 0, y = 0;
    TextVertex* v = out.vertices.data();
    UInt16* index = out.indices.data();
    UInt16 count = 0;
    for (UInt16 c : text)
    {
        if (c == 10)
        {
            x = 0;
            y -= 19;
            continue;
        }
        const HandGlyph& g = glyphs[c];
        const float left = x + g.vert.x, right = left + g.vert.width, top = y + g.vert.y, bottom = top + g.vert.height;
        v[0] = {Vector3f(left, top, 0), Vector2f(g.uv.x, g.uv.y + g.uv.height)};
        v[1] = {Vector3f(right, top, 0), Vector2f(g.uv.x + g.uv.width, g.uv.y + g.uv.height)};
        v[2] = {Vector3f(right, bottom, 0), Vector2f(g.uv.x + g.uv.width, g.uv.y)};
        v[3] = {Vector3f(left, bottom, 0), Vector2f(g.uv.x, g.uv.y)};
        v += 4;
        const UInt16 quad[6] = {static_cast<UInt16>(count + 1), static_cast<UInt16>(count + 2), count,
                                static_cast<UInt16>(count + 2), static_cast<UInt16>(count + 3), count};
        std::copy_n(quad, 6, index);
        index += 6;
        count = static_cast<UInt16>(count + 4);
        x += g.advance;
    }
    benchmark::DoNotOptimize(out.vertices.data());
}

void BM_TextLayoutWarmCache(benchmark::State& state)
{
    Font* font = NewDynamicFont();
    const std::vector<UInt16> text = BenchText();
    Buffers out(text.size());
    LayOut(*font, text, out);
    for (auto _ : state)
        LayOut(*font, text, out);
    DeleteObject(font);
}
BENCHMARK(BM_TextLayoutWarmCache);

void BM_HandLayoutFromFreeTypeMetrics(benchmark::State& state)
{
    FreeTypeFace face;
    std::vector<HandGlyph> glyphs(128);
    for (unsigned c = 32; c < 127; ++c)
        glyphs[c] = face.Render(c);
    const std::vector<UInt16> text = BenchText();
    Buffers out(text.size());
    for (auto _ : state)
        HandLoop(glyphs, text, out);
}
BENCHMARK(BM_HandLayoutFromFreeTypeMetrics);

void BM_TextLayoutColdCache(benchmark::State& state)
{
    Font* font = NewDynamicFont();
    const std::vector<UInt16> text = BenchText();
    Buffers out(text.size());
    for (auto _ : state)
    {
        font->ResetCachedTexture();
        LayOut(*font, text, out);
    }
    DeleteObject(font);
}
BENCHMARK(BM_TextLayoutColdCache);

void BM_HandColdFromFreeType(benchmark::State& state)
{
    FreeTypeFace face;
    const std::vector<UInt16> text = BenchText();
    Buffers out(text.size());
    std::vector<HandGlyph> glyphs(128);
    EnsureRegistered();
    GfxDevice& device = GetGfxDevice();
    const TextureID texture = device.CreateTextureID();
    const std::vector<uint8_t> zeros(256 * 256, 0);
    std::vector<uint8_t> rows;
    for (auto _ : state)
    {
        device.UploadTextureSubData2D(texture, zeros.data(), 256 * 256, 0, 0, 0, 256, 256, kTexFormatAlpha8, 0);
        // Shelves, left to right: each glyph gets a place of its own.
        int x = 0, y = 0, shelf = 0;
        for (unsigned c = 33; c < 127; ++c)
        {
            glyphs[c] = face.Render(c);
            const FT_Bitmap& bitmap = face.face->glyph->bitmap;
            const int width = static_cast<int>(bitmap.width), height = static_cast<int>(bitmap.rows);
            if (x + width + 1 > 256)
            {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            // The device takes rows without padding, as the cache uploads them.
            const uint8_t* pixels = bitmap.buffer;
            if (bitmap.pitch != width)
            {
                rows.resize(static_cast<size_t>(width) * height);
                for (int row = 0; row < height; ++row)
                    std::copy_n(bitmap.buffer + static_cast<size_t>(row) * bitmap.pitch, width,
                                rows.data() + static_cast<size_t>(row) * width);
                pixels = rows.data();
            }
            device.UploadTextureSubData2D(texture, pixels, width * height, 0, x, y, width, height, kTexFormatAlpha8,
                                          0);
            x += width + 1;
            shelf = std::max(shelf, height + 1);
        }
        HandLoop(glyphs, text, out);
    }
}
BENCHMARK(BM_HandColdFromFreeType);
} // namespace
