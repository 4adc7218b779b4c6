#include "Runtime/Threads/MainThreadReleaseQueue.h"

#include <atomic>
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

// Neither is ever destroyed: finalisers queue releases from the runtime's
// finaliser thread, which still runs while the process exits and static
// objects go.
Mutex& ReleaseQueueMutex()
{
    static Mutex& mutex = *new Mutex;
    return mutex;
}

std::vector<QueuedRelease>& ReleaseQueue()
{
    static std::vector<QueuedRelease>& queue = *new std::vector<QueuedRelease>;
    return queue;
}

// Lets the once-per-frame pass skip the lock while nothing waits, which is
// nearly always.
std::atomic<bool> s_ReleasesQueued{false};
} // namespace

void ReleaseOnMainThread(MainThreadReleaseFunction release, void* data)
{
    if (CurrentThreadIsMainThread())
        release(data);
    else
        QueueReleaseOnMainThread(release, data);
}

void QueueReleaseOnMainThread(MainThreadReleaseFunction release, void* data)
{
    Mutex::AutoLock lock(ReleaseQueueMutex());
    ReleaseQueue().push_back({release, data});
    s_ReleasesQueued.store(true, std::memory_order_release);
}

int ProcessQueuedMainThreadReleases()
{
    if (!s_ReleasesQueued.load(std::memory_order_acquire))
        return 0;
    std::vector<QueuedRelease> due;
    {
        // Taken out whole: a release may queue another, and none runs under the lock.
        Mutex::AutoLock lock(ReleaseQueueMutex());
        due.swap(ReleaseQueue());
        s_ReleasesQueued.store(false, std::memory_order_relaxed);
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
