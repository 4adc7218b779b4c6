#pragma once
// A counting semaphore that starts at 0. Signal adds one; WaitForSignal blocks
// until the count is above 0 and takes one. Which of several waiters wakes
// first is the platform's choice.

#include <semaphore.h>

class Semaphore
{
public:
    Semaphore();
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    void Signal();
    void WaitForSignal();

private:
    sem_t m_Semaphore;
};
