#include "Runtime/Graphics/GraphicsClasses.h"

#include <iterator>

#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TextureService.h"

namespace
{
// Texture3D is registered too: references to it are checked by class.
constexpr ClassRegisterFunction kGraphicsClasses[] = {
    &Texture2D::RegisterClass,
    &RenderTexture::RegisterClass,
    &Cubemap::RegisterClass,
    &Texture3D::RegisterClass,
};
constexpr int kGraphicsClassIDs[] = {Texture2D::kClassID, RenderTexture::kClassID, Cubemap::kClassID,
                                     Texture3D::kClassID};
static_assert(std::size(kGraphicsClasses) == std::size(kGraphicsClassIDs), "one class ID per class");

class PlayerTextureService final : public TextureService
{
public:
    // The pool keeps its own count of frames.
    void CollectTemporaryRenderBuffers(int) override
    {
        if (RenderBufferManager* manager = GetRenderBufferManager())
            manager->GarbageCollect();
    }
    void ReleaseTemporaryRenderBuffers() override
    {
        if (RenderBufferManager* manager = GetRenderBufferManager())
            manager->Cleanup();
    }
    void ReleaseRenderTextures() override { RenderTexture::ReleaseAll(); }
    void UploadQueuedTextures() override { Texture2D::UploadPendingTextures(); }
    void RecreateDeviceTextures() override
    {
        Texture::ReuploadAll();
        RenderTexture::ReleaseAll();
    }
    void SetAnisotropicFiltering(int mode) override { Texture::SetAnisotropicFiltering(mode); }
    void SetMasterTextureLimit(int mipLimit, bool reload) override { Texture::SetTextureQuality(mipLimit, reload); }
};

PlayerTextureService s_TextureService;
} // namespace

void RegisterGraphicsClasses()
{
    for (size_t i = 0; i < std::size(kGraphicsClasses); ++i)
        RegisterClassCallbacks(kGraphicsClassIDs[i], kGraphicsClasses[i], nullptr, nullptr);
}

void RegisterGraphicsClassesNow()
{
    for (size_t i = 0; i < std::size(kGraphicsClasses); ++i)
    {
        if (!Object::GetClassInfo(kGraphicsClassIDs[i]))
            kGraphicsClasses[i]();
    }
}

void InstallTextureService()
{
    RenderBufferManager::InitializeClass();
    InstallService<TextureService>(&s_TextureService);
}

void RemoveTextureService()
{
    InstallService<TextureService>(nullptr);
    RenderBufferManager::CleanupClass();
}
