#pragma once
// A screen plugged into the phone besides its own (a television over a
// cable or a wireless display), as the system reports it: connecting one
// posts "UIScreenDidConnectNotification", unplugging it
// "UIScreenDidDisconnectNotification" (Platform/Notifications.h). One at
// most. Main thread only.

namespace Platform
{
struct ExternalScreenMode
{
    int width = 0;
    int height = 0;
};

// A connected screen's size replaces the one before it (no second post).
void ConnectExternalScreen(ExternalScreenMode mode);
void DisconnectExternalScreen();
bool IsExternalScreenConnected();
ExternalScreenMode GetExternalScreenMode();
} // namespace Platform
