#pragma once
// The sample bundle's navigation: level 1's mesh over a floor with a wall and
// a ledge that a link climbs, the level's navigation settings naming it, and
// four agents: two walkers that swap ends and two climbers that take the link.

namespace Orvex
{
class GameObject;
}
class DataFolderWriter;
class PreloadData;

// Builds the mesh, places it in the level's shared assets, lists it for
// preloading with the level and names it in the level's navigation
// settings. False when the mesh cannot be built.
bool AddSampleNavMesh(DataFolderWriter& writer, int level, PreloadData& levelPreload);

// The agents, as children of the root (whose script sends them).
void AddSampleAgents(Orvex::GameObject& root);
