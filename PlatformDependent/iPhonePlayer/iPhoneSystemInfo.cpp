#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"

#include <strings.h>
#include <sys/xattr.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "Platform/Device.h"
#include "Platform/Folders.h"
#include "Platform/Reachability.h"
#include "Platform/SystemSound.h"
#include "Platform/UserDefaults.h"

namespace
{
struct MachineNameRow
{
    const char* name;
    bool prefix;
    int generation;
};

// Tried in order, so the exact names come before the catch-all family prefixes.
const MachineNameRow kMachineNameRows[] = {
    {"iPhone1,1", false, 1},
    {"iPhone1,2", false, 2},
    {"iPhone2,1", false, 3},
    {"iPhone3,", true, 8},
    {"iPhone4,", true, 11},
    {"iPhone5,", true, 13},
    {"iPod1,1", false, 4},
    {"iPod2,1", false, 5},
    {"iPod3,1", false, 6},
    {"iPod4,1", false, 9},
    {"iPod5,", true, 14},
    {"iPad1,1", false, 7},
    {"iPad2,", true, 10},
    {"iPad3,", true, 12},
    {"iPhone", true, 10001},
    {"iPad", true, 10002},
    {"iPod", true, 10003},
};

struct LanguageRow
{
    const char* code;
    int number;
};

// Croatian shares Serbian's number; "iw" and "in" are the old codes of Hebrew
// and Indonesian.
const LanguageRow kLanguageRows[] = {
    {"af", 0}, {"ar", 1}, {"eu", 2}, {"be", 3}, {"bg", 4}, {"ca", 5}, {"zh", 6},
    {"hr", 31}, {"cs", 7}, {"da", 8}, {"nl", 9}, {"en", 10}, {"et", 11},
    {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15}, {"el", 16}, {"he", 17},
    {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21},
    {"ja", 22}, {"ko", 23}, {"lv", 24},
    {"lt", 25}, {"no", 26}, {"pl", 27}, {"pt", 28}, {"ro", 29}, {"ru", 30},
    {"sr", 31}, {"sk", 32}, {"sl", 33}, {"es", 34}, {"sv", 35}, {"th", 36},
    {"tr", 37}, {"uk", 38}, {"vi", 39},
};

const int kUnknownLanguage = 40;

} // namespace

int DeviceGenerationFromMachineName(const char* machineName)
{
    if (!machineName)
        return 0;
    for (const MachineNameRow& row : kMachineNameRows)
    {
        bool matches = row.prefix ? strncmp(machineName, row.name, strlen(row.name)) == 0
                                  : strcmp(machineName, row.name) == 0;
        if (matches)
            return row.generation;
    }
    return 0;
}

int SystemLanguageFromCode(const char* languageCode)
{
    if (!languageCode)
        return kUnknownLanguage;
    for (const LanguageRow& row : kLanguageRows)
    {
        if (strncasecmp(languageCode, row.code, 2) == 0)
            return row.number;
    }
    return kUnknownLanguage;
}

int InternetReachabilityFromFlags(uint32_t flags)
{
    const bool reachable = flags & Platform::kReachabilityReachable;
    const bool connectionRequired = flags & Platform::kReachabilityConnectionRequired;
    const bool carrierNetwork = flags & Platform::kReachabilityIsCarrierNetwork;
    if (!reachable || (connectionRequired && !carrierNetwork))
        return 0;
    return carrierNetwork ? 1 : 2;
}

int GetDeviceGeneration()
{
    static const int generation =
        DeviceGenerationFromMachineName(Platform::GetMachineName().c_str());
    return generation;
}

std::string GetDeviceModel()
{
    static const std::string model = Platform::GetDeviceModel();
    return model;
}

int GetProcessorCount()
{
    // A host that cannot count its processors still runs us on one.
    int count = Platform::GetHostProcessorCount();
    return count > 0 ? count : 1;
}

int GetPhysicalMemoryMB()
{
    // 0 means "not known yet": a failed read is tried again on the next call.
    static std::atomic<int> s_PhysicalMemoryMB{0};
    int megabytes = s_PhysicalMemoryMB.load(std::memory_order_relaxed);
    if (megabytes != 0)
        return megabytes;
    Platform::HostMemoryStatistics statistics;
    if (!Platform::GetHostMemoryStatistics(statistics))
        return 0;
    megabytes = static_cast<int>((statistics.pageCount * statistics.pageSize) >> 20);
    s_PhysicalMemoryMB.store(megabytes, std::memory_order_relaxed);
    return megabytes;
}

int GetSystemLanguage()
{
    static const int language = []
    {
        std::optional<std::vector<std::string>> languages = Platform::GetAppleLanguages();
        if (!languages || languages->empty())
            return kUnknownLanguage;
        return SystemLanguageFromCode(languages->front().c_str());
    }();
    return language;
}

std::string GetCachesFolder()
{
    return Platform::SearchPathForUserDirectory(Platform::kCachesDirectory, true);
}

std::string GetLibraryFolder()
{
    return Platform::SearchPathForUserDirectory(Platform::kLibraryDirectory, true);
}

std::string GetDocumentsFolder()
{
    return Platform::SearchPathForUserDirectory(Platform::kDocumentDirectory, true);
}

int GetInternetReachability()
{
    std::optional<uint32_t> flags = Platform::GetReachabilityFlagsForZeroAddress();
    return flags ? InternetReachabilityFromFlags(*flags) : 0;
}

bool IsSystemVersionInRange(const char* low, const char* high)
{
    std::string version = Platform::GetSystemVersion();
    return CompareDottedVersions(version.c_str(), low) >= 0 &&
           CompareDottedVersions(version.c_str(), high) < 0;
}

double GetTimeSinceStartup()
{
    using Clock = std::chrono::steady_clock;
    // The clock's ticks to seconds; fixed by the clock, so it cannot fail.
    constexpr double kSecondsPerTick =
        static_cast<double>(Clock::period::num) / static_cast<double>(Clock::period::den);
    // 0 while unset. The first caller to record an origin wins, so concurrent
    // first calls agree on it.
    static std::atomic<int64_t> s_Origin{0};

    int64_t origin = s_Origin.load(std::memory_order_acquire);
    if (origin == 0)
    {
        int64_t now = Clock::now().time_since_epoch().count();
        // A lost race leaves the winner's origin in 'origin'.
        if (s_Origin.compare_exchange_strong(origin, now, std::memory_order_acq_rel))
            origin = now;
    }
    int64_t elapsed = Clock::now().time_since_epoch().count() - origin;
    return static_cast<double>(elapsed) * kSecondsPerTick;
}

void Vibrate()
{
    Platform::PlaySystemSound(Platform::kSystemSoundVibrate);
}

int SetSkipBackupAttribute(const char* path)
{
    // Linux keeps unprivileged attributes in the "user." namespace.
    const uint8_t value = 1;
    return setxattr(path, "user.com.apple.MobileBackup", &value, sizeof(value), 0);
}

namespace
{
float s_ScreenScaleFactor = 1.0f;
}

float GetScreenScaleFactor()
{
    return s_ScreenScaleFactor;
}

void SetScreenScaleFactor(float scale)
{
    s_ScreenScaleFactor = scale;
}
