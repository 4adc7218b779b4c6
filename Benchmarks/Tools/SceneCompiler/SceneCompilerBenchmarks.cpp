// Building 1,000 objects into a level file, each with its Transform, a
// script component of six fields (two of them references: the object before
// it, its own camera) and a Camera: from their description, parsed, checked
// against the assembly and assembled by the scene compiler; against a loop
// that makes the same objects through the bundle builder, sets the same
// fields on the managed instances directly, and writes them. Both write the
// same files; one iteration is one build.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/parser.h>
#include <yaml-cpp/yaml.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Benchmarks/Support/ScriptingBenchmarkHost.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tools/BundleBuilder/BundleBuilder.h"
#include "Tools/SceneCompiler/GameAssets.h"
#include "Tools/SceneCompiler/SceneAssembler.h"
#include "Tools/SceneCompiler/SceneDescription.h"
#include "Tools/SceneCompiler/SceneYaml.h"

namespace
{
constexpr int kObjects = 1000;
constexpr char kAssembly[] = "SceneCompilerBenchmarks.dll";

std::string ObjectName(int i)
{
    return "Object " + std::to_string(i);
}

std::string Description()
{
    std::string text = "objects:\n";
    for (int i = 0; i < kObjects; ++i)
    {
        const std::string name = ObjectName(i);
        text += "  - name: " + name + "\n    transform: {position: [" + std::to_string(i) + ", 0, 0]}\n" +
                "    components:\n      Camera: {orthographicSize: 5}\n" +
                "      BenchHolder: {count: " + std::to_string(i) + ", speed: 1.5, title: " + name +
                ", offset: [1, 2, 3], target: \"@" + ObjectName(i == 0 ? 0 : i - 1) + "\", view: \"@" + name +
                "\"}\n";
    }
    return text;
}

std::string OutputFolder()
{
    return std::string(ORVEX_SCRIPTING_DATA_FOLDER) + "/../bench-scene-compiler";
}

// The host's engine, with the persistent manager the writer converts
// references through.
MonoClass* HolderClass()
{
    MonoImage* image = StartScriptingBenchmarkHost();
    if (image && !GetPersistentManagerPtr())
        new PathNamePersistentManager(0, 2);
    return image ? mono_class_from_name(image, "", "BenchHolder") : nullptr;
}

// What an iteration made goes before the next, outside the timing, and so
// does its managed garbage: both builds then start from the same heap, and
// neither is timed collecting what the other left. No state: a warm-up
// build, untimed.
void DeleteMade(benchmark::State* state, const std::vector<Object*>& made)
{
    if (state)
        state->PauseTiming();
    for (Object* object : made)
    {
        if (object->IsDerivedFrom(GameObject::kClassID))
            DeleteGameObjectWithComponents(static_cast<GameObject&>(*object));
        else if (object->IsDerivedFrom(MonoScript::kClassID))
            DestroyObjectImmediate(object, true);
    }
    mono_gc_collect(mono_gc_max_generation());
    if (state)
        state->ResumeTiming();
}

// The description's text as parsed scene objects.
bool ParseDescription(const std::string& text, SceneDescription& scene, Refusals& refusals)
{
    scene.file = "bench.scene";
    scene.name = "Bench";
    auto document = ParseYamlText(text, scene.file, refusals);
    return document && ParseSceneDescription(std::move(document), scene, refusals);
}

// Assembles the parsed objects against the assembly and writes the level;
// false, with the reason in error, when any was refused. The assembly's
// classes are catalogued in each build, as the compiler does.
bool AssembleAndWrite(benchmark::State* state, MonoImage* image, const SceneDescription& scene,
                      Refusals& refusals, std::string& error)
{
    MonoManager& manager = GetMonoManager();
    ClassCatalog classes;
    classes.AddAssembly(image, kAssembly, manager.GetCommonClasses().monoBehaviour);
    BundleBuilder bundle(OutputFolder(), kAssembly);
    AssetTable assets;
    AssemblerSetup setup;
    setup.classes = &classes;
    setup.common = &manager.GetCommonClasses();
    setup.assets = &assets;
    setup.refusals = &refusals;
    setup.scriptOf = [&bundle](const ClassCatalog::ScriptClass& entry) {
        return &bundle.Script(entry.name.c_str(), entry.assembly.c_str());
    };
    SceneAssembler assembler(std::move(setup));
    BuiltScene& built = assembler.Make(scene, false);
    assembler.Fill();
    assembler.SetActiveFlags();
    for (BuiltObject& object : built.roots)
        bundle.AddRoot(0, *object.gameObject);
    if (!refusals.Empty() || !bundle.Write())
    {
        error = refusals.Empty() ? "the level was not written" : refusals.Text();
        return false;
    }
    std::vector<Object*> made = built.made;
    made.push_back(&bundle.Script("BenchHolder", kAssembly));
    DeleteMade(state, made);
    return true;
}

// Text to written level; the parsed description let go of in the timing too.
bool Compile(benchmark::State* state, MonoImage* image, const std::string& text, std::string& error)
{
    Refusals refusals;
    SceneDescription scene;
    ParseDescription(text, scene, refusals);
    return AssembleAndWrite(state, image, scene, refusals, error);
}

void SetField(MonoObject* instance, MonoClass* klass, const char* name, void* value)
{
    mono_field_set_value(instance, mono_class_get_field_from_name(klass, name), value);
}

bool BuildInCode(benchmark::State* state, MonoClass* holder)
{
    BundleBuilder bundle(OutputFolder(), kAssembly);
    MonoScript& script = bundle.Script("BenchHolder", kAssembly);
    std::vector<Object*> made = {&script};
    GameObject* previous = nullptr;
    for (int i = 0; i < kObjects; ++i)
    {
        const std::string name = ObjectName(i);
        GameObject& gameObject = bundle.MakeGameObject(name);
        gameObject.SetActiveFlagInternal(false);
        gameObject.GetComponent<Transform>().SetLocalPosition(Vector3f(float(i), 0.0f, 0.0f));
        auto& camera = MakeBundleObject<Camera>();
        gameObject.AddComponentInternal(&camera);
        camera.SetOrthographicSize(5.0f);
        MonoBehaviour& behaviour = bundle.AddScriptComponent(gameObject, script);
        MonoObject* instance = behaviour.GetInstance();
        int count = i;
        float speed = 1.5f;
        float offset[3] = {1.0f, 2.0f, 3.0f};
        SetField(instance, holder, "count", &count);
        SetField(instance, holder, "speed", &speed);
        SetField(instance, holder, "title", CreateScriptingString(name));
        SetField(instance, holder, "offset", offset);
        SetField(instance, holder, "target", ObjectToScriptingObject(previous ? previous : &gameObject));
        SetField(instance, holder, "view", ObjectToScriptingObject(&camera));
        gameObject.SetActiveFlagInternal(true);
        bundle.AddRoot(0, gameObject);
        made.push_back(&gameObject);
        previous = &gameObject;
    }
    if (!bundle.Write())
        return false;
    DeleteMade(state, made);
    return true;
}

// Builds before anything is timed, once a process: its first builds cost
// more than the rest for far longer than the script runtime's first calls
// and the engine's tables take to warm. Each of the 1,000 cameras reserves
// its visible list and render loops' lists (tens of megabytes a build, of
// which the allocator writes little more than each block's header), and
// build after build those blocks fall on pages of the process's heap not yet
// touched: thousands of page faults in each of the first half dozen builds,
// whichever kind they are, and the benchmark that ran first in a process
// carried them (the managed heap, begun at its full size, neither grows nor
// collects inside a build). So both kinds are built in turn until a round of
// them touches next to no new page; neither side is timed before, whatever
// the order the sides run in.
constexpr int kLeastWarmUpRounds = 3;
constexpr int kMostWarmUpRounds = 20;
// Pages first touched by a round of both builds once the heap has grown.
constexpr long kSettledRoundFaults = 128;

long PageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// False, with the reason in error, when a build failed.
bool WarmUpProcess(MonoClass* holder, std::string& error)
{
    static bool warm = false;
    if (warm)
        return true;
    MonoImage* image = mono_class_get_image(holder);
    const std::string text = Description();
    for (int round = 1; round <= kMostWarmUpRounds; ++round)
    {
        const long faults = PageFaults();
        if (!Compile(nullptr, image, text, error))
            return false;
        if (!BuildInCode(nullptr, holder))
            return error = "the level was not written", false;
        if (round >= kLeastWarmUpRounds && PageFaults() - faults < kSettledRoundFaults)
            break;
    }
    warm = true;
    return true;
}

// The whole compile: text to written level.
void BM_CompileDescribedObjects(benchmark::State& state)
{
    MonoClass* holder = HolderClass();
    if (!holder)
        return state.SkipWithError("no script runtime");
    MonoImage* image = mono_class_get_image(holder);
    const std::string text = Description();
    std::string error;
    if (!WarmUpProcess(holder, error))
        return state.SkipWithError(error.c_str());
    for (auto _ : state)
    {
        if (!Compile(&state, image, text, error))
            return state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_CompileDescribedObjects)->Unit(benchmark::kMillisecond)->Iterations(5);

// What the compiler adds over making the objects in code: the parsed
// description checked against the assembly, assembled and written. The
// parse, and letting go of its tree, are outside the timing.
void BM_AssembleDescribedObjects(benchmark::State& state)
{
    MonoClass* holder = HolderClass();
    if (!holder)
        return state.SkipWithError("no script runtime");
    MonoImage* image = mono_class_get_image(holder);
    const std::string text = Description();
    std::string error;
    if (!WarmUpProcess(holder, error))
        return state.SkipWithError(error.c_str());
    for (auto _ : state)
    {
        state.PauseTiming();
        Refusals refusals;
        auto scene = std::make_unique<SceneDescription>();
        ParseDescription(text, *scene, refusals);
        state.ResumeTiming();
        if (!AssembleAndWrite(&state, image, *scene, refusals, error))
            return state.SkipWithError(error.c_str());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AssembleDescribedObjects)->Unit(benchmark::kMillisecond)->Iterations(5);

// Reading the text into scene objects (refusing duplicate keys, bad UTF-8
// and every mistyped value) against yaml-cpp loading the same text bare,
// and against yaml-cpp's parser alone, handing its events to no one: the
// least any reading through yaml-cpp costs.
void BM_ParseDescribedObjects(benchmark::State& state)
{
    const std::string text = Description();
    for (auto _ : state)
    {
        Refusals refusals;
        SceneDescription scene;
        if (!ParseDescription(text, scene, refusals))
            return state.SkipWithError(refusals.Text().c_str());
        benchmark::DoNotOptimize(scene.roots.data());
    }
}
BENCHMARK(BM_ParseDescribedObjects)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BareYamlLoad(benchmark::State& state)
{
    const std::string text = Description();
    for (auto _ : state)
    {
        YAML::Node root = YAML::Load(text);
        benchmark::DoNotOptimize(root.size());
    }
}
BENCHMARK(BM_BareYamlLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

class CountingHandler : public YAML::EventHandler
{
public:
    long events = 0;
    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark&, YAML::anchor_t) override { ++events; }
    void OnAlias(const YAML::Mark&, YAML::anchor_t) override { ++events; }
    void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t, const std::string&) override { ++events; }
    void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override
    {
        ++events;
    }
    void OnSequenceEnd() override {}
    void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override
    {
        ++events;
    }
    void OnMapEnd() override {}
};

void BM_BareYamlEvents(benchmark::State& state)
{
    const std::string text = Description();
    for (auto _ : state)
    {
        std::istringstream stream(text);
        YAML::Parser parser(stream);
        CountingHandler handler;
        parser.HandleNextDocument(handler);
        benchmark::DoNotOptimize(handler.events);
    }
}
BENCHMARK(BM_BareYamlEvents)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BuildObjectsInCode(benchmark::State& state)
{
    MonoClass* holder = HolderClass();
    if (!holder)
        return state.SkipWithError("no script runtime");
    std::string error;
    if (!WarmUpProcess(holder, error))
        return state.SkipWithError(error.c_str());
    for (auto _ : state)
    {
        if (!BuildInCode(&state, holder))
            return state.SkipWithError("the level was not written");
    }
}
BENCHMARK(BM_BuildObjectsInCode)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
