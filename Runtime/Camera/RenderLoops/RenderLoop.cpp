/*
 * Turns a camera's visible nodes into two draw queues and draws them in a fixed order: opaque,
 * skybox, image filters of the opaque stage, transparent. DoRenderLoop drives this: the set-up
 * refreshes the view data and empties the queues, BuildRenderQueues fills them, and the forward or
 * vertex-lit loop draws each one. The RenderLoop struct carries the state between these steps, and
 * its queueStart and queueEnd bound the registered renderables that a RenderableWalker draws in
 * between.
 */
#include "Runtime/Camera/RenderLoops/RenderLoop.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Camera/RenderLoops/VertexLitRenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Transform.h"
#include "math/ColorSpace.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Shaders/Material.h"

namespace
{
Orvex::Material* DefaultMaterial()
{
    return GetBuiltinResource<Orvex::Material>("Default-Diffuse.mat");
}
} // namespace

RenderLoop* CreateRenderLoop(Camera& camera)
{
    auto* loop = new RenderLoop();
    loop->camera = &camera;
    loop->imageFilters.SetOwner(&camera);
    loop->vertexLit = new VertexLitRenderLoop();
    loop->forward = new ForwardRenderLoop();
    return loop;
}

// Accepts null. Frees the two loops that CreateRenderLoop allocated; the camera is only pointed to
// and stays.
void DeleteRenderLoop(RenderLoop* loop)
{
    if (!loop)
        return;
    delete loop->vertexLit;
    delete loop->forward;
    delete loop;
}

void SetupRenderLoopForCamera(RenderLoop& loop)
{
    Camera& camera = *loop.camera;
    loop.worldToCamera = camera.GetWorldToCameraMatrix();
    const Transform* transform = camera.QueryComponent<Transform>();
    loop.cameraPosition = transform ? transform->GetPosition() : Vector3f::zero;
    loop.orthographicSorting = camera.GetOrthographic();
    SetupCameraCullingParameters(camera, loop.cameraPosition, loop.cullingParameters);
    // BuildRenderQueues only appends, so entries left from the previous run, with their node
    // pointers, would be drawn again if the queues were not emptied here.
    loop.opaque.resize_uninitialized(0);
    loop.transparent.resize_uninitialized(0);
}

namespace
{
// The material of a slot with its shader and queue. Renderers in a row
// mostly share a material, so the last one resolved is kept for the walk:
// nothing the walk calls destroys or changes a material.
struct SlotMaterial
{
    int instanceID = 0;
    Orvex::Material* material = nullptr;
    Shader* shader = nullptr;
    int16_t queue = 0;

    bool Resolve(const PPtr<Orvex::Material>& slot)
    {
        const int id = slot.GetInstanceID();
        // ID 0 never takes the shortcut: it is both the start state and the mark left by a
        // fallback to the default material.
        if (id != 0 && id == instanceID)
            return true;
        Orvex::Material* resolved = slot.Get();
        material = resolved ? resolved : DefaultMaterial();
        // A slot that resolved to none is asked again next time.
        instanceID = resolved ? id : 0;
        if (!material)
            return false;
        shader = material->GetShader();
        queue = static_cast<int16_t>(material->GetRenderQueue());
        return true;
    }
};
} // namespace

// Entries point into nodes, so the list must stay in place until both queues are drawn. A slot
// without even a default material gets no entry.
void BuildRenderQueues(RenderLoop& loop, VisibleNodes& nodes)
{
    const Matrix4x4f& view = loop.worldToCamera;
    SlotMaterial last;
    for (VisibleNode& node : nodes)
    {
        BaseRenderer& renderer = *node.renderer;
        const Vector3f p = node.transformInfo.worldAABB.m_Center;
        float distance;
        // Both forms grow towards the camera: view-space z for orthographic, negative squared
        // distance otherwise. Centres 3 and 5 units away give -9 and -25, and a fudge of 2 moves
        // the first to -11, as if farther.
        if (loop.orthographicSorting)
            distance = view.Get(2, 0) * p.x + view.Get(2, 1) * p.y + view.Get(2, 2) * p.z + view.Get(2, 3);
        else
            distance = -SqrMagnitude(p - loop.cameraPosition);
        const float sortDistance = distance - renderer.GetSortingFudge();
        const int materials = renderer.GetMaterialCount();
        for (int i = 0; i < materials; ++i)
        {
            if (!last.Resolve(renderer.GetMaterial(i)))
                continue;
            RenderQueueEntry entry;
            entry.material = last.material;
            entry.queue = last.queue;
            entry.subsetIndex = static_cast<uint16_t>(renderer.GetSubsetIndex(i));
            entry.materialIndex = static_cast<uint16_t>(i);
            const int lightmap = renderer.GetLightmapIndexInt();
            entry.lightmapIndex = static_cast<uint16_t>(lightmap < 0 ? kNoLightmap : lightmap);
            entry.staticBatchIndex = renderer.GetStaticBatchIndex();
            entry.sortDistance = sortDistance;
            entry.node = &node;
            entry.shader = last.shader;
            (entry.queue > kOpaqueQueueLast ? loop.transparent : loop.opaque).push_back(entry);
        }
    }
}

bool DoRenderLoop(RenderLoop& loop, int renderingPath, VisibleNodes& nodes)
{
    SetupRenderLoopForCamera(loop);
    RenderSettings* settings = GetRenderSettingsPtr();
    // Needs the culling parameters the set-up has just written. The visible lights must last until
    // the transparent queue is drawn, so both exits clear them.
    if (settings)
        settings->GetLightManager().FindVisibleLights(loop.cullingParameters);
    BuildRenderQueues(loop, nodes);
    const bool linear = GetCurrentColorSpace() == 1;

    loop.queueStart = 0;
    loop.queueEnd = kOpaqueQueueLast + 1;
    const bool forward = renderingPath != 0;
    const auto drawQueue = [&](RenderQueue& queue, bool opaque) {
        if (forward)
            RenderForwardQueue(*loop.forward, loop, queue, opaque, linear);
        else
            RenderVertexLitQueue(*loop.vertexLit, loop, queue, opaque, linear);
    };
    drawQueue(loop.opaque, true);
    GfxDevice& device = GetGfxDevice();
    device.SetSRGBWrite(linear);
    loop.camera->RenderSkybox();
    device.SetSRGBWrite(false);
    // After false the loop and its camera are gone, so only the settings may still be touched.
    if (!RenderLoopImageFilters(loop, loop.camera->GetTargetTexture(), true))
    {
        if (settings)
            settings->GetLightManager().ClearVisibleLights();
        return false;
    }
    // Continues where the opaque range stopped: renderables with keys 0 to 2500 belong to that
    // one, 2501 to 4999 to this one, so none is drawn in both.
    loop.queueStart = kOpaqueQueueLast + 1;
    loop.queueEnd = kQueueEnd;
    drawQueue(loop.transparent, false);
    if (settings)
        settings->GetLightManager().ClearVisibleLights();
    return true;
}

void ApplyObjectMatrix(const VisibleNode& node, int scaleTypeFlags)
{
    GetGfxDevice().SetWorldMatrixAndScaleType(node.transformInfo.worldMatrix, scaleTypeFlags);
}

RenderableWalker::RenderableWalker(const std::multimap<int, Renderable*>& renderables, int rangeStart, int rangeEnd)
    : m_Next(renderables.lower_bound(rangeStart)), m_End(renderables.end()), m_RangeEnd(rangeEnd)
{
}

void RenderableWalker::DrawUpTo(int queue)
{
    // Starting at the range start keeps a renderable below it from being
    // drawn a second time in a later range.
    while (m_Next != m_End && m_Next->first <= queue && m_Next->first < m_RangeEnd)
    {
        m_Next->second->RenderRenderable();
        ++m_Next;
    }
}

void RenderableWalker::DrawRest()
{
    // DrawUpTo includes its bound while the range end is exclusive: an end of 2501 draws keys up
    // to 2500.
    DrawUpTo(m_RangeEnd - 1);
}
