/*
 * Gathers halos from Halo components and draws them for the current camera as one triangle strip
 * in view space. A component gets a handle in AddToManager, and SendValues copies its position,
 * colour, size and layer into the record behind that handle. RenderHalos moves each centre into
 * view space, skips halos that are too near or on a layer the camera does not show, writes the
 * rest into a dynamic vertex chunk and draws them in one call. Handles start at 1, so 0 marks a
 * component without a record.
 */
#include "Runtime/Camera/HaloManager.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

ORVEX_IMPLEMENT_OBJECT(HaloManager)
ORVEX_IMPLEMENT_OBJECT(Halo)
ORVEX_IMPLEMENT_OBJECT(HaloLayer)

namespace
{
// One opening peak, nine pairs of peak and rim point, and two closing peaks: 1 + 18 + 2 = 21. The
// vertex chunk is sized by this, so WriteHalo must write exactly as many.
constexpr int kVerticesPerHalo = 21;
constexpr int kTrianglesPerHalo = 19;
constexpr int kTriangleStripMode = 1;
constexpr int kHaloFieldFlags = 0x800;

PPtr<Orvex::Material> s_HaloMaterial;

// Scales the colour from 0 at depth -size to full at -2 x size.
ColorRGBA32 FadedColor(ColorRGBA32 color, float z, float size)
{
    // Also catches size 0: RenderHalos lets through only depths up to -size, so the division below
    // never sees a zero size.
    if (z <= -2.0f * size)
        return color;
    // At depth -1.5 x size this is 382.5 - 255 + 0.5 = 128, which turns a channel of 200 into 200
    // * 128 / 256 = 100.
    float f = z * -255.0f / size - 255.0f + 0.5f;
    if (f < 0.0f)
        f -= 0.99999994f;
    const int fade = static_cast<int>(f);
    const auto scale = [fade](uint8_t value) { return static_cast<uint8_t>(value * fade / 256); };
    return ColorRGBA32(scale(color.r), scale(color.g), scale(color.b), scale(color.a));
}

// The strip of one halo: a peak towards the camera and eight rim points,
// its ends doubled so that consecutive halos join through degenerate triangles.
EffectVertex* WriteHalo(EffectVertex* out, const Vector3f& p, float s, ColorRGBA32 color)
{
    const EffectVertex peak{Vector3f(p.x, p.y, p.z + 0.333f * s), color, Vector2f(0.5f, 0.5f)};
    // The ninth entry repeats the first, which closes the ring.
    const EffectVertex rim[9] = {
        {Vector3f(p.x - s, p.y, p.z), color, Vector2f(0.0f, 0.5f)},
        {Vector3f(p.x - s, p.y - s, p.z), color, Vector2f(0.0f, 0.0f)},
        {Vector3f(p.x, p.y - s, p.z), color, Vector2f(0.5f, 0.0f)},
        {Vector3f(p.x + s, p.y - s, p.z), color, Vector2f(1.0f, 0.0f)},
        {Vector3f(p.x + s, p.y, p.z), color, Vector2f(1.0f, 0.5f)},
        {Vector3f(p.x + s, p.y + s, p.z), color, Vector2f(1.0f, 1.0f)},
        {Vector3f(p.x, p.y + s, p.z), color, Vector2f(0.5f, 1.0f)},
        {Vector3f(p.x - s, p.y + s, p.z), color, Vector2f(0.0f, 1.0f)},
        {Vector3f(p.x - s, p.y, p.z), color, Vector2f(0.0f, 0.5f)},
    };
    *out++ = peak;
    // Repeating the peak before each rim point makes the strip act as a fan: rim, peak, next rim
    // is a real triangle, while peak, rim, peak has no area.
    for (const EffectVertex& r : rim)
    {
        *out++ = peak;
        *out++ = r;
    }
    *out++ = peak;
    *out++ = peak;
    return out;
}
} // namespace

HaloManager::HaloManager(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode)
{
}

// The render manager was given this object's address and must not keep it.
HaloManager::~HaloManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCameraRenderable(this);
}

void HaloManager::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    // A repeated load must not register twice. Without a render manager the flag stays false, so a
    // later load tries again.
    if (!m_Registered)
    {
        if (RenderManager* manager = GetRenderManagerPtr())
        {
            manager->AddCameraRenderable(this, kHaloQueue);
            m_Registered = true;
        }
    }
    // The material comes with the first halo drawn: a level without halos
    // need not have the built-in shader.
}

Orvex::Material* GetHaloMaterial()
{
    return GetInternalEffectMaterial(s_HaloMaterial, "Internal-Halo.shader");
}

HaloManager* GetHaloManager()
{
    GameManager* manager = GetGlobalManagerIfExists(kHaloManager);
    return manager && manager->IsDerivedFrom(HaloManager::kClassID) ? static_cast<HaloManager*>(manager) : nullptr;
}

HaloRecord* HaloManager::Find(int handle)
{
    auto it = std::find_if(m_Halos.begin(), m_Halos.end(), [handle](const HaloRecord& h) { return h.handle == handle; });
    return it == m_Halos.end() ? nullptr : &*it;
}

int HaloManager::AddHalo()
{
    HaloRecord record;
    // Records stay in ascending handle order, so the last one holds the highest handle and one
    // more is unique among live halos. After 1, 2, 3 lose 2, the next is 4.
    record.handle = m_Halos.empty() ? 1 : m_Halos.back().handle + 1;
    m_Halos.push_back(record);
    return record.handle;
}

void HaloManager::UpdateHalo(int handle, const Vector3f& position, ColorRGBA32 color, float size, uint32_t layerMask)
{
    if (HaloRecord* record = Find(handle))
    {
        record->position = position;
        record->color = color;
        record->size = size;
        record->layerMask = layerMask;
    }
}

void HaloManager::DeleteHalo(int handle)
{
    // Erasing keeps the remaining order, which AddHalo relies on; an unknown handle removes
    // nothing.
    std::erase_if(m_Halos, [handle](const HaloRecord& h) { return h.handle == handle; });
}

void HaloManager::RenderHalos()
{
    if (m_Halos.empty())
        return;
    Orvex::Material* material = GetHaloMaterial();
    const RenderManager* renderManager = GetRenderManagerPtr();
    Camera* camera = renderManager ? renderManager->GetCurrentCamera() : nullptr;
    if (!material || !camera)
        return;
    const size_t count = std::min(m_Halos.size(), static_cast<size_t>(kMaxHalosPerCamera));
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertexMemory = nullptr;
    void* indexMemory = nullptr;
    if (!vbo.GetChunk(kEffectVertexChannels, static_cast<uint32_t>(count * kVerticesPerHalo), 0, kTriangleStripMode,
                      &vertexMemory, &indexMemory))
        return;
    const uint32_t cullingMask = camera->GetCullingMask();
    const Matrix4x4f& view = camera->GetWorldToCameraMatrix();
    auto* out = static_cast<EffectVertex*>(vertexMemory);
    int drawn = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const HaloRecord& halo = m_Halos[i];
        const Vector3f p = view.MultiplyPoint3(halo.position);
        const float s = halo.size;
        // A halo of size 5 is dropped once its centre is less than 5 in front of the camera.
        // FadedColor reaches zero at that same depth, so it does not pop out.
        if (p.z > -s || (halo.layerMask & cullingMask) == 0)
            continue;
        out = WriteHalo(out, p, s, FadedColor(halo.color, p.z, s));
        ++drawn;
    }
    // Comes before the early return so that the chunk is given back even when every halo was
    // skipped.
    vbo.ReleaseChunk(static_cast<uint32_t>(drawn * kVerticesPerHalo), 0);
    if (drawn == 0)
        return;
    Texture* falloff = nullptr;
    if (const RenderSettings* settings = GetRenderSettingsPtr())
        falloff = settings->GetHaloTexture();
    if (!falloff)
        falloff = GetHaloFalloffTexture();
    static const FastPropertyName kFalloff("_HaloFalloff");
    material->SetTexture(kFalloff, falloff);

    // WriteHalo's vertices are already in view space, so the device must not apply the view matrix
    // again.
    SavedDeviceMatrices saved(device, false);
    device.SetViewMatrix(Matrix4x4f::identity);
    if (const ShaderLang::ChannelAssigns* channels = material->SetPass(0))
        vbo.DrawChunk(*channels, drawn * kTrianglesPerHalo);
}

// Halo component ---------------------------------------------------------------------------

template <class TransferFunction>
void Halo::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Color, "m_Color", kHaloFieldFlags);
    transfer.Transfer(m_Size, "m_Size", kHaloFieldFlags);
}

void Halo::ResetDefaults()
{
    Super::ResetDefaults();
    m_Color = ColorRGBA32(128, 128, 128, 255);
    m_Size = 5.0f;
}

// Without a manager or a transform the record keeps its previous values. UpdateHalo ignores a
// handle it does not find, such as 0.
void Halo::SendValues()
{
    HaloManager* manager = GetHaloManager();
    const Transform* transform = QueryComponent<Transform>();
    if (!manager || !transform)
        return;
    manager->UpdateHalo(m_Handle, transform->GetPosition(), m_Color, m_Size, LayerBit(GetGameObject().GetLayer()));
}

void Halo::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    if (!(mode & 1) && m_Handle != 0)
        SendValues();
}

void Halo::AddToManager()
{
    HaloManager* manager = GetHaloManager();
    if (!manager)
        return;
    // The handle must be stored first because SendValues reads it. Each call makes a new record,
    // so RemoveFromManager belongs between two calls.
    m_Handle = manager->AddHalo();
    SendValues();
}

void Halo::RemoveFromManager()
{
    if (HaloManager* manager = GetHaloManager())
        manager->DeleteHalo(m_Handle);
    // Cleared even when the manager is already gone, so that a later load sends nothing.
    m_Handle = 0;
}
