/*
 * Lays text out into a mesh with four vertices per UTF-16 code unit and keeps the results in a
 * shared cache. Get finds a generator by its key or builds one, and Generate fills mesh, extents
 * and cursor positions in a single pass. Lines are aligned around x = 0 as they close, so
 * GetTextOffset alone places the text in a rect, for the cursor queries too. Get and Render stamp
 * the frame number by which GarbageCollect picks what to delete; a pointer from Get lasts until
 * then or until Flush.
 */
#include "Runtime/GUI/TextMeshGenerator2.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/ResourceManager.h"

namespace
{
// The generators in the order they were made, and an index by the hash of
// every key but the alignment (which a request may leave open), each bucket
// in that same order: the first match in a bucket is the first in the cache.
struct GeneratorCache
{
    std::vector<std::unique_ptr<TextMeshGenerator2>> all;
    std::unordered_map<size_t, std::vector<TextMeshGenerator2*>> byKey;
};

GeneratorCache& Cache()
{
    static GeneratorCache s_Cache;
    return s_Cache;
}

size_t HashKey(const Utf16String& text, const Font& font, float wrapWidth, float tabSize, int size, int style)
{
    // FNV-1a over the key's bytes; -0 and 0 compare equal, so they hash alike.
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](const void* data, size_t bytes) {
        for (size_t i = 0; i < bytes; ++i)
        {
            hash ^= static_cast<const unsigned char*>(data)[i];
            hash *= 1099511628211ull;
        }
    };
    const int id = font.GetInstanceID();
    const float wrap = wrapWidth + 0.0f, tab = tabSize + 0.0f;
    mix(&id, sizeof(id));
    mix(&wrap, sizeof(wrap));
    mix(&tab, sizeof(tab));
    mix(&size, sizeof(size));
    mix(&style, sizeof(style));
    if (text.GetLength() > 0)
        mix(text.GetText(), static_cast<size_t>(text.GetLength()) * sizeof(uint16_t));
    return static_cast<size_t>(hash);
}

Font* BuiltinFont()
{
    static PPtr<Font> s_BuiltinFont;
    Font* font = s_BuiltinFont.Get();
    if (!font)
    {
        font = GetBuiltinResource<Font>("Arial.ttf");
        s_BuiltinFont = PPtr<Font>(font);
    }
    return font;
}

float Snap(float v)
{
    return std::floor(v + 0.5f);
}

enum HorizontalClass
{
    kLeft,
    kCentre,
    kRight
};

HorizontalClass HorizontalClassOf(int alignment)
{
    // The second modulo keeps negative alignments in range: 4 gives 1 (centre) and -1 gives 2
    // (right).
    return static_cast<HorizontalClass>(((alignment % 3) + 3) % 3);
}

struct GlyphVertex
{
    Vector3f position;
    Vector2f uv;
};

// The laid-out quads and cursor positions while a text is generated.
struct Layout
{
    std::vector<GlyphVertex> vertices;
    std::vector<Vector2f>& cursors;
    HorizontalClass horizontal;

    void Move(int first, int last, Vector2f by)
    {
        for (int i = first; i <= last; ++i)
        {
            cursors[i] += by;
            for (int v = 0; v < 4; ++v)
            {
                vertices[i * 4 + v].position.x += by.x;
                vertices[i * 4 + v].position.y += by.y;
            }
        }
    }
    void Align(int first, int last, float width)
    {
        // Lines are laid out from x = 0, then shifted left by their width or half of it, which
        // leaves x = 0 as their right edge or centre.
        if (horizontal == kRight)
            Move(first, last, Vector2f(-width, 0));
        else if (horizontal == kCentre)
            Move(first, last, Vector2f(Snap(-0.5f * width), 0));
    }
    void Degenerate(int i, float x, float y)
    {
        // Collapses the quad to a point. Spaces, tabs and line ends keep their four vertices so
        // that code unit i is always found at vertex i * 4.
        for (int v = 0; v < 4; ++v)
            vertices[i * 4 + v] = {Vector3f(x, y, 0), Vector2f()};
    }
};
} // namespace

TextMeshGenerator2* TextMeshGenerator2::Get(const Utf16String& text, Font* font, int alignment, float wrapWidth,
                                            float tabSize, int size, int style)
{
    if (!font)
        font = BuiltinFont();
    if (!font)
        return nullptr;
    // NaN never equals itself: such a key would miss the cache every time.
    if (std::isnan(wrapWidth))
        wrapWidth = 0;
    if (std::isnan(tabSize))
        tabSize = 0;
    bool askedForOverrides = false;
    if (!font->IsDynamic())
    {
        // Zeroed before hashing, so a text in a non-dynamic font shares one generator whatever
        // size and style are asked for. The warning waits until the lookup has missed, so a cached
        // text does not repeat it on every draw.
        askedForOverrides = size != 0 || style != 0;
        size = 0;
        style = 0;
    }
    const size_t key = HashKey(text, *font, wrapWidth, tabSize, size, style);
    if (auto bucket = Cache().byKey.find(key); bucket != Cache().byKey.end())
    {
        for (TextMeshGenerator2* generator : bucket->second)
        {
            if (generator->Matches(text, *font, alignment, wrapWidth, tabSize, size, style))
            {
                generator->m_LastUsedFrame = GetFontFrameNumber();
                return generator;
            }
        }
    }
    if (askedForOverrides)
        WarningString("Font size and style overrides are only supported for dynamic fonts.");
    // An open alignment accepts any cached one and becomes 0 only when the text has to be built.
    auto* generator = new TextMeshGenerator2(text, *font, alignment == kAnyAlignment ? 0 : alignment, wrapWidth,
                                             tabSize, size, style);
    // Laid out before it joins the cache: a font that resets its glyph cache
    // while the text is prepared flushes every cached generator.
    generator->Generate();
    generator->m_Key = key;
    Cache().all.emplace_back(generator);
    Cache().byKey[key].push_back(generator);
    return generator;
}

TextMeshGenerator2::TextMeshGenerator2(const Utf16String& text, Font& font, int alignment, float wrapWidth,
                                       float tabSize, int size, int style)
    : m_WrapWidth(wrapWidth), m_Alignment(alignment), m_TabSize(tabSize), m_Font(&font), m_Size(size),
      m_Style(style), m_Text(text)
{
}

TextMeshGenerator2::~TextMeshGenerator2()
{
    // The mesh may already be gone with every other object at shutdown.
    if (Object* mesh = m_Mesh ? Object::InstanceIDToLoadedObject(m_MeshID) : nullptr)
        DeleteObject(mesh);
}

Mesh* TextMeshGenerator2::GetMesh() const
{
    // The raw pointer may outlive the mesh, so the instance ID must still lead to the same object
    // before it is handed out.
    return m_Mesh && Object::InstanceIDToLoadedObject(m_MeshID) == m_Mesh ? m_Mesh : nullptr;
}

bool TextMeshGenerator2::Matches(const Utf16String& text, const Font& font, int alignment, float wrapWidth,
                                 float tabSize, int size, int style) const
{
    return m_Font.GetInstanceID() == font.GetInstanceID() && (alignment == kAnyAlignment || alignment == m_Alignment) &&
           m_WrapWidth == wrapWidth && m_TabSize == tabSize && m_Size == size && m_Style == style && m_Text == text;
}

Font* TextMeshGenerator2::GetFont() const
{
    return m_Font.Get();
}

void TextMeshGenerator2::Generate()
{
    Font& font = *m_Font;
    const int n = std::min(m_Text.GetLength(), kMaxCodeUnits);
    const uint16_t* text = m_Text.GetText();
    font.CacheFontForText(text, n, m_Size, static_cast<unsigned>(m_Style));

    // One position more than there are code units: the last is the cursor after the text.
    m_CursorPositions.assign(static_cast<size_t>(n) + 1, Vector2f());
    Layout layout{std::vector<GlyphVertex>((static_cast<size_t>(n) + 1) * 4), m_CursorPositions,
                  HorizontalClassOf(m_Alignment)};
    std::vector<UInt16> indices;
    indices.reserve(static_cast<size_t>(n) * 6);

    const float h = Snap(font.GetLineSpacing(m_Size));
    const bool wrapping = m_WrapWidth != 0.0f;
    // A tab size of 0 or less (or NaN) would divide by nothing: tabs then
    // move nowhere.
    const bool tabsUsable = m_TabSize > 0.0f && std::isfinite(m_TabSize);
    float x = 0, y = 0;
    // State of the open line: lineStart is its first code unit and lastBreak the one after its
    // latest break, or lineStart if it has none. breakX is where the line ends if broken there,
    // wordStartX where the current word begins. lineWidth leaves out trailing spaces, which wait
    // in pendingSpace until a glyph follows.
    int lineStart = 0, lastBreak = 0;
    float lineWidth = 0, maxWidth = 0, pendingSpace = 0, wordWidth = 0, breakX = 0, wordStartX = 0;

    // Runs one step past the text, so the last line is closed by the same code as a line feed, and
    // an empty text still gets one line of height h.
    for (int i = 0; i <= n; ++i)
    {
        m_CursorPositions[i] = Vector2f(x, y);
        const uint16_t c = i < n ? text[i] : 0;
        if (i == n || c == '\n')
        {
            layout.Degenerate(i, x, y);
            layout.Align(lineStart, i, lineWidth);
            maxWidth = std::max(maxWidth, lineWidth);
            y += h;
            x = 0;
            pendingSpace = 0;
            lineWidth = 0;
            lineStart = lastBreak = i + 1;
            continue;
        }
        if (c == ' ')
        {
            layout.Degenerate(i, x, y);
            // Only the first of a run of spaces sets breakX, so a line broken here ends before the
            // whole run.
            if (pendingSpace == 0)
                breakX = x;
            const float a = font.GetCharacterWidth(' ', m_Size, static_cast<unsigned>(m_Style));
            x += a;
            pendingSpace += a;
            wordStartX = x;
            wordWidth = 0;
            lastBreak = i + 1;
            continue;
        }
        if (c == '\t')
        {
            if (pendingSpace == 0)
                breakX = x;
            // The next stop strictly beyond x: with a tab size of 40, x = 55 goes to 80 and x = 80
            // to 120.
            const float stop = tabsUsable ? (std::floor(x / m_TabSize) + 1) * m_TabSize : x;
            if (wrapping && stop > m_WrapWidth)
            {
                layout.Align(lineStart, i - 1, lineWidth);
                maxWidth = std::max(maxWidth, lineWidth);
                x = lineWidth = m_TabSize;
                y += h;
                lineStart = i + 1;
            }
            else
                x = lineWidth = stop;
            layout.Degenerate(i, x, y);
            pendingSpace = 0;
            wordWidth = 0;
            wordStartX = x;
            lastBreak = i + 1;
            continue;
        }

        Rectf vert, uv;
        bool flipped = false;
        font.GetCharacterRenderInfo(c, m_Size, static_cast<unsigned>(m_Style), vert, uv, flipped);
        const float advance = Snap(font.GetCharacterWidth(c, m_Size, static_cast<unsigned>(m_Style)));
        vert = Rectf(Snap(vert.x), Snap(vert.y), Snap(vert.width), Snap(vert.height));
        if (font.HasKerningValues() && i > 0)
        {
            if (const KerningEntry* kerning = font.FindKerning(text[i - 1], c))
            {
                // Kerning is given at the font's own size and scaled to the requested one: -1.5 in
                // a font of size 16 becomes -3 at size 32. Size 0 takes it unscaled.
                float k = kerning->second;
                if (m_Size != 0 && font.GetFontSize() != 0)
                    k = Snap(static_cast<float>(m_Size) * k / static_cast<float>(font.GetFontSize()));
                x += k;
            }
        }
        GlyphVertex* quad = &layout.vertices[static_cast<size_t>(i) * 4];
        const float left = x + vert.x, right = x + vert.x + vert.width;
        // Line positions grow downwards while the glyph rect's y grows upwards, hence the
        // subtraction.
        const float top = y - vert.y, bottom = y - vert.y - vert.height;
        quad[0] = {Vector3f(left, top, 0), Vector2f(uv.x, uv.y + uv.height)};
        quad[1] = {Vector3f(right, top, 0), Vector2f(uv.x + uv.width, uv.y + uv.height)};
        quad[2] = {Vector3f(right, bottom, 0), Vector2f(uv.x + uv.width, uv.y)};
        quad[3] = {Vector3f(left, bottom, 0), Vector2f(uv.x, uv.y)};
        // Swapping two opposite corners transposes the image, for a glyph stored turned in the
        // font texture.
        if (flipped)
            std::swap(quad[0].uv, quad[2].uv);
        const UInt16 v = static_cast<UInt16>(i * 4);
        for (UInt16 index : {UInt16(v + 1), UInt16(v + 2), v, UInt16(v + 2), UInt16(v + 3), v})
            indices.push_back(index);

        if (wrapping && x + advance > m_WrapWidth)
        {
            // No break since the line began: the word itself is split, and the glyph at i starts
            // the next line.
            if (lastBreak == lineStart)
            {
                wordWidth = 0;
                lastBreak = i;
                breakX = wordStartX = x;
            }
            // The line up to the break is aligned, then the word after it, including the quad just
            // written, moves to the start of the next line. With a wrap width of 50 and every
            // advance 10, "abc defg" overflows at e: breakX is 30, wordStartX 40 and x 50, so d
            // and e move left by 40 and down by h, the first line is 30 wide and x goes on from
            // 10.
            layout.Align(lineStart, lastBreak - 1, breakX);
            layout.Move(lastBreak, i, Vector2f(-wordStartX, h));
            // The finished line ends at breakX: the word that moved and the
            // trailing spaces are not part of its width.
            maxWidth = std::max(maxWidth, breakX);
            x -= wordStartX;
            y += h;
            lineStart = lastBreak;
            lineWidth = wordWidth;
            wordStartX = 0;
            pendingSpace = 0;
        }
        x += advance;
        wordWidth += advance;
        lineWidth += pendingSpace + advance;
        pendingSpace = 0;
    }

    const float width = Snap(maxWidth);
    // The extents' x is where the widest line begins for each alignment; y has grown by h per line
    // and is the full height.
    const float anchorX[] = {0.0f, -Snap(0.5f * maxWidth), -width};
    m_Extents = Rectf(anchorX[layout.horizontal], 0, width, y);

    if (!m_Mesh)
    {
        m_Mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Mesh->ResetDefaults();
        m_Mesh->OnAfterLoad(kAfterLoadCreatedInCode);
        m_Mesh->SetObjectFlags(13);
        m_MeshID = m_Mesh->GetInstanceID();
    }
    const UInt32 channels = kShaderChannelMaskVertex | kShaderChannelMaskTexCoord0;
    const size_t vertexCount = layout.vertices.size();
    m_Mesh->Clear(true);
    m_Mesh->ResizeVertices(static_cast<UInt32>(vertexCount), channels);
    std::vector<Vector3f> positions(vertexCount);
    std::vector<Vector2f> uvs(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i)
        positions[i] = layout.vertices[i].position, uvs[i] = layout.vertices[i].uv;
    m_Mesh->SetVertices(positions.data(), vertexCount);
    m_Mesh->SetUv(0, uvs.data(), vertexCount);
    m_Mesh->SetSubMeshCount(1);
    m_Mesh->SetSubMeshTriangles(indices.data(), indices.size(), 0, kTrianglesIndices16);
    m_Mesh->RecalculateBounds();
    m_Mesh->SetChannelsDirty(channels, true);
}

Vector2f TextMeshGenerator2::GetTextOffset(const Rectf& r) const
{
    // Alignments 0 to 8 read as a grid: the remainder by 3 picks left, centre or right, the
    // quotient top, middle or bottom, so 5 is middle right. Other values get no offset, not even
    // the rect's origin.
    if (m_Alignment < 0 || m_Alignment > 8)
        return Vector2f();
    const float height = m_Extents.height;
    float x = 0, y = 0;
    switch (m_Alignment % 3)
    {
    case 0: x = Snap(r.x); break;
    case 1: x = m_Alignment == 7 ? Snap((r.x + r.x + r.width) / 2) : Snap(r.x + r.width / 2); break;
    default: x = Snap(r.x + r.width); break;
    }
    switch (m_Alignment / 3)
    {
    case 0: y = Snap(r.y); break;
    // Text taller than the rect sticks out equally above and below: a height of 40 in a rect of 30
    // at y = 0 starts at -5.
    case 1: y = Snap((r.y + r.y + r.height - height) / 2); break;
    default: y = Snap(r.y + r.height - height); break;
    }
    return Vector2f(x, y);
}

Vector2f TextMeshGenerator2::GetCursorPosition(const Rectf& rect, int index) const
{
    const int last = static_cast<int>(m_CursorPositions.size()) - 1;
    // Indices past the end give the cursor after the last laid-out unit, which for a text cut at
    // kMaxCodeUnits comes before its real end.
    index = std::clamp(index, 0, std::min(m_Text.GetLength(), last));
    return GetTextOffset(rect) + m_CursorPositions[static_cast<size_t>(index)];
}

int TextMeshGenerator2::GetCursorIndexAtPosition(const Rectf& rect, Vector2f point) const
{
    const Vector2f p = point - GetTextOffset(rect);
    const Font* font = m_Font.Get();
    const float lh = font ? Snap(font->GetLineSpacing(m_Size)) : 0.0f;
    const int count = static_cast<int>(m_CursorPositions.size());
    int low = 0, high = count - 1;
    // The binary search relies on cursors being stored in reading order, line by line and by x
    // within a line. A line takes the points from its y up to, but not including, y + lh.
    while (low <= high)
    {
        const int m = (low + high) / 2;
        const Vector2f mid = m_CursorPositions[m];
        if (mid.y <= p.y - lh)
        {
            low = m + 1;
            continue;
        }
        if (p.y < mid.y)
        {
            high = m - 1;
            continue;
        }
        // A cursor takes the points up to halfway to each neighbour on its line: with cursors at
        // 0, 10 and 20, x = 14 gives the middle one and 16 the last. A neighbour on another line
        // is put 10000 units out, so that a point a little beyond a line's end still gives that
        // line's last cursor.
        const Vector2f after = m_CursorPositions[m + 1 < count ? m + 1 : m];
        const float nextX = after.y == mid.y ? after.x : 10000.0f;
        if (p.x > (mid.x + nextX) / 2)
        {
            low = m + 1;
            continue;
        }
        const Vector2f before = m_CursorPositions[m > 0 ? m - 1 : m];
        const float previousX = before.y == mid.y ? before.x : -10000.0f;
        if (p.x < (mid.x + previousX) / 2)
        {
            high = m - 1;
            continue;
        }
        return m;
    }
    // A point above all lines leaves high at -1 and gives 0; one below them all gives the last
    // cursor.
    return high < 0 ? 0 : high;
}

void TextMeshGenerator2::Render(const ChannelBinding& binding)
{
    m_LastUsedFrame = GetFontFrameNumber();
    Mesh* mesh = GetMesh();
    if (!mesh || mesh->GetSubMeshCount() == 0)
        return;
    uint32_t missing = 0;
    VBO* vbo = mesh->GetSharedVBO(binding.sourceMask, missing);
    if (!vbo)
        return;
    const SubMesh& subMesh = mesh->GetSubMesh(0);
    vbo->DrawVBO(binding, subMesh.firstByte, subMesh.indexCount, subMesh.isTriStrip != 0, subMesh.triangleCount,
                 subMesh.firstVertex, subMesh.vertexCount, missing, mesh->GetAvailableChannels(), 0);
}

void TextMeshGenerator2::GarbageCollect(int unusedFrames)
{
    GeneratorCache& cache = Cache();
    const int frame = GetFontFrameNumber();
    std::erase_if(cache.all, [&](const std::unique_ptr<TextMeshGenerator2>& generator) {
        // With unusedFrames 2 at frame 10, a generator last used in frame 9 stays and one from
        // frame 8 goes.
        if (frame - generator->m_LastUsedFrame < unusedFrames)
            return false;
        // Taken out of the index first, since byKey holds bare pointers and erase_if destroys the
        // generator once this returns true. The stored m_Key finds the bucket without hashing the
        // text again.
        auto bucket = cache.byKey.find(generator->m_Key);
        if (bucket != cache.byKey.end())
        {
            std::erase(bucket->second, generator.get());
            if (bucket->second.empty())
                cache.byKey.erase(bucket);
        }
        return true;
    });
}

void TextMeshGenerator2::Flush()
{
    // Emptied before the generators go, so that nothing finds one mid-way.
    GeneratorCache& cache = Cache();
    cache.byKey.clear();
    std::vector<std::unique_ptr<TextMeshGenerator2>> dropped;
    dropped.swap(cache.all);
}

size_t TextMeshGenerator2::GetCacheSize()
{
    return Cache().all.size();
}
