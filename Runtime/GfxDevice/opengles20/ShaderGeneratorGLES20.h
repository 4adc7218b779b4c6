#pragma once
// GLSL ES texts that emulate the fixed-function pipeline for OpenGL ES 2.0:
// lighting (up to four lights), texture coordinate transforms and
// generation, combiner stages, fog and the alpha test, from a key the device
// condenses its state into before a draw without a program of its own.
//
// The device caches programs by the whole key and shares shaders between
// keys through the two stage orders, so a change of combiners alone builds
// only a new fragment shader.

#include <cstdint>
#include <string>

struct FixedFunctionStateGLES20
{
    static constexpr int kMaxUnits = 8;

    FixedFunctionStateGLES20();

    // Per unit, the combiner words of the shader system; ~0 past the count.
    uint32_t colorCombiners[kMaxUnits];
    uint32_t alphaCombiners[kMaxUnits];
    uint8_t cubeMap[kMaxUnits];
    // 0 none, 1 sphere map, 2 object linear, 3 eye linear, 4 cube
    // reflection, 5 cube normal.
    int32_t texGenMode[kMaxUnits];
    int32_t unitCount;
    uint8_t lighting;
    uint8_t specular;
    uint8_t directionalLightsOnly;
    int8_t lightCount;
    // 0 none, 1 linear, 2 exponential, 3 exponential squared.
    int8_t fogMode;
    // A comparison function; 0 when no test applies.
    int8_t alphaTest;
    uint8_t noVertexColor;
    uint8_t colorMaterialAmbientDiffuse;
    uint8_t colorMaterialEmission;
};

// Strict weak orders: the whole key, the fields the vertex shader reads and
// the fields the fragment shader reads.
struct FullStateCompareGLES20
{
    bool operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const;
};
struct VertexStateCompareGLES20
{
    bool operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const;
};
struct FragmentStateCompareGLES20
{
    bool operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const;
};

std::string GenerateFixedFunctionVertexShader(const FixedFunctionStateGLES20& state);
std::string GenerateFixedFunctionFragmentShader(const FixedFunctionStateGLES20& state);
