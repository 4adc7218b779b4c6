#pragma once
// The parameter stream of "__RPCNetworkInstantiate", in the packer's plain
// forms:
//
//     group                unsigned int32
//     asset identifier     4 unsigned int32
//     component index      byte; 255: the prefab game object itself
//     position             Vector3
//     rotation             Quaternion
//     view ID count n      unsigned int32
//     view IDs             n, compact form
//
// The walk that pairs a hierarchy's network views with those IDs is shared
// by both ends: each game object's network views in component order, then
// its children in order, depth first.

#include <cstdint>
#include <vector>

#include "Runtime/Network/NetworkManager.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"

struct NetworkInstantiateMessage
{
    static constexpr uint8_t kWholePrefab = 255;

    uint32_t group = 0;
    NetworkAssetID assetID;
    uint8_t componentIndex = kWholePrefab;
    Vector3f position;
    Quaternionf rotation;
    std::vector<NetworkViewID> viewIDs;

    // False (ok of the packer) when a view ID cannot be sent.
    bool Write(BitStream& stream) const;
    // False for a cut message or a count its bits cannot hold.
    bool Read(BitStream& stream);
};

// The network views of the hierarchy in the walk order.
std::vector<NetworkView*> CollectNetworkViewsInWalkOrder(Transform& root);
