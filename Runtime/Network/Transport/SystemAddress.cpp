/*
 * Turns addresses and GUIDs into text, and dotted IPv4 text with an optional port back into an
 * address. Addresses are held in host byte order, so printing shifts the bytes out directly and
 * only parsing has to convert.
 */
#include "Runtime/Network/Transport/SystemAddress.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

std::string SystemAddress::ToString(bool withPort) const
{
    char text[32];
    if (withPort)
        std::snprintf(text, sizeof(text), "%u.%u.%u.%u:%u", binaryAddress >> 24, (binaryAddress >> 16) & 0xFF,
                      (binaryAddress >> 8) & 0xFF, binaryAddress & 0xFF, port);
    else
        std::snprintf(text, sizeof(text), "%u.%u.%u.%u", binaryAddress >> 24, (binaryAddress >> 16) & 0xFF,
                      (binaryAddress >> 8) & 0xFF, binaryAddress & 0xFF);
    return text;
}

bool SystemAddress::FromString(const char* text)
{
    if (!text)
        return false;
    char host[INET_ADDRSTRLEN];
    const char* colon = std::strchr(text, ':');
    const size_t hostLength = colon ? static_cast<size_t>(colon - text) : std::strlen(text);
    if (hostLength == 0 || hostLength >= sizeof(host))
        return false;
    std::memcpy(host, text, hostLength);
    host[hostLength] = '\0';
    in_addr parsed;
    if (inet_pton(AF_INET, host, &parsed) != 1)
        return false;
    // Text without a port keeps the port the object already has.
    uint16_t parsedPort = port;
    if (colon)
    {
        char* end = nullptr;
        const unsigned long value = std::strtoul(colon + 1, &end, 10);
        if (end == colon + 1 || *end != '\0' || value > 0xFFFF)
            return false;
        parsedPort = static_cast<uint16_t>(value);
    }
    binaryAddress = ntohl(parsed.s_addr);
    port = parsedPort;
    return true;
}

std::string PeerGUID::ToString() const
{
    char text[24];
    std::snprintf(text, sizeof(text), "%llu", static_cast<unsigned long long>(g));
    return text;
}
