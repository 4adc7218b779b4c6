#pragma once
// What the player runtime asks of textures and render textures: the
// temporary render buffers, the textures a background load leaves for the
// main thread, and the quality level's texture values. The texture subsystem
// installs its service at engine start; until then NullTextureService
// answers, and there are no textures to look after.
//
// Main thread only.

#include "Runtime/Services/ServiceRegistry.h"

class TextureService
{
public:
    virtual ~TextureService() = default;

    // Temporary render buffers unused for more than this many frames are freed.
    virtual void CollectTemporaryRenderBuffers(int unusedFrames) = 0;
    // At engine cleanup.
    virtual void ReleaseTemporaryRenderBuffers() = 0;
    // Every render texture's device resources, after each plain level load.
    virtual void ReleaseRenderTextures() = 0;
    // Uploads that the loading thread queued, at each preload step and before
    // a level's main-thread part runs.
    virtual void UploadQueuedTextures() = 0;
    // After the graphics context was lost and made again: every texture
    // uploads itself again and every render texture lets go of its surfaces,
    // which it makes again on first use.
    virtual void RecreateDeviceTextures() = 0;

    // Quality settings: a change re-applies every texture's settings.
    virtual void SetAnisotropicFiltering(int anisotropicMode) = 0;
    // With reload, every texture uploads itself again when the limit changes.
    virtual void SetMasterTextureLimit(int mipLimit, bool reload) = 0;
};
ORVEX_DECLARE_SERVICE(TextureService)
