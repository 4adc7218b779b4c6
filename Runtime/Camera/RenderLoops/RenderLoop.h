#pragma once
// What a camera draws its visible list with: one render queue entry per
// material slot of each visible renderer, split into the opaque queue
// (2500 and below) and the transparent queue, each drawn by the camera's
// render loop, with the renderables registered at the render manager drawn
// at their place in the queue order.

#include <cstdint>
#include <map>

#include "Runtime/Camera/CameraCullingParameters.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "math/Matrix4x4.h"

class Camera;
class RenderTexture;
class Renderable;
class Shader;
namespace Orvex
{
class Material;
}

constexpr int kOpaqueQueueLast = 2500;
constexpr int kQueueEnd = 5000;

struct RenderQueueEntry
{
    Orvex::Material* material = nullptr;
    int16_t queue = 0;
    uint16_t subsetIndex = 0;
    uint16_t materialIndex = 0;
    uint16_t lightmapIndex = 0;
    int32_t staticBatchIndex = 0;
    // Larger is nearer the camera.
    float sortDistance = 0.0f;
    VisibleNode* node = nullptr;
    Shader* shader = nullptr;
};
using RenderQueue = dynamic_array<RenderQueueEntry>;

class VertexLitRenderLoop;
class ForwardRenderLoop;

struct RenderLoop
{
    Camera* camera = nullptr;
    Matrix4x4f worldToCamera;
    Vector3f cameraPosition{0.0f, 0.0f, 0.0f};
    bool orthographicSorting = false;
    CameraCullingParameters cullingParameters;
    int queueStart = 0;
    int queueEnd = kOpaqueQueueLast + 1;
    RenderQueue opaque;
    RenderQueue transparent;
    VertexLitRenderLoop* vertexLit = nullptr;
    ImageFilters imageFilters;
    ForwardRenderLoop* forward = nullptr;
};

RenderLoop* CreateRenderLoop(Camera& camera);
void DeleteRenderLoop(RenderLoop* loop);
void SetupRenderLoopForCamera(RenderLoop& loop);
// Fills both queues from the visible nodes (for tests and the loops).
void BuildRenderQueues(RenderLoop& loop, VisibleNodes& nodes);
// Queues, opaque queue, transparent queue, light culling ended. Path 1
// draws both queues with the forward loop, path 0 with the vertex-lit one.
// False when an image filter destroyed the camera (and this loop).
bool DoRenderLoop(RenderLoop& loop, int renderingPath, VisibleNodes& nodes);
// One stage of the camera's image filters: the opaque list (afterOpaquePass)
// or the final list. False when a filter destroyed the camera, and with it
// this loop: the caller stops at once.
bool RenderLoopImageFilters(RenderLoop& loop, RenderTexture* destination, bool afterOpaquePass);
inline ImageFilters& GetImageFilters(RenderLoop& loop)
{
    return loop.imageFilters;
}
// The node's world matrix with the scale-type flags, onto the device.
void ApplyObjectMatrix(const VisibleNode& node, int scaleTypeFlags);

// Walks the render manager's registered renderables while one queue range
// is drawn. Each renderable is drawn in the range its key falls in, once.
class RenderableWalker
{
public:
    RenderableWalker(const std::multimap<int, Renderable*>& renderables, int rangeStart, int rangeEnd);
    // Draws those with keys up to the queue (not yet drawn, inside the range).
    void DrawUpTo(int queue);
    // The rest of the range.
    void DrawRest();

private:
    std::multimap<int, Renderable*>::const_iterator m_Next;
    std::multimap<int, Renderable*>::const_iterator m_End;
    int m_RangeEnd;
};
