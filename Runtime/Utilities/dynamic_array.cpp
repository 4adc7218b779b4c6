/*
 * Logs, at the caller's site, the element count that was refused; kMaxCapacity is the same for
 * every T, so dynamic_array<char> supplies it.
 */
#include "Runtime/Utilities/dynamic_array.h"

#include <cstdio>

#include "Runtime/Logging/LogAssert.h"

void ReportDynamicArrayTooLarge(const LogCallSite& site, size_t requested)
{
    char message[128];
    std::snprintf(message, sizeof(message), "dynamic_array cannot hold %zu elements; the most is %zu", requested,
                  dynamic_array<char>::kMaxCapacity);
    ORVEX_LOG_FROM(site, message, kLogModeError, 0);
}
