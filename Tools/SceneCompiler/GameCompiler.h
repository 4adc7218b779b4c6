#pragma once
// A game folder compiled into a player bundle: the manifest's scenes become
// its levels in order, the prefabs and the asset list its resources, the
// manifest's assemblies its scripts (every class and field a description
// names checked against them), the events file is checked and put beside
// the data folder, the settings files into it.
//
// The bundle is built beside the destination and renamed into its place
// once everything is written: a refused game leaves the bundle that was
// there as it was. The output depends on the game folder alone: objects are
// written in the order the files give them, with no clock, address or hash
// order in it, so two builds of one game are the same bytes.

#include <string>

#include "Tools/SceneCompiler/Refusals.h"

struct GameCompileOptions
{
    // The manifest; its folder holds scenes/, prefabs/ and the files it names.
    std::string manifest;
    // Where the engine module and the manifest's assemblies are found.
    std::string assemblies;
    // The bundle folder written.
    std::string bundle;
    // The host's class library, configuration and native library folders.
    std::string classLibraryFolder;
    std::string configFolder;
    std::string nativeLibraryFolder;
};

// True when the bundle was written; false with the refusals (or the reason
// it could not be written) otherwise. Once per process: the script runtime
// starts once.
bool CompileGame(const GameCompileOptions& options, Refusals& refusals);
