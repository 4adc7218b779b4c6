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
// Unregisters the files and releases the requests.
void StopStreamedLevels();
