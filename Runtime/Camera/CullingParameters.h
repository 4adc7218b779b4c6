#pragma once
// The records that travel from a camera through its culler into the scene
// registry and back: what the camera sees with (CullingParameters) and one
// registry entry (SceneNode).

#include <cstdint>

#include "math/Geometry.h"
#include "math/Matrix4x4.h"
#include "math/Vector3.h"

class BaseRenderer;

constexpr int kMaxCullingPlanes = 10;
constexpr int kCullingLayerCount = 32;

// How the per-layer cull distances are applied.
enum LayerCullMode
{
    kLayerCullNone = 0,
    kLayerCullPlanar = 1,    // the far plane moved to the layer's distance
    kLayerCullSpherical = 2, // a sphere of the layer's distance around the culling position
};

// Frustum planes in this order in slots 0 to 5.
enum FrustumPlane
{
    kPlaneLeft = 0,
    kPlaneRight = 1,
    kPlaneBottom = 2,
    kPlaneTop = 3,
    kPlaneNear = 4,
    kPlaneFar = 5,
    kPlaneFrustumCount = 6,
};

struct CullingParameters
{
    Vector3f lodPosition;
    float fieldOfView = 60.0f;
    float orthographicSize = 100.0f;
    int pixelHeight = 0;
    // Only the first planeCount planes are meaningful; those after the sixth
    // are extra clip planes.
    Plane cullingPlanes[kMaxCullingPlanes];
    int planeCount = 0;
    uint32_t cullingMask = 0;
    // 0 means no distance limit.
    float layerCullDistances[kCullingLayerCount] = {};
    int layerCullMode = kLayerCullNone;
    bool orthographic = false;
    bool useOcclusionCulling = false;
    // Set by the scene for the duration of one cull.
    const uint8_t* lodMasks = nullptr;
    void* occlusionBuffer = nullptr;
    Matrix4x4f worldToClipMatrix;
    Vector3f cullingPosition;
};

// One entry of the scene registry (and of every intermediate renderer).
struct SceneNode
{
    BaseRenderer* renderer = nullptr;
    uint32_t layer = 0;
    int pvsIndex = -1;
    // Index in the LOD group manager; 0 without a group.
    uint32_t lodGroup = 0;
    // Bit i: the renderer belongs to level i of its group; 0 without a group.
    uint32_t lodIndexMask = 0;
    // Nothing sets it; the culler queues OnWillRenderObject only while it is 0.
    uint8_t reserved = 0;
    uint8_t needsWillRenderObject = 0;
    uint8_t dirtyBounds = 0;
    // Removed while the scene was locked: waits for EndCameraRender, never culled in.
    uint8_t disabled = 0;
};
