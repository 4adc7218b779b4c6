#include "Runtime/Threads/Semaphore.h"

#include <cerrno>
#include <cstdio>

#include "Runtime/Logging/LogAssert.h"

namespace
{
void ReportSemaphoreFailure(const LogCallSite& site, const char* action, int error)
{
    char message[96];
    std::snprintf(message, sizeof(message), "Failed to %s a semaphore (errno:%d)\n", action, error);
    ORVEX_LOG_FROM(site, message, kLogModeError, 0);
}
} // namespace

Semaphore::Semaphore()
{
    if (sem_init(&m_Semaphore, 0, 0) != 0)
        ReportSemaphoreFailure(ORVEX_CALL_SITE, "open", errno);
}

Semaphore::~Semaphore()
{
    if (sem_destroy(&m_Semaphore) != 0)
        ReportSemaphoreFailure(ORVEX_CALL_SITE, "close", errno);
}

void Semaphore::Signal()
{
    if (sem_post(&m_Semaphore) != 0)
        ReportSemaphoreFailure(ORVEX_CALL_SITE, "post to", errno);
}

void Semaphore::WaitForSignal()
{
    // A signal handler running on this thread interrupts the wait without
    // taking a count; that is not a failure, so wait again.
    while (sem_wait(&m_Semaphore) != 0)
    {
        if (errno != EINTR)
        {
            ReportSemaphoreFailure(ORVEX_CALL_SITE, "wait on", errno);
            return;
        }
    }
}
