/*
 * Runs the engine's fixed-function and shader drawing on OpenGL ES 2.0, which has no
 * fixed-function pipeline of its own. Setters for blend, depth, stencil, raster and texture state
 * go to GL, most of them checked against cached values, while lighting, material, fog and matrices
 * are just recorded. BeforeDrawCall turns the record into a program and its uniforms: either the
 * bound shader's variant for the fog mode, or a program generated from a key of the current state
 * and kept for reuse. The caches must agree with GL, so InvalidateState has to run whenever GL's
 * state is no longer known.
 */
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"

// Index of this file:
// [SECTION] Translation tables and state objects
// [SECTION] Creation and invalidation
// [SECTION] Render state
// [SECTION] Transforms
// [SECTION] Lighting, material, colour and fog
// [SECTION] Viewport and scissor
// [SECTION] Texture units and combiners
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
#include "Runtime/GfxDevice/opengles/VBOGLES.h"
#include "Runtime/GfxDevice/opengles20/VBOGLES20.h"
#include "Runtime/GfxDevice/opengles20/GlslGpuProgramGLES20.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include "math/MatrixKernels.h"

// [SECTION] Translation tables and state objects ------------------------------------

namespace
{
constexpr GLenum kBlendFactors[] = {
    GL_ZERO,      GL_ONE,           GL_DST_COLOR,           GL_SRC_COLOR,           GL_ONE_MINUS_DST_COLOR,
    GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR, GL_DST_ALPHA,     GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE,
    GL_ONE_MINUS_SRC_ALPHA,
};
// The tables are looked up by enum value, so their entries must stand in enum order; the assertion
// catches a missing entry but not two that are swapped.
static_assert(std::size(kBlendFactors) == kBlendModeCount);

constexpr GLenum kBlendEquations[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN_EXT,
                                      GL_MAX_EXT};
// The last two entries need the min/max extension, which is why SetBlendState checks for it before
// sending an equation.
static_assert(std::size(kBlendEquations) == kBlendOpCount);

// Disabled and never both keep every fragment out of the depth test's way:
// the test is switched off for both.
constexpr GLenum kCompareFunctions[] = {GL_NEVER,   GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                        GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
static_assert(std::size(kCompareFunctions) == kFuncCount);

constexpr GLenum kStencilOperations[] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                         GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
static_assert(std::size(kStencilOperations) == kStencilOpCount);

// Marks the cached polygon offset as not known, so that the first raster state differs from it and
// is sent even when its bias is 0.
constexpr float kUnknownFloat = -1000.0f;
constexpr float kUnknownMipBias = 1e6f;

Vector4f ToVector(const float* c)
{
    return Vector4f(c[0], c[1], c[2], c[3]);
}

// Elements 12 to 14 hold the translation of a column-major matrix. Clearing them leaves the part
// that applies to directions.
Matrix4x4f WithoutTranslation(const Matrix4x4f& m)
{
    Matrix4x4f result = m;
    result[12] = result[13] = result[14] = 0.0f;
    return result;
}

// Measures scale along the x axis alone, which is the whole answer when the scale is uniform: a
// first column of (2, 0, 0) gives 2.
float FirstColumnLength(const Matrix4x4f& m)
{
    return std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
}

// The product applies b first and then a, as the projection times world-view product for the MVP
// matrix requires.
Matrix4x4f Multiply(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    MultiplyMatrices4x4(a, b, out);
    return out;
}

// Draws magenta wherever a generated program could not be built, so the
// fault shows on screen instead of drawing with whatever was bound.
const char kErrorVertexShader[] = "uniform highp mat4 glstate_matrix_mvp;\n"
                                  "attribute highp vec4 _glesVertex;\n"
                                  "void main()\n"
                                  "{\n"
                                  "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                                  "}\n";
const char kErrorFragmentShader[] = "void main()\n"
                                    "{\n"
                                    "    gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0);\n"
                                    "}\n";
} // namespace

// Translation happens once, here, so SetBlendState can compare and send ready GL values. The
// factors are stored in the argument order of glBlendFuncSeparate: source and destination colour,
// then source and destination alpha.
BlendStateGLES20::BlendStateGLES20(const GfxBlendDesc& desc) : DeviceBlendState(desc)
{
    factors[0] = TranslateGLValue(kBlendFactors, desc.srcBlend, GL_ONE);
    factors[1] = TranslateGLValue(kBlendFactors, desc.dstBlend, GL_ZERO);
    factors[2] = TranslateGLValue(kBlendFactors, desc.srcBlendAlpha, GL_ONE);
    factors[3] = TranslateGLValue(kBlendFactors, desc.dstBlendAlpha, GL_ZERO);
    equations[0] = TranslateGLValue(kBlendEquations, desc.blendOp, GL_FUNC_ADD);
    equations[1] = TranslateGLValue(kBlendEquations, desc.blendOpAlpha, GL_FUNC_ADD);
}

DepthStateGLES20::DepthStateGLES20(const GfxDepthDesc& desc)
    : DeviceDepthState(desc), depthFunction(TranslateGLValue(kCompareFunctions, desc.depthFunc, GL_ALWAYS))
{
}

// Both faces are translated whatever the driver can do; SetStencilState leaves the back face
// unused when two-sided stencil is not available.
StencilStateGLES20::StencilStateGLES20(const GfxStencilDesc& desc) : DeviceStencilState(desc)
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

// [SECTION] Creation and invalidation ------------------------------------------------

GfxDeviceGLES20::GfxDeviceGLES20()
{
    // m_Units and the immediate vertex's texture coordinates are handled for 8 units, so loops
    // bounded by this count stay inside them.
    m_TextureUnitCount = std::clamp(GetGraphicsCaps().maxTexUnits, 1, 8);
    m_Immediate = std::make_unique<ImmediateState>();
    m_Immediate->vertices.reserve(kImmediateFlushVertices + 8);
    m_Immediate->quadIndices.resize(kImmediateQuads * kIndicesPerQuad);
    FillQuadIndices(m_Immediate->quadIndices.data(), kImmediateQuads);
    PrintConsole("Creating OpenGLES2.0 graphics device\n");
    // Has to come before InvalidateState, which ends by disabling the vertex arrays: by then the
    // array code must know to disable generic attributes, as ES 2.0 has no classic arrays.
    SetVertexArraysAsAttributes(true);
    ResetFrameStats();
    InvalidateState();
    m_Renderer = kGfxRendererOpenGLES20;
    m_UsesOpenGLTextureCoords = true;
    m_UsesHalfTexelOffset = false;
}

// The deletes go straight to GL, so the context that made these names must still be current.
GfxDeviceGLES20::~GfxDeviceGLES20()
{
    DeleteGeneratedPrograms();
    if (m_Immediate->quadIndexBuffer)
        GetGL().DeleteBuffers(1, &m_Immediate->quadIndexBuffer);
}

// Empties the caches of generated programs and shaders, after which the next fixed-function draw
// builds what it needs again.
void GfxDeviceGLES20::DeleteGeneratedPrograms()
{
    GLDispatch& gl = GetGL();
    for (auto& [key, program] : m_Programs)
    {
        if (program.program)
            gl.DeleteProgram(program.program);
    }
    // Failed compilations are stored as 0 and are not filtered out here, because glDeleteShader
    // ignores 0. A shader still attached to a program is freed once that program goes.
    for (auto& [key, shader] : m_VertexShaders)
        gl.DeleteShader(shader);
    for (auto& [key, shader] : m_FragmentShaders)
        gl.DeleteShader(shader);
    if (m_ErrorProgram.program)
        gl.DeleteProgram(m_ErrorProgram.program);
    m_Programs.clear();
    m_VertexShaders.clear();
    m_FragmentShaders.clear();
    m_ErrorProgram = FixedFunctionProgram();
    m_ErrorProgramBuilt = false;
    // GL may hand a deleted program's number to a new one; with the old number still cached,
    // UseProgram would take the new program for current and skip the bind.
    m_CurrentProgram = -1;
}

// Sets the cached values to ones that no real state has, so that the next setter reaches GL, and
// puts recorded state such as matrices, lights and the immediate vertex back to defaults.
void GfxDeviceGLES20::InvalidateState()
{
    m_FogParams = GfxFogParams();
    m_FogParams.color = ColorRGBAf(-1.0f, -1.0f, -1.0f, -1.0f);
    m_FogParams.start = m_FogParams.end = m_FogParams.density = -1.0f;

    for (int index : {kShaderVecFFMatEmission, kShaderVecFFMatAmbient, kShaderVecFFMatDiffuse,
                      kShaderVecFFMatSpecular, kShaderVecFFMatShininess, kShaderVecFFColor})
        BuiltinVector(index) = Vector4f(1.0f, 1.0f, 1.0f, 1.0f);
    for (int index : {kShaderVecFFAlphaTestRef, kShaderVecFFFogColor, kShaderVecFFFogParams})
        BuiltinVector(index) = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    for (int unit = 0; unit < 8; ++unit)
        BuiltinVector(kShaderVecFFTextureEnvColor0 + unit) = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);

    // Here -1 and null mean "not known". The setters compare against them, so even a state equal
    // to GL's own default is sent once.
    m_DepthFunction = m_DepthWrite = -1;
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
    m_ColorMask = -1;
    m_ScissorEnabled = -1;

    for (TextureUnitState& unit : m_Units)
        unit = TextureUnitState();
    m_ActiveTextureUnit = -1;
    m_UnitsInUse = 0;
    m_PositionTexGenUnits = m_NormalTexGenUnits = 0;
    m_LightCount = 0;
    std::fill(std::begin(m_LightTypes), std::end(m_LightTypes), 1);
    m_Mirrored = m_UserBackface = 0;
    // The two flags are now equal, which selects clockwise; -1 makes ApplyFrontFace send it
    // instead of trusting the old cached value.
    m_FrontFace = -1;
    ApplyFrontFace();

    m_CurrentProgram = -1;
    m_CurrentMatrixBindings = nullptr;
    m_VertexColor = true;
    m_VertexProgram = nullptr;
    m_ProgramSheet = nullptr;
    std::memset(m_Viewport, 0, sizeof(m_Viewport));
    std::memset(m_Scissor, 0, sizeof(m_Scissor));

    m_World = m_View = m_Projection = m_WorldView = Matrix4x4f::identity;
    // Bit 1 stands for the world matrix, 2 for the view and 4 for the projection; 7 marks all
    // three as changed.
    m_TransformDirty = 7;

    m_Immediate->vertices.clear();
    m_Immediate->current = {};
    // Bytes of 255 make opaque white the colour of vertices sent before any ImmediateColor call.
    std::memset(m_Immediate->current.color, 255, sizeof(m_Immediate->current.color));

    // The order matters: once the state is marked as unknown, the reset disables every array.
    // Without that it would disable just those in the old mask, and arrays GL still has enabled
    // could stay on.
    InvalidateVertexArrayState();
    ResetVertexArrayState();
}

void GfxDeviceGLES20::OnContextRecreated()
{
    // The old context's programs, shaders and quad buffer are gone with it.
    m_Programs.clear();
    // Dropped without being deleted: in the new context these numbers name nothing, or name
    // objects that were made there since.
    m_VertexShaders.clear();
    m_FragmentShaders.clear();
    m_ErrorProgram = FixedFunctionProgram();
    m_ErrorProgramBuilt = false;
    // Zero makes the next immediate quad draw create and fill the index buffer again.
    m_Immediate->quadIndexBuffer = 0;
    GfxDeviceGL::OnContextRecreated();
}

// glClear obeys the colour and depth write masks, so these are opened first. The caches are
// updated along with them, so that the next state set by the caller closes them again where
// needed.
void GfxDeviceGLES20::Clear(int flags, const ColorRGBAf& color, float depth, int stencil)
{
    GLDispatch& gl = GetGL();
    GLbitfield mask = 0;
    // Without a colour surface both the mask and the clear colour are left alone.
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
        // Without this, setting the same depth state again would return early and leave depth
        // writes on, even for a state that wants them off.
        m_CurrentDepthState = nullptr;
        gl.ClearDepthf(depth);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & kGfxClearStencil)
    {
        gl.ClearStencil(stencil);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    gl.Clear(mask);
}

// [SECTION] Render state -------------------------------------------------------------

const DeviceBlendState* GfxDeviceGLES20::CreateBlendState(const GfxBlendDesc& desc)
{
    return m_BlendStates.GetOrCreate(desc);
}

const DeviceDepthState* GfxDeviceGLES20::CreateDepthState(const GfxDepthDesc& desc)
{
    return m_DepthStates.GetOrCreate(desc);
}

const DeviceStencilState* GfxDeviceGLES20::CreateStencilState(const GfxStencilDesc& desc)
{
    return m_StencilStates.GetOrCreate(desc);
}

const DeviceRasterState* GfxDeviceGLES20::CreateRasterState(const GfxRasterDesc& desc)
{
    return m_RasterStates.GetOrCreate(desc);
}

// Splits one blend state into colour mask, factors, equations and the enable switch, and sends the
// parts that differ from the cache. The alpha test part goes to the generated shader through
// m_AlphaFunction and a built-in vector.
void GfxDeviceGLES20::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    if (state == m_CurrentBlendState && alphaRef == m_AlphaRef)
        return;
    m_CurrentBlendState = state;
    m_AlphaRef = alphaRef;
    // A null state is remembered but changes nothing in GL; the next real state differs from it
    // and is applied in full.
    if (!state)
        return;
    GLDispatch& gl = GetGL();
    const auto& blend = static_cast<const BlendStateGLES20&>(*state);
    const GfxBlendDesc& desc = blend.sourceState;

    // Factors of one and zero for both colour and alpha just copy the source, so blending can be
    // off and the factors in GL may stay out of date until they are needed.
    const bool blending = !(desc.srcBlend == kBlendOne && desc.dstBlend == kBlendZero &&
                            desc.srcBlendAlpha == kBlendOne && desc.dstBlendAlpha == kBlendZero);
    // A target without colour gets mask 0, whatever the state asks for. The mask is therefore tied
    // to the target as well as to the state.
    int mask = CurrentTargetHasColor() ? (desc.renderTargetWriteMask & kColorWriteAll) : 0;
    // The driver the workaround is for blends a partial mask wrongly into
    // render textures: it writes every channel there instead.
    if (GetGraphicsCaps().needsColorMaskWorkaround && mask != 0 && mask != kColorWriteAll && blending &&
        DrawsThroughDeviceFramebuffer())
        mask = kColorWriteAll;
    if (mask != m_ColorMask)
    {
        gl.ColorMask((mask & kColorWriteR) != 0, (mask & kColorWriteG) != 0, (mask & kColorWriteB) != 0,
                     (mask & kColorWriteA) != 0);
        m_ColorMask = mask;
    }

    if (blending)
    {
        // The remembered factors count only once they have been sent; before that, a chance match
        // with old contents must not skip the call.
        if (!m_BlendFactorsKnown || !std::equal(blend.factors, blend.factors + 4, m_BlendFactors))
        {
            gl.BlendFuncSeparate(blend.factors[0], blend.factors[1], blend.factors[2], blend.factors[3]);
            std::copy(blend.factors, blend.factors + 4, m_BlendFactors);
        }
        if (GetGraphicsCaps().hasBlendMinMax &&
            (!m_BlendFactorsKnown || !std::equal(blend.equations, blend.equations + 2, m_BlendEquations)))
        {
            gl.BlendEquationSeparate(blend.equations[0], blend.equations[1]);
            std::copy(blend.equations, blend.equations + 2, m_BlendEquations);
        }
        // Set after both comparisons because the equation check reads the flag too. Set between
        // them, it would let stale equations pass as current.
        m_BlendFactorsKnown = true;
    }
    // m_Blending is -1, 0 or 1, so an unknown value matches neither answer and the switch is sent.
    if (static_cast<int>(blending) != m_Blending)
    {
        EnableGLCapability(GL_BLEND, blending);
        m_Blending = blending;
    }

    // The test is emulated in the generated fragment shader.
    int function = desc.alphaTest;
    // A reference of 0.01 drops the test and 0.5 keeps it. Dropping it also means the generated
    // fragment shader carries no test, as BuildFixedFunctionKey reads the function stored below.
    if (GetGraphicsCaps().hasAlphaTestShortcut && function == kFuncGreater && alphaRef <= 0.01f)
        function = kFuncDisabled;
    m_AlphaFunction = function;
    BuiltinVector(kShaderVecFFAlphaTestRef) = Vector4f(alphaRef, alphaRef, alphaRef, alphaRef);
}

// Function and write mask are cached apart, so two states that differ in one of them cost one
// change. A null state is ignored.
void GfxDeviceGLES20::SetDepthState(const DeviceDepthState* state)
{
    if (!state || state == m_CurrentDepthState)
        return;
    m_CurrentDepthState = state;
    const auto& depth = static_cast<const DepthStateGLES20&>(*state);
    GLDispatch& gl = GetGL();
    if (static_cast<int>(depth.depthFunction) != m_DepthFunction)
    {
        // With the test disabled GL writes no depth either, whatever the depth mask says.
        if (depth.depthFunction == GL_NEVER)
            gl.Disable(GL_DEPTH_TEST);
        else
        {
            gl.DepthFunc(depth.depthFunction);
            gl.Enable(GL_DEPTH_TEST);
        }
        m_DepthFunction = static_cast<int>(depth.depthFunction);
    }
    const int write = depth.sourceState.depthWrite ? 1 : 0;
    if (write != m_DepthWrite)
    {
        gl.DepthMask(write ? GL_TRUE : GL_FALSE);
        m_DepthWrite = write;
    }
}

void GfxDeviceGLES20::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    if (!state || (state == m_CurrentStencilState && stencilRef == m_StencilRef))
        return;
    m_CurrentStencilState = state;
    m_StencilRef = stencilRef;
    const auto& stencil = static_cast<const StencilStateGLES20&>(*state);
    const GfxStencilDesc& desc = stencil.sourceState;
    GLDispatch& gl = GetGL();
    EnableGLCapability(GL_STENCIL_TEST, desc.stencilEnable);
    // With a single set of functions the front face's description applies to both sides, and the
    // back description has no effect.
    if (GetGraphicsCaps().hasTwoSidedStencil)
    {
        gl.StencilFuncSeparate(GL_FRONT, stencil.front.function, stencilRef, desc.readMask);
        gl.StencilOpSeparate(GL_FRONT, stencil.front.fail, stencil.front.depthFail, stencil.front.pass);
        gl.StencilFuncSeparate(GL_BACK, stencil.back.function, stencilRef, desc.readMask);
        gl.StencilOpSeparate(GL_BACK, stencil.back.fail, stencil.back.depthFail, stencil.back.pass);
    }
    else
    {
        gl.StencilFunc(stencil.front.function, stencilRef, desc.readMask);
        gl.StencilOp(stencil.front.fail, stencil.front.depthFail, stencil.front.pass);
    }
    // glStencilMask sets the write mask of both faces at once, so it is shared by the two
    // branches.
    gl.StencilMask(desc.writeMask);
}

void GfxDeviceGLES20::SetRasterState(const DeviceRasterState* state)
{
    if (!state || state == m_CurrentRasterState)
        return;
    m_CurrentRasterState = state;
    const GfxRasterDesc& desc = state->sourceState;
    GLDispatch& gl = GetGL();
    if (desc.cullMode != m_CullMode)
    {
        if (desc.cullMode == kCullOff)
            gl.Disable(GL_CULL_FACE);
        else
        {
            gl.CullFace(desc.cullMode == kCullFront ? GL_FRONT : GL_BACK);
            // True when culling was off or unknown (-1). Going from front to back culling needs
            // just the new face, since culling is enabled already.
            if (m_CullMode <= kCullOff)
                gl.Enable(GL_CULL_FACE);
        }
        m_CullMode = desc.cullMode;
    }
    // Both numbers go in one GL call, so a change in either sends both. A pair of zeros is sent as
    // well, and then switches the offset off.
    if (desc.slopeScaledDepthBias != m_PolygonOffsetFactor || desc.depthBias != m_PolygonOffsetUnits)
    {
        gl.PolygonOffset(desc.slopeScaledDepthBias, desc.depthBias);
        EnableGLCapability(GL_POLYGON_OFFSET_FILL, desc.slopeScaledDepthBias != 0.0f || desc.depthBias != 0.0f);
        m_PolygonOffsetFactor = desc.slopeScaledDepthBias;
        m_PolygonOffsetUnits = desc.depthBias;
    }
}

void GfxDeviceGLES20::SetUserBackfaceMode(bool enable)
{
    m_UserBackface = enable ? 1 : 0;
    ApplyFrontFace();
}

// Two reversals cancel out: with neither flag or with both set the front is clockwise, with
// exactly one set it is counter-clockwise. SetNormalizationBackface and SetUserBackfaceMode each
// own one flag and call this after changing it.
void GfxDeviceGLES20::ApplyFrontFace()
{
    const int face = m_Mirrored == m_UserBackface ? GL_CW : GL_CCW;
    if (face == m_FrontFace)
        return;
    GetGL().FrontFace(static_cast<GLenum>(face));
    m_FrontFace = face;
}

// [SECTION] Transforms ---------------------------------------------------------------

void GfxDeviceGLES20::SetWorldMatrix(const Matrix4x4f& matrix)
{
    CopyMatrix(&matrix, &m_World);
    m_TransformDirty |= 1;
}

// Also resets the world matrix to identity, so a caller has to set the view first and the world
// after it; the other way round loses the world matrix.
void GfxDeviceGLES20::SetViewMatrix(const Matrix4x4f& matrix)
{
    CopyMatrix(&matrix, &m_View);
    m_TransformDirty |= 2;
    SetWorldMatrix(Matrix4x4f::identity);
}

void GfxDeviceGLES20::SetProjectionMatrix(const Matrix4x4f& matrix, bool orthographic)
{
    CopyMatrix(&matrix, &m_Projection);
    // The world-view product does not depend on the projection, so GetWorldViewMatrix ignores this
    // bit; the MVP product is formed anew at each load that needs it.
    m_TransformDirty |= 4;
}

// Recomputes the product only after a world or view change, and clears just those two bits.
// BeforeDrawCall calls it first because the matrix and texture matrix code reads m_WorldView
// directly.
void GfxDeviceGLES20::GetWorldViewMatrix(Matrix4x4f& out) const
{
    if (m_TransformDirty & 3)
    {
        MultiplyMatrices4x4(m_View, m_World, m_WorldView);
        m_TransformDirty &= ~3;
    }
    CopyMatrix(&m_WorldView, &out);
}

// Keeps the mode for LoadBuiltinMatrices, which uses it to decide whether normals are rescaled.
// The backface flag tells that the transform mirrors, which turns the winding round.
void GfxDeviceGLES20::SetNormalizationBackface(NormalizationMode mode, bool backface)
{
    m_Normalization = mode;
    m_Mirrored = backface ? 1 : 0;
    ApplyFrontFace();
}

// [SECTION] Lighting, material, colour and fog ---------------------------------------

void GfxDeviceGLES20::SetFixedFunctionLighting(bool on, bool separateSpecular, ColorMaterialMode colorMaterial)
{
    m_Lighting = on;
    m_SeparateSpecular = separateSpecular;
    m_ColorMaterial = colorMaterial;
}

// Alpha is kept from the diffuse colour alone; the other three get 1. Nothing reaches the shader
// until a lit draw copies the values in BeforeDrawCall.
void GfxDeviceGLES20::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                  const float emission[4], float shininess)
{
    m_MaterialAmbient = Vector4f(ambient[0], ambient[1], ambient[2], 1.0f);
    m_MaterialDiffuse = ToVector(diffuse);
    m_MaterialSpecular = Vector4f(specular[0], specular[1], specular[2], 1.0f);
    m_MaterialEmission = Vector4f(emission[0], emission[1], emission[2], 1.0f);
    // Maps 0 to 1 onto the exponent range 0 to 128: 0.5 becomes 64, and anything above 1 stays at
    // 128.
    m_Shininess = std::clamp(shininess, 0.0f, 1.0f) * 128.0f;
}

void GfxDeviceGLES20::SetColor(const float color[4])
{
    m_Color = ToVector(color);
}

void GfxDeviceGLES20::SetAmbient(const float ambient[4])
{
    GetBuiltinParamValues().SetVectorParam(kShaderVecLightModelAmbient, ToVector(ambient));
}

// Sets the number of lights in use, which SetLight does not change. A start of 2 keeps lights 0
// and 1 and blanks 2 and 3.
void GfxDeviceGLES20::DisableLights(int startLight)
{
    m_LightCount = std::clamp(startLight, 0, GetGraphicsCaps().maxLights);
    // Unused slots must hold black lights, because BuildFixedFunctionKey can round the count up to
    // 4 and the shader then evaluates these slots too.
    for (int light = m_LightCount; light < 4; ++light)
    {
        BuiltinVector(kShaderVecLight0Diffuse + light) = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        BuiltinVector(kShaderVecLight0Position + light) = Vector4f(0.0f, 0.0f, 1.0f, 0.0f);
    }
}

// Positions and directions are moved into eye space with the view matrix of this moment, so the
// view has to be set before the lights.
void GfxDeviceGLES20::SetLight(int light, const GfxLight& data)
{
    if (light < 0 || light > 3)
        return;
    m_LightTypes[light] = data.type;
    const Matrix4x4f& view = m_View;
    if (data.spotAngle > 0.0f)
    {
        const Vector3f d = view.MultiplyVector3(data.spotDirection);
        BuiltinVector(kShaderVecLight0SpotDirection + light) = Vector4f(-d.x, -d.y, -d.z, 0.0f);
    }
    else
        BuiltinVector(kShaderVecLight0SpotDirection + light) = Vector4f(0.0f, 0.0f, 1.0f, 0.0f);

    // For type 1 the position field holds a direction. It is negated to point towards the light,
    // and w = 0 marks it as a direction, where other lights get a point with w = 1.
    if (data.type == 1)
    {
        const Vector3f d = view.MultiplyVector3(data.position);
        BuiltinVector(kShaderVecLight0Position + light) = Vector4f(-d.x, -d.y, -d.z, 0.0f);
    }
    else
    {
        const Vector3f p = view.MultiplyPoint3(data.position);
        BuiltinVector(kShaderVecLight0Position + light) = Vector4f(p.x, p.y, p.z, 1.0f);
    }
    BuiltinVector(kShaderVecLight0Diffuse + light) =
        Vector4f(data.color.r, data.color.g, data.color.b, data.color.a);

    // The attenuation vector holds the cosine at the cone's edge, one over the cosine range of the
    // soft border, and the distance factor. A light without a cone gets -1 as its edge cosine, the
    // lowest a cosine can be, so no direction lies outside.
    if (data.spotAngle > 0.0f)
    {
        // For a 60 degree cone the outer cosine is cos 30 = 0.866 and the inner one cos 15 =
        // 0.966, so the factor is about 10. The range is checked for zero before dividing because
        // a very small angle can give equal cosines.
        const float angle = data.spotAngle / 360.0f * 2.0f * 3.1415927f;
        const float outer = std::cos(angle * 0.5f);
        const float inner = std::cos(angle * 0.25f);
        const float range = inner - outer;
        BuiltinVector(kShaderVecLight0Atten + light) =
            Vector4f(outer, range != 0.0f ? 1.0f / range : 1.0f, data.quadraticAttenuation, 0.0f);
    }
    else
        BuiltinVector(kShaderVecLight0Atten + light) = Vector4f(-1.0f, 1.0f, data.quadraticAttenuation, 0.0f);
}

void GfxDeviceGLES20::EnableFog(const GfxFogParams& fog)
{
    m_FogParams = fog;
}

void GfxDeviceGLES20::DisableFog()
{
    if (m_FogParams.mode != kFogDisabled)
    {
        m_FogParams.mode = kFogDisabled;
        m_FogParams.density = 0.0f;
    }
}

// [SECTION] Viewport and scissor -----------------------------------------------------

void GfxDeviceGLES20::SetViewport(int x, int y, int width, int height)
{
    // Kept so that GetViewport can answer from memory without asking GL.
    m_Viewport[0] = x;
    m_Viewport[1] = y;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
    GetGL().Viewport(x, y, width, height);
}

void GfxDeviceGLES20::GetViewport(int* values) const
{
    std::copy(m_Viewport, m_Viewport + 4, values);
}

void GfxDeviceGLES20::SetScissorRect(int x, int y, int width, int height)
{
    // Only the enable switch is cached; the rectangle itself is sent on every call.
    if (m_ScissorEnabled != 1)
    {
        GetGL().Enable(GL_SCISSOR_TEST);
        m_ScissorEnabled = 1;
    }
    m_Scissor[0] = x;
    m_Scissor[1] = y;
    m_Scissor[2] = width;
    m_Scissor[3] = height;
    GetGL().Scissor(x, y, width, height);
}

void GfxDeviceGLES20::DisableScissor()
{
    if (m_ScissorEnabled != 0)
    {
        GetGL().Disable(GL_SCISSOR_TEST);
        m_ScissorEnabled = 0;
    }
}

void GfxDeviceGLES20::GetScissorRect(int* values) const
{
    std::copy(m_Scissor, m_Scissor + 4, values);
}

// [SECTION] Texture units and combiners ----------------------------------------------

void GfxDeviceGLES20::ActivateTextureUnit(int unit)
{
    // Texture calls in GL act on the active unit, so a direct glActiveTexture that bypasses this
    // cache would send later binds to the wrong unit.
    if (unit == m_ActiveTextureUnit)
        return;
    GetGL().ActiveTexture(GL_TEXTURE0 + unit);
    m_ActiveTextureUnit = unit;
}

// Mirrors one unit's needs into the two masks: unit 2 sets or clears bit 4. It has to be called
// after any change to needsPosition or needsNormal, or the masks go out of step.
void GfxDeviceGLES20::UpdateTexGenMasks(int unit)
{
    const uint32_t bit = 1u << unit;
    const TextureUnitState& state = m_Units[unit];
    m_PositionTexGenUnits = state.needsPosition ? (m_PositionTexGenUnits | bit) : (m_PositionTexGenUnits & ~bit);
    m_NormalTexGenUnits = state.needsNormal ? (m_NormalTexGenUnits | bit) : (m_NormalTexGenUnits & ~bit);
}

TextureCombiners* GfxDeviceGLES20::CreateTextureCombiners(int count, const ShaderLang::TexStage* stages,
                                                          const ShaderLang::PropertySheet* properties,
                                                          bool hasVertexColorOrLighting, bool usesAddSpecular)
{
    // Each unit needs a coordinate attribute besides position, colour and normal.
    if (count < 0 || count + 3 >= GetGraphicsCaps().maxVertexAttributes)
        return nullptr;
    // The stages are not copied, so the array must outlive the combiners. With 8 attributes 4
    // stages are accepted, as 4 + 3 is below 8, and 5 are refused.
    auto* combiners = new TextureCombiners;
    combiners->count = count;
    combiners->stages = stages;
    return combiners;
}

void GfxDeviceGLES20::DeleteTextureCombiners(TextureCombiners*& combiners)
{
    delete combiners;
    combiners = nullptr;
}

// Loads each stage's texture, transform, bias and combiners into its unit; null combiners mean no
// units at all. Stages beyond the device's unit count are ignored.
void GfxDeviceGLES20::SetTextureCombiners(TextureCombiners* combiners, const ShaderLang::PropertySheet* properties)
{
    const int count = combiners ? std::min(combiners->count, m_TextureUnitCount) : 0;
    for (int unit = 0; unit < count; ++unit)
    {
        const ShaderLang::TexStage& stage = combiners->stages[unit];
        TextureSlotBinding slot;
        GetTexturePropertyBinding(properties, stage.textureName, slot);
        SetTexture(unit, slot.texture, slot.dimension);
        SetTextureTransform(unit, slot.dimension, slot.texGen, slot.identityMatrix, slot.matrix.data);
        SetTextureMipBias(unit, slot.mipBias);
        TextureUnitState& state = m_Units[unit];
        // A stage without a constant colour leaves the unit's previous one in place.
        if (stage.hasConstantColor)
            state.envColor = EvaluateVectorRef(stage.constantColor, properties);
        state.colorCombiner = stage.colorCombiner;
        state.alphaCombiner = stage.alphaCombiner;
    }
    // Units past the last stage must stop asking for positions or normals, or their mask bits
    // would outlive the pass that set them.
    for (int unit = count; unit < 8; ++unit)
    {
        m_Units[unit].needsPosition = m_Units[unit].needsNormal = false;
        UpdateTexGenMasks(unit);
    }
    // SetTexture can only raise this count, so it is lowered here once the stages are bound.
    m_UnitsInUse = count;
    // Combiners are fixed-function: a program bound before no longer draws.
    m_VertexProgram = nullptr;
    ActivateTextureUnit(0);
}

void GfxDeviceGLES20::SetTexture(int unit, TextureID texture, TextureDimension dimension)
{
    if (unit < 0 || unit >= m_TextureUnitCount)
        return;
    ActivateTextureUnit(unit);
    TextureUnitState& state = m_Units[unit];
    // The unit must also be within the count in use: after SetTextureCombiners has lowered that
    // count, the path below is what raises it again. The dimension needs no comparison, as a GL
    // texture keeps the target it was first bound to.
    if (unit < m_UnitsInUse && state.textureKnown && state.texture == texture)
        return;
    GetGL().BindTexture(dimension == kTexDimCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, texture.m_ID);
    m_UnitsInUse = std::max(m_UnitsInUse, unit + 1);
    state.texture = texture;
    state.textureKnown = true;
    state.dimension = dimension;
    // A unit with no known mode, marked by -1, starts out with coordinate generation disabled; a
    // mode that was set before is kept.
    if (state.texGen < 0)
        state.texGen = kTexGenDisabled;
    UpdateTexGenMasks(unit);
}

void GfxDeviceGLES20::SetTextureMipBias(int unit, float bias)
{
    if (unit >= 0 && unit < 8)
        m_Units[unit].mipBias = bias;
}

// Records the transform for TextureMatrixForDraw and notes which vertex data the generated
// coordinates start from: positions for object and eye-linear modes, normals for sphere map and
// the two cube modes.
void GfxDeviceGLES20::SetTextureTransform(int unit, TextureDimension dimension, TexGenMode texGen, bool identity,
                                          const float matrix[16])
{
    if (unit < 0 || unit >= 8)
        return;
    TextureUnitState& state = m_Units[unit];
    state.texGen = texGen;
    state.needsPosition = texGen == kTexGenObject || texGen == kTexGenEyeLinear;
    state.needsNormal = texGen == kTexGenSphereMap || texGen == kTexGenCubeReflect || texGen == kTexGenCubeNormal;
    state.identityMatrix = identity;
    // The matrix argument is not read for an identity transform.
    if (identity)
        state.matrix = Matrix4x4f::identity;
    else
        std::memcpy(state.matrix.data, matrix, sizeof(state.matrix.data));
    UpdateTexGenMasks(unit);
}

bool GfxDeviceGLES20::IsPositionRequiredForTexGen(int unit) const
{
    // A vertex program computes its own coordinates, so while one is set no unit asks for
    // generated input. Units beyond those in use do not count either.
    return !m_VertexProgram && unit >= 0 && unit < m_UnitsInUse && m_Units[unit].needsPosition;
}

bool GfxDeviceGLES20::IsNormalRequiredForTexGen(int unit) const
{
    return !m_VertexProgram && unit >= 0 && unit < m_UnitsInUse && m_Units[unit].needsNormal;
}

// The fragment argument is not needed, as one GLSL program object holds both stages. With no
// vertex program of this device's kind the pointer becomes null and draws take the fixed-function
// path. The sheet is kept by address and read at draw time, so it must live until then.
void GfxDeviceGLES20::SetShaders(SubProgram* vertex, SubProgram* fragment, const ShaderLang::PropertySheet* properties)
{
    m_VertexProgram = vertex ? dynamic_cast<GlslGpuProgramGLES20*>(vertex->GetGpuProgram()) : nullptr;
    m_ProgramSheet = properties;
}

GpuProgram* GfxDeviceGLES20::CreateGpuProgram(SubProgram* subProgram, const std::string& source,
                                              ShaderErrors& errors)
{
    return CreateGpuProgramGLES20(subProgram, source, errors);
}

void GfxDeviceGLES20::DeleteTexture(TextureID texture)
{
    GetGL().DeleteTextures(1, &texture.m_ID);
    // GL may give the freed number to the next texture. Units still remembering it would then skip
    // the bind in SetTexture, so their state is reset.
    for (int unit = 0; unit < 8; ++unit)
    {
        if (!m_Units[unit].textureKnown || m_Units[unit].texture != texture)
            continue;
        m_Units[unit] = TextureUnitState();
        UpdateTexGenMasks(unit);
    }
}

// [SECTION] Vertex buffers, surfaces, textures, frames -------------------------------

VBO* GfxDeviceGLES20::NewVBO()
{
    return new GLES2VBO(*this);
}

std::unique_ptr<DynamicVBO> GfxDeviceGLES20::NewDynamicVBO()
{
    return std::make_unique<DynamicGLES2VBO>(*this);
}

// [SECTION] Immediate mode -----------------------------------------------------------

void GfxDeviceGLES20::ImmediateBegin(GfxPrimitiveType type)
{
    m_Immediate->mode = type;
    m_Immediate->vertices.clear();
}

// Stores the position and then copies the whole current vertex, so normal, colour and texture
// coordinates have to be set before the vertex they belong to, and carry over to later ones.
void GfxDeviceGLES20::ImmediateVertex(float x, float y, float z)
{
    ImmediateState& immediate = *m_Immediate;
    const GfxPrimitiveType mode = immediate.mode;
    // When the batch is split, the callback draws what has been gathered and starts again in the
    // same mode, so callers may send more vertices than one draw holds.
    SplitImmediateBatch(immediate.vertices, mode, kImmediateFlushVertices + 1, [&] {
        ImmediateEnd();
        ImmediateBegin(mode);
    });
    immediate.current.position[0] = x;
    immediate.current.position[1] = y;
    immediate.current.position[2] = z;
    immediate.vertices.push_back(immediate.current);
}

void GfxDeviceGLES20::ImmediateNormal(float x, float y, float z)
{
    m_Immediate->current.normal[0] = x;
    m_Immediate->current.normal[1] = y;
    m_Immediate->current.normal[2] = z;
}

void GfxDeviceGLES20::ImmediateColor(float r, float g, float b, float a)
{
    uint8_t* color = m_Immediate->current.color;
    color[0] = PackColorComponent(r);
    color[1] = PackColorComponent(g);
    color[2] = PackColorComponent(b);
    color[3] = PackColorComponent(a);
}

void GfxDeviceGLES20::ImmediateTexCoordAll(float x, float y, float z)
{
    // Units beyond the driver's limit keep their previous coordinates.
    for (int unit = 0; unit < std::clamp(GetGraphicsCaps().maxTexCoords, 1, 8); ++unit)
        ImmediateTexCoord(unit, x, y, z);
}

void GfxDeviceGLES20::ImmediateTexCoord(int unit, float x, float y, float z)
{
    if (unit < 0 || unit >= 8)
    {
        ErrorString("Invalid unit for texcoord");
        return;
    }
    float* coords = m_Immediate->current.texCoords[unit];
    coords[0] = x;
    coords[1] = y;
    coords[2] = z;
}

// An empty batch makes no GL call. Clearing after the draw makes a second call without new
// vertices harmless.
void GfxDeviceGLES20::ImmediateEnd()
{
    if (m_Immediate->vertices.empty())
        return;
    DrawImmediate();
    m_Immediate->vertices.clear();
}

void GfxDeviceGLES20::DrawImmediate()
{
    ImmediateState& immediate = *m_Immediate;
    GLDispatch& gl = GetGL();
    // The arrays below are plain memory addresses; with a buffer still bound, GL would read them
    // as offsets into it.
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    const bool quads = immediate.mode == kPrimitiveQuads;
    // The index buffer is made on the first quad draw and then reused. If GL returns no name, it
    // stays 0 and the next quad draw tries again.
    if (quads && !immediate.quadIndexBuffer)
    {
        gl.GenBuffers(1, &immediate.quadIndexBuffer);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, immediate.quadIndexBuffer);
        if (immediate.quadIndexBuffer)
            gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, kImmediateQuadBufferBytes, immediate.quadIndices.data(),
                          GL_STATIC_DRAW);
    }
    else
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quads ? immediate.quadIndexBuffer : 0);
    const uint8_t* base = reinterpret_cast<const uint8_t*>(immediate.vertices.data());
    ClientArrayGLES arrays[kClientArraySlots];
    arrays[kInputTargetVertex] = {3, GL_FLOAT, base + offsetof(ImmediateVertexGLES20, position)};
    arrays[kInputTargetNormal] = {3, GL_FLOAT, base + offsetof(ImmediateVertexGLES20, normal)};
    arrays[kInputTargetColor] = {4, GL_UNSIGNED_BYTE, base + offsetof(ImmediateVertexGLES20, color)};
    uint32_t needed = (1u << kInputTargetVertex) | (1u << kInputTargetNormal) | (1u << kInputTargetColor);
    for (int unit = 0; unit < m_TextureUnitCount; ++unit)
    {
        // Each unit's coordinates take three floats, 12 bytes, so unit 2 starts 24 bytes into
        // texCoords.
        arrays[kInputTargetTexCoord0 + unit] = {3, GL_FLOAT,
                                                base + offsetof(ImmediateVertexGLES20, texCoords) + unit * 12};
        needed |= 1u << (kInputTargetTexCoord0 + unit);
    }
    ApplyClientArrays(needed, arrays, sizeof(ImmediateVertexGLES20));
    // The generated shader is chosen in BeforeDrawCall, which reads this flag, and immediate
    // vertices carry a colour each.
    m_VertexColor = true;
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
        // A strip of n vertices makes n - 2 triangles; the lower bound keeps one or two vertices
        // from counting below zero.
        triangles = std::max(count - 2, 0);
        break;
    case kPrimitiveQuads:
    {
        // Whole quads only: a partial one would index past the vertices.
        constexpr GLsizei kBufferQuads = kImmediateQuadBufferBytes / (kIndicesPerQuad * sizeof(uint16_t));
        // Ten vertices give two quads and four triangles; the last two vertices are left out.
        const GLsizei drawn = std::min<GLsizei>(count / 4, kBufferQuads);
        // Without a buffer name (GL made none) the table is read from memory.
        const void* indices = immediate.quadIndexBuffer ? nullptr : immediate.quadIndices.data();
        gl.DrawElements(GL_TRIANGLES, drawn * kIndicesPerQuad, GL_UNSIGNED_SHORT, indices);
        triangles = drawn * 2;
        break;
    }
    case kPrimitiveLines:
        gl.DrawArrays(GL_LINES, 0, count);
        triangles = count / 2;
        break;
    }
    m_Stats.RecordDrawCall(triangles, count, 0);
    // Later draws may pass index addresses in memory, which GL would take for offsets while this
    // buffer is bound.
    if (quads)
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // The arrays point into the batch's own vector, whose contents are about to be replaced, so
    // none may stay enabled for a later draw.
    ResetVertexArrayState();
}

// [SECTION] Draw preparation ---------------------------------------------------------

void GfxDeviceGLES20::SetMaterialProperties(const RendererPropertyBlock& block)
{
    // Copied: the block may change or go before the draw.
    m_PendingProperties.clear();
    // Each call replaces the whole pending set; properties from two blocks are not merged.
    m_PendingValues.clear();
    for (const RendererProperty& property : block.properties)
    {
        // The number of floats follows from the type. Other types get 0 and are skipped, as are
        // properties whose values the block does not fully hold.
        const size_t count = property.type == kRendererPropertyFloat    ? 1
                             : property.type == kRendererPropertyVector ? 4
                             : property.type == kRendererPropertyMatrix ? 16
                                                                        : 0;
        if (count == 0 || !block.HasValues(property, count))
            continue;
        RendererProperty pending = property;
        // The offset is rewritten to point into the packed copy: a float, a vector and a matrix in
        // that order land at 0, 1 and 5.
        pending.offset = static_cast<uint32_t>(m_PendingValues.size());
        m_PendingProperties.push_back(pending);
        const float* values = block.values.data() + property.offset;
        m_PendingValues.insert(m_PendingValues.end(), values, values + count);
    }
}

// Uploads the pending values to the program in use, matched by name; a property the program has no
// parameter for is passed over.
void GfxDeviceGLES20::ApplyPendingProperties(const GpuProgramParameters& params)
{
    GLDispatch& gl = GetGL();
    for (const RendererProperty& property : m_PendingProperties)
    {
        const float* values = m_PendingValues.data() + property.offset;
        if (property.type == kRendererPropertyMatrix)
        {
            const GpuProgramParameters::MatrixParam* matrix = params.FindMatrix(property.nameID);
            if (!matrix)
                continue;
            // A 3x3 uniform takes the upper left of the column-major 4x4, so elements 3 and 7 and
            // the whole last column are left out.
            if (matrix->rows == 3)
            {
                const float upperLeft[9] = {values[0], values[1], values[2], values[4], values[5],
                                            values[6], values[8], values[9], values[10]};
                gl.UniformMatrix3fv(matrix->index, 1, GL_FALSE, upperLeft);
            }
            else
                gl.UniformMatrix4fv(matrix->index, 1, GL_FALSE, values);
            continue;
        }
        const GpuProgramParameters::VectorParam* vector = params.FindVector(property.nameID);
        if (!vector)
            continue;
        // A float fills only the first component; the rest read as 0.
        float value[4] = {values[0], 0.0f, 0.0f, 0.0f};
        if (property.type == kRendererPropertyVector)
            std::copy(values, values + 4, value);
        // The uniform's own size picks the call, as GL rejects a mismatch: a four-float vector
        // sent to a vec2 uses its first two values.
        switch (vector->dimension)
        {
        case 1:
            gl.Uniform1fv(vector->index, 1, value);
            break;
        case 2:
            gl.Uniform2fv(vector->index, 1, value);
            break;
        case 3:
            gl.Uniform3fv(vector->index, 1, value);
            break;
        default:
            gl.Uniform4fv(vector->index, 1, value);
            break;
        }
    }
}

void GfxDeviceGLES20::UseProgram(GLuint program)
{
    // An unknown program is -1, which no GL name equals, so the first call after an invalidation
    // always binds.
    if (static_cast<GLint>(program) == m_CurrentProgram)
        return;
    GetGL().UseProgram(program);
    m_CurrentProgram = static_cast<GLint>(program);
}

// Reduces the current state to what changes the generated shader text. Colours, matrices and other
// values stay out of the key, so changing them does not build a new program.
FixedFunctionStateGLES20 GfxDeviceGLES20::BuildFixedFunctionKey() const
{
    FixedFunctionStateGLES20 key;
    int units = std::clamp(m_UnitsInUse, 0, m_TextureUnitCount);
    for (int unit = 0; unit < units; ++unit)
    {
        const TextureUnitState& state = m_Units[unit];
        // A texture bound outside a pass (an upload, a new surface) has no
        // combiner to sample it with: the stages end there.
        if (state.colorCombiner == ~0u || state.alphaCombiner == ~0u)
        {
            // Lowers the final count too, so the key describes just the units before this one.
            units = unit;
            break;
        }
        key.colorCombiners[unit] = state.colorCombiner;
        key.alphaCombiners[unit] = state.alphaCombiner;
        key.cubeMap[unit] = state.dimension == kTexDimCube;
        // An unset mode of -1 is stored as 0.
        key.texGenMode[unit] = std::max(state.texGen, 0);
    }
    key.unitCount = units;
    if (m_Lighting)
    {
        key.lighting = 1;
        key.specular = m_SeparateSpecular;
        const int lights = std::clamp(m_LightCount, 0, 4);
        bool directional = true;
        for (int light = 0; light < lights; ++light)
            directional &= m_LightTypes[light] == 1;
        key.directionalLightsOnly = directional;
        // Directional lights keep their exact count. With any other type among them, 1 to 4 lights
        // all become 4, so fewer programs are built; DisableLights has blanked the extra slots so
        // they add no light.
        key.lightCount = static_cast<int8_t>(directional ? lights : (lights + 3) / 4 * 4);
        if (m_ColorMaterial == kColorMatAmbientAndDiffuse)
            key.colorMaterialAmbientDiffuse = 1;
        else if (m_ColorMaterial == kColorMatEmission)
            key.colorMaterialEmission = 1;
        else if (m_ColorMaterial != kColorMatDisabled)
            ErrorString("Unsupported color material mode");
    }
    // A mode outside 1 to kFogExp2 becomes 0, so odd values do not create extra programs.
    key.fogMode = static_cast<int8_t>(m_FogParams.mode > 0 && m_FogParams.mode <= kFogExp2 ? m_FogParams.mode : 0);
    const int alpha = m_AlphaFunction;
    // The -1 left by InvalidateState falls to 0 here as well, so a draw before any blend state has
    // no alpha test.
    key.alphaTest = static_cast<int8_t>(alpha <= kFuncNever || alpha >= kFuncAlways ? 0 : alpha);
    key.noVertexColor = !m_VertexColor;
    return key;
}

// Finds or compiles one stage for a key. The shaders have caches of their own beside the programs,
// so a shader can serve more than one link.
GLuint GfxDeviceGLES20::GetShader(const FixedFunctionStateGLES20& key, bool vertex)
{
    auto compile = [&](GLenum type, const std::string& source) {
        const GLuint shader = GetGL().CreateShader(type);
        if (shader && !CompileGLSLShader(shader, source))
        {
            GetGL().DeleteShader(shader);
            return GLuint(0);
        }
        return shader;
    };
    if (vertex)
    {
        auto found = m_VertexShaders.find(key);
        if (found != m_VertexShaders.end())
            return found->second;
        const GLuint shader = compile(GL_VERTEX_SHADER, GenerateFixedFunctionVertexShader(key));
        // A failed compilation is stored as 0, so the same broken source is not compiled again at
        // every draw.
        m_VertexShaders.emplace(key, shader);
        return shader;
    }
    auto found = m_FragmentShaders.find(key);
    if (found != m_FragmentShaders.end())
        return found->second;
    const GLuint shader = compile(GL_FRAGMENT_SHADER, GenerateFixedFunctionFragmentShader(key));
    m_FragmentShaders.emplace(key, shader);
    return shader;
}

// Looks up the program for a key and builds it on first use. A failed build is stored as well,
// with program 0, and later draws with that key go straight to the error program.
const GfxDeviceGLES20::FixedFunctionProgram& GfxDeviceGLES20::GetFixedFunctionProgram(
    const FixedFunctionStateGLES20& key)
{
    auto found = m_Programs.find(key);
    if (found == m_Programs.end())
    {
        FixedFunctionProgram program;
        const GLuint vertexShader = GetShader(key, true);
        const GLuint fragmentShader = GetShader(key, false);
        if (vertexShader && fragmentShader)
            program.program = CreateFixedFunctionProgram(vertexShader, fragmentShader, program.uniforms);
        // Building the program made it current.
        m_CurrentProgram = -1;
        found = m_Programs.emplace(key, program).first;
    }
    if (found->second.program)
        return found->second;
    // The failure was logged once, when the program was built.
    return GetErrorProgram();
}

const GfxDeviceGLES20::FixedFunctionProgram& GfxDeviceGLES20::GetErrorProgram()
{
    if (!m_ErrorProgramBuilt)
    {
        // Set before the build so that a failure is not tried again at every draw; the program
        // then stays 0.
        m_ErrorProgramBuilt = true;
        GLDispatch& gl = GetGL();
        const GLuint vertexShader = gl.CreateShader(GL_VERTEX_SHADER);
        const GLuint fragmentShader = gl.CreateShader(GL_FRAGMENT_SHADER);
        if (CompileGLSLShader(vertexShader, kErrorVertexShader) &&
            CompileGLSLShader(fragmentShader, kErrorFragmentShader))
            m_ErrorProgram.program =
                CreateFixedFunctionProgram(vertexShader, fragmentShader, m_ErrorProgram.uniforms);
        // The program keeps what it links; the names may go.
        gl.DeleteShader(vertexShader);
        gl.DeleteShader(fragmentShader);
        m_CurrentProgram = -1;
    }
    return m_ErrorProgram;
}

// Builds the matrix that turns the coordinates fed to a unit into texture coordinates. In the
// generating modes those are raw positions or normals, so the matrix also does the move to eye
// space. It reads m_WorldView, which has to be up to date.
Matrix4x4f GfxDeviceGLES20::TextureMatrixForDraw(int unit) const
{
    const TextureUnitState& state = m_Units[unit];
    if (unit >= m_UnitsInUse)
        return Matrix4x4f::identity;
    switch (state.texGen)
    {
    case kTexGenDisabled:
    case kTexGenObject:
    case -1:
        return state.identityMatrix ? Matrix4x4f::identity : state.matrix;
    case kTexGenSphereMap:
    {
        // Takes a normal to eye space and maps its x and y from -1..1 to 0..1. With a scale of 2
        // the rotated normal has length 2; the factor 0.25 makes that at most 0.5, and the offset
        // of 0.5 puts it at 1. A zero scale is not divided by.
        const Matrix4x4f rotation = WithoutTranslation(m_WorldView);
        const float s = FirstColumnLength(m_WorldView);
        const float scale = s > 0.0f ? 0.5f / s : 0.5f;
        Matrix4x4f bias = Matrix4x4f::MakeScale(Vector3f(scale, scale, 0.0f));
        bias.SetPosition(Vector3f(0.5f, 0.5f, 0.0f));
        return Multiply(state.matrix, Multiply(bias, rotation));
    }
    case kTexGenEyeLinear:
        // Positions go to eye space first and then through the unit's own matrix.
        return Multiply(state.matrix, m_WorldView);
    case kTexGenCubeReflect:
    case kTexGenCubeNormal:
    {
        // Divides out the world matrix's scale so the vectors keep their length: a world scale of
        // 2 gives 0.5. Translation is removed because normals are directions. The unit's own
        // matrix plays no part in these modes.
        const float s = FirstColumnLength(m_World);
        const float scale = s > 0.0f ? 1.0f / s : 1.0f;
        return Multiply(WithoutTranslation(m_WorldView), Matrix4x4f::MakeScale(Vector3f(scale, scale, scale)));
    }
    default:
        ErrorString(FormatString("Unknown TexGen mode %d", state.texGen));
        return Matrix4x4f::identity;
    }
}

// Uploads the matrices the program uses. Location -1 means that the program lacks one, so costly
// products and inverses are formed after that check. The program must be in use already, since
// glUniform calls write to the current one.
void GfxDeviceGLES20::LoadBuiltinMatrices(const BuiltinMatrixBinding* bindings)
{
    if (!bindings)
        return;
    GLDispatch& gl = GetGL();
    auto load = [&](int index, const Matrix4x4f& value) {
        if (bindings[index].location != -1)
            gl.UniformMatrix4fv(bindings[index].location, 1, GL_FALSE, value.data);
    };
    auto used = [&](int index) { return bindings[index].location != -1; };

    if (used(kShaderMatMVP))
        load(kShaderMatMVP, Multiply(m_Projection, m_WorldView));
    load(kShaderMatMV, m_WorldView);
    load(kShaderMatP, m_Projection);
    if (used(kShaderMatTransMV))
    {
        Matrix4x4f transposed;
        TransposeMatrix4x4(&m_WorldView, &transposed);
        load(kShaderMatTransMV, transposed);
    }
    if (used(kShaderMatInvTransMV))
    {
        Matrix4x4f inverse, transposed;
        InvertAffineMatrix4x4(m_WorldView, inverse);
        TransposeMatrix4x4(&inverse, &transposed);
        load(kShaderMatInvTransMV, transposed);
    }
    load(kShaderMatM, m_World);
    const float scale = GetBuiltinParamValues().GetVectorParam(kShaderVecScale).w;
    const bool rescale = m_Normalization == kNormalizationScale;
    if (used(kShaderMatInvM))
    {
        Matrix4x4f world = m_World;
        // Takes the scale out before inverting: world axes of length 2 with a factor of 0.5 become
        // unit length. The translation is left as it is.
        if (rescale)
        {
            for (int column = 0; column < 3; ++column)
                for (int row = 0; row < 3; ++row)
                    world.Get(row, column) *= scale;
        }
        Matrix4x4f inverse;
        InvertAffineMatrix4x4(world, inverse);
        load(kShaderMatInvM, inverse);
    }
    // Uses the upper 3x3 of the world-view matrix itself without an inverse, which keeps normals
    // pointing the right way for rotation and uniform scale. The factor corrects their length when
    // rescaling is on.
    if (used(kShaderMatNormalMatrix))
    {
        float normal[9];
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                normal[column * 3 + row] = m_WorldView.Get(row, column) * (rescale ? scale : 1.0f);
        gl.UniformMatrix3fv(bindings[kShaderMatNormalMatrix].location, 1, GL_FALSE, normal);
    }
    for (int unit = 0; unit < 8; ++unit)
    {
        if (used(kShaderMatTexture0 + unit))
            load(kShaderMatTexture0 + unit, TextureMatrixForDraw(unit));
    }
}

// Last step before a draw: brings the world-view matrix up to date, publishes material and fog
// values, then selects a program and loads its uniforms. All state the draw depends on must be set
// by now, and the pending properties are used up here.
void GfxDeviceGLES20::BeforeDrawCall(bool immediateMode)
{
    Matrix4x4f worldView;
    GetWorldViewMatrix(worldView);

    if (m_Lighting)
    {
        BuiltinVector(kShaderVecFFMatEmission) = m_MaterialEmission;
        BuiltinVector(kShaderVecFFMatAmbient) = m_MaterialAmbient;
        BuiltinVector(kShaderVecFFMatDiffuse) = m_MaterialDiffuse;
        BuiltinVector(kShaderVecFFMatSpecular) = m_MaterialSpecular;
        BuiltinVector(kShaderVecFFMatShininess) = Vector4f(m_Shininess, m_Shininess, m_Shininess, m_Shininess);
    }
    if (m_FogParams.mode >= kFogLinear)
    {
        const GfxFogParams& fog = m_FogParams;
        BuiltinVector(kShaderVecFFFogColor) = Vector4f(fog.color.r, fog.color.g, fog.color.b, fog.color.a);
        BuiltinVector(kShaderVecFFFogParams) = FogParamsGLES20(fog);
    }

    // A vertex program takes the whole draw, and the fixed-function part below is not reached.
    if (m_VertexProgram)
    {
        if (const GlslGpuProgramGLES20::Variant* variant = m_VertexProgram->GetVariant(m_FogParams.mode))
        {
            UseProgram(variant->program);
            ApplyGpuProgramUniformsGLES20(*this, *m_VertexProgram, *variant, m_ProgramSheet);
            m_CurrentMatrixBindings = variant->matrices;
            LoadBuiltinMatrices(m_CurrentMatrixBindings);
            // Comes after the program's regular uniforms so that per-object values replace those
            // from the property sheet.
            ApplyPendingProperties(m_VertexProgram->GetParamsOfVariant(m_VertexProgram->GetVariantIndex(variant)));
        }
        else if (m_VertexProgram->IsBroken())
        {
            // Its build error was logged when it was made.
            UseErrorProgram();
        }
        // The properties belong to one draw. They are dropped even if no variant could use them,
        // so that they do not leak into the next object.
        m_PendingProperties.clear();
        return;
    }
    // Generated programs have no parameters matched by name, so pending properties have nowhere to
    // go on this path.
    m_PendingProperties.clear();

    // These vectors have to be written before LoadBuiltinVectors below, which takes its values
    // from the same parameter store.
    BuiltinVector(kShaderVecFFColor) = m_Color;
    for (int unit = 0; unit < m_UnitsInUse; ++unit)
        BuiltinVector(kShaderVecFFTextureEnvColor0 + unit) = m_Units[unit].envColor;
    m_LastKey = BuildFixedFunctionKey();
    const FixedFunctionProgram& program = GetFixedFunctionProgram(m_LastKey);
    // Needed before the loads that follow, and also because a program just built has left the
    // cached name unknown.
    UseProgram(program.program);
    LoadBuiltinVectors(program.uniforms, GetBuiltinParamValues());
    m_CurrentMatrixBindings = program.uniforms.matrices;
    LoadBuiltinMatrices(m_CurrentMatrixBindings);
}

// The error program's vertex shader reads the MVP matrix and its colour is fixed, so loading the
// matrices is enough and no vectors are sent.
void GfxDeviceGLES20::UseErrorProgram()
{
    const FixedFunctionProgram& program = GetErrorProgram();
    UseProgram(program.program);
    m_CurrentMatrixBindings = program.uniforms.matrices;
    LoadBuiltinMatrices(m_CurrentMatrixBindings);
}
