#include "Runtime/Network/NetworkLog.h"

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Network/NetworkManager.h"

namespace
{
constexpr const char* kNetworkLogSource = "Runtime/Network/NetworkManager";

int CurrentDebugLevel()
{
    const NetworkManager* manager = GetNetworkManagerPtr();
    return manager ? manager->GetDebugLevel() : 0;
}

void Write(const std::string& message, int mode, int contextInstanceID)
{
    LogMessageString(message, 0, kNetworkLogSource, 0, mode, contextInstanceID);
}
} // namespace

void NetLogAlwaysError(const std::string& message, int contextInstanceID)
{
    Write(message, kLogModeError, contextInstanceID);
}

void NetLogError(const std::string& message, int contextInstanceID)
{
    if (CurrentDebugLevel() >= 0)
        Write(message, kLogModeError, contextInstanceID);
}

void NetLogInfo(const std::string& message, int contextInstanceID)
{
    if (NetLogInfoEnabled())
        Write(message, kLogModeLog, contextInstanceID);
}

void NetLogFull(const std::string& message, int contextInstanceID)
{
    if (NetLogFullEnabled())
        Write(message, kLogModeLog, contextInstanceID);
}

void NetLogAlways(const std::string& message, int contextInstanceID)
{
    Write(message, kLogModeLog, contextInstanceID);
}

bool NetLogInfoEnabled()
{
    return CurrentDebugLevel() >= 1;
}

bool NetLogFullEnabled()
{
    return CurrentDebugLevel() >= 2;
}
