#pragma once
// The state a network view sends of the component it observes, as packer
// calls. One call sequence serves both directions, so a receiver decodes
// exactly what the sender wrote as long as both observe the same kind of
// component (and, for animations, the same states in the same order). Each
// function returns the packer's change flag, which decides whether a state
// update goes out.
//
// The packed state, in order, with the packer's maximum deltas:
//
//     Transform   local position, local rotation, local scale     0.00001, 0.0001, 0.00001
//     Rigidbody   position, rotation, velocity, angular velocity  0.00001, 0.0001, 0.00001, 0.00001
//     Animation   per state: enabled, weight, time                -, 0.01, 0.01
//     script      whatever its "OnSerializeNetworkView" does
//
// A reader applies what it read only when the whole state was there: a cut
// message changes nothing.
//
// The Transform, the Rigidbody and scripts are built in. Components of
// classes that live above networking (the animation) take part through
// RegisterNetworkStatePacker: their class registers a function that moves
// its values through the sequences below.

#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Network/NetworkScriptHost.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"

class NetworkBitPacker;
class Transform;

constexpr float kPositionMaximumDelta = 0.00001f;
constexpr float kRotationMaximumDelta = 0.0001f;
constexpr float kScaleMaximumDelta = 0.00001f;
constexpr float kVelocityMaximumDelta = 0.00001f;
constexpr float kAnimationMaximumDelta = 0.01f;

// Writes the transform's local pose, or reads one and applies it at once:
// the rotation normalised (identity when it has no length), one change
// notification for position, rotation and scale.
bool PackTransformState(Transform& transform, NetworkBitPacker& packer);

struct RigidbodyNetworkState
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f velocity;
    Vector3f angularVelocity;
};
// The body's values in and out; the caller takes them from the body before
// writing and applies them, in this order, after a read that was whole.
bool PackRigidbodyState(RigidbodyNetworkState& state, NetworkBitPacker& packer);

struct AnimationStateNetworkValues
{
    bool enabled = false;
    float weight = 0.0f;
    float time = 0.0f;
};
// Every state of the component in its order: the caller fills them before
// writing and applies them (enable operation, weight as it is, the time
// setter) after a read that was whole. A receiver with fewer states reads
// only theirs and leaves the rest of the message unread.
bool PackAnimationState(std::vector<AnimationStateNetworkValues>& states, NetworkBitPacker& packer);

// Packs (writing) or unpacks and applies (reading) an observed component.
using NetworkStatePackFunction = bool (*)(Component& observed, NetworkBitPacker& packer,
                                          const NetworkMessageInfo& info);
// For the component class and the classes derived from it; null removes it.
void RegisterNetworkStatePacker(int classID, NetworkStatePackFunction function);
// The function for the observed component's class; null when its state
// cannot be synchronised.
NetworkStatePackFunction FindNetworkStatePacker(int classID);
