/*
 * Hands release calls over for the main thread to run: callers append a function and its data
 * under a mutex, and ProcessQueuedMainThreadReleases later runs the whole batch in queueing order.
 */
#include "Runtime/Scripting/MainThreadReleaseQueue.h"

#include <vector>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Mutex.h"

namespace
{
struct QueuedRelease
{
    MainThreadReleaseFunction release;
    void* data;
};

Mutex& ReleaseQueueMutex()
{
    static Mutex mutex;
    return mutex;
}

std::vector<QueuedRelease>& ReleaseQueue()
{
    static std::vector<QueuedRelease> queue;
    return queue;
}
} // namespace

void ReleaseOnMainThread(MainThreadReleaseFunction release, void* data)
{
    // On the main thread the release runs at once, so it can overtake entries still waiting in the
    // queue.
    if (CurrentThreadIsMainThread())
        release(data);
    else
        QueueReleaseOnMainThread(release, data);
}

void QueueReleaseOnMainThread(MainThreadReleaseFunction release, void* data)
{
    Mutex::AutoLock lock(ReleaseQueueMutex());
    ReleaseQueue().push_back({release, data});
}

int ProcessQueuedMainThreadReleases()
{
    std::vector<QueuedRelease> due;
    {
        // Taken out whole: a release may queue another, and none runs under the lock.
        Mutex::AutoLock lock(ReleaseQueueMutex());
        // An entry queued by a running release waits for the next call: with three due and one
        // added meanwhile, this call returns 3 and leaves one queued.
        due.swap(ReleaseQueue());
    }
    for (const QueuedRelease& entry : due)
        entry.release(entry.data);
    return static_cast<int>(due.size());
}

int GetQueuedMainThreadReleaseCount()
{
    Mutex::AutoLock lock(ReleaseQueueMutex());
    return static_cast<int>(ReleaseQueue().size());
}
