#pragma once
// The sample bundle's navigation: level 1's mesh over a floor with a wall and
// a ledge that a link climbs. Agents come later; the level only loads it.

class DataFolderWriter;
class PreloadData;

// Builds the mesh, places it in the level's shared assets and lists it for
// preloading with the level. False when the mesh cannot be built.
bool AddSampleNavMesh(DataFolderWriter& writer, int level, PreloadData& levelPreload);
