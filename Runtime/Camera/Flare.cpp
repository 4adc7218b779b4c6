/*
 * Keeps one record per flare source, steps how visible that source is to each camera, and draws
 * the visible ones as textured quads. A source takes a record with AddFlare, fills it through
 * UpdateFlare and gives it up with RemoveFlare; RenderFlares draws only for a camera that went
 * through AddCamera. It steps the fades first, then passes each visible source to its Flare asset
 * as a view-space position and a brightness. Entry i of a camera's visibility list belongs to
 * record i, so both lists grow together.
 */
#include "Runtime/Camera/Flare.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "math/Ray.h"

ORVEX_IMPLEMENT_OBJECT(Flare)

namespace
{
constexpr int kFlareFieldFlags = 0x800;
constexpr int kFlareQuadMode = 2;
constexpr float kDirectionalRayLength = 10000.0f;

PPtr<Orvex::Material> s_FlareMaterial;

Orvex::Material* GetFlareMaterial()
{
    return GetInternalEffectMaterial(s_FlareMaterial, "Internal-Flare.shader");
}

uint8_t FlareColorByte(float value)
{
    // The clamp comes first because converting a float outside the byte range is undefined. Adding
    // 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// No physics, no hit.
bool RayHits(const Ray& ray, float distance, uint32_t layerMask)
{
    GameManager* physics = GetGlobalManagerIfExists(kPhysicsManager);
    return physics && physics->RaycastHook(ray, distance, static_cast<int>(layerMask));
}
} // namespace

template <class TransferFunction>
void FlareElement::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_ImageIndex, "m_ImageIndex", kFlareFieldFlags);
    transfer.Transfer(m_Position, "m_Position", kFlareFieldFlags);
    transfer.Transfer(m_Size, "m_Size", kFlareFieldFlags);
    transfer.Transfer(m_Color, "m_Color", kFlareFieldFlags);
    transfer.Transfer(m_UseLightColor, "m_UseLightColor");
    transfer.Transfer(m_Rotate, "m_Rotate");
    transfer.Transfer(m_Zoom, "m_Zoom");
    transfer.Transfer(m_Fade, "m_Fade");
}

template <class TransferFunction>
void Flare::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_FlareTexture, "m_FlareTexture", kFlareFieldFlags);
    transfer.Transfer(m_TextureLayout, "m_TextureLayout", kFlareFieldFlags);
    transfer.Transfer(m_Elements, "m_Elements", kFlareFieldFlags);
    transfer.Transfer(m_UseFog, "m_UseFog");
}

void Flare::ResetDefaults()
{
    Super::ResetDefaults();
    m_Elements.assign(1, FlareElement());
    m_TextureLayout = 0;
    m_UseFog = true;
}

void Flare::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    // Back to the unset mark, so the next draw measures the texture this load brought in.
    m_HalfTexelX = m_HalfTexelY = -1.0f;
}

Texture* Flare::GetTexture() const
{
    return m_FlareTexture;
}

void Flare::SetTexture(Texture* texture)
{
    m_FlareTexture = texture;
}

// Here v runs opposite to the texture coordinate, which DrawFlare writes as 1 - v. The insets keep
// filtering from picking up a neighbouring image.
FlareImageRect GetFlareImageRect(int layout, unsigned i, float tx, float ty)
{
    if (layout == 0)
    {
        if (i == 0)
            return {tx, 1.0f - tx, ty, 0.5f - ty};
        // After image 0, cells are half as wide as the texture and a quarter as high, two to a
        // row. Image 4 has c = 1 and r = 1: u 0.5 to 1, v 0.75 to 1, before insets.
        const float c = static_cast<float>((i - 1) & 1u), r = static_cast<float>((i - 1) >> 1);
        return {c * 0.5f + tx, (c + 1.0f) * 0.5f - tx, 0.5f + r * 0.25f + ty, 0.5f + (r + 1.0f) * 0.25f - ty};
    }
    if (layout == 1)
    {
        if (i == 0)
            return {0.0f, 1.0f - tx, 0.0f, 0.5f - ty};
        if (i == 1)
            return {0.0f, 0.5f - tx, 0.5f, 0.75f - ty};
        if (i == 2)
            return {0.0f, 0.5f - tx, 0.75f, 1.0f - ty};
        // From image 3 on, cells are a quarter wide and an eighth high: image 6 covers u 0.75 to 1
        // and v 0.625 to 0.75.
        const float c = static_cast<float>((i - 3) & 1u), r = static_cast<float>((i - 3) >> 1);
        return {0.5f + c * 0.25f + tx, 0.5f + (c + 1.0f) * 0.25f - tx, 0.5f + r * 0.125f + ty,
                0.5f + (r + 1.0f) * 0.125f - ty};
    }
    // A negative layout has no grid; it draws as one image.
    const unsigned n = layout >= 2 ? static_cast<unsigned>(layout - 1) : 1u;
    // Layout 4 is a 3 by 3 grid: image 5 has c = 2 and r = 1, so u spans 2/3 to 1 and v 1/3 to
    // 2/3.
    const float fn = static_cast<float>(n);
    const float c = static_cast<float>(i % n), r = static_cast<float>(i / n);
    return {c / fn + tx, (c + 1.0f) / fn - tx, r / fn + ty, (r + 1.0f) / fn - ty};
}

void Flare::DrawFlare(const Vector3f& P, float brightness, const ColorRGBAf& sourceColor)
{
    Texture* texture = m_FlareTexture;
    if (m_HalfTexelX == -1.0f)
    {
        m_HalfTexelX = texture ? texture->GetTexelSizeX() * 0.5f : 0.0f;
        m_HalfTexelY = texture ? texture->GetTexelSizeY() * 0.5f : 0.0f;
    }
    Vector2f d(1.0f, 0.0f);
    const float lengthSquared = P.x * P.x + P.y * P.y;
    // At the screen centre there is no direction to normalise, so d stays (1, 0) and the division
    // by zero is avoided. Elsewhere (3, 4) gives (0.6, 0.8).
    if (lengthSquared > 0.00001f)
    {
        const float length = std::sqrt(lengthSquared);
        d = Vector2f(P.x / length, P.y / length);
    }
    float B = brightness;
    if (m_UseFog)
    {
        if (const RenderSettings* settings = GetRenderSettingsPtr())
            B *= 1.0f - settings->CalcFogFactor(P.z);
    }
    if (m_Elements.empty())
        return;
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertexMemory = nullptr;
    void* indexMemory = nullptr;
    const auto vertexCount = static_cast<uint32_t>(m_Elements.size() * 4);
    if (!vbo.GetChunk(kEffectVertexChannels, vertexCount, 0, kFlareQuadMode, &vertexMemory, &indexMemory))
        return;
    auto* out = static_cast<EffectVertex*>(vertexMemory);
    for (const FlareElement& element : m_Elements)
    {
        const FlareImageRect rect = GetFlareImageRect(m_TextureLayout, element.m_ImageIndex, m_HalfTexelX, m_HalfTexelY);
        // Growing with depth cancels the perspective shrink, so an element keeps its screen size
        // at any distance. In front of the camera P.z is negative and so is s, which is why the
        // corner at M.x - a is the right-hand one and takes u1.
        float s = element.m_Size * P.z * 0.01f;
        if (element.m_Zoom)
            s *= B;
        // 1.4 is roughly the square root of 2, so turning a quad does not resize it: with d = (1,
        // 0) its corners lie 1.4 x s from the centre along the axes.
        const float a = element.m_Rotate ? 1.4f * s * d.x : s;
        const float b = element.m_Rotate ? 1.4f * s * d.y : s;
        // Slides from P towards the view axis at the same depth; 0.5 lands halfway, and values
        // above 1 cross to the other side.
        const Vector3f M = P + element.m_Position * (Vector3f(0.0f, 0.0f, P.z) - P);
        ColorRGBAf c = element.m_Color;
        // m_Fade counts only together with m_UseLightColor; an element with its own colour is
        // always scaled by B.
        if (element.m_UseLightColor)
        {
            c = ColorRGBAf(c.r * sourceColor.r, c.g * sourceColor.g, c.b * sourceColor.b, c.a * sourceColor.a);
            if (element.m_Fade)
                c = ColorRGBAf(c.r * B, c.g * B, c.b * B, c.a * B);
        }
        else
            c = ColorRGBAf(c.r * B, c.g * B, c.b * B, c.a * B);
        const ColorRGBA32 color(FlareColorByte(c.r), FlareColorByte(c.g), FlareColorByte(c.b), FlareColorByte(c.a));
        *out++ = {Vector3f(M.x - a, M.y - b, M.z), color, Vector2f(rect.u1, 1.0f - rect.v0)};
        *out++ = {Vector3f(M.x + b, M.y - a, M.z), color, Vector2f(rect.u0, 1.0f - rect.v0)};
        *out++ = {Vector3f(M.x + a, M.y + b, M.z), color, Vector2f(rect.u0, 1.0f - rect.v1)};
        *out++ = {Vector3f(M.x - b, M.y + a, M.z), color, Vector2f(rect.u1, 1.0f - rect.v1)};
    }
    vbo.ReleaseChunk(vertexCount, 0);
    Orvex::Material* material = GetFlareMaterial();
    if (const ShaderLang::ChannelAssigns* channels = material ? material->SetPass(0) : nullptr)
        vbo.DrawChunk(*channels, static_cast<int>(m_Elements.size() * 2));
}

// Manager ------------------------------------------------------------------------------------

FlareManager& GetFlareManager()
{
    static FlareManager* s_Manager = [] {
        GetFlareMaterial();
        return new FlareManager();
    }();
    return *s_Manager;
}

int FlareManager::AddFlare()
{
    // A freed record is reused in place, so the handles of other sources stay valid. Its
    // visibility restarts at 0 for every camera, or the new source would inherit the old one's
    // fade.
    for (size_t i = 0; i < m_Records.size(); ++i)
    {
        if (!m_Records[i].used)
        {
            m_Records[i].used = true;
            for (auto& [camera, visibilities] : m_Visibilities)
                visibilities[i] = 0.0f;
            return static_cast<int>(i);
        }
    }
    // A fresh record ignores every layer, so UpdateVisibilities passes over it until UpdateFlare
    // supplies other masks.
    m_Records.push_back(FlareRecord());
    for (auto& [camera, visibilities] : m_Visibilities)
        visibilities.push_back(0.0f);
    return static_cast<int>(m_Records.size() - 1);
}

void FlareManager::UpdateFlare(int handle, Flare* flare, const Vector3f& position, bool directional,
                               float brightness, const ColorRGBAf& color, uint32_t layerMask, uint32_t ignoreLayers)
{
    if (handle < 0 || handle >= static_cast<int>(m_Records.size()))
        return;
    FlareRecord& record = m_Records[handle];
    record.flare = flare;
    record.position = position;
    record.directional = directional;
    record.brightness = brightness;
    record.color = color;
    record.layerMask = layerMask;
    record.ignoreLayers = ignoreLayers;
}

// Only marks the record: erasing it would shift the later ones and break their handles, which are
// indices.
void FlareManager::RemoveFlare(int handle)
{
    if (handle >= 0 && handle < static_cast<int>(m_Records.size()))
        m_Records[handle].used = false;
}

void FlareManager::AddCamera(Camera& camera)
{
    m_Visibilities[&camera].assign(m_Records.size(), 0.0f);
}

void FlareManager::RemoveCamera(Camera& camera)
{
    m_Visibilities.erase(&camera);
}

const std::vector<float>* FlareManager::GetVisibilities(const Camera& camera) const
{
    auto it = m_Visibilities.find(&camera);
    return it == m_Visibilities.end() ? nullptr : &it->second;
}

float StepFlareVisibility(float v, float target, float step)
{
    // Both directions clamp to the ends of the range and not to the target, which works because
    // UpdateVisibilities passes only 0 or 1. With a step of 0.06, 0.5 rises to 0.56 or falls to
    // 0.47.
    if (target > v)
        return std::min(v + step, 1.0f);
    if (target < v)
        return std::max(v - step / 2.0f, 0.0f);
    return v;
}

void FlareManager::UpdateVisibilities(Camera& camera, std::vector<float>& visibilities)
{
    const TimeManager* time = GetTimeManagerIfExists();
    // In play a flare takes about a third of a second to appear and twice that to vanish.
    // Otherwise a step of 3 finishes either fade in one call, since even its half exceeds the
    // whole range.
    const float step = IsInPlayMode() && time ? 3.0f * time->GetDeltaTime() : 3.0f;
    const Transform* transform = camera.QueryComponent<Transform>();
    const Vector3f cameraPosition = transform ? transform->GetPosition() : Vector3f::zero;
    for (size_t i = 0; i < m_Records.size() && i < visibilities.size(); ++i)
    {
        const FlareRecord& record = m_Records[i];
        // A source whose layers are all ignored keeps its last visibility: mask 4 with ignore 4
        // leaves 4 & ~4 = 0.
        if (!record.used || (record.layerMask & ~record.ignoreLayers) == 0)
            continue;
        const Vector3f point = record.directional ? cameraPosition + record.position : record.position;
        const Vector3f viewport = camera.WorldToViewportPoint(point);
        float target = 1.0f;
        // Negated range checks make a NaN coordinate count as outside. The far plane matters only
        // for a source with a real position.
        if ((!record.directional && !(viewport.z < camera.GetFar())) || !(viewport.x > 0.0f && viewport.x < 1.0f) ||
            !(viewport.y > 0.0f && viewport.y < 1.0f))
            target = 0.0f;
        else
        {
            Ray ray;
            ray.origin = cameraPosition;
            float distance = kDirectionalRayLength;
            // A directional record stores the way the light travels, so the ray goes the opposite
            // way, towards the source.
            if (record.directional)
                ray.direction = -record.position;
            else
            {
                // The ray ends at the source, so geometry behind it cannot hide it. A source
                // exactly at the camera gets a fixed direction to avoid dividing by zero.
                const Vector3f toPoint = record.position - cameraPosition;
                distance = Magnitude(toPoint);
                ray.direction = distance > 0.0f ? toPoint / distance : Vector3f::zAxis;
            }
            if (RayHits(ray, distance, ~record.ignoreLayers))
                target = 0.0f;
        }
        visibilities[i] = StepFlareVisibility(visibilities[i], target, step);
    }
}

void FlareManager::RenderFlares()
{
    RenderManager* renderManager = GetRenderManagerPtr();
    Camera* camera = renderManager ? renderManager->GetCurrentCamera() : nullptr;
    if (!camera)
        return;
    auto it = m_Visibilities.find(camera);
    if (it == m_Visibilities.end())
        return;
    std::vector<float>& visibilities = it->second;
    // Fades advance before the material is checked, so they keep their timing even when nothing
    // can be drawn.
    UpdateVisibilities(*camera, visibilities);

    Orvex::Material* material = GetFlareMaterial();
    if (!material || !material->GetShader())
        return;
    GfxDevice& device = GetGfxDevice();
    SavedDeviceMatrices saved(device, false);
    // DrawFlare writes view-space vertices, so the view transform must not be applied a second
    // time.
    device.SetViewMatrix(Matrix4x4f::identity);
    const Matrix4x4f& worldToCamera = camera->GetWorldToCameraMatrix();
    static const FastPropertyName kFlareTexture("_FlareTexture");
    Texture* previous = nullptr;
    for (size_t i = 0; i < m_Records.size() && i < visibilities.size(); ++i)
    {
        const FlareRecord& record = m_Records[i];
        Flare* flare = record.flare;
        if (!record.used || !(visibilities[i] > 0.0f) || !flare)
            continue;
        // A directional source has no position, so its flare is put twice the near distance away,
        // against the light: near 0.3 and direction (0, 0, -1) give (0, 0, 0.6). It is then
        // rotated into view space without the camera's translation.
        const Vector3f P = record.directional
                               ? worldToCamera.MultiplyVector3(record.position * (-2.0f * camera->GetNear()))
                               : worldToCamera.MultiplyPoint3(record.position);
        Texture* texture = flare->GetTexture();
        if (!texture)
            continue;
        if (texture != previous)
        {
            material->SetTexture(kFlareTexture, texture);
            previous = texture;
        }
        flare->DrawFlare(P, visibilities[i] * record.brightness, record.color);
    }
}
