#pragma once
// Engine start-up in two phases and the one shutdown, and the quit sequence.
//
// The first phase needs no graphics: it checks for "mainData", creates the
// persistent manager, registers every engine class, builds the message
// table and the manager table, and preloads the settings the window needs.
// The second logs the engine version, starts the job scheduler and loads all
// global managers from "mainData". Failures print their line on the console
// and answer false; the shell ends the process.

#include <string>

extern const char* const kEngineVersion;

bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder);
bool PlayerInitEngineGraphics();
// Both once per process; later calls do nothing.
void InitializeEngineNoGraphics();
void InitializeEngineGraphics();

void CleanupEngine();
void CleanupAllObjects();

// The quit sequence. NotifyPlayerQuit tells the scripts and stops
// background work; PlayerCleanup runs it, cleans the engine up and stops
// the script runtime.
bool NotifyPlayerQuit();
bool PlayerCleanup();
