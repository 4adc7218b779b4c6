#include "Platform/Notifications.h"

namespace Platform
{
namespace
{
struct Observer
{
    int token;
    std::string name;
    NotificationObserver observer;
};
std::vector<Observer> s_Observers;
std::vector<std::string> s_Posted;
int s_NextToken = 1;
bool s_GeneratingOrientation = false;
} // namespace

int AddNotificationObserver(const std::string& name, NotificationObserver observer)
{
    s_Observers.push_back({s_NextToken, name, std::move(observer)});
    return s_NextToken++;
}

void RemoveNotificationObserver(int token)
{
    std::erase_if(s_Observers, [token](const Observer& o) { return o.token == token; });
}

void PostNotification(const std::string& name, const std::string& userInfo)
{
    s_Posted.push_back(name);
    // An observer may add or remove observers: walk a copy.
    const std::vector<Observer> observers = s_Observers;
    for (const Observer& o : observers)
    {
        if (o.name == name)
            o.observer(name, userInfo);
    }
}

std::vector<std::string> GetPostedNotifications()
{
    return s_Posted;
}

void ClearPostedNotifications()
{
    s_Posted.clear();
}

bool IsGeneratingDeviceOrientationNotifications()
{
    return s_GeneratingOrientation;
}

void BeginGeneratingDeviceOrientationNotifications()
{
    s_GeneratingOrientation = true;
}

void EndGeneratingDeviceOrientationNotifications()
{
    s_GeneratingOrientation = false;
}
} // namespace Platform
