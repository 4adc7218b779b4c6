#pragma once
// What networking asks of the script host, which lives above it: a script's
// own state packing ("OnSerializeNetworkView"), running a remote procedure
// call on the scripts of a game object, and "OnNetworkInstantiate". The
// script host installs its implementation at start-up; without one the
// engine behaves as a build with no scripts (nothing packed, no call runs).
//
// Main thread only.

#include <cstdint>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Network/NetworkViewID.h"

class BitStream;
class NetworkBitPacker;
class NetworkView;
class Transform;

// What a script learns about a received call or state: the sender's time in
// seconds (-1 when it sent none), the sender's player (-1 when unknown) and
// the view. The layout is the script side's NetworkMessageInfo.
struct NetworkMessageInfo
{
    double timestamp = -1.0;
    int32_t sender = -1;
    NetworkViewID viewID;
};

// What became of a remote procedure call on a game object's scripts.
enum RPCInvokeResult
{
    kRPCInvoked,
    // Logged: no script had it, it lacked the attribute, or no script took
    // the arguments.
    kRPCFailed,
};

class NetworkScriptHost
{
public:
    virtual ~NetworkScriptHost() = default;

    // The script component's "OnSerializeNetworkView" with a stream bound to
    // the packer for the call. False (no change) when the component's game
    // object is inactive, it has no instance or no such method.
    virtual bool SerializeScriptState(Component& script, NetworkBitPacker& packer, const NetworkMessageInfo& info)
    {
        return false;
    }

    // Runs the call on the first script of the game object that has a method
    // of that name with the "RPC" attribute and takes the arguments, which
    // start at the stream's read position. Errors name the view.
    virtual RPCInvokeResult InvokeRPC(GameObject& gameObject, const char* name, BitStream& arguments,
                                      const NetworkMessageInfo& info, NetworkView& view)
    {
        return kRPCFailed;
    }

    // "OnNetworkInstantiate" of every script of the hierarchy: each game
    // object's own components, then its children.
    virtual void CallOnNetworkInstantiate(Transform& root, const NetworkMessageInfo& info) {}
};

// Null restores the host without scripts.
void SetNetworkScriptHost(NetworkScriptHost* host);
NetworkScriptHost& GetNetworkScriptHost();
