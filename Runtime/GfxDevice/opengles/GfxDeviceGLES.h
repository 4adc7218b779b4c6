#pragma once
// The OpenGL ES 1.1 device. Its fixed-function pipeline matches the
// engine's fixed-function passes directly: lighting, materials, fog, alpha
// test, combiners and texture matrices go to the matching GL calls, each
// behind a cache of the GL state so GL sees only changes (InvalidateState
// makes every cache unknown, so the next setter of each kind goes through).
// What 1.1 lacks is emulated or refused: coordinate generation runs through
// texture matrices over positions or normals fed as coordinates; cube maps,
// 3D textures and GPU programs are refused with an error; immediate mode
// collects vertices in memory and draws them in batches of at most 252.
//
// Engine texture IDs are the GL texture names: binding an ID creates the
// texture, so no name comes from glGenTextures.
//
// Created once by the platform when its context is API version 1, after the
// GL table of that context is installed (GLDispatch.h). Main thread only.

#include <memory>
#include <vector>

#include "Runtime/GfxDevice/DeviceStateCache.h"
#include "Runtime/GfxDevice/GLDispatch.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGL.h"

// The state objects with the GL values their setters use.
struct BlendStateGLES : DeviceBlendState
{
    explicit BlendStateGLES(const GfxBlendDesc& desc);
    GLenum alphaFunction;
};

struct DepthStateGLES : DeviceDepthState
{
    explicit DepthStateGLES(const GfxDepthDesc& desc);
    // 0 when the test is off.
    GLenum depthFunction;
};

struct StencilStateGLES : DeviceStencilState
{
    explicit StencilStateGLES(const GfxStencilDesc& desc);
    struct Face
    {
        GLenum function, fail, depthFail, pass;
    };
    Face front, back;
};

// An immediate-mode vertex: position, normal, RGBA bytes, two coordinates
// for each of 8 units.
struct ImmediateVertexGLES
{
    float position[3];
    float normal[3];
    uint8_t color[4];
    float texCoords[8][2];
};
static_assert(sizeof(ImmediateVertexGLES) == 92);

class GfxDeviceGLES : public GfxDeviceGL
{
public:
    // Immediate vertices are drawn in batches of at most this many.
    static constexpr int kImmediateBatchVertices = 252;
    static constexpr int kImmediateQuadIndices = 256 * 6;

    // GraphicsCaps must be filled (CreateGfxDeviceGLES does both).
    GfxDeviceGLES();
    ~GfxDeviceGLES() override;

    void InvalidateState() override;
    void ResetPassState() override;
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
    // Modes: 0 none, 2 rescale, 4 or 6 renormalise.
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

    void SetMaterialProperties(const RendererPropertyBlock& block) override {}
    void SetShaders(SubProgram* vertex, SubProgram* fragment, const ShaderLang::PropertySheet* properties) override;
    bool IsShaderActive() const override { return false; }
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

    int GetTextureUnitCount() const { return m_TextureUnitCount; }
    int GetActiveTextureUnit() const { return m_ActiveTextureUnit; }

protected:
    VBO* NewVBO() override;
    std::unique_ptr<DynamicVBO> NewDynamicVBO() override;

private:
    // A texture unit's cached state. Unknown values: -1, or the mip bias
    // kUnknownMipBias.
    struct TextureUnitState
    {
        TextureID texture;
        bool textureKnown = false;
        uint32_t colorCombiner = ~0u;
        uint32_t alphaCombiner = ~0u;
        TexGenMode texGen = kTexGenDisabled;
        Matrix4x4f matrix;
        float mipBias;
        bool identityMatrix = true;
        bool identityLoaded = false;
        // -1 unknown, 0 off, 1 on.
        int texturing = -1;
        bool needsPositions = false;
        bool needsNormals = false;

        TextureUnitState();
    };

    struct LightState
    {
        // -1 unknown, 0 off, 1 on.
        int enabled = -1;
        float quadraticAttenuation;
        float spotAngle;

        LightState();
    };

    struct ImmediateState
    {
        GfxPrimitiveType mode = kPrimitiveTriangles;
        std::vector<ImmediateVertexGLES> vertices;
        ImmediateVertexGLES current = {};
        uint16_t quadIndices[kImmediateQuadIndices];
    };

    void ActivateTextureUnit(int unit);
    void DisableTexturing(int unit);
    void UpdateTexGenMasks(int unit);
    void ApplyFrontFace();
    void LoadTextureMatrix(int unit, const Matrix4x4f& matrix, bool& textureMode);
    void DrawImmediate();

    DeviceStateCache<GfxBlendDesc, BlendStateGLES> m_BlendStates;
    DeviceStateCache<GfxDepthDesc, DepthStateGLES> m_DepthStates;
    DeviceStateCache<GfxStencilDesc, StencilStateGLES> m_StencilStates;
    DeviceStateCache<GfxRasterDesc, DeviceRasterState> m_RasterStates;

    // Depth and stencil.
    int m_DepthFunction = -1;
    int m_DepthWrite = -1;
    const DeviceDepthState* m_CurrentDepthState = nullptr;
    const DeviceStencilState* m_CurrentStencilState = nullptr;
    int m_StencilRef = -1;
    // Raster.
    const DeviceRasterState* m_CurrentRasterState = nullptr;
    int m_CullMode = -1;
    float m_PolygonOffsetFactor = -1000.0f;
    float m_PolygonOffsetUnits = -1000.0f;
    // Blend and alpha test.
    float m_AlphaRef = -1.0f;
    int m_Blending = -1;
    GLenum m_BlendFactors[4] = {};
    bool m_BlendFactorsKnown = false;
    int m_AlphaFunction = -1;
    float m_AlphaTestRef = -1.0f;
    int m_ColorMask = -1;

    // Lighting and colour.
    int m_Lighting = -1;
    int m_ColorMaterial = -1;
    ColorRGBAf m_MaterialAmbient, m_MaterialDiffuse, m_MaterialSpecular, m_MaterialEmission;
    // The exponent last sent (0 for a black specular colour).
    float m_MaterialShininess = -1.0f;
    ColorRGBAf m_AmbientLight;
    ColorRGBAf m_Color;
    LightState m_Lights[8];

    // Normals and winding.
    int m_Normalization = -1;
    bool m_Mirrored = false;
    bool m_UserBackface = false;

    int m_Viewport[4] = {};
    int m_Scissor[4] = {};
    int m_ScissorEnabled = -1;

    // Texture units.
    int m_TextureUnitCount = 1;
    int m_ActiveTextureUnit = -1;
    TextureUnitState m_Units[8];
    uint32_t m_PositionTexGenUnits = 0;
    // Units with texturing on (the units below the unit count only).
    uint32_t m_TexturingUnits = 0;
    uint32_t m_NormalTexGenUnits = 0;
    const TextureCombiners* m_LastCombiners = nullptr;
    const ShaderLang::PropertySheet* m_LastCombinerProperties = nullptr;
    bool m_CombinersApplied = false;

    Matrix4x4f m_World, m_View, m_Projection;

    std::unique_ptr<ImmediateState> m_Immediate;
};

// Fills GraphicsCaps from the current context (printing the driver's
// strings), probes the renderable 16-bit formats, prints "Creating
// OpenGLES1.x graphics device" and makes the device. Needs the GL table of
// the API version 1 context installed.
GfxDevice* CreateGfxDeviceGLES();
// The capability half of it, for tests.
void InitGLESCaps();
