#pragma once
// The texture cameras, image effects and grab passes render into (class
// 84). It keeps its description (size, formats, cube map, mip maps, sRGB)
// apart from its device surfaces, which Create makes (explicitly, or when
// it first becomes the render target or is grabbed into) and Release frees.
// A created texture refuses changes to its description. Every render
// texture is on one list, so a level load or a context rebuild can free all
// their surfaces (ReleaseAll).
//
// Main thread only.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Utilities/LinkedList.h"

class RenderTexture;

// A render texture's place in the list of all render textures.
struct RenderTextureListNode : LinkedListElement
{
    RenderTexture* owner = nullptr;
};

class RenderTexture : public Texture
{
    ORVEX_DECLARE_OBJECT(RenderTexture, Texture, 84)
public:
    // SetActive flags.
    enum
    {
        kFlagDontSetViewport = 1,
    };

    RenderTexture(MemoryLabel label, ObjectCreationMode mode);
    ~RenderTexture() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnAfterLoad(int mode) override;
    int GetRuntimeMemorySize() const override;

    int GetDimension() const override { return m_IsCubemap ? kTexDimCube : kTexDim2D; }
    bool ExtractImage(ImageReference&, int) const override { return false; }
    int GetWidth() const override { return m_Width; }
    int GetHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    void ApplySettings() override;
    void Reupload() override {}

    // Each logs an error and changes nothing on a created texture.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetColorFormat(int format);
    void SetDepthFormat(int format);
    void SetIsCubemap(bool cubemap);
    void SetMipMap(bool mipMap) { m_MipMap = mipMap; }
    void SetSRGBReadWrite(bool sRGB);

    int GetColorFormat() const { return m_ColorFormat; }
    int GetDepthFormat() const { return m_DepthFormat; }
    bool GetIsCubemap() const { return m_IsCubemap; }
    bool GetSRGBReadWrite() const { return m_SRGB; }
    TextureID GetSecondaryTextureID() const { return m_SecondaryTexID; }
    RenderSurfaceHandle GetColorSurface() const { return m_ColorSurface; }
    RenderSurfaceHandle GetDepthSurface() const { return m_DepthSurface; }
    bool IsDepthInSecondary() const { return m_DepthInSecondary; }
    void SetDiscardOnReuse(bool discard) { m_DiscardOnReuse = discard; }
    bool IsPowerOfTwo() const;

    bool Create();
    void Release();
    bool IsCreated() const { return m_ColorSurface != nullptr || m_DepthSurface != nullptr; }
    void DiscardContents();
    // Copies a rectangle of the current render target into this texture.
    void GrabPixels(int x, int y, int width, int height);
    void FlipTexelSizeY(bool flipped);

    // Render-texture support of the device.
    static bool IsEnabled();
    // The texture (created on demand), or the back buffer for null, becomes
    // the render target; false when the target did not change.
    static bool SetActive(RenderTexture* texture, int cubeFace = -1, unsigned flags = 0);
    // SetActive with another depth surface than the texture's own (an image
    // filter writing into the camera's target keeps the source's depth).
    static bool SetActiveWithDepth(RenderTexture* texture, RenderSurfaceHandle depth, unsigned flags);
    static RenderTexture* GetActive();
    static void SetSRGBWriteFor(RenderTexture* texture);
    // The back buffer becomes active and every render texture frees its surfaces.
    static void ReleaseAll();

    // The textures on the list of all render textures.
    static int GetRenderTextureCount();

private:
    static bool Activate(RenderTexture* texture, bool ownDepth, RenderSurfaceHandle depth, int cubeFace,
                         unsigned flags);
    void UpdateTexelSize();
    int ColorBytesPerPixel() const;

    int m_Width = 256;
    int m_Height = 256;
    int m_ColorFormat = kRTFormatARGB32;
    int m_DepthFormat = kDepthFormat24;
    bool m_IsCubemap = false;
    bool m_MipMap = false;
    bool m_SRGB = false;
    TextureID m_SecondaryTexID;
    RenderSurfaceHandle m_ColorSurface = nullptr;
    RenderSurfaceHandle m_DepthSurface = nullptr;
    RenderTextureListNode m_ListNode;
    bool m_DepthInSecondary = false;
    bool m_DiscardOnReuse = false;
};

bool IsDepthRenderTextureFormat(int format);

template <class TransferFunction>
void RenderTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>)
        return;
    transfer.TransferWithTypeString(m_Width, "m_Width", "int");
    transfer.TransferWithTypeString(m_Height, "m_Height", "int");
    transfer.TransferWithTypeString(m_DepthFormat, "m_DepthFormat", "int");
    transfer.TransferWithTypeString(m_ColorFormat, "m_ColorFormat", "int");
    transfer.Transfer(m_IsCubemap, "m_IsCubemap");
    transfer.Transfer(m_MipMap, "m_MipMap");
    transfer.Transfer(m_SRGB, "m_SRGB");
    transfer.Align();
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
}
