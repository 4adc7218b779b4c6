#pragma once
// A test of how this machine can be reached, run against the connection
// tester (an outside service) over a peer of its own. A request test asks
// the tester to connect back to the game's port; a NAT test asks it what
// kind of NAT this machine is behind. The result (the tester status) is
// read every frame by the network manager's pump.
//
// Main thread only.

#include <memory>

#include "Runtime/Network/Transport/Peer.h"

// Results of a connection test (script side: ConnectionTesterStatus).
enum ConnectionTesterResult
{
    kConnectionTesterError = -2,
    kConnectionTesterUndetermined = -1,
    kConnectionTesterPublicIPIsConnectable = 2,
    kConnectionTesterPublicIPPortBlocked = 3,
    kConnectionTesterLimitedNATPortRestricted = 5,
    kConnectionTesterLimitedNATSymmetric = 6,
    kConnectionTesterNATFullCone = 7,
    kConnectionTesterNATAddressRestrictedCone = 8,
};

class ConnectionTester
{
public:
    // A test ends after this long without an answer.
    static constexpr double kTimeoutSeconds = 60.0;

    // Starts the tester's peer and connects it to the tester; a NAT test
    // asks about the NAT, the other kind for a connection back to gamePort.
    ConnectionTester(const SystemAddress& testerAddress, bool testNAT, uint16_t gamePort,
                     const PeerSettings& settings = PeerSettings());
    ~ConnectionTester();

    // The test's progress; returns the status.
    int Update();
    // Ends the test with the result and shuts the tester's peer down.
    void Finish(int result);

    int GetStatus() const { return m_Status; }
    bool IsRunning() const { return m_State > 0; }
    Peer& GetPeer() { return m_Peer; }

private:
    void SendTestRequest();
    void HandlePacket(const Packet& packet);

    enum State
    {
        kDone = 0,
        kNATTest = 1,
        kRequestTest = 2,
    };

    int m_Status = kConnectionTesterUndetermined;
    int m_State = kDone;
    Peer m_Peer;
    SystemAddress m_TesterAddress;
    uint16_t m_GamePort = 0;
    double m_StartTime = 0.0;
};
