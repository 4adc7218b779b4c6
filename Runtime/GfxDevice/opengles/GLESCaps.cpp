/*
 * Fills the global graphics caps for an OpenGL ES 1.1 context, which must be current because the
 * answers come from live GL queries. Common caps are set first, then limits, texture formats and
 * render texture formats, partly from extensions and partly fixed. Other code branches on the
 * result: the combiner code, for one, refuses stages by maxTexUnits, has3DTextures and
 * hasCubeMaps.
 */
#include <algorithm>

#include "Runtime/GfxDevice/GLCommonCaps.h"
#include "Runtime/GfxDevice/GLDispatch.h"
#include "Runtime/GfxDevice/GLExtensions.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
// Some drivers list the extension in an OpenGL ES 1.1 context without
// serving it there (Mesa gives no names, only errors): count vertex array
// objects only when one can be made.
bool CanMakeVertexArrayObjects()
{
    if (!QueryGLExtension("GL_OES_vertex_array_object"))
        return false;
    GLDispatch& gl = GetGL();
    // GL keeps an error until it is read, so older ones are cleared first; otherwise the GetError
    // below could blame this probe for them.
    ClearGLErrors();
    // Stays 0 when the driver only raises an error, which marks the probe as failed.
    GLuint object = 0;
    gl.GenVertexArraysOES(1, &object);
    const bool made = object != 0 && gl.GetError() == GL_NO_ERROR;
    if (object != 0)
        gl.DeleteVertexArraysOES(1, &object);
    // A failed probe may leave errors behind, and later checks should not find them.
    ClearGLErrors();
    return made;
}
} // namespace

void InitGLESCaps()
{
    // The reset has to come first, as it would wipe anything set before it.
    ResetGraphicsCaps();
    GraphicsCaps& caps = GetGraphicsCaps();
    InitCommonGLCaps(caps);

    caps.shaderCaps = 6;
    caps.maxLights = 8;
    caps.hasAnisoFilter = QueryGLExtension("GL_EXT_texture_filter_anisotropic");
    caps.maxAnisoLevel = 1;
    if (caps.hasAnisoFilter)
    {
        // Starts at 1 so that a query which writes nothing still leaves a valid level.
        GLfloat anisotropy = 1.0f;
        GetGL().GetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
        caps.maxAnisoLevel = std::max(static_cast<int>(anisotropy), 1);
    }
    // Held to 1 to 8 whatever the driver reports: 16 units count as 8. CreateTextureCombinersGLES
    // rejects passes with more stages than this.
    caps.maxTexUnits = std::clamp(QueryGLLimit(GL_MAX_TEXTURE_UNITS, 2), 1, 8);
    caps.maxTextureSize = QueryGLLimit(GL_MAX_TEXTURE_SIZE, 1024);
    caps.maxRenderTextureSize = QueryGLLimit(GL_MAX_RENDERBUFFER_SIZE_OES, 1024);
    caps.hasMipLevelBias = QueryGLExtension("GL_EXT_texture_lod_bias");
    caps.hasMipMaxLevel = QueryGLExtension("GL_APPLE_texture_max_level");
    // 2 stands for full support, 1 for the limited extensions and 0 for none. The full ones are
    // tested first, so a device listing both kinds gets 2.
    caps.npotSupport = QueryAnyGLExtension({"GL_OES_texture_npot", "GL_ARB_texture_non_power_of_two"})        ? 2
                       : QueryAnyGLExtension({"GL_APPLE_texture_2D_limited_npot", "GL_IMG_texture_npot"}) ? 1
                                                                                              : 0;
    // Framebuffer objects take colour textures of any size the texture units take.
    caps.npotRenderTextureSupport = caps.npotSupport;

    // Formats with no GL form here are converted to a fallback format.
    caps.supportsTextureFormat[kTexFormatARGB32] = false;
    caps.supportsTextureFormat[kTexFormatRGB24Alt] = false;
    caps.supportsTextureFormat[kTexFormatSingle16] = false;
    const bool s3tc = QueryGLExtension("GL_EXT_texture_compression_s3tc");
    // DXT1 has an extension of its own, so a device can offer it without DXT3 and DXT5.
    caps.supportsTextureFormat[kTexFormatDXT1] = s3tc || QueryGLExtension("GL_EXT_texture_compression_dxt1");
    caps.supportsTextureFormat[kTexFormatDXT3] = s3tc;
    caps.supportsTextureFormat[kTexFormatDXT5] = s3tc;
    const bool pvrtc = QueryGLExtension("GL_IMG_texture_compression_pvrtc");
    // Relies on the PVRTC formats having consecutive enum values from the first to the last named
    // here.
    for (int format = kTexFormatPVRTC2RGB; format <= kTexFormatPVRTC4RGBA; ++format)
        caps.supportsTextureFormat[format] = pvrtc;
    caps.supportsTextureFormat[kTexFormatETC1RGB] = QueryGLExtension("GL_OES_compressed_ETC1_RGB8_texture");
    const bool atc = QueryAnyGLExtension({"GL_AMD_compressed_ATC_texture", "GL_ATI_texture_compression_atitc"});
    caps.supportsTextureFormat[kTexFormatATCRGB] = atc;
    caps.supportsTextureFormat[kTexFormatATCRGBA] = atc;
    caps.supportsTextureFormat[kTexFormatBGRA32] = true;

    caps.hasRenderToTexture = true;
    for (RenderTextureFormat format : {kRTFormatDepth, kRTFormatARGBHalf, kRTFormatShadowMap, kRTFormatARGB2101010,
                                       kRTFormatARGB64})
        caps.supportsRenderTextureFormat[format] = false;
    caps.supportsRenderTextureFormat[kRTFormatARGB32] = true;
    // With these two off, stages using cube or 3D textures get no combiners and
    // GfxDeviceGL::UploadTextureCube reports an error.
    caps.hasCubeMaps = false;
    caps.has3DTextures = false;
    caps.hasRenderToCubemap = false;
    caps.hasNativeDepthTexture = false;
    caps.hasPackedDepthStencil = false;
    caps.hasVertexArrayObject = CanMakeVertexArrayObjects();
    caps.has24BitDepth = QueryGLExtension("GL_OES_depth24");
    caps.isPowerVR = caps.rendererString.find("PowerVR") != std::string::npos;
    caps.isMali = caps.rendererString.find("Mali") != std::string::npos;

    // Runs after the fixed render texture values above, which would otherwise overwrite whatever
    // the probe stores for those formats.
    ProbeRenderTextureFormatsGLES(caps);
}
