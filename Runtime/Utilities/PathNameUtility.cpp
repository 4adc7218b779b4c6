/*
 * Joins, splits and tests path strings by their characters alone, without touching the disk.
 * PathToAbsolutePath is the one that depends on shared state: it joins relative paths to the
 * folder SetBaseFolder stored. That folder has no lock, so it must be set before other threads
 * read it.
 */
#include "Runtime/Utilities/PathNameUtility.h"

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
std::string& BaseFolderStorage()
{
    // Built on the first call, so code running during static initialization can use it too.
    static std::string folder;
    return folder;
}
} // namespace

void SetBaseFolder(const std::string& folder)
{
    // A refused folder leaves the earlier one in place.
    if (!folder.empty() && !IsAbsolutePath(folder))
    {
        ErrorString("The base folder must be an absolute path: " + folder);
        return;
    }
    BaseFolderStorage() = folder;
}

const std::string& GetBaseFolder()
{
    return BaseFolderStorage();
}

bool IsAbsolutePath(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

std::string PathToAbsolutePath(const std::string& path)
{
    if (IsAbsolutePath(path))
        return path;
    if (path.empty())
    {
        ErrorString("An absolute path is needed but the path is empty");
        return std::string();
    }
    const std::string& base = GetBaseFolder();
    if (base.empty())
    {
        ErrorString("The relative path cannot be made absolute because no base folder is set: " + path);
        return std::string();
    }
    return JoinPath(base, path);
}

std::string JoinPath(const std::string& a, const std::string& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    const bool aSlash = a.back() == '/';
    const bool bSlash = b.front() == '/';
    // Only one slash is dropped from each side's pair: "a/" and "/b" give "a/b", but "a/" and
    // "//b" give "a//b".
    if (aSlash && bSlash)
        return a + b.substr(1);
    if (aSlash || bSlash)
        return a + b;
    return a + "/" + b;
}

std::string AppendPathNameExtension(const std::string& path, const std::string& extension)
{
    if (extension.empty())
        return path;
    return path + "." + extension;
}

std::string LastPathComponent(const std::string& path)
{
    // A trailing slash leaves an empty component: "a/b/" gives "".
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string PathWithoutLastComponent(const std::string& path)
{
    // A file directly under the root, "/a", gives the empty string, not "/".
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string PathWithoutExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    // The dot in "a.b/c" belongs to a folder, so the path stays whole.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path;
    return path.substr(0, dot);
}

void ConvertSeparatorsToForwardSlash(std::string& path)
{
    for (char& c : path)
    {
        if (c == '\\')
            c = '/';
    }
}

bool IsIgnoredFileName(const char* name, int length)
{
    if (!name || length <= 0)
        return true;
    if (name[0] == '.' || name[length - 1] == '~')
        return true;
    if (length == 3 && ToLowerAscii(name[0]) == 'c' && ToLowerAscii(name[1]) == 'v' && ToLowerAscii(name[2]) == 's')
        return true;
    // The length test keeps the tail pointer from starting before the name.
    if (length >= 4)
    {
        const char* tail = name + length - 4;
        if (tail[0] == '.' && ToLowerAscii(tail[1]) == 't' && ToLowerAscii(tail[2]) == 'm' &&
            ToLowerAscii(tail[3]) == 'p')
            return true;
    }
    return false;
}
