#pragma once
// Levels and the player's run state.
//
// A level is a scene file of the data folder with its shared asset file:
// level 0 is stored in "mainData" itself, level n in "level<n-1>", and its
// shared assets in "sharedassets<n>.assets". Loading reads the files on the
// preload manager's thread; the switches below run on the main thread while
// that thread waits. A plain load replaces the scene except the objects kept
// with DontDestroyOnLoad (and what they reference); an additive load merges.
//
// The player is running (0) or paused (2); the shell runs frames only while
// it is running.

#include <set>
#include <string>
#include <vector>

class Object;

constexpr int kLightmapSettingsClassID = 157;

// Level state --------------------------------------------------------------------

// Resolves a level by name (index -1) or by index: false, with the level
// error logged, when it is not in the build or its file is missing.
bool PlayerGetLevelAndAssetPath(const std::string& levelName, int levelIndex, std::string& levelPath,
                                std::string& sharedAssetsPath, int& resolvedIndex);
// A level a streamed scene bundle holds in memory ("BuildPlayer-<name>").
bool IsLevelInMemory(const std::string& levelName);
// A null object adds 0; kept objects are never pruned.
void DontDestroyOnLoad(Object* object);
const std::set<int>& GetObjectsKeptAcrossLevelLoad();
// -1 before start-up, 0 after the first level, then the last plain load.
int GetLoadedLevelIndex();
std::string GetLoadedLevelName();
// Forgets the kept objects and the loaded level (start-up, and tests).
void ResetLevelState();

// Loads level 0 from "mainData" and waits for it. False when it could not
// be read, and the player cannot start.
bool PlayerLoadFirstLevel();

// The main-thread level switches of the preload operation, by load mode.
void PlayerLoadLevel(int levelIndex, const std::string& levelPath, const std::vector<int>& levelManagers);
void PlayerLoadLevelAdditive(const std::string& levelPath, const std::vector<int>& loadedObjects);
void LoadMainDataLevel(const std::vector<int>& levelManagers);

// Destroys every scene game object that is neither from a file nor
// don't-save, then the level managers.
void DestroyWorld();

// Pause ---------------------------------------------------------------------------

enum PlayerPauseState
{
    kPlayerRunning = 0,
    kPlayerPaused = 2,
};

int GetPlayerPause();
// Ignored before the build settings exist (the engine has not started);
// a state other than running or paused is refused with an error.
// A real change pauses or resumes audio, keeps game time from jumping and
// sends "OnApplicationPause" to every active game object.
void SetPlayerPause(int state);
// Tells every active game object through "OnApplicationFocus" that the
// application lost or regained the focus; nothing before the engine starts.
void SendApplicationFocus(bool focused);
// For the quit sequence: stops frames without telling anyone.
void ForcePlayerPauseState(int state);
// Pause and quit: the pointer counts as outside the screen and the cursor
// may no longer be locked.
void ReleasePointerAndCursor();

// Process exit ----------------------------------------------------------------------

// A script ended the process (Environment.Exit), on any thread: the shell
// runs the quit sequence after the current frame, paused or not, and ends
// the process with the status. The first request's status holds.
void RequestPlayerExit(int status);
bool IsPlayerExitRequested();
// 0 until an exit is requested.
int GetPlayerExitStatus();
