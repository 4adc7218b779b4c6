#pragma once
// What the culler and the render loops need of anything that draws: its
// cached world transform and bounds, its lightmap assignment and shadow
// switches, and the operations through which materials are queried and
// geometry is drawn. Renderer components (Renderer.h) and the one-frame
// intermediate renderers implement it.

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/RendererPropertyBlock.h"
#include "math/AABB.h"
#include "math/Matrix4x4.h"
#include "math/TransformScaleKind.h"
#include "math/Vector4.h"

class Shader;
namespace ShaderLang
{
struct ChannelAssigns;
}
using ChannelAssigns = ShaderLang::ChannelAssigns;
namespace Orvex
{
class Material;
}

// What the renderer draws with: its world matrix and bounds.
struct TransformInfo
{
    // Scale removed for non-uniformly scaled renderers.
    Matrix4x4f worldMatrix;
    AABB worldAABB;
    AABB localAABB;
    // 1 / the uniform scale split from the matrix; 1 otherwise.
    float invScale = 1.0f;
    int transformType = kNoScaleTransform;
};

class BaseRenderer;

// One draw a render loop collected for batching: the matrix and scale flags
// it is drawn with, and what it draws.
struct BatchInstance
{
    Matrix4x4f matrix;
    BaseRenderer* renderer = nullptr;
    int subsetIndex = 0;
    int transformFlags = 0;
};

enum RendererType : uint8_t
{
    kRendererIntermediate = 0,
    kRendererMesh = 1,
    kRendererSkinnedMesh = 2,
    kRendererParticle = 4,
};

// The material side of applying a renderer's own values: the names a
// shader's pass reads, and the setters by type. The material system installs
// it; until then no pass reads any name and nothing is applied.
class RendererPropertyTarget
{
public:
    virtual ~RendererPropertyTarget() = default;
    // Null or empty when the pass reads no property.
    virtual const std::vector<int>* GetPassPropertyNames(Shader& shader, int pass) = 0;
    virtual void SetFloat(Orvex::Material& material, int nameID, float value) = 0;
    virtual void SetVector(Orvex::Material& material, int nameID, const Vector4f& value) = 0;
    virtual void SetMatrix(Orvex::Material& material, int nameID, const Matrix4x4f& value) = 0;
    // After a change: the device forgets the material state it cached.
    virtual void MaterialStateChanged() = 0;
};
void SetRendererPropertyTarget(RendererPropertyTarget* target);

constexpr uint8_t kNoLightmap = 255;
constexpr uint8_t kLightmapNotRendered = 254;

class BaseRenderer
{
public:
    explicit BaseRenderer(RendererType type) : m_RendererType(type) {}
    virtual ~BaseRenderer();
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;

    // In slot order.
    virtual void Render(int subsetIndex, const ChannelAssigns& channels) = 0;
    virtual void UpdateTransformInfo() = 0;
    virtual void RendererBecameVisible() { m_IsVisibleInScene = true; }
    virtual void RendererBecameInvisible() { m_IsVisibleInScene = false; }
    virtual int GetLayer() const = 0;
    virtual float GetSortingFudge() const { return 0.0f; }
    virtual int GetMaterialCount() const = 0;
    virtual PPtr<Orvex::Material> GetMaterial(int index) const = 0;
    virtual int GetSubsetIndex(int materialIndex) const { return materialIndex; }
    virtual int GetStaticBatchIndex() const { return 0; }
    // Draws a run of collected instances (this renderer's among them) that
    // share the pass; the base draws each with its own matrix, mesh
    // renderers batch them.
    virtual void RenderMultiple(const BatchInstance* instances, int count, const ChannelAssigns& channels);
    // The scene moved this renderer's node to the handle, or dropped it (-1).
    virtual void SetSceneHandle(int handle) {}

    // Refreshes the transform info when it is stale; the world bounds.
    const AABB& GetWorldAABB();
    const TransformInfo& GetTransformInfo();
    bool IsTransformOrBoundsDirty() const { return m_TransformDirty || m_BoundsDirty; }
    void ClearDirtyFlags() { m_TransformDirty = m_BoundsDirty = false; }

    // -1 and 0..255 are stored (-1 as 255); anything else stores 255 with an error.
    void SetLightmapIndexInt(int index);
    int GetLightmapIndexInt() const { return m_LightmapIndex == kNoLightmap ? -1 : m_LightmapIndex; }
    bool IsLightmappedForRendering() const { return m_LightmapIndex < kLightmapNotRendered; }

    // False without custom properties; the render loops stop batching where it is true.
    bool ApplyCustomProperties(Orvex::Material& material, Shader* shader, int pass) const;
    // Takes ownership; null removes the block.
    void SetCustomProperties(RendererPropertyBlock* block);
    const RendererPropertyBlock* GetCustomProperties() const { return m_CustomProperties; }

    RendererType GetRendererType() const { return m_RendererType; }
    bool IsVisibleInSceneFlag() const { return m_IsVisibleInScene; }
    const Vector4f& GetLightmapTilingOffset() const { return m_LightmapTilingOffset; }
    void SetLightmapTilingOffset(const Vector4f& value) { m_LightmapTilingOffset = value; }
    bool GetCastShadows() const { return m_CastShadows; }
    bool GetReceiveShadows() const { return m_ReceiveShadows; }

protected:
    Vector4f m_LightmapTilingOffset{1.0f, 1.0f, 0.0f, 0.0f};
    RendererType m_RendererType;
    uint8_t m_LightmapIndex = kNoLightmap;
    bool m_CastShadows = true;
    bool m_ReceiveShadows = true;
    bool m_IsVisibleInScene = false;
    bool m_TransformDirty = true;
    bool m_BoundsDirty = true;
    TransformInfo m_TransformInfo;
    RendererPropertyBlock* m_CustomProperties = nullptr;
};
