#pragma once
// Networking's script side: a remote procedure call's arguments unpacked
// into a script method call, a script's "OnSerializeNetworkView" with a
// BitStream bound to the packer, and "OnNetworkInstantiate" (the
// NetworkScriptHost of Runtime/Network, installed at start-up with the hook
// that names every method carrying the "RPC" attribute).
//
// Arguments, in the order of the method's parameters, each in the packer's
// plain form: bool (1 bit), int and NetworkPlayer (32 bits), float (32
// bits), string (the bit stream's string), NetworkViewID (compact form),
// Vector3 and Quaternion (their floats), byte[] (an int32 count, then the
// bytes); a NetworkMessageInfo parameter takes nothing from the stream and
// gets what the receiver knows. Any other parameter type fails the call.
//
// Main thread only.

#include "Runtime/Mono/MonoIncludes.h"

class BitStream;

void InstallNetworkScripting();

// Appends the managed arguments in their wire forms; false (logged, with
// the view as context) for a value of a type that cannot be sent.
bool PackRPCArguments(MonoArray* arguments, BitStream& stream, int contextInstanceID);

// The BitStream object bound to the packer for the length of one call.
void* GetBitStreamPacker(MonoObject* stream);
