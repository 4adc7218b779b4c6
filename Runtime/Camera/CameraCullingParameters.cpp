/*
 * Gathers the camera data that light culling works from, and builds the spot light pyramid and raw
 * triangle normals used alongside it. The setup takes the camera's own world-to-clip matrix, tests
 * its frustum corners, falls back to the implicit projection if they do not fit, and only then
 * derives the planes.
 */
#include "Runtime/Camera/CameraCullingParameters.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"

namespace
{
constexpr float kPlainProjectionTolerance = 0.01f;

// Whether every far corner lies on the ray from the position through its
// near corner, within a tenth of the near-to-far edge.
bool IsPlainPerspective(const Matrix4x4f& clipToWorld, const Vector3f& position, float nearPlane, float farPlane)
{
    Vector3f corners[8];
    GetFrustumCorners(clipToWorld, corners);
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f& nearCorner = corners[i];
        const Vector3f& farCorner = corners[i + 4];
        // With near 1 and far 10, a near corner at offset (1, 1, 1) predicts a far corner at (10,
        // 10, 10). Both sides of the test are squared lengths, so the tolerance of 0.01 means 0.1
        // of the edge.
        const Vector3f expected = position + (nearCorner - position) * (farPlane / nearPlane);
        if (SqrMagnitude(expected - farCorner) > kPlainProjectionTolerance * SqrMagnitude(farCorner - nearCorner))
            return false;
    }
    return true;
}

Plane PlaneThrough(const Vector3f& normal, const Vector3f& point)
{
    Plane plane;
    plane.normal = normal;
    plane.d = -Dot(normal, point);
    return plane;
}
} // namespace

void SetupCameraCullingParameters(Camera& camera, const Vector3f& position, CameraCullingParameters& out)
{
    out.camera = &camera;
    out.cameraPosition = position;
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    // The third column is the camera's Z axis, which points backwards, hence the minus sign.
    out.viewDirection = -Vector3f(cameraToWorld[8], cameraToWorld[9], cameraToWorld[10]);
    out.cullingMatrix = camera.GetWorldToClipMatrix();
    InvertMatrix4x4(out.cullingMatrix, out.clipToWorld);
    const float nearPlane = camera.GetNear();
    const float farPlane = camera.GetFar();
    if (!IsPlainPerspective(out.clipToWorld, position, nearPlane, farPlane))
    {
        out.cullingMatrix = camera.GetImplicitProjectionMatrix(nearPlane, farPlane);
        out.cullingMatrix *= camera.GetWorldToCameraMatrix();
        // The inverse must be taken again so that clipToWorld matches the replaced matrix.
        InvertMatrix4x4(out.cullingMatrix, out.clipToWorld);
    }
    ExtractProjectionPlanes(out.cullingMatrix, out.frustumPlanes);
    // Near and far are overwritten after the extraction, which fills all six planes. Both normals
    // face into the frustum.
    out.frustumPlanes[kPlaneNear] = PlaneThrough(out.viewDirection, position + out.viewDirection * nearPlane);
    out.frustumPlanes[kPlaneFar] = PlaneThrough(-out.viewDirection, position + out.viewDirection * farPlane);
}

void CalculateSpotLightPyramid(float range, float spotCotangent, const Matrix4x4f& lightToWorld, Vector3f out[5])
{
    const float r = range;
    // Dividing by the cotangent multiplies by the tangent: range 10 and cotangent 1 (a 90 degree
    // spot) give a half width of 10.
    const float h = r / spotCotangent;
    out[0] = lightToWorld.GetPosition();
    out[1] = lightToWorld.MultiplyPoint3(Vector3f(-h, -h, r));
    out[2] = lightToWorld.MultiplyPoint3(Vector3f(h, -h, r));
    out[3] = lightToWorld.MultiplyPoint3(Vector3f(h, h, r));
    out[4] = lightToWorld.MultiplyPoint3(Vector3f(-h, h, r));
}

// The length is twice the triangle's area, and zero for a degenerate triangle. Swapping b and c
// reverses the direction.
Vector3f CalculateRawTriangleNormal(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return Cross(b - a, c - a);
}
