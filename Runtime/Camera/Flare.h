#pragma once
// Lens flares: sprites drawn in view space along the line from a bright
// point's screen position to the screen centre, faded in and out by an
// occlusion ray. A Flare asset holds the sprites (one texture, its layout of
// images, the element list); the engine-wide flare manager keeps one record
// per source (lens flare components, lights with a flare) and, per camera
// with a flare layer, one visibility per record.
//
// Main thread only.

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "math/Color.h"
#include "math/Vector3.h"

class Camera;
class Texture;

struct FlareElement
{
    ORVEX_DECLARE_SERIALIZE(FlareElement)
    unsigned m_ImageIndex = 0;
    // 0 at the source, 1 at the screen centre.
    float m_Position = 0.0f;
    float m_Size = 0.5f;
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 0.0f};
    bool m_UseLightColor = true;
    bool m_Rotate = false;
    bool m_Zoom = true;
    bool m_Fade = true;
};

class Flare : public NamedObject
{
    ORVEX_DECLARE_OBJECT(Flare, NamedObject, 121)
public:
    Flare(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void ResetDefaults() override;
    void OnAfterLoad(int mode) override;

    // The elements at view position P with brightness B and the source's colour.
    void DrawFlare(const Vector3f& viewPosition, float brightness, const ColorRGBAf& sourceColor);

    Texture* GetTexture() const;
    void SetTexture(Texture* texture);
    int GetTextureLayout() const { return m_TextureLayout; }
    void SetTextureLayout(int layout) { m_TextureLayout = layout; }
    std::vector<FlareElement>& GetElements() { return m_Elements; }
    void SetUseFog(bool fog) { m_UseFog = fog; }

private:
    PPtr<Texture> m_FlareTexture;
    int m_TextureLayout = 0;
    std::vector<FlareElement> m_Elements;
    bool m_UseFog = true;
    // Half a texel, set at the first draw (-1 until then).
    float m_HalfTexelX = -1.0f;
    float m_HalfTexelY = -1.0f;
};

// The image rectangle of layout L and image index i, insets tx, ty.
struct FlareImageRect
{
    float u0, u1, v0, v1;
};
FlareImageRect GetFlareImageRect(int layout, unsigned imageIndex, float tx, float ty);

// Up by the step towards a visible target, down by half of it towards a
// hidden one, within 0 to 1.
float StepFlareVisibility(float visibility, float target, float step);

struct FlareRecord
{
    ColorRGBAf color;
    // World position, or world direction for a directional source.
    Vector3f position{0.0f, 0.0f, 0.0f};
    PPtr<Flare> flare;
    uint32_t layerMask = 0xffffffffu;
    uint32_t ignoreLayers = 0xffffffffu;
    float brightness = 0.0f;
    bool directional = false;
    bool used = true;
};

class FlareManager
{
public:
    // Reuses the first unused record.
    int AddFlare();
    // A handle outside the record list (such as -1) is ignored.
    void UpdateFlare(int handle, Flare* flare, const Vector3f& position, bool directional, float brightness,
                     const ColorRGBAf& color, uint32_t layerMask, uint32_t ignoreLayers);
    void RemoveFlare(int handle);
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    // Visibilities, then the flares, for the render manager's current camera.
    void RenderFlares();

    const std::vector<FlareRecord>& GetRecords() const { return m_Records; }
    // Null for a camera without a flare layer.
    const std::vector<float>* GetVisibilities(const Camera& camera) const;

private:
    void UpdateVisibilities(Camera& camera, std::vector<float>& visibilities);

    std::map<const Camera*, std::vector<float>> m_Visibilities;
    std::vector<FlareRecord> m_Records;
};

// Made by the first call and kept for the run.
FlareManager& GetFlareManager();
