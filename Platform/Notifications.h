#pragma once
// The notification centre and the device's orientation notifications, as
// far as the shell uses them: it posts names ("kOrvexViewWillRotate",
// "kOrvexViewDidRotate", "UIDeviceOrientationDidChangeNotification") and
// switches the device's orientation notifications on and off. Observers
// are called at once, in the order they were added; every post is also
// recorded so tests can read what was posted. Main thread only.

#include <functional>
#include <string>
#include <vector>

namespace Platform
{
using NotificationObserver = std::function<void(const std::string& name)>;

// Returns a token for RemoveNotificationObserver.
int AddNotificationObserver(const std::string& name, NotificationObserver observer);
void RemoveNotificationObserver(int token);
void PostNotification(const std::string& name);

std::vector<std::string> GetPostedNotifications();
void ClearPostedNotifications();

bool IsGeneratingDeviceOrientationNotifications();
void BeginGeneratingDeviceOrientationNotifications();
void EndGeneratingDeviceOrientationNotifications();
} // namespace Platform
