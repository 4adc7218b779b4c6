/*
 * Drives OpenGL ES 1.1's fixed-function pipeline for the engine and keeps a copy of much of GL's
 * state, so that many setters return early or skip calls when nothing changed. InvalidateState
 * sets those copies to values meant to match no real setting, or to what it has just sent, and the
 * next setters then reach GL again. State objects are translated when created and compared by
 * pointer when set. Texture matrices wait until BeforeDrawCall, because some depend on the world
 * and view matrices of the draw. Immediate mode gathers vertices in memory and draws them through
 * client arrays. Between calls the matrix mode stays at modelview, which the world and view
 * setters rely on.
 */
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

// Index of this file:
// [SECTION] Translation tables
// [SECTION] Creation and invalidation
// [SECTION] Render state
// [SECTION] Transforms
// [SECTION] Lighting, material and colour
// [SECTION] Viewport and scissor
// [SECTION] Texture units and combiners
// [SECTION] Lights and fog
// [SECTION] Vertex buffers, surfaces, textures, frames
// [SECTION] Immediate mode
// [SECTION] Draw preparation

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/GfxDevice/GLDeviceCommon.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureCombinersGLES.h"
#include "Runtime/GfxDevice/opengles/ImmediateBatchGLES.h"
#include "Runtime/GfxDevice/opengles/TexturesGLES.h"
#include "Runtime/GfxDevice/opengles/VBOGLES.h"
#include "Runtime/Logging/LogAssert.h"
#include "math/MatrixKernels.h"

// [SECTION] Translation tables ------------------------------------------------------

namespace
{
// Engine enumerations to GL; kNoGLValue marks what OpenGL ES 1.1 cannot do.
constexpr GLenum kNoGLValue = ~0u;

// Indexed by the engine's blend mode, like the destination table below, and the gaps differ
// because GL ES 1.1 accepts different factors on each side. Index 2 gives GL_DST_COLOR as a source
// but no value as a destination; index 3 is the reverse with GL_SRC_COLOR.
constexpr GLenum kSourceBlendFactors[] = {
    GL_ZERO,           GL_ONE,      GL_DST_COLOR,           kNoGLValue, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA,
    kNoGLValue,        GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_SRC_ALPHA,
};
constexpr GLenum kDestinationBlendFactors[] = {
    GL_ZERO,    GL_ONE,       kNoGLValue,             GL_SRC_COLOR, kNoGLValue, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR,
    GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, kNoGLValue, GL_ONE_MINUS_SRC_ALPHA,
};
// The tables are indexed directly by engine enumerations, so a new blend mode without an entry in
// both tables has to stop the build here.
static_assert(std::size(kSourceBlendFactors) == kBlendModeCount);
static_assert(std::size(kDestinationBlendFactors) == kBlendModeCount);

// 0 (test off) and 8 both read as always.
constexpr GLenum kCompareFunctions[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                        GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
static_assert(std::size(kCompareFunctions) == kFuncCount);

// OpenGL ES 1.1 has no wrapping increment and decrement.
constexpr GLenum kStencilOperations[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR, GL_DECR};
static_assert(std::size(kStencilOperations) == kStencilOpCount);

// Indexed by the fog mode after EnableFog clamps it to 0..3. These are enumeration names, not
// numbers in 16.16 format; GL takes them unscaled through the fixed-point call.
constexpr GLfixed kFogModes[] = {GL_LINEAR, GL_LINEAR, GL_EXP, GL_EXP2};

// Stands for "GL's value is not known" in the float caches. It works by comparing unequal to the
// next real value, so a caller that passed exactly -1000 after an invalidation would have its call
// skipped.
constexpr float kUnknownFloat = -1000.0f;
// Mip bias has a marker of its own, far outside any useful bias, and it is what a fresh
// TextureUnitState starts with.
constexpr float kUnknownMipBias = 1000000.0f;
// Colour channels normally run from 0 to 1, so -1 in them makes the first comparison fail and the
// colour is sent.
const ColorRGBAf kUnknownColor(-1.0f, -1.0f, -1.0f, -1.0f);

// The pointer must lead to four readable floats; callers pass plain arrays in r, g, b, a order.
ColorRGBAf ToColor(const float* c)
{
    return ColorRGBAf(c[0], c[1], c[2], c[3]);
}

void LogDeviceError(const char* message)
{
    ErrorString(message);
}
} // namespace

// The alpha function is translated once here, so SetBlendState can hand it to GL without a lookup.
// The blend factors are translated at set time, because an unsupported one has to be reported
// there.
BlendStateGLES::BlendStateGLES(const GfxBlendDesc& desc)
    : DeviceBlendState(desc), alphaFunction(TranslateGLValue(kCompareFunctions, desc.alphaTest, GL_ALWAYS))
{
}

// A depth function of 0 marks the test as off. No GL comparison has that value, GL_NEVER being
// 0x0200, so SetDepthState can tell "off" from "never passes".
DepthStateGLES::DepthStateGLES(const GfxDepthDesc& desc)
    : DeviceDepthState(desc),
      depthFunction(desc.depthFunc == kFuncDisabled ? 0
                                                     : TranslateGLValue(kCompareFunctions, desc.depthFunc, GL_ALWAYS))
{
}

// The fallbacks are the harmless choices: a comparison that passes every fragment and operations
// that leave the stencil value as it is.
StencilStateGLES::StencilStateGLES(const GfxStencilDesc& desc) : DeviceStencilState(desc)
{
    auto face = [](const GfxStencilFaceDesc& d) {
        return Face{TranslateGLValue(kCompareFunctions, d.func, GL_ALWAYS),
                    TranslateGLValue(kStencilOperations, d.failOp, GL_KEEP),
                    TranslateGLValue(kStencilOperations, d.depthFailOp, GL_KEEP),
                    TranslateGLValue(kStencilOperations, d.passOp, GL_KEEP)};
    };
    front = face(desc.front);
    back = face(desc.back);
}

// The unknown bias makes the first SetTextureMipBias on a fresh unit go through, even for a bias
// of 0.
GfxDeviceGLES::TextureUnitState::TextureUnitState() : mipBias(kUnknownMipBias)
{
}

// Both values start unknown so that the first SetLight sends the attenuation and the cone. The
// constant attenuation travels with the quadratic one and relies on the same marker.
GfxDeviceGLES::LightState::LightState() : quadraticAttenuation(kUnknownFloat), spotAngle(kUnknownFloat)
{
}

// [SECTION] Creation and invalidation ------------------------------------------------

GfxDeviceGLES::GfxDeviceGLES()
{
    // Later loops and range checks use this count, and InvalidateState below walks the units with
    // it, so it has to be set first. The upper limit of 8 matches the texture coordinate sets that
    // ImmediateTexCoord accepts; a device reporting 0 units still gets one.
    m_TextureUnitCount = std::clamp(GetGraphicsCaps().maxTexUnits, 1, 8);
    m_Immediate = std::make_unique<ImmediateState>();
    // Room for a full batch and four vertices more, so that filling a batch does not normally move
    // the vector.
    m_Immediate->vertices.reserve(kImmediateBatchVertices + 4);
    // Every colour byte becomes 255, so immediate vertices are opaque white until ImmediateColor
    // or SetColor says otherwise.
    std::memset(m_Immediate->current.color, 255, sizeof(m_Immediate->current.color));
    // The quad indices are the same for every batch, so they are written once and DrawImmediate
    // uses the first part of them.
    FillQuadIndices(m_Immediate->quadIndices, kImmediateQuadIndices / kIndicesPerQuad);
    PrintConsole("Creating OpenGLES1.x graphics device\n");
    SetVertexArraysAsAttributes(false);
    ResetFrameStats();
    // Puts the caches and GL into a known common state before the first setter runs; without it
    // the comparisons would read values that were never sent.
    InvalidateState();
    m_Renderer = kGfxRendererOpenGLES;
    m_UsesOpenGLTextureCoords = true;
    m_UsesHalfTexelOffset = false;
}

GfxDeviceGLES::~GfxDeviceGLES() = default;

// Brings the caches and GL back into agreement after something else may have changed GL. A value
// is either marked unknown, so that its next setter sends it, or sent here and recorded as sent. A
// new cached field has to be handled here as well, or its setter may skip a call that GL needs.
void GfxDeviceGLES::InvalidateState()
{
    m_FogParams = GfxFogParams();
    m_FogParams.color = kUnknownColor;
    m_FogParams.start = m_FogParams.end = m_FogParams.density = kUnknownFloat;

    // -1 means unknown, while 0 is a real value meaning off or disabled. Tests such as "<=
    // kFuncDisabled" in the setters treat both as "the capability may be off" and enable it again.
    m_DepthFunction = m_DepthWrite = -1;
    // With the state pointers cleared, setting the same state object again no longer returns early
    // and goes on to compare the single values, which are unknown too.
    m_CurrentDepthState = nullptr;
    m_CurrentStencilState = nullptr;
    m_StencilRef = -1;
    m_CurrentRasterState = nullptr;
    m_CullMode = -1;
    m_PolygonOffsetFactor = m_PolygonOffsetUnits = kUnknownFloat;
    m_CurrentBlendState = nullptr;
    m_AlphaRef = -1.0f;
    m_Blending = -1;
    m_BlendFactorsKnown = false;
    m_AlphaFunction = -1;
    m_AlphaTestRef = -1.0f;
    m_ColorMask = -1;
    m_ColorMaterial = -1;
    m_MaterialAmbient = m_MaterialDiffuse = m_MaterialSpecular = m_MaterialEmission = kUnknownColor;
    m_MaterialShininess = -1.0f;
    m_AmbientLight = kUnknownColor;
    m_Color = kUnknownColor;
    m_Normalization = -1;
    m_ScissorEnabled = -1;
    // The combiners have to be forgotten together with the units, or SetTextureCombiners would
    // take the old setup as still applied and leave the units disabled.
    ResetPassState();

    GLDispatch& gl = GetGL();
    for (int unit = 0; unit < m_TextureUnitCount; ++unit)
    {
        // Called directly and not through ActivateTextureUnit, whose cached unit may be out of
        // date at this point and could wrongly skip the switch.
        gl.ActiveTexture(GL_TEXTURE0 + unit);
        gl.Disable(GL_TEXTURE_2D);
        m_Units[unit] = TextureUnitState();
        // The unit has just been disabled in GL, so its state is known to be 0 rather than
        // unknown, and DisableTexturing need not send it again.
        m_Units[unit].texturing = 0;
    }
    gl.ActiveTexture(GL_TEXTURE0);
    m_ActiveTextureUnit = 0;
    // No unit is texturing now, so the three masks are empty; BeforeDrawCall would otherwise visit
    // units that are off.
    m_PositionTexGenUnits = m_NormalTexGenUnits = m_TexturingUnits = 0;

    for (int light = 0; light < 8; ++light)
    {
        gl.Disable(GL_LIGHT0 + light);
        m_Lights[light] = LightState();
        m_Lights[light].enabled = 0;
    }
    gl.Disable(GL_LIGHTING);
    m_Lighting = 0;
    gl.Hint(GL_FOG_HINT, GL_NICEST);
    gl.LightModelf(GL_LIGHT_MODEL_TWO_SIDE, 0.0f);
    // Both flips are cleared first, so ApplyFrontFace sends the clockwise default.
    m_Mirrored = m_UserBackface = false;
    ApplyFrontFace();

    m_World = m_View = m_Projection = Matrix4x4f::identity;
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    // Modelview is selected last and stays selected; SetWorldMatrix and SetViewMatrix load their
    // matrices without choosing a mode.
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();

    InvalidateVertexArrayState();
    ResetVertexArrayState();
    gl.Fogf(GL_FOG_DENSITY, 0.0f);
    gl.Disable(GL_FOG);
}

// Makes the next SetTextureCombiners apply everything. The flag is needed besides the pointers,
// because null combiners with null properties are a valid request that would match the cleared
// pointers.
void GfxDeviceGLES::ResetPassState()
{
    m_LastCombiners = nullptr;
    m_LastCombinerProperties = nullptr;
    m_CombinersApplied = false;
}

// GL applies the write masks to clears as well, so the colour and depth masks are opened first.
// The caches are updated to match and the state objects forgotten, so the next SetBlendState or
// SetDepthState restores its own mask even when given the same object as before.
void GfxDeviceGLES::Clear(int flags, const ColorRGBAf& color, float depth, int stencil)
{
    GLDispatch& gl = GetGL();
    GLbitfield mask = 0;
    // A target without colour keeps its closed colour mask, and the colour part of the request is
    // dropped.
    if ((flags & kGfxClearColor) && CurrentTargetHasColor())
    {
        if (m_ColorMask != kColorWriteAll)
        {
            gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            m_ColorMask = kColorWriteAll;
            ForgetBlendState();
        }
        gl.ClearColor(color.r, color.g, color.b, color.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & kGfxClearDepth)
    {
        gl.DepthMask(GL_TRUE);
        m_DepthWrite = 1;
        // Without this, a state with depth writes off that is set again after the clear would
        // return early and leave writes on.
        m_CurrentDepthState = nullptr;
        gl.ClearDepthf(depth);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & kGfxClearStencil)
    {
        gl.ClearStencil(stencil);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // The mask can be empty, for example when only colour was asked for and the target has none;
    // GL is then not called.
    if (mask)
        gl.Clear(mask);
}

// [SECTION] Render state -------------------------------------------------------------

const DeviceBlendState* GfxDeviceGLES::CreateBlendState(const GfxBlendDesc& desc)
{
    // SetBlendState compares the pointers handed out here, so setting the same object with the
    // same reference costs no GL call. The other three kinds work in the same way.
    return m_BlendStates.GetOrCreate(desc);
}

const DeviceDepthState* GfxDeviceGLES::CreateDepthState(const GfxDepthDesc& desc)
{
    return m_DepthStates.GetOrCreate(desc);
}

const DeviceStencilState* GfxDeviceGLES::CreateStencilState(const GfxStencilDesc& desc)
{
    return m_StencilStates.GetOrCreate(desc);
}

const DeviceRasterState* GfxDeviceGLES::CreateRasterState(const GfxRasterDesc& desc)
{
    return m_RasterStates.GetOrCreate(desc);
}

// Works in three independent parts, colour mask, blending and alpha test, each with its own cache,
// so a new state object sends just what differs from GL. A null state is only recorded: GL stays
// as it is and the next real state is compared afresh.
void GfxDeviceGLES::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    if (state == m_CurrentBlendState && alphaRef == m_AlphaRef)
        return;
    m_CurrentBlendState = state;
    m_AlphaRef = alphaRef;
    if (!state)
        return;
    GLDispatch& gl = GetGL();
    const auto& blend = static_cast<const BlendStateGLES&>(*state);
    const GfxBlendDesc& desc = blend.sourceState;

    // The mask depends on the target as well as on the state: without colour it is 0 whatever the
    // state asks for. The blend state therefore has to be forgotten when the target changes.
    const int mask = CurrentTargetHasColor() ? (desc.renderTargetWriteMask & kColorWriteAll) : 0;
    if (mask != m_ColorMask)
    {
        gl.ColorMask((mask & kColorWriteR) != 0, (mask & kColorWriteG) != 0, (mask & kColorWriteB) != 0,
                     (mask & kColorWriteA) != 0);
        m_ColorMask = mask;
    }

    const GLenum factors[4] = {TranslateGLValue(kSourceBlendFactors, desc.srcBlend, kNoGLValue),
                               TranslateGLValue(kDestinationBlendFactors, desc.dstBlend, kNoGLValue),
                               TranslateGLValue(kSourceBlendFactors, desc.srcBlendAlpha, kNoGLValue),
                               TranslateGLValue(kDestinationBlendFactors, desc.dstBlendAlpha, kNoGLValue)};
    // Stays false when a colour factor has no GL value, so after the error the draw goes out
    // unblended. The alpha factors are not checked, since they are never sent.
    bool blending = false;
    if (factors[1] == kNoGLValue)
        LogDeviceError("Blend mode not supported by OpenGLES! Check destination factor");
    else if (factors[0] == kNoGLValue)
        LogDeviceError("Blend mode not supported by OpenGLES! Check source factor");
    else
        blending = !(desc.srcBlend == kBlendOne && desc.dstBlend == kBlendZero && desc.srcBlendAlpha == kBlendOne &&
                     desc.dstBlendAlpha == kBlendZero);
    // Blending counts as off only for one and zero in both the colour and the alpha pair, where
    // the result is simply the source.
    if (static_cast<int>(blending) != m_Blending)
    {
        EnableGLCapability(GL_BLEND, blending);
        m_Blending = blending;
    }
    // The factors are left alone while blending is off. They stay cached, so turning blending on
    // again with the same four needs no BlendFunc call.
    if (blending && (!m_BlendFactorsKnown || !std::equal(factors, factors + 4, m_BlendFactors)))
    {
        // The alpha factors have no call of their own on OpenGL ES 1.1.
        gl.BlendFunc(factors[0], factors[1]);
        std::copy(factors, factors + 4, m_BlendFactors);
        m_BlendFactorsKnown = true;
    }

    // PowerVR is faster without a test that lets nearly everything through.
    int function = desc.alphaTest;
    if (GetGraphicsCaps().isPowerVR && function == kFuncGreater && alphaRef <= 0.01f)
        function = kFuncDisabled;
    const bool off = function == kFuncDisabled;
    // With the test off, the reference does not matter and a change of it sends nothing. With it
    // on, a change from 0.3 to 0.5 under the same function sends AlphaFunc but no Enable.
    if (function != m_AlphaFunction || (!off && alphaRef != m_AlphaTestRef))
    {
        if (off)
        {
            gl.Disable(GL_ALPHA_TEST);
        }
        else
        {
            gl.AlphaFunc(blend.alphaFunction, alphaRef);
            // A new reference alone leaves the test as it was.
            if (m_AlphaFunction <= kFuncDisabled)
                gl.Enable(GL_ALPHA_TEST);
        }
        m_AlphaFunction = function;
        m_AlphaTestRef = alphaRef;
    }
}

// Culling and polygon offset are compared separately with what GL holds. A null state is recorded
// and nothing is sent, which lets a caller force the next state past the pointer test.
void GfxDeviceGLES::SetRasterState(const DeviceRasterState* state)
{
    if (state == m_CurrentRasterState)
        return;
    m_CurrentRasterState = state;
    if (!state)
        return;
    GLDispatch& gl = GetGL();
    const GfxRasterDesc& desc = state->sourceState;
    const int cull = std::clamp(desc.cullMode, 0, 2);
    if (cull != m_CullMode)
    {
        if (cull == kCullOff)
        {
            gl.Disable(GL_CULL_FACE);
        }
        else
        {
            // Both off (0) and unknown (-1) need the Enable; a change between front and back needs
            // only the new face.
            if (m_CullMode <= 0)
                gl.Enable(GL_CULL_FACE);
            gl.CullFace(cull == kCullFront ? GL_FRONT : GL_BACK);
        }
        m_CullMode = cull;
    }
    if (desc.slopeScaledDepthBias != m_PolygonOffsetFactor || desc.depthBias != m_PolygonOffsetUnits)
    {
        // The offset is enabled as soon as either part is not zero. The two values are compared
        // and sent as a pair, because GL takes them in one call.
        EnableGLCapability(GL_POLYGON_OFFSET_FILL, desc.slopeScaledDepthBias != 0.0f || desc.depthBias != 0.0f);
        gl.PolygonOffset(desc.slopeScaledDepthBias, desc.depthBias);
        m_PolygonOffsetFactor = desc.slopeScaledDepthBias;
        m_PolygonOffsetUnits = desc.depthBias;
    }
}

void GfxDeviceGLES::SetDepthState(const DeviceDepthState* state)
{
    if (state == m_CurrentDepthState)
        return;
    m_CurrentDepthState = state;
    if (!state)
        return;
    GLDispatch& gl = GetGL();
    const auto& depth = static_cast<const DepthStateGLES&>(*state);
    // Uses the engine's function as the cache key, with the 0 marker mapped to disabled, so "off"
    // and "always passes" remain different states.
    const int function = depth.depthFunction == 0 ? kFuncDisabled : depth.sourceState.depthFunc;
    if (function != m_DepthFunction)
    {
        if (function == kFuncDisabled)
        {
            gl.Disable(GL_DEPTH_TEST);
        }
        else
        {
            gl.DepthFunc(depth.depthFunction);
            // Covers both off and unknown; between two active functions the DepthFunc call is
            // enough.
            if (m_DepthFunction <= kFuncDisabled)
                gl.Enable(GL_DEPTH_TEST);
        }
        m_DepthFunction = function;
    }
    const int write = depth.sourceState.depthWrite ? 1 : 0;
    if (write != m_DepthWrite)
    {
        gl.DepthMask(write ? GL_TRUE : GL_FALSE);
        m_DepthWrite = write;
    }
}

// There are no caches for the single values: a different object or a different reference sends the
// whole stencil setup again. The reference is part of the test because it is not stored in the
// state object.
void GfxDeviceGLES::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    if (state == m_CurrentStencilState && stencilRef == m_StencilRef)
        return;
    m_CurrentStencilState = state;
    m_StencilRef = stencilRef;
    if (!state)
        return;
    GLDispatch& gl = GetGL();
    const auto& stencil = static_cast<const StencilStateGLES&>(*state);
    const GfxStencilDesc& desc = stencil.sourceState;
    EnableGLCapability(GL_STENCIL_TEST, desc.stencilEnable);
    gl.StencilFunc(stencil.front.function, stencilRef, desc.readMask);
    gl.StencilOp(stencil.front.fail, stencil.front.depthFail, stencil.front.pass);
    gl.StencilMask(desc.writeMask);
}

// Has to run after any change of m_Mirrored or m_UserBackface, since both callers send nothing
// else to GL for the winding. With both flips set they cancel out and the result is clockwise
// again.
void GfxDeviceGLES::ApplyFrontFace()
{
    // The engine's front faces wind clockwise; a mirrored object or the
    // user's flip (not both) turns them round.
    GetGL().FrontFace(m_Mirrored == m_UserBackface ? GL_CW : GL_CCW);
    if (m_CullMode > 0 && m_CurrentRasterState)
    {
        const DeviceRasterState* state = m_CurrentRasterState;
        SetRasterState(nullptr);
        SetRasterState(state);
    }
}

void GfxDeviceGLES::SetUserBackfaceMode(bool enable)
{
    if (enable == m_UserBackface)
        return;
    m_UserBackface = enable;
    ApplyFrontFace();
}

// The normals and the winding are cached separately, so an object that is mirrored but not scaled
// changes only the front face.
void GfxDeviceGLES::SetNormalizationBackface(NormalizationMode mode, bool backface)
{
    // GL's own terms: 0 none, 1 renormalise (non-uniform scale), 2 rescale
    // by the inverse uniform scale.
    const int normalization = mode == kNormalizationDisabled ? 0 : (mode == kNormalizationScale ? 2 : 1);
    if (normalization != m_Normalization)
    {
        // The two capabilities are set together, so at most one of them is on; going from 1 to 2
        // turns GL_NORMALIZE off and GL_RESCALE_NORMAL on.
        EnableGLCapability(GL_NORMALIZE, normalization == 1);
        EnableGLCapability(GL_RESCALE_NORMAL, normalization == 2);
        m_Normalization = normalization;
    }
    if (backface != m_Mirrored)
    {
        m_Mirrored = backface;
        ApplyFrontFace();
    }
}

// [SECTION] Transforms ---------------------------------------------------------------

void GfxDeviceGLES::SetWorldMatrix(const Matrix4x4f& matrix)
{
    // No cache: callers set the world matrix once per draw anyway.
    m_World = matrix;
    // GL ES 1.1 has a single modelview matrix, so view times world is multiplied here. The
    // separate matrices are kept because BeforeDrawCall builds texture matrices from them.
    Matrix4x4f worldView;
    MultiplyMatrices4x4(&m_View, &m_World, &worldView);
    GetGL().LoadMatrixf(worldView.data);
}

void GfxDeviceGLES::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_View = matrix;
    // The modelview matrix in GL is now the view alone, and an identity world keeps the stored
    // pair in step with it. The world matrix therefore has to be set after the view.
    m_World = Matrix4x4f::identity;
    GetGL().LoadMatrixf(matrix.data);
}

void GfxDeviceGLES::SetProjectionMatrix(const Matrix4x4f& matrix, bool orthographic)
{
    m_Projection = matrix;
    GLDispatch& gl = GetGL();
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadMatrixf(matrix.data);
    // The world and view setters load into whatever mode is current, so leaving projection
    // selected would make the next world matrix overwrite the projection.
    gl.MatrixMode(GL_MODELVIEW);
}

void GfxDeviceGLES::GetWorldViewMatrix(Matrix4x4f& out) const
{
    // Reads the matrix back from GL instead of multiplying m_View and m_World, so modelview must
    // hold what the last world or view setter loaded.
    GetGL().GetFloatv(GL_MODELVIEW_MATRIX, out.data);
}

// [SECTION] Lighting, material and colour ----------------------------------------------

void GfxDeviceGLES::SetFixedFunctionLighting(bool on, bool separateSpecular, ColorMaterialMode colorMaterial)
{
    if (static_cast<int>(on) != m_Lighting)
    {
        EnableGLCapability(GL_LIGHTING, on);
        m_Lighting = on;
    }
    if (colorMaterial == m_ColorMaterial)
        return;
    if (colorMaterial != kColorMatDisabled && colorMaterial != kColorMatAmbientAndDiffuse)
        LogDeviceError("Unsupported color material mode (only AmbientAndDiffuse is supported by OpenGLES)!");
    if (colorMaterial != kColorMatDisabled)
    {
        GetGL().Enable(GL_COLOR_MATERIAL);
    }
    else
    {
        GetGL().Disable(GL_COLOR_MATERIAL);
        // While colour material was on, GL replaced these two with vertex colours. Marking them
        // unknown makes the next SetMaterial send them again.
        m_MaterialAmbient = m_MaterialDiffuse = kUnknownColor;
    }
    m_ColorMaterial = colorMaterial;
}

// Sends only the colours that differ from the cache. Alpha is taken from the diffuse colour alone
// and the other three are given alpha 1, so a change in their fourth float causes no call.
void GfxDeviceGLES::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                const float emission[4], float shininess)
{
    GLDispatch& gl = GetGL();
    auto apply = [&](GLenum name, ColorRGBAf& cached, const float* value, bool ownAlpha) {
        const ColorRGBAf color(value[0], value[1], value[2], ownAlpha ? value[3] : 1.0f);
        if (color == cached)
            return;
        gl.Materialfv(GL_FRONT_AND_BACK, name, &color.r);
        cached = color;
    };
    apply(GL_AMBIENT, m_MaterialAmbient, ambient, false);
    apply(GL_DIFFUSE, m_MaterialDiffuse, diffuse, true);
    apply(GL_SPECULAR, m_MaterialSpecular, specular, false);
    apply(GL_EMISSION, m_MaterialEmission, emission, false);
    // A black specular colour zeroes the specular term whatever the
    // exponent; exponent 0 tells the driver so, and fixed-function lighting
    // then leaves the highlight out of every vertex instead of computing it
    // only to multiply it by black.
    const bool noHighlight = specular[0] == 0.0f && specular[1] == 0.0f && specular[2] == 0.0f;
    // The engine's shininess of 0..1 becomes GL's exponent of 0..128: 0.5 gives 64, and 2.0 is
    // clamped and gives 128.
    const float exponent = noHighlight ? 0.0f : std::clamp(shininess, 0.0f, 1.0f) * 128.0f;
    if (exponent != m_MaterialShininess)
    {
        gl.Materialf(GL_FRONT_AND_BACK, GL_SHININESS, exponent);
        m_MaterialShininess = exponent;
    }
    // While colour material is on, OpenGL ES 1.1 writes every vertex colour
    // into the ambient and diffuse material (its only mode), so the cache of
    // those two cannot be trusted past the next draw.
    if (m_ColorMaterial != kColorMatDisabled)
        m_MaterialAmbient = m_MaterialDiffuse = kUnknownColor;
}

void GfxDeviceGLES::SetColor(const float color[4])
{
    const ColorRGBAf value = ToColor(color);
    if (value != m_Color)
    {
        GetGL().Color4f(value.r, value.g, value.b, value.a);
        m_Color = value;
    }
    // Immediate vertices carry their own colour array, which overrides GL's current colour, so the
    // packed copy has to follow. It is written even when the GL call was skipped, as
    // ImmediateColor may have changed it since.
    uint8_t* immediate = m_Immediate->current.color;
    for (int i = 0; i < 4; ++i)
        immediate[i] = PackColorComponent(color[i]);
}

// [SECTION] Viewport and scissor ----------------------------------------------------------

void GfxDeviceGLES::SetViewport(int x, int y, int width, int height)
{
    const int values[4] = {x, y, width, height};
    // Kept so that GetViewport can answer without asking GL. The call itself goes out each time,
    // even for the same rectangle.
    std::memcpy(m_Viewport, values, sizeof(values));
    GetGL().Viewport(x, y, width, height);
}

void GfxDeviceGLES::GetViewport(int* values) const
{
    std::memcpy(values, m_Viewport, sizeof(m_Viewport));
}

void GfxDeviceGLES::SetScissorRect(int x, int y, int width, int height)
{
    // Also true for the unknown -1, so the first rectangle after an invalidation turns the test
    // on.
    if (m_ScissorEnabled != 1)
    {
        GetGL().Enable(GL_SCISSOR_TEST);
        m_ScissorEnabled = 1;
    }
    const int values[4] = {x, y, width, height};
    std::memcpy(m_Scissor, values, sizeof(values));
    GetGL().Scissor(x, y, width, height);
}

void GfxDeviceGLES::DisableScissor()
{
    if (m_ScissorEnabled == 0)
        return;
    GetGL().Disable(GL_SCISSOR_TEST);
    m_ScissorEnabled = 0;
}

// Returns the last rectangle set, whether or not the scissor test is on now.
void GfxDeviceGLES::GetScissorRect(int* values) const
{
    std::memcpy(values, m_Scissor, sizeof(m_Scissor));
}

// [SECTION] Texture units and combiners ----------------------------------------------------

void GfxDeviceGLES::ActivateTextureUnit(int unit)
{
    if (unit == m_ActiveTextureUnit)
        return;
    GetGL().ActiveTexture(GL_TEXTURE0 + unit);
    m_ActiveTextureUnit = unit;
}

// Has to follow any change of texturing, needsPositions or needsNormals, as the draw code reads
// the masks and not the units. Unit 2 has bit 4, for example; an unknown texturing state of -1
// counts as off.
void GfxDeviceGLES::UpdateTexGenMasks(int unit)
{
    const TextureUnitState& state = m_Units[unit];
    const uint32_t bit = 1u << unit;
    const bool on = state.texturing == 1;
    m_TexturingUnits = on ? (m_TexturingUnits | bit) : (m_TexturingUnits & ~bit);
    m_PositionTexGenUnits = (on && state.needsPositions) ? (m_PositionTexGenUnits | bit) : (m_PositionTexGenUnits & ~bit);
    m_NormalTexGenUnits = (on && state.needsNormals) ? (m_NormalTexGenUnits | bit) : (m_NormalTexGenUnits & ~bit);
}

void GfxDeviceGLES::DisableTexturing(int unit)
{
    TextureUnitState& state = m_Units[unit];
    if (state.texturing != 0)
    {
        ActivateTextureUnit(unit);
        GetGL().Disable(GL_TEXTURE_2D);
        state.texturing = 0;
    }
    // Runs even when the unit was already off, so its bits are certain to be clear.
    UpdateTexGenMasks(unit);
}

TextureCombiners* GfxDeviceGLES::CreateTextureCombiners(int count, const ShaderLang::TexStage* stages,
                                                        const ShaderLang::PropertySheet* properties,
                                                        bool hasVertexColorOrLighting, bool usesAddSpecular)
{
    // A count of 0 is valid without stages; a negative count, or stages missing where some are
    // promised, gives null.
    if (count < 0 || (count > 0 && !stages))
        return nullptr;
    return CreateTextureCombinersGLES(count, stages, properties);
}

void GfxDeviceGLES::DeleteTextureCombiners(TextureCombiners*& combiners)
{
    // The pass state holds a bare pointer. If it were kept, new combiners allocated at the same
    // address could be taken for those already applied.
    if (combiners == m_LastCombiners)
        ResetPassState();
    delete combiners;
    combiners = nullptr;
}

// Sets up every unit: those within the stage count get texture, transform, bias, constant colour
// and combiners, and the rest are turned off. With 8 units and 2 stages, units 2 to 7 are
// disabled; stages beyond the unit count are ignored.
void GfxDeviceGLES::SetTextureCombiners(TextureCombiners* combiners, const ShaderLang::PropertySheet* properties)
{
    // The comparison is by pointer, so a property sheet whose contents changed has to be followed
    // by ResetPassState or it will be taken as already applied.
    if (m_CombinersApplied && combiners == m_LastCombiners && properties == m_LastCombinerProperties &&
        IsCombinerCacheEnabled())
        return;
    m_LastCombiners = combiners;
    m_LastCombinerProperties = properties;
    m_CombinersApplied = true;

    const int count = combiners ? combiners->count : 0;
    for (int unit = 0; unit < m_TextureUnitCount; ++unit)
    {
        if (unit >= count)
        {
            DisableTexturing(unit);
            continue;
        }
        const ShaderLang::TexStage& stage = combiners->stages[unit];
        TextureSlotBinding slot;
        GetTexturePropertyBinding(properties, stage.textureName, slot);
        // Besides binding, this makes the unit active even when the texture is unchanged. The
        // environment calls further down rely on that and do not choose a unit themselves.
        SetTexture(unit, slot.texture, slot.dimension);
        SetTextureTransform(unit, slot.dimension, slot.texGen, slot.identityMatrix, slot.matrix.data);
        SetTextureMipBias(unit, slot.mipBias);
        if (stage.hasConstantColor)
        {
            const Vector4f constant = EvaluateVectorRef(stage.constantColor, properties);
            GetGL().TexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant.GetPtr());
        }
        TextureUnitState& state = m_Units[unit];
        ApplyTextureCombinerGLES(&state.colorCombiner, &state.alphaCombiner, stage.colorCombiner,
                                 stage.alphaCombiner);
    }
    ActivateTextureUnit(0);
}

void GfxDeviceGLES::SetTexture(int unit, TextureID texture, TextureDimension dimension)
{
    if (unit < 0 || unit >= m_TextureUnitCount)
        return;
    // Placed before the early return on purpose: callers may count on the unit being active
    // afterwards.
    ActivateTextureUnit(unit);
    TextureUnitState& state = m_Units[unit];
    if (state.texturing == 1 && state.textureKnown && state.texture == texture)
        return;
    GLDispatch& gl = GetGL();
    // Only 2D textures exist here: the dimension is not looked at.
    if (state.texturing != 1)
        gl.Enable(GL_TEXTURE_2D);
    // Enabling and binding are tested separately, so a unit that was merely turned off and still
    // has this texture bound needs no new bind.
    if (!state.textureKnown || state.texture != texture)
        gl.BindTexture(GL_TEXTURE_2D, texture.m_ID);
    state.texturing = 1;
    state.texture = texture;
    state.textureKnown = true;
    UpdateTexGenMasks(unit);
}

void GfxDeviceGLES::SetTextureMipBias(int unit, float bias)
{
    if (unit < 0 || unit >= m_TextureUnitCount)
        return;
    TextureUnitState& state = m_Units[unit];
    if (bias == state.mipBias)
        return;
    if (GetGraphicsCaps().hasMipLevelBias)
    {
        ActivateTextureUnit(unit);
        GetGL().TexEnvf(GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, bias);
    }
    // Remembered even where the device has no mip bias, so a repeated value returns at the
    // comparison above.
    state.mipBias = bias;
}

// Makes no GL call. The matrix is stored for BeforeDrawCall, because eye-linear and sphere-map
// coordinates also need the view and world matrices, which may be set after this. A null matrix
// counts as identity.
void GfxDeviceGLES::SetTextureTransform(int unit, TextureDimension dimension, TexGenMode texGen, bool identity,
                                        const float matrix[16])
{
    if (unit < 0 || unit >= m_TextureUnitCount)
        return;
    TextureUnitState& state = m_Units[unit];
    state.texGen = texGen;
    state.needsPositions = texGen == kTexGenObject || texGen == kTexGenEyeLinear;
    state.needsNormals = texGen == kTexGenSphereMap;
    state.identityMatrix = identity || !matrix;
    if (state.identityMatrix)
        state.matrix = Matrix4x4f::identity;
    else
        std::memcpy(state.matrix.data, matrix, sizeof(state.matrix.data));
    UpdateTexGenMasks(unit);
}

// False for a unit out of range or not texturing, whatever mode was stored for it, so such a unit
// does not ask for vertex data.
bool GfxDeviceGLES::IsPositionRequiredForTexGen(int unit) const
{
    return unit >= 0 && unit < m_TextureUnitCount && m_Units[unit].texturing == 1 && m_Units[unit].needsPositions;
}

bool GfxDeviceGLES::IsNormalRequiredForTexGen(int unit) const
{
    return unit >= 0 && unit < m_TextureUnitCount && m_Units[unit].texturing == 1 && m_Units[unit].needsNormals;
}

void GfxDeviceGLES::SetShaders(SubProgram* vertex, SubProgram* fragment, const ShaderLang::PropertySheet* properties)
{
    if (vertex || fragment)
        LogDeviceError("Shaders are not supported by OpenGLES!");
}

// [SECTION] Lights and fog -------------------------------------------------------------------

void GfxDeviceGLES::DisableLights(int startLight)
{
    static const float kBlack[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The tracking array has eight entries, so a device that reports more lights is cut off there.
    // A negative start is treated as 0.
    const int end = std::min(GetGraphicsCaps().maxLights, 8);
    for (int light = std::max(startLight, 0); light < end; ++light)
    {
        if (m_Lights[light].enabled == 0)
            continue;
        GetGL().Lightfv(GL_LIGHT0 + light, GL_DIFFUSE, kBlack);
        GetGL().Disable(GL_LIGHT0 + light);
        m_Lights[light].enabled = 0;
    }
}

// Colour and position are sent on every call, while attenuation and cone go out only when they
// differ from the cache. GL multiplies position and spot direction by the modelview matrix current
// at the call, so that matrix must be right beforehand; later changes to it do not move the light.
void GfxDeviceGLES::SetLight(int light, const GfxLight& data)
{
    if (light < 0 || light >= 8)
        return;
    GLDispatch& gl = GetGL();
    LightState& state = m_Lights[light];
    const GLenum id = GL_LIGHT0 + light;
    if (state.enabled != 1)
    {
        gl.Enable(id);
        state.enabled = 1;
    }
    // GL takes the direction towards a directional light.
    const bool directional = data.type == 1;
    // The fourth component tells GL the kind of light: 0 is a direction, 1 a point. A directional
    // light pointing along (0, -1, 0) is sent as (0, 1, 0, 0).
    const float position[4] = {directional ? -data.position.x : data.position.x,
                               directional ? -data.position.y : data.position.y,
                               directional ? -data.position.z : data.position.z, directional ? 0.0f : 1.0f};
    gl.Lightfv(id, GL_POSITION, position);
    const bool spot = data.spotAngle > 0.0f;
    if (spot)
    {
        const float direction[3] = {data.spotDirection.x, data.spotDirection.y, data.spotDirection.z};
        gl.Lightfv(id, GL_SPOT_DIRECTION, direction);
    }
    static const float kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    gl.Lightfv(id, GL_DIFFUSE, &data.color.r);
    gl.Lightfv(id, GL_SPECULAR, &data.color.r);
    // Lights add no ambient of their own; the scene's ambient comes from SetAmbient.
    gl.Lightfv(id, GL_AMBIENT, kBlack);
    if (data.quadraticAttenuation != state.quadraticAttenuation)
    {
        // The constant term is always 1, so it is sent only together with the quadratic one. The
        // first call after a reset sends both, because the cached value is unknown.
        gl.Lightf(id, GL_CONSTANT_ATTENUATION, 1.0f);
        gl.Lightf(id, GL_QUADRATIC_ATTENUATION, data.quadraticAttenuation);
        state.quadraticAttenuation = data.quadraticAttenuation;
    }
    // -1 stands for "not a spot" and differs from the unknown marker, so the first point light
    // after a reset still sends its cutoff of 180, which GL reads as no cone.
    const float angle = spot ? data.spotAngle : -1.0f;
    if (angle != state.spotAngle)
    {
        if (spot)
        {
            // GL wants the half angle, and the exponent falls as the cone widens: a 60 degree spot
            // gets cutoff 30 and exponent 12, a 100 degree one cutoff 50 and exponent 8.
            gl.Lightf(id, GL_SPOT_CUTOFF, angle / 2.0f);
            gl.Lightf(id, GL_SPOT_EXPONENT, 18.0f - 0.1f * angle);
        }
        else
        {
            gl.Lightf(id, GL_SPOT_CUTOFF, 180.0f);
        }
        state.spotAngle = angle;
    }
}

void GfxDeviceGLES::SetAmbient(const float ambient[4])
{
    const ColorRGBAf value = ToColor(ambient);
    if (value == m_AmbientLight)
        return;
    GetGL().LightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    m_AmbientLight = value;
}

void GfxDeviceGLES::EnableFog(const GfxFogParams& fog)
{
    GLDispatch& gl = GetGL();
    // Fog is enabled only on a change of mode, which includes the first call after DisableFog,
    // since that records the mode as disabled.
    if (fog.mode != m_FogParams.mode)
    {
        gl.Fogx(GL_FOG_MODE, kFogModes[std::clamp(fog.mode, 0, 3)]);
        gl.Enable(GL_FOG);
        m_FogParams.mode = fog.mode;
    }
    const struct
    {
        GLenum name;
        float value;
        // A reference into m_FogParams, so the loop below updates the cache itself; a plain copy
        // would make each call send the values again.
        float& cached;
    } values[] = {{GL_FOG_START, fog.start, m_FogParams.start},
                  {GL_FOG_END, fog.end, m_FogParams.end},
                  {GL_FOG_DENSITY, fog.density, m_FogParams.density}};
    for (const auto& v : values)
    {
        if (v.value == v.cached)
            continue;
        gl.Fogf(v.name, v.value);
        v.cached = v.value;
    }
    if (fog.color != m_FogParams.color)
    {
        gl.Fogfv(GL_FOG_COLOR, &fog.color.r);
        m_FogParams.color = fog.color;
    }
}

void GfxDeviceGLES::DisableFog()
{
    if (m_FogParams.mode == kFogDisabled)
        return;
    GetGL().Fogf(GL_FOG_DENSITY, 0.0f);
    GetGL().Disable(GL_FOG);
    m_FogParams.mode = kFogDisabled;
    // Matches the density just sent to GL, so the next EnableFog with a density other than 0 sends
    // it again.
    m_FogParams.density = 0.0f;
}

// [SECTION] Vertex buffers, surfaces, textures, frames ------------------------------------

VBO* GfxDeviceGLES::NewVBO()
{
    // Ownership of the raw object passes to the caller; the device keeps no record of it here.
    return new GLESVBO(*this);
}

std::unique_ptr<DynamicVBO> GfxDeviceGLES::NewDynamicVBO()
{
    return std::make_unique<DynamicGLESVBO>(*this);
}

void GfxDeviceGLES::DeleteTexture(TextureID texture)
{
    GetGL().DeleteTextures(1, &texture.m_ID);
    // GL unbinds a deleted texture from every unit.
    for (int unit = 0; unit < m_TextureUnitCount; ++unit)
    {
        if (!m_Units[unit].textureKnown || m_Units[unit].texture != texture)
            continue;
        // GL can give the freed name to a new texture. If the unit still remembered the old one,
        // SetTexture would see the same name and skip the bind. Resetting the whole unit also
        // makes its other cached values go out again.
        m_Units[unit] = TextureUnitState();
        UpdateTexGenMasks(unit);
    }
}

// [SECTION] Immediate mode -------------------------------------------------------------------

void GfxDeviceGLES::ImmediateBegin(GfxPrimitiveType type)
{
    m_Immediate->mode = type;
    m_Immediate->vertices.clear();
}

void GfxDeviceGLES::ImmediateVertex(float x, float y, float z)
{
    ImmediateState& immediate = *m_Immediate;
    // Copied first, as the callback ends the full batch and begins another with the same primitive
    // type, which lets a long run of vertices span several draws.
    const GfxPrimitiveType mode = immediate.mode;
    SplitImmediateBatch(immediate.vertices, mode, kImmediateBatchVertices, [&] {
        ImmediateEnd();
        ImmediateBegin(mode);
    });
    immediate.current.position[0] = x;
    immediate.current.position[1] = y;
    immediate.current.position[2] = z;
    // Stores a copy of all current attributes, so colour, normal and texture coordinates have to
    // be set before the vertex they belong to.
    immediate.vertices.push_back(immediate.current);
}

void GfxDeviceGLES::ImmediateNormal(float x, float y, float z)
{
    float* normal = m_Immediate->current.normal;
    normal[0] = x;
    normal[1] = y;
    normal[2] = z;
}

void GfxDeviceGLES::ImmediateColor(float r, float g, float b, float a)
{
    uint8_t* color = m_Immediate->current.color;
    color[0] = PackColorComponent(r);
    color[1] = PackColorComponent(g);
    color[2] = PackColorComponent(b);
    color[3] = PackColorComponent(a);
}

void GfxDeviceGLES::ImmediateTexCoordAll(float x, float y, float z)
{
    // Fills all the coordinate sets, whatever the number of units in use. Just x and y are stored,
    // as the arrays have two components; z is dropped here and in ImmediateTexCoord.
    for (auto& coordinate : m_Immediate->current.texCoords)
    {
        coordinate[0] = x;
        coordinate[1] = y;
    }
}

void GfxDeviceGLES::ImmediateTexCoord(int unit, float x, float y, float z)
{
    if (unit < 0 || unit >= 8)
    {
        LogDeviceError("Invalid unit for texcoord");
        return;
    }
    m_Immediate->current.texCoords[unit][0] = x;
    m_Immediate->current.texCoords[unit][1] = y;
}

void GfxDeviceGLES::ImmediateEnd()
{
    ImmediateState& immediate = *m_Immediate;
    // Ending an empty batch does no GL work, and a second ImmediateEnd is harmless because the
    // vertices are cleared after drawing.
    if (immediate.vertices.empty())
        return;
    DrawImmediate();
    immediate.vertices.clear();
}

void GfxDeviceGLES::DrawImmediate()
{
    ImmediateState& immediate = *m_Immediate;
    GLDispatch& gl = GetGL();
    // The pointers below are addresses in the program's own memory. With a buffer bound, GL would
    // read them as offsets into that buffer.
    BindArrayBufferGLES(0);
    const uint8_t* base = reinterpret_cast<const uint8_t*>(immediate.vertices.data());
    ClientArrayGLES arrays[kClientArraySlots];
    arrays[kInputTargetVertex] = {3, GL_FLOAT, base + offsetof(ImmediateVertexGLES, position)};
    arrays[kInputTargetNormal] = {3, GL_FLOAT, base + offsetof(ImmediateVertexGLES, normal)};
    arrays[kInputTargetColor] = {4, GL_UNSIGNED_BYTE, base + offsetof(ImmediateVertexGLES, color)};
    uint32_t needed = (1u << kInputTargetVertex) | (1u << kInputTargetNormal) | (1u << kInputTargetColor);
    for (int unit = 0; unit < m_TextureUnitCount; ++unit)
    {
        arrays[kInputTargetTexCoord0 + unit] = {2, GL_FLOAT,
                                                base + offsetof(ImmediateVertexGLES, texCoords) + unit * 8};
        needed |= 1u << (kInputTargetTexCoord0 + unit);
    }
    ApplyClientArrays(needed, arrays, sizeof(ImmediateVertexGLES));
    BeforeDrawCall(true);

    const GLsizei count = static_cast<GLsizei>(immediate.vertices.size());
    int32_t triangles = 0;
    switch (immediate.mode)
    {
    case kPrimitiveTriangles:
        gl.DrawArrays(GL_TRIANGLES, 0, count);
        triangles = count / 3;
        break;
    case kPrimitiveTriangleStripDeprecated:
        gl.DrawArrays(GL_TRIANGLE_STRIP, 0, count);
        // The first triangle of a strip takes three vertices and each further one a single vertex:
        // 5 vertices make 3 triangles. The lower limit keeps 0 or 1 vertices from counting as
        // negative.
        triangles = std::max(count - 2, 0);
        break;
    case kPrimitiveQuads:
    {
        // Whole quads only: a partial one would index past the vertices.
        const GLsizei quads = count / 4;
        gl.DrawElements(GL_TRIANGLES, quads * kIndicesPerQuad, GL_UNSIGNED_SHORT, immediate.quadIndices);
        triangles = quads * 2;
        break;
    }
    case kPrimitiveLines:
        gl.DrawArrays(GL_LINES, 0, count);
        triangles = count / 2;
        break;
    }
    m_Stats.RecordDrawCall(triangles, count, 0);
    // The arrays just used lead into the batch's vector, which is cleared and filled again for
    // later batches, so they must not be taken for a later draw's arrays.
    ResetVertexArrayState();
}

// [SECTION] Draw preparation -------------------------------------------------------------------

void GfxDeviceGLES::LoadTextureMatrix(int unit, const Matrix4x4f& matrix, bool& textureMode)
{
    ActivateTextureUnit(unit);
    if (!textureMode)
    {
        GetGL().MatrixMode(GL_TEXTURE);
        textureMode = true;
    }
    GetGL().LoadMatrixf(matrix.data);
}

// Brings the texture matrices up to date, so it has to run after the matrices, textures and
// transforms of the draw are set and before the GL draw call.
void GfxDeviceGLES::BeforeDrawCall(bool immediateMode)
{
    bool textureMode = false;
    // Only the units with texturing on; a draw usually has one.
    for (uint32_t units = m_TexturingUnits; units != 0; units &= units - 1)
    {
        const int unit = __builtin_ctz(units);
        TextureUnitState& state = m_Units[unit];
        switch (state.texGen)
        {
        case kTexGenDisabled:
        case kTexGenObject:
            if (!state.identityMatrix)
            {
                LoadTextureMatrix(unit, state.matrix, textureMode);
                state.identityLoaded = false;
            }
            else if (!state.identityLoaded)
            {
                LoadTextureMatrix(unit, Matrix4x4f::identity, textureMode);
                state.identityLoaded = true;
            }
            break;
        case kTexGenSphereMap:
        {
            // The coordinates are the normals: turn them into eye space,
            // scale by the inverse uniform scale to half length and move
            // them into 0..1.
            Matrix4x4f rotation;
            MultiplyMatrices4x4(&m_View, &m_World, &rotation);
            // Normals are directions, so the translation is removed; otherwise an object's
            // position would shift its reflection.
            rotation.data[12] = rotation.data[13] = rotation.data[14] = 0.0f;
            // The length of the first column is the uniform scale of view times world. With a
            // scale of 2 the factor is 0.25, so the normal (1, 0, 0) becomes 2 in eye space
            // without rotation, then 0.5, and 1.0 after the shift. A zero length gives 0 rather
            // than a division by zero.
            const float length = std::sqrt(rotation.data[0] * rotation.data[0] + rotation.data[1] * rotation.data[1] +
                                           rotation.data[2] * rotation.data[2]);
            const float scale = length > 0.0f ? 0.5f / length : 0.0f;
            Matrix4x4f sphere = Matrix4x4f::MakeTranslation(Vector3f(0.5f, 0.5f, 0.0f));
            sphere.Scale(Vector3f(scale, scale, 0.0f));
            Matrix4x4f mapped, result;
            MultiplyMatrices4x4(&sphere, &rotation, &mapped);
            // The texture's own matrix is applied last, to coordinates already in 0..1, so its
            // tiling and offset act as they would on ordinary coordinates.
            MultiplyMatrices4x4(&state.matrix, &mapped, &result);
            LoadTextureMatrix(unit, result, textureMode);
            state.identityLoaded = false;
            break;
        }
        case kTexGenEyeLinear:
        {
            // The coordinates are the positions: into eye space.
            Matrix4x4f worldView, result;
            // Built anew for each draw, since the product changes with every object's world
            // matrix. The result cannot be cached in the unit the way identity is.
            MultiplyMatrices4x4(&m_View, &m_World, &worldView);
            MultiplyMatrices4x4(&state.matrix, &worldView, &result);
            LoadTextureMatrix(unit, result, textureMode);
            state.identityLoaded = false;
            break;
        }
        default:
            LoadTextureMatrix(unit, Matrix4x4f::identity, textureMode);
            state.identityLoaded = true;
            LogDeviceError("TexGen cube modes are not supported by OpenGLES!");
            break;
        }
    }
    // Runs only if some matrix was loaded. It restores the modelview mode that the next world or
    // view matrix depends on.
    if (textureMode)
        GetGL().MatrixMode(GL_MODELVIEW);
}

// Creation ----------------------------------------------------------------------------------------

GfxDevice* CreateGfxDeviceGLES()
{
    // Must come before the constructor, which reads the number of texture units from the
    // capabilities. The caller owns the device returned.
    InitGLESCaps();
    return new GfxDeviceGLES();
}
