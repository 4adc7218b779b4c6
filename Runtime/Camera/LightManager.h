#pragma once
// Every active light, the main directional light, the lights a camera can
// see, and per object the most important of them: for the fixed-function
// (vertex-lit) path a short list, for the forward path a record of the
// base pass's main light, the additive per-pixel lights, four per-vertex
// lights and the spherical harmonics everything else is folded into.

#include <cstdint>

#include "Runtime/Camera/Light.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/MemoryBlock.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "math/AABB.h"
#include "math/Color.h"

struct CameraCullingParameters;
struct TransformInfo;
struct VisibleNode;

struct VisibleLight
{
    Light* light = nullptr;
    bool inView = true;
    float depth = 0.0f;
    AABB bounds;
    // Spots only: world space to the spot's clip space, built once per frame
    // rather than once per lit object.
    Matrix4x4f worldToSpotClip;
    // What every object's light selection reads of the light, read once per
    // camera: the importance before attenuation (luminance times intensity,
    // times 16 for a directional light with shadows), the render-mode weight,
    // the squared range, the world position and the tests' inputs.
    float importance = 0.0f;
    float modeWeight = 0.0f;
    float squaredRange = 0.0f;
    Vector3f position;
    uint32_t cullingMask = 0;
    int type = 0;
    bool baked = false;
    bool hasEffect = true;
};

struct LightImportance
{
    Light* light = nullptr;
    float importance = 0.0f;
    bool inView = true;
};

// At most eight lights reach an object on the fixed-function path.
constexpr int kMaxVertexLights = 8;

struct VertexLightRecord
{
    int count = 0;
    Light* lights[kMaxVertexLights] = {};
};

constexpr int kSHCoefficientCount = 27;
// Vertex lights of a forward base pass.
constexpr int kMaxForwardVertexLights = 4;

// One object's lights for the forward loop, followed in its block by the
// light pointers: pixel lights first, then vertex lights.
struct ForwardLightRecord
{
    // Nine coefficients, each r, g, b.
    float sh[kSHCoefficientCount];
    Light* mainLight;
    int pixelLightCount;
    int vertexLightCount;
    // The last pixel light's weight in its own pass; its copy among the
    // vertex lights or in the harmonics has the rest.
    float lastPixelLightFade;
    float lastVertexLightFade;

    Light* const* GetLights() const { return reinterpret_cast<Light* const*>(this + 1); }
    Light** GetLights() { return reinterpret_cast<Light**>(this + 1); }
};

class LightManager
{
public:
    void AddLight(Light& light);
    void RemoveLight(Light& light);
    void UpdateMainLight(Light& light);
    void RecalculateMainLight();
    Light* GetMainLight() const { return m_MainLight; }

    // Per camera: every light that can matter at all, and whether it lies in view.
    void FindVisibleLights(const CameraCullingParameters& camera);
    void ClearVisibleLights() { m_VisibleLights.resize_uninitialized(0); }
    const dynamic_array<VisibleLight>& GetVisibleLights() const { return m_VisibleLights; }

    // The visible lights reaching the object on the layer, most important first.
    int SelectLights(const TransformInfo& object, int layer, bool skipBaked, dynamic_array<LightImportance>& out) const;
    // scratch: the caller's working list, kept from object to object.
    VertexLightRecord BuildVertexLightRecord(const TransformInfo& object, int layer, bool lightmapped,
                                             dynamic_array<LightImportance>& scratch) const;
    // Appends the object's forward record to the block; returns its offset.
    size_t BuildForwardLightRecord(const VisibleNode& object, bool lightmapped, bool dualLightmaps,
                                   bool vertexFallback, int pixelLightLimit, bool noAddPass,
                                   const ColorRGBAf& ambient, MemoryBlock& lightData,
                                   dynamic_array<LightImportance>& scratch) const;

    int GetLightCount() const;

private:
    LinkedList<LightListNode> m_Lights;
    dynamic_array<VisibleLight> m_VisibleLights;
    Light* m_MainLight = nullptr;
    float m_MainLightBrightness = 0.0f;
    // Working lists of the record being built.
    mutable dynamic_array<Light*> m_PixelLights;
    mutable dynamic_array<Light*> m_VertexLights;
};

// 1 / (1 + d² × 25 / range²).
float LightAttenuation(const Light& light, float squaredDistance);
// Fixed-function lights at device indices 0..; the rest switched off.
void SetupVertexLights(int count, Light* const* lights);

// Adds one light, seen from the object, to the 27 coefficients.
void AddLightToSphericalHarmonics(const TransformInfo& object, const Light& light, float sh[kSHCoefficientCount],
                                  float weight);
// The seven harmonics built-in vectors from 27 coefficients.
void SetSphericalHarmonicsConstants(const float sh[kSHCoefficientCount]);
// Harmonics, four vertex lights and the main light of a base pass.
void SetupForwardBaseLights(const ForwardLightRecord& record);
// One additive per-pixel light at the weight.
void SetupForwardAddLight(const Light& light, float fade);
void SetupLightMatrix(const Light& light);
void SetLightKeyword(const Light& light);
void SetLightColorAndTexture(const Light& light, float scale);
