#pragma once
// Filling the manager table: the global managers from "mainData" at
// start-up, the level managers from each level file, and defaults for those
// a file does not hold. Error texts are returned to the caller, who prints
// them; empty means success.

#include <string>
#include <vector>

class GameManager;

// Produced through the class registry, reset, told it was created (mode 0)
// and named after its class.
GameManager* CreateDefaultManager(int classID);

// Player settings, input, build settings, render manager and quality
// settings: what the window needs before the graphics phase.
std::string PlayerPreloadGlobalManagers(const std::string& path);
// Slots 0 to 17; a manager the file lacks gets a default, one of the wrong
// class fails the load.
std::string PlayerLoadGlobalManagers(const std::string& path);
// Rebuilds the table from the loaded managers.
std::string ValidateGlobalManagers();

// The level-manager slots from the managers just loaded, with defaults for
// the missing ones.
void SetLevelManagers(const std::vector<int>& levelManagers);
// Destroys the managers in the level-manager slots.
void DestroyLevelManagers();
