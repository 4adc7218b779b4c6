// The master server interface against the master server of this process and
// against bare peers that play one: registration and its pacing, the host
// record, query replies, redirects and texts.

#include <cstring>

#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/Transport/TransportSeams.h"
#include "Tools/NetServices/NetService.h"
#include "Tests/Runtime/Network/DatabaseCellSupport.h"
#include "Tests/Runtime/Network/NetworkManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
// The tests take either side of the protocol. BareMaster lets a test answer the interface by hand,
// while RegisterBareHost gives a master server rows that did not pass through the interface.
class MasterServerTest : public NetworkManagerTest
{
protected:
    MasterServerInterface& Master() { return *GetMasterServerInterfacePtr(); }

    // A bare peer that plays the master server; the interface is pointed at it.
    TestPeer& BareMaster()
    {
        TestPeer& master = AddBarePeer();
        EXPECT_TRUE(Master().SetMasterServerAddress("127.0.0.1", master.Port()));
        return master;
    }

    // Decodes all row updates the peer has received so far, anew on each call, so a test can wait
    // for the list to grow. Callers count on the order of arrival: index 2 is the third update.
    static std::vector<DatabaseUpdateRow> Updates(const TestPeer& master)
    {
        std::vector<DatabaseUpdateRow> updates;
        for (const ReceivedPacket& packet : PacketsOf(master, kMessageDatabaseUpdateRow))
        {
            BitStream message(packet.data.data(), packet.data.size(), true);
            // Skips the identifier, which ReadDatabaseMessage does not expect.
            message.IgnoreBits(8);
            DatabaseUpdateRow update;
            EXPECT_TRUE(ReadDatabaseMessage(message, update));
            updates.push_back(update);
        }
        return updates;
    }

    // A host of the given record, registered straight at a master server.
    void RegisterBareHost(const SystemAddress& masterAddress, TestPeer& host, std::vector<DatabaseCell> cells)
    {
        DatabaseUpdateRow update;
        update.table = "Racer";
        update.cells = std::move(cells);
        BitStream message;
        WriteDatabaseMessage(message, update);
        Send(host, masterAddress, BytesOf(message));
    }

    // The order of the cells matters to callers, one of which removes the name by its index, 1.
    // The address block is filled with zeros behind its eight characters, so addressBytes must be
    // at least 8; the default of 16 makes one slot.
    static std::vector<DatabaseCell> Record(const std::string& name, int port, size_t addressBytes = 16)
    {
        std::vector<uint8_t> address(addressBytes, 0);
        std::memcpy(address.data(), "10.1.2.3", 8);
        return {Cell("NAT", kCellNumber, 0),
                Cell("Game name", kCellText, 0, name),
                Cell("Connected players", kCellNumber, 2),
                Cell("Player limit", kCellNumber, 5),
                Cell("Password protected", kCellNumber, 0),
                Cell("IP address", kCellBinary, 0, "", address),
                Cell("Port", kCellNumber, port),
                Cell("Comment", kCellText, 0, "by hand")};
    }
};

TEST_F(MasterServerTest, ARegisteredServerIsListedAsItRegistered)
{
    MasterServerService& service = AddService<MasterServerService>();
    ASSERT_TRUE(Master().SetMasterServerAddress("127.0.0.1", service.GetPort()));
    ASSERT_EQ(Manager().InitializeServer(8, 0), 0);
    Master().RegisterGameHost("Racer", "Grand prix", "fast");
    // The row ID is negative until the master server has answered, so this waits for the whole
    // round trip and not just for the sending.
    ASSERT_TRUE(PumpUntil([&] { return Master().GetRowID() >= 0; }));
    EXPECT_EQ(DrainTrace(), "OnMasterServerEvent RegistrationSucceeded");
    EXPECT_EQ(service.CountRows("Racer"), 1u);

    Master().QueryHostList("Racer");
    ASSERT_TRUE(PumpUntil([&] { return !Master().GetHostList().empty(); }));
    EXPECT_EQ(DrainTrace(), "OnMasterServerEvent HostListReceived");
    const HostData& host = Master().GetHostList()[0];
    EXPECT_EQ(host.guid, Manager().GetPeer().GetMyGUID().ToString());
    EXPECT_FALSE(host.ipAddresses.empty());
    // The server counts itself on both sides: with no clients it is 1 player, and the limit of 8
    // becomes 9.
    EXPECT_EQ(CallScript("PollHosts"), "Racer/Grand prix (fast) 1 of 9 port " +
                                           std::to_string(Manager().GetOwnPort()) +
                                           " nat False password False addresses " +
                                           std::to_string(host.ipAddresses.size()) + "; ");
}

TEST_F(MasterServerTest, ARegistrationIsHeldBackForTwoSecondsAndUpdatesGoOutOnlyOnChange)
{
    // The pacing is measured on this clock, so the seconds below pass only through Advance,
    // however long the pumping takes.
    ManualNetworkClock clock;
    TestPeer& master = BareMaster();
    ASSERT_EQ(Manager().InitializeServer(8, 0), 0);
    Master().RegisterGameHost("Racer", "Grand prix", "");
    ASSERT_TRUE(PumpUntil([&] { return Updates(master).size() == 1; }));
    // No row ID has been given out yet, so the first update cannot name a row.
    EXPECT_FALSE(Updates(master)[0].hasRowID);
    clock.Advance(1);
    Master().RegisterGameHost("Racer", "Grand prix", "");
    // Nothing is expected to arrive, so there is nothing to wait for; the pumping gives an
    // unwanted update time to show up.
    PumpFor(30);
    EXPECT_EQ(Updates(master).size(), 1u) << "within two seconds of the last";
    // 1 + 1.5 = 2.5 seconds since the registration that went out, which is past the two seconds.
    clock.Advance(1.5);
    Master().RegisterGameHost("Racer", "Grand prix", "");
    ASSERT_TRUE(PumpUntil([&] { return Updates(master).size() == 2; }));

    // The identifier is followed by the row ID in four bytes, highest first: 0, 0, 0, 5 is row 5.
    Send(master, master.received.front().from, {kMessageMasterServerRowID, 0, 0, 0, 5});
    ASSERT_TRUE(PumpUntil([&] { return Master().GetRowID() == 5; }));
    clock.Advance(11);
    PumpFor(30);
    EXPECT_EQ(Updates(master).size(), 2u) << "nothing changed in ten seconds";
    // The client raises the player count from 1 to 2. That is the change the next check, another
    // 11 seconds on, has to find and send.
    JoinBareClient();
    clock.Advance(11);
    ASSERT_TRUE(PumpUntil([&] { return Updates(master).size() == 3; }));
    const DatabaseUpdateRow update = Updates(master)[2];
    // Now that the ID is known, the update names row 5 instead of asking for another row.
    EXPECT_TRUE(update.hasRowID);
    EXPECT_EQ(update.rowID, 5u);
    EXPECT_EQ(update.cells[2].number, 2.0) << "the new player and the server";
}

TEST_F(MasterServerTest, ADedicatedServerDoesNotCountItself)
{
    ManualNetworkClock clock;
    BareMaster();
    ASSERT_EQ(Manager().InitializeServer(8, 0), 0);
    for (int i = 0; i < 3; ++i)
        JoinBareClient();
    struct CountCase
    {
        bool dedicated;
        double players;
        double limit;
    };
    // The same three clients are counted twice: a dedicated server reports 3 of 8, any other adds
    // itself to both numbers and reports 4 of 9.
    for (const CountCase& count : {CountCase{true, 3, 8}, CountCase{false, 4, 9}})
    {
        SCOPED_TRACE(count.dedicated);
        // Three seconds take the second round's registration past the two-second hold.
        clock.Advance(3);
        Master().SetDedicatedServer(count.dedicated);
        Master().RegisterGameHost("Racer", "Grand prix", "");
        ASSERT_TRUE(PumpUntil([&] { return Master().IsRegistered(); }));
        EXPECT_EQ(Master().GetHostRecord()[2].number, count.players);
        EXPECT_EQ(Master().GetHostRecord()[3].number, count.limit);
        // Without this, IsRegistered would still be true from the first round, and the second wait
        // would end before the new registration was through.
        Master().UnregisterGameHost();
    }
}

TEST_F(MasterServerTest, EveryAcceptedHostOfAReplyIsOneEvent)
{
    MasterServerService& service = AddService<MasterServerService>();
    // The number is the loopback address, the same one the text form names in the next line.
    const SystemAddress masterAddress{0x7F000001, service.GetPort()};
    ASSERT_TRUE(Master().SetMasterServerAddress("127.0.0.1", service.GetPort()));
    std::vector<TestPeer*> hosts;
    for (int i = 0; i < 5; ++i)
    {
        hosts.push_back(&AddBarePeer(1));
        ASSERT_TRUE(hosts.back()->peer.Connect("127.0.0.1", service.GetPort(), "", 0, 3, 100));
    }
    // Rows may be sent only over finished connections, so all five hosts have to be accepted
    // first.
    ASSERT_TRUE(PumpUntil([&] {
        for (TestPeer* host : hosts)
            if (!host->Has(kMessageConnectionRequestAccepted))
                return false;
        return true;
    }));
    for (int i = 0; i < 3; ++i)
        RegisterBareHost(masterAddress, *hosts[i], Record("Race " + std::to_string(i), 3000 + i));
    ASSERT_TRUE(PumpUntil([&] { return service.CountRows("Racer") == 3; }));
    // Empties the trace, so that the next comparison holds only the events of the query.
    DrainTrace();
    Master().QueryHostList("Racer");
    ASSERT_TRUE(PumpUntil([&] { return Master().GetHostList().size() == 3; }));
    EXPECT_EQ(DrainTrace(), "OnMasterServerEvent HostListReceived | OnMasterServerEvent HostListReceived | "
                            "OnMasterServerEvent HostListReceived");
    EXPECT_EQ(Master().GetHostList()[1].gameName, "Race 1");
    // The block of 16 bytes is one slot, and the zeros behind the text are not part of the
    // address.
    EXPECT_EQ(Master().GetHostList()[1].ipAddresses, (std::vector<std::string>{"10.1.2.3"}));

    // An address block that is no whole number of slots keeps the host
    // without addresses; a host without a name is not taken.
    NetworkLogCapture log;
    // 20 bytes are one slot of 16 and 4 left over.
    RegisterBareHost(masterAddress, *hosts[3], Record("Odd", 4000, 20));
    std::vector<DatabaseCell> nameless = Record("", 4001);
    // Removes the whole name cell, so the name is absent and not merely empty. The master server
    // still stores the row, which makes five rows there but only four hosts in the list.
    nameless.erase(nameless.begin() + 1);
    RegisterBareHost(masterAddress, *hosts[4], nameless);
    ASSERT_TRUE(PumpUntil([&] { return service.CountRows("Racer") == 5; }));
    Master().QueryHostList("Racer");
    ASSERT_TRUE(PumpUntil([&] { return Master().GetHostList().size() == 4; }));
    EXPECT_TRUE(log.Contains("Malformed data inside IP information packet. Size was 20.000000"));
    EXPECT_TRUE(log.Contains("Received malformed data in the host list from the master server"));
    EXPECT_TRUE(Master().GetHostList()[3].ipAddresses.empty());

    // Once the hosts have gone, their table goes too: a query of it finds
    // an unknown game type, which is no event.
    for (TestPeer* host : hosts)
        host->peer.Shutdown(100);
    // The service drops a peer's rows when the peer leaves; nobody removes them by message here.
    ASSERT_TRUE(PumpUntil([&] { return service.CountRows("Racer") == 0; }));
    EXPECT_EQ(service.CountTables(), 0u);
    DrainTrace();
    Master().QueryHostList("Racer");
    // The reply raises no event, so the log line is the only sign that it has arrived.
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("Unkown game type"); }));
    EXPECT_EQ(DrainTrace(), "");
}

// One peer making up game types by the thousand, half of them 4 KB names:
// it keeps the rows of its limit and no more, the service logs a few lines
// a second however many rows come (never the names), another peer still
// registers, and when the peer leaves its rows and tables go with it.
TEST_F(MasterServerTest, APeerMakingUpGameTypesIsCutOffAtItsLimit)
{
    // Static so that the lambda can read it without a capture. It stands still during the flood,
    // so all the updates fall into one second of the log's limit.
    static uint64_t s_Now = 10000;
    SetTransportClock([] { return s_Now; });
    MasterServerService& service = AddService<MasterServerService>();
    const SystemAddress masterAddress{0x7F000001, service.GetPort()};
    TestPeer& flooder = AddBarePeer(1);
    TestPeer& honest = AddBarePeer(1);
    for (TestPeer* peer : {&flooder, &honest})
        ASSERT_TRUE(peer->peer.Connect("127.0.0.1", service.GetPort(), "", 0, 3, 100));
    ASSERT_TRUE(PumpUntil([&] {
        return flooder.Has(kMessageConnectionRequestAccepted) && honest.Has(kMessageConnectionRequestAccepted);
    }));
    NetworkLogCapture log;
    constexpr int kUpdates = 2000;
    // Names of 4 KB are past what a string may hold; of 1 KB past the name limit.
    const std::string longName(4096, 'n');
    const std::string overName(1000, 'n');
    for (int i = 0; i < kUpdates; ++i)
    {
        DatabaseUpdateRow update;
        // Odd numbers get the 4 KB name, 2, 6, 10 and so on the 1000-character one, and multiples
        // of 4 a plain name. Of 2000 updates that is 1000, 500 and 500. The number at the end
        // makes every name a different game type.
        update.table = (i % 2 ? longName : i % 4 == 2 ? overName : "Game type ") + std::to_string(i);
        update.cells = Record("Flood", 5000);
        BitStream message;
        WriteDatabaseMessage(message, update);
        Send(flooder, masterAddress, BytesOf(message));
    }
    // Answered after every update before it (one ordered channel).
    DatabaseQuery query;
    // The very first update, number 0, made this table, so it is there to be queried.
    query.table = "Game type 0";
    BitStream message;
    WriteDatabaseMessage(message, query);
    Send(flooder, masterAddress, BytesOf(message));
    ASSERT_TRUE(PumpUntil([&] { return flooder.Has(kMessageDatabaseQueryReply); }, 20000));
    const MasterServerLimits limits;
    // Each kept row has a game type of its own, so rows and tables come to the same number.
    // Equality needs enough acceptable names to reach the limit, and the loop offers 500 plain
    // ones.
    EXPECT_EQ(service.CountAllRows(), limits.rowsPerPeer);
    EXPECT_EQ(service.CountTables(), limits.rowsPerPeer);
    // Four kinds of line at four each make 16, as the clock does not move on to another second.
    EXPECT_LE(log.Lines().size(), 16u) << "four lines a second of rows, refusals, malformed and oversized ones";
    // Both kinds of long name are runs of this letter, so four in a row would give away even a
    // shortened one.
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find("nnnn"), std::string::npos) << "no name a peer made up is logged";

    RegisterBareHost(masterAddress, honest, Record("Grand prix", 3000));
    ASSERT_TRUE(PumpUntil([&] { return service.CountRows("Racer") == 1; }));
    // The lines held back are summed up only once their second is over, so the clock has to move
    // and the service has to be pumped again.
    s_Now += 1000;
    PumpFor(20);
    // The 1000 names of 4 KB are the malformed updates: four were logged, and 1000 - 4 = 996 are
    // left for the summary.
    EXPECT_TRUE(log.Contains(std::to_string(kUpdates / 2 - 4) + " more like it: refused a malformed row update"));

    flooder.peer.Shutdown(100);
    // The one row left belongs to the other peer, so leaving clears only the rows of the peer that
    // left.
    ASSERT_TRUE(PumpUntil([&] { return service.CountAllRows() == 1; }));
    EXPECT_EQ(service.CountTables(), 1u);
    // Takes the test's clock away again, so that later tests do not run on a time that stands
    // still.
    SetTransportClock(nullptr);
}

TEST_F(MasterServerTest, ARedirectSendsTheQueryToTheNewMasterServerAndTextsAreLoggedAsText)
{
    TestPeer& old = BareMaster();
    TestPeer& next = AddBarePeer();
    Master().QueryHostList("Racer");
    ASSERT_TRUE(PumpUntil([&] { return old.Has(kMessageDatabaseQueryRequest); }));
    // The answers below go to the address the query came from, as the interface awaits them on
    // that connection.
    const SystemAddress queryPeer = PacketsOf(old, kMessageDatabaseQueryRequest)[0].from;

    NetworkLogCapture log;
    BitStream text;
    text.Write(static_cast<uint8_t>(kMessageMasterServerText));
    // A text is sent as a 32-bit length and its bytes; "hi", the line break, "there" and the
    // control byte make 9.
    text.Write(int32_t(9));
    text.WriteBytes("hi\nthere\x01", 9);
    Send(old, queryPeer, BytesOf(text));
    // Claims 0x7FFFFFFF bytes and carries one. It is sent last, so by the time its complaint is
    // logged the good text before it has been handled too.
    Send(old, queryPeer, {kMessageMasterServerText, 0x7F, 0xFF, 0xFF, 0xFF, 'x'});
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("shorter than it says"); }));
    EXPECT_TRUE(log.Contains("Message from master server: hi\\x0Athere\\x01"));

    BitStream redirect;
    redirect.Write(static_cast<uint8_t>(kMessageMasterServerRedirect));
    // The first address is the master server to ask from now on, the second the facilitator, which
    // the last check finds in the network manager.
    redirect.Write(SystemAddress{0x7F000001, next.Port()});
    redirect.Write(SystemAddress{0x7F000001, 9});
    Send(old, queryPeer, BytesOf(redirect));
    ASSERT_TRUE(PumpUntil([&] { return next.Has(kMessageDatabaseQueryRequest); }));
    BitStream query(PacketsOf(next, kMessageDatabaseQueryRequest)[0].data.data(),
                    PacketsOf(next, kMessageDatabaseQueryRequest)[0].data.size(), true);
    query.IgnoreBits(8);
    DatabaseQuery asked;
    ASSERT_TRUE(ReadDatabaseMessage(query, asked));
    EXPECT_EQ(asked.table, "Racer") << "the stored game type is asked again";
    EXPECT_EQ(Manager().GetFacilitatorAddress(), (SystemAddress{0x7F000001, 9}));
}

TEST_F(MasterServerTest, ARegistrationWithoutTypeNameOrServerIsRefused)
{
    ManualNetworkClock clock;
    // No server was started, so this complete registration fails for that reason alone. The next
    // two lack a server as well but report the type and the name, which shows that those are
    // checked first.
    Master().RegisterGameHost("Racer", "Grand prix", "");
    Master().RegisterGameHost("", "Grand prix", "");
    Master().RegisterGameHost("Racer", "", "");
    // The clock stands still during all three calls, so a refused registration is reported at once
    // and does not hold back the next for two seconds.
    EXPECT_EQ(DrainTrace(), "OnMasterServerEvent RegistrationFailedNoServer | OnMasterServerEvent "
                            "RegistrationFailedGameType | OnMasterServerEvent RegistrationFailedGameName");
}
} // namespace
