/*
 * Delivers a posted message to the callbacks registered for it and for one target. Two parallel
 * vectors carry the state: a message's position in m_Messages selects its observer map in
 * m_Observers. The public operations first look up that position and do nothing when there is
 * none. Inside a map the key is the target's instance ID, with 0 standing for no target.
 */
#include "Runtime/BaseClasses/NotificationManager.h"

#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(NotificationManager)

NotificationManager::NotificationManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
{
    // The list is built once, so a message must be registered with its flag set before the manager
    // is constructed.
    for (const MessageIdentifier* message : MessageIdentifier::GetRegisteredMessages())
    {
        if (message->options & MessageIdentifier::kUseNotificationManager)
            m_Messages.push_back(message);
    }
    m_Observers.resize(m_Messages.size());
}

int NotificationManager::NotificationIndex(const MessageIdentifier& message) const
{
    for (size_t i = 0; i < m_Messages.size(); ++i)
    {
        // Messages match by address, so a copy of an identifier is not found.
        if (m_Messages[i] == &message)
            return static_cast<int>(i);
    }
    return -1;
}

void NotificationManager::AddObserver(const MessageIdentifier& message, Callback callback, void* userData,
                                      Object* target)
{
    const int index = NotificationIndex(message);
    if (index < 0)
        return;
    // Duplicates are kept: the same callback and user data added twice is called twice per post.
    m_Observers[index].emplace(target ? target->GetInstanceID() : 0, Observer{userData, callback});
}

bool NotificationManager::RemoveObserver(const MessageIdentifier& message, void* userData)
{
    const int index = NotificationIndex(message);
    if (index < 0)
        return false;
    bool removed = false;
    auto& observers = m_Observers[index];
    for (auto it = observers.begin(); it != observers.end();)
    {
        if (it->second.userData == userData)
        {
            it = observers.erase(it);
            removed = true;
        }
        else
        {
            ++it;
        }
    }
    return removed;
}

void NotificationManager::PostNotification(const MessageIdentifier& message, Object* target)
{
    const int index = NotificationIndex(message);
    if (index < 0)
        return;
    const int key = target ? target->GetInstanceID() : 0;
    // A callback may add or remove observers: work from a copy, and skip an
    // observer that an earlier callback removed.
    auto& map = m_Observers[index];
    std::vector<Observer> observers;
    for (auto [it, end] = map.equal_range(key); it != end; ++it)
        observers.push_back(it->second);
    // An observer added by a callback is missing from the copy and waits for the next post.
    for (Observer& observer : observers)
    {
        bool stillObserving = false;
        for (auto [it, end] = map.equal_range(key); it != end && !stillObserving; ++it)
            stillObserving = it->second.userData == observer.userData && it->second.callback == observer.callback;
        // The callback gets the copied observer, so changes it makes there do not reach the map.
        if (stillObserving)
            observer.callback(target, observer.userData, observer);
    }
}

void NotificationManager::RemoveObserversOfTarget(const MessageIdentifier& message, Object* target)
{
    const int index = NotificationIndex(message);
    if (index >= 0)
        m_Observers[index].erase(target ? target->GetInstanceID() : 0);
}

NotificationManager* GetNotificationManagerPtr()
{
    return static_cast<NotificationManager*>(GetGlobalManagerPtr(kNotificationManager));
}
