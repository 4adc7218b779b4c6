#pragma once
// A recursive mutex: the thread that holds it may lock it again, and must
// unlock it as many times as it locked it.

#include <pthread.h>

class Mutex
{
public:
    Mutex();
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock();
    void Unlock();
    // True when the mutex was acquired; like Lock, it counts when the caller
    // already holds it, and each success is matched by an Unlock.
    bool TryLock();
    // True when another thread holds the mutex. The test acquires and releases
    // it, so from the holding thread itself the answer is false.
    bool IsLocked();

    // Holds the mutex for the lifetime of a scope.
    class AutoLock
    {
    public:
        explicit AutoLock(Mutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
        ~AutoLock() { m_Mutex.Unlock(); }
        AutoLock(const AutoLock&) = delete;
        AutoLock& operator=(const AutoLock&) = delete;

    private:
        Mutex& m_Mutex;
    };

private:
    pthread_mutex_t m_Mutex;
};
