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

// The status bar's orientation follows the interface's (1 to 4). Default 1.
int GetStatusBarOrientation();
void SetStatusBarOrientation(int orientation);

// The idle timer dims the screen after a while without touches; a game
// may switch it off. Default: enabled.
bool IsIdleTimerDisabled();
void SetIdleTimerDisabled(bool disabled);
} // namespace Platform
