#pragma once
// The camera component (class 20): the settings a view is seen with, its
// cached matrices and pixel rectangles, its culler and visible list, and the
// cull and render sequences the render manager runs once per frame in depth
// order. The camera's render loop draws the visible list; image filters on
// its game object turn its target into a temporary texture of the pool.
//
// Main thread only.

#include <cstdint>

#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/GameCode/Behaviour.h"
#include "math/Color.h"
#include "math/Ray.h"
#include "math/Rect.h"
#include "math/Vector2.h"

class ImageFilters;
class RenderTexture;
struct ImageFilter;
struct RenderLoop;
namespace Orvex
{
class Material;
}

enum CameraClearFlags
{
    kClearSkybox = 1,
    kClearSolidColor = 2,
    kClearDepthOnly = 3,
    kClearNothing = 4,
};

enum RenderingPath
{
    kRenderPathUsePlayerSettings = -1,
    kRenderPathVertexLit = 0,
    kRenderPathForward = 1,
    kRenderPathDeferred = 2,
};

class Camera : public Behaviour
{
    ORVEX_DECLARE_OBJECT(Camera, Behaviour, 20)
public:
    // Setup and render flags.
    enum
    {
        kRenderFlagSetRenderTarget = 2,
        kRenderFlagPrepareImageFilters = 4,
    };

    Camera(MemoryLabel label, ObjectCreationMode mode);
    ~Camera() override;

    static void InitializeClass();

    void OnAfterLoad(int mode) override;
    void CheckConsistency() override;
    void ResetDefaults() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Frame ----------------------------------------------------------------------
    void StandaloneCull() { Cull(*this, false); }
    void Cull(Camera& parametersCamera, bool force);
    void Render(int renderFlags);
    // No camera here draws a depth texture: the keyword of the shaders that
    // read one ("SOFTPARTICLES_ON") is off whenever a camera draws.
    void RenderDepthTextures();
    // The flare layer's flares, then the render manager's OnRenderObject calls.
    void RenderFlaresAndOnRenderObject();
    void SetupRender(int setupFlags);
    // False when an image filter destroyed the camera.
    bool DoRender();
    // Clears the rectangle by the flags; nothing for kClearNothing.
    void ClearWithFlags(int clearFlags, const Rectf& rect, const ColorRGBAf& color, bool skyboxWillBeDrawn,
                        float depth, int stencil);
    void SetCameraShaderProps();
    bool IsValidToRender() const;
    int GetRenderingPath() const;
    // The render settings' skybox: no skybox component is registered in this
    // program, so a camera has none of its own.
    Orvex::Material* GetSkyboxMaterial() const;
    // Draws the skybox when the camera clears with it and one is set.
    void RenderSkybox();
    Culler& GetCuller();
    VisibleNodes& GetVisibleNodes() { return m_VisibleNodes; }
    IntermediateRenderers& GetIntermediateRenderers() { return m_IntermediateRenderers; }
    void ClearIntermediateRenderers(size_t firstIndex = 0) { Clear(m_IntermediateRenderers, firstIndex); }

    // Settings ----------------------------------------------------------------------
    float GetDepth() const { return m_Depth; }
    void SetDepth(float depth);
    int GetClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(int flags) { m_ClearFlags = flags; }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    uint32_t GetCullingMask() const { return m_CullingMask; }
    void SetCullingMask(uint32_t mask) { m_CullingMask = mask; }
    float GetNear() const { return m_NearClip; }
    float GetFar() const { return m_FarClip; }
    void SetNear(float value);
    void SetFar(float value);
    float GetFov() const { return m_FieldOfView; }
    void SetFov(float value);
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool value);
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float value);
    int GetRenderingPathSetting() const { return m_RenderingPath; }
    void SetRenderingPath(int path) { m_RenderingPath = path; }
    RenderTexture* GetTargetTexture() const;
    void SetTargetTexture(RenderTexture* texture);
    bool GetHDR() const { return m_HDR; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    bool IsHDRInUse() const { return m_HDRInUse; }
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    void SetNormalizedViewportRect(const Rectf& rect);
    RenderTexture* GetCurrentTargetTexture() const { return m_CurrentTarget; }
    void SetCurrentTargetTexture(RenderTexture* texture) { m_CurrentTarget = texture; }

    // Image filters ------------------------------------------------------------------
    void AddImageFilter(const ImageFilter& filter);
    void RemoveImageFilter(const ImageFilter& filter);
    ImageFilters& GetImageFilters();
    // The opaque geometry goes into a temporary texture for the filters.
    bool UsesImageFilterTarget() const;
    // Drawn straight into the back buffer, so filter input is grabbed from it.
    bool RendersToBackBufferDirectly() const;
    const Vector3f& GetVelocity() const { return m_Velocity; }
    int GetTransparencySortMode() const { return m_TransparencySortMode; }

    // Matrices ------------------------------------------------------------------------
    const Matrix4x4f& GetWorldToCameraMatrix() const;
    const Matrix4x4f& GetProjectionMatrix() const;
    const Matrix4x4f& GetWorldToClipMatrix() const;
    // The inverses are kept until the matrix they invert changes.
    const Matrix4x4f& GetCameraToWorldMatrix() const;
    const Matrix4x4f& GetClipToWorldMatrix() const;
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void ResetProjectionMatrix();
    bool IsImplicitProjection() const { return m_ImplicitProjection; }
    Matrix4x4f GetImplicitProjectionMatrix(float nearPlane, float farPlane) const;
    Matrix4x4f GetImplicitProjectionMatrix(float nearPlane) const { return GetImplicitProjectionMatrix(nearPlane, m_FarClip); }
    float GetProjectionNear() const;
    float GetProjectionFar() const;

    float GetAspect() const { return m_Aspect; }
    void SetAspect(float aspect);
    void ResetAspect();
    void UpdateAspectIfImplicit();
    bool IsImplicitAspect() const { return m_ImplicitAspect; }

    // Rectangles ------------------------------------------------------------------------
    Rectf GetPixelRect() const;
    Rectf GetCameraRect() const;

    // Culling -------------------------------------------------------------------------------
    void CalculateFrustumPlanes(const Matrix4x4f& worldToClip, float farDistance, Plane planes[6],
                                float& baseDistance) const;
    void CalculateCullingParameters(CullingParameters& parameters) const;

    // Conversions -----------------------------------------------------------------------------
    Vector3f WorldToScreenPoint(const Vector3f& point, bool* projected = nullptr) const;
    Vector3f ScreenToWorldPoint(const Vector3f& point) const;
    Vector3f ScreenToViewportPoint(const Vector3f& point) const;
    Vector3f WorldToViewportPoint(const Vector3f& point) const;
    Ray ScreenPointToRay(const Vector2f& point) const;
    float GetFarPlaneWorldWidth() const;

private:
    void UpgradeClearFlags();
    void CheckHDRSupport();
    void TransformChanged();
    void MarkMatricesDirty();
    void ProjectionChanged();
    RenderTexture* ResolveTargetTexture() const;

    // Serialized.
    uint32_t m_ClearFlags = kClearSkybox;
    ColorRGBAf m_BackGroundColor;
    Rectf m_NormalizedViewPortRect{0.0f, 0.0f, 1.0f, 1.0f};
    float m_NearClip = 0.3f;
    float m_FarClip = 1000.0f;
    float m_FieldOfView = 60.0f;
    bool m_Orthographic = false;
    float m_OrthographicSize = 100.0f;
    float m_Depth = 0.0f;
    uint32_t m_CullingMask = 0xFFFFFFFFu;
    int m_RenderingPath = kRenderPathUsePlayerSettings;
    PPtr<RenderTexture> m_TargetTexture;
    bool m_HDR = false;

    // Run time.
    VisibleNodes m_VisibleNodes;
    RenderLoop* m_RenderLoop = nullptr;
    IntermediateRenderers m_IntermediateRenderers;
    Vector3f m_Velocity = Vector3f::zero;
    Vector3f m_LastPosition = Vector3f::zero;
    float m_Aspect = 1.0f;
    int m_TransparencySortMode = 0;
    Culler* m_Culler = nullptr;
    mutable Matrix4x4f m_WorldToCameraMatrix;
    mutable Matrix4x4f m_ProjectionMatrix;
    mutable Matrix4x4f m_WorldToClipMatrix;
    mutable bool m_DirtyWorldToCamera = true;
    mutable bool m_DirtyProjection = true;
    mutable bool m_DirtyWorldToClip = true;
    mutable Matrix4x4f m_CameraToWorldMatrix;
    mutable Matrix4x4f m_ClipToWorldMatrix;
    mutable bool m_DirtyCameraToWorld = true;
    mutable bool m_DirtyClipToWorld = true;
    bool m_ImplicitProjection = true;
    bool m_ImplicitAspect = true;
    bool m_HDRInUse = false;
    RenderTexture* m_CurrentTarget = nullptr;
};
