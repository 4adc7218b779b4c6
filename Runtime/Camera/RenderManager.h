#pragma once
// The global manager (class 30, slot 6) that renders every camera once per
// frame: cameras with a target texture first (RenderOffscreenCameras), then
// the on-screen ones (RenderCameras), each list in ascending depth and, among
// equal depths, in the order they were added. Lists hold instance IDs, so a
// destroyed camera is never drawn; while a list is walked every change waits
// until the walk ends. It also keeps the window rectangle, the pixel viewport
// and camera being drawn, the custom renderables of the render loops and the
// behaviours that receive OnRenderObject.
//
// Main thread only.

#include <map>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Utilities/LinkedList.h"
#include "math/Rect.h"

class Camera;

// Custom drawing the render loops call when they reach its queue.
class Renderable
{
public:
    virtual ~Renderable() = default;
    virtual void RenderRenderable() = 0;
};

// A behaviour whose script defines OnRenderObject links one of these.
class RenderObjectListener : public LinkedListElement
{
public:
    virtual void InvokeOnRenderObject() = 0;
};

class RenderManager : public GlobalGameManager
{
    ORVEX_DECLARE_OBJECT(RenderManager, GlobalGameManager, 30)
public:
    RenderManager(MemoryLabel label, ObjectCreationMode mode);
    ~RenderManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    void RenderOffscreenCameras();
    void RenderCameras();

    // The second rectangle defaults to the window itself.
    void SetWindowRect(const Rectf& window);
    void SetWindowRect(const Rectf& window, const Rectf& second);
    Rectf GetWindowRect() const { return m_WindowRect; }
    const Rectf& GetSecondWindowRect() const { return m_SecondWindowRect; }

    Camera* GetCurrentCamera() const { return m_CurrentCamera; }
    void SetCurrentCamera(Camera* camera) { m_CurrentCamera = camera; }
    const RectInt& GetCurrentViewport() const { return m_CurrentViewport; }
    void SetCurrentViewport(const RectInt& viewport) { m_CurrentViewport = viewport; }
    bool IsInsideRender() const { return m_InsideRender; }

    void AddCameraRenderable(Renderable* renderable, int queue);
    void RemoveCameraRenderable(Renderable* renderable);
    const std::multimap<int, Renderable*>& GetRenderables() const { return m_Renderables; }

    void AddOnRenderObject(RenderObjectListener& listener) { m_OnRenderObjectListeners.PushBack(listener); }
    void InvokeOnRenderObjectCallbacks();

    // The camera IDs in drawing order.
    const std::vector<int>& GetOnscreenCameras() const { return m_OnscreenCameras; }
    const std::vector<int>& GetOffscreenCameras() const { return m_OffscreenCameras; }

private:
    void AddCameraID(int instanceID);
    void RemoveCameraID(int instanceID);
    void RenderCameraList(std::vector<int>& cameras, bool sceneSteps);
    void ApplyPendingChanges();

    Camera* m_CurrentCamera = nullptr;
    std::vector<int> m_OnscreenCameras;
    std::vector<int> m_OffscreenCameras;
    std::vector<int> m_PendingAdditions;
    std::vector<int> m_PendingRemovals;
    bool m_InsideRender = false;
    Rectf m_WindowRect{0.0f, 0.0f, 128.0f, 128.0f};
    Rectf m_SecondWindowRect{0.0f, 0.0f, 128.0f, 128.0f};
    RectInt m_CurrentViewport{0, 0, 128, 128};
    std::multimap<int, Renderable*> m_Renderables;
    LinkedList<RenderObjectListener> m_OnRenderObjectListeners;
};

// The manager in slot 6; callers of the first rely on it being there.
RenderManager& GetRenderManager();
RenderManager* GetRenderManagerPtr();
