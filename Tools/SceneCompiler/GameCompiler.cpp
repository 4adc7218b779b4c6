/*
 * Turns a game folder into a finished bundle, or into a list of refusals that names a file and
 * line for each problem. The sources are read and checked first, and any refusal there ends the
 * run before anything is written. Assemblies then go into a staging folder beside the destination,
 * the script runtime starts from it, and the scenes, prefabs and assets are built as engine
 * objects and written there. The staged folder is renamed into place as the last step. Problems
 * gather in one shared Refusals object, whose emptiness decides at several points whether work
 * goes on.
 */
#include "Tools/SceneCompiler/GameCompiler.h"

#include <algorithm>
#include <cstring>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "Classes/PlayerStartup.h"
#include "External/shaderlang/Library/shaderglobals.h"
#include "Classes/ShellEngine.h"
#include "Platform/EventScript.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tools/BundleBuilder/BundleBuilder.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"
#include "Tools/SceneCompiler/GameAssets.h"
#include "Tools/SceneCompiler/GameManifest.h"
#include "Tools/SceneCompiler/SceneAssembler.h"
#include "Tools/SceneCompiler/SceneYaml.h"

namespace fs = std::filesystem;

namespace
{
constexpr char kEngineAssembly[] = "OrvexEngine.dll";
constexpr char kPrefabFolder[] = "prefabs";

// Opened as binary, so the text holds the file's bytes with their line endings unchanged. When the
// file does not open, the caller's text is left as it was.
bool ReadText(const fs::path& path, std::string& text)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return false;
    std::ostringstream content;
    content << stream.rdbuf();
    text = content.str();
    return true;
}

// Everything read from the game folder before the engine starts: what a
// typo in a file name or a line needs no script runtime to find.
struct GameSources
{
    GameManifest manifest;
    std::vector<SceneDescription> scenes;
    std::vector<SceneDescription> prefabs;
    std::vector<AssetLine> assets;
    // Stays empty when the manifest names no asset list.
    std::string assetsFile;
    // Kept after checking, so that the bytes written into the bundle are the ones that were
    // parsed, even if the file changes in between.
    std::string eventsText;
};

// The order of the manifest is kept, and it matters: BuildBundle numbers levels by position in
// this list, so the first scene becomes level 0. A bad entry is refused and skipped, and the loop
// goes on so that one run reports them all.
void ReadScenes(GameSources& sources, Refusals& refusals)
{
    const GameManifest& manifest = sources.manifest;
    if (manifest.scenes.empty())
        refusals.Add(manifest.file, 0, "a game names at least one scene");
    // Pointers into the manifest's own list, which must not grow while this loop runs. They are
    // kept so that a refusal can name the line of the first of two equal names.
    std::vector<const ManifestEntry*> seen;
    for (const ManifestEntry& entry : manifest.scenes)
    {
        // A load by name does not tell case apart.
        const auto twin = std::find_if(seen.begin(), seen.end(), [&](const ManifestEntry* other) {
            return LowerCasePath(other->value) == LowerCasePath(entry.value);
        });
        if (twin != seen.end())
        {
            refusals.Add(manifest.file, entry.line, "two scenes are named \"" + entry.value +
                                                        "\" (line " + std::to_string((*twin)->line) +
                                                        "): a load by name would take either");
            continue;
        }
        // Noted before the file is looked for, so a second entry of the same name is reported as a
        // twin even when the first has no file.
        seen.push_back(&entry);
        SceneDescription scene;
        scene.name = entry.value;
        scene.file = (fs::path(manifest.folder) / "scenes" / (entry.value + ".scene")).string();
        if (entry.value.find_first_of("/\\") != std::string::npos)
        {
            refusals.Add(manifest.file, entry.line, "a scene's name holds no \"/\": \"" + entry.value + "\"");
            continue;
        }
        if (!fs::is_regular_file(scene.file))
        {
            refusals.Add(manifest.file, entry.line, "missing scene file " + scene.file);
            continue;
        }
        // The scene is listed even when its document does not load. That does no harm to the
        // build, since ReadGameSources lets nothing through once a refusal is recorded.
        if (auto document = LoadYamlFile(scene.file, scene.file, refusals))
            ParseSceneDescription(std::move(document), scene, refusals);
        sources.scenes.push_back(std::move(scene));
    }
}

// The folder is optional: without it the game simply has no prefabs. Unlike scenes, prefabs are
// not named in the manifest but found by their extension at any depth.
void ReadPrefabs(GameSources& sources, Refusals& refusals)
{
    const fs::path folder = fs::path(sources.manifest.folder) / kPrefabFolder;
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return;
    // Relative to the folder, which is to prefabs what a resources folder is
    // to assets: prefabs/Targets/Balloon.prefab loads as "Targets/Balloon".
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, error))
    {
        if (entry.is_regular_file() && entry.path().extension() == ".prefab")
            files.push_back(fs::relative(entry.path(), folder).generic_string());
    }
    // By name, not by the folder's own order.
    std::sort(files.begin(), files.end());
    for (const std::string& name : files)
    {
        SceneDescription prefab;
        prefab.file = (folder / name).string();
        // The name becomes the resource path. "Targets/Balloon.prefab" has 22 characters, and
        // taking off the 7 of ".prefab" leaves "Targets/Balloon".
        prefab.name = name.substr(0, name.size() - std::strlen(".prefab"));
        if (auto document = LoadYamlFile(prefab.file, prefab.file, refusals))
        {
            // The prefab takes the document over before parsing, so the root must be reached
            // through the prefab: the local pointer is empty after the move.
            prefab.document = std::move(document);
            ObjectDescription object;
            // At most one root is ever added here, which is why BuildBundle can take roots[0] as
            // the whole prefab. A document that does not parse leaves the list empty, and
            // BuildBundle skips such a prefab.
            if (ParseObjectDescription(prefab.document->Root(), prefab.file, object, refusals))
                prefab.roots.push_back(std::move(object));
        }
        sources.prefabs.push_back(std::move(prefab));
    }
}

void ReadEvents(GameSources& sources, Refusals& refusals)
{
    const ManifestEntry& events = sources.manifest.events;
    if (events.value.empty())
        return;
    const std::string file = (fs::path(sources.manifest.folder) / events.value).string();
    if (!ReadText(file, sources.eventsText))
        return refusals.Add(sources.manifest.file, events.line, "missing events file " + file);
    std::vector<Platform::ScriptedEvent> parsed;
    std::string error;
    // Parsing serves only as a check. The parsed events are dropped, and the text itself goes into
    // the bundle.
    if (Platform::ParseEventScript(sources.eventsText, parsed, error))
        return;
    // "line N: reason", as the player would say it when it reads the file.
    int line = 0;
    if (error.compare(0, 5, "line ") == 0)
    {
        line = std::atoi(error.c_str() + 5);
        const size_t colon = error.find(": ");
        if (colon != std::string::npos)
            error = error.substr(colon + 2);
    }
    refusals.Add(file, line, "bad events line: " + error);
}

// An unreadable or malformed manifest stops the reading at once, since everything else is found
// through it. After that, each part is read whatever the others gave, so the refusals of scenes,
// prefabs, assets, events and settings come out together.
bool ReadGameSources(const GameCompileOptions& options, GameSources& sources, Refusals& refusals)
{
    GameManifest& manifest = sources.manifest;
    manifest.file = options.manifest;
    // Empty for a manifest given as a bare file name. Joined paths are then relative to the
    // current directory, which is where that manifest was found.
    manifest.folder = fs::path(options.manifest).parent_path().string();
    std::string text;
    if (!ReadText(options.manifest, text))
    {
        refusals.Add(options.manifest, 0, "the manifest cannot be read");
        return false;
    }
    if (!ParseGameManifest(text, manifest, refusals))
        return false;
    ReadScenes(sources, refusals);
    ReadPrefabs(sources, refusals);
    if (!manifest.assets.value.empty())
    {
        sources.assetsFile = (fs::path(manifest.folder) / manifest.assets.value).string();
        if (!ReadText(sources.assetsFile, text))
            refusals.Add(manifest.file, manifest.assets.line, "missing asset list " + sources.assetsFile);
        else
            ParseAssetList(text, sources.assetsFile, sources.assets, refusals);
    }
    ReadEvents(sources, refusals);
    for (const ManifestEntry& settings : manifest.settings)
    {
        // Only the presence of a settings file is checked here; its content is not read.
        if (!fs::is_regular_file(fs::path(manifest.folder) / settings.value))
            refusals.Add(manifest.file, settings.line, "missing settings file " + settings.value);
    }
    return refusals.Empty();
}

// False only when the assembly itself cannot be copied. The symbols are optional, so a failure to
// copy them does not change the result.
bool CopyAssembly(const fs::path& from, const fs::path& to, const std::string& name)
{
    std::error_code error;
    if (!fs::copy_file(from / name, to / name, fs::copy_options::overwrite_existing, error))
        return false;
    // The debug symbols go along when there are any: script errors then name lines.
    if (fs::exists(from / (name + ".mdb")))
        fs::copy_file(from / (name + ".mdb"), to / (name + ".mdb"), fs::copy_options::overwrite_existing, error);
    return true;
}

// Registers what the manifest adds to the built-in tags and layers. tagNames receives the built-in
// names and then each accepted tag, for the assembler to use, so this must run before the setup is
// filled.
void RegisterGameTagsAndLayers(const GameManifest& manifest, std::vector<std::string>& tagNames, Refusals& refusals)
{
    for (const char* builtin : {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"})
        tagNames.push_back(builtin);
    unsigned next = kFirstUserTag;
    for (const ManifestEntry& tag : manifest.tags)
    {
        if (StringToTag(tag.value) >= 0)
        {
            refusals.Add(manifest.file, tag.line, "the tag \"" + tag.value + "\" exists already");
            continue;
        }
        // The number moves on only for an accepted tag, so refused ones leave no gap. For "Enemy",
        // "Player", "Door" the second is refused as built-in, and "Door" gets kFirstUserTag + 1.
        RegisterTag(next++, tag.value);
        tagNames.push_back(tag.value);
    }
    for (const LayerEntry& layer : manifest.layers)
    {
        // Both the number and the name must be free, and either one being taken refuses the entry.
        if (!LayerToString(unsigned(layer.layer)).empty() || StringToLayer(layer.name) >= 0)
        {
            refusals.Add(manifest.file, layer.line, "the layer " + std::to_string(layer.layer) + " or the name \"" +
                                                        layer.name + "\" is taken");
            continue;
        }
        RegisterLayer(unsigned(layer.layer), layer.name);
    }
}

// What the engine reports while the game is built (a script's constructor
// that throws, an asset that does not take its data) is a refusal too: a
// bundle built over an error would carry it into the game.
Refusals* s_EngineReports = nullptr;
std::string s_EngineReportFile;
int s_EngineReportLine = 0;

// Plain messages and warnings are let through without a refusal; errors, asserts and exceptions
// are recorded. Without an active scope there is no list to add to, and the report is ignored.
void RecordEngineReport(const char* message, const char*, LogType type)
{
    if (s_EngineReports && (type == kLogTypeError || type == kLogTypeAssert || type == kLogTypeException))
        s_EngineReports->Add(s_EngineReportFile, s_EngineReportLine, std::string("the engine reported: ") + message);
}

// Scopes must not nest: the state is shared by the whole process, and the destructor clears the
// callback instead of restoring an earlier one.
class EngineReportScope
{
public:
    EngineReportScope(Refusals& refusals, const std::string& file)
    {
        s_EngineReports = &refusals;
        s_EngineReportFile = file;
        s_EngineReportLine = 0;
        // Installed last, once the list and the place are set, so that the first report already
        // finds both. The destructor goes the other way round and removes the callback before it
        // clears the list.
        SetLogCallback(&RecordEngineReport, false);
    }
    ~EngineReportScope()
    {
        SetLogCallback(nullptr, false);
        s_EngineReports = nullptr;
    }
};

// Builds everything into the bundle's data folder; false when refused.
bool BuildBundle(const GameSources& sources, const fs::path& staging, Refusals& refusals)
{
    const GameManifest& manifest = sources.manifest;
    const std::string dataFolder = (staging / "Data").string();
    SetBaseFolder(dataFolder);
    // Declared ahead of the bundle builder and the assembler, so it is destroyed after them and
    // still records what the engine reports while they are torn down.
    EngineReportScope reports(refusals, manifest.file);
    std::vector<std::string> tagNames;
    RegisterGameTagsAndLayers(manifest, tagNames, refusals);

    std::vector<std::string> assemblies, levels;
    for (const ManifestEntry& assembly : manifest.assemblies)
        assemblies.push_back(assembly.value);
    for (const SceneDescription& scene : sources.scenes)
        levels.push_back("scenes/" + scene.name + ".scene");
    BundleBuilder bundle(dataFolder, assemblies.empty() ? std::string() : assemblies.back());
    const bool loaded = bundle.AddManagers(levels, assemblies);
    MonoManager& monoManager = *bundle.GetMonoManager();
    // The assembly at position i of the manifest is expected at kFirstGameAssembly + i, here and
    // in the class catalogue below. The list given to AddManagers must therefore keep the
    // manifest's order.
    for (size_t i = 0; i < manifest.assemblies.size(); ++i)
    {
        if (!loaded && !monoManager.GetAssemblyImage(MonoManager::kFirstGameAssembly + int(i)))
            refusals.Add(manifest.file, manifest.assemblies[i].line,
                         "the assembly " + manifest.assemblies[i].value + " does not load");
    }
    // Refused tags and layers stop the build here too, before any class is read from the assembly
    // images.
    if (!refusals.Empty())
        return false;
    bundle.AddBuiltinResourcesAndShaderNames();

    // Every script component class gets its script asset, made before any
    // scene is: a scene's edit then changes nothing but its own level.
    ClassCatalog classes;
    MonoClass* behaviourBase = monoManager.GetCommonClasses().monoBehaviour;
    for (size_t i = 0; i < manifest.assemblies.size(); ++i)
        classes.AddAssembly(monoManager.GetAssemblyImage(MonoManager::kFirstGameAssembly + int(i)),
                            manifest.assemblies[i].value, behaviourBase);
    // One script asset for each class, keyed by the class itself. Execution orders and the
    // assembler's components both go through this map, so they reach the same asset.
    std::map<MonoClass*, MonoScript*> scripts;
    for (const ClassCatalog::ScriptClass& entry : classes.Classes())
    {
        MonoScript& script = bundle.Script(entry.name.c_str(), entry.assembly.c_str(), entry.nameSpace.c_str());
        bundle.ListScript(script);
        scripts[entry.klass] = &script;
    }
    for (const ScriptOrderEntry& order : manifest.orders)
    {
        std::string problem;
        const ClassCatalog::ScriptClass* entry = classes.Find(order.className, problem);
        // No entry with an empty problem means that the name is unknown, and a similar name is
        // suggested. Otherwise the catalogue has given its own reason, which is passed on
        // unchanged.
        if (!entry)
            refusals.Add(manifest.file, order.line,
                         problem.empty() ? "unknown class \"" + order.className + "\"" +
                                               DidYouMean(order.className, classes.ComponentNames())
                                         : problem);
        else
            scripts[entry->klass]->SetExecutionOrder(order.order);
    }

    AssetTable assets;
    SpriteShaders spriteShaders;
    // Runs before any prefab or scene is made, so that the table the assembler is given already
    // holds the listed assets.
    MakeListedAssets(sources.assets, sources.assetsFile, manifest.folder, assets, spriteShaders, refusals);

    AssemblerSetup setup;
    setup.classes = &classes;
    setup.common = &monoManager.GetCommonClasses();
    setup.assets = &assets;
    setup.refusals = &refusals;
    // Holds the map by reference, so the map has to outlive the assembler; being declared earlier,
    // it does. A class missing from it would make at() throw, and the loop above has entered each
    // class of the catalogue.
    setup.scriptOf = [&scripts](const ClassCatalog::ScriptClass& entry) { return scripts.at(entry.klass); };
    setup.tagNames = tagNames;
    setup.placing = [](const std::string& file, int line) {
        s_EngineReportFile = file;
        s_EngineReportLine = line;
    };
    SceneAssembler assembler(std::move(setup));
    std::vector<BuiltScene*> prefabs;
    for (const SceneDescription& prefab : sources.prefabs)
    {
        if (prefab.roots.empty())
            continue;
        // The pointer kept to each built scene refers to what the assembler returned, so the
        // assembler has to stay alive until the bundle is written.
        BuiltScene& built = assembler.Make(prefab, true);
        prefabs.push_back(&built);
        // Prefabs and listed assets share one set of paths. A listed "targets/balloon" and a
        // prefab "Targets/Balloon" collide, since case does not count, and the refusal stops the
        // build at the check below.
        assets.Add(PrefabEntry(prefab, *built.roots[0].gameObject), refusals);
    }
    std::vector<BuiltScene*> levelScenes;
    for (const SceneDescription& scene : sources.scenes)
        levelScenes.push_back(&assembler.Make(scene, false));
    // Comes after each prefab is in the table and each scene is made, so what can be looked up
    // does not depend on the order of the descriptions.
    assembler.Fill();
    assembler.SetActiveFlags();
    if (!refusals.Empty())
        return false;

    for (Shader* shader : {spriteShaders.blended, spriteShaders.tinted})
    {
        // Null when no atlas needed that shader.
        if (shader)
            bundle.AddAsset(0, *shader);
    }
    for (const AssetEntry& entry : assets.Entries())
    {
        // Prefabs are in the table only so that references find them. They enter the bundle
        // through AddPrefab below, and adding them here as well would list them twice.
        if (entry.prefab)
            continue;
        // Several objects may go in under one path: an atlas adds its material and its texture
        // under the same name.
        for (Object* object : entry.objects)
            bundle.AddResource(0, entry.path.c_str(), *object);
    }
    for (BuiltScene* prefab : prefabs)
        bundle.AddPrefab(prefab->name, *prefab->roots[0].gameObject);
    for (size_t level = 0; level < levelScenes.size(); ++level)
    {
        // Level 0 needs no call. With three scenes, AddLevel runs for 1 and 2. The numbers match
        // the level names given to AddManagers because both lists follow sources.scenes.
        if (level > 0)
            bundle.AddLevel(int(level));
        for (BuiltObject& root : levelScenes[level]->roots)
            bundle.AddRoot(int(level), *root.gameObject);
    }
    if (!bundle.Write())
    {
        refusals.Add(dataFolder, 0, "the data files cannot be written");
        return false;
    }
    return true;
}

// The events file goes beside the Data folder and the settings go inside it. Only the file name is
// kept: "config/events.txt" lands as "events.txt" at the top of the bundle.
bool CopyCompanionFiles(const GameSources& sources, const fs::path& staging, Refusals& refusals)
{
    const GameManifest& manifest = sources.manifest;
    std::error_code error;
    if (!manifest.events.value.empty())
    {
        std::ofstream events(staging / fs::path(manifest.events.value).filename(), std::ios::binary);
        events << sources.eventsText;
        // One test covers both a file that did not open and a write that failed.
        if (!events)
            refusals.Add(manifest.file, manifest.events.line, "the events file cannot be written into the bundle");
    }
    for (const ManifestEntry& settings : manifest.settings)
    {
        if (!fs::copy_file(fs::path(manifest.folder) / settings.value,
                           staging / "Data" / fs::path(settings.value).filename(), fs::copy_options::overwrite_existing,
                           error))
            refusals.Add(manifest.file, settings.line, "the settings file cannot be copied: " + error.message());
    }
    // Looks at the whole list, not just at the copies made here. This also stops the bundle when
    // the engine reported an error while the data was being written, after BuildBundle's last
    // check of the list.
    return refusals.Empty();
}

// The staged bundle takes the destination's place; the old one goes only
// once the new one is there.
bool MoveIntoPlace(const fs::path& staging, const fs::path& bundle, Refusals& refusals)
{
    std::error_code error;
    const fs::path old = bundle.string() + ".old";
    // A folder left by an earlier run would block the rename below, since a directory cannot be
    // renamed onto one that is not empty.
    fs::remove_all(old, error);
    const bool hadOne = fs::exists(bundle);
    if (hadOne)
        fs::rename(bundle, old, error);
    // Tried only when the old bundle has been moved aside without an error, or when there was
    // none.
    if (!error)
        fs::rename(staging, bundle, error);
    if (error)
    {
        refusals.Add(bundle.string(), 0, "the bundle cannot be put in place: " + error.message());
        // Puts the old bundle back if it was moved aside and the new one did not arrive. If the
        // first rename failed, the bundle still stands and there is nothing to undo. The refusal
        // is added first because this rename overwrites the error it quotes.
        if (hadOne && !fs::exists(bundle))
            fs::rename(old, bundle, error);
        return false;
    }
    // The new bundle is in place by now, so a failure to delete the old one does not fail the
    // compile.
    fs::remove_all(old, error);
    return true;
}
} // namespace

bool CompileGame(const GameCompileOptions& options, Refusals& refusals)
{
    GameSources sources;
    if (!ReadGameSources(options, sources, refusals))
        return false;

    const fs::path bundle = fs::absolute(options.bundle);
    // A sibling of the destination, so that the final step is a rename within one parent folder:
    // "out/game" is built as "out/game.building".
    const fs::path staging = bundle.string() + ".building";
    std::error_code error;
    // Clears what an interrupted run left behind, so that no stale file ends up in the new bundle.
    // Its error is not looked at; the one tested below comes from create_directories.
    fs::remove_all(staging, error);
    const fs::path managed = staging / "Data" / "Managed";
    fs::create_directories(managed, error);
    if (error)
    {
        refusals.Add(staging.string(), 0, "the bundle cannot be staged: " + error.message());
        return false;
    }
    const fs::path from = options.assemblies;
    if (!CopyAssembly(from, managed, kEngineAssembly))
        refusals.Add(options.assemblies, 0, std::string("no engine module ") + kEngineAssembly + " here");
    // Goes on after a missing assembly, so that one run names them all.
    for (const ManifestEntry& assembly : sources.manifest.assemblies)
    {
        if (!CopyAssembly(from, managed, assembly.value))
            refusals.Add(sources.manifest.file, assembly.line,
                         "missing assembly " + assembly.value + " in " + options.assemblies);
    }
    bool built = refusals.Empty();
    if (built)
    {
        ScriptRuntimeFolders runtimeFolders{options.classLibraryFolder, options.configFolder,
                                            options.nativeLibraryFolder};
        // Given the staging folder, so the assemblies must have been copied there first.
        built = StartBundleScriptRuntime(staging.string(), runtimeFolders);
        if (!built)
            refusals.Add(options.assemblies, 0, "the script runtime does not start");
    }
    if (built)
    {
        // The engine is set up only after the script runtime has started, and all of it comes
        // before BuildBundle, which makes game objects, scripts and shaders.
        InitializeEngineNoGraphics();
        Object::CallInitializeClassCallbacks();
        BuildMessageHandler();
        new PathNamePersistentManager(0, 2);
        // Shaders parse their properties, which materials keep their textures
        // under, with no device but the null one.
        if (!IsGfxDevice())
            SetGfxDevice(new NullGfxDevice());
        ShaderLang::InitShaderLang();
        // Each step runs only if the one before it succeeded, so an existing bundle is not touched
        // until the new one is complete.
        built = BuildBundle(sources, staging, refusals) && CopyCompanionFiles(sources, staging, refusals) &&
                MoveIntoPlace(staging, bundle, refusals);
    }
    // After a success the staging folder has already been renamed away, so only a failed run has
    // one to remove.
    if (!built)
        fs::remove_all(staging, error);
    return built;
}
