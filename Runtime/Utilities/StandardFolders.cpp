#include "Runtime/Utilities/StandardFolders.h"

#include "Platform/Folders.h"
#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
std::string ExistingOrCreatedFolder(const std::string& folder)
{
    if (folder.empty() || !CreateDirectoryRecursive(folder))
        return std::string();
    return folder;
}
} // namespace

std::string GetBundlePath()
{
    static const std::string bundle = Platform::GetMainBundlePath();
    return bundle;
}

// Without a bundle there is no data folder; "Data" alone would be a relative
// path resolved against whatever the base folder happens to be.
std::string GetDataPath()
{
    const std::string bundle = GetBundlePath();
    return bundle.empty() ? std::string() : JoinPath(bundle, "Data");
}

std::string GetStreamingAssetsPath()
{
    const std::string data = GetDataPath();
    return data.empty() ? std::string() : JoinPath(data, "Raw");
}

std::string GetTemporaryCachePath()
{
    return ExistingOrCreatedFolder(GetCachesFolder());
}

std::string GetPersistentDataPath()
{
    return ExistingOrCreatedFolder(GetDocumentsFolder());
}
