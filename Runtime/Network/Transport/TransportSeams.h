#pragma once
// What the transport asks of the machine beyond its socket: the time and the
// lookup of host names. Tests replace either; null puts the default back.

#include <cstdint>

// Milliseconds on a clock that never goes back; the default starts near 0 at
// process start.
using TransportClock = uint64_t (*)();
void SetTransportClock(TransportClock clock);
uint64_t GetTransportTime();

// A dotted IPv4 text or a host name to an IPv4 address in host byte order.
using HostNameResolver = bool (*)(const char* hostName, uint32_t& binaryAddress);
void SetHostNameResolver(HostNameResolver resolver);
bool ResolveHostName(const char* hostName, uint32_t& binaryAddress);
