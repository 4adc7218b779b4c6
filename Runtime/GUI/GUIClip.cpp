/*
 * Keeps a stack of nested GUI clip regions and expresses the mouse and the drawing state in the
 * coordinates of the top one. Begin stores the absolute mouse positions and pushes a root region;
 * Push, Pop and SetMatrix then change the stack or matrix and finish in Apply. Apply starts from
 * the stored absolute positions each time, so nested changes never build on an already converted
 * mouse position. On repaint events it also loads the projection and the clip texture matrix into
 * the device. End closes the sequence by removing an entry.
 */
#include "Runtime/GUI/GUIClip.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Runtime/GUI/InputEvent.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
constexpr float kRootOffset = 10000.0f;
constexpr float kRootSize = 40000.0f;
constexpr float kClipInterior = 0.875f;
constexpr float kClipBorder = 0.0625f;

// The right and bottom edges are outside, so two regions that share an edge never both contain a
// point.
bool Contains(const Rectf& rect, Vector2f p)
{
    return p.x >= rect.x && p.x < rect.x + rect.width && p.y >= rect.y && p.y < rect.y + rect.height;
}

// Whole pixels, rounding half up; stays a float so huge or NaN values never
// meet an integer conversion.
float SnapToPixel(float v)
{
    return std::floor(v + 0.5f);
}

Vector2f ToVector2(const Vector3f& v)
{
    return Vector2f(v.x, v.y);
}
} // namespace

// Undoes the GUI matrix, with the perspective divide, then takes off the top region's origin and
// scroll. An empty stack gives (0, 0).
Vector2f GUIClipState::Clip(Vector2f absolute) const
{
    if (m_Stack.empty())
        return Vector2f();
    const GUIClipEntry& top = m_Stack.back();
    Vector3f q;
    m_InverseMatrix.PerspectiveMultiplyPoint3(Vector3f(absolute.x, absolute.y, 0.0f), q);
    return Vector2f(q.x - top.physicalRect.x - top.scrollOffset.x, q.y - top.physicalRect.y - top.scrollOffset.y);
}

Vector2f GUIClipState::Unclip(Vector2f local) const
{
    if (m_Stack.empty())
        return Vector2f();
    const GUIClipEntry& top = m_Stack.back();
    const Vector3f q = m_Matrix.MultiplyPoint3(Vector3f(local.x, local.y, 0.0f));
    return Vector2f(q.x + top.physicalRect.x + top.scrollOffset.x, q.y + top.physicalRect.y + top.scrollOffset.y);
}

// Only shifts the rectangle by origin and scroll; m_Matrix is not applied and the size stays the
// same.
Rectf GUIClipState::Unclip(const Rectf& local) const
{
    if (m_Stack.empty())
        return Rectf();
    const GUIClipEntry& top = m_Stack.back();
    return Rectf(local.x + top.physicalRect.x + top.scrollOffset.x, local.y + top.physicalRect.y + top.scrollOffset.y,
                 local.width, local.height);
}

void GUIClipState::Begin(InputEvent& event)
{
    // The event must still hold absolute coordinates here, because Apply overwrites its position
    // and delta with local ones.
    m_AbsoluteMousePosition = event.mousePosition;
    m_PreviousAbsoluteMousePosition = event.mousePosition - event.delta;
    m_Stack.clear();
    m_Matrix = Matrix4x4f::identity;
    m_InverseMatrix = Matrix4x4f::identity;
    // The root's origin and scroll cancel out, so absolute and local coordinates agree: 50 -
    // (-10000) - 10000 = 50. Its size leaves plenty of room on every side.
    m_Stack.push_back({Rectf(-kRootOffset, -kRootOffset, kRootSize, kRootSize), Vector2f(kRootOffset, kRootOffset),
                       Vector2f(), Vector2f()});
    Apply(event);
}

void GUIClipState::Push(InputEvent& event, const Rectf& screenRect, Vector2f scrollOffset, Vector2f renderOffset,
                        bool resetOffset)
{
    if (m_Stack.empty())
    {
        ErrorString("GUIClip pushing empty stack not allowed.");
        return;
    }
    // A copy, not a reference: push_back below may move the stack's storage.
    const GUIClipEntry parent = m_Stack.back();
    const Rectf& outer = parent.physicalRect;
    Vector2f scroll = scrollOffset;

    float x = screenRect.x + outer.x + parent.scrollOffset.x;
    // A region starting left of its parent is cut at the parent's edge, and the cut part goes into
    // the scroll so that the content stays in place. With the parent at 0, a region at x = -30
    // gets x = 0 and scroll -30.
    if (outer.x > x)
    {
        scroll.x += x - outer.x;
        x = outer.x;
    }
    float y = screenRect.y + outer.y + parent.scrollOffset.y;
    if (outer.y > y)
    {
        scroll.y += y - outer.y;
        y = outer.y;
    }
    const float right =
        std::min(outer.x + screenRect.x + screenRect.width + parent.scrollOffset.x, outer.x + outer.width);
    const float bottom =
        std::min(outer.y + screenRect.y + screenRect.height + parent.scrollOffset.y, outer.y + outer.height);

    GUIClipEntry entry;
    // A region wholly outside its parent ends up with size 0, never negative. With a parent from 0
    // to 100 and a child from 150 to 200, right is 100 and the width is 150 - 150 = 0.
    entry.physicalRect = Rectf(x, y, std::max(x, right) - x, std::max(y, bottom) - y);
    entry.scrollOffset = scroll;
    entry.globalScrollOffset = parent.globalScrollOffset + scroll;
    // A reset makes the region's own start the new drawing origin; otherwise the parent's is
    // inherited. LoadDrawingState subtracts it from the region's position.
    entry.renderOffset = resetOffset ? scroll + Vector2f(x, y) + renderOffset : parent.renderOffset;
    m_Stack.push_back(entry);
    Apply(event);
}

void GUIClipState::Pop(InputEvent& event)
{
    // The root pushed by Begin cannot be popped here; End removes it.
    if (m_Stack.size() <= 1)
    {
        ErrorString("Invalid GUIClip stack popping");
        return;
    }
    m_Stack.pop_back();
    Apply(event);
}

void GUIClipState::End(int eventType)
{
    // Ignored and used events may leave the stack unbalanced without an error being reported.
    const bool silent = eventType == InputEvent::kIgnore || eventType == InputEvent::kUsed;
    if (m_Stack.empty())
    {
        if (!silent)
            ErrorString("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced "
                        "(type:" +
                        std::to_string(eventType) + ")");
        return;
    }
    if (m_Stack.size() > 1 && !silent)
        ErrorString("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced "
                    "(type:" +
                    std::to_string(eventType) + ")");
    // Removes a single entry even when several are left; the next Begin clears the rest.
    m_Stack.pop_back();
}

void GUIClipState::SetMatrix(InputEvent& event, const Matrix4x4f& matrix)
{
    // Inverted into a local first, so that a singular matrix leaves both stored matrices as they
    // were and still matching.
    Matrix4x4f inverse;
    if (!InvertMatrix4x4(matrix, inverse))
    {
        ErrorString("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you "
                    "scale by 0 on Z-axis?");
        return;
    }
    m_Matrix = matrix;
    m_InverseMatrix = inverse;
    Apply(event);
}

void GUIClipState::Apply(InputEvent& event)
{
    if (m_Stack.empty())
        return;
    const GUIClipEntry& top = m_Stack.back();
    event.mousePosition = Clip(m_AbsoluteMousePosition);
    Vector3f mouse;
    m_InverseMatrix.PerspectiveMultiplyPoint3(Vector3f(m_AbsoluteMousePosition.x, m_AbsoluteMousePosition.y, 0.0f),
                                              mouse);
    // physicalRect is in the space before the GUI matrix, so the mouse is tested with the matrix
    // undone but without subtracting origin or scroll.
    m_Enabled = Contains(top.physicalRect, ToVector2(mouse));
    // Type 6 (scroll wheel) keeps its delta: it is not a pointer movement.
    if (event.type != 6)
        event.delta = event.mousePosition - Clip(m_PreviousAbsoluteMousePosition);
    // The visible part in local coordinates: a region cut by 30 on the left has scroll -30, so its
    // visible part starts at x = 30.
    m_VisibleRect = Rectf(-top.scrollOffset.x, -top.scrollOffset.y, top.physicalRect.width, top.physicalRect.height);
    if (event.type == InputEvent::kRepaint)
        LoadDrawingState(top);
}

void GUIClipState::LoadDrawingState(const GUIClipEntry& top)
{
    if (!IsScreenManager())
        return;
    const float screenWidth = static_cast<float>(GetScreenManager().GetWidth());
    const float screenHeight = static_cast<float>(GetScreenManager().GetHeight());
    // A screen without area would make the orthographic projection divide by zero.
    if (screenWidth <= 0.0f || screenHeight <= 0.0f)
        return;

    // A local point p lands on the screen at M (p + origin + scroll), with the
    // origin snapped to whole pixels. Built as one product so that an empty
    // region still gives a finite projection.
    const float x0 = SnapToPixel(top.physicalRect.x - top.renderOffset.x);
    const float y0 = SnapToPixel(top.physicalRect.y - top.renderOffset.y);
    // Bottom is the screen height and top is 0, so y grows downwards as in GUI coordinates.
    Matrix4x4f projection = Matrix4x4f::MakeOrthographic(0.0f, screenWidth, screenHeight, 0.0f, -1.0f, 100.0f);
    projection *= m_Matrix;
    // Multiplied in last, so it acts on a point first: origin and scroll are added before the GUI
    // matrix applies.
    projection.Translate(Vector3f(x0 + top.scrollOffset.x, y0 + top.scrollOffset.y, 0.0f));

    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    device.SetViewport(0, 0, static_cast<int>(screenWidth), static_cast<int>(screenHeight));
    SetGUIClipRect(m_VisibleRect);
    device.SetProjectionMatrix(projection, true);
    // The whole mapping is in the projection, so the view has to be neutral.
    device.SetViewMatrix(Matrix4x4f::identity);
}

// Maps the rectangle to the range 0.0625 to 0.9375 on each axis, leaving a border outside it. For
// x = 100 and width 200 the scale is 0.004375 and the offset -0.375, so 100 gives 0.0625 and 300
// gives 0.9375.
Matrix4x4f CalculateGUIClipTextureMatrix(const Rectf& rect)
{
    Matrix4x4f m;
    const float extent[2] = {rect.width, rect.height};
    const float origin[2] = {rect.x, rect.y};
    for (int axis = 0; axis < 2; ++axis)
    {
        const float scale = kClipInterior / extent[axis];
        // Width 0 would give infinity and then NaN; negative ones flip the
        // texture. Texture coordinate 0 samples the transparent border.
        const bool usable = extent[axis] > 0.0f && std::isfinite(extent[axis]) && std::isfinite(scale) &&
                            std::isfinite(origin[axis]);
        if (!usable)
        {
            m.Get(axis, axis) = 0.0f;
            m.Get(axis, 3) = 0.0f;
            continue;
        }
        m.Get(axis, axis) = scale;
        m.Get(axis, 3) = kClipBorder - origin[axis] * scale;
    }
    // The input z is dropped and a constant 1 takes its place.
    m.Get(2, 2) = 0.0f;
    m.Get(2, 3) = 1.0f;
    return m;
}

void GUIClipState::SetGUIClipRect(const Rectf& rect)
{
    // Stored before the device check, so the rectangle is kept even when there is no device.
    m_GUIClipRect = rect;
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    device.GetBuiltinParamValues().SetMatrixParam(kShaderStoredMatGUIClipTexture, CalculateGUIClipTextureMatrix(rect));
    // The texture stages read the matrix when a pass is applied; a device
    // that skips re-applying the same material would keep the old clip.
    device.ResetPassState();
}

// One state shared by all callers, created on the first call.
GUIClipState& GetGUIClipState()
{
    static GUIClipState s_State;
    return s_State;
}
