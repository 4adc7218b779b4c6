#pragma once
// What the shared application does for the engine's platform services:
// opening a URL in whichever application the system picks, and the status
// bar over the game. Nothing opens or shows here: URLs are recorded and the
// status bar is a flag, so tests can check what the engine asked for.
//
// Any thread.

#include <string>
#include <vector>

namespace Platform
{
// Hands the URL to the system. Every URL handed over since the process
// started (or since ClearOpenedURLs), oldest first.
void OpenURL(const std::string& url);
std::vector<std::string> GetOpenedURLs();
void ClearOpenedURLs();

// The status bar is hidden while a game runs. Default: hidden.
bool IsStatusBarHidden();
void SetStatusBarHidden(bool hidden);
} // namespace Platform
