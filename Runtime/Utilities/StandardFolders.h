#pragma once
// The application's standard folders. Each is empty when the platform has no
// such folder or it cannot be made.

#include <string>

// The main bundle's folder, read from the platform on first use and kept.
std::string GetBundlePath();
// The bundle's "Data" folder, and the "Raw" folder inside it.
std::string GetDataPath();
std::string GetStreamingAssetsPath();
// The platform's caches and documents folders, made (with any missing
// parents) when they are not there yet.
std::string GetTemporaryCachePath();
std::string GetPersistentDataPath();
