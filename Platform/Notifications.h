#pragma once
// The notification centre and the device's orientation notifications, as
// far as the shell uses them: it posts names ("kOrvexViewWillRotate",
// "kOrvexViewDidRotate", "UIDeviceOrientationDidChangeNotification") and
// switches the device's orientation notifications on and off; the
// application delegate posts what the system tells it about push
// notifications, with the text it carries ("kOrvexDidRegisterForRemoteNotifications":
// the device token's bytes; "kOrvexDidFailToRegisterForRemoteNotifications":
// the error; "kOrvexDidReceiveRemoteNotification" and, for the one the
// application was launched with, "kOrvexDidLaunchWithRemoteNotification":
// the payload as JSON text). Observers are called at once, in the order
// they were added; every post's name is also recorded so tests can read
// what was posted (never its text: a token is a secret). Main thread only.

#include <functional>
#include <string>
#include <vector>

namespace Platform
{
using NotificationObserver = std::function<void(const std::string& name, const std::string& userInfo)>;

// Returns a token for RemoveNotificationObserver.
int AddNotificationObserver(const std::string& name, NotificationObserver observer);
void RemoveNotificationObserver(int token);
void PostNotification(const std::string& name, const std::string& userInfo = std::string());

std::vector<std::string> GetPostedNotifications();
void ClearPostedNotifications();

bool IsGeneratingDeviceOrientationNotifications();
void BeginGeneratingDeviceOrientationNotifications();
void EndGeneratingDeviceOrientationNotifications();
} // namespace Platform
