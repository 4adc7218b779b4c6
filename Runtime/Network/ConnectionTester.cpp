/*
 * Runs a single test against a remote connection tester and reports a result code. The constructor
 * starts the peer and connects; the owner then calls Update repeatedly, which checks the timeout
 * and passes received packets to HandlePacket. An accepted connection triggers SendTestRequest,
 * and a verdict, a lost connection or the timeout ends in Finish. m_State holds both the kind of
 * test and whether it still runs: values above kDone mean it does.
 */
#include "Runtime/Network/ConnectionTester.h"

#include "Runtime/Network/NetworkEnums.h"
#include "Runtime/Network/NetworkLog.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Utilities/Word.h"

#include <iterator>

namespace
{
// The tester's NAT types 0 to 4, as results.
constexpr int kResultOfNATType[] = {
    kConnectionTesterPublicIPIsConnectable, kConnectionTesterNATFullCone,
    kConnectionTesterNATAddressRestrictedCone, kConnectionTesterLimitedNATPortRestricted,
    kConnectionTesterLimitedNATSymmetric,
};

struct TesterEvent
{
    uint8_t identifier;
    bool error; // logged as an error, else at the info level
    // Used as a format string with the sender's address as its only argument, so it may hold at
    // most one %s.
    const char* text;
};

// The connection events that end a test with -2.
const TesterEvent kFailures[] = {
    {kMessageConnectionAttemptFailed, false, "Failed to connect to connection tester at %s"},
    {kMessageNoFreeIncomingConnections, true,
     "The connection tester is not accepting new connections, test finished."},
    {kMessageDisconnectionNotification, false, "Disconnected from connection tester."},
    {kMessageConnectionLost, true, "Lost connection to connection tester."},
    {kMessageConnectionBanned, false, "The connection tester has banned this connection."},
};
} // namespace

ConnectionTester::ConnectionTester(const SystemAddress& testerAddress, bool testNAT, uint16_t gamePort,
                                   const PeerSettings& settings)
    : m_State(testNAT ? kNATTest : kRequestTest)
    , m_Peer(settings)
    , m_TesterAddress(testerAddress)
    , m_GamePort(gamePort)
    , m_StartTime(GetNetworkWallTime())
{
    const std::string host = testerAddress.ToString(false);
    if (!m_Peer.Startup(1, 0) || !m_Peer.Connect(host.c_str(), testerAddress.port, "", 0, 12, 500))
    {
        NetLogError(FormatString("Failed to connect to connection tester at %s", testerAddress.ToString().c_str()));
        // Nothing is thrown: the object is simply finished, and the first Update returns the
        // error.
        Finish(kConnectionTesterError);
    }
}

ConnectionTester::~ConnectionTester() = default;

int ConnectionTester::Update()
{
    // Time counts from construction, not from the last packet, so a tester that keeps sending
    // cannot prolong the test.
    if (m_State > kDone && GetNetworkWallTime() - m_StartTime > kTimeoutSeconds)
    {
        NetLogAlways("Timeout during connection test");
        Finish(kConnectionTesterError);
    }
    if (!m_Peer.IsActive() || m_State <= kDone)
        return m_Status;
    // Handling a packet can finish the test and shut the peer down, so both conditions are tested
    // again before each receive.
    while (m_State > kDone && m_Peer.IsActive())
    {
        Packet* packet = m_Peer.Receive();
        if (!packet)
            break;
        // The packet is given back right after this call, so the handler must not keep pointers
        // into it.
        HandlePacket(*packet);
        m_Peer.DeallocatePacket(packet);
    }
    m_Peer.Flush();
    return m_Status;
}

void ConnectionTester::HandlePacket(const Packet& packet)
{
    // An empty packet is read as identifier 0, leaving its data untouched.
    const uint8_t identifier = packet.length ? packet.data[0] : 0;
    for (const TesterEvent& failure : kFailures)
    {
        if (failure.identifier != identifier)
            continue;
        const std::string line = FormatString(failure.text, packet.systemAddress.ToString().c_str());
        if (failure.error)
            NetLogError(line);
        else
            NetLogInfo(line);
        Finish(kConnectionTesterError);
        return;
    }
    switch (identifier)
    {
    case kMessageAlreadyConnected:
        NetLogInfo("Already connected to connection tester, attempting to trigger new test.");
        SendTestRequest();
        return;
    case kMessageConnectionRequestAccepted:
        SendTestRequest();
        return;
    case kMessageTesterNATType:
    {
        // A message without a type byte becomes -1 and fails the range test, as does any type
        // above 4; both finish with the error result. Type 1 maps to full cone.
        const int natType = packet.length > 1 ? packet.data[1] : -1;
        int result = kConnectionTesterError;
        if (natType >= 0 && natType < static_cast<int>(std::size(kResultOfNATType)))
            result = kResultOfNATType[natType];
        else
            NetLogError("Connection Tester returned invalid NAT type.");
        Finish(result);
        return;
    }
    case kMessageTesterPortBlocked:
        Finish(kConnectionTesterPublicIPPortBlocked);
        return;
    default:
        // An unknown message is only logged; the test goes on until a verdict, a failure event or
        // the timeout.
        NetLogInfo(FormatString("Received invalid message type %d from connection tester at %s", identifier,
                                packet.systemAddress.ToString().c_str()));
    }
}

void ConnectionTester::SendTestRequest()
{
    BitStream request;
    if (m_State == kNATTest)
    {
        NetLogInfo("Starting NAT connection test.");
        request.Write(static_cast<uint8_t>(kMessageTesterNATRequest));
    }
    else
    {
        request.Write(static_cast<uint8_t>(kMessageTesterRequest));
        // The port is widened from 16 to 32 bits on the wire, and the tester has to read it at
        // that width. A NAT request carries its identifier alone.
        request.Write(static_cast<int32_t>(m_GamePort));
        NetLogInfo(FormatString("Connection Tester requesting test on external IP and port %d", m_GamePort));
    }
    // A failed send does not end the test; without a later event the timeout does.
    if (!m_Peer.Send(request, kHighPriority, kReliableOrdered, 0, m_TesterAddress, false))
        NetLogError("Failed to send the request to the connection tester.");
}

// Once the state is kDone, Update handles no more packets and keeps returning this result.
void ConnectionTester::Finish(int result)
{
    m_Status = result;
    m_State = kDone;
    m_Peer.Shutdown(200);
}
