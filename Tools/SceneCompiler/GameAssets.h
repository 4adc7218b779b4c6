#pragma once
// The assets of the game's asset list, made by code: tones of an exact
// length, music tracks, solid-colour atlases with named animations, and text
// files as text assets (XML ones checked to be well-formed first). Each is
// known by its resource path, as Resources.Load finds it; the table also
// holds the prefabs, so that "res:" values reach both.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Tools/SceneCompiler/GameManifest.h"
#include "Tools/SceneCompiler/Refusals.h"
#include "Tools/SceneCompiler/SceneDescription.h"

class Object;
class Shader;

struct AtlasAnimation
{
    std::string name;
    std::vector<int> frames;
    float framesPerSecond = 12.0f;
    bool loop = true;
};

// Cells of cellSize pixels, eight to a row from the top left, each one colour.
struct AtlasLayout
{
    int cellSize = 16;
    int columns = 8;
    int width = 0;
    int height = 0;
    std::vector<unsigned> colours;
    std::vector<AtlasAnimation> animations;

    // The cell's rectangle in texture coordinates (x, y from the bottom
    // left, width, height), half a texel inside its edges.
    void CellRect(int cell, float rect[4]) const;
};

struct AssetEntry
{
    std::string path;
    std::string file;
    int line = 0;
    // What the path loads, of as many classes as it has (an atlas: its
    // material and its texture; a prefab: its root game object).
    std::vector<Object*> objects;
    // Kept by the table; an animation line adds to it.
    AtlasLayout* atlas = nullptr;
    bool prefab = false;
    // Listed but refused: references to it are not refused a second time.
    bool refused = false;
};

class AssetTable
{
public:
    // False, refused, when the path (whatever its case) is taken.
    bool Add(AssetEntry entry, Refusals& refusals);
    // Null for a path that is not there; the case does not count.
    const AssetEntry* Find(const std::string& path) const;
    std::vector<std::string> Paths() const;
    // In the order they were added.
    const std::vector<AssetEntry>& Entries() const { return m_Entries; }
    AtlasLayout& KeepAtlas(AtlasLayout layout);

private:
    std::vector<AssetEntry> m_Entries;
    std::map<std::string, size_t> m_ByPath;
    std::vector<std::unique_ptr<AtlasLayout>> m_Atlases;
};

// Resource paths are found whatever their case, as Resources.Load finds them.
std::string LowerCasePath(std::string path);
// The table's entry of a prefab: its resource path (the description's name) and root.
AssetEntry PrefabEntry(const SceneDescription& prefab, Object& root);

// "#RRGGBBAA" as 0xRRGGBBAA; false for anything else.
bool ParseHexColour(const std::string& text, unsigned& rgba);

// The shaders the atlases' materials draw with: the blended sprite shader,
// and its twin that also multiplies by the material's colour (an atlas of
// tint=true, for a material a script fades). Each is made on the first atlas
// that needs it; the caller owns them.
struct SpriteShaders
{
    Shader* blended = nullptr;
    Shader* tinted = nullptr;
};

// Makes every asset of the list (paths of files relative to the folder);
// lines that are refused make nothing.
void MakeListedAssets(const std::vector<AssetLine>& lines, const std::string& file, const std::string& folder,
                      AssetTable& table, SpriteShaders& shaders, Refusals& refusals);

// The first malformation of an XML text: false with its line and reason.
bool CheckWellFormedXml(const std::string& text, int& line, std::string& reason);
