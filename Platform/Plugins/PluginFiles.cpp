/*
 * Confines script-supplied paths to the application's folders by resolving them first and then
 * comparing them, component by component, with the resolved roots.
 */
#include "Platform/Plugins/PluginFiles.h"

#include <algorithm>
#include <filesystem>

#include "Platform/Folders.h"
#include "Platform/TextLimits.h"

namespace Platform
{
namespace
{
namespace fs = std::filesystem;

bool Inside(const fs::path& path, const std::string& folder)
{
    // An empty root has no components, so the comparison below would reach its end at once and
    // accept every path.
    if (folder.empty())
        return false;
    std::error_code failed;
    const fs::path root = fs::weakly_canonical(folder, failed);
    if (failed)
        return false;
    // Comparing components and not characters keeps "/a/Documents2" out of "/a/Documents". The
    // root itself counts as inside.
    auto mismatch = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return mismatch.first == root.end();
}
} // namespace

bool ResolveApplicationFile(const std::string& path, std::string& resolved, std::string& error)
{
    if (path.empty() || path[0] != '/' || path.size() > 4096 || !IsValidUTF8(path))
        return error = "'" + path + "' is not an absolute path", false;
    std::error_code failed;
    const fs::path canonical = fs::weakly_canonical(path, failed);
    const fs::path userRoot = fs::path(SearchPathForUserDirectory(kDocumentDirectory, true)).parent_path();
    if (failed || !(Inside(canonical, userRoot.string()) || Inside(canonical, GetMainBundlePath())))
        return error = "'" + path + "' lies outside the application's folders", false;
    // Set only on success. Callers should open this path, since it is the one that was checked.
    resolved = canonical.string();
    return true;
}

std::string DocumentsFolder()
{
    const std::string folder = SearchPathForUserDirectory(kDocumentDirectory, true);
    if (folder.empty())
        return folder;
    std::error_code failed;
    fs::create_directories(folder, failed);
    // An existing folder is no error for create_directories, so the error code decides and not its
    // return value.
    return failed ? std::string() : folder;
}
} // namespace Platform
