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
