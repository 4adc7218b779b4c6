#include <gtest/gtest.h>

#include <thread>

#include "Runtime/Threads/Mutex.h"

namespace
{
// Runs the probe on a thread of its own and waits for it: the answers a
// thread other than the holder gets.
template <class Probe>
auto FromOtherThread(Probe probe)
{
    decltype(probe()) answer{};
    std::thread other([&] { answer = probe(); });
    other.join();
    return answer;
}

bool OtherThreadCanTake(Mutex& mutex)
{
    return FromOtherThread([&] {
        if (!mutex.TryLock())
            return false;
        mutex.Unlock();
        return true;
    });
}
} // namespace

TEST(MutexTest, HolderLocksRecursivelyAndReleasesAfterAsManyUnlocks)
{
    Mutex mutex;
    mutex.Lock();
    mutex.Lock();
    EXPECT_TRUE(mutex.TryLock());
    EXPECT_FALSE(OtherThreadCanTake(mutex));
    mutex.Unlock();
    mutex.Unlock();
    EXPECT_FALSE(OtherThreadCanTake(mutex));
    mutex.Unlock();
    EXPECT_TRUE(OtherThreadCanTake(mutex));
}

TEST(MutexTest, IsLockedReportsOtherHoldersOnlyAndLeavesTheMutexAsItWas)
{
    Mutex mutex;
    EXPECT_FALSE(mutex.IsLocked());
    EXPECT_TRUE(OtherThreadCanTake(mutex));

    mutex.Lock();
    EXPECT_TRUE(FromOtherThread([&] { return mutex.IsLocked(); }));
    // The holder's own probe acquires the recursive mutex once more.
    EXPECT_FALSE(mutex.IsLocked());
    EXPECT_FALSE(OtherThreadCanTake(mutex));
    mutex.Unlock();
    EXPECT_TRUE(OtherThreadCanTake(mutex));
}

TEST(MutexTest, AutoLockHoldsForItsScope)
{
    Mutex mutex;
    {
        Mutex::AutoLock lock(mutex);
        EXPECT_FALSE(OtherThreadCanTake(mutex));
    }
    EXPECT_TRUE(OtherThreadCanTake(mutex));
}
