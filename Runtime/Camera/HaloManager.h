#pragma once
// Halos: soft discs facing the camera around points in the scene (lights
// that draw a halo, Halo components). The level's halo manager (slot 20)
// keeps one flat list of records and draws all of them for a camera as one
// triangle strip from the dynamic buffer, as the camera renderable of
// queue 3000.
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GfxDevice/VertexBufferData.h"
#include "math/Color.h"
#include "math/Vector2.h"
#include "math/Vector3.h"

namespace Orvex
{
class Material;
}

// The vertices halos and lens flares write into the dynamic buffer.
struct EffectVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};
static_assert(sizeof(EffectVertex) == 24, "position, colour, one texture coordinate");
constexpr uint32_t kEffectVertexChannels =
    kShaderChannelMaskVertex | kShaderChannelMaskColor | kShaderChannelMaskTexCoord0;

struct HaloRecord
{
    Vector3f position{0.0f, 0.0f, 0.0f};
    ColorRGBA32 color{0, 0, 0, 255};
    // Half the side of the drawn square, in world units.
    float size = 1.0f;
    int32_t handle = 0;
    uint32_t layerMask = 1;
};

// One strip of 21 vertices per halo must stay addressable with 16 bits.
constexpr int kMaxHalosPerCamera = 3120;
constexpr int kHaloQueue = 3000;

class HaloManager : public LevelGameManager, private Renderable
{
    ORVEX_DECLARE_OBJECT(HaloManager, LevelGameManager, 127)
public:
    HaloManager(MemoryLabel label, ObjectCreationMode mode);
    ~HaloManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    void OnAfterLoad(int mode) override;

    // Never 0: 1 for an empty list, else the last record's handle plus one.
    int AddHalo();
    // A handle not in the list changes nothing.
    void UpdateHalo(int handle, const Vector3f& position, ColorRGBA32 color, float size, uint32_t layerMask);
    void DeleteHalo(int handle);
    const std::vector<HaloRecord>& GetHalos() const { return m_Halos; }

    // The current camera's halos.
    void RenderHalos();

private:
    void RenderRenderable() override { RenderHalos(); }
    HaloRecord* Find(int handle);

    std::vector<HaloRecord> m_Halos;
    bool m_Registered = false;
};

// Null while the level has none.
HaloManager* GetHaloManager();
// The material halos draw with (built-in "Internal-Halo.shader"); null without it.
Orvex::Material* GetHaloMaterial();

// A halo on its game object's position. The player does not register this
// class or HaloLayer: its halos come from lights.
class Halo : public Behaviour
{
    ORVEX_DECLARE_OBJECT(Halo, Behaviour, 122)
public:
    Halo(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void ResetDefaults() override;
    void OnAfterLoad(int mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    int GetHandle() const { return m_Handle; }
    void SetColor(ColorRGBA32 color) { m_Color = color; }
    void SetSize(float size) { m_Size = size; }

private:
    void SendValues();

    ColorRGBA32 m_Color{128, 128, 128, 255};
    float m_Size = 5.0f;
    int m_Handle = 0;
};

// A marker on a camera's game object; nothing more.
class HaloLayer : public Behaviour
{
    ORVEX_DECLARE_OBJECT(HaloLayer, Behaviour, 125)
public:
    HaloLayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    void AddToManager() override {}
    void RemoveFromManager() override {}
};

// One bit for layers 0 to 31, none beyond.
inline uint32_t LayerBit(int layer)
{
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}
