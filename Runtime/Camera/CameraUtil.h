#pragma once
// The camera's arithmetic that does not need a camera: integer rectangles,
// plane extraction, projecting and unprojecting through given matrices, and
// the pixel-exact matrices the GUI, image filters and the skybox load around
// their own drawing.

#include "Runtime/Camera/CullingParameters.h"
#include "math/Geometry.h"
#include "math/Matrix4x4.h"
#include "math/Rect.h"
#include "math/Vector3.h"

class GfxDevice;

// x, y, width, height in pixels.
struct RectInt
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const RectInt& r) const { return x == r.x && y == r.y && width == r.width && height == r.height; }
};

// x and y rounded half up (floor of v + 0.5); width and height rounded as
// unsigned values, so a negative size becomes 0.
RectInt RectfToRectInt(const Rectf& rect);
// Into the device's window convention: unchanged on the GL devices and while
// a render texture is active; otherwise mirrored against the screen height.
void FlipScreenRectIfNeeded(const GfxDevice& device, RectInt& rect);
// Rounds, flips and sets the device viewport.
void SetGLViewport(const Rectf& rect);

// Left, right, bottom, top, near, far from a world-to-clip matrix; a point p
// is inside a plane when Dot(normal, p) + d >= 0. A plane whose normal has no
// length is kept as (0, 0, 0, 0), which lets everything pass, rather than
// filled with NaN.
void ExtractProjectionPlanes(const Matrix4x4f& matrix, Plane planes[6]);

// World point to screen point (pixels, z the distance along the viewing
// direction). False, with (0, 0, 0), when the point lies in the camera's plane.
bool CameraProject(const Vector3f& world, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip,
                   const RectInt& viewport, Vector3f& screen);
// Screen point (z the distance in front of the camera) to world point. False,
// with (0, 0, 0), when the point cannot be unprojected.
bool CameraUnProject(const Vector3f& screen, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld,
                     const RectInt& viewport, Vector3f& world);

// The device's three matrices, in the order world, view, projection.
struct DeviceMatrices
{
    Matrix4x4f world;
    Matrix4x4f view;
    Matrix4x4f projection;
};
void SaveDeviceMatrices(const GfxDevice& device, DeviceMatrices& saved);
void RestoreDeviceMatrices(GfxDevice& device, const DeviceMatrices& saved);

// Half a texel where the device needs it, 0 otherwise (both GL devices).
void GetHalfTexelOffset(const GfxDevice& device, float& x, float& y);
void ApplyHalfTexelOffset(const GfxDevice& device, bool flip, Matrix4x4f& matrix);
// Orthographic over the rectangle with near -1 and far 100.
Matrix4x4f MakePixelOrthoMatrix(const Rectf& rect);
void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setIdentityView, bool flip);
void LoadFullScreenOrthoMatrix(GfxDevice& device, float nearPlane = -1.0f, float farPlane = 100.0f,
                               bool noOffset = false);

// Puts the device's world and view matrices, and with the flag its
// projection, back as they were when it goes.
class SavedDeviceMatrices
{
public:
    explicit SavedDeviceMatrices(GfxDevice& device, bool projection = true);
    ~SavedDeviceMatrices();
    SavedDeviceMatrices(const SavedDeviceMatrices&) = delete;
    SavedDeviceMatrices& operator=(const SavedDeviceMatrices&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_World, m_View, m_Projection;
    bool m_RestoresProjection;
};
