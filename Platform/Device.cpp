/*
 * Keeps the settable names and the memory switch in statics behind one mutex, and asks the host
 * through sysconf for processor and memory figures. The getters return copies, so no caller holds
 * a reference to a string that another thread may replace.
 */
#include "Platform/Device.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>

namespace Platform
{
namespace
{
// Tests set these while engine threads may be reading them.
std::mutex s_DeviceMutex;
std::string s_MachineName = "x86_64";
std::string s_DeviceModel = "iPhone";
std::string s_SystemVersion = "6.0";
bool s_MemoryStatisticsAvailable = true;
} // namespace

std::string GetMachineName()
{
    std::lock_guard<std::mutex> lock(s_DeviceMutex);
    return s_MachineName;
}

void SetMachineName(const std::string& name)
{
    std::lock_guard<std::mutex> lock(s_DeviceMutex);
    s_MachineName = name;
}

std::string GetDeviceModel()
{
    std::lock_guard<std::mutex> lock(s_DeviceMutex);
    return s_DeviceModel;
}

void SetDeviceModel(const std::string& model)
{
    std::lock_guard<std::mutex> lock(s_DeviceMutex);
    s_DeviceModel = model;
}

std::string GetSystemVersion()
{
    std::lock_guard<std::mutex> lock(s_DeviceMutex);
    return s_SystemVersion;
}

void SetSystemVersion(const std::string& version)
{
    std::lock_guard<std::mutex> lock(s_DeviceMutex);
    s_SystemVersion = version;
}

// One dotted component at a time; a missing component counts as 0, so "5"
// and "5.0" are the same version.
int CompareDottedVersions(const char* a, const char* b)
{
    while (*a || *b)
    {
        char* end = nullptr;
        // strtoul yields 0 and does not advance when no digits follow, which is how an ended
        // version supplies zeros. Components compare as numbers: for "4.10" and "4.9" the 4s
        // match, then 10 beats 9 and the result is 1.
        unsigned long left = strtoul(a, &end, 10);
        a = end;
        unsigned long right = strtoul(b, &end, 10);
        b = end;
        if (left != right)
            return left < right ? -1 : 1;
        // Skip whatever follows the number up to the next component.
        while (*a && *a != '.')
            ++a;
        while (*b && *b != '.')
            ++b;
        if (*a == '.')
            ++a;
        if (*b == '.')
            ++b;
    }
    return 0;
}

bool IsSystemVersionAtLeast(const char* version)
{
    // The temporary string lives until the end of the full expression, so its c_str stays valid
    // through the comparison.
    return CompareDottedVersions(GetSystemVersion().c_str(), version) >= 0;
}

int GetHostProcessorCount()
{
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf reports failure as -1, and a count of 0 is treated the same way.
    return count > 0 ? static_cast<int>(count) : -1;
}

bool GetHostMemoryStatistics(HostMemoryStatistics& statistics)
{
    {
        std::lock_guard<std::mutex> lock(s_DeviceMutex);
        if (!s_MemoryStatisticsAvailable)
            return false;
    }
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return false;
    // Written only after both figures proved usable, so a failed call leaves the caller's
    // structure untouched.
    statistics.pageCount = static_cast<uint64_t>(pages);
    statistics.pageSize = static_cast<uint64_t>(pageSize);
    return true;
}

void SetHostMemoryStatisticsAvailable(bool available)
{
    std::lock_guard<std::mutex> lock(s_DeviceMutex);
    s_MemoryStatisticsAvailable = available;
}
} // namespace Platform
