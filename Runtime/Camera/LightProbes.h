#pragma once
// Baked light probes: nine spherical-harmonics coefficients (r, g, b) per
// probe, joined into tetrahedral cells that cover their hull, with outer
// cells reaching to infinity beyond each hull face. An object's lighting is
// the blend of the corner probes of the cell that contains its probe
// position, found by walking from the cell that held it last time.
//
// The arrays are precomputed offline; everything read from them is checked,
// so a corner or neighbour index out of range, or a walk that never
// arrives, lights the object with zeros rather than reading astray.
//
// Main thread only.

#include <vector>

#include "math/Vector3.h"

class Renderer;

constexpr int kLightProbeCoefficientCount = 27;

struct LightProbeTetrahedron
{
    // In an outer cell the fourth is negative: -1 for a cell solved with a
    // cubic, any other negative value for one solved with a quadratic.
    int indices[4];
    // The cell across the face opposite each corner.
    int neighbours[4];
    // Inner cells: the first nine give the barycentric weights; outer
    // cells: the coefficients of the polynomial in the parameter.
    float matrix[12];
};

struct LightProbeCoefficients
{
    float sh[kLightProbeCoefficientCount];
};

class LightProbes
{
public:
    // Writes the interpolated coefficients at the position (zeros when it
    // cannot be placed). The start cell is the renderer's last one, which
    // is updated; without a renderer the walk starts at cell 0.
    void GetInterpolatedLightProbe(const Vector3f& position, Renderer* renderer,
                                   float out[kLightProbeCoefficientCount]) const;
    // The walk. True with the containing cell, its weights and the outer
    // cell's parameter; false when the position cannot be placed.
    bool FindTetrahedron(const Vector3f& position, int& cell, float weights[4], float& parameter,
                         int& steps) const;
    // False when the cell refers past the arrays or is degenerate.
    bool GetBarycentric(int cell, const Vector3f& position, float weights[4], float& parameter) const;

    bool IsEmpty() const { return tetrahedra.empty(); }
    void Clear();

    std::vector<Vector3f> positions;
    std::vector<LightProbeCoefficients> coefficients;
    std::vector<LightProbeTetrahedron> tetrahedra;
    std::vector<Vector3f> hullRays;
};
