/*
 * Works out the user's folders and the bundle folder as path strings, without creating or checking
 * them. An explicitly set root or bundle path wins; while it is empty, each call derives a default
 * from the environment or the running executable. The two overrides share one mutex, which the
 * getters and setters take for themselves, so helpers called under it must not call them back.
 */
#include "Platform/Folders.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <mutex>

namespace Platform
{
namespace
{
std::mutex s_FoldersMutex;
std::string s_UserRoot;
std::string s_MainBundlePath;

std::string NonEmptyEnvironment(const char* name)
{
    const char* value = getenv(name);
    return value ? value : "";
}

std::string DefaultUserRoot()
{
    std::string root = NonEmptyEnvironment("ORVEX_USER_ROOT");
    if (!root.empty())
        return root;
    std::string home = NonEmptyEnvironment("HOME");
    if (home.empty())
        return "";
    // With HOME set to /home/u and no override, the documents folder becomes
    // /home/u/.local/share/orvex/Documents.
    return home + "/.local/share/orvex";
}

std::string ExecutableFolder()
{
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return "";
    // readlink writes no terminator, so the string is built from the returned length.
    std::string executable(buffer, static_cast<size_t>(length));
    size_t slash = executable.find_last_of('/');
    if (slash == std::string::npos)
        return "";
    // An executable directly under the root, such as /app, has its slash at 0, where substr would
    // give an empty folder.
    return slash == 0 ? "/" : executable.substr(0, slash);
}

// "~" and "~/..." only; "~name" forms are left alone, as the system does when
// it cannot expand them.
std::string ExpandTilde(const std::string& path)
{
    if (path.empty() || path[0] != '~' || (path.size() > 1 && path[1] != '/'))
        return path;
    std::string home = NonEmptyEnvironment("HOME");
    if (home.empty())
        return path;
    return home + path.substr(1);
}
} // namespace

std::string SearchPathForUserDirectory(SearchPathDirectory directory, bool expandTilde)
{
    const char* relative = nullptr;
    switch (directory)
    {
        case kLibraryDirectory: relative = "Library"; break;
        case kDocumentDirectory: relative = "Documents"; break;
        case kCachesDirectory: relative = "Library/Caches"; break;
    }
    std::string root = GetUserRoot();
    // An unknown directory value or the lack of any root gives an empty string, which also keeps
    // back() below from seeing an empty root.
    if (!relative || root.empty())
        return "";
    if (expandTilde)
        root = ExpandTilde(root);
    if (root.back() != '/')
        root += '/';
    return root + relative;
}

std::string GetHomeFolder()
{
    std::string home = ExpandTilde(GetUserRoot());
    // Trailing slashes go, but a root of "/" alone stays.
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    return home;
}

std::string GetUserRoot()
{
    std::lock_guard<std::mutex> lock(s_FoldersMutex);
    return s_UserRoot.empty() ? DefaultUserRoot() : s_UserRoot;
}

void SetUserRoot(const std::string& root)
{
    std::lock_guard<std::mutex> lock(s_FoldersMutex);
    // Setting an empty string brings the default back.
    s_UserRoot = root;
}

std::string GetMainBundlePath()
{
    std::lock_guard<std::mutex> lock(s_FoldersMutex);
    return s_MainBundlePath.empty() ? ExecutableFolder() : s_MainBundlePath;
}

void SetMainBundlePath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(s_FoldersMutex);
    s_MainBundlePath = path;
}
} // namespace Platform
