/*
 * Connects the rendering classes to the rest of the engine through one table and two service
 * objects. The table is walked in row order to register, initialise or clean up the classes, so a
 * new row takes part in all of these passes. The rendering service forwards frame, level-load and
 * quality calls to the scene, the managers, the lightmap settings and the cullers; where a lookup
 * finds no such object, the call does nothing or returns false. The second service gives animation
 * culling its view of renderers and the scene. Both are static objects, so an installed pointer
 * stays valid until it is removed.
 */
#include "Runtime/Camera/CameraClasses.h"

#include "Runtime/Animation/AnimationCulling.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/RenderingService.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
// A row must have registerClass, which is called without a null check. The initialize and cleanup
// entries may be null for a class with nothing to do at that point.
struct CameraClass
{
    int classID;
    ClassRegisterFunction registerClass;
    ClassInitializeFunction initialize;
    ClassCleanupFunction cleanup;
};

// In the order of the engine's class list.
constexpr CameraClass kCameraClasses[] = {
    {Camera::kClassID, &Camera::RegisterClass, &Camera::InitializeClass, nullptr},
    {Renderer::kClassID, &Renderer::RegisterClass, &Renderer::InitializeClass, &Renderer::CleanupClass},
    {Orvex::Scene::kClassID, &Orvex::Scene::RegisterClass, nullptr, nullptr},
    {RenderManager::kClassID, &RenderManager::RegisterClass, nullptr, nullptr},
    {LODGroup::kClassID, &LODGroup::RegisterClass, &LODGroup::InitializeClass, &LODGroup::CleanupClass},
    {Light::kClassID, &Light::RegisterClass, &Light::InitializeClass, nullptr},
    {RenderSettings::kClassID, &RenderSettings::RegisterClass, &RenderSettings::InitializeClass, nullptr},
    {LightmapSettings::kClassID, &LightmapSettings::RegisterClass, &LightmapSettings::InitializeClass, nullptr},
    // Halos and lens flares: Halo, HaloLayer, Flare and LensFlare stay unregistered.
    {HaloManager::kClassID, &HaloManager::RegisterClass, nullptr, nullptr},
    {FlareLayer::kClassID, &FlareLayer::RegisterClass, nullptr, nullptr},
};

// While this is null, the per-frame skinned mesh pass is skipped.
SkinnedMeshUpdateFunction s_SkinnedMeshUpdate = nullptr;

class PlayerRenderingService final : public RenderingService
{
public:
    void UpdateSceneNodes() override
    {
        if (Orvex::Scene* scene = GetScenePtr())
            scene->NotifyBecameInvisible();
    }
    void UpdatePendingRenderers() override { Renderer::FlushPendingUpdates(); }
    void UpdateSkinnedMeshes() override
    {
        // The tests run left to right, so GetGfxDevice is reached only after IsGfxDevice has
        // confirmed that there is a device.
        if (s_SkinnedMeshUpdate && IsGfxDevice() && GetGfxDevice().IsValidState())
            s_SkinnedMeshUpdate();
    }
    void RenderOffscreenCameras() override
    {
        if (RenderManager* manager = GetRenderManagerPtr())
            manager->RenderOffscreenCameras();
    }
    void RenderCameras() override
    {
        if (RenderManager* manager = GetRenderManagerPtr())
            manager->RenderCameras();
    }
    void SceneEndOfFrame() override
    {
        if (Orvex::Scene* scene = GetScenePtr())
            scene->ClearIntermediateRenderers();
    }
    void FlushCullerAndScene() override { Culler::FlushAllCullers(); }
    // Merges a loaded level's lightmaps into the current settings. The level's objects index their
    // own list from 0, so their indices move up by the number of maps already present before the
    // new maps go on the end.
    void AppendLevelLightmaps(Object& levelLightmaps, const std::vector<int>& loadedObjects) override
    {
        LightmapSettings* scene = GetLightmapSettings();
        // Appending the settings to themselves would double the list, so that case is left out.
        // The class test is what makes the static_cast below valid.
        if (!scene || scene == &levelLightmaps || !levelLightmaps.IsDerivedFrom(LightmapSettings::kClassID))
            return;
        const std::vector<LightmapData>& more = static_cast<LightmapSettings&>(levelLightmaps).GetLightmaps();
        if (more.empty())
            return;
        // The size has to be read before the append. With 3 maps present and 2 arriving, the shift
        // is 3 and the level's map 0 becomes map 3; read afterwards, the size would be 5 and point
        // past the end.
        ShiftLightmapIndices(loadedObjects, static_cast<int>(scene->GetLightmaps().size()));
        scene->AppendLightmaps(more);
    }
    void SetLODBias(float lodBias) override
    {
        // Without a manager the value is dropped, not stored for one created later. The maximum
        // level below behaves the same way.
        if (LODGroupManager* manager = GetLODGroupManagerPtr())
            manager->SetLODBias(lodBias);
    }
    void SetMaximumLODLevel(int maximumLODLevel) override
    {
        if (LODGroupManager* manager = GetLODGroupManagerPtr())
            manager->SetMaximumLODLevel(maximumLODLevel);
    }
    void SetWindowSize(int width, int height) override
    {
        if (RenderManager* manager = GetRenderManagerPtr())
            manager->SetWindowRect(Rectf(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)));
    }
    // On false, rect is left as the caller passed it, so the result must be tested before rect is
    // used.
    bool GetCurrentCameraPixelRect(Rectf& rect) const override
    {
        const RenderManager* manager = GetRenderManagerPtr();
        const Camera* camera = manager ? manager->GetCurrentCamera() : nullptr;
        if (!camera)
            return false;
        rect = camera->GetPixelRect();
        return true;
    }
    bool GetCurrentViewport(int viewport[4]) const override
    {
        const RenderManager* manager = GetRenderManagerPtr();
        // The manager's viewport is reported only while a camera is current. Otherwise the array
        // stays unwritten.
        if (!manager || !manager->GetCurrentCamera())
            return false;
        const RectInt& current = manager->GetCurrentViewport();
        viewport[0] = current.x;
        viewport[1] = current.y;
        viewport[2] = current.width;
        viewport[3] = current.height;
        return true;
    }
};

PlayerRenderingService s_RenderingService;

// Renderers and the scene as animation culling sees them.
class RendererAnimationCulling final : public AnimationCullingService
{
public:
    Renderer* FindRenderer(Orvex::GameObject& gameObject) override { return gameObject.QueryComponent<Renderer>(); }
    CulledAnimation* GetCullingLink(Renderer& renderer) override { return renderer.GetAnimationCulling(); }
    void SetCullingLink(Renderer& renderer, CulledAnimation* animation) override
    {
        renderer.SetAnimationCulling(animation);
    }
    bool IsVisibleInScene(Renderer& renderer) override { return renderer.IsVisibleInScene(); }
    void RegisterAnimation(CulledAnimation& animation) override
    {
        // With no scene the animation is not registered, and the caller is not told.
        if (Orvex::Scene* scene = GetScenePtr())
            scene->RegisterAnimation(animation);
    }
};

RendererAnimationCulling s_AnimationCulling;
} // namespace

// Only hands the callbacks over; no initialize function is called from here.
void RegisterCameraClasses()
{
    for (const CameraClass& entry : kCameraClasses)
        RegisterClassCallbacks(entry.classID, entry.registerClass, entry.initialize, entry.cleanup);
}

void RegisterCameraClassesNow()
{
    for (const CameraClass& entry : kCameraClasses)
    {
        // Skipping classes that already have class info lets this run after some of them, or all,
        // were registered another way.
        if (!Object::GetClassInfo(entry.classID))
            entry.registerClass();
    }
}

void InitializeCameraClasses()
{
    for (const CameraClass& entry : kCameraClasses)
    {
        if (entry.initialize)
            entry.initialize();
    }
}

// Runs in the same order as initialisation, not in reverse, so a cleanup function must not rely on
// the classes above it in the table still being set up.
void CleanupCameraClasses()
{
    for (const CameraClass& entry : kCameraClasses)
    {
        if (entry.cleanup)
            entry.cleanup();
    }
}

// There is one slot: a second call replaces the first function, and null switches the pass off.
void SetSkinnedMeshUpdate(SkinnedMeshUpdateFunction update)
{
    s_SkinnedMeshUpdate = update;
}

void InstallRenderingService()
{
    InstallService<RenderingService>(&s_RenderingService);
}

void RemoveRenderingService()
{
    InstallService<RenderingService>(nullptr);
}

void InstallAnimationCullingService()
{
    InstallService<AnimationCullingService>(&s_AnimationCulling);
}

void RemoveAnimationCullingService()
{
    InstallService<AnimationCullingService>(nullptr);
}
