// The dynamic font's glyph cache: glyphs rendered by the backend are packed
// into the Alpha8 cache texture at free corners, and the texture grows (the
// smaller side doubles) when a text's glyphs do not fit.

#include <algorithm>
#include <bitset>
#include <cmath>
#include <vector>

#include "Runtime/Filters/Misc/DynamicFontBackend.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/GUIService.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
struct GlyphRequest
{
    unsigned codeUnit;
    int size;
    unsigned style;
};

int UploadColorSpace(const Texture2D& texture)
{
    return texture.GetActiveColorSpaceOfTexture();
}
} // namespace

Texture2D* Font::GetCacheTexture() const
{
    Texture* texture = m_Texture.Get();
    if (!texture)
        return nullptr;
    if (!texture->IsDerivedFrom(Texture2D::kClassID))
    {
        ErrorStringObject("The cache texture of a dynamic font must be a Texture2D.", GetInstanceID());
        return nullptr;
    }
    return static_cast<Texture2D*>(texture);
}

void Font::UploadAlpha8(Texture2D& texture, const uint8_t* pixels, int x, int y, int width, int height)
{
    GetGfxDevice().UploadTextureSubData2D(texture.GetTextureID(), pixels, width * height, 0, x, y, width, height,
                                          kTexFormatAlpha8, UploadColorSpace(texture));
}

bool Font::ResetCachedTexture()
{
    m_CharacterRects.clear();
    CacheRects();
    if (m_CacheTextureWidth > kMaxCacheTextureSize || m_CacheTextureHeight > kMaxCacheTextureSize)
    {
        ErrorStringObject("Failed to generate dynamic font texture, because all the needed characters do not fit "
                          "onto a single texture. Try using less text or a smaller font size.",
                          GetInstanceID());
        m_CacheTextureWidth = m_CacheTextureHeight = kMaxCacheTextureSize;
        return false;
    }
    Texture2D* texture = GetCacheTexture();
    if (!texture)
        return false;
    const int width = static_cast<int>(m_CacheTextureWidth), height = static_cast<int>(m_CacheTextureHeight);
    if (texture->GetDataWidth() != width || texture->GetDataHeight() != height ||
        texture->GetTextureFormat() != kTexFormatAlpha8 || !texture->IsUploaded())
    {
        if (!texture->AllocateImage(width, height, kTexFormatAlpha8, 0, 1))
            return false;
        texture->UploadToDevice(true);
    }
    const std::vector<uint8_t> zeros(static_cast<size_t>(width) * height, 0);
    UploadAlpha8(*texture, zeros.data(), 0, 0, width, height);

    m_PackedRects.clear();
    m_PackCorners.clear();
    m_PackCorners.insert({0, 0});
    m_PackCursor = m_PackCorners.begin();
    GetService<GUIService>().ClearTextMeshCache();
    return true;
}

bool Font::IsRectFree(const PackRect& rect) const
{
    if (rect.x < 0 || rect.y < 0 || static_cast<int64_t>(rect.x) + rect.width > m_CacheTextureWidth ||
        static_cast<int64_t>(rect.y) + rect.height > m_CacheTextureHeight)
        return false;
    return std::none_of(m_PackedRects.begin(), m_PackedRects.end(),
                        [&](const PackRect& taken) { return RectsIntersect(rect, taken); });
}

bool Font::FindPackPlace(int width, int height, PackRect& found, CornerSet::iterator& corner)
{
    auto tryFrom = [&](CornerSet::iterator from) {
        for (auto it = from; it != m_PackCorners.end(); ++it)
        {
            PackRect rect{it->first, it->second, width + m_GlyphGap, height + m_GlyphGap};
            if (!IsRectFree(rect))
                continue;
            // Slide into the gaps the corner order leaves behind.
            for (PackRect left = rect; left.x >= 1 && (--left.x, IsRectFree(left));)
                rect = left;
            for (PackRect down = rect; down.y >= 1 && (--down.y, IsRectFree(down));)
                rect = down;
            found = rect;
            corner = it;
            return true;
        }
        return false;
    };
    if (tryFrom(m_PackCursor))
        return true;
    if (m_PackCursor == m_PackCorners.begin())
        return false;
    m_PackCursor = m_PackCorners.begin();
    return tryFrom(m_PackCursor);
}

bool Font::AddCharacterToTexture(unsigned int codeUnit, int size, unsigned style)
{
    int width = 0, height = 0, pitch = 0;
    Rectf vert;
    float advance = 0;
    const uint8_t* bitmap =
        m_Backend->RenderGlyph(*this, codeUnit, size, style | m_DefaultStyle, width, height, pitch, vert, advance);
    if (!bitmap || width <= 0 || height <= 0)
    {
        bitmap = nullptr;
        width = height = 0;
    }
    if (!std::isfinite(advance))
        advance = 0;

    // Glyphs are stored standing: a wide one is transposed, so that the
    // corner packing sees more tall, narrow rectangles.
    std::vector<uint8_t> packed;
    bool flipped = false;
    if (bitmap && width > height)
    {
        packed.resize(static_cast<size_t>(width) * height);
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i)
                packed[static_cast<size_t>(width - 1 - i) * height + (height - 1 - j)] =
                    bitmap[static_cast<size_t>(j) * pitch + i];
        std::swap(width, height);
        pitch = width;
        flipped = true;
        bitmap = packed.data();
    }
    else if (bitmap && width < pitch)
    {
        packed.resize(static_cast<size_t>(width) * height);
        for (int j = 0; j < height; ++j)
            std::copy_n(bitmap + static_cast<size_t>(j) * pitch, width, packed.data() + static_cast<size_t>(j) * width);
        pitch = width;
        bitmap = packed.data();
    }

    PackRect rect;
    CornerSet::iterator corner;
    if (!FindPackPlace(width, height, rect, corner))
        return false;
    if (bitmap)
    {
        if (Texture2D* texture = GetCacheTexture())
            UploadAlpha8(*texture, bitmap, rect.x, rect.y, width, height);
        m_PackedRects.push_back(rect);
        m_PackCursor = std::next(corner);
        m_PackCorners.erase(corner);
        m_PackCorners.insert({rect.x + rect.width, rect.y});
        m_PackCorners.insert({rect.x, rect.y + rect.height});
    }
    const float textureWidth = static_cast<float>(m_CacheTextureWidth);
    const float textureHeight = static_cast<float>(m_CacheTextureHeight);
    const Rectf uv(rect.x / textureWidth, (rect.y + height) / textureHeight, width / textureWidth,
                   -height / textureHeight);
    AddCharacterInfo(uv, vert, advance, codeUnit, flipped, size, style);
    return true;
}

void Font::AddCharacterInfo(const Rectf& uv, const Rectf& vert, float advance, unsigned int codeUnit, bool flipped,
                            int size, unsigned style)
{
    CharacterInfo info;
    info.index = codeUnit - static_cast<unsigned>(m_AsciiStartOffset);
    info.uv = uv;
    info.vert = vert;
    info.width = advance;
    info.flipped = flipped;
    info.size = size == m_FontSize ? 0 : size;
    info.style = style;
    info.lastUsedFrame = GetFontFrameNumber();
    m_CharacterRects.push_back(info);
    AddCharacterToCache(info);
}

bool Font::CacheFontForText(const UInt16* codeUnits, int count, int size, unsigned style)
{
    if (!IsDynamic())
        return true;
    if (!GetCacheTexture() && !ResetCachedTexture())
        return false;
    if (!m_Backend->CanRenderGlyphs(*this))
        return true;

    // The common case, every glyph present: one pass, nothing allocated,
    // each ASCII code unit asked for once.
    std::bitset<128> present;
    int first = 0;
    for (; first < count; ++first)
    {
        const UInt16 c = codeUnits[first];
        if (c < present.size() && present[c])
            continue;
        if (!HasCharacter(c, size, style))
            break;
        if (c < present.size())
            present[c] = true;
    }
    if (first == count)
        return true;

    std::vector<GlyphRequest> requests;
    requests.reserve(static_cast<size_t>(count - first));
    for (int i = first; i < count; ++i)
        requests.push_back({codeUnits[i], size, style});
    bool widened = false;
    for (size_t i = 0; i < requests.size(); ++i)
    {
        const GlyphRequest request = requests[i];
        if (HasCharacter(request.codeUnit, request.size, request.style) ||
            AddCharacterToTexture(request.codeUnit, request.size, request.style))
            continue;
        if (!widened)
        {
            // Keep this frame's glyphs: they are rendered again after the reset.
            const int frame = GetFontFrameNumber();
            for (const CharacterInfo& info : m_CharacterRects)
            {
                if (info.lastUsedFrame == frame)
                    requests.push_back({(info.index + static_cast<unsigned>(m_AsciiStartOffset)) & 0xFFFFu,
                                        info.size, info.style});
            }
            widened = true;
        }
        else if (m_CacheTextureWidth < m_CacheTextureHeight)
            m_CacheTextureWidth *= 2;
        else
            m_CacheTextureHeight *= 2;
        if (!ResetCachedTexture())
            return false;
        i = static_cast<size_t>(-1);
    }
    if (widened)
        RebuildAllTextMeshes();
    return true;
}
