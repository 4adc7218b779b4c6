#pragma once
// The font asset: the geometry of every glyph (where it sits in the font
// texture, its quad relative to the pen, its advance) and the spacing rules.
// A grid font cuts its texture into equal cells; a character-table font lists
// each glyph; a dynamic font fills its table and its Alpha8 cache texture at
// run time by rendering glyphs of its embedded font file through the glyph
// backend (DynamicFontBackend.h).
//
// Main thread only.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "math/Rect.h"

class DynamicFontBackend;
class Texture;
class Texture2D;
namespace Orvex
{
class Material;
}

struct CharacterInfo
{
    ORVEX_DECLARE_SERIALIZE(CharacterInfo)

    // Character index (code minus the start offset); 0xFFFFFFFF stands for
    // the entry's own position in the table.
    unsigned int index = 0xFFFFFFFFu;
    Rectf uv;
    Rectf vert;
    float width = 0;
    int size = 0;
    unsigned int style = 0;
    int lastUsedFrame = 0;
    bool flipped = false;
};

// One pair kerning entry; pairs are stored as the file holds them and
// searched by KerningPairLess.
using KerningPair = std::pair<UInt16, UInt16>;
using KerningEntry = std::pair<KerningPair, float>;

// The stored "map" of pairs, kept as the sorted array it is read as.
struct KerningTable
{
    std::vector<KerningEntry> entries;
};

template <>
struct SerializeTraits<KerningTable>
{
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIsPlainData = false;
    static constexpr bool kMayContainPPtr = false;
    static constexpr size_t kMinimumStreamSize = 4;
    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction>
    static void Transfer(KerningTable& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data.entries);
    }
};

// Orders by the low 8 bits of the first, then the second code unit, each read
// as a signed byte: the order the stored tables are sorted in.
bool KerningPairLess(const KerningPair& a, const KerningPair& b);

struct PackRect
{
    int x = 0, y = 0, width = 0, height = 0;
};
bool RectsIntersect(const PackRect& a, const PackRect& b);

// The pixels of the cache texture that packed rectangles cover, a bit each.
// For rectangles of positive size, lying inside the texture, "covers no
// marked pixel" is "intersects no packed rectangle": a search asks this
// instead of walking every rectangle packed so far.
class PackOccupancy
{
public:
    void Reset(unsigned width, unsigned height);
    void Mark(const PackRect& rect);
    bool IsFree(const PackRect& rect) const;
    // One column of pixels, inside the texture.
    bool IsColumnFree(int x, int y, int height) const;
    // How far left (to an x of at least 0) the column at x, height high, can
    // move while each column it enters is free.
    int LeftmostFreeX(int x, int y, int height) const;
    // How far down (to a y of at least 0) the row from x, width wide, can
    // move from y while each row it enters is free.
    int LowestFreeY(int x, int y, int width) const;

    unsigned GetWidth() const { return m_Width; }
    unsigned GetHeight() const { return m_Height; }
    size_t GetMarkedCount() const { return m_Marked; }
    // A rectangle of no area was marked: the rule still has it meet the
    // rectangles that span it, which no pixel shows.
    bool HasEmpty() const { return m_HasEmpty; }

private:
    bool IsSpanFree(int x, int y, int width) const;

    unsigned m_Width = 0, m_Height = 0;
    size_t m_WordsPerRow = 0;
    size_t m_Marked = 0;
    bool m_HasEmpty = false;
    std::vector<uint64_t> m_Words;
};

class Font : public NamedObject
{
    ORVEX_DECLARE_OBJECT(Font, NamedObject, 128)
public:
    enum
    {
        kDynamicFont = -2,
        kUpperCase = 1,
        kLowerCase = 2,
    };
    static constexpr unsigned kMaxCacheTextureSize = 4096;

    Font(MemoryLabel label, ObjectCreationMode mode);
    ~Font() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnAfterLoad(int mode) override;
    void ResetDefaults() override;

    // Glyph queries ----------------------------------------------------------
    int CharacterToIndex(unsigned int codeUnit) const;
    void GetCharacterRenderInfo(unsigned int codeUnit, int size, unsigned style, Rectf& vert, Rectf& uv,
                                bool& flipped) const;
    // Font units, already multiplied by the kerning multiplier.
    float GetCharacterWidth(unsigned int codeUnit, int size = 0, unsigned style = 0) const;
    // What GetCharacterRenderInfo and GetCharacterWidth give, from one lookup.
    struct GlyphMetrics
    {
        Rectf vert;
        Rectf uv;
        float advance = 0;
        bool flipped = false;
    };
    GlyphMetrics GetGlyphMetrics(unsigned int codeUnit, int size, unsigned style) const;
    // Marks a present character used in this frame.
    bool HasCharacter(unsigned int codeUnit, int size = 0, unsigned style = 0);
    // The same with the frame number asked for already.
    bool HasCharacter(unsigned int codeUnit, int size, unsigned style, int frame);
    float GetSpaceWidth() const;
    float GetLineSpacing(int size = 0) const;
    float GetPixelScale() const;
    const KerningEntry* FindKerning(UInt16 first, UInt16 second) const;
    bool HasKerningValues() const { return !m_KerningValues.entries.empty(); }

    void AddCharacterToCache(const CharacterInfo& info);
    void CacheRects();

    // The dynamic cache ------------------------------------------------------
    bool CacheFontForText(const UInt16* codeUnits, int count, int size, unsigned style);
    bool ResetCachedTexture();
    // With leaveOutIfNoRoom a glyph that finds no room is added without
    // pixels (true) instead of failing (false).
    bool AddCharacterToTexture(unsigned int codeUnit, int size, unsigned style, bool leaveOutIfNoRoom = false);
    void AddCharacterInfo(const Rectf& uv, const Rectf& vert, float advance, unsigned int codeUnit, bool flipped,
                          int size, unsigned style);
    bool IsRectFree(const PackRect& rect) const;

    // Accessors --------------------------------------------------------------
    bool IsDynamic() const { return m_ConvertCase == kDynamicFont; }
    bool IsGridFont() const { return m_GridFont; }
    void SetGridFont(bool grid) { m_GridFont = grid; }
    int GetConvertCase() const { return m_ConvertCase; }
    void SetConvertCase(int convertCase) { m_ConvertCase = convertCase; }
    int GetAsciiStartOffset() const { return m_AsciiStartOffset; }
    void SetAsciiStartOffset(int offset) { m_AsciiStartOffset = offset; }
    int GetFontCountX() const { return m_FontCountX; }
    int GetFontCountY() const { return m_FontCountY; }
    void SetFontCount(int x, int y) { m_FontCountX = x, m_FontCountY = y; }
    float GetKerning() const { return m_Kerning; }
    void SetKerning(float kerning) { m_Kerning = kerning; }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
    int GetFontSize() const { return m_FontSize; }
    void SetFontSize(int size) { m_FontSize = size; }
    float GetAscent() const { return m_Ascent; }
    void SetAscent(float ascent) { m_Ascent = ascent; }
    unsigned GetDefaultStyle() const { return m_DefaultStyle; }
    void SetDefaultStyle(unsigned style) { m_DefaultStyle = style; }

    PPtr<Texture> GetTexture() const { return m_Texture; }
    void SetTexture(PPtr<Texture> texture) { m_Texture = texture; }
    PPtr<Orvex::Material> GetMaterial() const { return m_DefaultMaterial; }
    void SetMaterial(PPtr<Orvex::Material> material) { m_DefaultMaterial = material; }

    std::vector<CharacterInfo>& GetCharacterRects() { return m_CharacterRects; }
    std::vector<std::pair<int, float>>& GetPerCharacterKerning() { return m_PerCharacterKerning; }
    std::vector<KerningEntry>& GetKerningValues() { return m_KerningValues.entries; }
    std::vector<char>& GetFontData() { return m_FontData; }
    const std::vector<char>& GetFontData() const { return m_FontData; }
    std::vector<std::string>& GetFontNames() { return m_FontNames; }

    unsigned GetCacheTextureWidth() const { return m_CacheTextureWidth; }
    unsigned GetCacheTextureHeight() const { return m_CacheTextureHeight; }
    const std::vector<PackRect>& GetPackedRects() const { return m_PackedRects; }

    // Whatever the glyph backend keeps for this font (a face, for example).
    void* GetBackendData() const { return m_BackendData; }
    void SetBackendData(void* data) { m_BackendData = data; }

    struct CornerLess
    {
        bool operator()(const std::pair<int, int>& a, const std::pair<int, int>& b) const
        {
            const int sumA = a.first + a.second, sumB = b.first + b.second;
            return sumA != sumB ? sumA < sumB : a.first < b.first;
        }
    };
    // The corners in their order, in one sorted block: a cache that fills
    // inserts two and erases one for every glyph and walks them from its
    // cursor, which a block of pairs serves with a search and a short move
    // where a tree spent a node, a rebalancing and a pointer chase.
    class CornerSet
    {
    public:
        using value_type = std::pair<int, int>;
        using iterator = std::vector<value_type>::iterator;
        using const_iterator = std::vector<value_type>::const_iterator;

        CornerSet() = default;
        CornerSet(std::initializer_list<value_type> corners)
        {
            for (const value_type& corner : corners)
                insert(corner);
        }
        iterator begin() { return m_Corners.begin(); }
        iterator end() { return m_Corners.end(); }
        const_iterator begin() const { return m_Corners.begin(); }
        const_iterator end() const { return m_Corners.end(); }
        size_t size() const { return m_Corners.size(); }
        bool empty() const { return m_Corners.empty(); }
        void clear() { m_Corners.clear(); }
        // Where the corner is or now is, and whether it was new.
        std::pair<size_t, bool> insert(const value_type& corner)
        {
            const iterator at = std::lower_bound(m_Corners.begin(), m_Corners.end(), corner, CornerLess());
            const size_t index = static_cast<size_t>(at - m_Corners.begin());
            if (at != m_Corners.end() && !CornerLess()(corner, *at))
                return {index, false};
            m_Corners.insert(at, corner);
            return {index, true};
        }
        void erase(size_t index) { m_Corners.erase(m_Corners.begin() + static_cast<std::ptrdiff_t>(index)); }
        const value_type& operator[](size_t index) const { return m_Corners[index]; }

    private:
        std::vector<value_type> m_Corners;
    };
    const CornerSet& GetPackCorners() const { return m_PackCorners; }

private:
    // Normalises a request of a font that is not a grid font.
    void NormalizeSizeAndStyle(int& size, unsigned& style) const;
    const CharacterInfo* FindCharacter(unsigned index, int size, unsigned style) const;
    CharacterInfo* FindCharacter(unsigned index, int size, unsigned style);
    int GridCountX() const { return m_FontCountX > 0 ? m_FontCountX : 1; }
    int GridCountY() const { return m_FontCountY > 0 ? m_FontCountY : 1; }
    Texture2D* GetCacheTexture() const;
    // A glyph the backend rendered earlier, its rows without padding.
    struct RenderedGlyph
    {
        const uint8_t* bitmap = nullptr;
        int width = 0, height = 0;
        Rectf vert;
        float advance = 0;
    };
    // AddCharacterToTexture into the given cache texture, with the backend's
    // answer given, or asked for when `rendered` is null.
    bool AddGlyphToTexture(unsigned int codeUnit, int size, unsigned style, bool leaveOutIfNoRoom,
                           Texture2D* texture, const RenderedGlyph* rendered);
    void UploadAlpha8(Texture2D& texture, const uint8_t* pixels, int x, int y, int width, int height);
    // The place and the index of the corner it was found from.
    bool FindPackPlace(int width, int height, PackRect& found, size_t& corner);
    // The occupancy of the packed rectangles, rebuilt when the texture size
    // or the rectangles changed behind it.
    const PackOccupancy& Occupancy();
    // True, with each glyph marked used in the frame, when the text is all
    // ASCII at the default size and style and the font has every glyph;
    // false (perhaps with some marked) when it cannot tell so quickly.
    bool MarkUsedIfAllAsciiPresent(const UInt16* codeUnits, int count, int size, unsigned style, int frame);
    void CheckGridAtLoad();

    KerningTable m_KerningValues;
    std::vector<std::pair<int, float>> m_PerCharacterKerning;
    std::vector<std::pair<int, float>> m_CharacterAdvances;
    float m_Kerning = 1.0f;
    float m_LineSpacing = 0.1f;
    int m_AsciiStartOffset = 0;
    int m_FontCountX = 16;
    int m_FontCountY = 16;
    int m_FontSize = 0;
    int m_ConvertCase = 0;
    PPtr<Orvex::Material> m_DefaultMaterial;
    PPtr<Texture> m_Texture;
    bool m_GridFont = true;
    std::vector<CharacterInfo> m_CharacterRects;
    std::vector<CharacterInfo> m_OtherCharacters;
    std::array<CharacterInfo, 256> m_AsciiCharacters;
    std::vector<char> m_FontData;
    std::vector<std::string> m_FontNames;

    std::vector<PackRect> m_PackedRects;
    PackOccupancy m_PackOccupancy;
    CornerSet m_PackCorners;
    // The index of the corner the next search starts from.
    size_t m_PackCursor = 0;
    unsigned m_CacheTextureWidth = 256;
    unsigned m_CacheTextureHeight = 256;
    int m_GlyphGap = 1;
    // Glyphs (code unit, size, style) larger than the largest cache texture,
    // with their advances: reported once and never rendered again.
    std::map<std::array<unsigned, 3>, float> m_GlyphsTooLarge;
    // The glyphs of one frame were found not to fit the largest texture.
    bool m_CacheFullReported = false;
    unsigned m_DefaultStyle = 0;
    float m_Ascent = 0;

    DynamicFontBackend* m_Backend = nullptr;
    void* m_BackendData = nullptr;
};

// The player loop's frame counter, 0 without a time manager.
int GetFontFrameNumber();

// Every loaded TextMesh lays its text out again.
void RebuildAllTextMeshes();
