/*
 * Turns a render texture's description into device surfaces, makes them the render target and
 * frees them again. The setters and OnAfterLoad fix the description, Create checks it against the
 * device's abilities and builds the surfaces, and Activate calls Create on demand before switching
 * the target. A created texture has a colour surface, a depth surface or both, and either one
 * counts as created. Create and Release also keep the device's count of render texture bytes,
 * which balances only if the description is the same at both ends.
 */
#include "Runtime/Graphics/RenderTexture.h"

#include <algorithm>

#include "Runtime/Camera/RenderingService.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "math/ColorSpace.h"

ORVEX_IMPLEMENT_OBJECT(RenderTexture)

namespace
{
// The nodes are members of the textures, so the list owns nothing. A texture joins in OnAfterLoad,
// not in its constructor, and leaves in its destructor.
LinkedList<RenderTextureListNode> s_RenderTextures;

// Bytes per pixel of each colour format, for the memory accounting.
constexpr int kColorFormatBytes[kRTFormatCount] = {4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8};
// Indexed by depth format; GetRuntimeMemorySize checks for 0 to 2 before it reads here.
constexpr int kDepthFormatBytes[] = {0, 2, 4};

// Clears the lowest set bit and tests for a remainder: 64 & 63 is 0, 100 & 99 is 96. Zero passes
// too, so callers check for empty sizes separately.
bool IsPowerOfTwoValue(int value)
{
    return (value & (value - 1)) == 0;
}

// Bits 1 and 2 of the flags move down to 0 and 1 while bit 3 keeps its place: 2 becomes 1, 4
// becomes 2, 6 becomes 3 and 8 stays 8.
void SetRenderTargetOf(RenderSurfaceHandle color, RenderSurfaceHandle depth, int cubeFace, unsigned flags)
{
    // Flag bit 0 is the viewport switch of SetActive, not the device's.
    const uint32_t deviceFlags = ((flags >> 1) & 1u) | (((flags >> 2) & 1u) << 1) | (flags & 8u);
    GetGfxDevice().SetRenderTarget(1, &color, depth, cubeFace, deviceFlags);
}
} // namespace

// Textures of these formats get no mip maps, no anisotropic filtering and no repeat wrapping, and
// Create refuses them as cube maps.
bool IsDepthRenderTextureFormat(int format)
{
    return format == kRTFormatDepth || format == kRTFormatShadowMap;
}

RenderTexture::RenderTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
    m_ListNode.owner = this;
    // Reserved for every texture, though only a texture with a separate sampled depth buffer uses
    // it. The ID outlives Release and is freed in the destructor.
    m_SecondaryTexID = CreateEngineTextureID();
}

RenderTexture::~RenderTexture()
{
    Release();
    // The node dies with this object, so the list must let go of it first.
    m_ListNode.Unlink();
    if (IsGfxDevice())
        GetGfxDevice().FreeTextureID(m_SecondaryTexID);
}

int RenderTexture::GetRenderTextureCount()
{
    // Walks the whole list, so the cost grows with the number of textures. Textures without
    // surfaces count as well.
    int count = 0;
    for (RenderTextureListNode& node : s_RenderTextures)
    {
        (void)node;
        ++count;
    }
    return count;
}

void RenderTexture::OnAfterLoad(int)
{
    // Loaded sizes may be zero or negative. The clamp comes before the cube map rule, which then
    // copies a valid width into the height.
    m_Width = std::max(m_Width, 1);
    m_Height = std::max(m_Height, 1);
    if (IsDepthRenderTextureFormat(m_ColorFormat))
        m_MipMap = false;
    if (m_IsCubemap)
        m_Height = m_Width;
    // Repeat wrapping is kept only for power-of-two sizes, so 100 x 64 with repeat becomes
    // clamped.
    if ((!IsPowerOfTwo() && m_TextureSettings.m_WrapMode == kTexWrapRepeat) ||
        IsDepthRenderTextureFormat(m_ColorFormat))
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    s_RenderTextures.PushBack(m_ListNode);
    UpdateTexelSize();
}

void RenderTexture::UpdateTexelSize()
{
    SetUVScale(1.0f, 1.0f);
    // The setters accept 0, which must not be divided by; the old texel size then stays. A width
    // of 256 gives 0.00390625.
    if (m_Width != 0 && m_Height != 0)
        SetTexelSize(1.0f / m_Width, 1.0f / m_Height);
}

bool RenderTexture::IsPowerOfTwo() const
{
    return IsPowerOfTwoValue(m_Width) && IsPowerOfTwoValue(m_Height);
}

// Description setters ---------------------------------------------------------------------

void RenderTexture::SetWidth(int width)
{
    // The live surfaces and the byte count taken back in Release both rest on the size, so it may
    // change only while there are no surfaces.
    if (IsCreated())
    {
        ErrorStringObject("Resizing of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    m_Width = width;
    UpdateTexelSize();
}

void RenderTexture::SetHeight(int height)
{
    if (IsCreated())
    {
        ErrorStringObject("Resizing of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    m_Height = height;
    UpdateTexelSize();
}

void RenderTexture::SetColorFormat(int format)
{
    if (IsCreated())
    {
        ErrorStringObject("Changing format of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    // The default is resolved at once, so GetColorFormat returns the concrete format and later
    // comparisons work on that.
    if (format == kRTFormatDefault)
        format = IsGfxDevice() ? GetGfxDevice().GetDefaultRTFormat() : kRTFormatARGB32;
    m_ColorFormat = format;
    if (IsDepthRenderTextureFormat(format))
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetDepthFormat(int format)
{
    if (IsCreated())
    {
        ErrorStringObject("Setting depth of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    m_DepthFormat = format;
}

void RenderTexture::SetIsCubemap(bool cubemap)
{
    if (IsCreated())
    {
        ErrorStringObject("Setting cubemap mode of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    m_IsCubemap = cubemap;
}

void RenderTexture::SetSRGBReadWrite(bool sRGB)
{
    if (IsCreated())
    {
        ErrorStringObject("Changing srgb mode of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    const int hdr = IsGfxDevice() ? GetGfxDevice().GetDefaultHDRRTFormat() : kRTFormatARGBHalf;
    // The flag is judged against the current format and colour space and not revisited when they
    // change, so the colour format has to be set first. Outside colour space 1 it is stored as
    // false.
    m_SRGB = sRGB && GetCurrentColorSpace() == 1 && m_ColorFormat != hdr;
}

// Surfaces ------------------------------------------------------------------------------

int RenderTexture::ColorBytesPerPixel() const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Here Create binds the main texture ID to the depth surface, so no colour memory is counted.
    if ((m_ColorFormat == kRTFormatDepth && caps.hasNativeDepthTexture) ||
        (m_ColorFormat == kRTFormatShadowMap && caps.hasNativeShadowMap))
        return 0;
    return m_ColorFormat >= 0 && m_ColorFormat < kRTFormatCount ? kColorFormatBytes[m_ColorFormat] : 0;
}

int RenderTexture::GetRuntimeMemorySize() const
{
    // Computed in 64 bits because large sizes overflow an int; the result is capped at the end. A
    // 256 x 256 texture of 4 bytes per pixel takes 262144 bytes for colour, and mip maps add a
    // third, 87381. The six cube faces multiply the colour part only.
    int64_t color = static_cast<int64_t>(m_Width) * m_Height * ColorBytesPerPixel();
    if (m_IsCubemap)
        color *= 6;
    if (m_MipMap && GetGraphicsCaps().hasRenderTextureMips)
        color += color / 3;
    const int depthBytes = m_DepthFormat >= 0 && m_DepthFormat <= 2 ? kDepthFormatBytes[m_DepthFormat] : 0;
    const int64_t depth = static_cast<int64_t>(m_Width) * m_Height * depthBytes;
    return static_cast<int>(std::min<int64_t>(sizeof(RenderTexture) + color + depth, INT32_MAX));
}

bool RenderTexture::Create()
{
    if (!IsEnabled())
        return false;
    GfxDevice& device = GetGfxDevice();
    if (IsCreated())
    {
        // The old size must be subtracted before the code below can shrink the texture, or the
        // total would drift. From here on a failed check leaves the texture without surfaces.
        device.GetFrameStats().renderTextureBytes -= GetRuntimeMemorySize();
        device.DestroyRenderSurface(m_ColorSurface);
        device.DestroyRenderSurface(m_DepthSurface);
        m_ColorSurface = m_DepthSurface = nullptr;
    }
    if (m_Width < 1 || m_Height < 1)
    {
        ErrorStringObject("RenderTexture.Create failed: width & height must be larger than 0", GetInstanceID());
        return false;
    }
    if (m_IsCubemap && (!IsPowerOfTwo() || m_Width != m_Height))
    {
        ErrorStringObject("RenderTexture.Create failed: cube maps must be power of two and width must match height",
                          GetInstanceID());
        return false;
    }
    const GraphicsCaps& caps = GetGraphicsCaps();
    const auto colorFormat = static_cast<RenderTextureFormat>(m_ColorFormat);
    const auto depthFormat = static_cast<DepthBufferFormat>(m_DepthFormat);
    if (!device.IsTextureSizeSupported(m_Width, m_Height, colorFormat, depthFormat))
    {
        // Only power-of-two sizes are shrunk to fit; others fail, since halving them would not
        // keep their proportions exactly.
        if (!IsPowerOfTwo())
        {
            ErrorStringObject("RenderTexture.Create failed: requested size is too large.", GetInstanceID());
            return false;
        }
        // The loop below never goes under 4 x 4, so a device limit of 3 or less could keep it
        // running forever.
        if (caps.maxRenderTextureSize <= 3)
        {
            ErrorStringObject("RenderTexture.Create failed: maxRenderTextureSize is too small", GetInstanceID());
            return false;
        }
        // Halves both sides until the device accepts them: with a limit of 4096, 8192 x 8192
        // becomes 4096 x 4096. The smaller size is stored in the description and is what GetWidth
        // and GetHeight report afterwards. Cube maps stay square because both sides shrink alike.
        while (!device.IsTextureSizeSupported(m_Width, m_Height, colorFormat, depthFormat))
        {
            m_Width = std::max(m_Width / 2, 4);
            m_Height = std::max(m_Height / 2, 4);
        }
    }
    // The range test has to come first, as the format indexes the capability table.
    if (m_ColorFormat < 0 || m_ColorFormat >= kRTFormatCount || !caps.supportsRenderTextureFormat[m_ColorFormat])
    {
        ErrorStringObject("RenderTexture.Create failed: format unsupported.", GetInstanceID());
        return false;
    }
    if (!IsPowerOfTwo() && caps.npotRenderTextureSupport == 0)
    {
        ErrorStringObject("RenderTexture.Create failed: non-power-of-two sizes not supported.", GetInstanceID());
        return false;
    }
    if (m_IsCubemap &&
        (!caps.hasRenderToCubemap || !caps.hasCubeMaps || IsDepthRenderTextureFormat(m_ColorFormat)))
    {
        ErrorStringObject("RenderTexture.Create failed: cubemap not supported.", GetInstanceID());
        return false;
    }

    // Decides which surface is reached through which texture ID. Normally the main ID gets the
    // colour and the depth surface gets an empty ID.
    TextureID colorID = m_TexID;
    TextureID depthID;
    // Cleared on each Create, since the formats may have changed since the last one.
    m_DepthInSecondary = false;
    if ((m_ColorFormat == kRTFormatDepth && caps.hasNativeDepthTexture) ||
        (m_ColorFormat == kRTFormatShadowMap && caps.hasNativeShadowMap))
    {
        // With native depth or shadow maps the depth surface is the content, so sampling the main
        // ID reads depth.
        colorID = TextureID();
        depthID = m_TexID;
    }
    else if (!m_IsCubemap && m_DepthFormat != kDepthFormatNone && caps.hasDepthStencilTexture &&
             !caps.forbidDepthStencilTexture)
    {
        // Depth becomes a second texture beside the colour, sampled through the secondary ID; cube
        // maps are left out.
        depthID = m_SecondaryTexID;
        m_DepthInSecondary = true;
    }

    // Bit 0 marks a cube map, bit 1 mip maps and bit 2 sRGB, so an sRGB cube map without mip maps
    // passes 5.
    uint32_t colorFlags = m_IsCubemap ? 1u : 0u;
    if (caps.hasRenderTextureMips && IsPowerOfTwo() && m_MipMap)
        colorFlags |= 2u;
    if (m_SRGB)
        colorFlags |= 4u;
    m_ColorSurface = device.CreateRenderColorSurface(colorID, m_Width, m_Height, colorFormat, colorFlags);
    m_DepthSurface = device.CreateRenderDepthSurface(depthID, m_Width, m_Height, depthFormat,
                                                     m_ColorFormat == kRTFormatShadowMap ? 8u : 0u);
    if (!IsCreated())
    {
        ErrorStringObject("RenderTexture.Create failed", GetInstanceID());
        return false;
    }
    // Added only once a surface exists, so the failures above leave the total alone.
    device.GetFrameStats().renderTextureBytes += GetRuntimeMemorySize();
    if (m_DiscardOnReuse)
    {
        device.PrepareRenderSurface(m_ColorSurface, 2, -4);
        device.PrepareRenderSurface(m_DepthSurface, 2, -4);
    }
    StoreColorSpace(m_SRGB ? 1 : 0);
    ApplySettings();
    // The size may have been halved above, which makes the old texel size wrong.
    UpdateTexelSize();
    return true;
}

void RenderTexture::Release()
{
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    // Checked even when there are no surfaces, so the device never keeps a pointer to a texture
    // that is being destroyed.
    if (device.GetActiveRenderTexture() == this)
    {
        ErrorStringObject("Releasing render texture that is set to be RenderTexture.active!", GetInstanceID());
        device.SetActiveRenderTexture(nullptr);
    }
    // Makes a repeated Release harmless: the bytes are subtracted once per successful Create.
    if (!IsCreated())
        return;
    device.GetFrameStats().renderTextureBytes -= GetRuntimeMemorySize();
    device.DestroyRenderSurface(m_ColorSurface);
    device.DestroyRenderSurface(m_DepthSurface);
    m_ColorSurface = m_DepthSurface = nullptr;
}

void RenderTexture::DiscardContents()
{
    if (!IsCreated())
        return;
    GetGfxDevice().DiscardContents(m_ColorSurface);
    GetGfxDevice().DiscardContents(m_DepthSurface);
}

void RenderTexture::ApplySettings()
{
    // Runs on every call because the settings can be changed from outside through GetSettings.
    if (IsDepthRenderTextureFormat(m_ColorFormat) || m_DepthInSecondary)
        m_TextureSettings.m_Aniso = 0;
    if (IsGfxDevice())
    {
        const int colorSpace = GetActiveColorSpaceOfTexture();
        m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), colorSpace);
        // The depth texture has an ID of its own and needs the same sampling state applied to it.
        if (m_DepthInSecondary)
            m_TextureSettings.Apply(m_SecondaryTexID, GetDimension(), HasMipMap(), colorSpace);
    }
    NotifyMipBiasChanged();
}

void RenderTexture::GrabPixels(int x, int y, int width, int height)
{
    if (!m_ColorSurface)
    {
        // A texture with depth alone has no colour to copy into, so the grab does nothing.
        if (m_DepthSurface)
            return;
        Create();
        if (!m_ColorSurface)
            return;
    }
    // Moves a negative origin to 0 and drops the part cut off: x -10 with width 100 becomes x 0
    // with width 90.
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    width = std::min(width, m_Width);
    height = std::min(height, m_Height);
    GetGfxDevice().GrabIntoTexture(m_ColorSurface, m_DepthSurface, x, y, width, height);
    GetGfxDevice().GetFrameStats().renderTargetChanges++;
}

void RenderTexture::FlipTexelSizeY(bool flipped)
{
    if (GetGfxDevice().UsesOpenGLTextureCoords())
        return;
    // Taking the absolute value first makes repeated calls with the same argument harmless.
    // UpdateTexelSize sets the sign back to positive.
    const float height = std::abs(m_TexelSizeY);
    SetTexelSize(m_TexelSizeX, flipped ? -height : height);
}

// The active target ---------------------------------------------------------------------

bool RenderTexture::IsEnabled()
{
    return IsGfxDevice() && GetGraphicsCaps().hasRenderToTexture;
}

bool RenderTexture::SetActive(RenderTexture* texture, int cubeFace, unsigned flags)
{
    return Activate(texture, true, nullptr, cubeFace, flags);
}

bool RenderTexture::SetActiveWithDepth(RenderTexture* texture, RenderSurfaceHandle depthSurface, unsigned flags)
{
    return Activate(texture, false, depthSurface, -1, flags);
}

// Shared by SetActive and SetActiveWithDepth, which differ in where the depth surface comes from.
// A texture that cannot be created falls back to the back buffer and can still return true, so the
// result does not tell whether the texture became active.
bool RenderTexture::Activate(RenderTexture* texture, bool ownDepth, RenderSurfaceHandle depthSurface, int cubeFace,
                             unsigned flags)
{
    if (!IsGfxDevice())
        return false;
    RenderSurfaceHandle color = nullptr;
    RenderSurfaceHandle depth = nullptr;
    int width = 0;
    int height = 0;
    if (IsEnabled() && texture)
    {
        if (!texture->IsCreated())
            texture->Create();
        if (texture->IsCreated())
        {
            color = texture->m_ColorSurface;
            depth = ownDepth ? texture->m_DepthSurface : depthSurface;
            width = texture->m_Width;
            height = texture->m_Height;
        }
        else
        {
            texture = nullptr;
        }
    }
    else
    {
        texture = nullptr;
    }

    GfxDevice& device = GetGfxDevice();
    // Read before the switch, because afterwards the device would report the new surfaces.
    const RenderSurfaceHandle previousColor = device.GetActiveColorSurface();
    const RenderSurfaceHandle previousDepth = device.GetActiveDepthSurface();
    // Issued even for unchanged surfaces, as the cube face or the flags may differ.
    SetRenderTargetOf(color, depth, cubeFace, flags);
    // Unchanged surfaces keep their viewport and projection state. A target without a colour
    // surface, the back buffer included, does not take this exit and is set up again each time.
    if (color == previousColor && depth == previousDepth && color != nullptr)
        return false;
    device.SetActiveRenderTexture(texture);

    const bool renderTextureTarget = color != nullptr || depth != nullptr;
    if ((flags & kFlagDontSetViewport) == 0)
    {
        if (renderTextureTarget)
        {
            device.SetViewport(0, 0, width, height);
        }
        else
        {
            int viewport[4] = {0, 0, 0, 0};
            // The back buffer uses the current viewport if there is one, and otherwise the full
            // screen.
            if (!GetService<RenderingService>().GetCurrentViewport(viewport) && IsScreenManager())
            {
                viewport[2] = GetScreenManager().GetWidth();
                viewport[3] = GetScreenManager().GetHeight();
            }
            device.SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        }
    }
    // Rendering into a texture is flipped on devices that do not use OpenGL texture coordinates;
    // the back buffer is not.
    device.SetInvertProjectionMatrix(renderTextureTarget ? !device.UsesOpenGLTextureCoords() : false);
    return true;
}

RenderTexture* RenderTexture::GetActive()
{
    return IsGfxDevice() ? GetGfxDevice().GetActiveRenderTexture() : nullptr;
}

void RenderTexture::SetSRGBWriteFor(RenderTexture* texture)
{
    // Null stands for the back buffer, which gets sRGB writes whenever the colour space is 1.
    GetGfxDevice().SetSRGBWrite(GetCurrentColorSpace() == 1 && (!texture || texture->m_SRGB));
}

void RenderTexture::ReleaseAll()
{
    // Comes first so that Release does not find its texture active and log an error.
    SetActive(nullptr, -1, 0);
    for (auto it = s_RenderTextures.begin(); it != s_RenderTextures.end();)
    {
        RenderTexture* texture = it->owner;
        ++it;
        // Frees the surfaces but leaves the texture on the list with its description, so its next
        // activation creates them again.
        texture->Release();
    }
}
