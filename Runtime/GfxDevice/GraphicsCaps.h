#pragma once
// The one record of what the graphics hardware can do. It holds fixed
// defaults from program start; the creation of the device overwrites what it
// probes, once, before the device object is constructed. Read everywhere
// (textures, render textures, cameras, render loops, the shader system).
// Main thread only.

#include <string>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// Texture format codes 0 to 40 and render texture formats 0 to 10 each have
// a supported flag.
constexpr int kTextureFormatCapsCount = 41;

struct GraphicsCaps
{
    GraphicsCaps();

    std::string rendererString;
    std::string vendorString;
    std::string versionString;
    // A copy of the version text.
    std::string driverVersionString;
    int vendorID = 0;
    int rendererID = 0;

    // Code that needs programmable shaders tests for 20 or more.
    int shaderCaps = 5;
    float videoMemoryMB = 16.0f;

    // Limits; the three unit counts are clamped to 1..8 by the devices.
    int maxLights = 8;
    int maxAnisoLevel = 1;
    int maxTexImageUnits = 1;
    int maxTexCoords = 1;
    int maxTexUnits = 1;
    int maxTextureSize = 256;
    int maxCubeMapSize = 64;
    // The largest render texture side.
    int maxRenderTextureSize = 128;
    int maxVertexAttributes = 0;

    // Programmability. The camera's choice of rendering path reads the
    // fragment program flag with the shader level.
    bool hasVertexPrograms = false;
    bool hasFragmentPrograms = false;
    bool hasGLSL = false;

    // Blending.
    bool hasBlendSrcDstColor = false;
    bool hasSeparateAlphaBlend = false;
    bool hasBlendMinMax = false;
    // Blend operations other than add (subtract, reverse subtract, min, max).
    bool hasBlendOperations = false;

    // Texturing. Compressed formats, BGRA8888 and 16-bit single-channel
    // textures are flags of the texture format table.
    bool hasAnisoFilter = false;
    bool hasMipLevelBias = false;
    bool hasMipMaxLevel = false;
    bool hasCubeMaps = false;
    bool has3DTextures = false;
    // 0 none, 1 restricted, 2 full.
    int npotSupport = 0;
    int npotRenderTextureSupport = 0;
    bool supportsTextureFormat[kTextureFormatCapsCount];
    bool hasSRGBReadWrite = false;

    // Render targets.
    bool hasRenderToTexture = false;
    bool hasRenderToCubemap = false;
    bool hasRenderTextureMips = false;
    bool hasMultiSample = false;
    bool supportsRenderTextureFormat[kRTFormatCount];
    bool hasNativeDepthTexture = false;
    bool hasNativeShadowMap = false;
    // A colour render texture's depth buffer can be a texture, unless the
    // second flag forbids it (no device sets it).
    bool hasDepthStencilTexture = false;
    bool forbidDepthStencilTexture = false;
    bool hasPackedDepthStencil = false;
    bool hasTwoSidedStencil = false;
    bool has24BitDepth = false;

    // BGRA32 uploads as Apple's extension takes it: an RGBA internal format
    // with a BGRA format (OpenGL ES 2.0).
    bool bgraTakesRGBAInternalFormat = false;

    // Vertex data.
    bool hasVertexArrayObject = false;
    bool hasMapBuffer = false;
    bool hasImmediateThroughDynamicVBO = false;
    // Vertex colours must be in the device's byte order; both GL devices clear it.
    bool needsVertexColorsInDeviceOrder = false;

    // Lightmaps encoded as RGBM; both GL devices leave it false.
    bool hasRGBMLightmaps = false;

    // Vendors and driver workarounds.
    bool isPowerVR = false;
    bool isMali = false;
    bool isAdreno = false;
    // Partial colour masks blended into render textures are written whole.
    bool needsColorMaskWorkaround = false;
    bool hasAlphaTestShortcut = false;
    bool needsClearAlphaWorkaround = false;
};

GraphicsCaps& GetGraphicsCaps();
// Back to the program-start defaults: before a device creation probes, and
// in tests.
void ResetGraphicsCaps();
