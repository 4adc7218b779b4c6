#pragma once
// Values the networking classes share with scripts and with each other.

#include <cstdint>

enum NetworkRole
{
    kNetworkRoleDisconnected = 0,
    kNetworkRoleServer = 1,
    kNetworkRoleClient = 2,
};

// How a network view sends the state of what it observes.
enum StateSyncMode
{
    kStateSyncOff = 0,
    kStateSyncReliableDeltaCompressed = 1,
    kStateSyncUnreliable = 2,
};

// Results of starting a server or a connection, beside the transport's
// connection messages that "OnFailedToConnect" passes on (script side:
// NetworkConnectionError).
enum NetworkStartResult
{
    kNetworkStartOK = 0,
    kNetworkStartSocketFailure = -1,
    kNetworkStartProxyFailure = -2,
    kNetworkStartIncorrectParameters = -3,
    kNetworkNATTargetGaveNoAnswer = -5,
};

// The outside services' default ports; their hosts have no default.
constexpr uint16_t kDefaultFacilitatorPort = 50005;
constexpr uint16_t kDefaultConnectionTesterPort = 10737;
constexpr uint16_t kDefaultProxyPort = 10746;

constexpr int kNetworkGroupCount = 32;

// The engine's own messages, beside the transport's (MessageIdentifiers.h).
enum NetworkEngineMessage : uint8_t
{
    // NAT facilitation: our request for a path to a target (68, the
    // target's transport identifier), and the facilitator's answers.
    kMessageNATPunchthroughRequest = 68,
    kMessageNATTargetNotConnected = 69,
    kMessageNATConnectionToTargetLost = 71,
    kMessageNATPunchthroughFailed = 73,
    kMessageNATPunchthroughSucceeded = 74,
    // The connection tester: its answers (NAT type; port blocked) and our requests.
    kMessageTesterNATType = 108,
    kMessageTesterNATRequest = 252,
    kMessageTesterRequest = 253,
    kMessageTesterPortBlocked = 254,
    // State, the handshake and the call buffer.
    kMessageStateUpdate = 127,
    kMessageInitialState = 128,
    kMessageClientInit = 129,
    kMessageRemoveRPCs = 130,
    kMessageClientInitRequest = 131,
    // The relay proxy.
    kMessageProxyClientInit = 132,
    kMessageProxyClientState = 133,
    kMessageProxyRelay = 134,
    kMessageProxyFromClient = 135,
    kMessageProxyServerInit = 136,
};

// The version both ends write into the handshake and the proxy messages.
constexpr int32_t kNetworkProtocolVersion = 1;
