#pragma once
// The one abstract rendering interface of the engine. Every part that draws,
// uploads textures or vertex data, switches render targets or sets
// fixed-function state does so through the single device created at
// start-up (GetGfxDevice). The OpenGL ES 1.1 and 2.0 back ends implement it;
// NullGfxDevice.h is the do-nothing device of runs without a context.
//
// The operations keep the engine's slot order; the ones with a body here
// are the base behaviour a back end inherits. Setters compare with a cached
// copy of the GL state and call GL only on a change; InvalidateState marks
// every cached value unknown.
//
// Main thread only, with the GL context current, except CreateTextureID:
// textures are also constructed on the loading thread.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Filters/Mesh/MeshSkinning.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ShaderProperties.h"
#include "Runtime/GfxDevice/StaticBatching.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Utilities/LinkedList.h"
#include "math/Matrix4x4.h"

// Defined with the images and pixel formats.
enum TextureFormat : int32_t;
class ImageReference;
// Defined by the shader system, the render textures and skinning.
class SubProgram;
class GpuProgram;
class ShaderErrors;
struct RendererPropertyBlock;
class RenderTexture;
struct TextureCombiners;

// A skinning job as the device ran it, with the buffer it wrote into (null
// when the job wrote to memory of its own).
struct SkinJobRecord
{
    SkinJob job;
    VBO* target = nullptr;
};

// Where a GPU program finds one built-in per-draw matrix: location -1 when
// the program does not use it.
struct BuiltinMatrixBinding
{
    int32_t location = -1;
    uint16_t rows = 0;
    uint16_t columns = 0;
};

class GfxDevice
{
public:
    GfxDevice();
    virtual ~GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    // State ------------------------------------------------------------------

    // Forget every cached GL state so the next setter of each kind issues its
    // call; the transform state becomes the identity and fog unknown.
    virtual void InvalidateState() = 0;
    // What the device remembers of the previous pass no longer holds.
    virtual void ResetPassState() = 0;
    // flags of GfxClearFlags.
    virtual void Clear(int flags, const ColorRGBAf& color, float depth, int stencil) = 0;
    virtual void SetInvertProjectionMatrix(bool enable) = 0;
    virtual bool GetInvertProjectionMatrix() const = 0;

    // One object per distinct descriptor, for the device's life.
    virtual const DeviceBlendState* CreateBlendState(const GfxBlendDesc& desc) = 0;
    virtual const DeviceDepthState* CreateDepthState(const GfxDepthDesc& desc) = 0;
    virtual const DeviceStencilState* CreateStencilState(const GfxStencilDesc& desc) = 0;
    virtual const DeviceRasterState* CreateRasterState(const GfxRasterDesc& desc) = 0;

    // Evaluates the reference against the sheet, then SetBlendState.
    virtual void SetBlendStateWithAlphaRef(const DeviceBlendState* state, const ShaderLang::FloatRef& alphaRef,
                                           const ShaderLang::PropertySheet* properties);
    // Blending, colour mask and alpha test; a null state is allowed.
    virtual void SetBlendState(const DeviceBlendState* state, float alphaRef) = 0;
    virtual void SetRasterState(const DeviceRasterState* state) = 0;
    virtual void SetDepthState(const DeviceDepthState* state) = 0;
    virtual void SetStencilState(const DeviceStencilState* state, int stencilRef) = 0;
    virtual void SetSRGBWrite(bool enable) = 0;
    virtual bool GetSRGBWrite() const = 0;
    // Flips the front-face winding on request, apart from mirrored objects.
    virtual void SetUserBackfaceMode(bool enable) = 0;

    // Transforms ---------------------------------------------------------------

    // SetWorldMatrix, then SetNormalizationBackface(scaleFlags & 6, mirrored
    // when flag 8 is set), both always: the back end detects changes.
    virtual void SetWorldMatrixAndScaleType(const Matrix4x4f& matrix, int scaleFlags);
    virtual void SetWorldMatrix(const Matrix4x4f& matrix) = 0;
    // Also resets the world matrix to the identity.
    virtual void SetViewMatrix(const Matrix4x4f& matrix) = 0;
    virtual void SetProjectionMatrix(const Matrix4x4f& matrix, bool orthographic) = 0;
    // view * world.
    virtual void GetWorldViewMatrix(Matrix4x4f& out) const = 0;
    virtual const Matrix4x4f& GetWorldMatrix() const = 0;
    virtual const Matrix4x4f& GetViewMatrix() const = 0;
    virtual const Matrix4x4f& GetProjectionMatrix() const = 0;
    virtual const Matrix4x4f& GetDeviceProjectionMatrix() const = 0;
    // Built-in "orvex_Scale" becomes (0, 0, 0, scale).
    virtual void SetInverseScale(float scale);
    virtual void SetNormalizationBackface(NormalizationMode mode, bool backface) = 0;

    // Fixed-function lighting and colour ------------------------------------

    virtual void SetFixedFunctionLighting(bool on, bool separateSpecular, ColorMaterialMode colorMaterial) = 0;
    virtual void SetMaterialFromProperties(const ShaderLang::VectorRef& ambient, const ShaderLang::VectorRef& diffuse,
                                           const ShaderLang::VectorRef& specular,
                                           const ShaderLang::VectorRef& emission,
                                           const ShaderLang::FloatRef& shininess,
                                           const ShaderLang::PropertySheet* properties);
    virtual void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                             const float emission[4], float shininess) = 0;
    virtual void SetColorFromProperties(const ShaderLang::VectorRef& color,
                                        const ShaderLang::PropertySheet* properties);
    virtual void SetColor(const float color[4]) = 0;

    // Viewport and scissor ------------------------------------------------------

    virtual void SetViewport(int x, int y, int width, int height) = 0;
    virtual void GetViewport(int* values) const = 0;
    virtual void SetScissorRect(int x, int y, int width, int height) = 0;
    virtual void DisableScissor() = 0;
    virtual bool IsScissorEnabled() const = 0;
    virtual void GetScissorRect(int* values) const = 0;

    // Texture stages and textures -------------------------------------------

    // Null when the back end cannot realise the stages; the pass then counts
    // itself unsupported. The two flags of the pass are not read by the GL
    // devices.
    virtual TextureCombiners* CreateTextureCombiners(int count, const ShaderLang::TexStage* stages,
                                                     const ShaderLang::PropertySheet* properties,
                                                     bool hasVertexColorOrLighting, bool usesAddSpecular) = 0;
    // Frees the handle and clears the reference.
    virtual void DeleteTextureCombiners(TextureCombiners*& combiners) = 0;
    virtual void SetTextureCombiners(TextureCombiners* combiners, const ShaderLang::PropertySheet* properties) = 0;
    virtual void SetTexture(int unit, TextureID texture, TextureDimension dimension) = 0;
    virtual void SetTextureParams(TextureID texture, TextureDimension dimension, TextureFilterMode filter,
                                  TextureWrapMode wrap, int anisoLevel, bool hasMipMap, int colorSpace) = 0;
    virtual void SetTextureMipBias(int unit, float bias) = 0;
    virtual void SetTextureTransform(int unit, TextureDimension dimension, TexGenMode texGen, bool identity,
                                     const float matrix[16]) = 0;

    // Programs --------------------------------------------------------------------

    // A renderer's own values for the uniforms of its next draw.
    virtual void SetMaterialProperties(const RendererPropertyBlock& block) = 0;
    // The GPU program factory; the base refuses every program (null).
    virtual GpuProgram* CreateGpuProgram(SubProgram* subProgram, const std::string& source, ShaderErrors& errors);
    // Null programs mean fixed function.
    virtual void SetShaders(SubProgram* vertex, SubProgram* fragment, const ShaderLang::PropertySheet* properties) = 0;
    virtual bool IsShaderActive() const = 0;
    // Destroys and frees the sub-program with its GPU program; null is ignored.
    virtual void DestroySubProgram(SubProgram* subProgram) = 0;

    // Lights and fog -----------------------------------------------------------

    // Turns off the fixed-function lights from this index on.
    virtual void DisableLights(int startLight) = 0;
    virtual void SetLight(int light, const GfxLight& data) = 0;
    virtual void SetAmbient(const float ambient[4]) = 0;
    virtual void EnableFogFromProperties(FogMode mode, const ShaderLang::FloatRef& start,
                                         const ShaderLang::FloatRef& end, const ShaderLang::FloatRef& density,
                                         const ShaderLang::VectorRef& color,
                                         const ShaderLang::PropertySheet* properties);
    virtual void EnableFog(const GfxFogParams& fog) = 0;
    virtual void DisableFog() = 0;

    // Vertex buffers, skinning and batching ------------------------------------

    // The back end's buffer, linked into the device's list (RegisterVBO).
    virtual VBO* CreateVBO() = 0;
    virtual void DeleteVBO(VBO* vbo) = 0;
    // The one per-frame buffer, created on first use.
    virtual DynamicVBO& GetDynamicVBO() = 0;
    // Skinning and batching are the base's own. Static batches collect their
    // meshes' indices (StaticBatching.h); a mesh that would overflow the batch
    // is left out with an error. Dynamic batches are below.
    //
    // Skinning (GfxDeviceSkinning.cpp) runs each job at once on the CPU:
    // SkinMesh maps the target buffer's vertex stream as the destination (no
    // target: the job's own destination), deforms, unmaps, and frees the
    // job's bone matrices. A target that cannot be mapped, or whose mapped
    // stream does not hold the job's vertices, drops the job (bone matrices
    // freed) and answers false with the job list unchanged.
    virtual void BeginSkinning(int jobCount);
    virtual bool SkinMesh(SkinJob& job, VBO* target);
    virtual void EndSkinning();
    // The jobs of the open bracket, in the order SkinMesh took them.
    const std::vector<SkinJobRecord>& GetSkinJobs() const { return m_SkinJobs; }
    bool IsInSkinning() const { return m_InSkinning; }
    virtual void BeginStaticBatching(const ChannelBinding& channels, bool strips);
    virtual void StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const IndexBufferData& indices,
                                 uint32_t firstIndexByte, uint32_t indexCount);
    virtual void EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, int scaleFlags, int triangleCount,
                                   uint32_t missingChannels, uint32_t meshChannelMask);
    const StaticBatchState& GetStaticBatchState() const { return m_StaticBatch; }

    // Dynamic batches (DynamicBatching.h) transform each mesh into one chunk
    // of the dynamic buffer. False when the buffer refused the chunk: the
    // caller then draws the meshes one by one, and the batch's other calls
    // do nothing. A mesh that would overflow the chunk or whose indices lie
    // outside its vertex range is left out with an error.
    virtual bool BeginDynamicBatching(const ChannelBinding& channels, uint32_t channelMask, uint32_t maxVertices,
                                      uint32_t maxIndices, bool strips);
    virtual void DynamicBatchMesh(const Matrix4x4f& matrix, const VertexBufferData& vertices, uint32_t firstVertex,
                                  uint32_t vertexCount, const IndexBufferData& indices, uint32_t firstIndexByte,
                                  uint32_t indexCount);
    virtual void EndDynamicBatching(int scaleFlags, int triangleCount);
    const DynamicBatchState& GetDynamicBatchState() const { return m_DynamicBatch; }

    // Render surfaces -----------------------------------------------------------

    // Null on failure. createFlags are the render texture's.
    virtual RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height,
                                                         RenderTextureFormat format, uint32_t createFlags) = 0;
    virtual RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height,
                                                         DepthBufferFormat format, uint32_t createFlags) = 0;
    virtual void DestroyRenderSurface(RenderSurfaceHandle& surface) = 0;
    // level is the face of a cube-map colour surface (0 to 5), -1 when
    // switching back to the back buffer. True when the binding changed.
    virtual bool SetRenderTargets(int colorCount, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int level,
                                  uint32_t flags) = 0;
    // Forwards to SetRenderTargets.
    virtual bool SetRenderTarget(int colorCount, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int level,
                                 uint32_t flags);
    // No effect here and on both GL devices.
    virtual void DiscardContents(RenderSurfaceHandle& surface) {}
    // The surfaces bound last by SetRenderTargets; null while the back buffer is.
    virtual RenderSurfaceHandle GetActiveColorSurface() const = 0;
    virtual RenderSurfaceHandle GetActiveDepthSurface() const = 0;
    // True when both sides are at most the largest render texture size; the
    // formats are not looked at.
    virtual bool IsTextureSizeSupported(int width, int height, RenderTextureFormat format,
                                        DepthBufferFormat depthFormat) const;
    // Called for each new surface of a render texture; no effect here.
    virtual void PrepareRenderSurface(RenderSurfaceHandle surface, int first, int second) {}

    // Textures -------------------------------------------------------------------

    // The next of one process-wide counter, from 1, advanced atomically with
    // a full barrier: any thread may create texture IDs. Never reused.
    virtual TextureID CreateTextureID();
    virtual void FreeTextureID(TextureID texture) {}
    virtual void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, int dataSize,
                                 int width, int height, TextureFormat format, int mipCount, bool fullUpload,
                                 int skipMipLevels, int lightmapFormat, int colorSpace) = 0;
    virtual void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x,
                                        int y, int width, int height, TextureFormat format, int colorSpace) = 0;
    // faceDataSize is the distance in bytes from one face to the next.
    virtual void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
                                   TextureFormat format, int mipCount, bool fullUpload, int colorSpace) = 0;
    virtual void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height,
                                 int depth, TextureFormat format, int mipCount, bool fullUpload) = 0;
    // Also forgets it in the per-unit binding cache.
    virtual void DeleteTexture(TextureID texture) = 0;

    // Frames ------------------------------------------------------------------------

    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void PresentFrame() = 0;
    // False while the device is lost: the frame skips rendering.
    virtual bool IsValidState() = 0;
    // Waits until GL has finished.
    virtual void FinishRendering() = 0;
    // Write fences around CPU writes the GPU may still read; 0 and no effect here.
    virtual int IssueWriteFence() { return 0; }
    virtual int PeekNextWriteFence() { return 0; }
    virtual void WaitForWriteFence(int fence) {}

    // Immediate mode ------------------------------------------------------------------

    virtual void ImmediateVertex(float x, float y, float z) = 0;
    virtual void ImmediateNormal(float x, float y, float z) = 0;
    virtual void ImmediateColor(float r, float g, float b, float a) = 0;
    // The coordinate of every texture unit.
    virtual void ImmediateTexCoordAll(float x, float y, float z) = 0;
    virtual void ImmediateTexCoord(int unit, float x, float y, float z) = 0;
    virtual void ImmediateBegin(GfxPrimitiveType type) = 0;
    virtual void ImmediateEnd() = 0;

    // Reading back -------------------------------------------------------------------

    // RGBA bytes of the current target.
    virtual bool ReadPixels(int x, int y, int width, int height, uint8_t* rgba) = 0;
    virtual bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                               int destY) = 0;
    // False when the colour surface is null.
    virtual bool GrabIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                                 int height) = 0;
    // Right before every GL draw: flushes pending state.
    virtual void BeforeDrawCall(bool immediateMode) = 0;
    // Whether a unit's, or any unit's, coordinate generation needs vertex
    // positions or normals.
    virtual bool IsPositionRequiredForTexGen(int unit) const = 0;
    virtual bool IsNormalRequiredForTexGen(int unit) const = 0;
    virtual bool IsPositionRequiredForTexGen() const = 0;
    virtual bool IsNormalRequiredForTexGen() const = 0;

    // Frame statistics ----------------------------------------------------------------

    // Zeroes the state changes, draw counters and times of the current
    // statistics; once per frame after the present.
    virtual void ResetFrameStats();
    // The platform's run loop brackets the frames it times with these.
    virtual void BeginFrameStats();
    virtual void EndFrameStats();
    // Copy the counters (not the screen, render texture bytes, frame start
    // and in-frame flag) into the saved statistics and back.
    virtual void SaveStats();
    virtual void RestoreStats();

    // After the GL context was lost and re-created.
    virtual void OnContextRecreated() = 0;
    virtual RenderTextureFormat GetDefaultRTFormat() const { return kRTFormatARGB32; }
    virtual RenderTextureFormat GetDefaultHDRRTFormat() const { return kRTFormatARGBHalf; }

    // Data every device holds ---------------------------------------------------------

    BuiltinShaderParams& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    const BuiltinShaderParams& GetBuiltinParamValues() const { return m_BuiltinParamValues; }
    const GfxFogParams& GetFogParams() const { return m_FogParams; }
    GfxDeviceStats& GetFrameStats() { return m_Stats; }
    const GfxDeviceStats& GetFrameStats() const { return m_Stats; }
    const GfxDeviceStats& GetSavedStats() const { return m_SavedStats; }
    GfxDeviceRenderer GetRenderer() const { return m_Renderer; }
    RenderTexture* GetActiveRenderTexture() const { return m_ActiveRenderTexture; }
    void SetActiveRenderTexture(RenderTexture* texture) { m_ActiveRenderTexture = texture; }
    // Three tables of kShaderMatCount bindings; the ES 2.0 device points the
    // middle one at the bindings of the program chosen for the draw.
    const BuiltinMatrixBinding* GetBuiltinMatrixBindings(int index) const { return m_BuiltinMatrixBindings[index]; }
    void SetBuiltinMatrixBindings(int index, const BuiltinMatrixBinding* bindings)
    {
        m_BuiltinMatrixBindings[index] = bindings;
    }
    // Render textures and the back buffer share one vertical orientation
    // (true on both GL devices); otherwise the projection is inverted into
    // render textures and their texel heights are negated.
    bool UsesOpenGLTextureCoords() const { return m_UsesOpenGLTextureCoords; }
    // Screen-space blits shift by half a texel.
    bool UsesHalfTexelOffset() const { return m_UsesHalfTexelOffset; }

protected:
    // Links a new buffer into the device's list.
    void RegisterVBO(VBO& vbo) { m_VBOList.PushBack(vbo); }
    LinkedList<VBO>& GetVBOList() { return m_VBOList; }

    BuiltinShaderParams m_BuiltinParamValues;
    GfxFogParams m_FogParams;
    GfxDeviceStats m_Stats;
    StaticBatchState m_StaticBatch;
    ChannelBinding m_StaticBatchChannels;
    DynamicBatchState m_DynamicBatch;
    ChannelBinding m_DynamicBatchChannels;
    GfxDeviceStats m_SavedStats;
    GfxDeviceRenderer m_Renderer = kGfxRendererNull;
    RenderTexture* m_ActiveRenderTexture = nullptr;
    const BuiltinMatrixBinding* m_BuiltinMatrixBindings[3];
    BuiltinMatrixBinding m_DefaultBuiltinMatrixBindings[kShaderMatCount];
    bool m_UsesOpenGLTextureCoords = true;
    bool m_UsesHalfTexelOffset = false;
    std::vector<SkinJobRecord> m_SkinJobs;
    bool m_InSkinning = false;

private:
    LinkedList<VBO> m_VBOList;
};

// The process-wide counter behind CreateTextureID, for code that needs a
// texture ID before the device exists (the render format probe of the
// OpenGL ES 1.1 creation). Engine texture IDs are the GL texture names, so
// GL names taken any other way could collide with them.
TextureID AllocateTextureID();

// The device graphics start-up made; unchecked, valid from then on.
GfxDevice& GetGfxDevice();
bool IsGfxDevice();
// Takes ownership; the previous device, if any, is destroyed.
void SetGfxDevice(GfxDevice* device);
// Engine shutdown: destroys the device.
void DestroyGfxDevice();

// The platform's window, view, context and device creation: the device made
// for the context's API version, or null.
using CreateGraphicsWindowAndDeviceFunction = GfxDevice* (*)();

// The graphics entry point of engine start-up, called once. Creates the
// window and device through the platform's function and stores the device;
// records the colour space (the player settings' when the device reports
// sRGB support, else gamma). When no device results it prints
// "   gfx device intialization failed\n" and answers false; the caller ends
// the process with status 1.
bool GraphicsStartup(CreateGraphicsWindowAndDeviceFunction createWindowAndDevice, int playerColorSpace);
