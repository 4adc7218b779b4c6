#include "Runtime/Network/NetworkStatePacking.h"

#include <algorithm>
#include <utility>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Network/NetworkBitPacker.h"

namespace
{
constexpr int kScriptComponentClassID = 114;

bool PackTransform(Component& observed, NetworkBitPacker& packer, const NetworkMessageInfo&)
{
    return PackTransformState(static_cast<Transform&>(observed), packer);
}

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

bool PackScript(Component& observed, NetworkBitPacker& packer, const NetworkMessageInfo& info)
{
    return GetNetworkScriptHost().SerializeScriptState(observed, packer, info);
}

std::vector<std::pair<int, NetworkStatePackFunction>>& Packers()
{
    static std::vector<std::pair<int, NetworkStatePackFunction>> s_Packers = {
        {Transform::kClassID, &PackTransform},
        {Rigidbody::kClassID, &PackRigidbody},
        {kScriptComponentClassID, &PackScript},
    };
    return s_Packers;
}
} // namespace

bool PackTransformState(Transform& transform, NetworkBitPacker& packer)
{
    Vector3f position = transform.GetLocalPosition();
    Quaternionf rotation = transform.GetLocalRotation();
    Vector3f scale = transform.GetLocalScale();
    packer.Serialize(position, kPositionMaximumDelta);
    packer.Serialize(rotation, kRotationMaximumDelta);
    packer.Serialize(scale, kScaleMaximumDelta);
    if (packer.IsReading() && packer.IsOk())
        transform.SetLocalTRS(position, rotation, scale);
    return packer.HasChanged();
}

bool PackRigidbodyState(RigidbodyNetworkState& state, NetworkBitPacker& packer)
{
    packer.Serialize(state.position, kPositionMaximumDelta);
    packer.Serialize(state.rotation, kRotationMaximumDelta);
    packer.Serialize(state.velocity, kVelocityMaximumDelta);
    packer.Serialize(state.angularVelocity, kVelocityMaximumDelta);
    return packer.HasChanged();
}

bool PackAnimationState(std::vector<AnimationStateNetworkValues>& states, NetworkBitPacker& packer)
{
    for (AnimationStateNetworkValues& state : states)
    {
        packer.Serialize(state.enabled);
        packer.Serialize(state.weight, kAnimationMaximumDelta);
        packer.Serialize(state.time, kAnimationMaximumDelta);
    }
    return packer.HasChanged();
}

void RegisterNetworkStatePacker(int classID, NetworkStatePackFunction function)
{
    auto& packers = Packers();
    std::erase_if(packers, [classID](const auto& entry) { return entry.first == classID; });
    if (function)
        packers.emplace_back(classID, function);
}

NetworkStatePackFunction FindNetworkStatePacker(int classID)
{
    for (const auto& [packerClassID, function] : Packers())
    {
        if (classID == packerClassID || Object::IsDerivedFromClassID(classID, packerClassID))
            return function;
    }
    return nullptr;
}
