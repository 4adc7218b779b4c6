#pragma once
// The immediate-mode GUI's text layout cache. GUI code draws and measures the
// same strings every frame, several times a frame: each distinct (text, font,
// alignment, wrap width, tab size, size, style) is laid out once into a mesh
// of glyph quads, its cursor positions and its extents, and kept until it
// goes unused for kUnusedFrames frames.
//
// Main thread only.

#include <memory>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GUI/Utf16String.h"
#include "math/Rect.h"
#include "math/Vector2.h"

class Font;
class Mesh;
struct ChannelBinding;

class TextMeshGenerator2
{
public:
    // An alignment of 9 matches any cached one (a new generator takes 0).
    static constexpr int kAnyAlignment = 9;
    // Longer texts are laid out up to this many code units: (n + 1) x 4
    // vertices must fit 16-bit indices.
    static constexpr int kMaxCodeUnits = 16382;
    static constexpr int kUnusedFrames = 6;

    // The cached generator for the key, laid out on first request. A null
    // font is the built-in "Arial.ttf"; null when that is missing too.
    static TextMeshGenerator2* Get(const Utf16String& text, Font* font, int alignment, float wrapWidth,
                                   float tabSize, int size, int style);
    // Drops generators unused for unusedFrames frames or more.
    static void GarbageCollect(int unusedFrames = kUnusedFrames);
    // Drops every generator (font cache resets, level loads, shutdown).
    static void Flush();
    static size_t GetCacheSize();

    ~TextMeshGenerator2();
    TextMeshGenerator2(const TextMeshGenerator2&) = delete;
    TextMeshGenerator2& operator=(const TextMeshGenerator2&) = delete;

    // Where the layout's anchor goes for a rect.
    Vector2f GetTextOffset(const Rectf& rect) const;
    Vector2f GetCursorPosition(const Rectf& rect, int index) const;
    int GetCursorIndexAtPosition(const Rectf& rect, Vector2f point) const;
    // Draws the mesh with the current pass and marks the generator used.
    void Render(const ChannelBinding& binding);

    const Rectf& GetExtents() const { return m_Extents; }
    Vector2f GetSize() const { return Vector2f(m_Extents.width, m_Extents.height); }
    const std::vector<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }
    Font* GetFont() const;
    // Null once the mesh object is gone.
    Mesh* GetMesh() const;
    int GetLastUsedFrame() const { return m_LastUsedFrame; }

private:
    TextMeshGenerator2(const Utf16String& text, Font& font, int alignment, float wrapWidth, float tabSize, int size,
                       int style);
    bool Matches(const Utf16String& text, const Font& font, int alignment, float wrapWidth, float tabSize, int size,
                 int style) const;
    void Generate();

    float m_WrapWidth;
    int m_Alignment;
    float m_TabSize;
    PPtr<Font> m_Font;
    int m_Size;
    int m_Style;
    Rectf m_Extents;
    Utf16String m_Text;
    Mesh* m_Mesh = nullptr;
    int m_MeshID = 0;
    std::vector<Vector2f> m_CursorPositions;
    int m_LastUsedFrame = 0;
    // The hash of the key without the alignment, under which the cache indexes it.
    size_t m_Key = 0;
};
