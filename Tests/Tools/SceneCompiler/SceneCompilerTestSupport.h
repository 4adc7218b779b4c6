#pragma once
// The scene compiler's fixture game, made by code: two scenes, a prefab, an
// asset list and an events file over the fixture assembly (SceneFixture.dll,
// built from Fixture/), and the compiler run as the build runs it, a process
// of its own.

#include <map>
#include <string>

// Relative path in the game folder -> text.
using GameFiles = std::map<std::string, std::string>;

GameFiles FixtureGame();
// The first scene's objects without its director, which walks the levels:
// what the in-engine build gets.
std::string FixtureSceneObjects();
std::string FixtureAssetList();
std::string FixturePrefab();

void WriteGameFiles(const std::string& folder, const GameFiles& files);

struct CompileRun
{
    int status = -1;
    // What the compiler said on its error stream: the refusals.
    std::string errors;
};
CompileRun CompileGameFolder(const std::string& manifest, const std::string& bundle);

// Every file under the folder by relative path, with its bytes.
std::map<std::string, std::string> ReadFolder(const std::string& folder);
