#include "Platform/SharedApplication.h"

#include <mutex>

namespace Platform
{
namespace
{
std::mutex s_ApplicationMutex;
std::vector<std::string> s_OpenedURLs;
bool s_StatusBarHidden = true;
int s_StatusBarOrientation = 1;
bool s_IdleTimerDisabled = false;
} // namespace

void OpenURL(const std::string& url)
{
    std::lock_guard<std::mutex> lock(s_ApplicationMutex);
    s_OpenedURLs.push_back(url);
}

std::vector<std::string> GetOpenedURLs()
{
    std::lock_guard<std::mutex> lock(s_ApplicationMutex);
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

int GetStatusBarOrientation()
{
    std::lock_guard<std::mutex> lock(s_ApplicationMutex);
    return s_StatusBarOrientation;
}

void SetStatusBarOrientation(int orientation)
{
    std::lock_guard<std::mutex> lock(s_ApplicationMutex);
    s_StatusBarOrientation = orientation;
}

bool IsIdleTimerDisabled()
{
    std::lock_guard<std::mutex> lock(s_ApplicationMutex);
    return s_IdleTimerDisabled;
}

void SetIdleTimerDisabled(bool disabled)
{
    std::lock_guard<std::mutex> lock(s_ApplicationMutex);
    s_IdleTimerDisabled = disabled;
}
} // namespace Platform
