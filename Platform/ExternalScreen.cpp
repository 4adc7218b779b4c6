/*
 * Keeps one connection flag and one screen size, and posts a notification only when the flag
 * changes, so repeated connects merely update the size and repeated disconnects do nothing.
 */
#include "Platform/ExternalScreen.h"

#include "Platform/Notifications.h"

namespace Platform
{
namespace
{
bool s_Connected = false;
ExternalScreenMode s_Mode;
} // namespace

void ConnectExternalScreen(ExternalScreenMode mode)
{
    const bool posted = s_Connected;
    s_Connected = true;
    s_Mode = mode;
    if (!posted)
        PostNotification("UIScreenDidConnectNotification");
}

void DisconnectExternalScreen()
{
    if (!s_Connected)
        return;
    // The state is cleared before posting, so the getters already report no screen.
    s_Connected = false;
    s_Mode = ExternalScreenMode();
    PostNotification("UIScreenDidDisconnectNotification");
}

bool IsExternalScreenConnected()
{
    return s_Connected;
}

ExternalScreenMode GetExternalScreenMode()
{
    return s_Mode;
}
} // namespace Platform
