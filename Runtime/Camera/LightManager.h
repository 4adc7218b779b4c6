#pragma once
// Every active light, the main directional light, the lights a camera can
// see, and per object the most important of them for the fixed-function
// (vertex-lit) path.

#include <cstdint>

#include "Runtime/Camera/Light.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "math/AABB.h"

struct TransformInfo;
struct VisibleNode;

struct VisibleLight
{
    Light* light = nullptr;
    bool inView = true;
    float depth = 0.0f;
    AABB bounds;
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

class LightManager
{
public:
    void AddLight(Light& light);
    void RemoveLight(Light& light);
    void UpdateMainLight(Light& light);
    void RecalculateMainLight();
    Light* GetMainLight() const { return m_MainLight; }

    // Per camera: every light that can matter at all, from its position and view direction.
    void FindVisibleLights(const Vector3f& cameraPosition, const Vector3f& viewDirection);
    void ClearVisibleLights() { m_VisibleLights.resize_uninitialized(0); }
    const dynamic_array<VisibleLight>& GetVisibleLights() const { return m_VisibleLights; }

    // The visible lights reaching the object on the layer, most important first.
    int SelectLights(const TransformInfo& object, int layer, bool skipBaked, dynamic_array<LightImportance>& out) const;
    VertexLightRecord BuildVertexLightRecord(const TransformInfo& object, int layer, bool lightmapped) const;

    int GetLightCount() const;

private:
    LinkedList<LightListNode> m_Lights;
    dynamic_array<VisibleLight> m_VisibleLights;
    Light* m_MainLight = nullptr;
    float m_MainLightBrightness = 0.0f;
};

// 1 / (1 + d² × 25 / range²).
float LightAttenuation(const Light& light, float squaredDistance);
// Fixed-function lights at device indices 0..; the rest switched off.
void SetupVertexLights(int count, Light* const* lights);
