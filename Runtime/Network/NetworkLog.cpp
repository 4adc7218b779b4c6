/*
 * Passes each channel's line to the engine log through one helper that adds a fixed source name to
 * the caller's line number. The gated channels ask the manager for its debug level on every call,
 * so a changed level counts from the next line on.
 */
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

void Write(int line, const std::string& message, int mode, int contextInstanceID)
{
    LogMessageString(message, 0, kNetworkLogSource, line, mode, contextInstanceID);
}
} // namespace

namespace NetworkLogDetail
{
void AlwaysError(int line, const std::string& message, int contextInstanceID)
{
    Write(line, message, kLogModeError, contextInstanceID);
}

void Error(int line, const std::string& message, int contextInstanceID)
{
    // A negative level silences this channel; without a manager the level is 0 and errors still
    // come through.
    if (CurrentDebugLevel() >= 0)
        Write(line, message, kLogModeError, contextInstanceID);
}

void Info(int line, const std::string& message, int contextInstanceID)
{
    if (NetLogInfoEnabled())
        Write(line, message, kLogModeLog, contextInstanceID);
}

void Full(int line, const std::string& message, int contextInstanceID)
{
    if (NetLogFullEnabled())
        Write(line, message, kLogModeLog, contextInstanceID);
}

void Always(int line, const std::string& message, int contextInstanceID)
{
    Write(line, message, kLogModeLog, contextInstanceID);
}
} // namespace NetworkLogDetail

bool NetLogInfoEnabled()
{
    return CurrentDebugLevel() >= 1;
}

bool NetLogFullEnabled()
{
    return CurrentDebugLevel() >= 2;
}
