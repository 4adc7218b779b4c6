// The front end's level from its load to its first frame, against the same
// level without the menu's own scripts:
//
//  - BM_MenuLevelLoad: the full edition's front-end scene (the controller
//    with all its references, the music player, panels, buttons, toggles,
//    the curtain, the pieces and their anchors, the idle timer) read from its
//    level file and shared assets as a level load reads it, its objects
//    woken, and the first frame: the menu's Awake places the intro and starts
//    its hold and the curtain's fade, its Start chooses the edition and hides
//    the ad edition's objects, and the first tween steps run.
//  - BM_StrippedMenuLevelLoad: the same level written without the menu's
//    controller, music player and message receivers, loaded and run alike.
//
// Both levels are made in code and written once with the data-folder writer.
// The time of an iteration is the CPU time of the process's threads over the
// load and the frame (see LoadAndRunFirstFrame); its clean-up (the level's
// objects destroyed) is not counted. The first load of each, which compiles
// its code, is reported in the label as the cold load.

#include <benchmark/benchmark.h>

#include <mono/metadata/tokentype.h>
#include <unistd.h>

#include <ctime>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Benchmarks/scripts/game/GameBenchmarkSupport.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"

namespace
{
constexpr int kMenuLevel = 1;
constexpr int kStrippedLevel = 2;

// The levels' folder, removed when the program ends.
struct LevelFolder
{
    explicit LevelFolder(std::string folder)
        : path(std::move(folder))
    {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~LevelFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

struct MenuLevelBench
{
    BenchClass bench{"MenuBench"};
    std::string folder;
    double coldMenuMs = 0.0;
    double coldStrippedMs = 0.0;
    bool ready = false;
    // What the first loads showed when they were not ready.
    std::string failure = "the front end's levels could not be written and loaded";
};

std::string Text(MonoObject* text)
{
    return ScriptString(text, "no answer");
}

// A script asset for every behaviour class of an assembly that has none.
void AddScriptsOfImage(MonoImage* image, MonoClass* behaviour)
{
    if (!image || !behaviour)
        return;
    const int rows = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
    for (int row = 1; row < rows; ++row)
    {
        MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | (row + 1));
        if (!klass || klass == behaviour || (mono_class_get_flags(klass) & MONO_TYPE_ATTR_ABSTRACT) ||
            !mono_class_is_subclass_of(klass, behaviour, false))
            continue;
        if (!GetMonoManager().FindScriptByClass(klass))
            CreateScriptForClass(klass);
    }
}

void CollectScripts(GameObject& gameObject, std::set<MonoScript*>& scripts)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        auto* behaviour = dynamic_cast<MonoBehaviour*>(&gameObject.GetComponentAtIndex(i));
        if (behaviour && behaviour->GetScript())
            scripts.insert(behaviour->GetScript());
    }
    Transform& transform = gameObject.GetComponent<Transform>();
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        CollectScripts(transform.GetChild(i).GetGameObject(), scripts);
}

template <class T>
std::vector<T*> ObjectsOf(MonoObject* array)
{
    std::vector<T*> objects;
    auto* items = reinterpret_cast<MonoArray*>(array);
    for (uintptr_t i = 0; items && i < mono_array_length(items); ++i)
        objects.push_back(ScriptingObjectToObject<T>(mono_array_get(items, MonoObject*, i)));
    return objects;
}

bool WriteLevel(const BenchClass& bench, const std::string& folder, int level)
{
    std::set<MonoScript*> scripts;
    DataFolderWriter writer(folder);
    for (GameObject* root : ObjectsOf<GameObject>(bench.Call("Roots")))
    {
        if (!root)
            return false;
        writer.AddHierarchy(DataFolderWriter::LevelFileName(level), *root);
        CollectScripts(*root, scripts);
    }
    for (MonoScript* script : scripts)
        writer.Add(DataFolderWriter::SharedAssetsFileName(level), *script);
    return writer.Write();
}

// The written files are read back from the folder, as a player reads them.
void ForgetWrittenFiles(int level)
{
    GetPersistentManager().UnloadStream(DataFolderWriter::LevelFileName(level));
    GetPersistentManager().UnloadStream(DataFolderWriter::SharedAssetsFileName(level));
}

// What a plain level load destroys: every scene object but those kept.
void DestroyLevel()
{
    std::set<int> kept;
    CollectObjectsKeptAcrossLevelLoad(GetObjectsKeptAcrossLevelLoad(), kept);
    std::vector<int> marked;
    for (int instanceID : kept)
    {
        Object* object = Object::InstanceIDToLoadedObject(instanceID);
        if (object && (object->GetObjectFlags() & kHideFlagsDontSave) == 0)
        {
            object->SetObjectFlags(object->GetObjectFlags() | kHideFlagsDontSave);
            marked.push_back(instanceID);
        }
    }
    DestroyWorld();
    for (int instanceID : marked)
        if (Object* object = Object::InstanceIDToLoadedObject(instanceID))
            object->SetObjectFlags(object->GetObjectFlags() & ~kHideFlagsDontSave);
    ProcessQueuedMainThreadReleases();
}

// What is kept across level loads (the social helper, the services, the
// kits' managers) running again: other benchmarks switch off every scene but
// their own, and the level's first frame runs beside what is kept.
void WakeKeptObjects()
{
    for (int instanceID : GetObjectsKeptAcrossLevelLoad())
    {
        Object* kept = Object::InstanceIDToLoadedObject(instanceID);
        auto* gameObject = dynamic_cast<GameObject*>(kept);
        if (auto* component = dynamic_cast<Orvex::Component*>(kept))
            gameObject = component->GetGameObjectPtr();
        if (gameObject && !gameObject->GetComponent<Transform>().GetParent())
            gameObject->SetActiveRecursively(true);
    }
}

// The other benchmarks' scenes gone, untimed, with the assets and the
// managed objects only they used, and what is kept across loads running: a
// level load would destroy and collect them all, and every load measured (the
// cold one too) destroys and collects its level only. The others make their
// scenes again when they find them gone.
void ClearOtherScenes(const BenchClass& bench)
{
    DestroyLevel();
    bench.Call("Settle");
    ProcessQueuedMainThreadReleases();
    GarbageCollectSharedAssets(true);
    ProcessQueuedMainThreadReleases();
    WakeKeptObjects();
}

// The process's CPU seconds, over all its threads.
double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The level's load as the player makes it (the loading thread reads the
// shared assets and the level file, the main thread integrates them and
// switches the level: the world destroyed, the level's objects woken, the
// unused assets collected), then the script points of its first frame. The
// seconds are the CPU seconds of the process's threads: the hand-over
// between the two threads waits on the player's polls (tens of
// milliseconds, the same for any level), which would drown the work.
double LoadAndRunFirstFrame(int level)
{
    const double start = ProcessSeconds();
    PreloadLevelOperation* operation =
        LoadLevelAsync(DataFolderWriter::LevelFileName(level), DataFolderWriter::SharedAssetsFileName(level), level,
                       kLoadLevel, true);
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    operation->Release();
    StepBenchmarkFrame(kBenchRealFrame, kWithEndOfFrame);
    return ProcessSeconds() - start;
}

// Loading reads the level files under the persistent manager's base folder,
// which the other benchmarks of the program keep at the scripts' data.
class LevelLoadScope
{
public:
    explicit LevelLoadScope(const std::string& folder)
        : m_Saved(GetBaseFolder())
    {
        SetBaseFolder(folder);
        UseBenchmarkClock();
        GetTimeManager().SetTimeScale(1.0f);
    }
    ~LevelLoadScope() { SetBaseFolder(m_Saved); }

private:
    std::string m_Saved;
};

MenuLevelBench& Bench()
{
    static MenuLevelBench bench = [] {
        MenuLevelBench b;
        if (!StartScriptingBenchmarkHost())
            return b;
        MonoImage* engine = GetMonoManager().GetAssemblyImage(MonoManager::kEngineAssembly);
        MonoClass* behaviour = engine ? mono_class_from_name(engine, "OrvexEngine", "MonoBehaviour") : nullptr;
        for (int index = MonoManager::kFirstGameAssembly; index < MonoManager::kFirstGameAssembly + 8; ++index)
            AddScriptsOfImage(GetMonoManager().GetAssemblyImage(index), behaviour);
        if (!b.bench || !behaviour)
            return b;
        // As the player has it once its global managers are loaded.
        if (!GetPersistentManagerPtr())
            new PathNamePersistentManager(0, 2);
        GetPersistentManager().ReserveInstanceIDs();
        // One of the process's own: two runs of the program side by side
        // would remove each other's levels.
        static const LevelFolder folder(
            (std::filesystem::temp_directory_path() / ("orvex-bench-menu-level-" + std::to_string(getpid()))).string());
        b.folder = folder.path;
        LevelLoadScope scope(b.folder);
        b.bench.Call("KeepHelper");
        b.bench.Call("Build");
        // Written as the scene holds them: made inactive here so that
        // nothing woke, each object's own flag goes into the level.
        std::vector<GameObject*> objects = ObjectsOf<GameObject>(b.bench.Call("Objects"));
        auto* flags = reinterpret_cast<MonoArray*>(b.bench.Call("ActiveFlags"));
        if (!flags || mono_array_length(flags) != objects.size())
            return b;
        for (size_t i = 0; i < objects.size(); ++i)
            objects[i]->SetActiveFlagInternal(mono_array_get(flags, MonoBoolean, i) != 0);
        if (!WriteLevel(b.bench, b.folder, kMenuLevel))
            return b;
        b.bench.Call("StripMenuScripts");
        if (!WriteLevel(b.bench, b.folder, kStrippedLevel))
            return b;
        for (GameObject* object : objects)
            object->SetActiveFlagInternal(false);
        b.bench.Call("DestroyAll");
        ProcessQueuedMainThreadReleases();
        ForgetWrittenFiles(kMenuLevel);
        ForgetWrittenFiles(kStrippedLevel);
        // The first loads, each compiling what only it runs.
        ClearOtherScenes(b.bench);
        MonoBoolean withMenu = true;
        b.coldMenuMs = LoadAndRunFirstFrame(kMenuLevel) * 1000.0;
        const std::string menu = Text(b.bench.Call("Check", {&withMenu}));
        DestroyLevel();
        withMenu = false;
        b.coldStrippedMs = LoadAndRunFirstFrame(kStrippedLevel) * 1000.0;
        const std::string stripped = Text(b.bench.Call("Check", {&withMenu}));
        DestroyLevel();
        b.ready = menu.find(" objects") != std::string::npos && stripped.find(" objects") != std::string::npos;
        if (!b.ready)
            b.failure = "menu level: " + menu + "; stripped level: " + stripped;
        return b;
    }();
    return bench;
}

void RunLevelLoads(benchmark::State& state, int level)
{
    MenuLevelBench& bench = Bench();
    if (!bench.ready)
    {
        state.SkipWithError(bench.failure.c_str());
        return;
    }
    LevelLoadScope scope(bench.folder);
    ClearOtherScenes(bench.bench);
    // A load of the level first, untimed, so that every timed load is warm:
    // the first load after some of the other benchmarks (the stage load's)
    // costs 50 to 300 ms of CPU more, once.
    LoadAndRunFirstFrame(level);
    DestroyLevel();
    MonoBoolean withMenu = level == kMenuLevel;
    std::string shown;
    for (auto _ : state)
    {
        state.SetIterationTime(LoadAndRunFirstFrame(level));
        shown = Text(bench.bench.Call("Check", {&withMenu}));
        if (shown.find(" objects") == std::string::npos)
        {
            state.SkipWithError(shown.c_str());
            break;
        }
        DestroyLevel();
    }
    char label[96];
    std::snprintf(label, sizeof(label), "%s; cold %.2f ms of CPU", shown.c_str(),
                  level == kMenuLevel ? bench.coldMenuMs : bench.coldStrippedMs);
    state.SetLabel(label);
}

void BM_MenuLevelLoad(benchmark::State& state)
{
    RunLevelLoads(state, kMenuLevel);
}
BENCHMARK(BM_MenuLevelLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StrippedMenuLevelLoad(benchmark::State& state)
{
    RunLevelLoads(state, kStrippedLevel);
}
BENCHMARK(BM_StrippedMenuLevelLoad)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
