#include "Runtime/Threads/Semaphore.h"

#include <cerrno>
#include <cstdio>

#include "Runtime/Logging/LogAssert.h"

namespace
{
void ReportSemaphoreFailure(const char* action, int error, int line)
{
    char message[96];
    std::snprintf(message, sizeof(message), "Failed to %s a semaphore (errno:%d)\n", action, error);
    LogMessage(message, 0, __FILE__, line, kLogModeError);
}
} // namespace

Semaphore::Semaphore()
{
    if (sem_init(&m_Semaphore, 0, 0) != 0)
        ReportSemaphoreFailure("open", errno, __LINE__);
}

Semaphore::~Semaphore()
{
    if (sem_destroy(&m_Semaphore) != 0)
        ReportSemaphoreFailure("close", errno, __LINE__);
}

void Semaphore::Signal()
{
    if (sem_post(&m_Semaphore) != 0)
        ReportSemaphoreFailure("post to", errno, __LINE__);
}

void Semaphore::WaitForSignal()
{
    // A signal handler running on this thread interrupts the wait without
    // taking a count; that is not a failure, so wait again.
    while (sem_wait(&m_Semaphore) != 0)
    {
        if (errno != EINTR)
        {
            ReportSemaphoreFailure("wait on", errno, __LINE__);
            return;
        }
    }
}
