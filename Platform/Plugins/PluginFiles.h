#pragma once
// The files the fakes touch for scripts: only inside the application's own
// folders (the user-domain root with Documents and Library, and the main
// bundle), whatever the path says. Main thread only.

#include <string>

namespace Platform
{
// The path made absolute and free of "." and ".." (symbolic links
// followed); false, with the reason, when it is empty, relative, or leads
// outside the application's folders. The file need not exist.
bool ResolveApplicationFile(const std::string& path, std::string& resolved, std::string& error);
// The application's Documents folder, made when missing; empty when it
// cannot be.
std::string DocumentsFolder();
} // namespace Platform
