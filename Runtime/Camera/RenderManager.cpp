/*
 * Keeps two depth-sorted lists of camera instance IDs and walks them to cull and render. AddCamera
 * and RemoveCamera change the lists at once while no walk runs; during one, m_InsideRender sends
 * the change to the pending lists, which ApplyPendingChanges works off after the flag is cleared.
 * IDs are resolved again at each use through ResolveCamera, so an entry may outlive its camera
 * until it is dropped. The window rectangle, custom renderables and OnRenderObject listeners are
 * kept beside this.
 */
#include "Runtime/Camera/RenderManager.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(RenderManager)

namespace
{
void EraseID(std::vector<int>& list, int instanceID)
{
    // Removes every occurrence and does nothing when the ID is absent, so callers erase without
    // looking first.
    list.erase(std::remove(list.begin(), list.end(), instanceID), list.end());
}

Camera* ResolveCamera(int instanceID)
{
    // ID 0 stands for no camera, as InstanceIDOf returns it for null, and is not looked up. The
    // class test guards the cast: an ID whose object is gone or is not a Camera gives null.
    Object* object = instanceID != 0 ? Object::InstanceIDToLoadedObject(instanceID) : nullptr;
    return object && object->IsDerivedFrom(Camera::kClassID) ? static_cast<Camera*>(object) : nullptr;
}

int InstanceIDOf(const Camera* camera)
{
    return camera ? camera->GetInstanceID() : 0;
}
} // namespace

RenderManager::RenderManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
{
}

RenderManager::~RenderManager()
{
    m_OnRenderObjectListeners.Clear();
}

// Adds no fields of its own: cameras, rectangles and listeners are run-time state that is not
// stored.
template <class TransferFunction>
void RenderManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}


// Camera lists ------------------------------------------------------------------------

void RenderManager::AddCamera(Camera* camera)
{
    const int instanceID = InstanceIDOf(camera);
    if (m_InsideRender)
    {
        // The last request wins, so a removal queued earlier in the same walk is cancelled. The
        // camera's present entry stays until AddCameraID replaces it after the walk.
        EraseID(m_PendingRemovals, instanceID);
        m_PendingAdditions.push_back(instanceID);
        return;
    }
    AddCameraID(instanceID);
}

void RenderManager::AddCameraID(int instanceID)
{
    // Clearing the ID everywhere first turns a repeated add into a move: a camera whose depth or
    // target texture has changed lands in its new place without a duplicate.
    EraseID(m_PendingAdditions, instanceID);
    EraseID(m_PendingRemovals, instanceID);
    EraseID(m_OnscreenCameras, instanceID);
    EraseID(m_OffscreenCameras, instanceID);
    Camera* camera = ResolveCamera(instanceID);
    if (!camera)
        return;
    std::vector<int>& list = camera->GetTargetTexture() ? m_OffscreenCameras : m_OnscreenCameras;
    const float depth = camera->GetDepth();
    // Finds the first camera with a strictly greater depth, so equal depths keep the order of
    // adding: with depths 0, 1, 2 in the list, a new 1 goes before the 2. Entries that no longer
    // resolve are passed over.
    auto position = std::find_if(list.begin(), list.end(), [depth](int other) {
        const Camera* otherCamera = ResolveCamera(other);
        return otherCamera && otherCamera->GetDepth() > depth;
    });
    list.insert(position, instanceID);
}

void RenderManager::RemoveCamera(Camera* camera)
{
    const int instanceID = InstanceIDOf(camera);
    EraseID(m_PendingAdditions, instanceID);
    EraseID(m_PendingRemovals, instanceID);
    if (m_InsideRender)
        m_PendingRemovals.push_back(instanceID);
    else
        RemoveCameraID(instanceID);
    if (m_CurrentCamera == camera)
        m_CurrentCamera = m_OnscreenCameras.empty() ? nullptr : ResolveCamera(m_OnscreenCameras.front());
    // The camera may be going away while it is current during a walk.
    if (m_CurrentCamera == camera)
        m_CurrentCamera = nullptr;
}

void RenderManager::RemoveCameraID(int instanceID)
{
    EraseID(m_OnscreenCameras, instanceID);
    EraseID(m_OffscreenCameras, instanceID);
}

// Pending removals are applied by ID: a camera destroyed during the walk no
// longer resolves, yet its entry must still leave the list.
void RenderManager::ApplyPendingChanges()
{
    // The pending lists are swapped out before use because AddCameraID erases from both of them,
    // which would disturb a loop running over the members themselves.
    std::vector<int> removals;
    removals.swap(m_PendingRemovals);
    for (int instanceID : removals)
        RemoveCameraID(instanceID);
    std::vector<int> additions;
    additions.swap(m_PendingAdditions);
    for (int instanceID : additions)
        AddCameraID(instanceID);
}

// Rendering ----------------------------------------------------------------------------------

void RenderManager::RenderCameraList(std::vector<int>& cameras, bool sceneSteps)
{
    // Changes wait while the walk runs, so the list keeps its size; entries
    // that no longer resolve are dropped after it.
    bool stale = false;
    for (size_t i = 0; i < cameras.size(); ++i)
    {
        Camera* camera = ResolveCamera(cameras[i]);
        // Only noted here; erasing now would shift the entries the index still has to reach.
        stale |= camera == nullptr;
        Orvex::Scene* scene = sceneSteps ? GetScenePtr() : nullptr;
        if (scene)
            scene->BeginCameraRender();
        m_CurrentCamera = camera;
        if (camera && camera->GetEnabled())
        {
            camera->StandaloneCull();
            // Culling may destroy or disable the camera, so the ID is resolved again and compared
            // before the pointer is used for rendering.
            if (ResolveCamera(cameras[i]) == camera && camera->GetEnabled())
                camera->Render(Camera::kRenderFlagSetRenderTarget);
        }
        // The end call goes only to the scene that got the begin call; if the scene was replaced
        // meanwhile, it is skipped.
        if (scene && scene == GetScenePtr())
            scene->EndCameraRender();
    }
    if (stale)
        cameras.erase(std::remove_if(cameras.begin(), cameras.end(), [](int id) { return !ResolveCamera(id); }),
                      cameras.end());
}

void RenderManager::RenderOffscreenCameras()
{
    m_InsideRender = true;
    // Cameras drawn into textures may change the viewport, so the value from before the walk is
    // put back for whatever follows.
    const RectInt savedViewport = m_CurrentViewport;
    RenderCameraList(m_OffscreenCameras, false);
    m_CurrentViewport = savedViewport;
    m_InsideRender = false;
    ApplyPendingChanges();
}

void RenderManager::RenderCameras()
{
    m_InsideRender = true;
    RenderCameraList(m_OnscreenCameras, true);
    m_InsideRender = false;
    ApplyPendingChanges();
}

// Window -----------------------------------------------------------------------------------------

void RenderManager::SetWindowRect(const Rectf& window)
{
    SetWindowRect(window, window);
}

void RenderManager::SetWindowRect(const Rectf& window, const Rectf& second)
{
    m_WindowRect = window;
    m_SecondWindowRect = second;
    // Offscreen cameras are left out, as they draw into a texture and not into the window.
    for (int instanceID : m_OnscreenCameras)
    {
        if (Camera* camera = ResolveCamera(instanceID))
            camera->UpdateAspectIfImplicit();
    }
}

// Renderables and OnRenderObject ---------------------------------------------------------------------

void RenderManager::AddCameraRenderable(Renderable* renderable, int queue)
{
    m_Renderables.emplace(queue, renderable);
}

void RenderManager::RemoveCameraRenderable(Renderable* renderable)
{
    // The map is keyed by queue, so finding a renderable means a full scan. It goes on after a
    // match because one renderable may be registered under several queues.
    for (auto it = m_Renderables.begin(); it != m_Renderables.end();)
    {
        if (it->second == renderable)
            it = m_Renderables.erase(it);
        else
            ++it;
    }
}

// Each listener is taken off a private list and linked back before it is
// called: listeners removed during the pass are not called, and listeners
// added during it wait for the next pass.
void RenderManager::InvokeOnRenderObjectCallbacks()
{
    if (m_OnRenderObjectListeners.empty())
        return;
    LinkedList<RenderObjectListener> pass;
    pass.Swap(m_OnRenderObjectListeners);
    while (!pass.empty())
    {
        RenderObjectListener& listener = *pass.begin();
        m_OnRenderObjectListeners.PushBack(listener);
        listener.InvokeOnRenderObject();
    }
}

RenderManager& GetRenderManager()
{
    return *GetRenderManagerPtr();
}

RenderManager* GetRenderManagerPtr()
{
    return static_cast<RenderManager*>(GetGlobalManagerPtr(kRenderManager));
}
