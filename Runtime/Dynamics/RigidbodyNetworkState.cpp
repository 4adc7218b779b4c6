#include "Runtime/Dynamics/RigidbodyNetworkState.h"

#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Network/NetworkBitPacker.h"
#include "Runtime/Network/NetworkStatePacking.h"

namespace
{
bool PackRigidbody(Component& observed, NetworkBitPacker& packer, const NetworkMessageInfo&)
{
    Rigidbody& body = static_cast<Rigidbody&>(observed);
    RigidbodyNetworkState state;
    if (!packer.IsReading())
    {
        state.position = body.GetPosition();
        state.rotation = body.GetRotation();
        state.velocity = body.GetVelocity();
        state.angularVelocity = body.GetAngularVelocity();
    }
    const bool changed = PackRigidbodyState(state, packer);
    // The setters refuse values that are not finite and normalise the
    // rotation, so whatever a peer sent leaves the body usable.
    if (packer.IsReading() && packer.IsOk())
    {
        body.SetPosition(state.position);
        body.SetRotation(state.rotation);
        body.SetVelocity(state.velocity);
        body.SetAngularVelocity(state.angularVelocity);
    }
    return changed;
}
} // namespace

void RegisterRigidbodyNetworkState()
{
    RegisterNetworkStatePacker(Rigidbody::kClassID, &PackRigidbody);
}
