#pragma once
// The frame's calls into subsystems that are not part of this build yet:
// the graphics device and the screen, rendering and the scene registry,
// GUI, text meshes, particles, animation, audio, navigation, video textures,
// web streams and Game Center. Each does nothing here, and nothing pretends
// to render; a subsystem installs its own services when it lands. Tests
// install a recorder to check the order of a frame.
//
// Physics and networking are reached through their managers' hooks in the
// global manager table (GameManager.h) instead.

class PlayerFrameServices
{
public:
    virtual ~PlayerFrameServices() = default;

    // Graphics device and screen.
    virtual void BeginFrame() {}
    virtual void EndFrame() {}
    virtual void PresentFrame() {}
    virtual void ResetFrameStatistics() {}
    virtual void FinishRendering() {}
    virtual void InvalidateDeviceState() {}
    virtual float GetScreenWidth() { return 0.0f; }
    virtual float GetScreenHeight() { return 0.0f; }
    // 0 when unknown: the limiter then assumes 60.
    virtual int GetScreenRefreshRate() { return 0; }
    virtual void SetPointerInsideScreen(bool inside) {}
    virtual void ApplyPendingScreenRequests() {}
    virtual void ReleaseCursor() {}

    // Loading.
    virtual void UpdateWebStreams() {}
    virtual void UploadQueuedTextures() {}

    // Rendering and the scene registry.
    virtual void UpdateSceneNodes() {}
    virtual void FlushCullerAndScene() {}
    virtual void CollectTemporaryRenderBuffers(int unusedFrames) {}
    virtual void ReleaseTemporaryRenderBuffers() {}
    virtual void ReleaseRenderTextures() {}
    virtual void UpdatePendingRenderers() {}
    virtual void UpdateSkinnedMeshes() {}
    virtual void RenderOffscreenCameras() {}
    virtual void RenderCameras() {}
    virtual void SceneEndOfFrame() {}

    // GUI and text.
    virtual void CollectTextMeshes(int unusedFrames) {}
    virtual void ClearTextMeshCache() {}
    virtual void DispatchGUIEvents() {}
    virtual void RepaintGUI() {}

    // Simulation and media.
    virtual void UpdateNavigation(float deltaTime) {}
    virtual void UpdateAnimation() {}
    virtual void UpdateParticleSystems() {}
    virtual void UpdateLegacyParticles() {}
    virtual void AudioFixedUpdate() {}
    virtual void AudioUpdate() {}
    virtual void PauseAudio(bool paused) {}
    virtual void UpdateVideoTextures() {}
    virtual void PauseVideoTextures() {}
    virtual void StopVideoTextures() {}
    virtual void ReseedRandomGenerators() {}

    // Per-frame upkeep.
    virtual void MemoryFrameMaintenance() {}
    virtual void DeliverGameCenterCallback() {}
};

// Null restores the services that do nothing.
void SetPlayerFrameServices(PlayerFrameServices* services);
PlayerFrameServices& GetPlayerFrameServices();
