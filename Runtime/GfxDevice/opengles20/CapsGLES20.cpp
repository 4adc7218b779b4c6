/*
 * Records what the OpenGL ES 2.0 device may do on the driver at hand, then creates that device.
 * The shared GL values come first; after them limits are read, extensions become flags, and
 * texture and render texture formats are switched on or off. The results land in the shared
 * capability record, which the device's constructor and its state setters read, so the record has
 * to be filled before a device exists.
 */
#include <algorithm>
#include <string>

#include "Runtime/GfxDevice/GLCommonCaps.h"
#include "Runtime/GfxDevice/GLDispatch.h"
#include "Runtime/GfxDevice/GLExtensions.h"
#include "Runtime/GfxDevice/GLShellServices.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/TextureFormat.h"

void InitGLES20Caps()
{
    // The ES 2.0 values are written after the reset and the common pass, so where both set a
    // field, the value from this function stands.
    ResetGraphicsCaps();
    GraphicsCaps& caps = GetGraphicsCaps();
    InitCommonGLCaps(caps);

    caps.shaderCaps = 30;
    caps.hasVertexPrograms = caps.hasFragmentPrograms = true;
    caps.hasGLSL = true;
    // Matches the device's four light slots: SetLight ignores an index above 3, and DisableLights
    // clamps its start to this value.
    caps.maxLights = 4;
    caps.hasAnisoFilter = QueryGLExtension("GL_EXT_texture_filter_anisotropic");
    caps.maxAnisoLevel = 1;
    if (caps.hasAnisoFilter)
    {
        // Starts at 1 so that a query that writes nothing still leaves a usable level. GL knows
        // this enum only with the extension, hence the check around it.
        GLfloat anisotropy = 1.0f;
        GetGL().GetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
        caps.maxAnisoLevel = std::max(static_cast<int>(anisotropy), 1);
    }
    // The device keeps state for 8 units, so a driver that reports 32 is cut to 8.
    const int units = std::clamp(QueryGLLimit(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 1), 1, 8);
    caps.maxTexUnits = caps.maxTexCoords = caps.maxTexImageUnits = units;
    caps.maxTextureSize = QueryGLLimit(GL_MAX_TEXTURE_SIZE, 1024);
    caps.maxCubeMapSize = QueryGLLimit(GL_MAX_CUBE_MAP_TEXTURE_SIZE, 512);
    caps.maxRenderTextureSize = QueryGLLimit(GL_MAX_RENDERBUFFER_SIZE, 1024);
    caps.maxVertexAttributes = QueryGLLimit(GL_MAX_VERTEX_ATTRIBS, 16);
    caps.hasMipLevelBias = QueryGLExtension("GL_EXT_texture_lod_bias");
    caps.hasMipMaxLevel = QueryGLExtension("GL_APPLE_texture_max_level");
    caps.hasMultiSample = QueryGLExtension("GL_APPLE_framebuffer_multisample");
    caps.hasBlendMinMax = QueryGLExtension("GL_EXT_blend_minmax");
    // SetBlendState sends no blend equation without the min/max extension, so blending then stays
    // at GL's default, add, and no other operation may be offered.
    caps.hasBlendOperations = caps.hasBlendMinMax;
    caps.hasBlendSrcDstColor = true;
    caps.hasSeparateAlphaBlend = true;
    // Without the extensions ES 2.0 still takes such textures, but only clamped and without
    // mipmaps, hence 1 and not 0.
    caps.npotSupport = QueryAnyGLExtension({"GL_OES_texture_npot", "GL_ARB_texture_non_power_of_two"}) ? 2 : 1;
    // Framebuffer objects take colour textures of any size the texture units take.
    caps.npotRenderTextureSupport = caps.npotSupport;

    caps.supportsTextureFormat[kTexFormatARGB32] = false;
    caps.supportsTextureFormat[kTexFormatRGB24Alt] = false;
    caps.supportsTextureFormat[kTexFormatSingle16] = false;
    // This extension covers all three formats; the others cover one each. With the dxt1 extension
    // alone, DXT1 is on while DXT3 and DXT5 stay off.
    const bool s3tc = QueryGLExtension("GL_EXT_texture_compression_s3tc");
    caps.supportsTextureFormat[kTexFormatDXT1] = s3tc || QueryGLExtension("GL_EXT_texture_compression_dxt1");
    caps.supportsTextureFormat[kTexFormatDXT3] = s3tc || QueryGLExtension("GL_CHROMIUM_texture_compression_dxt3");
    caps.supportsTextureFormat[kTexFormatDXT5] = s3tc || QueryGLExtension("GL_CHROMIUM_texture_compression_dxt5");
    const bool pvrtc = QueryGLExtension("GL_IMG_texture_compression_pvrtc");
    // Relies on the PVRTC formats being consecutive in the enum.
    for (int format = kTexFormatPVRTC2RGB; format <= kTexFormatPVRTC4RGBA; ++format)
        caps.supportsTextureFormat[format] = pvrtc;
    caps.supportsTextureFormat[kTexFormatETC1RGB] = QueryGLExtension("GL_OES_compressed_ETC1_RGB8_texture");
    const bool atc = QueryAnyGLExtension({"GL_AMD_compressed_ATC_texture", "GL_ATI_texture_compression_atitc"});
    caps.supportsTextureFormat[kTexFormatATCRGB] = atc;
    caps.supportsTextureFormat[kTexFormatATCRGBA] = atc;
    // Apple's extension takes BGRA pixels into an RGBA internal format, the
    // EXT one (Mesa's) into a BGRA one; with neither the upload converts to
    // RGBA32 rather than hand GL a format it refuses.
    caps.bgraTakesRGBAInternalFormat = QueryGLExtension("GL_APPLE_texture_format_BGRA8888");
    caps.supportsTextureFormat[kTexFormatBGRA32] =
        caps.bgraTakesRGBAInternalFormat || QueryGLExtension("GL_EXT_texture_format_BGRA8888");

    caps.hasRenderToTexture = true;
    for (RenderTextureFormat format : {kRTFormatARGBHalf, kRTFormatShadowMap, kRTFormatARGB2101010, kRTFormatARGB64})
        caps.supportsRenderTextureFormat[format] = false;
    caps.supportsRenderTextureFormat[kRTFormatARGB32] = true;
    caps.hasCubeMaps = true;
    caps.hasRenderToCubemap = true;
    caps.has3DTextures = false;
    caps.hasRenderTextureMips = false;
    caps.hasNativeDepthTexture = QueryAnyGLExtension({"GL_OES_depth_texture", "GL_GOOGLE_depth_texture"});
    caps.supportsRenderTextureFormat[kRTFormatDepth] = caps.hasNativeDepthTexture;
    caps.hasPackedDepthStencil = QueryGLExtension("GL_OES_packed_depth_stencil");
    // Decides whether SetStencilState gives back faces their own functions or uses the front ones
    // for both sides.
    caps.hasTwoSidedStencil = caps.hasPackedDepthStencil;
    caps.hasDepthStencilTexture = caps.hasNativeDepthTexture && caps.hasPackedDepthStencil;
    caps.has24BitDepth = QueryGLExtension("GL_OES_depth24");
    caps.hasVertexArrayObject = QueryGLExtension("GL_OES_vertex_array_object");
    caps.hasMapBuffer = QueryGLExtension("GL_OES_mapbuffer");
    caps.hasImmediateThroughDynamicVBO = true;
    caps.needsClearAlphaWorkaround = false;
    // One device generation's driver, on the systems from 4.3 up to 5.0,
    // blends partial colour masks wrongly into render textures.
    constexpr int kColorMaskWorkaroundGeneration = 10;
    caps.needsColorMaskWorkaround = GetShellDeviceGeneration() == kColorMaskWorkaroundGeneration &&
                                    IsShellSystemVersionInRange("4.3", "5.0");
    caps.isAdreno = caps.rendererString.find("Adreno") != std::string::npos;
    caps.isMali = caps.rendererString.find("Mali") != std::string::npos;
    caps.isPowerVR = caps.rendererString.find("PowerVR") != std::string::npos;
    // Lets SetBlendState drop a "greater" alpha test whose reference is at most 0.01.
    caps.hasAlphaTestShortcut = caps.isPowerVR || caps.isAdreno;

    ProbeRenderTextureFormatsGLES(caps);
}

GfxDevice* CreateGfxDeviceGLES20()
{
    // Must run before the constructor, which takes its texture unit count from the caps.
    InitGLES20Caps();
    return new GfxDeviceGLES20();
}
