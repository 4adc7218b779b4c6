#pragma once
// Path strings with "/" as the only separator, and the process-wide base
// folder that relative paths are resolved against.

#include <string>

// Set once at engine start, before other threads touch files; empty until
// then. Only an absolute folder (or empty, to forget it) is taken.
void SetBaseFolder(const std::string& folder);
const std::string& GetBaseFolder();

bool IsAbsolutePath(const std::string& path);
// An absolute path as it is, a relative one joined to the base folder. An empty
// path, or a relative one while no base folder is set, is logged and gives the
// empty path, so the file call made with it fails instead of guessing.
std::string PathToAbsolutePath(const std::string& path);

// One "/" at the seam; an empty side gives the other side.
std::string JoinPath(const std::string& a, const std::string& b);
// path + "." + extension; an empty extension gives the path.
std::string AppendPathNameExtension(const std::string& path, const std::string& extension);
// The text after the last "/" (the whole path when there is none).
std::string LastPathComponent(const std::string& path);
// The text before the last "/" (empty when there is none).
std::string PathWithoutLastComponent(const std::string& path);
// Drops the last "." and what follows when that "." is in the last component.
std::string PathWithoutExtension(const std::string& path);
void ConvertSeparatorsToForwardSlash(std::string& path);

// Names a folder listing leaves out: empty, hidden (leading "."), "cvs", backup
// ("~" at the end) and ".tmp" files, ignoring case.
bool IsIgnoredFileName(const char* name, int length);
