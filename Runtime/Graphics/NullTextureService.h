#pragma once
// Textures in a build without them: nothing to collect, release or upload.

#include "Runtime/Graphics/TextureService.h"

class NullTextureService : public TextureService
{
public:
    void CollectTemporaryRenderBuffers(int unusedFrames) override {}
    void ReleaseTemporaryRenderBuffers() override {}
    void ReleaseRenderTextures() override {}
    void UploadQueuedTextures() override {}
    void RecreateDeviceTextures() override {}
    void SetAnisotropicFiltering(int anisotropicMode) override {}
    void SetMasterTextureLimit(int mipLimit, bool reload) override {}
};
