#pragma once
// Where the application's files live: the user-domain folders and the main
// bundle.
//
// Every user-domain folder sits under one root so tests can point the whole
// set at a temporary folder. The paths are only reported; nothing is created.

#include <string>

namespace Platform
{
// The folder kinds, numbered as the system numbers them.
enum SearchPathDirectory
{
    kLibraryDirectory = 5,
    kDocumentDirectory = 9,
    kCachesDirectory = 13,
};

// The user-domain folder of that kind: <root>/Library, <root>/Documents or
// <root>/Library/Caches. A root beginning with "~" has it replaced by $HOME when
// expandTilde is set. Empty for an unknown kind or an empty root.
std::string SearchPathForUserDirectory(SearchPathDirectory directory, bool expandTilde);

// The application's home folder (NSHomeDirectory): the root, "~" expanded,
// without a trailing "/". Empty when the root is.
std::string GetHomeFolder();

// The root of the user-domain folders. Setting an empty root restores the
// default: $ORVEX_USER_ROOT when set, else $HOME/.local/share/orvex, else empty.
std::string GetUserRoot();
void SetUserRoot(const std::string& root);

// The folder of the application's main bundle. Setting an empty path restores
// the default: the folder holding the running executable.
std::string GetMainBundlePath();
void SetMainBundlePath(const std::string& path);
} // namespace Platform
