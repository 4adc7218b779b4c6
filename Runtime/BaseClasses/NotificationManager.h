#pragma once
// Lets engine code watch one object for one notification without the object
// knowing its watchers. The one notification of the engine is
// "OnDestroyedComponent", which every component posts as it dies; it lives
// with the object model for that reason.

#include <map>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"

class NotificationManager : public GlobalGameManager
{
    ORVEX_DECLARE_OBJECT(NotificationManager, GlobalGameManager, 52)
public:
    struct Observer;
    using Callback = void (*)(Object* target, void* userData, Observer& observer);
    struct Observer
    {
        void* userData;
        Callback callback;
    };

    NotificationManager(MemoryLabel label, ObjectCreationMode mode);

    // A null target watches notifications posted without a target.
    void AddObserver(const MessageIdentifier& message, Callback callback, void* userData, Object* target);
    // Every observer of the message with this user data, on any target.
    bool RemoveObserver(const MessageIdentifier& message, void* userData);
    // Tells every observer of the target, in the order they were added.
    void PostNotification(const MessageIdentifier& message, Object* target);
    // The target is gone: its observers are dropped.
    void RemoveObserversOfTarget(const MessageIdentifier& message, Object* target);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

private:
    int NotificationIndex(const MessageIdentifier& message) const;

    std::vector<const MessageIdentifier*> m_Messages;
    std::vector<std::multimap<int, Observer>> m_Observers;
};

NotificationManager* GetNotificationManagerPtr();
