#pragma once
// Rendering in a build without a renderer: nothing to update, draw or flush.

#include "Runtime/Camera/RenderingService.h"

class NullRenderingService : public RenderingService
{
public:
    void UpdateSceneNodes() override {}
    void UpdatePendingRenderers() override {}
    void UpdateSkinnedMeshes() override {}
    void RenderOffscreenCameras() override {}
    void RenderCameras() override {}
    void SceneEndOfFrame() override {}
    void FlushCullerAndScene() override {}
    void SetLODBias(float lodBias) override {}
    void SetMaximumLODLevel(int maximumLODLevel) override {}
};
