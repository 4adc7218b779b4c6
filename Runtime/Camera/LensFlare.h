#pragma once
// The components of lens flares: LensFlare puts a flare asset on its game
// object's position (or, directional, in its forward direction); FlareLayer
// on a camera's game object makes that camera keep flare visibilities and
// draw the flares. The player registers only FlareLayer: lens flares come
// from lights, or from code.

#include "Runtime/GameCode/Behaviour.h"
#include "math/Color.h"

class Flare;

class LensFlare : public Behaviour
{
    ORVEX_DECLARE_OBJECT(LensFlare, Behaviour, 123)
public:
    LensFlare(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void ResetDefaults() override;
    void OnAfterLoad(int mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    int GetHandle() const { return m_Handle; }
    void SetFlare(Flare* flare);
    void SetBrightness(float brightness) { m_Brightness = brightness; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    void SetDirectional(bool directional) { m_Directional = directional; }
    void SetIgnoreLayers(uint32_t layers) { m_IgnoreLayers = layers; }
    // The values again, after the transform or a setting changed.
    void SendValues();

private:
    PPtr<Flare> m_Flare;
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 0.0f};
    float m_Brightness = 1.0f;
    uint32_t m_IgnoreLayers = 6;
    bool m_Directional = false;
    int m_Handle = -1;
};

class FlareLayer : public Behaviour
{
    ORVEX_DECLARE_OBJECT(FlareLayer, Behaviour, 124)
public:
    FlareLayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    void AddToManager() override;
    void RemoveFromManager() override;
};
