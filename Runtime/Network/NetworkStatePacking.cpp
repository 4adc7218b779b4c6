/*
 * Moves the state of an observed component through a bit packer, in either direction, and finds
 * the function that does so for a given class. FindNetworkStatePacker searches a table that starts
 * with the built-in entries and remembers its last hit; RegisterNetworkStatePacker edits the table
 * and drops that memory. The Transform and Rigidbody functions write to the component only when
 * the packer is reading and still reports success.
 */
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
    // Built on first use, so a registration made during static initialisation elsewhere still
    // finds the table ready. The order counts, as the search takes the first match.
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
    // Position, rotation and scale as one run of ten floats: the same bits
    // and state bytes as three vectors, packed in one pass.
    static constexpr float kMaximumDeltas[10] = {
        kPositionMaximumDelta, kPositionMaximumDelta, kPositionMaximumDelta, kRotationMaximumDelta,
        kRotationMaximumDelta, kRotationMaximumDelta, kRotationMaximumDelta, kScaleMaximumDelta,
        kScaleMaximumDelta,    kScaleMaximumDelta};
    const Vector3f& p = transform.GetLocalPosition();
    const Quaternionf& q = transform.GetLocalRotation();
    const Vector3f& s = transform.GetLocalScale();
    // The order must match kMaximumDeltas entry by entry: three for position, four for rotation,
    // three for scale. It is also the order in which the reader takes the values apart below.
    float values[10] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z};
    packer.Serialize(values, kMaximumDeltas);
    if (packer.IsReading() && packer.IsOk())
        transform.SetLocalTRS(Vector3f(values[0], values[1], values[2]),
                              Quaternionf(values[3], values[4], values[5], values[6]),
                              Vector3f(values[7], values[8], values[9]));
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
    // The number of states is not sent, so the receiver's own vector decides how many are read. An
    // empty vector packs nothing.
    for (AnimationStateNetworkValues& state : states)
    {
        packer.Serialize(state.enabled);
        packer.Serialize(state.weight, kAnimationMaximumDelta);
        packer.Serialize(state.time, kAnimationMaximumDelta);
    }
    return packer.HasChanged();
}

namespace
{
// The class of the last lookup that found a function, as a view asks for
// its observed class every send round.
struct LastFound
{
    int classID = 0;
    NetworkStatePackFunction function = nullptr;
};
LastFound s_LastFound;
} // namespace

void RegisterNetworkStatePacker(int classID, NetworkStatePackFunction function)
{
    // The remembered function may be the one being replaced or removed, also on behalf of a
    // derived class, so it is forgotten before the table changes.
    s_LastFound = LastFound();
    auto& packers = Packers();
    // Dropping the old entry first keeps one entry per class ID. A class registered again moves to
    // the end of the table.
    std::erase_if(packers, [classID](const auto& entry) { return entry.first == classID; });
    if (function)
        packers.emplace_back(classID, function);
}

NetworkStatePackFunction FindNetworkStatePacker(int classID)
{
    // The function is tested as well because an empty record has class ID 0, which would otherwise
    // match a lookup of 0 and return null without a search.
    if (s_LastFound.function && s_LastFound.classID == classID)
        return s_LastFound.function;
    for (const auto& [packerClassID, function] : Packers())
    {
        // The first fitting entry wins, not the closest ancestor. If a class and its base are both
        // registered, the derived class gets its own function only when its entry comes first.
        if (classID == packerClassID || Object::IsDerivedFromClassID(classID, packerClassID))
        {
            // The class asked for is stored, not the entry's class, so the next lookup of a
            // derived class skips the search. Misses are not stored.
            s_LastFound = LastFound{classID, function};
            return function;
        }
    }
    return nullptr;
}
