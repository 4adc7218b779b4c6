// This machine's addresses through a made-up interface list, and real ICMP
// echoes measured in a child process with a network namespace of its own
// (loopback up, unprivileged ping sockets allowed or refused as the case
// needs). Where namespaces are not available the ping cases are skipped.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Network/Transport/SystemAddress.h"
#include "Runtime/Network/Transport/TransportSeams.h"

namespace
{
// Interface lists -----------------------------------------------------------------

struct FakeInterface
{
    const char* name;
    const char* ipv4; // null: an IPv6 entry
    bool up;
};

std::vector<FakeInterface> s_Interfaces;
std::deque<ifaddrs> s_Entries;
std::deque<sockaddr_storage> s_Addresses;
bool s_ListFails = false;

int FakeInterfaceList(ifaddrs** list)
{
    if (s_ListFails)
    {
        errno = ENOMEM;
        return -1;
    }
    s_Entries.clear();
    s_Addresses.clear();
    ifaddrs* previous = nullptr;
    for (const FakeInterface& fake : s_Interfaces)
    {
        sockaddr_storage& storage = s_Addresses.emplace_back();
        std::memset(&storage, 0, sizeof(storage));
        if (fake.ipv4)
        {
            auto* address = reinterpret_cast<sockaddr_in*>(&storage);
            address->sin_family = AF_INET;
            inet_pton(AF_INET, fake.ipv4, &address->sin_addr);
        }
        else
            storage.ss_family = AF_INET6;
        ifaddrs& entry = s_Entries.emplace_back();
        std::memset(&entry, 0, sizeof(entry));
        entry.ifa_name = const_cast<char*>(fake.name);
        entry.ifa_flags = fake.up ? IFF_UP : 0;
        entry.ifa_addr = reinterpret_cast<sockaddr*>(&storage);
        if (previous)
            previous->ifa_next = &entry;
        else
            *list = &entry;
        previous = &entry;
    }
    if (!previous)
        *list = nullptr;
    return 0;
}

int s_Releases = 0;
void FakeRelease(ifaddrs*)
{
    ++s_Releases;
}

class LocalAddressTest : public testing::Test
{
protected:
    void SetUp() override { SetInterfaceListSource(&FakeInterfaceList, &FakeRelease); }
    void TearDown() override
    {
        SetInterfaceListSource(nullptr, nullptr);
        s_ListFails = false;
    }
};

TEST_F(LocalAddressTest, EveryUpIPv4AddressButLoopbackIsReportedUpToTen)
{
    struct TableCase
    {
        const char* what;
        std::vector<FakeInterface> interfaces;
        std::vector<std::string> expected;
    };
    std::vector<FakeInterface> eleven;
    std::vector<std::string> firstTen;
    static const char* const kElevenAddresses[] = {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4",
                                                   "10.0.0.5", "10.0.0.6", "10.0.0.7", "10.0.0.8",
                                                   "10.0.0.9", "10.0.0.10", "10.0.0.11"};
    for (const char* address : kElevenAddresses)
    {
        eleven.push_back({"eth", address, true});
        if (firstTen.size() < 10)
            firstTen.push_back(address);
    }
    const TableCase cases[] = {
        {"loopback only", {{"lo", "127.0.0.1", true}}, {}},
        {"loopback, Wi-Fi and cellular, with a down and an IPv6 interface",
         {{"lo", "127.0.0.1", true},
          {"en0", "192.168.1.20", true},
          {"en0", nullptr, true},
          {"en1", "172.16.0.9", false},
          {"pdp_ip0", "10.64.3.2", true}},
         {"192.168.1.20", "10.64.3.2"}},
        {"eleven interfaces", eleven, firstTen},
    };
    for (const TableCase& table : cases)
    {
        SCOPED_TRACE(table.what);
        s_Interfaces = table.interfaces;
        char buffer[kMaximumLocalAddresses * kLocalAddressSlotSize];
        std::memset(buffer, 'z', sizeof(buffer));
        const int count = GetLocalIPAddresses(buffer);
        ASSERT_EQ(count, static_cast<int>(table.expected.size()));
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(std::string(buffer + i * kLocalAddressSlotSize), table.expected[i]);
        for (size_t i = count * kLocalAddressSlotSize; i < sizeof(buffer); ++i)
            ASSERT_EQ(buffer[i], 0) << "unused slots are zero, at byte " << i;
    }
}

TEST_F(LocalAddressTest, AFailingInterfaceListReportsNoAddress)
{
    s_ListFails = true;
    const int releasesBefore = s_Releases;
    char buffer[kMaximumLocalAddresses * kLocalAddressSlotSize];
    std::memset(buffer, 'z', sizeof(buffer));
    testing::internal::CaptureStderr();
    EXPECT_EQ(GetLocalIPAddresses(buffer), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error getting interface addresses"), std::string::npos);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(s_Releases, releasesBefore) << "nothing to release";
}

// Default endpoints ---------------------------------------------------------------

std::vector<std::string> s_Logged;
void RecordLog(const char* message, const char*, LogType)
{
    s_Logged.push_back(message);
}

bool ResolveExampleHost(const char* name, uint32_t& address)
{
    if (std::strcmp(name, "service.example") != 0)
        return false;
    address = 0x0A0B0C0D;
    return true;
}

TEST(DefaultEndpointTest, OnlyAnAddressWithoutItsIPIsResolvedFromItsHostName)
{
    struct EndpointCase
    {
        const char* what;
        SystemAddress address;
        const char* hostName;
        uint32_t expected;
        bool errorLogged;
    };
    const EndpointCase cases[] = {
        {"an address that is set stays", {0x01020304, 50005}, "service.example", 0x01020304, false},
        {"an unset one is resolved", {0, 50005}, "service.example", 0x0A0B0C0D, false},
        {"a name that does not resolve", {0, 50005}, "elsewhere.example", 0, true},
        {"no built-in host name", {0, 50005}, "", 0, true},
    };
    SetHostNameResolver(&ResolveExampleHost);
    SetLogCallback(&RecordLog, false);
    for (const EndpointCase& endpoint : cases)
    {
        SCOPED_TRACE(endpoint.what);
        s_Logged.clear();
        SystemAddress address = endpoint.address;
        ResolveDefaultEndpoint(address, endpoint.hostName, "Cannot resolve the service's address.");
        EXPECT_EQ(address.binaryAddress, endpoint.expected);
        EXPECT_EQ(address.port, 50005);
        EXPECT_EQ(!s_Logged.empty() && s_Logged[0] == "Cannot resolve the service's address.", endpoint.errorLogged);
    }
    SetLogCallback(nullptr, false);
    SetHostNameResolver(nullptr);
}

// Pings ------------------------------------------------------------------------

TEST(PingTest, TheEchoRequestCarriesAValidChecksum)
{
    uint8_t packet[kEchoRequestSize];
    BuildEchoRequest(packet);
    EXPECT_EQ(packet[0], 8);
    EXPECT_EQ(packet[1], 0);
    EXPECT_EQ(packet[8], 'X');
    EXPECT_EQ(packet[62], 'X');
    EXPECT_EQ(packet[63], 0);
    // A packet summed with its own checksum folds to all ones.
    EXPECT_EQ(InternetChecksum(packet, sizeof(packet)), 0);
    const uint8_t odd[] = {0x01, 0x02, 0x03};
    uint16_t word;
    std::memcpy(&word, odd, 2);
    EXPECT_EQ(InternetChecksum(odd, 3), static_cast<uint16_t>(~(word + 0x03)));
}

TEST(PingTest, ARequestWithoutAnAddressEndsDoneWithoutATime)
{
    auto* request = new PingTime("");
    request->Retain();
    PingThreadMain(request);
    EXPECT_TRUE(request->IsDone()) << "a poller waiting for done must not wait for ever";
    EXPECT_EQ(request->GetTime(), -1);
    request->Release();
}

struct PingOutcome
{
    int time = -1;
    bool done = false;
    char skipped[160] = {};
};

bool WriteText(const char* path, const char* text)
{
    const int file = open(path, O_WRONLY);
    if (file < 0)
        return false;
    const ssize_t length = static_cast<ssize_t>(std::strlen(text));
    const bool written = write(file, text, static_cast<size_t>(length)) == length;
    close(file);
    return written;
}

// In the child: a network namespace with only loopback, up; the range of
// groups allowed to open ping sockets widened or closed. Empty on success,
// else why it could not be made.
std::string EnterPingNamespace(bool allowPingSockets)
{
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    bool ownUserNamespace = false;
    if (unshare(CLONE_NEWNET) != 0)
    {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
            return std::string("no network namespace: ") + std::strerror(errno);
        ownUserNamespace = true;
        const std::string uidMap = "0 " + std::to_string(uid) + " 1";
        const std::string gidMap = "0 " + std::to_string(gid) + " 1";
        if (!WriteText("/proc/self/setgroups", "deny") || !WriteText("/proc/self/uid_map", uidMap.c_str()) ||
            !WriteText("/proc/self/gid_map", gidMap.c_str()))
            return "the user namespace could not be mapped";
    }
    const int control = socket(AF_INET, SOCK_DGRAM, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    const bool up = control >= 0 && ioctl(control, SIOCGIFFLAGS, &request) == 0 &&
                    (request.ifr_flags |= IFF_UP, ioctl(control, SIOCSIFFLAGS, &request) == 0);
    if (control >= 0)
        close(control);
    if (!up)
        return "loopback could not be brought up";
    const char* range = !allowPingSockets ? "1 0" : ownUserNamespace ? "0 0" : "0 2147483647";
    if (!WriteText("/proc/sys/net/ipv4/ping_group_range", range))
        return "ping_group_range could not be set";
    return std::string();
}

PingOutcome PingInChild(const char* address, bool allowPingSockets)
{
    PingOutcome outcome;
    int channel[2];
    if (pipe(channel) != 0)
    {
        std::strcpy(outcome.skipped, "no pipe");
        return outcome;
    }
    const pid_t child = fork();
    if (child == 0)
    {
        close(channel[0]);
        PingOutcome result;
        const std::string why = EnterPingNamespace(allowPingSockets);
        if (!why.empty())
            std::strncpy(result.skipped, why.c_str(), sizeof(result.skipped) - 1);
        else
        {
            auto* request = new PingTime(address);
            request->Retain();
            PingThreadMain(request);
            result.time = request->GetTime();
            result.done = request->IsDone();
            request->Release();
        }
        const ssize_t written = write(channel[1], &result, sizeof(result));
        _exit(written == static_cast<ssize_t>(sizeof(result)) ? 0 : 1);
    }
    close(channel[1]);
    if (child < 0 || read(channel[0], &outcome, sizeof(outcome)) != static_cast<ssize_t>(sizeof(outcome)))
        std::strcpy(outcome.skipped, "the child process did not report");
    close(channel[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return outcome;
}

TEST(PingTest, AnEchoToLoopbackIsMeasured)
{
    const PingOutcome outcome = PingInChild("127.0.0.1", true);
    if (outcome.skipped[0])
        GTEST_SKIP() << outcome.skipped;
    EXPECT_TRUE(outcome.done);
    EXPECT_GE(outcome.time, 0);
    EXPECT_LT(outcome.time, 1000);
}

TEST(PingTest, EveryFailureEndsDoneWithoutATime)
{
    struct FailureCase
    {
        const char* what;
        const char* address;
        bool allowPingSockets;
    };
    const FailureCase cases[] = {
        {"ping sockets refused to this group", "127.0.0.1", false},
        {"no route to the address", "10.1.2.3", true},
        {"not an address", "not-an-address", true},
    };
    for (const FailureCase& failure : cases)
    {
        SCOPED_TRACE(failure.what);
        const PingOutcome outcome = PingInChild(failure.address, failure.allowPingSockets);
        if (outcome.skipped[0])
            GTEST_SKIP() << outcome.skipped;
        EXPECT_TRUE(outcome.done);
        EXPECT_EQ(outcome.time, -1);
    }
}
} // namespace
