#pragma once
// Device and system queries for the engine and the script API.
//
// Facts that cannot change while the process runs (generation, model,
// language, memory) are computed on first use and kept; the rest are read
// from the system on every call.

#include <cstdint>
#include <string>

#include "Platform/Device.h"

// The device family and generation, from the hardware machine name; 0 for
// anything that is not a known phone, pad or pod (a simulator, say).
int GetDeviceGeneration();
std::string GetDeviceModel();
int GetProcessorCount();
// Physical memory in MB; 0 while the host cannot report it.
int GetPhysicalMemoryMB();
// The language number of the user's most preferred language; 40 when unknown.
int GetSystemLanguage();

// The user-domain folders; empty when the system has none.
std::string GetCachesFolder();
std::string GetLibraryFolder();
std::string GetDocumentsFolder();

// 0 not reachable, 1 through the carrier network, 2 through a local network.
int GetInternetReachability();
using Platform::CompareDottedVersions;
// True when low <= system version < high, comparing dotted numbers.
bool IsSystemVersionInRange(const char* low, const char* high);
// The content scale of the GL view (1 until the surface sets it): points to
// pixels for touches, the screen's DPI and the ad banners.
float GetScreenScaleFactor();
void SetScreenScaleFactor(float scale);
// The engine clock: seconds since its first call, never going backwards.
double GetTimeSinceStartup();
void Vibrate();
// Keeps the file or folder out of device backups; the setxattr result.
int SetSkipBackupAttribute(const char* path);

// The rules behind the cached queries above, for callers that already hold
// the system's answer.
int DeviceGenerationFromMachineName(const char* machineName);
int SystemLanguageFromCode(const char* languageCode);
int InternetReachabilityFromFlags(uint32_t flags);
