#include <gtest/gtest.h>

#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Device.h"
#include "Platform/Folders.h"
#include "Platform/Reachability.h"
#include "Platform/SystemSound.h"
#include "Platform/UserDefaults.h"
#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"

namespace
{
// The once-per-process queries can only be observed from a process that has
// not asked them yet: the "threadsafe" style re-runs the test binary for each
// check, so every check starts with empty caches.
void ExpectInFreshProcess(const std::function<bool()>& check)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(_exit(check() ? 0 : 1), testing::ExitedWithCode(0), "");
}

std::string MakeTempFolder()
{
    std::string pattern = testing::TempDir() + "orvex-systeminfo-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    return mkdtemp(buffer.data()) ? std::string(buffer.data()) : std::string();
}

bool PathExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}
} // namespace

TEST(DeviceGeneration, MachineNameTable)
{
    struct Case
    {
        const char* machineName;
        int generation;
    };
    const Case cases[] = {
        {"iPhone1,1", 1}, {"iPhone1,2", 2}, {"iPhone2,1", 3}, {"iPhone3,1", 8},
        {"iPhone3,3", 8}, {"iPhone4,1", 11}, {"iPhone5,2", 13}, {"iPod1,1", 4},
        {"iPod2,1", 5}, {"iPod3,1", 6}, {"iPod4,1", 9}, {"iPod5,1", 14},
        {"iPad1,1", 7}, {"iPad2,5", 10}, {"iPad3,4", 12},
        // Exact names compare whole: a longer or truncated name is only its family.
        {"iPhone1,10", 10001}, {"iPhone1,", 10001}, {"iPhone2,2", 10001}, {"iPod4,2", 10003},
        {"iPad1,2", 10002}, {"iPhone", 10001},
        {"iPhone6,1", 10001}, {"iPad4,1", 10002}, {"iPod7,1", 10003},
        // The families compare with case, and a simulator is no device.
        {"iphone5,2", 0}, {"x86_64", 0}, {"i386", 0}, {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceGenerationFromMachineName(c.machineName), c.generation) << c.machineName;
    EXPECT_EQ(DeviceGenerationFromMachineName(nullptr), 0);
}

TEST(DeviceGeneration, ReadOnceFromTheMachineName)
{
    ExpectInFreshProcess([]
    {
        Platform::SetMachineName("iPad3,4");
        const int first = GetDeviceGeneration();
        Platform::SetMachineName("iPhone1,1");
        return first == 12 && GetDeviceGeneration() == 12;
    });
    ExpectInFreshProcess([] { return GetDeviceGeneration() == 0; });
}

TEST(DeviceModel, ReadOnceFromTheDevice)
{
    ExpectInFreshProcess([]
    {
        Platform::SetDeviceModel("iPad");
        const std::string first = GetDeviceModel();
        Platform::SetDeviceModel("iPod touch");
        return first == "iPad" && GetDeviceModel() == "iPad";
    });
}

TEST(SystemLanguage, CodeTable)
{
    struct Case
    {
        const char* code;
        int number;
    };
    const Case cases[] = {
        {"af", 0}, {"zh-Hans", 6}, {"en", 10}, {"EN", 10}, {"En-GB", 10}, {"pt-PT", 28},
        {"pt", 28}, {"hr", 31}, {"HR", 31}, {"sr", 31}, {"he", 17}, {"iw", 17}, {"id", 20},
        {"in", 20}, {"ja", 22}, {"lt", 25}, {"sk", 32}, {"vi", 39},
        {"xx", 40}, {"e", 40}, {"", 40},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemLanguageFromCode(c.code), c.number) << c.code;
    EXPECT_EQ(SystemLanguageFromCode(nullptr), 40);
}

TEST(SystemLanguage, FirstPreferredLanguageReadOnce)
{
    struct Case
    {
        std::optional<std::vector<std::string>> languages;
        int number;
    };
    const Case cases[] = {
        {std::vector<std::string>{"pt-PT", "en"}, 28},
        {std::vector<std::string>{"xx", "en"}, 40},
        {std::vector<std::string>{}, 40},
        {std::nullopt, 40},
    };
    for (const Case& c : cases)
    {
        ExpectInFreshProcess([&c]
        {
            Platform::SetAppleLanguages(c.languages);
            const int first = GetSystemLanguage();
            Platform::SetAppleLanguages(std::vector<std::string>{"de"});
            return first == c.number && GetSystemLanguage() == c.number;
        });
    }
}

TEST(HostFacts, ProcessorCountIsTheHosts)
{
    EXPECT_EQ(GetProcessorCount(), static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
    EXPECT_GE(GetProcessorCount(), 1);
}

TEST(HostFacts, PhysicalMemoryIsZeroUntilReadableThenKept)
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    const int expected = static_cast<int>((static_cast<uint64_t>(pages) * pageSize) >> 20);
    ASSERT_GT(expected, 0);
    ExpectInFreshProcess([expected]
    {
        Platform::SetHostMemoryStatisticsAvailable(false);
        const bool zeroWhileFailing = GetPhysicalMemoryMB() == 0 && GetPhysicalMemoryMB() == 0;
        Platform::SetHostMemoryStatisticsAvailable(true);
        const bool readOnRetry = GetPhysicalMemoryMB() == expected;
        Platform::SetHostMemoryStatisticsAvailable(false);
        return zeroWhileFailing && readOnRetry && GetPhysicalMemoryMB() == expected;
    });
}

TEST(UserFolders, UnderTheUserRootAndNotCreated)
{
    const std::string root = MakeTempFolder();
    ASSERT_FALSE(root.empty());
    Platform::SetUserRoot(root);
    EXPECT_EQ(GetLibraryFolder(), root + "/Library");
    EXPECT_EQ(GetCachesFolder(), root + "/Library/Caches");
    EXPECT_EQ(GetDocumentsFolder(), root + "/Documents");
    EXPECT_FALSE(PathExists(root + "/Library"));
    EXPECT_FALSE(PathExists(root + "/Documents"));
    Platform::SetUserRoot("");
    rmdir(root.c_str());
}

TEST(InternetReachability, FlagRule)
{
    using namespace Platform;
    struct Case
    {
        const char* name;
        std::optional<uint32_t> flags;
        int expected;
    };
    const Case cases[] = {
        {"unreadable", std::nullopt, 0},
        {"offline", 0u, 0},
        {"wi-fi", kReachabilityReachable, 2},
        {"carrier", kReachabilityReachable | kReachabilityIsCarrierNetwork, 1},
        {"carrier, connection required",
         kReachabilityReachable | kReachabilityConnectionRequired | kReachabilityIsCarrierNetwork, 1},
        {"connection required", kReachabilityReachable | kReachabilityConnectionRequired, 0},
        {"carrier flag only", kReachabilityIsCarrierNetwork, 0},
        {"other flags kept apart", kReachabilityReachable | 0x1 | 0x20000, 2},
    };
    for (const Case& c : cases)
    {
        SetReachabilityFlagsForZeroAddress(c.flags);
        EXPECT_EQ(GetInternetReachability(), c.expected) << c.name;
    }
    SetReachabilityFlagsForZeroAddress(kReachabilityReachable);
}

TEST(SystemVersion, RangeComparesNumerically)
{
    struct Case
    {
        const char* version;
        const char* low;
        const char* high;
        bool inRange;
    };
    const Case cases[] = {
        {"4.3", "4.3", "5.0", true},
        {"4.3.5", "4.3", "5.0", true},
        {"4.2.1", "4.3", "5.0", false},
        {"5.0", "4.3", "5.0", false},
        {"5.0.1", "4.3", "5.0", false},
        // Components are numbers, not text: 4.10 comes after 4.9, 10.0 after 6.0.
        {"4.10", "4.3", "5.0", true},
        {"4.9", "4.10", "5.0", false},
        {"10.0", "6.0", "7.0", false},
        {"10.0", "6.0", "11.0", true},
        // A missing component counts as 0.
        {"5", "5.0", "6.0", true},
        {"4.3", "4.3.0", "5", true},
    };
    for (const Case& c : cases)
    {
        Platform::SetSystemVersion(c.version);
        EXPECT_EQ(IsSystemVersionInRange(c.low, c.high), c.inRange)
            << c.version << " in [" << c.low << ", " << c.high << ")";
    }
    Platform::SetSystemVersion("6.0");
}

TEST(TimeSinceStartup, StartsNearZeroAndNeverGoesBackwards)
{
    ExpectInFreshProcess([]
    {
        const double first = GetTimeSinceStartup();
        return first >= 0.0 && first < 0.01;
    });

    double previous = GetTimeSinceStartup();
    for (int i = 0; i < 100000; ++i)
    {
        const double now = GetTimeSinceStartup();
        ASSERT_GE(now, previous);
        previous = now;
    }
    const double before = GetTimeSinceStartup();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const double elapsed = GetTimeSinceStartup() - before;
    EXPECT_GE(elapsed, 0.05);
    EXPECT_LT(elapsed, 5.0);
}

TEST(Vibrate, PlaysTheVibrationSystemSound)
{
    const int before = Platform::GetSystemSoundPlayCount(4095);
    Vibrate();
    Vibrate();
    EXPECT_EQ(Platform::GetSystemSoundPlayCount(4095), before + 2);
}

TEST(SkipBackupAttribute, SetsOneByteOnFilesAndFolders)
{
    const std::string folder = MakeTempFolder();
    ASSERT_FALSE(folder.empty());
    const std::string file = folder + "/cached.bin";
    FILE* stream = fopen(file.c_str(), "wb");
    ASSERT_NE(stream, nullptr);
    fclose(stream);

    for (const std::string& path : {file, folder})
    {
        SCOPED_TRACE(path);
        errno = 0;
        const int result = SetSkipBackupAttribute(path.c_str());
        if (result != 0)
        {
            // Some filesystems keep no user attributes at all.
            EXPECT_EQ(result, -1);
            EXPECT_EQ(errno, ENOTSUP);
            continue;
        }
        unsigned char value[4] = {};
        EXPECT_EQ(getxattr(path.c_str(), "user.com.apple.MobileBackup", value, sizeof(value)), 1);
        EXPECT_EQ(value[0], 1);
    }

    errno = 0;
    EXPECT_EQ(SetSkipBackupAttribute((folder + "/missing").c_str()), -1);
    EXPECT_EQ(errno, ENOENT);

    unlink(file.c_str());
    rmdir(folder.c_str());
}
