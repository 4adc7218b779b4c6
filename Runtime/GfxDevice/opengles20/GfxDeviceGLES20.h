#pragma once
// The OpenGL ES 2.0 device. ES 2.0 has no fixed-function pipeline: the
// device keeps lighting, material, fog, alpha test, combiners and texture
// matrices itself as built-in shader values, and before each draw binds the
// material's GLSL program or a generated program that emulates that state
// (ShaderGeneratorGLES20.h), cached per key for the life of the context.
// GL state it does set (blend, depth, stencil, raster, textures, program)
// sits behind caches, so GL sees only changes; InvalidateState makes every
// cache unknown.
//
// Vertex buffers are its own (VBOGLES20.h); texture upload and render
// surfaces are shared with the ES 1.1 device (GfxDeviceGL.h), with the
// vertex arrays fed as generic attributes.
//
// Created once by the platform when its context is API version 2, after the
// GL table of that context is installed. Main thread only.

#include <map>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/DeviceStateCache.h"
#include "Runtime/GfxDevice/GLDispatch.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RendererPropertyBlock.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGL.h"
#include "Runtime/GfxDevice/opengles20/ProgramsGLES20.h"
#include "Runtime/GfxDevice/opengles20/ShaderGeneratorGLES20.h"

class GlslGpuProgramGLES20;
class GpuProgramParameters;

struct BlendStateGLES20 : DeviceBlendState
{
    explicit BlendStateGLES20(const GfxBlendDesc& desc);
    GLenum factors[4];
    GLenum equations[2];
};

struct DepthStateGLES20 : DeviceDepthState
{
    explicit DepthStateGLES20(const GfxDepthDesc& desc);
    // GL_NEVER when the test is off.
    GLenum depthFunction;
};

struct StencilStateGLES20 : DeviceStencilState
{
    explicit StencilStateGLES20(const GfxStencilDesc& desc);
    struct Face
    {
        GLenum function, fail, depthFail, pass;
    };
    Face front, back;
};

// An immediate-mode vertex: position, normal, RGBA bytes, three coordinates
// for each of 8 units.
struct ImmediateVertexGLES20
{
    float position[3];
    float normal[3];
    uint8_t color[4];
    float texCoords[8][3];
};
static_assert(sizeof(ImmediateVertexGLES20) == 124);

class GfxDeviceGLES20 : public GfxDeviceGL
{
public:
    // A batch is drawn once more than this many vertices are queued and the
    // next vertex starts a primitive.
    static constexpr int kImmediateFlushVertices = 2043;
    static constexpr int kImmediateQuads = 2048;
    // Quads draw from one GL element buffer of the first quads of the
    // table: more than a batch ever holds.
    static constexpr int kImmediateQuadBufferBytes = 12288;

    // GraphicsCaps must be filled (CreateGfxDeviceGLES20 does both).
    GfxDeviceGLES20();
    ~GfxDeviceGLES20() override;

    void InvalidateState() override;
    void ResetPassState() override {}
    void Clear(int flags, const ColorRGBAf& color, float depth, int stencil) override;
    void SetInvertProjectionMatrix(bool enable) override {}
    bool GetInvertProjectionMatrix() const override { return false; }

    const DeviceBlendState* CreateBlendState(const GfxBlendDesc& desc) override;
    const DeviceDepthState* CreateDepthState(const GfxDepthDesc& desc) override;
    const DeviceStencilState* CreateStencilState(const GfxStencilDesc& desc) override;
    const DeviceRasterState* CreateRasterState(const GfxRasterDesc& desc) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetSRGBWrite(bool enable) override {}
    bool GetSRGBWrite() const override { return false; }
    void SetUserBackfaceMode(bool enable) override;

    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix, bool orthographic) override;
    void GetWorldViewMatrix(Matrix4x4f& out) const override;
    const Matrix4x4f& GetWorldMatrix() const override { return m_World; }
    const Matrix4x4f& GetViewMatrix() const override { return m_View; }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_Projection; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return m_Projection; }
    void SetNormalizationBackface(NormalizationMode mode, bool backface) override;

    void SetFixedFunctionLighting(bool on, bool separateSpecular, ColorMaterialMode colorMaterial) override;
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                     const float emission[4], float shininess) override;
    void SetColor(const float color[4]) override;

    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int* values) const override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_ScissorEnabled == 1; }
    void GetScissorRect(int* values) const override;

    TextureCombiners* CreateTextureCombiners(int count, const ShaderLang::TexStage* stages,
                                             const ShaderLang::PropertySheet* properties,
                                             bool hasVertexColorOrLighting, bool usesAddSpecular) override;
    void DeleteTextureCombiners(TextureCombiners*& combiners) override;
    void SetTextureCombiners(TextureCombiners* combiners, const ShaderLang::PropertySheet* properties) override;
    void SetTexture(int unit, TextureID texture, TextureDimension dimension) override;
    void SetTextureMipBias(int unit, float bias) override;
    void SetTextureTransform(int unit, TextureDimension dimension, TexGenMode texGen, bool identity,
                             const float matrix[16]) override;

    // Held until the next draw, whose material program receives the values
    // of the uniforms it has (fixed-function draws drop them).
    void SetMaterialProperties(const RendererPropertyBlock& block) override;
    GpuProgram* CreateGpuProgram(SubProgram* subProgram, const std::string& source, ShaderErrors& errors) override;
    void SetShaders(SubProgram* vertex, SubProgram* fragment, const ShaderLang::PropertySheet* properties) override;
    bool IsShaderActive() const override { return m_VertexProgram != nullptr; }
    void DestroySubProgram(SubProgram* subProgram) override {}

    void DisableLights(int startLight) override;
    void SetLight(int light, const GfxLight& data) override;
    void SetAmbient(const float ambient[4]) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;

    void DeleteTexture(TextureID texture) override;

    void BeginFrame() override {}
    void EndFrame() override {}
    bool IsValidState() override { return true; }

    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(GfxPrimitiveType type) override;
    void ImmediateEnd() override;

    void BeforeDrawCall(bool immediateMode) override;
    bool IsPositionRequiredForTexGen(int unit) const override;
    bool IsNormalRequiredForTexGen(int unit) const override;
    bool IsPositionRequiredForTexGen() const override { return m_PositionTexGenUnits != 0; }
    bool IsNormalRequiredForTexGen() const override { return m_NormalTexGenUnits != 0; }

    // Also drops the generated programs and the immediate quad buffer.
    void OnContextRecreated() override;

    // Whether the vertices of the coming draw carry a colour; the buffers
    // say so before each draw. Without one the constant colour stands in.
    void SetVertexColorPresent(bool present) { m_VertexColor = present; }

    // What the last fixed-function draw was keyed by, and the caches' sizes.
    const FixedFunctionStateGLES20& GetLastFixedFunctionKey() const { return m_LastKey; }
    size_t GetCachedProgramCount() const { return m_Programs.size(); }
    size_t GetCachedVertexShaderCount() const { return m_VertexShaders.size(); }
    size_t GetCachedFragmentShaderCount() const { return m_FragmentShaders.size(); }
    int GetTextureUnitCount() const { return m_TextureUnitCount; }
    GLuint GetImmediateQuadBuffer() const { return m_Immediate->quadIndexBuffer; }
    size_t GetPendingPropertyCount() const { return m_PendingProperties.size(); }

protected:
    VBO* NewVBO() override;
    std::unique_ptr<DynamicVBO> NewDynamicVBO() override;

private:
    struct TextureUnitState
    {
        TextureID texture;
        bool textureKnown = false;
        TextureDimension dimension = kTexDimNone;
        uint32_t colorCombiner = ~0u;
        uint32_t alphaCombiner = ~0u;
        Vector4f envColor = Vector4f(-1.0f, -1.0f, -1.0f, -1.0f);
        // -1 unknown.
        int texGen = -1;
        Matrix4x4f matrix;
        float mipBias = 1e6f;
        bool identityMatrix = true;
        bool needsPosition = false;
        bool needsNormal = false;
    };

    struct FixedFunctionProgram
    {
        GLuint program = 0;
        BuiltinUniformsGLES20 uniforms;
    };

    struct ImmediateState
    {
        GfxPrimitiveType mode = kPrimitiveTriangles;
        std::vector<ImmediateVertexGLES20> vertices;
        ImmediateVertexGLES20 current = {};
        std::vector<uint16_t> quadIndices;
        // Kept until the context goes, across InvalidateState.
        GLuint quadIndexBuffer = 0;
    };

    void ActivateTextureUnit(int unit);
    void UpdateTexGenMasks(int unit);
    void ApplyFrontFace();
    void UseProgram(GLuint program);
    FixedFunctionStateGLES20 BuildFixedFunctionKey() const;
    const FixedFunctionProgram& GetFixedFunctionProgram(const FixedFunctionStateGLES20& key);
    // Built on first use; its program is 0 when even it does not build.
    const FixedFunctionProgram& GetErrorProgram();
    void UseErrorProgram();
    GLuint GetShader(const FixedFunctionStateGLES20& key, bool vertex);
    void LoadBuiltinMatrices(const BuiltinMatrixBinding* bindings);
    Matrix4x4f TextureMatrixForDraw(int unit) const;
    void DrawImmediate();
    void ApplyPendingProperties(const GpuProgramParameters& params);
    void DeleteGeneratedPrograms();
    Vector4f& BuiltinVector(int index) { return GetBuiltinParamValues().GetWritableVectorParam(index); }

    DeviceStateCache<GfxBlendDesc, BlendStateGLES20> m_BlendStates;
    DeviceStateCache<GfxDepthDesc, DepthStateGLES20> m_DepthStates;
    DeviceStateCache<GfxStencilDesc, StencilStateGLES20> m_StencilStates;
    DeviceStateCache<GfxRasterDesc, DeviceRasterState> m_RasterStates;

    int m_DepthFunction = -1;
    int m_DepthWrite = -1;
    const DeviceDepthState* m_CurrentDepthState = nullptr;
    const DeviceStencilState* m_CurrentStencilState = nullptr;
    int m_StencilRef = -1;
    const DeviceRasterState* m_CurrentRasterState = nullptr;
    int m_CullMode = -1;
    float m_PolygonOffsetFactor = -1000.0f;
    float m_PolygonOffsetUnits = -1000.0f;
    float m_AlphaRef = -1.0f;
    int m_Blending = -1;
    GLenum m_BlendFactors[4] = {};
    GLenum m_BlendEquations[2] = {};
    bool m_BlendFactorsKnown = false;
    int m_AlphaFunction = -1;
    int m_ColorMask = -1;

    bool m_Lighting = false;
    bool m_SeparateSpecular = true;
    int m_ColorMaterial = 0;
    Vector4f m_MaterialAmbient, m_MaterialDiffuse, m_MaterialSpecular, m_MaterialEmission;
    float m_Shininess = 0.0f;
    Vector4f m_Color = Vector4f(1.0f, 1.0f, 1.0f, 1.0f);
    int m_LightCount = 0;
    int m_LightTypes[8] = {};

    int m_Normalization = 0;
    int m_Mirrored = -1;
    int m_UserBackface = -1;
    int m_FrontFace = -1;

    int m_Viewport[4] = {};
    int m_Scissor[4] = {};
    int m_ScissorEnabled = -1;

    int m_TextureUnitCount = 1;
    int m_ActiveTextureUnit = -1;
    int m_UnitsInUse = 0;
    TextureUnitState m_Units[8];
    uint32_t m_PositionTexGenUnits = 0;
    uint32_t m_NormalTexGenUnits = 0;

    Matrix4x4f m_World, m_View, m_Projection;
    mutable Matrix4x4f m_WorldView;
    mutable int m_TransformDirty = 7;

    GLint m_CurrentProgram = -1;
    // The material's program, null in fixed-function passes.
    GlslGpuProgramGLES20* m_VertexProgram = nullptr;
    const ShaderLang::PropertySheet* m_ProgramSheet = nullptr;
    const BuiltinMatrixBinding* m_CurrentMatrixBindings = nullptr;
    bool m_VertexColor = true;
    // What SetMaterialProperties gave for the next draw.
    std::vector<RendererProperty> m_PendingProperties;
    std::vector<float> m_PendingValues;

    std::map<FixedFunctionStateGLES20, FixedFunctionProgram, FullStateCompareGLES20> m_Programs;
    std::map<FixedFunctionStateGLES20, GLuint, VertexStateCompareGLES20> m_VertexShaders;
    std::map<FixedFunctionStateGLES20, GLuint, FragmentStateCompareGLES20> m_FragmentShaders;
    FixedFunctionStateGLES20 m_LastKey;
    // Drawn in place of a generated or material program that failed to build.
    FixedFunctionProgram m_ErrorProgram;
    bool m_ErrorProgramBuilt = false;

    std::unique_ptr<ImmediateState> m_Immediate;
};

// Fills GraphicsCaps from the current context, prints "Creating
// OpenGLES2.0 graphics device" and makes the device. Needs the GL table of
// the API version 2 context installed.
GfxDevice* CreateGfxDeviceGLES20();
// The capability half of it, for tests.
void InitGLES20Caps();
