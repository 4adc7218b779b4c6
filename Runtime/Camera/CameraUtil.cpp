/*
 * Converts between world, clip, screen and device window coordinates, and loads or restores the
 * device matrices for pixel-exact drawing. Rectangles are rounded to integers first and flipped to
 * the device's convention second. Several functions read the device's active render texture or
 * viewport, so the target and viewport must be set before they are called.
 */
#include "Runtime/Camera/CameraUtil.h"

#include <cmath>
#include <algorithm>
#include <limits>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"

namespace
{
// Truncation towards zero into the int range; NaN becomes 0.
int TruncateToInt(float value)
{
    if (!(value == value))
        return 0;
    // Casting a float outside the int range is undefined. This is the largest float below 2^31, so
    // anything from here up is clamped instead of cast.
    if (value >= 2147483520.0f)
        return std::numeric_limits<int>::max();
    if (value <= -2147483520.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int RoundCoordinate(float value)
{
    // Truncation alone would round negative values towards zero. For -1.2 the shifted value is
    // -0.7, which would truncate to 0; subtracting almost 1 gives about -1.7, and so -1.
    float shifted = value + 0.5f;
    if (shifted < 0.0f)
        shifted -= 0.99999994f;
    return TruncateToInt(shifted);
}

// A size is rounded as an unsigned value: nothing below zero.
int RoundSize(float value)
{
    const float shifted = value + 0.5f;
    // A NaN fails the comparison and also gives 0.
    return shifted > 0.0f ? TruncateToInt(shifted) : 0;
}

Vector3f Row(const Matrix4x4f& m, int row)
{
    return Vector3f(m.Get(row, 0), m.Get(row, 1), m.Get(row, 2));
}

// Adds or subtracts a row from the w row, since a point is inside when w + x >= 0 or w - x >= 0,
// and likewise for y and z. Dividing d along with the normal makes Dot(normal, p) + d a true
// distance. With the identity matrix, row 0 and sign 1, the normal is (1, 0, 0) and d is 1, so the
// plane lies at x = -1.
Plane MakeNormalizedPlane(const Matrix4x4f& m, int row, float sign)
{
    Plane plane;
    plane.normal = Row(m, 3) + Row(m, row) * sign;
    plane.d = m.Get(3, 3) + m.Get(row, 3) * sign;
    const float length = Magnitude(plane.normal);
    // Written as a negated comparison so that a NaN length is caught along with zero.
    if (!(length > 0.0f) || !std::isfinite(length))
        return Plane();
    plane.normal = plane.normal / length;
    plane.d /= length;
    return plane;
}

Vector3f ZAxis(const Matrix4x4f& m)
{
    return Vector3f(m[8], m[9], m[10]);
}
} // namespace

RectInt RectfToRectInt(const Rectf& rect)
{
    return RectInt{RoundCoordinate(rect.x), RoundCoordinate(rect.y), RoundSize(rect.width), RoundSize(rect.height)};
}

void FlipScreenRectIfNeeded(const GfxDevice& device, RectInt& rect)
{
    const bool invertsProjection = device.GetInvertProjectionMatrix();
    if ((device.UsesOpenGLTextureCoords() && !invertsProjection) || device.GetActiveRenderTexture())
        return;
    const int screenHeight = IsScreenManager() ? GetScreenManager().GetHeight() : 0;
    // On a screen 600 high, y 100 and height 200 become y 300 and height 200. A rectangle reaching
    // past the top is cut: y 500 and height 200 become y 0 and height 100.
    const int flippedY = std::max(screenHeight - rect.y - rect.height, 0);
    rect.height = (screenHeight - rect.y) - flippedY;
    rect.y = flippedY;
}

void SetGLViewport(const Rectf& rect)
{
    GfxDevice& device = GetGfxDevice();
    RectInt viewport = RectfToRectInt(rect);
    FlipScreenRectIfNeeded(device, viewport);
    device.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

void ExtractProjectionPlanes(const Matrix4x4f& matrix, Plane planes[6])
{
    planes[0] = MakeNormalizedPlane(matrix, 0, 1.0f);
    planes[1] = MakeNormalizedPlane(matrix, 0, -1.0f);
    planes[2] = MakeNormalizedPlane(matrix, 1, 1.0f);
    planes[3] = MakeNormalizedPlane(matrix, 1, -1.0f);
    // Near uses w + z, so clip space depth is taken to run from -w to w.
    planes[4] = MakeNormalizedPlane(matrix, 2, 1.0f);
    planes[5] = MakeNormalizedPlane(matrix, 2, -1.0f);
}

bool CameraProject(const Vector3f& world, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip,
                   const RectInt& viewport, Vector3f& screen)
{
    Vector3f clip;
    if (!worldToClip.PerspectiveMultiplyPoint3(world, clip))
    {
        screen = Vector3f::zero;
        return false;
    }
    // Clip coordinates from -1 to 1 are spread over the viewport: 0.5 in a viewport 800 wide
    // starting at 0 gives 600.
    screen.x = viewport.x + (clip.x + 1.0f) * viewport.width * 0.5f;
    screen.y = viewport.y + (clip.y + 1.0f) * viewport.height * 0.5f;
    // Depth is measured from the camera's position, not taken from clip z. It is negative for a
    // point behind the camera, which still returns true.
    screen.z = -Dot(ZAxis(cameraToWorld), world - cameraToWorld.GetPosition());
    return true;
}

bool CameraUnProject(const Vector3f& screen, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld,
                     const RectInt& viewport, Vector3f& world)
{
    world = Vector3f::zero;
    // A viewport without width or height has no point to unproject from.
    if (viewport.width == 0 || viewport.height == 0)
        return false;
    // The depth of 0.95 only picks some point on the line through the pixel; the requested
    // distance is applied below.
    const Vector3f ndc((screen.x - viewport.x) * 2.0f / viewport.width - 1.0f,
                       (screen.y - viewport.y) * 2.0f / viewport.height - 1.0f, 0.95f);
    Vector3f unprojected;
    if (!clipToWorld.PerspectiveMultiplyPoint3(ndc, unprojected))
        return false;
    const Vector3f position = cameraToWorld.GetPosition();
    const Vector3f z = ZAxis(cameraToWorld);
    const float t = -Dot(z, unprojected - position);
    // Here t is the picked point's distance along the viewing direction. It is a divisor below, so
    // values near zero are refused.
    if (std::fabs(t) < 0.000001f)
        return false;
    // These four elements are the bottom row of the inverse. For an orthographic projection it is
    // (0, 0, 0, 1), and the lines through the pixels are parallel.
    const bool perspective =
        clipToWorld[3] != 0.0f || clipToWorld[7] != 0.0f || clipToWorld[11] != 0.0f || clipToWorld[15] != 1.0f;
    // With t 50 and screen.z 10, perspective goes a fifth of the way from the camera to the picked
    // point, while orthographic moves that point 40 back along the Z axis.
    if (perspective)
        world = position + (unprojected - position) * (screen.z / t);
    else
        world = unprojected + z * (t - screen.z);
    return true;
}

void SaveDeviceMatrices(const GfxDevice& device, DeviceMatrices& saved)
{
    saved.view = device.GetViewMatrix();
    saved.world = device.GetWorldMatrix();
    saved.projection = device.GetProjectionMatrix();
}

void RestoreDeviceMatrices(GfxDevice& device, const DeviceMatrices& saved)
{
    device.SetViewMatrix(saved.view);
    device.SetWorldMatrix(saved.world);
    // This projection was read from the device, so it goes back with false; the matrices built in
    // this code are set with true.
    device.SetProjectionMatrix(saved.projection, false);
}

void GetHalfTexelOffset(const GfxDevice& device, float& x, float& y)
{
    x = 0.0f;
    y = 0.0f;
    if (!device.UsesHalfTexelOffset())
        return;
    x = 0.5f;
    y = device.GetActiveRenderTexture() ? 0.5f : -0.5f;
}

void ApplyHalfTexelOffset(const GfxDevice& device, bool flip, Matrix4x4f& matrix)
{
    float x, y;
    GetHalfTexelOffset(device, x, y);
    // The offset is in pixels, and the diagonal element scales it to clip units: 2 / 800 * 0.5
    // moves the result by 0.00125 at a width of 800.
    matrix[12] -= matrix[0] * x;
    matrix[13] -= matrix[5] * (flip ? -y : y);
}

Matrix4x4f MakePixelOrthoMatrix(const Rectf& rect)
{
    return Matrix4x4f::MakeOrthographic(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0f, 100.0f);
}

void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setIdentityView, bool flip)
{
    Matrix4x4f projection = MakePixelOrthoMatrix(rect);
    ApplyHalfTexelOffset(device, flip, projection);
    device.SetProjectionMatrix(projection, true);
    if (setIdentityView)
        device.SetViewMatrix(Matrix4x4f::identity);
}

void LoadFullScreenOrthoMatrix(GfxDevice& device, float nearPlane, float farPlane, bool noOffset)
{
    float dx = 0.0f;
    float dy = 0.0f;
    if (device.UsesHalfTexelOffset() && !noOffset)
    {
        int viewport[4];
        device.GetViewport(viewport);
        // The projection covers 0 to 1, so half a pixel is a fraction of the viewport, 0.000625 at
        // a width of 800. An empty viewport gets no offset, which avoids dividing by zero.
        dx = viewport[2] != 0 ? 0.5f / viewport[2] : 0.0f;
        dy = viewport[3] != 0 ? 0.5f / viewport[3] : 0.0f;
        if (!device.GetActiveRenderTexture())
        {
            dx = -dx;
            dy = -dy;
        }
    }
    device.SetProjectionMatrix(Matrix4x4f::MakeOrthographic(dx, dx + 1.0f, dy, dy + 1.0f, nearPlane, farPlane), true);
    device.SetViewMatrix(Matrix4x4f::identity);
}

// The projection is copied even when it will not be restored. The device is held by reference and
// must outlive this object.
SavedDeviceMatrices::SavedDeviceMatrices(GfxDevice& device, bool projection)
    : m_Device(device), m_World(device.GetWorldMatrix()), m_View(device.GetViewMatrix()),
      m_Projection(device.GetProjectionMatrix()), m_RestoresProjection(projection)
{
}

SavedDeviceMatrices::~SavedDeviceMatrices()
{
    if (m_RestoresProjection)
        m_Device.SetProjectionMatrix(m_Projection, false);
    m_Device.SetViewMatrix(m_View);
    m_Device.SetWorldMatrix(m_World);
}
