#pragma once
// Shared pieces of the text tests: fonts made in code (a grid font, a font of
// glyphs given by advance, a dynamic font), a glyph backend that renders
// solid rectangles of chosen sizes, and a device that records the cache
// texture's sub-image uploads.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Runtime/Filters/Misc/DynamicFontBackend.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextQuadLayout.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Tests/Runtime/Graphics/TextureTestSupport.h"

// Every text test program has fonts; TextMesh registers where it is used.
inline const bool s_FontClassRegistered = AddObjectModelTestClass(&Font::RegisterClass);

struct RecordedSubUpload
{
    int x, y, width, height;
    std::vector<uint8_t> data;
};

class SubUploadDevice : public TextureRecordingDevice
{
public:
    void UploadTextureSubData2D(TextureID, const uint8_t* data, int dataSize, int, int x, int y, int width,
                                int height, TextureFormat format, int) override
    {
        EXPECT_EQ(format, kTexFormatAlpha8);
        EXPECT_EQ(dataSize, width * height);
        subUploads.push_back({x, y, width, height, std::vector<uint8_t>(data, data + dataSize)});
    }
    std::vector<RecordedSubUpload> subUploads;
};

// Renders every code unit as a solid rectangle, by default 8 x 10 pixels
// with an advance of 9; sizes scale nothing.
class RectangleGlyphBackend final : public DynamicFontBackend
{
public:
    void InitFontData(Font&) override {}
    void ReleaseFontData(Font&) override {}
    void SetupFont(Font&) override { ++setups; }
    bool CanRenderGlyphs(const Font&) const override { return true; }
    const uint8_t* RenderGlyph(Font&, unsigned int codeUnit, int, unsigned, int& width, int& height, int& pitch,
                               Rectf& vert, float& advance) override
    {
        auto found = sizes.find(codeUnit);
        width = found != sizes.end() ? found->second.first : 8;
        height = found != sizes.end() ? found->second.second : 10;
        pitch = width + padding;
        advance = static_cast<float>(width + 1);
        vert = Rectf(0, 0, static_cast<float>(width), static_cast<float>(-height));
        ++rendered;
        m_Bitmap.assign(static_cast<size_t>(pitch) * height, 0);
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i)
                m_Bitmap[static_cast<size_t>(j) * pitch + i] = static_cast<uint8_t>(1 + i + 16 * j);
        return width > 0 && height > 0 ? m_Bitmap.data() : nullptr;
    }

    std::map<unsigned, std::pair<int, int>> sizes;
    int padding = 0;
    int setups = 0;
    int rendered = 0;

private:
    std::vector<uint8_t> m_Bitmap;
};

inline Font* NewFont(const char* name = "Font")
{
    Font* font = CreateObject<Font>(kAfterLoadCreatedInCode, kMemFont);
    font->SetName(name);
    return font;
}

inline CharacterInfo Glyph(unsigned index, float advance, Rectf vert = Rectf(0, 0, 1, -1), Rectf uv = Rectf(),
                           int size = 0)
{
    CharacterInfo info;
    info.index = index;
    info.width = advance;
    info.vert = vert;
    info.uv = uv;
    info.size = size;
    return info;
}

// A character-table font of the given glyphs, its caches built.
inline Font* NewTableFont(std::vector<CharacterInfo> glyphs, float lineSpacing = 1.0f)
{
    Font* font = NewFont("Table");
    font->SetGridFont(false);
    font->SetLineSpacing(lineSpacing);
    font->GetCharacterRects() = std::move(glyphs);
    font->OnAfterLoad(kAfterLoadFromDisk);
    return font;
}

// A 16 x 16 grid font with line spacing 1.
inline Font* NewGridFont()
{
    Font* font = NewFont("Grid");
    font->SetLineSpacing(1.0f);
    font->OnAfterLoad(kAfterLoadFromDisk);
    return font;
}

// Selects the backend for the fonts the test makes.
class ScopedFontBackend
{
public:
    explicit ScopedFontBackend(DynamicFontBackend& backend) : m_Previous(&GetDynamicFontBackend())
    {
        SetDynamicFontBackend(&backend);
    }
    ~ScopedFontBackend() { SetDynamicFontBackend(m_Previous); }

private:
    DynamicFontBackend* m_Previous;
};

// The dynamic font of a test: a cache texture, no names needed.
inline Font* NewDynamicFont(int fontSize = 16)
{
    Font* font = NewFont("Dynamic");
    font->SetGridFont(false);
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontSize(fontSize);
    font->GetFontNames().push_back("Test");
    font->SetTexture(PPtr<Texture>(NewTexture<Texture2D>("Cache")));
    font->OnAfterLoad(kAfterLoadFromDisk);
    return font;
}

inline std::vector<UInt16> CodeUnits(const std::string& ascii)
{
    return std::vector<UInt16>(ascii.begin(), ascii.end());
}

// A layout of the text in the font with characterSize 1 and line spacing 1.
struct LaidOut
{
    std::vector<TextVertex> vertices;
    std::vector<UInt16> indices;
    AABB box;
};

inline LaidOut Layout(TextQuadLayout& layout)
{
    LaidOut out;
    out.vertices.resize(layout.GetText().size() * 4);
    out.indices.resize(layout.GetText().size() * 6);
    int vertexCount = 0, indexCount = 0;
    layout.Generate(out.vertices.data(), out.indices.data(), vertexCount, indexCount, out.box);
    out.vertices.resize(static_cast<size_t>(vertexCount));
    out.indices.resize(static_cast<size_t>(indexCount));
    return out;
}

inline TextQuadLayout MakeLayout(Font* font, const std::string& text)
{
    TextQuadLayout layout;
    layout.Init();
    layout.SetFont(font);
    layout.SetText(text);
    layout.lineSpacing = 1;
    return layout;
}
