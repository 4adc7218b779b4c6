/*
 * Finds the cell that contains a position and blends the probes at its corners.
 * GetInterpolatedLightProbe starts FindTetrahedron at the cell cached in the renderer, and the
 * walk asks GetBarycentric for weights, crossing the face with the smallest one until none is
 * negative. Outer cells have no fourth corner: a polynomial root slides the hull triangle outwards
 * to the position, and the weights are taken within that triangle. The probe arrays are only read,
 * apart from Clear, while the renderer's cached cell is updated after a successful search.
 */
#include "Runtime/Camera/LightProbes.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Renderer.h"

namespace
{
// The outer cell's parameter: the real root of t³ + a t² + b t + c (Cardano,
// in double precision).
double SolveCubic(double a, double b, double c)
{
    // Substituting t = x - e removes the square term and leaves x³ + 3f x + 2g = 0; h is its
    // discriminant. For t³ - 8 this gives g = -4, h = 16 and q = 2, and so the root 2.
    const double e = a / 3.0;
    const double f = b / 3.0 - e * e;
    const double g = e * e * e - b * e / 2.0 + c / 2.0;
    const double h = f * f * f + g * g;
    if (h >= 0.0)
    {
        const double q = std::cbrt(std::sqrt(h) - g);
        // The test avoids dividing by zero, as for the triple root of (t - 1)³, where f, g and q
        // are zero and -e is 1.
        return q == 0.0 ? -e : q - f / q - e;
    }
    // A negative h implies a negative f, so the square root is real and r is positive. Of the
    // three real roots the cosine picks the largest: roots 1, 2 and 3 give 3.
    const double r = std::sqrt(-f * f * f);
    const double q = std::cbrt(r);
    // Rounding can carry the quotient just past ±1, where acos has no value.
    return std::cos(std::acos(std::clamp(-g / r, -1.0, 1.0)) / 3.0) * (q - f / q) - e;
}

// The root of a t² + b t + c that the hull's outer cells use.
double SolveQuadratic(double a, double b, double c)
{
    // With almost no square term the equation is treated as linear, and with no slope either the
    // answer is 0. Otherwise t² - 3t + 2 gives 2, the larger root.
    if (std::fabs(a) < 0.00001)
        return std::fabs(b) > 0.00001 ? -c / b : 0.0;
    const double d = b * b - 4.0 * a * c;
    return d < 0.0 ? 0.0 : (std::sqrt(d) - b) * 0.5 / a;
}

// Barycentric weights of p in the triangle, in the coordinate plane across
// which the triangle's normal is largest.
bool TriangleWeights(const Vector3f q[3], const Vector3f& p, float weights[4])
{
    // Dropping the normal's largest axis keeps the projected triangle as wide as possible; along
    // another axis it could collapse into a line. A level triangle is measured in x and z.
    const Vector3f n = Cross(q[1] - q[0], q[2] - q[0]);
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    int u = 1, v = 2; // drop x
    if (ax >= ay && ax >= az)
        u = 1, v = 2;
    else if (ay >= az)
        u = 0, v = 2;
    else
        u = 0, v = 1;
    // Twice the signed projected area, so zero means a degenerate triangle.
    const float denom = (q[1][v] - q[2][v]) * (q[0][u] - q[2][u]) + (q[2][u] - q[1][u]) * (q[0][v] - q[2][v]);
    if (denom == 0.0f || !std::isfinite(denom))
        return false;
    weights[0] = ((q[1][v] - q[2][v]) * (p[u] - q[2][u]) + (q[2][u] - q[1][u]) * (p[v] - q[2][v])) / denom;
    weights[1] = ((q[2][v] - q[0][v]) * (p[u] - q[2][u]) + (q[0][u] - q[2][u]) * (p[v] - q[2][v])) / denom;
    weights[2] = 1.0f - weights[0] - weights[1];
    // Zero keeps the walk from leaving through face 3 when another weight is negative.
    weights[3] = 0.0f;
    return true;
}
} // namespace

void LightProbes::Clear()
{
    // The cells index the other arrays, so all are emptied together. Cell numbers still cached in
    // renderers are range-checked when the next walk starts.
    positions.clear();
    coefficients.clear();
    tetrahedra.clear();
    hullRays.clear();
}

bool LightProbes::GetBarycentric(int cell, const Vector3f& p, float weights[4], float& parameter) const
{
    const LightProbeTetrahedron& t = tetrahedra[cell];
    const bool outer = t.indices[3] < 0;
    const int corners = outer ? 3 : 4;
    // Coefficients are not read here, but checking them now lets GetInterpolatedLightProbe index
    // them unchecked. The cell number itself must already be valid.
    for (int i = 0; i < corners; ++i)
    {
        const int index = t.indices[i];
        if (index < 0 || static_cast<size_t>(index) >= positions.size() ||
            static_cast<size_t>(index) >= coefficients.size() ||
            (outer && static_cast<size_t>(index) >= hullRays.size()))
            return false;
    }
    const float* m = t.matrix;
    if (!outer)
    {
        // Offsets are taken from the fourth corner, so at that corner the first three weights are
        // 0 and the last is 1.
        const Vector3f d = p - positions[t.indices[3]];
        weights[0] = Dot(d, Vector3f(m[0], m[3], m[6]));
        weights[1] = Dot(d, Vector3f(m[1], m[4], m[7]));
        weights[2] = Dot(d, Vector3f(m[2], m[5], m[8]));
        weights[3] = 1.0f - weights[0] - weights[1] - weights[2];
        parameter = 0.0f;
        // An infinity or NaN in any other weight carries into this one, so a single test covers
        // all four.
        return std::isfinite(weights[3]);
    }
    const Vector3f& p0 = positions[t.indices[0]];
    const Vector3f& p1 = positions[t.indices[1]];
    const Vector3f& p2 = positions[t.indices[2]];
    // Only the sign matters: it tells on which side of the hull face the position lies. A position
    // exactly on the face stays in this cell.
    const float side = Dot(Cross(p2 - p0, p1 - p0), p - p0);
    if (side < 0.0f)
    {
        // Inside the hull relative to this face: on across face 3.
        weights[0] = weights[1] = weights[2] = 0.0f;
        weights[3] = -1.0f;
        parameter = side;
        return true;
    }
    const double a = m[0] * p.x + m[3] * p.y + m[6] * p.z + m[9];
    const double b = m[1] * p.x + m[4] * p.y + m[7] * p.z + m[10];
    const double c = m[2] * p.x + m[5] * p.y + m[8] * p.z + m[11];
    const double root = t.indices[3] == -1 ? SolveCubic(a, b, c) : SolveQuadratic(a, b, c);
    parameter = static_cast<float>(root);
    // Each corner moves along its own hull ray by the same parameter, which brings the triangle's
    // plane to the position.
    const Vector3f q[3] = {p0 + hullRays[t.indices[0]] * parameter, p1 + hullRays[t.indices[1]] * parameter,
                           p2 + hullRays[t.indices[2]] * parameter};
    return std::isfinite(parameter) && TriangleWeights(q, p, weights);
}

bool LightProbes::FindTetrahedron(const Vector3f& p, int& cell, float weights[4], float& parameter, int& steps) const
{
    const int count = static_cast<int>(tetrahedra.size());
    // A renderer without a cached cell holds -1, and a cached number may exceed a smaller set of
    // cells.
    if (cell < 0 || cell >= count)
        cell = 0;
    for (steps = 0; steps < count; ++steps)
    {
        if (!GetBarycentric(cell, p, weights, parameter))
            return false;
        // Zero counts as inside, so a position on a shared face is accepted by the first cell
        // reached.
        if (weights[0] >= 0.0f && weights[1] >= 0.0f && weights[2] >= 0.0f && weights[3] >= 0.0f)
            return true;
        // The strict comparisons send ties to the later face: weights 0.5, -0.2, 0.9, -0.2 leave
        // through face 3.
        int face = 3;
        if (weights[0] < weights[1] && weights[0] < weights[2] && weights[0] < weights[3])
            face = 0;
        else if (weights[1] < weights[2] && weights[1] < weights[3])
            face = 1;
        else if (weights[2] < weights[3])
            face = 2;
        const int next = tetrahedra[cell].neighbours[face];
        if (next < 0 || next >= count)
            return false;
        cell = next;
    }
    // Out of steps: a cycle in the cells, or a hull that does not close.
    return false;
}

void LightProbes::GetInterpolatedLightProbe(const Vector3f& position, Renderer* renderer,
                                            float out[kLightProbeCoefficientCount]) const
{
    // Cleared first, so both early returns hand back zeros.
    std::fill(out, out + kLightProbeCoefficientCount, 0.0f);
    if (tetrahedra.empty())
    {
        if (renderer)
            renderer->SetLightProbeCache(-1);
        return;
    }
    int cell = renderer ? renderer->GetLightProbeCache() : 0;
    float weights[4];
    float parameter = 0.0f;
    int steps = 0;
    // A failed walk leaves the renderer's cached cell as it was.
    if (!FindTetrahedron(position, cell, weights, parameter, steps))
        return;
    if (renderer)
        renderer->SetLightProbeCache(cell);
    const LightProbeTetrahedron& t = tetrahedra[cell];
    // The negative fourth index of an outer cell marks its kind and must not be used to read a
    // probe.
    const int corners = t.indices[3] < 0 ? 3 : 4;
    for (int i = 0; i < corners; ++i)
    {
        const float* sh = coefficients[t.indices[i]].sh;
        for (int k = 0; k < kLightProbeCoefficientCount; ++k)
            out[k] += weights[i] * sh[k];
    }
}
