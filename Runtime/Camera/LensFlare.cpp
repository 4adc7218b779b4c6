/*
 * Connects the two flare components to the flare manager. LensFlare holds a handle from
 * AddToManager to RemoveFromManager and pushes its values through SendValues; its plain setters
 * only store, so SendValues must follow them. FlareLayer keeps no state and just adds or removes
 * the camera beside it.
 */
#include "Runtime/Camera/LensFlare.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(LensFlare)
ORVEX_IMPLEMENT_OBJECT(FlareLayer)

namespace
{
constexpr int kLensFlareFieldFlags = 0x800;

// The serialized form of a layer mask.
struct IgnoreLayersField
{
    ORVEX_DECLARE_SERIALIZE(BitField)
    uint32_t m_Bits = 0;
};

template <class TransferFunction>
void IgnoreLayersField::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Bits, "m_Bits");
}
} // namespace

template <class TransferFunction>
void LensFlare::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Flare, "m_Flare", kLensFlareFieldFlags);
    transfer.Transfer(m_Color, "m_Color", kLensFlareFieldFlags);
    transfer.Transfer(m_Brightness, "m_Brightness");
    // The mask passes through the wrapper and back, so the same code serves reading and writing.
    IgnoreLayersField ignore{m_IgnoreLayers};
    transfer.Transfer(ignore, "m_IgnoreLayers");
    m_IgnoreLayers = ignore.m_Bits;
    transfer.Transfer(m_Directional, "m_Directional");
}

void LensFlare::ResetDefaults()
{
    Super::ResetDefaults();
    m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 0.0f);
    m_Brightness = 1.0f;
    m_IgnoreLayers = 6;
    m_Directional = false;
}

void LensFlare::SetFlare(Flare* flare)
{
    m_Flare = flare;
}

void LensFlare::SendValues()
{
    const Transform* transform = QueryComponent<Transform>();
    // A negative handle means the component is not registered, so there is no record to update.
    if (m_Handle < 0 || !transform)
        return;
    // The position argument carries a world direction when the flare is directional.
    const Vector3f position =
        m_Directional ? transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)) : transform->GetPosition();
    GetFlareManager().UpdateFlare(m_Handle, m_Flare, position, m_Directional, m_Brightness, m_Color,
                                  LayerBit(GetGameObject().GetLayer()), m_IgnoreLayers);
}

void LensFlare::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    // Bit 0 of the mode suppresses the refresh.
    if (!(mode & 1) && m_Handle >= 0)
        SendValues();
}

void LensFlare::AddToManager()
{
    m_Handle = GetFlareManager().AddFlare();
    // The handle must be stored first, as SendValues returns early without one.
    SendValues();
}

void LensFlare::RemoveFromManager()
{
    GetFlareManager().RemoveFlare(m_Handle);
    m_Handle = -1;
}

void FlareLayer::AddToManager()
{
    // Without a camera on the same game object the layer does nothing.
    if (Camera* camera = QueryComponent<Camera>())
        GetFlareManager().AddCamera(*camera);
}

void FlareLayer::RemoveFromManager()
{
    if (Camera* camera = QueryComponent<Camera>())
        GetFlareManager().RemoveCamera(*camera);
}
