#include "math/Vector3.h"

#include "math/MathUtils.h"

Vector3f OrthoNormalVector(const Vector3f& n)
{
    // Build the perpendicular from the two components that are certainly not
    // both small, so the division stays well conditioned.
    if (std::fabs(n.z) > 0.70710677f)
    {
        const float k = InvSqrt(n.y * n.y + n.z * n.z);
        return Vector3f(0.0f, -n.z * k, n.y * k);
    }
    const float k = InvSqrt(n.x * n.x + n.y * n.y);
    return Vector3f(-n.y * k, n.x * k, 0.0f);
}

void OrthoNormalize(Vector3f& normal, Vector3f& tangent)
{
    const float normalLength = Magnitude(normal);
    if (normalLength > 1e-5f)
        normal /= normalLength;
    else
        normal = Vector3f::xAxis;

    tangent -= normal * Dot(normal, tangent);
    const float tangentLength = Magnitude(tangent);
    if (tangentLength < 1e-5f)
        tangent = OrthoNormalVector(normal);
    else
        tangent /= tangentLength;
}

Vector3f NormalizeRobust(const Vector3f& v, float& invLength)
{
    Vector3f a = v;
    int largest = -1;
    float largestAbs = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float absComponent = std::fabs(a[i]);
        if (absComponent < 1e-5f)
        {
            a[i] = 0.0f;
        }
        else if (absComponent > largestAbs)
        {
            largestAbs = absComponent;
            largest = i;
        }
    }
    if (largest < 0)
    {
        invLength = 0.0f;
        return Vector3f::yAxis;
    }

    // Dividing by the largest magnitude first keeps the squares in range;
    // dividing by its absolute value keeps every sign.
    a /= largestAbs;
    const float scaledLength = Magnitude(a);
    invLength = (1.0f / largestAbs) / scaledLength;
    return a / scaledLength;
}

Vector3f NormalizeRobust(const Vector3f& v)
{
    float invLength;
    return NormalizeRobust(v, invLength);
}
