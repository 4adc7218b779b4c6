#pragma once
// Small services the networking classes share: this machine's IPv4
// addresses, the default host of an outside service, round-trip times by
// ICMP echo on a worker thread, and the networking messages to scripts.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/Threads/Mutex.h"

struct ifaddrs;
struct MessageIdentifier;
struct SystemAddress;

// Addresses ------------------------------------------------------------------------

constexpr size_t kLocalAddressSlotSize = 16;
constexpr int kMaximumLocalAddresses = 10;

// The buffer (kMaximumLocalAddresses slots of kLocalAddressSlotSize bytes) is
// zeroed, then gets the text of every IPv4 address of an interface that is
// up, except 127.0.0.1, at most kMaximumLocalAddresses of them. Returns the count.
int GetLocalIPAddresses(char (&buffer)[kMaximumLocalAddresses * kLocalAddressSlotSize]);

// Where GetLocalIPAddresses gets the interface list (getifaddrs and
// freeifaddrs by default); tests give their own. Null puts the default back.
using InterfaceListSource = int (*)(ifaddrs** list);
using InterfaceListRelease = void (*)(ifaddrs* list);
void SetInterfaceListSource(InterfaceListSource source, InterfaceListRelease release);

// When the address has no IPv4 part, the default host name is resolved into
// it; a name that does not resolve logs the error text. Outside services have
// no built-in host: their names are settings, empty until set.
void ResolveDefaultEndpoint(SystemAddress& address, const std::string& defaultHostName, const char* errorText);

// The clock of the networking time-outs (a pending NAT connection, a
// connection test, the master server's pacing): seconds on a clock that
// never goes back. Tests give their own; null puts the default back.
using NetworkWallClock = double (*)();
void SetNetworkWallClock(NetworkWallClock clock);
double GetNetworkWallTime();

// Pings ------------------------------------------------------------------------------

// One round-trip measurement, shared by whoever asked for it, the network
// manager's queue and the ping thread; freed when the last of them releases
// it. Every field is read and written under its own lock.
class PingTime
{
public:
    explicit PingTime(const std::string& address);
    PingTime(const PingTime&) = delete;
    PingTime& operator=(const PingTime&) = delete;

    void Retain();
    void Release();

    std::string GetIP();
    // Milliseconds; -1 while pending and after a failure.
    int GetTime();
    // True once the measurement has ended, whether it worked or not.
    bool IsDone();
    void SetTime(int milliseconds);
    void SetDone(bool done);

private:
    ~PingTime() = default;

    Mutex m_Lock;
    int m_Time = -1;
    bool m_Done = false;
    int m_References = 1;
    std::string m_Address;
};

// The ping thread: one echo to the request's address, waiting at most one
// second for the answer; then the request is done and the thread's reference
// released. Every way out leaves it done.
void* PingThreadMain(void* request);

// The 64-byte echo request: type 8, code 0, checksum, identifier and
// sequence 0, bytes 8 to 62 'X', byte 63 zero.
constexpr size_t kEchoRequestSize = 64;
void BuildEchoRequest(uint8_t (&packet)[kEchoRequestSize]);
// The ones'-complement sum of the bytes as machine-order 16-bit words (an odd
// last byte a word of its own), folded and complemented.
uint16_t InternetChecksum(const uint8_t* data, size_t length);

// Messages --------------------------------------------------------------------------

// To every active game object, with the integer or without an argument.
void SendNetworkMessage(const MessageIdentifier& message, int argument);
void SendNetworkMessage(const MessageIdentifier& message);
