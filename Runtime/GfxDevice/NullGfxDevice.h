/*
 * Answers most of the device interface with empty inline bodies and fixed results, and stores a
 * value only where a getter or the base's fog record needs it. Setters and getters meet in the
 * private members: the matrices, the two rectangles and the scissor flag. Queries about ignored
 * state give one constant answer whatever was set before. Since SetViewMatrix resets the world
 * matrix, callers set the view first and the world second, then read the product through
 * GetWorldViewMatrix.
 */
#pragma once
// The device of runs without a GL context (headless players, tests): it
// accepts every call and draws nothing. It keeps what callers read back
// (matrices, viewport, scissor, state objects, fog, statistics), lends real
// memory from its dynamic buffer so code that fills chunks runs unchanged,
// and refuses what needs pixels: render surfaces and read-backs answer null
// or false.

#include <memory>
#include <vector>

#include "Runtime/GfxDevice/DeviceStateCache.h"
#include "Runtime/GfxDevice/GfxDevice.h"

class NullGfxDevice : public GfxDevice
{
public:
    NullGfxDevice();
    ~NullGfxDevice() override;

    void InvalidateState() override;
    void ResetPassState() override {}
    void Clear(int flags, const ColorRGBAf& color, float depth, int stencil) override {}
    void SetInvertProjectionMatrix(bool enable) override {}
    // Stays false even after SetInvertProjectionMatrix(true), because that call stores nothing.
    // Code that saves and restores the setting will restore false.
    bool GetInvertProjectionMatrix() const override { return false; }

    const DeviceBlendState* CreateBlendState(const GfxBlendDesc& desc) override;
    const DeviceDepthState* CreateDepthState(const GfxDepthDesc& desc) override;
    const DeviceStencilState* CreateStencilState(const GfxStencilDesc& desc) override;
    const DeviceRasterState* CreateRasterState(const GfxRasterDesc& desc) override;
    // The four state setters ignore the objects created above, so the device has no record of
    // which state is current and a null state makes no difference here.
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override {}
    void SetRasterState(const DeviceRasterState* state) override {}
    void SetDepthState(const DeviceDepthState* state) override {}
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override {}
    void SetSRGBWrite(bool enable) override {}
    // Does not follow SetSRGBWrite: after enabling it, the answer is still false.
    bool GetSRGBWrite() const override { return false; }
    void SetUserBackfaceMode(bool enable) override {}

    // Replaces the world matrix alone and leaves the view as it is, while SetViewMatrix changes
    // both.
    void SetWorldMatrix(const Matrix4x4f& matrix) override { m_World = matrix; }
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    // The orthographic flag is dropped; only the matrix can be read back.
    void SetProjectionMatrix(const Matrix4x4f& matrix, bool orthographic) override { m_Projection = matrix; }
    void GetWorldViewMatrix(Matrix4x4f& out) const override;
    // The matrix getters return references to the members, not copies. A caller that wants to
    // restore the world matrix after SetViewMatrix must copy it first, since the referenced value
    // turns into identity.
    const Matrix4x4f& GetWorldMatrix() const override { return m_World; }
    const Matrix4x4f& GetViewMatrix() const override { return m_View; }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_Projection; }
    // No conversion to a device convention takes place, so this returns the same member as
    // GetProjectionMatrix and the two always agree.
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return m_Projection; }
    void SetNormalizationBackface(NormalizationMode mode, bool backface) override {}

    void SetFixedFunctionLighting(bool on, bool separateSpecular, ColorMaterialMode colorMaterial) override {}
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                     const float emission[4], float shininess) override
    {
    }
    void SetColor(const float color[4]) override {}

    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int* values) const override;
    void SetScissorRect(int x, int y, int width, int height) override;
    // Clears the flag but not the rectangle, so GetScissorRect still returns the last one set.
    // Check IsScissorEnabled to learn whether it applies.
    void DisableScissor() override { m_ScissorEnabled = false; }
    bool IsScissorEnabled() const override { return m_ScissorEnabled; }
    void GetScissorRect(int* values) const override;

    TextureCombiners* CreateTextureCombiners(int count, const ShaderLang::TexStage* stages,
                                             const ShaderLang::PropertySheet* properties,
                                             bool hasVertexColorOrLighting, bool usesAddSpecular) override;
    void DeleteTextureCombiners(TextureCombiners*& combiners) override;
    void SetTextureCombiners(TextureCombiners* combiners, const ShaderLang::PropertySheet* properties) override {}
    // Bindings are not recorded, so texture IDs passed here need no earlier upload.
    void SetTexture(int unit, TextureID texture, TextureDimension dimension) override {}
    void SetTextureParams(TextureID texture, TextureDimension dimension, TextureFilterMode filter,
                          TextureWrapMode wrap, int anisoLevel, bool hasMipMap, int colorSpace) override
    {
    }
    void SetTextureMipBias(int unit, float bias) override {}
    void SetTextureTransform(int unit, TextureDimension dimension, TexGenMode texGen, bool identity,
                             const float matrix[16]) override
    {
    }

    void SetMaterialProperties(const RendererPropertyBlock& block) override {}
    void SetShaders(SubProgram* vertex, SubProgram* fragment, const ShaderLang::PropertySheet* properties) override {}
    // False even straight after SetShaders, which stores neither program. Callers that branch on
    // this take their path for no active shader.
    bool IsShaderActive() const override { return false; }
    void DestroySubProgram(SubProgram* subProgram) override {}

    void DisableLights(int startLight) override {}
    void SetLight(int light, const GfxLight& data) override {}
    void SetAmbient(const float ambient[4]) override {}
    // Keeps the whole parameter set, unlike the light and ambient setters around it, which drop
    // theirs.
    void EnableFog(const GfxFogParams& fog) override { m_FogParams = fog; }
    // Only the mode changes; colour, distances and density keep the values of the last EnableFog,
    // so the mode must be read before them.
    void DisableFog() override { m_FogParams.mode = kFogDisabled; }

    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO& GetDynamicVBO() override;

    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, RenderTextureFormat format,
                                                 uint32_t createFlags) override
    {
        // The arguments are not looked at, so even a valid size and format give null. Callers have
        // to treat null as a failed creation.
        return nullptr;
    }
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, DepthBufferFormat format,
                                                 uint32_t createFlags) override
    {
        return nullptr;
    }
    // There is nothing to free, as both creation calls return null. The handle is still cleared,
    // so the caller is left with null whatever it passed in.
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override { surface = nullptr; }
    bool SetRenderTargets(int colorCount, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int level,
                          uint32_t flags) override
    {
        // Reports that nothing was bound, and leaves the handle array unread. The two active
        // surfaces below therefore stay null before and after the call.
        return false;
    }
    RenderSurfaceHandle GetActiveColorSurface() const override { return nullptr; }
    RenderSurfaceHandle GetActiveDepthSurface() const override { return nullptr; }

    // The upload calls never read the data pointer or check it against the sizes, so wrong
    // dimensions go unnoticed on this device.
    void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, int dataSize, int width,
                         int height, TextureFormat format, int mipCount, bool fullUpload, int skipMipLevels,
                         int lightmapFormat, int colorSpace) override
    {
    }
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y,
                                int width, int height, TextureFormat format, int colorSpace) override
    {
    }
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
                           TextureFormat format, int mipCount, bool fullUpload, int colorSpace) override
    {
    }
    void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth,
                         TextureFormat format, int mipCount, bool fullUpload) override
    {
    }
    void DeleteTexture(TextureID texture) override {}

    void BeginFrame() override {}
    void EndFrame() override {}
    void PresentFrame() override {}
    // There is no context to lose, so the state counts as valid at any time. For the same reason
    // OnContextRecreated has nothing to rebuild.
    bool IsValidState() override { return true; }
    void FinishRendering() override {}

    void ImmediateVertex(float x, float y, float z) override {}
    void ImmediateNormal(float x, float y, float z) override {}
    void ImmediateColor(float r, float g, float b, float a) override {}
    void ImmediateTexCoordAll(float x, float y, float z) override {}
    void ImmediateTexCoord(int unit, float x, float y, float z) override {}
    // No primitive is collected between begin and end: vertices and their attributes are dropped
    // as they arrive, and a missing ImmediateEnd has no effect.
    void ImmediateBegin(GfxPrimitiveType type) override {}
    void ImmediateEnd() override {}

    // The buffer is left untouched on this failure, so a caller must test the result before using
    // the pixels; otherwise it reads whatever the buffer held before.
    bool ReadPixels(int x, int y, int width, int height, uint8_t* rgba) override { return false; }
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                       int destY) override
    {
        // The image is not written either, so its earlier contents remain.
        return false;
    }
    bool GrabIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                         int height) override
    {
        // The target texture keeps its contents, as no copy is attempted.
        return false;
    }
    void BeforeDrawCall(bool immediateMode) override {}
    // SetTextureTransform ignores the generation mode, so no unit ever needs positions or normals
    // for it. The versions without a unit give the same answer for the device as a whole.
    bool IsPositionRequiredForTexGen(int unit) const override { return false; }
    bool IsNormalRequiredForTexGen(int unit) const override { return false; }
    bool IsPositionRequiredForTexGen() const override { return false; }
    bool IsNormalRequiredForTexGen() const override { return false; }

    void OnContextRecreated() override {}

private:
    // Each descriptor kind has its own cache, looked up by the full descriptor. Two blend
    // descriptors that differ only in alphaTest therefore get two objects, while equal ones share
    // a pointer.
    DeviceStateCache<GfxBlendDesc, DeviceBlendState> m_BlendStates;
    DeviceStateCache<GfxDepthDesc, DeviceDepthState> m_DepthStates;
    DeviceStateCache<GfxStencilDesc, DeviceStencilState> m_StencilStates;
    DeviceStateCache<GfxRasterDesc, DeviceRasterState> m_RasterStates;
    // The constructor sets all three to identity through InvalidateState, so the getters have
    // defined values before the first setter runs.
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
    // Both rectangles hold x, y, width and height, and read as four zeros until they are first
    // set. The copy sizes in the getters come from these arrays, so a change of length would
    // change what callers must provide.
    int m_Viewport[4] = {};
    int m_Scissor[4] = {};
    bool m_ScissorEnabled = false;
    // Null until the first GetDynamicVBO call, then kept until the device is destroyed. References
    // returned by that call must not outlive the device.
    std::unique_ptr<DynamicVBO> m_DynamicVBO;
};

// For GraphicsStartup on runs without a context.
GfxDevice* CreateNullGfxDevice();
