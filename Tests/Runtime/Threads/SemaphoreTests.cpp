#include <gtest/gtest.h>

#include <thread>

#include "Runtime/Threads/Semaphore.h"

TEST(SemaphoreTest, CountsSignalsGivenBeforeTheWait)
{
    testing::internal::CaptureStdout();
    {
        Semaphore semaphore;
        for (int i = 0; i < 3; ++i)
            semaphore.Signal();
        for (int i = 0; i < 3; ++i)
            semaphore.WaitForSignal();
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(SemaphoreTest, HandsTurnsBackAndForthBetweenThreads)
{
    // Plain data written on alternate threads: correct only if each wait
    // orders the other thread's writes before the waiter's reads.
    constexpr int kRounds = 2000;
    Semaphore ping;
    Semaphore pong;
    int shared = 0;
    std::thread other([&] {
        for (int i = 0; i < kRounds; ++i)
        {
            ping.WaitForSignal();
            shared += 1;
            pong.Signal();
        }
    });
    for (int i = 0; i < kRounds; ++i)
    {
        shared += 1;
        ping.Signal();
        pong.WaitForSignal();
        EXPECT_EQ(shared, 2 * (i + 1));
    }
    other.join();
}
