/*
 * Keeps the list of opened URLs and the status bar flag for the whole process, both behind one
 * mutex, so calls from several threads take turns.
 */
#include "Platform/SharedApplication.h"

#include <mutex>

namespace Platform
{
namespace
{
std::mutex s_ApplicationMutex;
std::vector<std::string> s_OpenedURLs;
bool s_StatusBarHidden = true;
} // namespace

void OpenURL(const std::string& url)
{
    std::lock_guard<std::mutex> lock(s_ApplicationMutex);
    s_OpenedURLs.push_back(url);
}

std::vector<std::string> GetOpenedURLs()
{
    std::lock_guard<std::mutex> lock(s_ApplicationMutex);
    // The copy is made while the lock is held, so the caller's list stays as it is when URLs are
    // added or cleared later.
    return s_OpenedURLs;
}

void ClearOpenedURLs()
{
    std::lock_guard<std::mutex> lock(s_ApplicationMutex);
    s_OpenedURLs.clear();
}

bool IsStatusBarHidden()
{
    std::lock_guard<std::mutex> lock(s_ApplicationMutex);
    return s_StatusBarHidden;
}

void SetStatusBarHidden(bool hidden)
{
    std::lock_guard<std::mutex> lock(s_ApplicationMutex);
    s_StatusBarHidden = hidden;
}
} // namespace Platform
