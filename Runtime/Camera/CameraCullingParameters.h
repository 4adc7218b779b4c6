#pragma once
// What light culling reads about the camera being drawn: its position and
// viewing direction, and six frustum planes from its world-to-clip matrix,
// rebuilt from the standard projection when the camera's own projection is
// not a plain perspective frustum (an oblique one, say). Also the spot
// light's pyramid that light culling tests against it.

#include "math/Geometry.h"
#include "math/Matrix4x4.h"
#include "math/Vector3.h"

class Camera;

struct CameraCullingParameters
{
    Camera* camera = nullptr;
    Matrix4x4f clipToWorld;
    Matrix4x4f cullingMatrix;
    Vector3f cameraPosition;
    Vector3f viewDirection;
    // 0 to 3 the sides from the culling matrix, 4 near, 5 far.
    Plane frustumPlanes[6];
};

void SetupCameraCullingParameters(Camera& camera, const Vector3f& position, CameraCullingParameters& out);

// out[0] the apex, out[1..4] the corners of the base at the light's range,
// for a spot light of the range and cotangent of half its spot angle.
void CalculateSpotLightPyramid(float range, float spotCotangent, const Matrix4x4f& lightToWorld, Vector3f out[5]);

// (b - a) x (c - a), not normalised.
Vector3f CalculateRawTriangleNormal(const Vector3f& a, const Vector3f& b, const Vector3f& c);
