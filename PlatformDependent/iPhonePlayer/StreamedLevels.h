#pragma once
// The player's streamed levels: `--stream-level URL` downloads a packed web
// data file while the player runs and registers its files with the
// persistent manager as they complete, so a level it holds as
// "BuildPlayer-<name>" (with "BuildPlayer-<name>.sharedAssets") becomes
// loadable by name (Application.CanStreamedLevelBeLoaded, LoadLevel).
// Scripts cannot ask for this registration; only the command line does.
//
// The requests start with the web requests and live until they stop, since
// the registered files read from the requests' stream blocks.
//
// Main thread.

// Takes "--stream-level URL" at argv[i] (advancing i past the URL); false
// when argv[i] is another option. valid is false when the URL is missing.
bool ParseStreamLevelOption(int argc, char** argv, int& i, bool& valid);
void StartStreamedLevels();
// Each frame, after the web streams' step: a request that has ended logs
// its error once, whether the transfer failed, the pack it brought did, or
// what it brought was no pack at all.
void UpdateStreamedLevels();
// True while a pack is still arriving without an error and not yet ready,
// with the largest download progress (0 to 1) of those.
bool GetStreamedLevelsProgress(float& progress);
// Unregisters the files, releases the requests and forgets the URLs.
void StopStreamedLevels();
