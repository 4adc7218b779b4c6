/*
 * Helpers for networking: listing local IPv4 addresses, filling in a default endpoint, a
 * replaceable clock, timing ICMP echoes and broadcasting messages to game objects. A ping is a
 * PingTime that its owner and PingThreadMain share; a lock guards its fields and a reference count
 * decides who deletes it. The interface list and the clock go through function pointers, and
 * passing null restores the default.
 */
#include "Runtime/Network/NetworkUtility.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Network/Transport/Peer.h"
#include "Runtime/Network/Transport/TransportSeams.h"

namespace
{
InterfaceListSource s_InterfaceListSource = &getifaddrs;
InterfaceListRelease s_InterfaceListRelease = &freeifaddrs;

void PrintSystemError(const char* text)
{
    // Reads errno, so it has to be called right after the failure, before another call can
    // overwrite it.
    std::fprintf(stderr, "%s: %s\n", text, std::strerror(errno));
}

// -1 on every failure, each reported as it happens.
int MeasureEcho(const std::string& address)
{
    sockaddr_in target{};
    target.sin_family = AF_INET;
    if (inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1)
    {
        // inet_pton returns 0 for malformed text without setting errno, so a fitting value is set
        // by hand for the report.
        errno = EINVAL;
        PrintSystemError("Ping: Error during connect");
        return -1;
    }
    // A datagram ICMP socket can be opened without the rights a raw socket needs, on systems that
    // permit it.
    const int socketHandle = socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (socketHandle < 0)
    {
        PrintSystemError("Ping: Error creating socket");
        return -1;
    }
    int time = -1;
    // One second at most: without a timeout, recv would block for good when the host does not
    // answer.
    timeval timeout{1, 0};
    uint8_t packet[kEchoRequestSize];
    uint8_t reply[kEchoRequestSize];
    // The steps are chained so that each failure still reaches the close below. On a datagram
    // socket connect sends nothing; it only fixes the peer for send and recv.
    if (setsockopt(socketHandle, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout)) != 0)
        PrintSystemError("Ping: Error setting socket options");
    else if (connect(socketHandle, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) != 0)
        PrintSystemError("Ping: Error during connect");
    else
    {
        BuildEchoRequest(packet);
        const uint64_t start = Peer::GetTime();
        if (send(socketHandle, packet, sizeof(packet), 0) != static_cast<ssize_t>(sizeof(packet)))
            PrintSystemError("Ping: Error sending ICMP packet");
        else
        {
            const ssize_t received = recv(socketHandle, reply, sizeof(reply), 0);
            if (received < 0)
                PrintSystemError("Ping: Error receiving ICMP packet response. Possibly a timeout.");
            else if (received == 0)
                PrintConsole("Ping: Nothing to receive\n");
            else
                time = static_cast<int>(Peer::GetTime() - start);
        }
    }
    if (close(socketHandle) != 0)
        PrintSystemError("Ping: Error closing socket");
    return time;
}
} // namespace

// Addresses ------------------------------------------------------------------------

int GetLocalIPAddresses(char (&buffer)[kMaximumLocalAddresses * kLocalAddressSlotSize])
{
    // Unused slots thus read as empty strings, also when the interface list cannot be obtained.
    std::memset(buffer, 0, sizeof(buffer));
    ifaddrs* list = nullptr;
    if (s_InterfaceListSource(&list) != 0)
    {
        PrintSystemError("Error getting interface addresses");
        return 0;
    }
    int count = 0;
    for (const ifaddrs* entry = list; entry && count < kMaximumLocalAddresses; entry = entry->ifa_next)
    {
        // An interface without an address has a null ifa_addr, so that is tested before the
        // family.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !(entry->ifa_flags & IFF_UP))
            continue;
        // count moves on only for an accepted address. Skipped entries leave no gaps, and the next
        // one reuses the same slot.
        char* slot = buffer + count * kLocalAddressSlotSize;
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (!inet_ntop(AF_INET, &address->sin_addr, slot, kLocalAddressSlotSize))
        {
            PrintConsole("%s: inet_ntop failed!\n", entry->ifa_name ? entry->ifa_name : "");
            std::memset(slot, 0, kLocalAddressSlotSize);
            continue;
        }
        if (std::strcmp(slot, "127.0.0.1") == 0)
        {
            // The text is already in the slot, so it is wiped in case no later entry overwrites
            // it.
            std::memset(slot, 0, kLocalAddressSlotSize);
            continue;
        }
        ++count;
    }
    if (list)
        s_InterfaceListRelease(list);
    return count;
}

void SetInterfaceListSource(InterfaceListSource source, InterfaceListRelease release)
{
    // Each null falls back by itself, but the two belong together: the release function must be
    // able to free what the source built.
    s_InterfaceListSource = source ? source : &getifaddrs;
    s_InterfaceListRelease = release ? release : &freeifaddrs;
}

void ResolveDefaultEndpoint(SystemAddress& address, const std::string& defaultHostName, const char* errorText)
{
    // Zero means not set, so an address the caller already has is kept. When the lookup fails it
    // stays zero, and the caller can test for that.
    if (address.binaryAddress != 0)
        return;
    uint32_t resolved = 0;
    if (!defaultHostName.empty() && ResolveHostName(defaultHostName.c_str(), resolved))
        address.binaryAddress = resolved;
    else
        ErrorString(errorText);
}

namespace
{
double SteadySeconds()
{
    // Fixed at the first call, so the default clock counts seconds from then on and not from a
    // calendar date.
    static const auto s_Start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - s_Start).count();
}

NetworkWallClock s_WallClock = &SteadySeconds;
} // namespace

void SetNetworkWallClock(NetworkWallClock clock)
{
    s_WallClock = clock ? clock : &SteadySeconds;
}

double GetNetworkWallTime()
{
    return s_WallClock();
}

// Pings ------------------------------------------------------------------------------

PingTime::PingTime(const std::string& address) : m_Address(address) {}

void PingTime::Retain()
{
    Mutex::AutoLock lock(m_Lock);
    ++m_References;
}

void PingTime::Release()
{
    m_Lock.Lock();
    const bool last = --m_References == 0;
    // The mutex is a member, so it must be unlocked before the object is deleted. The decision is
    // made under the lock, so only one caller can see the count reach zero.
    m_Lock.Unlock();
    if (last)
        delete this;
}

std::string PingTime::GetIP()
{
    Mutex::AutoLock lock(m_Lock);
    return m_Address;
}

int PingTime::GetTime()
{
    Mutex::AutoLock lock(m_Lock);
    return m_Time;
}

bool PingTime::IsDone()
{
    Mutex::AutoLock lock(m_Lock);
    return m_Done;
}

void PingTime::SetTime(int milliseconds)
{
    Mutex::AutoLock lock(m_Lock);
    m_Time = milliseconds;
}

void PingTime::SetDone(bool done)
{
    Mutex::AutoLock lock(m_Lock);
    m_Done = done;
}

void* PingThreadMain(void* data)
{
    // The thread uses up one reference, which must be held for it before it starts. After the
    // Release at the end the request may be gone.
    auto* request = static_cast<PingTime*>(data);
    request->SetTime(-1);
    request->SetDone(false);
    const std::string address = request->GetIP();
    int time = -1;
    if (address.empty())
        ErrorString("No IP present in PingTime structure.");
    else
        time = MeasureEcho(address);
    // The time is stored before the done flag, so whoever sees IsDone return true reads the final
    // result; -1 stands for a failed ping.
    request->SetTime(time);
    request->SetDone(true);
    request->Release();
    return nullptr;
}

uint16_t InternetChecksum(const uint8_t* data, size_t length)
{
    uint32_t sum = 0;
    size_t i = 0;
    for (; i + 1 < length; i += 2)
    {
        uint16_t word;
        // Copied because the data need not be aligned for 16-bit reads. The words stay in memory
        // order, and BuildEchoRequest stores the result the same way.
        std::memcpy(&word, data + i, sizeof(word));
        sum += word;
    }
    if (i < length)
        sum += data[i];
    // Folds the carries back in until none is left. One pass may not do: 0x2FFFE becomes 0x10000
    // and then 1, which gives a checksum of 0xFFFE.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

void BuildEchoRequest(uint8_t (&packet)[kEchoRequestSize])
{
    // The checksum field must be zero while the sum is taken, so the packet is cleared first and
    // the checksum written last.
    std::memset(packet, 0, sizeof(packet));
    // ICMP type 8 is an echo request.
    packet[0] = 8;
    // The payload starts after the 8-byte header and its last byte stays zero. A packet of 64
    // bytes would have 'X' in bytes 8 to 62.
    std::memset(packet + 8, 'X', kEchoRequestSize - 9);
    const uint16_t checksum = InternetChecksum(packet, sizeof(packet));
    std::memcpy(packet + 2, &checksum, sizeof(checksum));
}

// Messages --------------------------------------------------------------------------

void SendNetworkMessage(const MessageIdentifier& message, int argument)
{
    MessageData data = MessageData::Int(argument);
    SendMessageToAllActiveGameObjects(message, data);
}

void SendNetworkMessage(const MessageIdentifier& message)
{
    // The send call takes a MessageData either way, so an empty one stands for no argument.
    MessageData none;
    SendMessageToAllActiveGameObjects(message, none);
}
