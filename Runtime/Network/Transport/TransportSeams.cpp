/*
 * Supplies the transport's clock and host name lookup through two replaceable function pointers.
 * Each starts at a default defined here, and a null passed to its setter brings that default back,
 * so the pointers can be called without a check.
 */
#include "Runtime/Network/Transport/TransportSeams.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <chrono>

namespace
{
uint64_t MillisecondsSinceStart()
{
    // Captured on the first call, which therefore returns 0 or close to it.
    static const auto s_Start = std::chrono::steady_clock::now();
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - s_Start).count());
}

bool ResolveWithSystem(const char* hostName, uint32_t& binaryAddress)
{
    if (!hostName || !*hostName)
        return false;
    // Dotted text is converted directly and never reaches the system's lookup.
    in_addr parsed;
    if (inet_pton(AF_INET, hostName, &parsed) == 1)
    {
        binaryAddress = ntohl(parsed.s_addr);
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(hostName, nullptr, &hints, &found) != 0 || !found)
        return false;
    // Takes the first result only, and reads it before the list is freed.
    binaryAddress = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return true;
}

TransportClock s_Clock = &MillisecondsSinceStart;
HostNameResolver s_Resolver = &ResolveWithSystem;
} // namespace

void SetTransportClock(TransportClock clock)
{
    s_Clock = clock ? clock : &MillisecondsSinceStart;
}

uint64_t GetTransportTime()
{
    return s_Clock();
}

void SetHostNameResolver(HostNameResolver resolver)
{
    s_Resolver = resolver ? resolver : &ResolveWithSystem;
}

bool ResolveHostName(const char* hostName, uint32_t& binaryAddress)
{
    return s_Resolver(hostName, binaryAddress);
}
