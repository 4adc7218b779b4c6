#pragma once
// The game's two line files: the manifest, which names the scenes in level
// order, the assemblies their classes come from, the script order, the
// project's tags and layers and the files that go with the bundle; and the
// asset list, one asset made by code a line. A line is words separated by
// spaces; a word starting with "#" starts a comment.
//
//     scene FrontEnd                # scenes/FrontEnd.scene, level 0
//     assembly OrvexGame.dll        # after the engine module, in load order
//     order PlaySceneControllerC -10
//     tag ProjectileA
//     layer 8 Projectiles
//     assets assets.txt
//     events play.events            # checked, copied beside the data folder
//     settings services.txt         # copied into the data folder
//
//     tone      sounds/pop       seconds=0.25 hertz=880 volume=0.5
//     music     music/menu       track=1
//     atlas     atlases/balloons cell=16 colours=#E03030FF,#30C040FF
//     animation atlases/balloons name=pop frames=0,1 fps=12 loop=false
//     text      stages/config    file=stages/config.xml

#include <string>
#include <vector>

#include "Tools/SceneCompiler/Refusals.h"

struct ManifestEntry
{
    std::string value;
    int line = 0;
};

struct ScriptOrderEntry
{
    std::string className;
    int order = 0;
    int line = 0;
};

struct LayerEntry
{
    int layer = 0;
    std::string name;
    int line = 0;
};

struct GameManifest
{
    // As refusals name it, and the folder its files are relative to.
    std::string file;
    std::string folder;
    std::vector<ManifestEntry> scenes;
    std::vector<ManifestEntry> assemblies;
    std::vector<ScriptOrderEntry> orders;
    std::vector<ManifestEntry> tags;
    std::vector<LayerEntry> layers;
    ManifestEntry assets;
    ManifestEntry events;
    std::vector<ManifestEntry> settings;
};

// One line of the asset list: its kind, resource path and settings
// (key=value, each key at most once).
struct AssetLine
{
    std::string kind;
    std::string path;
    std::vector<std::pair<std::string, std::string>> settings;
    int line = 0;
};

bool ParseGameManifest(const std::string& text, GameManifest& manifest, Refusals& refusals);
bool ParseAssetList(const std::string& text, const std::string& file, std::vector<AssetLine>& assets,
                    Refusals& refusals);

// Whether a file name a game's file gives stays inside the game's folder:
// relative, without "..". The compiler reads no file outside it.
bool IsPathInsideFolder(const std::string& relative);

// The words of a line, up to a comment.
std::vector<std::string> SplitLineWords(const std::string& line);
