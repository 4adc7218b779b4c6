#pragma once
// What the player runtime asks of rendering and the scene registry: the
// frame's scene and camera steps, the flush before a level's world goes, and
// the quality level's LOD values. The renderer installs its service at engine
// start; until then NullRenderingService answers, and nothing renders.
//
// Main thread only.

#include <vector>

#include "Runtime/Services/ServiceRegistry.h"
#include "math/Rect.h"

class Object;

class RenderingService
{
public:
    virtual ~RenderingService() = default;

    // The frame ------------------------------------------------------------------
    // Each node whose dirty state is 2 is updated; every state then has bit 0
    // moved to bit 1.
    virtual void UpdateSceneNodes() = 0;
    // Every renderer queued for an update refreshes its scene-registry entry;
    // also once after each level load, so the new scene starts settled.
    virtual void UpdatePendingRenderers() = 0;
    // Skins every visible skinned mesh for the frame.
    virtual void UpdateSkinnedMeshes() = 0;
    // The cameras that target a render texture, then the on-screen ones.
    virtual void RenderOffscreenCameras() = 0;
    virtual void RenderCameras() = 0;
    virtual void SceneEndOfFrame() = 0;

    // Level loads ----------------------------------------------------------------
    // Finishes pending culling and refreshes the scene, before the old world is destroyed.
    virtual void FlushCullerAndScene() = 0;
    // An additive load's lightmap settings (the first of its objects): when
    // it has lightmaps, the loaded renderers' lightmap indices move past the
    // scene's lightmaps and its own are appended to them. The caller
    // destroys the settings afterwards.
    virtual void AppendLevelLightmaps(Object& levelLightmaps, const std::vector<int>& loadedObjects) {}

    // Quality settings -----------------------------------------------------------
    // Stored into the LOD group manager when one exists.
    virtual void SetLODBias(float lodBias) = 0;
    virtual void SetMaximumLODLevel(int maximumLODLevel) = 0;

    // The window ---------------------------------------------------------------------
    // The platform layer tells the size it draws into when it makes the device
    // and on every resolution change; cameras whose aspect follows it adapt.
    virtual void SetWindowSize(int width, int height) {}

    // Render targets -------------------------------------------------------------
    // The pixel rectangle of the camera being drawn; false when none is.
    // Temporary render buffers of size -1 take their size from it.
    virtual bool GetCurrentCameraPixelRect(Rectf& rect) const { return false; }
    // The device viewport of the camera being drawn (x, y, width, height);
    // false when none is, and the back buffer gets the whole screen.
    virtual bool GetCurrentViewport(int viewport[4]) const { return false; }
};
ORVEX_DECLARE_SERVICE(RenderingService)
