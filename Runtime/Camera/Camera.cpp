/*
 * Turns a camera's settings and transform into matrices, culling planes and shader values, then
 * culls and draws its view through a render loop. Setters store a value and raise dirty flags; the
 * matrix getters rebuild their cached results on demand, so read a matrix through its getter, not
 * its member. Render draws the list that Cull left in m_VisibleNodes, so Cull has to run first.
 * Within Render, the stages share m_CurrentTarget, the surface being drawn to. Scripts run between
 * the stages, and a false result from DoRender or the image filters means the camera must not be
 * touched again.
 */
#include "Runtime/Camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GUI/GUIService.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Camera/SerializeHelpers.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "External/shaderlang/Library/shaderkeywords.h"
#include "math/ColorSpace.h"

ORVEX_IMPLEMENT_OBJECT(Camera)

namespace
{
constexpr ColorRGBAf kDefaultBackgroundColor(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f);
// Starting capacity for m_VisibleNodes, not a limit on how many nodes can be visible.
constexpr int kVisibleListCapacity = 200;
constexpr int kLinearColorSpace = 1;
constexpr double kPi = 3.14159265358979323846;

// Legacy bit masks of the clear flags.
struct LegacyClearFlags
{
    uint32_t legacy;
    int flags;
};
// UpgradeClearFlags compares whole values, not single bits. That is why the combined mask 0x4100
// has its own entry beside 0x4000 and 0x100, and why 0 can be matched at all.
constexpr LegacyClearFlags kLegacyClearFlags[] = {
    {0x100, kClearDepthOnly},
    {0x4000, kClearSolidColor},
    {0x4100, kClearSolidColor},
    {0, kClearNothing},
};

// Decodes one sRGB channel to linear light: a straight segment up to 0.04045, a power curve above
// it. 0.02 gives about 0.0015 and 0.5 about 0.214. Alpha is not colour and must not go through
// here.
float GammaToLinear(float value)
{
    return value <= 0.04045f ? value / 12.92f : std::pow((value + 0.055f) / 1.055f, 2.4f);
}

// Without quality settings the answer is 0, which callers read as antialiasing being off.
int GetAntiAliasing()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality ? quality->GetCurrent().antiAliasing : 0;
}

// The format indexes a capability array, so its range is checked first. With no graphics device
// the answer is false, which lets this run while loading as well as while drawing.
bool IsHDRFormatSupported()
{
    if (!IsGfxDevice())
        return false;
    const int format = GetGfxDevice().GetDefaultHDRRTFormat();
    return format >= 0 && format < kRTFormatCount && GetGraphicsCaps().supportsRenderTextureFormat[format];
}

TimeManager* GetTimeManagerIfExists()
{
    return static_cast<TimeManager*>(GetGlobalManagerIfExists(kTimeManager));
}

// Elements 8 to 10 are the third column, as the matrix is stored column by column. For a
// camera-to-world matrix this is the direction pointing backward out of the camera.
Vector3f ZColumn(const Matrix4x4f& m)
{
    return Vector3f(m[8], m[9], m[10]);
}

// 1 / value, 0 where there is nothing to divide by.
float SafeReciprocal(float value)
{
    return value != 0.0f ? 1.0f / value : 0.0f;
}

void SendToGameObject(Camera& camera, const MessageIdentifier& message)
{
    MessageData data;
    camera.SendMessageToGameObject(message, data);
}
} // namespace

// The render loop is created with the camera and lives as long as it does, so code that
// dereferences m_RenderLoop needs no null check. The culler, by contrast, is made on first use by
// GetCuller.
Camera::Camera(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
    , m_BackGroundColor(kDefaultBackgroundColor)
    , m_VisibleNodes(kMemRenderer)
{
    m_VisibleNodes.reserve(kVisibleListCapacity);
    m_RenderLoop = CreateRenderLoop(*this);
}

Camera::~Camera()
{
    // The manager has to drop its pointer before any member is torn down, or it could still reach
    // a half-destroyed camera. The manager itself may already be gone, hence the test.
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCamera(this);
    ClearIntermediateRenderers();
    delete m_Culler;
    DeleteRenderLoop(m_RenderLoop);
}

void Camera::InitializeClass()
{
    // The receiver arrives as a void pointer to an Object, so it is cast back to Object before
    // going down to Camera. A direct cast from void to Camera would be wrong if the Object part
    // did not sit at the start of the Camera.
    RegisterMessageCallback(
        kClassID, kOnTransformChanged,
        [](void* receiver, int, MessageData&) { static_cast<Camera*>(static_cast<Object*>(receiver))->TransformChanged(); },
        kMessageParameterInt);
    // Data saved under the old field name still loads into the field that Transfer calls
    // "orthographic".
    RegisterFieldRename("Camera", "is ortho graphic", "orthographic");
}

// The names and their order make up the stored format, so changing either affects existing data.
// Matrices and the aspect are not stored; OnAfterLoad marks the former dirty and recomputes the
// latter while it is implicit.
template <class TransferFunction>
void Camera::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.TransferWithTypeString(m_ClearFlags, "m_ClearFlags", "unsigned int", 2048);
    transfer.Transfer(m_BackGroundColor, "m_BackGroundColor", 2048);
    transfer.Transfer(m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view", 2048);
    transfer.Transfer(m_Orthographic, "orthographic");
    // The bool before this takes less room than the float after it, so the stream is padded to
    // keep the following values aligned.
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    SerializedBitField cullingMask{m_CullingMask};
    transfer.Transfer(cullingMask, "m_CullingMask");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_TargetTexture, "m_TargetTexture");
    transfer.Transfer(m_HDR, "m_HDR");
}


// Life cycle ---------------------------------------------------------------------

void Camera::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    if ((mode & kAfterLoadFromDisk) == 0 && IsAddedToManager())
    {
        // Loading may have changed the depth or the target: sort it in again.
        RemoveFromManager();
        AddToManager();
    }
    // The fields were written directly by Transfer, past the setters that would have raised the
    // dirty flags, so everything derived from them is invalidated here.
    MarkMatricesDirty();
    UpdateAspectIfImplicit();
    UpgradeClearFlags();
    if (m_HDR)
        CheckHDRSupport();
}

// Turns a legacy mask into one of the current values and leaves a current value as it is, so
// running it again changes nothing. For example 0x4100 becomes kClearSolidColor, while a mask that
// is not in the table becomes kClearSkybox.
void Camera::UpgradeClearFlags()
{
    if (m_ClearFlags >= kClearSkybox && m_ClearFlags <= kClearNothing)
        return;
    // A skybox component on the camera would make this kClearSkybox; this
    // build has none, so the legacy mask decides.
    int flags = kClearSkybox;
    for (const LegacyClearFlags& entry : kLegacyClearFlags)
    {
        if (entry.legacy == m_ClearFlags)
            flags = entry.flags;
    }
    m_ClearFlags = static_cast<uint32_t>(flags);
}

// Only warns; m_HDR keeps its value. Whether HDR is really used is decided in SetupRender, which
// needs a supported format and antialiasing at 0.
void Camera::CheckHDRSupport()
{
    if (GetAntiAliasing() > 0 && GetRenderingPath() == kRenderPathForward)
        WarningStringObject("HDR and MultisampleAntiAliasing (in Forward Rendering Path) is not supported. This camera "
                            "will render without HDR buffers. Disable Antialiasing in the Quality settings if you "
                            "want to use HDR.",
                            GetInstanceID());
    if (!IsHDRFormatSupported())
        WarningStringObject("HDR RenderTexture format is not supported on this platform. This camera will render "
                            "without HDR buffers.",
                            GetInstanceID());
}

// Repairs ranges so that the projection can be built. The near plane is settled first because the
// far limit depends on it: a near of 5 with a far of 2 gives a far of 5.01. An orthographic camera
// may keep a near plane at or behind its position.
void Camera::CheckConsistency()
{
    Super::CheckConsistency();
    m_RenderingPath = std::clamp(m_RenderingPath, -1, 2);
    // Written as a negated comparison so that NaN, for which every comparison is false, is
    // replaced as well.
    if (!m_Orthographic && !(m_NearClip >= 0.01f))
        m_NearClip = 0.01f;
    if (!(m_FarClip >= m_NearClip + 0.01f))
        m_FarClip = m_NearClip + 0.01f;
}

void Camera::ResetDefaults()
{
    Super::ResetDefaults();
    m_NormalizedViewPortRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    m_BackGroundColor = kDefaultBackgroundColor;
    m_Depth = 0.0f;
    m_Aspect = 1.0f;
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_RenderingPath = kRenderPathUsePlayerSettings;
    m_Orthographic = false;
    m_HDR = false;
    m_TransparencySortMode = 0;
    m_OrthographicSize = 100.0f;
    m_FieldOfView = 60.0f;
    m_ClearFlags = kClearSkybox;
    MarkMatricesDirty();
}

// Tools that build scenes run without a render manager; a camera there is
// never drawn, so it has nothing to join.
void Camera::AddToManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->AddCamera(this);
    // The pixel rectangle may depend on the manager's window, so an implicit aspect is worked out
    // again on joining.
    UpdateAspectIfImplicit();
    // Starting from the present position keeps the first Render from reporting a huge velocity for
    // the distance covered while the camera was not registered.
    if (const Transform* transform = QueryComponent<Transform>())
        m_LastPosition = transform->GetPosition();
    m_Velocity = Vector3f::zero;
}

void Camera::RemoveFromManager()
{
    // The culler is flushed before the camera leaves the manager. GetCuller creates one if there
    // was none, so this works for a camera that has never culled.
    GetCuller().Flush();
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCamera(this);
}

// A registered camera is removed and added again so that the manager sorts it by the new depth. As
// a side effect AddToManager resets the velocity to zero. A disabled or inactive camera just
// stores the value.
void Camera::SetDepth(float depth)
{
    m_Depth = depth;
    if (IsActive() && GetEnabled())
    {
        RemoveFromManager();
        AddToManager();
    }
}

Culler& Camera::GetCuller()
{
    if (!m_Culler)
        m_Culler = new Culler();
    return *m_Culler;
}

RenderTexture* Camera::ResolveTargetTexture() const
{
    return m_TargetTexture.Get();
}

RenderTexture* Camera::GetTargetTexture() const
{
    return ResolveTargetTexture();
}

void Camera::SetTargetTexture(RenderTexture* texture)
{
    m_TargetTexture = texture;
}

// Settings that change the projection ----------------------------------------------

void Camera::MarkMatricesDirty()
{
    m_DirtyWorldToCamera = m_DirtyProjection = m_DirtyWorldToClip = true;
}

// The view matrix does not depend on the projection and stays valid. The inverse matrices need no
// flag here either: the getter that rebuilds a matrix marks its inverse dirty.
void Camera::ProjectionChanged()
{
    m_DirtyProjection = true;
    m_DirtyWorldToClip = true;
}

// The counterpart of ProjectionChanged: moving the camera changes the view and the combined matrix
// but leaves the projection alone. It is reached through the message callback set up in
// InitializeClass.
void Camera::TransformChanged()
{
    m_DirtyWorldToCamera = true;
    m_DirtyWorldToClip = true;
}

void Camera::SetNear(float value)
{
    m_NearClip = value;
    ProjectionChanged();
}

void Camera::SetFar(float value)
{
    m_FarClip = value;
    ProjectionChanged();
}

void Camera::SetFov(float value)
{
    m_FieldOfView = value;
    ProjectionChanged();
}

void Camera::SetOrthographic(bool value)
{
    m_Orthographic = value;
    ProjectionChanged();
}

void Camera::SetOrthographicSize(float value)
{
    m_OrthographicSize = value;
    ProjectionChanged();
}

// The aspect comes from the pixel rectangle, which this changes. An aspect fixed by SetAspect
// stays as it is.
void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    UpdateAspectIfImplicit();
}

// Switches to an explicit aspect, which later viewport changes leave alone until ResetAspect makes
// it implicit again.
void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    m_ImplicitAspect = false;
    ProjectionChanged();
}

// A rectangle without width or height has no aspect of its own: it stays 1
// rather than becoming 0, infinite or NaN.
void Camera::ResetAspect()
{
    // Example: a pixel rectangle of 800 by 600 gives an aspect of about 1.333.
    m_ImplicitAspect = true;
    const Rectf rect = GetPixelRect();
    m_Aspect = rect.width > 0.0f && rect.height > 0.0f ? rect.width / rect.height : 1.0f;
    ProjectionChanged();
}

void Camera::UpdateAspectIfImplicit()
{
    if (m_ImplicitAspect)
        ResetAspect();
}

// Matrices ---------------------------------------------------------------------------

const Matrix4x4f& Camera::GetWorldToCameraMatrix() const
{
    if (m_DirtyWorldToCamera)
    {
        // View space looks down negative Z while the transform looks along positive Z, so Z is
        // flipped after the world-to-local step. A point 5 units ahead of the camera ends up at Z
        // = -5. The rigid matrix leaves out the transform's scale, which would otherwise distort
        // the view.
        Matrix4x4f matrix = Matrix4x4f::MakeScale(Vector3f(1.0f, 1.0f, -1.0f));
        if (const Transform* transform = QueryComponent<Transform>())
            matrix *= transform->GetRigidWorldToLocalMatrix();
        m_WorldToCameraMatrix = matrix;
        m_DirtyWorldToCamera = false;
        // The inverse is only marked here and computed when GetCameraToWorldMatrix is asked for
        // it.
        m_DirtyCameraToWorld = true;
    }
    return m_WorldToCameraMatrix;
}

// The orthographic size is half the visible height, and the aspect widens it: a size of 5 with an
// aspect of 2 spans -10 to 10 across and -5 to 5 up. The planes are parameters, so a caller can
// ask for a depth range other than the camera's own without changing its state.
Matrix4x4f Camera::GetImplicitProjectionMatrix(float nearPlane, float farPlane) const
{
    if (m_Orthographic)
        return Matrix4x4f::MakeOrthographic(-m_OrthographicSize * m_Aspect, m_OrthographicSize * m_Aspect,
                                            -m_OrthographicSize, m_OrthographicSize, nearPlane, farPlane);
    return Matrix4x4f::MakePerspective(m_FieldOfView, m_Aspect, nearPlane, farPlane);
}

const Matrix4x4f& Camera::GetProjectionMatrix() const
{
    // A matrix given to SetProjectionMatrix must survive a dirty flag, for instance after SetFov,
    // so it is rebuilt only while the projection is implicit.
    if (m_DirtyProjection && m_ImplicitProjection)
        m_ProjectionMatrix = GetImplicitProjectionMatrix(m_NearClip, m_FarClip);
    m_DirtyProjection = false;
    return m_ProjectionMatrix;
}

const Matrix4x4f& Camera::GetWorldToClipMatrix() const
{
    if (m_DirtyWorldToClip)
    {
        // The product is projection times view, so a point goes through the view matrix first.
        // Swapping the two gives a different and useless matrix.
        Matrix4x4f matrix = GetProjectionMatrix();
        matrix *= GetWorldToCameraMatrix();
        m_WorldToClipMatrix = matrix;
        m_DirtyWorldToClip = false;
        m_DirtyClipToWorld = true;
    }
    return m_WorldToClipMatrix;
}

const Matrix4x4f& Camera::GetCameraToWorldMatrix() const
{
    // This call has to come before the test below, because rebuilding the view matrix is what
    // raises m_DirtyCameraToWorld. Tested first, the flag could miss a move and an outdated
    // inverse would be returned. GetClipToWorldMatrix relies on the same order.
    const Matrix4x4f& worldToCamera = GetWorldToCameraMatrix();
    if (m_DirtyCameraToWorld)
    {
        InvertMatrix4x4(worldToCamera, m_CameraToWorldMatrix);
        m_DirtyCameraToWorld = false;
    }
    return m_CameraToWorldMatrix;
}

const Matrix4x4f& Camera::GetClipToWorldMatrix() const
{
    const Matrix4x4f& worldToClip = GetWorldToClipMatrix();
    if (m_DirtyClipToWorld)
    {
        InvertMatrix4x4(worldToClip, m_ClipToWorldMatrix);
        m_DirtyClipToWorld = false;
    }
    return m_ClipToWorldMatrix;
}

// From here on the field of view, size, aspect and clip planes no longer shape the projection,
// until ResetProjectionMatrix. The clip planes still bound culling, as CalculateFrustumPlanes
// reads them directly.
void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    m_ImplicitProjection = false;
    m_DirtyWorldToClip = true;
}

void Camera::ResetProjectionMatrix()
{
    m_ImplicitProjection = true;
    ProjectionChanged();
}

namespace
{
// Row i of the matrix as four floats.
Vector4f MatrixRow(const Matrix4x4f& m, int row)
{
    return Vector4f(m.Get(row, 0), m.Get(row, 1), m.Get(row, 2), m.Get(row, 3));
}

// Looks for nonzero entries off the diagonal of the upper 3 by 3 part. An off-centre perspective
// has them in its third column, and for such matrices the near and far getters fall back to the
// stored clip distances.
bool HasSkew(const Matrix4x4f& m)
{
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            if (row != column && m.Get(row, column) != 0.0f)
                return true;
        }
    }
    return false;
}

// The distance term of a plane over its normal's length.
float PlaneDistance(const Vector4f& plane, float sign)
{
    const float length = std::sqrt(plane.x * plane.x + plane.y * plane.y + plane.z * plane.z);
    // A plane without a normal has no distance, so 0 is returned instead of dividing by zero.
    return length > 0.0f ? sign * plane.w / length : 0.0f;
}
} // namespace

// For a custom matrix the near distance is read back from the clip plane formed by row 3 plus row
// 2. With row 2 = (0, 0, -2, -3) and row 3 = (0, 0, -1, 0) the sum is (0, 0, -3, -3), and 3 / 3
// gives a near distance of 1.
float Camera::GetProjectionNear() const
{
    if (m_ImplicitProjection || HasSkew(m_ProjectionMatrix))
        return m_NearClip;
    const Vector4f r2 = MatrixRow(m_ProjectionMatrix, 2);
    const Vector4f r3 = MatrixRow(m_ProjectionMatrix, 3);
    return PlaneDistance(Vector4f(r3.x + r2.x, r3.y + r2.y, r3.z + r2.z, r3.w + r2.w), -1.0f);
}

// Like GetProjectionNear, but with row 3 minus row 2. The same example rows give (0, 0, 1, 3), so
// the far distance is 3.
float Camera::GetProjectionFar() const
{
    if (m_ImplicitProjection || HasSkew(m_ProjectionMatrix))
        return m_FarClip;
    const Vector4f r2 = MatrixRow(m_ProjectionMatrix, 2);
    const Vector4f r3 = MatrixRow(m_ProjectionMatrix, 3);
    return PlaneDistance(Vector4f(r3.x - r2.x, r3.y - r2.y, r3.z - r2.z, r3.w - r2.w), 1.0f);
}

// Rectangles ---------------------------------------------------------------------------

Rectf Camera::GetPixelRect() const
{
    Rectf target;
    if (const RenderTexture* texture = ResolveTargetTexture())
        target = Rectf(0.0f, 0.0f, static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight()));
    else if (const RenderManager* manager = GetRenderManagerPtr())
    {
        target = manager->GetWindowRect();
        // The rectangle is relative to the window's own corner, so the window's position on the
        // desktop is dropped.
        target.x = target.y = 0.0f;
    }
    const Rectf& n = m_NormalizedViewPortRect;
    const Rectf rect(n.x * target.width, n.y * target.height, n.width * target.width, n.height * target.height);
    // Parts that hang over the edge are cut off. A normalized rectangle of (0.5, 0, 1, 1) on an
    // 800 by 600 target covers 400 to 1200 across and is reduced to 400 to 800.
    return RectIntersection(rect, target);
}

// While drawing goes into an intermediate texture, the camera fills all of it and its viewport
// offset does not apply. When the current target is the camera's own texture or the back buffer,
// the normal pixel rectangle holds.
Rectf Camera::GetCameraRect() const
{
    if (m_CurrentTarget && m_CurrentTarget != ResolveTargetTexture())
        return Rectf(0.0f, 0.0f, static_cast<float>(m_CurrentTarget->GetWidth()),
                     static_cast<float>(m_CurrentTarget->GetHeight()));
    return GetPixelRect();
}

// Culling ----------------------------------------------------------------------------------

void Camera::CalculateFrustumPlanes(const Matrix4x4f& worldToClip, float farDistance, Plane planes[6],
                                    float& baseDistance) const
{
    // The four side planes are kept from the matrix, while near and far are overwritten below from
    // the view direction and distances. Normals point inward: with near 0.3 and far 1000, a point
    // 10 units ahead scores 9.7 on the near plane and 990 on the far plane, both positive and so
    // inside.
    ExtractProjectionPlanes(worldToClip, planes);
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    const Vector3f position = cameraToWorld.GetPosition();
    const Vector3f backward = ZColumn(cameraToWorld);
    planes[kPlaneNear].normal = -backward;
    planes[kPlaneNear].d = Dot(backward, position) - m_NearClip;
    planes[kPlaneFar].normal = backward;
    baseDistance = -Dot(backward, position);
    planes[kPlaneFar].d = baseDistance + farDistance;
}

void Camera::CalculateCullingParameters(CullingParameters& parameters) const
{
    const Transform* transform = QueryComponent<Transform>();
    const Vector3f position = transform ? transform->GetPosition() : Vector3f::zero;
    parameters.worldToClipMatrix = GetWorldToClipMatrix();
    parameters.cullingPosition = position;
    float baseDistance = 0.0f;
    CalculateFrustumPlanes(parameters.worldToClipMatrix, m_FarClip, parameters.cullingPlanes, baseDistance);
    parameters.lodPosition = position;
    parameters.fieldOfView = m_FieldOfView;
    parameters.orthographicSize = m_OrthographicSize;
    parameters.pixelHeight = static_cast<int>(GetPixelRect().height);
    parameters.planeCount = kPlaneFrustumCount;
    parameters.cullingMask = m_CullingMask;
    parameters.orthographic = m_Orthographic;
    parameters.useOcclusionCulling = true;
    parameters.lodMasks = nullptr;
    parameters.occlusionBuffer = nullptr;
    // In planar mode each layer gets the same plane constant as the far plane computed above, so
    // no layer is cut off nearer than the camera's far distance.
    std::fill(parameters.layerCullDistances, parameters.layerCullDistances + kCullingLayerCount,
              baseDistance + m_FarClip);
    parameters.layerCullMode = kLayerCullPlanar;
}

// Conversions -----------------------------------------------------------------------------

Vector3f Camera::WorldToScreenPoint(const Vector3f& point, bool* projected) const
{
    Vector3f screen;
    const bool ok = CameraProject(point, GetCameraToWorldMatrix(), GetWorldToClipMatrix(),
                                  RectfToRectInt(GetPixelRect()), screen);
    if (projected)
        *projected = ok;
    return screen;
}

Vector3f Camera::ScreenToWorldPoint(const Vector3f& point) const
{
    Vector3f world;
    CameraUnProject(point, GetCameraToWorldMatrix(), GetClipToWorldMatrix(), RectfToRectInt(GetPixelRect()), world);
    return world;
}

// For a pixel rectangle at (400, 0) sized 400 by 600, the point (600, 300) becomes (0.5, 0.5). Z
// passes through unchanged, and an empty rectangle yields 0 instead of infinity.
Vector3f Camera::ScreenToViewportPoint(const Vector3f& point) const
{
    const Rectf r = GetPixelRect();
    return Vector3f((point.x - r.x) * SafeReciprocal(r.width), (point.y - r.y) * SafeReciprocal(r.height), point.z);
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& point) const
{
    return ScreenToViewportPoint(WorldToScreenPoint(point));
}

Ray Camera::ScreenPointToRay(const Vector2f& point) const
{
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    const Matrix4x4f clipToWorld = GetClipToWorldMatrix();
    const RectInt viewport = RectfToRectInt(GetPixelRect());
    Vector3f nearPoint, farPoint;
    Ray ray;
    // The ray runs through the pixel at two depths, the near plane and one unit beyond it. Taking
    // both points from the same matrices works for perspective and orthographic views alike. The
    // origin therefore lies on the near plane, not at the camera's position.
    if (CameraUnProject(Vector3f(point.x, point.y, m_NearClip), cameraToWorld, clipToWorld, viewport, nearPoint) &&
        CameraUnProject(Vector3f(point.x, point.y, m_NearClip + 1.0f), cameraToWorld, clipToWorld, viewport, farPoint))
    {
        const Vector3f direction = farPoint - nearPoint;
        const float length = Magnitude(direction);
        // Two points that coincide give no direction: the fallback ray.
        if (length > 0.0f && std::isfinite(length) && IsFinite(nearPoint))
        {
            ray.origin = nearPoint;
            ray.direction = direction / length;
            return ray;
        }
    }
    const Transform* transform = QueryComponent<Transform>();
    ray.origin = transform ? transform->GetPosition() : Vector3f::zero;
    ray.direction = Vector3f(0.0f, 0.0f, 1.0f);
    return ray;
}

// Measures between the two lower corners of the view at far distance. An implicit orthographic
// camera with size 5 and aspect 2 gives about 20, whatever its far plane is.
float Camera::GetFarPlaneWorldWidth() const
{
    const Rectf r = GetPixelRect();
    const Vector3f left = ScreenToWorldPoint(Vector3f(r.x, r.y, m_FarClip));
    const Vector3f right = ScreenToWorldPoint(Vector3f(r.x + r.width, r.y, m_FarClip));
    return Magnitude(right - left);
}

// Frame -------------------------------------------------------------------------------------

bool Camera::IsValidToRender() const
{
    const Rectf& n = m_NormalizedViewPortRect;
    // The negated comparisons also reject NaN sizes.
    if (!(n.width > 0.00001f) || !(n.height > 0.00001f))
        return false;
    if (n.x >= 1.0f || n.x + n.width <= 0.0f || n.y >= 1.0f || n.y + n.height <= 0.0f)
        return false;
    if (!(m_FarClip > m_NearClip))
        return false;
    if (m_Orthographic)
        return std::fabs(m_OrthographicSize) >= 0.000001f;
    // A perspective projection divides by depth and needs a near plane in front of the camera. The
    // orthographic case has returned already and may have one at 0 or below.
    return m_NearClip > 0.0f && std::fabs(m_FieldOfView) >= 0.000001f;
}

int Camera::GetRenderingPath() const
{
    int path = m_RenderingPath;
    if (path == kRenderPathUsePlayerSettings)
    {
        const PlayerSettings* settings = GetPlayerSettingsPtr();
        path = settings ? settings->GetRenderingPath() : kRenderPathForward;
    }
    // Paths other than forward and deferred are returned as they are. Both of those resolve to
    // forward when the hardware has the shader support, and to vertex lit when it does not, so
    // deferred is never the result.
    if (path != kRenderPathForward && path != kRenderPathDeferred)
        return path;
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.shaderCaps >= 20 && caps.hasFragmentPrograms ? kRenderPathForward : kRenderPathVertexLit;
}

// The culling view may come from another camera, while the visible nodes, the culler and the
// messages belong to this one. With force set, a disabled or inactive camera is culled too.
void Camera::Cull(Camera& parametersCamera, bool force)
{
    // Emptied before the validity test, so a camera that cannot render does not keep the nodes of
    // an earlier frame.
    m_VisibleNodes.resize_uninitialized(0);
    if (!IsValidToRender())
        return;
    RenderNestingScope nesting;
    // Sent before the parameters are computed, so a script can still move or adjust the camera for
    // this cull.
    SendToGameObject(*this, kOnPreCull);
    CullingParameters parameters;
    parametersCamera.CalculateCullingParameters(parameters);
    parameters.useOcclusionCulling = true;
    // Terrains cull themselves here once the terrain scripts exist.
    if ((IsActive() && GetEnabled()) || force)
        GetCuller().Cull(parameters, m_IntermediateRenderers, m_VisibleNodes);
}

void Camera::Render(int renderFlags)
{
    if (!IsValidToRender())
        return;
    RenderNestingScope nesting;
    if (const Transform* transform = QueryComponent<Transform>())
    {
        const Vector3f position = transform->GetPosition();
        const TimeManager* time = GetTimeManagerIfExists();
        // Distance since the last Render times the inverse frame time: 0.5 units at 60 frames per
        // second is a speed of 30. Without a time manager the velocity is zero.
        m_Velocity = (position - m_LastPosition) * (time ? time->GetInvDeltaTime() : 0.0f);
        m_LastPosition = position;
    }
    GetRenderManager().SetCurrentCamera(this);
    RenderDepthTextures();
    SetupRender(renderFlags | kRenderFlagPrepareImageFilters);
    // Image filters are scripts: past each stage that runs them the camera
    // may be gone, and with it everything below.
    if (!DoRender())
        return;
    if (GetEnabled())
        RenderFlaresAndOnRenderObject();
    if (!RenderLoopImageFilters(*m_RenderLoop, ResolveTargetTexture(), false))
        return;
    // The filters are done, so the remaining drawing is for the camera's real target.
    // GetCameraRect then gives the normal pixel rectangle again instead of the size of an
    // intermediate texture.
    m_CurrentTarget = ResolveTargetTexture();
    if (GetEnabled())
        GetService<GUIService>().RenderGUILayer(*this);
    // Intermediate renderers last for one frame. They are released only here, after the drawing
    // that may still refer to them.
    ClearIntermediateRenderers();
}

void Camera::RenderDepthTextures()
{
    // Made once: a keyword's index never changes, and this runs per camera per frame.
    static const int softParticles = ShaderKeyword::Create("SOFTPARTICLES_ON");
    ShaderLang::SetGlobalKeyword(softParticles, false);
}

void Camera::SetupRender(int setupFlags)
{
    GfxDevice& device = GetGfxDevice();
    RenderManager& manager = GetRenderManager();
    RenderTexture* target = ResolveTargetTexture();
    ImageFilters& filters = GetImageFilters();
    const bool opaqueIntermediate = UsesImageFilterTarget();
    if (setupFlags & kRenderFlagPrepareImageFilters)
        filters.Prepare(opaqueIntermediate, m_HDR && m_HDRInUse);
    // Chooses the surface: null stands for the back buffer, otherwise the first temporary of the
    // filters, or the camera's own target if there is none. This must be settled before
    // GetCameraRect is called below, as its answer depends on m_CurrentTarget.
    if (RendersToBackBufferDirectly())
        m_CurrentTarget = nullptr;
    else
        m_CurrentTarget = filters.GetFirstTemporary() ? filters.GetFirstTemporary() : target;
    const RectInt pixelRect = RectfToRectInt(GetPixelRect());
    manager.SetCurrentViewport(pixelRect);
    if (setupFlags & kRenderFlagSetRenderTarget)
    {
        // A copy, because FlipScreenRectIfNeeded changes its argument and the manager works with
        // the unflipped rectangle.
        RectInt viewport = pixelRect;
        if (!m_CurrentTarget)
            RenderTexture::SetActive(nullptr);
        else
        {
            RenderTexture::SetActive(m_CurrentTarget, -1);
            viewport = RectfToRectInt(GetCameraRect());
        }
        FlipScreenRectIfNeeded(device, viewport);
        device.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    }
    device.SetProjectionMatrix(GetProjectionMatrix(), m_Orthographic);
    device.SetViewMatrix(GetWorldToCameraMatrix());
    SetCameraShaderProps();
    m_HDRInUse = IsHDRFormatSupported() && GetAntiAliasing() == 0;
}

// False means the render loop reported that the camera may be gone, so nothing after it touches a
// member. A camera that became invalid to render still exists, which is why that case returns
// true.
bool Camera::DoRender()
{
    if (!IsValidToRender())
        return true;
    SendToGameObject(*this, kOnPreRender);
    GfxDevice& device = GetGfxDevice();
    const RenderTexture* active = device.GetActiveRenderTexture();
    const bool linear = GetCurrentColorSpace() == kLinearColorSpace;
    device.SetSRGBWrite(active ? active->GetSRGBReadWrite() : linear);
    ColorRGBAf color = m_BackGroundColor;
    // The background is stored in gamma space, so linear rendering needs it converted; a channel
    // of 49/255 becomes about 0.031. Alpha is passed on unchanged.
    if (linear)
        color = ColorRGBAf(GammaToLinear(color.r), GammaToLinear(color.g), GammaToLinear(color.b), color.a);
    ClearWithFlags(static_cast<int>(m_ClearFlags), GetCameraRect(), color, GetSkyboxMaterial() != nullptr, 1.0f, 0);
    device.SetSRGBWrite(false);
    if (!DoRenderLoop(*m_RenderLoop, GetRenderingPath(), m_VisibleNodes))
        return false;
    device.SetNormalizationBackface(kNormalizationDisabled, false);
    SendToGameObject(*this, kOnPostRender);
    return true;
}

Orvex::Material* Camera::GetSkyboxMaterial() const
{
    const RenderSettings* settings = GetRenderSettingsPtr();
    return settings ? settings->GetSkyboxMaterial() : nullptr;
}

// Draws under the same two conditions that make ClearWithFlags skip the colour buffer. The two
// must stay in step, or old colours would show where no sky is drawn.
void Camera::RenderSkybox()
{
    if (m_ClearFlags != kClearSkybox)
        return;
    if (Orvex::Material* material = GetSkyboxMaterial())
        DrawSkybox(material, *this);
}

void Camera::RenderFlaresAndOnRenderObject()
{
    if (const FlareLayer* layer = QueryComponent<FlareLayer>(); layer && layer->GetEnabled())
        GetFlareManager().RenderFlares();
    GetRenderManager().InvokeOnRenderObjectCallbacks();
}

// Image filters --------------------------------------------------------------------------

ImageFilters& Camera::GetImageFilters()
{
    // The scope operator picks the free function, as the member of the same name would hide it.
    // The filters belong to the render loop and so share its lifetime.
    return ::GetImageFilters(*m_RenderLoop);
}

void Camera::AddImageFilter(const ImageFilter& filter)
{
    GetImageFilters().AddImageFilter(filter);
}

void Camera::RemoveImageFilter(const ImageFilter& filter)
{
    GetImageFilters().RemoveImageFilter(filter);
}

// Multisampling takes precedence: with more than one sample the answer is false even if opaque
// filters are present.
bool Camera::UsesImageFilterTarget() const
{
    if (GetGraphicsCaps().hasMultiSample && GetAntiAliasing() > 1)
        return false;
    return ::GetImageFilters(*m_RenderLoop).HasOpaqueFilters();
}

bool Camera::RendersToBackBufferDirectly() const
{
    if (UsesImageFilterTarget() || ResolveTargetTexture())
        return false;
    // Without filters or a target texture, the camera draws straight to the back buffer if it is
    // multisampled. It also does so if it keeps the colours already there, which a fresh
    // intermediate texture would not contain.
    return (GetGraphicsCaps().hasMultiSample && GetAntiAliasing() > 1) || m_ClearFlags == kClearDepthOnly ||
           m_ClearFlags == kClearNothing;
}

void Camera::ClearWithFlags(int clearFlags, const Rectf& rect, const ColorRGBAf& color, bool skyboxWillBeDrawn,
                            float depth, int stencil)
{
    if (clearFlags == kClearNothing)
        return;
    // A sky that will be drawn covers every pixel, so clearing colour as well would be wasted
    // work. Without a skybox material the colour is cleared too, and the background colour shows
    // instead.
    const bool depthOnly = clearFlags == kClearDepthOnly || (clearFlags == kClearSkybox && skyboxWillBeDrawn);
    const int mask = depthOnly ? (kGfxClearDepth | kGfxClearStencil) : kGfxClearAll;
    GfxDevice& device = GetGfxDevice();
    RectInt scissor = RectfToRectInt(rect);
    FlipScreenRectIfNeeded(device, scissor);
    // The scissor confines the clear to this camera's rectangle, so other cameras' parts of the
    // same target survive. It is switched off again below so that it does not clip the drawing
    // that follows.
    device.SetScissorRect(scissor.x, scissor.y, scissor.width, scissor.height);
    const uint64_t start = GetGfxHostTime();
    device.Clear(mask, color, depth, stencil);
    device.GetFrameStats().clearTime += GetGfxHostTime() - start;
    device.DisableScissor();
}

void Camera::SetCameraShaderProps()
{
    GfxDevice& device = GetGfxDevice();
    BuiltinShaderParams& params = device.GetBuiltinParamValues();
    const Transform* transform = QueryComponent<Transform>();
    const Vector3f position = transform ? transform->GetPosition() : Vector3f::zero;
    params.SetVectorParam(kShaderVecWorldSpaceCameraPos, Vector4f(position.x, position.y, position.z, 0.0f));
    if (transform)
    {
        params.SetMatrixParam(kShaderStoredMatWorldToCamera, transform->GetRigidWorldToLocalMatrix());
        params.SetMatrixParam(kShaderStoredMatCameraToWorld, transform->GetRigidLocalToWorldMatrix());
    }

    const TimeManager* time = GetTimeManagerIfExists();
    const float t = time ? static_cast<float>(time->GetCurTime()) : 0.0f;
    // The same clock at several speeds: at 40 seconds the vector is (2, 40, 80, 120).
    params.SetVectorParam(kShaderVecTime, Vector4f(t / 20.0f, t, t * 2.0f, t * 3.0f));
    params.SetVectorParam(kShaderVecSinTime,
                          Vector4f(std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t)));
    params.SetVectorParam(kShaderVecCosTime,
                          Vector4f(std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t)));
    // Wrapped at pi in double precision, so the values stay small however long the program runs.
    params.SetVectorParam(kShaderVecPiTime,
                          Vector4f(static_cast<float>(std::fmod(t, kPi)), static_cast<float>(std::fmod(2.0 * t, kPi)),
                                   static_cast<float>(std::fmod(3.0 * t, kPi)),
                                   static_cast<float>(std::fmod(4.0 * t, kPi))));

    const float nearPlane = GetProjectionNear();
    const float farPlane = GetProjectionFar();
    params.SetVectorParam(kShaderVecProjectionParams, Vector4f(device.GetInvertProjectionMatrix() ? -1.0f : 1.0f,
                                                               nearPlane, farPlane, SafeReciprocal(farPlane)));
    const Rectf pixelRect = GetPixelRect();
    // The last two components hold one plus the size of a pixel: 800 by 600 gives about 1.00125
    // and 1.00167.
    params.SetVectorParam(kShaderVecScreenParams,
                          Vector4f(pixelRect.width, pixelRect.height, 1.0f + SafeReciprocal(pixelRect.width),
                                   1.0f + SafeReciprocal(pixelRect.height)));

    // An orthographic camera may have its near plane at 0: the ratio is
    // left out rather than handed to shaders as infinity.
    const float ratio = nearPlane != 0.0f ? farPlane / nearPlane : 0.0f;
    Vector4f zBuffer;
    if (std::isfinite(ratio) && ratio != 0.0f && farPlane != 0.0f)
    {
        const double r = ratio;
        // Factors for turning a depth buffer value d into distance. With near 1 and far 100 they
        // are (-99, 100, -0.99, 1), so x * d + y runs from 100 at d = 0 to 1 at d = 1, and its
        // reciprocal is the depth as a fraction of the far distance.
        zBuffer = Vector4f(static_cast<float>(1.0 - r), ratio, static_cast<float>((1.0 - r) / farPlane),
                           static_cast<float>(r / farPlane));
    }
    params.SetVectorParam(kShaderVecZBufferParams, zBuffer);

    // Middle grey in the working colour space: 0.5 in gamma space, about 0.214 in linear space.
    const float grey = GetCurrentColorSpace() == kLinearColorSpace ? GammaToLinear(0.5f) : 0.5f;
    params.SetVectorParam(kShaderVecColorSpaceGrey, Vector4f(grey, grey, grey, 0.5f));
}
