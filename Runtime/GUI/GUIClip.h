#pragma once
// The clip stack of one OnGUI call: nested regions (groups, scroll views,
// windows) each cut to its parent, the GUI matrix, and the conversions
// between absolute GUI pixels (origin top left, y down) and the top region's
// local coordinates. Every change of the top region moves the event's mouse
// position into local coordinates; on repaint it also loads the projection and
// the clip-texture matrix the GUI shaders clip with (no scissor test).
//
// Main thread only.

#include "math/Matrix4x4.h"
#include "math/Rect.h"
#include "math/Vector2.h"

#include <vector>

struct InputEvent;

struct GUIClipEntry
{
    Rectf physicalRect;
    Vector2f scrollOffset;
    Vector2f globalScrollOffset;
    Vector2f renderOffset;
};
static_assert(sizeof(GUIClipEntry) == 40);

class GUIClipState
{
public:
    void Begin(InputEvent& event);
    void End(int eventType);
    // After a script exception: forget the stack, apply nothing.
    void EndThroughException() { m_Stack.clear(); }
    void Push(InputEvent& event, const Rectf& screenRect, Vector2f scrollOffset, Vector2f renderOffset,
              bool resetOffset);
    void Pop(InputEvent& event);

    // A matrix without an inverse is refused whole: storing it while the old
    // inverse stays would make GetMatrix, Clip and Unclip disagree.
    void SetMatrix(InputEvent& event, const Matrix4x4f& matrix);
    const Matrix4x4f& GetMatrix() const { return m_Matrix; }

    Vector2f Clip(Vector2f absolute) const;
    Vector2f Unclip(Vector2f local) const;
    Rectf Unclip(const Rectf& local) const;

    Vector2f GetAbsoluteMousePosition() const { return m_AbsoluteMousePosition; }
    const Rectf& GetVisibleRect() const { return m_VisibleRect; }
    bool GetEnabled() const { return m_Enabled; }
    size_t GetDepth() const { return m_Stack.size(); }
    const GUIClipEntry* GetTop() const { return m_Stack.empty() ? nullptr : &m_Stack.back(); }

    // Sets the device's clip-texture matrix so that rect's edges fall on the
    // boundary of the clip texture's opaque interior. An empty, negative or
    // non-finite extent maps onto the transparent border: nothing shows.
    void SetGUIClipRect(const Rectf& rect);
    const Rectf& GetGUIClipRect() const { return m_GUIClipRect; }

private:
    void Apply(InputEvent& event);
    void LoadDrawingState(const GUIClipEntry& top);

    std::vector<GUIClipEntry> m_Stack;
    Matrix4x4f m_Matrix;
    Matrix4x4f m_InverseMatrix;
    Vector2f m_AbsoluteMousePosition;
    Vector2f m_PreviousAbsoluteMousePosition;
    Rectf m_VisibleRect;
    Rectf m_GUIClipRect;
    bool m_Enabled = false;
};

GUIClipState& GetGUIClipState();

// The matrix that maps rect onto the clip texture's interior (1/16 to 15/16);
// degenerate extents map onto its border.
Matrix4x4f CalculateGUIClipTextureMatrix(const Rectf& rect);
