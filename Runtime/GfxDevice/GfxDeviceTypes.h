#pragma once
// The device's vocabulary: texture IDs and the engine enumerations shared by
// assets, the device and serialized files (the back ends translate them into
// GL values by tables), and the state descriptors of blend, depth, stencil
// and raster state.

#include <compare>
#include <cstdint>

#include "math/Color.h"
#include "math/TransformScaleKind.h"
#include "math/Vector3.h"

// A texture's identity on the device: a plain number from CreateTextureID,
// shared by every device, so a texture keeps it across a context rebuild.
// 0 is no texture.
struct TextureID
{
    uint32_t m_ID = 0;

    constexpr TextureID() = default;
    constexpr explicit TextureID(uint32_t id) : m_ID(id) {}
    constexpr bool IsValid() const { return m_ID != 0; }
    constexpr auto operator<=>(const TextureID&) const = default;
};

enum TextureDimension
{
    kTexDimUnknown = -1,
    kTexDimNone = 0,
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCube = 4,
};

enum TextureFilterMode
{
    kTexFilterNearest = 0,
    kTexFilterBilinear = 1,
    kTexFilterTrilinear = 2,
};

enum TextureWrapMode
{
    kTexWrapRepeat = 0,
    kTexWrapClamp = 1,
};

// Texture-coordinate generation of a texture unit.
enum TexGenMode
{
    kTexGenDisabled = 0,
    kTexGenSphereMap = 1,
    kTexGenObject = 2,
    kTexGenEyeLinear = 3,
    kTexGenCubeReflect = 4,
    kTexGenCubeNormal = 5,
};

// Render texture colour formats; 7 and 9 stand for the device's defaults.
enum RenderTextureFormat
{
    kRTFormatARGB32 = 0,
    kRTFormatDepth = 1,
    kRTFormatARGBHalf = 2,
    kRTFormatShadowMap = 3,
    kRTFormatRGB565 = 4,
    kRTFormatARGB4444 = 5,
    kRTFormatARGB1555 = 6,
    kRTFormatDefault = 7,
    kRTFormatARGB2101010 = 8,
    kRTFormatDefaultHDR = 9,
    kRTFormatARGB64 = 10,
    kRTFormatCount = 11,
};

enum DepthBufferFormat
{
    kDepthFormatNone = 0,
    kDepthFormat16 = 1,
    kDepthFormat24 = 2,
};

enum GfxClearFlags
{
    kGfxClearColor = 1,
    kGfxClearDepth = 2,
    kGfxClearStencil = 4,
    kGfxClearAll = 7,
};

enum GfxPrimitiveType
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStripDeprecated = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
};

// Triangles drawn from an index list, as a strip or as separate triangles.
inline int TrianglesInIndices(uint32_t indexCount, bool strips)
{
    if (strips)
        return indexCount >= 2 ? static_cast<int>(indexCount) - 2 : 0;
    return static_cast<int>(indexCount / 3);
}

// The back end behind a device, read by the shader system and the GPU
// program factory. The null device has its own kind.
enum GfxDeviceRenderer
{
    kGfxRendererNull = 0,
    kGfxRendererOpenGLES = 7,
    kGfxRendererOpenGLES20 = 8,
};

enum BlendMode
{
    kBlendZero = 0,
    kBlendOne = 1,
    kBlendDstColor = 2,
    kBlendSrcColor = 3,
    kBlendOneMinusDstColor = 4,
    kBlendSrcAlpha = 5,
    kBlendOneMinusSrcColor = 6,
    kBlendDstAlpha = 7,
    kBlendOneMinusDstAlpha = 8,
    kBlendSrcAlphaSaturate = 9,
    kBlendOneMinusSrcAlpha = 10,
    kBlendModeCount = 11,
};

enum BlendOp
{
    kBlendOpAdd = 0,
    kBlendOpSub = 1,
    kBlendOpRevSub = 2,
    kBlendOpMin = 3,
    kBlendOpMax = 4,
    kBlendOpCount = 5,
};

// Depth, stencil and alpha test functions; 0 means the test is off.
enum CompareFunction
{
    kFuncDisabled = 0,
    kFuncNever = 1,
    kFuncLess = 2,
    kFuncEqual = 3,
    kFuncLEqual = 4,
    kFuncGreater = 5,
    kFuncNotEqual = 6,
    kFuncGEqual = 7,
    kFuncAlways = 8,
    kFuncCount = 9,
};

enum StencilOp
{
    kStencilOpKeep = 0,
    kStencilOpZero = 1,
    kStencilOpReplace = 2,
    kStencilOpIncrSat = 3,
    kStencilOpDecrSat = 4,
    kStencilOpInvert = 5,
    kStencilOpIncrWrap = 6,
    kStencilOpDecrWrap = 7,
    kStencilOpCount = 8,
};

enum CullMode
{
    kCullOff = 0,
    kCullFront = 1,
    kCullBack = 2,
};

// Colour write mask bits.
enum ColorWriteMask
{
    kColorWriteA = 1,
    kColorWriteB = 2,
    kColorWriteG = 4,
    kColorWriteR = 8,
    kColorWriteAll = 15,
};

enum FogMode
{
    kFogUnknown = -1,
    kFogDisabled = 0,
    kFogLinear = 1,
    kFogExp = 2,
    kFogExp2 = 3,
};

// How normals are treated for fixed-function lighting.
enum NormalizationMode
{
    kNormalizationDisabled = 0,
    kNormalizationScale = 2,
    kNormalizationFull = 4,
};

enum ColorMaterialMode
{
    kColorMatDisabled = 0,
    kColorMatEmission = 1,
    kColorMatAmbientAndDiffuse = 2,
};

// Descriptors compare field by field, never by bytes: padding holds whatever
// the caller's memory held, and equal descriptors must always share one
// state object.
struct GfxBlendDesc
{
    int32_t srcBlend = kBlendOne;
    int32_t dstBlend = kBlendZero;
    int32_t srcBlendAlpha = kBlendOne;
    int32_t dstBlendAlpha = kBlendZero;
    int32_t blendOp = kBlendOpAdd;
    int32_t blendOpAlpha = kBlendOpAdd;
    int32_t renderTargetWriteMask = kColorWriteAll;
    int32_t alphaTest = kFuncDisabled;
    // Kept for the shader system; the OpenGL ES devices do not look at it.
    bool alphaToMask = false;

    auto operator<=>(const GfxBlendDesc&) const = default;
};

struct GfxDepthDesc
{
    bool depthWrite = true;
    int32_t depthFunc = kFuncLEqual;

    auto operator<=>(const GfxDepthDesc&) const = default;
};

struct GfxStencilFaceDesc
{
    int32_t func = kFuncAlways;
    int32_t failOp = kStencilOpKeep;
    int32_t depthFailOp = kStencilOpKeep;
    int32_t passOp = kStencilOpKeep;

    auto operator<=>(const GfxStencilFaceDesc&) const = default;
};

struct GfxStencilDesc
{
    bool stencilEnable = false;
    uint8_t readMask = 0xFF;
    uint8_t writeMask = 0xFF;
    GfxStencilFaceDesc front;
    GfxStencilFaceDesc back;

    auto operator<=>(const GfxStencilDesc&) const = default;
};

struct GfxRasterDesc
{
    int32_t cullMode = kCullBack;
    float depthBias = 0.0f;
    float slopeScaledDepthBias = 0.0f;

    auto operator<=>(const GfxRasterDesc&) const = default;
};

// State objects begin with their descriptor; a back end derives its own to
// append the GL values its setters use. One object per distinct descriptor,
// so state is compared by pointer.
struct DeviceBlendState
{
    explicit DeviceBlendState(const GfxBlendDesc& desc) : sourceState(desc) {}
    virtual ~DeviceBlendState() = default;
    GfxBlendDesc sourceState;
};

struct DeviceDepthState
{
    explicit DeviceDepthState(const GfxDepthDesc& desc) : sourceState(desc) {}
    virtual ~DeviceDepthState() = default;
    GfxDepthDesc sourceState;
};

struct DeviceStencilState
{
    explicit DeviceStencilState(const GfxStencilDesc& desc) : sourceState(desc) {}
    virtual ~DeviceStencilState() = default;
    GfxStencilDesc sourceState;
};

struct DeviceRasterState
{
    explicit DeviceRasterState(const GfxRasterDesc& desc) : sourceState(desc) {}
    virtual ~DeviceRasterState() = default;
    GfxRasterDesc sourceState;
};

// The fog last passed to EnableFog; mode kFogUnknown after InvalidateState.
struct GfxFogParams
{
    int32_t mode = kFogUnknown;
    ColorRGBAf color;
    float start = 0.0f;
    float end = 0.0f;
    float density = 0.0f;
};

// One fixed-function light as SetLight receives it.
struct GfxLight
{
    // A directional light's direction, else its position.
    Vector3f position;
    Vector3f spotDirection;
    ColorRGBAf color;
    float quadraticAttenuation = 0.0f;
    // Degrees; 0 or less is not a spot light.
    float spotAngle = 0.0f;
    // 1 directional.
    int32_t type = 0;
};

// A back end's colour or depth surface of a render texture: each back end
// derives its surface record from the base, which holds nothing.
struct RenderSurfaceBase
{
};
using RenderSurfaceHandle = RenderSurfaceBase*;
