/*
 * Holds the installed script host; the pointer is never null, as a do-nothing host stands in.
 */
#include "Runtime/Network/NetworkScriptHost.h"

namespace
{
NetworkScriptHost s_NoScripts;
NetworkScriptHost* s_Host = &s_NoScripts;
} // namespace

void SetNetworkScriptHost(NetworkScriptHost* host)
{
    s_Host = host ? host : &s_NoScripts;
}

NetworkScriptHost& GetNetworkScriptHost()
{
    return *s_Host;
}
