#pragma once
// The sample's streamed level: "Data/Raw/extra.pack", a packed web data file
// holding level "Extra" ("BuildPlayer-Extra" with its script asset in
// "BuildPlayer-Extra.sharedAssets"). `make play` hands its address to the
// player with --stream-level; level 1's greeter loads it once it can.

#include <string>

bool WriteStreamedLevelPack(const std::string& dataFolder, const std::string& scriptAssembly);
