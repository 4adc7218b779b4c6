// The dynamic font's glyph cache: glyphs rendered by the backend are packed
// into the Alpha8 cache texture at free corners, and the texture grows (the
// smaller side doubles) when a text's glyphs do not fit.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <emmintrin.h>

#include "Runtime/Filters/Misc/DynamicFontBackend.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/GUIService.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
struct GlyphRequest
{
    unsigned codeUnit;
    int size;
    unsigned style;
};

// Copies of glyph bitmaps up to this size keep their block.
constexpr size_t kKeptGlyphCopy = 64 * 1024;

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
    const size_t pixels = static_cast<size_t>(width) * height;
    // Zeros up to a megabyte are kept from one reset to the next; a larger
    // texture is cleared from a block of its own.
    constexpr size_t kKeptZeros = 1 << 20;
    static std::vector<uint8_t> s_KeptZeros;
    std::vector<uint8_t> ownZeros;
    std::vector<uint8_t>& zeros = pixels <= kKeptZeros ? s_KeptZeros : ownZeros;
    if (zeros.size() < pixels)
        zeros.resize(pixels, 0);
    UploadAlpha8(*texture, zeros.data(), 0, 0, width, height);

    m_PackedRects.clear();
    m_PackCorners.clear();
    m_PackCorners.insert({0, 0});
    m_PackCursor = 0;
    GetService<GUIService>().ClearTextMeshCache();
    return true;
}

// Packing occupancy ------------------------------------------------------------------

void PackOccupancy::Reset(unsigned width, unsigned height)
{
    m_Width = width;
    m_Height = height;
    m_WordsPerRow = (static_cast<size_t>(width) + 63) / 64;
    m_Marked = 0;
    m_HasEmpty = false;
    m_Words.assign(m_WordsPerRow * height, 0);
}

namespace
{
// The bits of word `word` that the pixel columns [x0, x1) cover.
uint64_t ColumnMask(int64_t word, int64_t x0, int64_t x1)
{
    const int64_t first = std::max<int64_t>(x0, word * 64), last = std::min<int64_t>(x1, word * 64 + 64);
    const int64_t count = last - first;
    if (count <= 0)
        return 0;
    const uint64_t bits = count == 64 ? ~uint64_t(0) : ((uint64_t(1) << count) - 1);
    return bits << (first - word * 64);
}
} // namespace

void PackOccupancy::Mark(const PackRect& rect)
{
    ++m_Marked;
    if (rect.width <= 0 || rect.height <= 0)
    {
        // Covers no pixel, yet the rule counts it as meeting what spans it.
        m_HasEmpty = true;
        return;
    }
    // Only pixels inside the texture are ever asked about.
    const int64_t x0 = std::max<int64_t>(rect.x, 0), y0 = std::max<int64_t>(rect.y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(rect.x) + rect.width, m_Width);
    const int64_t y1 = std::min<int64_t>(int64_t(rect.y) + rect.height, m_Height);
    if (x0 >= x1)
        return;
    for (int64_t word = x0 >> 6; word <= (x1 - 1) >> 6; ++word)
    {
        const uint64_t mask = ColumnMask(word, x0, x1);
        uint64_t* bits = m_Words.data() + static_cast<size_t>(y0) * m_WordsPerRow + word;
        for (int64_t y = y0; y < y1; ++y, bits += m_WordsPerRow)
            *bits |= mask;
    }
}

bool PackOccupancy::IsSpanFree(int x, int y, int width) const
{
    const uint64_t* row = m_Words.data() + static_cast<size_t>(y) * m_WordsPerRow;
    const int64_t x1 = int64_t(x) + width;
    for (int64_t word = x >> 6; word <= (x1 - 1) >> 6; ++word)
    {
        if (row[word] & ColumnMask(word, x, x1))
            return false;
    }
    return true;
}

bool PackOccupancy::IsFree(const PackRect& rect) const
{
    const int64_t x1 = int64_t(rect.x) + rect.width;
    const int64_t firstWord = rect.x >> 6, lastWord = (x1 - 1) >> 6;
    // A glyph's rectangle spans one or two words of a row: their masks are
    // made once, and each row costs a test or two.
    if (lastWord - firstWord <= 1)
    {
        const uint64_t firstMask = ColumnMask(firstWord, rect.x, x1);
        const uint64_t lastMask = lastWord != firstWord ? ColumnMask(lastWord, rect.x, x1) : 0;
        const uint64_t* bits = m_Words.data() + static_cast<size_t>(rect.y) * m_WordsPerRow + firstWord;
        for (int y = 0; y < rect.height; ++y, bits += m_WordsPerRow)
        {
            if ((bits[0] & firstMask) || (lastMask && (bits[1] & lastMask)))
                return false;
        }
        return true;
    }
    for (int y = rect.y; y < rect.y + rect.height; ++y)
    {
        if (!IsSpanFree(rect.x, y, rect.width))
            return false;
    }
    return true;
}

bool PackOccupancy::IsColumnFree(int x, int y, int height) const
{
    const uint64_t bit = uint64_t(1) << (x & 63);
    const uint64_t* word = m_Words.data() + static_cast<size_t>(y) * m_WordsPerRow + (x >> 6);
    for (int row = 0; row < height; ++row, word += m_WordsPerRow)
    {
        if (*word & bit)
            return false;
    }
    return true;
}

int PackOccupancy::LeftmostFreeX(int x, int y, int height) const
{
    // Most places cannot move at all: the column next to them says so at
    // its first filled pixel.
    if (x < 1 || !IsColumnFree(x - 1, y, height))
        return x;
    // Else the rows' words left of x are joined, a word at a time: the
    // highest filled column among them stops the move just right of it.
    for (int64_t word = static_cast<int64_t>(x - 1) >> 6; word >= 0; --word)
    {
        const int64_t below = x - word * 64;
        uint64_t filled = 0;
        const uint64_t* bits = m_Words.data() + static_cast<size_t>(y) * m_WordsPerRow + word;
        for (int row = 0; row < height; ++row, bits += m_WordsPerRow)
            filled |= *bits;
        if (below < 64)
            filled &= (uint64_t(1) << below) - 1;
        if (filled)
            return static_cast<int>(word * 64 + 64 - std::countl_zero(filled));
    }
    return 0;
}

int PackOccupancy::LowestFreeY(int x, int y, int width) const
{
    const int64_t x1 = int64_t(x) + width;
    const int64_t firstWord = x >> 6, lastWord = (x1 - 1) >> 6;
    if (lastWord - firstWord > 1)
    {
        while (y >= 1 && IsSpanFree(x, y - 1, width))
            --y;
        return y;
    }
    // The row's masks stay the same all the way down.
    const uint64_t firstMask = ColumnMask(firstWord, x, x1);
    const uint64_t lastMask = lastWord != firstWord ? ColumnMask(lastWord, x, x1) : 0;
    while (y >= 1)
    {
        const uint64_t* bits = m_Words.data() + static_cast<size_t>(y - 1) * m_WordsPerRow + firstWord;
        if ((bits[0] & firstMask) || (lastMask && (bits[1] & lastMask)))
            break;
        --y;
    }
    return y;
}

const PackOccupancy& Font::Occupancy()
{
    if (m_PackOccupancy.GetWidth() != m_CacheTextureWidth || m_PackOccupancy.GetHeight() != m_CacheTextureHeight ||
        m_PackOccupancy.GetMarkedCount() != m_PackedRects.size())
    {
        m_PackOccupancy.Reset(m_CacheTextureWidth, m_CacheTextureHeight);
        for (const PackRect& rect : m_PackedRects)
            m_PackOccupancy.Mark(rect);
    }
    return m_PackOccupancy;
}

bool Font::IsRectFree(const PackRect& rect) const
{
    if (rect.x < 0 || rect.y < 0 || static_cast<int64_t>(rect.x) + rect.width > m_CacheTextureWidth ||
        static_cast<int64_t>(rect.y) + rect.height > m_CacheTextureHeight)
        return false;
    return std::none_of(m_PackedRects.begin(), m_PackedRects.end(),
                        [&](const PackRect& taken) { return RectsIntersect(rect, taken); });
}

bool Font::FindPackPlace(int width, int height, PackRect& found, size_t& corner)
{
    const PackOccupancy& occupancy = Occupancy();
    const int64_t rectWidth = int64_t(width) + m_GlyphGap, rectHeight = int64_t(height) + m_GlyphGap;
    // The pixel test answers what the rectangle walk would for rectangles of
    // positive size; anything else walks the list.
    const bool byPixels = rectWidth > 0 && rectHeight > 0 && rectWidth <= INT32_MAX && rectHeight <= INT32_MAX &&
                          !occupancy.HasEmpty();
    auto inTexture = [this](const PackRect& rect) {
        return rect.x >= 0 && rect.y >= 0 && static_cast<int64_t>(rect.x) + rect.width <= m_CacheTextureWidth &&
               static_cast<int64_t>(rect.y) + rect.height <= m_CacheTextureHeight;
    };
    auto tryFrom = [&](size_t from) {
        for (size_t it = from; it < m_PackCorners.size(); ++it)
        {
            PackRect rect{m_PackCorners[it].first, m_PackCorners[it].second, width + m_GlyphGap, height + m_GlyphGap};
            if (!byPixels)
            {
                if (!IsRectFree(rect))
                    continue;
                // Slide into the gaps the corner order leaves behind.
                for (PackRect left = rect; left.x >= 1 && (--left.x, IsRectFree(left));)
                    rect = left;
                for (PackRect down = rect; down.y >= 1 && (--down.y, IsRectFree(down));)
                    rect = down;
            }
            else
            {
                if (!inTexture(rect) || !occupancy.IsFree(rect))
                    continue;
                // One pixel further is free when the column (or row) it
                // adds is: the rest was free already.
                rect.x = occupancy.LeftmostFreeX(rect.x, rect.y, rect.height);
                rect.y = occupancy.LowestFreeY(rect.x, rect.y, rect.width);
            }
            found = rect;
            corner = it;
            return true;
        }
        return false;
    };
    if (tryFrom(m_PackCursor))
        return true;
    if (m_PackCursor == 0)
        return false;
    m_PackCursor = 0;
    return tryFrom(m_PackCursor);
}

bool Font::AddCharacterToTexture(unsigned int codeUnit, int size, unsigned style, bool leaveOutIfNoRoom)
{
    return AddGlyphToTexture(codeUnit, size, style, leaveOutIfNoRoom, GetCacheTexture(), nullptr);
}

bool Font::AddGlyphToTexture(unsigned int codeUnit, int size, unsigned style, bool leaveOutIfNoRoom,
                             Texture2D* texture, const RenderedGlyph* rendered)
{
    // A glyph that no cache texture can hold would fail every layout, grow
    // the texture to its limit and be rendered again each frame: it is
    // reported once and from then on stands as a glyph without pixels, with
    // its advance.
    const std::array<unsigned, 3> key = {codeUnit, static_cast<unsigned>(size), style};
    if (const auto tooLarge = m_GlyphsTooLarge.find(key); tooLarge != m_GlyphsTooLarge.end())
    {
        AddCharacterInfo(Rectf(0, 0, 0, 0), Rectf(0, 0, 0, 0), tooLarge->second, codeUnit, false, size, style);
        return true;
    }
    int width = 0, height = 0, pitch = 0;
    Rectf vert;
    float advance = 0;
    const uint8_t* bitmap = nullptr;
    if (rendered)
    {
        bitmap = rendered->bitmap;
        width = pitch = rendered->width;
        height = rendered->height;
        vert = rendered->vert;
        advance = rendered->advance;
    }
    else
        bitmap =
            m_Backend->RenderGlyph(*this, codeUnit, size, style | m_DefaultStyle, width, height, pitch, vert, advance);
    if (!std::isfinite(advance))
        advance = 0;
    const int64_t largest = static_cast<int64_t>(kMaxCacheTextureSize) - m_GlyphGap;
    if (static_cast<int64_t>(width) > largest || static_cast<int64_t>(height) > largest)
    {
        m_GlyphsTooLarge.emplace(key, advance);
        ErrorStringObject(FormatString("The glyph of character %u at size %d of font '%s' is %d x %d pixels, larger "
                                       "than the largest cache texture (%u); it is left out.",
                                       codeUnit, size != 0 ? size : m_FontSize, GetName(), width, height,
                                       kMaxCacheTextureSize),
                          GetInstanceID());
        AddCharacterInfo(Rectf(0, 0, 0, 0), Rectf(0, 0, 0, 0), advance, codeUnit, false, size, style);
        return true;
    }
    if (!bitmap || width <= 0 || height <= 0)
    {
        bitmap = nullptr;
        width = height = 0;
    }

    // Glyphs are stored standing: a wide one is transposed, so that the
    // corner packing sees more tall, narrow rectangles. The copy's block is
    // kept from one glyph to the next.
    static std::vector<uint8_t> s_Packed;
    std::vector<uint8_t>& packed = s_Packed;
    bool flipped = false;
    if (bitmap && width > height)
    {
        packed.resize(static_cast<size_t>(width) * height);
        // Source row j becomes column (height - 1 - j), read right to left.
        for (int j = 0; j < height; ++j)
        {
            const uint8_t* in = bitmap + static_cast<size_t>(j) * pitch;
            uint8_t* column = packed.data() + (height - 1 - j);
            for (int i = 0; i < width; ++i)
                column[static_cast<size_t>(width - 1 - i) * height] = in[i];
        }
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
    size_t corner = 0;
    if (!FindPackPlace(width, height, rect, corner))
    {
        if (!leaveOutIfNoRoom)
            return false;
        AddCharacterInfo(Rectf(0, 0, 0, 0), Rectf(0, 0, 0, 0), advance, codeUnit, false, size, style);
        return true;
    }
    if (bitmap)
    {
        if (texture)
            UploadAlpha8(*texture, bitmap, rect.x, rect.y, width, height);
        // A huge glyph's copy is not kept for the next one.
        if (packed.capacity() > kKeptGlyphCopy)
            std::vector<uint8_t>().swap(packed);
        m_PackedRects.push_back(rect);
        if (m_PackOccupancy.GetMarkedCount() + 1 == m_PackedRects.size())
            m_PackOccupancy.Mark(rect);
        // The cursor stays on the corner after the one taken, wherever the
        // new corners land.
        m_PackCorners.erase(corner);
        m_PackCursor = corner;
        for (const std::pair<int, int> added : {std::pair<int, int>{rect.x + rect.width, rect.y},
                                                std::pair<int, int>{rect.x, rect.y + rect.height}})
        {
            const std::pair<size_t, bool> inserted = m_PackCorners.insert(added);
            if (inserted.second && inserted.first <= m_PackCursor)
                ++m_PackCursor;
        }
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

// The commonest text of all: ASCII at the font's own size and style. The
// code units it uses are gathered into one mask first, so each glyph's
// entry is looked at once however often the text repeats it.
bool Font::MarkUsedIfAllAsciiPresent(const UInt16* codeUnits, int count, int size, unsigned style, int frame)
{
    // A grid font (a file can mark one dynamic) answers by its cell count.
    if (m_GridFont)
        return false;
    NormalizeSizeAndStyle(size, style);
    if (size != 0 || style != 0)
        return false;
    // Whether every code unit is ASCII is asked of all of them at once,
    // eight to a register; then a byte per code unit used is set, with no
    // test per code unit.
    const size_t units = count > 0 ? static_cast<size_t>(count) : 0;
    __m128i any = _mm_setzero_si128();
    size_t i = 0;
    for (; i + 8 <= units; i += 8)
        any = _mm_or_si128(any, _mm_loadu_si128(reinterpret_cast<const __m128i*>(codeUnits + i)));
    alignas(16) UInt16 lanes[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), any);
    unsigned all = 0;
    for (UInt16 lane : lanes)
        all |= lane;
    for (; i < units; ++i)
        all |= codeUnits[i];
    if (all >= 128)
        return false;
    alignas(8) uint8_t used[128] = {};
    i = 0;
    for (; i + 4 <= units; i += 4)
    {
        used[codeUnits[i]] = 1;
        used[codeUnits[i + 1]] = 1;
        used[codeUnits[i + 2]] = 1;
        used[codeUnits[i + 3]] = 1;
    }
    for (; i < units; ++i)
        used[codeUnits[i]] = 1;
    static_assert(std::endian::native == std::endian::little, "the first byte of a word is its lowest");
    for (unsigned base = 0; base < 128; base += 8)
    {
        uint64_t bytes;
        std::memcpy(&bytes, used + base, sizeof(bytes));
        for (; bytes; bytes &= bytes - 1)
        {
            const unsigned codeUnit = base + static_cast<unsigned>(std::countr_zero(bytes)) / 8;
            const unsigned index = static_cast<unsigned>(CharacterToIndex(codeUnit));
            // What HasCharacter asks of a default-size glyph in the table.
            if (index > 255 || m_AsciiCharacters[index].width == 0)
                return false;
            m_AsciiCharacters[index].lastUsedFrame = frame;
        }
    }
    return true;
}

bool Font::CacheFontForText(const UInt16* codeUnits, int count, int size, unsigned style)
{
    if (!IsDynamic())
        return true;
    // The texture stays the same while the glyphs are placed, resets and all.
    Texture2D* texture = GetCacheTexture();
    if (!texture)
    {
        if (!ResetCachedTexture())
            return false;
        texture = GetCacheTexture();
    }
    if (!m_Backend->CanRenderGlyphs(*this))
        return true;

    const int frame = GetFontFrameNumber();
    if (MarkUsedIfAllAsciiPresent(codeUnits, count, size, style, frame))
        return true;
    // Every glyph present but some outside ASCII or the default size and
    // style: one pass, nothing allocated, each ASCII code unit asked for once.
    constexpr UInt16 kAscii = 128;
    uint8_t present[kAscii] = {};
    int first = 0;
    for (; first < count; ++first)
    {
        const UInt16 c = codeUnits[first];
        if (c < kAscii && present[c])
            continue;
        if (!HasCharacter(c, size, style, frame))
            break;
        if (c < kAscii)
            present[c] = 1;
    }
    if (first == count)
        return true;

    // An ASCII code unit is asked for at its first place in the text only:
    // the later ones would find it, in the walk and after a reset alike.
    std::vector<GlyphRequest> requests;
    requests.reserve(static_cast<size_t>(std::min(count - first, 2 * static_cast<int>(kAscii))));
    uint8_t requested[kAscii] = {};
    for (int i = first; i < count; ++i)
    {
        const UInt16 c = codeUnits[i];
        if (c < kAscii)
        {
            if (requested[c])
                continue;
            requested[c] = 1;
        }
        requests.push_back({c, size, style});
    }
    const size_t textRequests = requests.size();

    // The text's missing ASCII glyphs are rendered before any is placed:
    // taking turns glyph by glyph, the backend's code and the packer's push
    // each other out of the instruction cache, so that a cold text cost far
    // more time than its instructions. Each of them is asked for once, so
    // its copy serves every walk below, after a reset too. Past a budget of
    // pixels the rest are rendered where they are placed.
    constexpr size_t kRenderAheadBytes = 64 * 1024;
    const int64_t largest = static_cast<int64_t>(kMaxCacheTextureSize) - m_GlyphGap;
    // Which they are is found first, so that the rendering loop is the
    // backend's alone.
    UInt16 missing[kAscii];
    size_t missingCount = 0;
    for (size_t i = 0; i < textRequests; ++i)
    {
        const GlyphRequest request = requests[i];
        if (request.codeUnit < kAscii && !HasCharacter(request.codeUnit, request.size, request.style, frame) &&
            m_GlyphsTooLarge.count({request.codeUnit, static_cast<unsigned>(request.size), request.style}) == 0)
            missing[missingCount++] = static_cast<UInt16>(request.codeUnit);
    }
    RenderedGlyph ahead[kAscii];
    size_t aheadOffset[kAscii];
    uint8_t renderedAhead[kAscii] = {};
    std::vector<uint8_t> aheadPixels;
    // Room for a text glyph of some 16 by 16 pixels each, a block no larger
    // than a frame's few new glyphs need.
    aheadPixels.reserve(std::min(kRenderAheadBytes, missingCount * size_t(256)));
    for (size_t m = 0; m < missingCount && aheadPixels.size() < kRenderAheadBytes; ++m)
    {
        const unsigned codeUnit = missing[m];
        RenderedGlyph& glyph = ahead[codeUnit];
        int pitch = 0;
        const uint8_t* bitmap = m_Backend->RenderGlyph(*this, codeUnit, size, style | m_DefaultStyle, glyph.width,
                                                       glyph.height, pitch, glyph.vert, glyph.advance);
        aheadOffset[codeUnit] = aheadPixels.size();
        // A glyph too large for any texture keeps only its size.
        if (bitmap && glyph.width > 0 && glyph.height > 0 && glyph.width <= largest && glyph.height <= largest)
        {
            aheadPixels.resize(aheadPixels.size() + static_cast<size_t>(glyph.width) * glyph.height);
            uint8_t* out = aheadPixels.data() + aheadOffset[codeUnit];
            if (pitch == glyph.width)
                std::memcpy(out, bitmap, static_cast<size_t>(glyph.width) * glyph.height);
            else
            {
                for (int j = 0; j < glyph.height; ++j)
                    std::memcpy(out + static_cast<size_t>(j) * glyph.width, bitmap + static_cast<size_t>(j) * pitch,
                                static_cast<size_t>(glyph.width));
            }
            glyph.bitmap = out;
        }
        renderedAhead[codeUnit] = 1;
    }
    // The block may have moved as it grew.
    for (unsigned c = 0; c < kAscii; ++c)
    {
        if (renderedAhead[c] && ahead[c].bitmap)
            ahead[c].bitmap = aheadPixels.data() + aheadOffset[c];
    }
    // A glyph rendered ahead is missing whenever the walk reaches it: only
    // its own request adds it, and a reset starts the walk again.
    auto isAhead = [&](size_t i, const GlyphRequest& request) {
        return i < textRequests && request.codeUnit < kAscii && renderedAhead[request.codeUnit];
    };
    auto addGlyph = [&](size_t i, const GlyphRequest& request, bool leaveOutIfNoRoom) {
        return AddGlyphToTexture(request.codeUnit, request.size, request.style, leaveOutIfNoRoom, texture,
                                 isAhead(i, request) ? &ahead[request.codeUnit] : nullptr);
    };

    bool widened = false;
    bool fitted = true;
    // The text's ASCII code units found present since the walk last began:
    // until the cache is reset, asking again would give the same answer.
    uint8_t found[kAscii] = {};
    for (size_t i = 0; i < requests.size(); ++i)
    {
        const GlyphRequest request = requests[i];
        const bool remembered = i < textRequests && request.codeUnit < kAscii;
        if (remembered && found[request.codeUnit])
            continue;
        if (!isAhead(i, request) && HasCharacter(request.codeUnit, request.size, request.style, frame))
        {
            if (remembered)
                found[request.codeUnit] = 1;
            continue;
        }
        if (addGlyph(i, request, !fitted))
            continue;
        if (widened && m_CacheTextureWidth >= kMaxCacheTextureSize && m_CacheTextureHeight >= kMaxCacheTextureSize)
        {
            // This frame's glyphs alone fill the largest texture. Resetting
            // would drop the ones placed and render them all again, every
            // frame, to the same end: the rest stand without pixels instead
            // (with their advances), and the failure is told once.
            if (!m_CacheFullReported)
                ErrorStringObject("Failed to generate dynamic font texture, because all the needed characters do not "
                                  "fit onto a single texture. Try using less text or a smaller font size.",
                                  GetInstanceID());
            m_CacheFullReported = true;
            fitted = false;
            addGlyph(i, request, true);
            continue;
        }
        if (!widened)
        {
            // Keep this frame's glyphs: they are rendered again after the reset.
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
        std::memset(found, 0, sizeof(found));
        i = static_cast<size_t>(-1);
    }
    if (widened)
        RebuildAllTextMeshes();
    return fitted;
}
