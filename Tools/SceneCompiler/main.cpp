// The scene compiler: a game folder's manifest, scenes, prefabs and asset
// list into a player bundle.
//
//     orvex_compile_scenes --manifest game/game.manifest --assemblies build/Data/Managed --out build/GameBundle
//
// The script runtime's and the engine's console lines are dropped unless
// --verbose is given; refusals and what the engine reports as errors are not.
//
// Exit status 0 when the bundle was written; 1 when the game was refused
// (each refusal printed on the error stream as "file:line: reason", the
// bundle that was there left as it was); 2 for a bad command line.

#include <cstdio>
#include <cstring>
#include <string>

#include "Tools/SceneCompiler/GameCompiler.h"

int main(int argc, char** argv)
{
    GameCompileOptions options;
    options.classLibraryFolder = ORVEX_MONO_FRAMEWORK_FOLDER;
    options.configFolder = ORVEX_MONO_CONFIG_FOLDER;
    options.nativeLibraryFolder = ORVEX_MONO_LIBRARY_FOLDER;
    bool verbose = false;
    int i = 1;
    if (i < argc && std::strcmp(argv[i], "--verbose") == 0)
        verbose = true, ++i;
    for (; i + 1 < argc; i += 2)
    {
        if (std::strcmp(argv[i], "--manifest") == 0)
            options.manifest = argv[i + 1];
        else if (std::strcmp(argv[i], "--assemblies") == 0)
            options.assemblies = argv[i + 1];
        else if (std::strcmp(argv[i], "--out") == 0)
            options.bundle = argv[i + 1];
        else
            options.manifest.clear();
    }
    if (i != argc || options.manifest.empty() || options.assemblies.empty() || options.bundle.empty())
    {
        std::fprintf(stderr, "usage: %s [--verbose] --manifest FILE --assemblies DIR --out BUNDLE\n", argv[0]);
        return 2;
    }
    if (!verbose && !std::freopen("/dev/null", "w", stdout))
        return 2;
    Refusals refusals;
    if (CompileGame(options, refusals))
        return 0;
    // The first ones say what is wrong; a file of thousands says no more.
    constexpr size_t kShownRefusals = 100;
    for (size_t i = 0; i < refusals.Count() && i < kShownRefusals; ++i)
        std::fprintf(stderr, "%s\n", refusals.All()[i].Text().c_str());
    if (refusals.Count() > kShownRefusals)
        std::fprintf(stderr, "... and %zu more\n", refusals.Count() - kShownRefusals);
    std::fprintf(stderr, "%zu refusal%s: no bundle written\n", refusals.Count(), refusals.Count() == 1 ? "" : "s");
    return 1;
}
