#pragma once
// What the device says about itself: the hardware and system names a phone
// reports, and the processor and memory figures of the machine we run on.
//
// The names are settable so tests can pose as any device; the processor and
// memory figures come from the real host.

#include <cstdint>
#include <string>

namespace Platform
{
// The hardware machine name ("hw.machine"), e.g. "iPhone5,2". Default "x86_64",
// which is what a simulator reports.
std::string GetMachineName();
void SetMachineName(const std::string& name);

// The device's model text. Default "iPhone".
std::string GetDeviceModel();
void SetDeviceModel(const std::string& model);

// The system version text, dotted ("6.0", "4.3.2"). Default "6.0".
std::string GetSystemVersion();
void SetSystemVersion(const std::string& version);
// Negative, 0 or positive as a is an earlier, the same or a later dotted
// version than b ("5" and "5.0" are the same).
int CompareDottedVersions(const char* a, const char* b);
bool IsSystemVersionAtLeast(const char* version);

// Processors online on the host; -1 when the host cannot tell.
int GetHostProcessorCount();

struct HostMemoryStatistics
{
    uint64_t pageCount;
    uint64_t pageSize;
};

// The host's physical pages and page size. False when the statistics cannot be
// read, which tests can force to exercise the callers' failure paths.
bool GetHostMemoryStatistics(HostMemoryStatistics& statistics);
void SetHostMemoryStatisticsAvailable(bool available);
} // namespace Platform
