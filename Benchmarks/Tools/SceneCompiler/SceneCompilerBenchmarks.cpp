// Building 1,000 objects into a level file, each with its Transform, a
// script component of six fields (two of them references: the object before
// it, its own camera) and a Camera: from their description, parsed, checked
// against the assembly and assembled by the scene compiler; against a loop
// that makes the same objects through the bundle builder, sets the same
// fields on the managed instances directly, and writes them. Both write the
// same files; one iteration is one build.

#include <benchmark/benchmark.h>

#include <memory>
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

// What an iteration made goes before the next, outside the timing: both
// builds then start from the same heap.
void DeleteMade(benchmark::State& state, const std::vector<Object*>& made)
{
    state.PauseTiming();
    for (Object* object : made)
    {
        if (object->IsDerivedFrom(GameObject::kClassID))
            DeleteGameObjectWithComponents(static_cast<GameObject&>(*object));
        else if (object->IsDerivedFrom(MonoScript::kClassID))
            DestroyObjectImmediate(object, true);
    }
    state.ResumeTiming();
}

// The description's text as parsed scene objects.
bool ParseDescription(const std::string& text, SceneDescription& scene, Refusals& refusals)
{
    scene.file = "bench.scene";
    scene.name = "Bench";
    const auto root = ParseYamlText(text, scene.file, refusals);
    return root && ParseSceneDescription(*root, scene, refusals);
}

// Assembles the parsed objects against the assembly and writes the level;
// false, with the refusals' text as the error, when any was refused.
bool AssembleAndWrite(benchmark::State& state, ClassCatalog& classes, const SceneDescription& scene,
                      Refusals& refusals)
{
    MonoManager& manager = GetMonoManager();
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
        state.SkipWithError(refusals.Empty() ? "the level was not written" : refusals.Text().c_str());
        return false;
    }
    std::vector<Object*> made = built.made;
    made.push_back(&bundle.Script("BenchHolder", kAssembly));
    DeleteMade(state, made);
    return true;
}

ClassCatalog* BenchCatalog()
{
    MonoClass* holder = HolderClass();
    if (!holder)
        return nullptr;
    static ClassCatalog classes;
    static bool filled = false;
    if (!filled)
        classes.AddAssembly(mono_class_get_image(holder), kAssembly,
                            GetMonoManager().GetCommonClasses().monoBehaviour);
    filled = true;
    return &classes;
}

// The whole compile: text to written level.
void BM_CompileDescribedObjects(benchmark::State& state)
{
    ClassCatalog* classes = BenchCatalog();
    if (!classes)
        return state.SkipWithError("no script runtime");
    const std::string text = Description();
    for (auto _ : state)
    {
        Refusals refusals;
        SceneDescription scene;
        ParseDescription(text, scene, refusals);
        if (!AssembleAndWrite(state, *classes, scene, refusals))
            return;
    }
}
BENCHMARK(BM_CompileDescribedObjects)->Unit(benchmark::kMillisecond)->Iterations(5);

// What the compiler adds over making the objects in code: the parsed
// description checked against the assembly, assembled and written. The
// parse, and letting go of its tree, are outside the timing.
void BM_AssembleDescribedObjects(benchmark::State& state)
{
    ClassCatalog* classes = BenchCatalog();
    if (!classes)
        return state.SkipWithError("no script runtime");
    const std::string text = Description();
    for (auto _ : state)
    {
        state.PauseTiming();
        Refusals refusals;
        auto scene = std::make_unique<SceneDescription>();
        ParseDescription(text, *scene, refusals);
        state.ResumeTiming();
        if (!AssembleAndWrite(state, *classes, *scene, refusals))
            return;
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AssembleDescribedObjects)->Unit(benchmark::kMillisecond)->Iterations(5);

// Reading the text into scene objects (refusing duplicate keys, bad UTF-8
// and every mistyped value) against yaml-cpp loading the same text bare.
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

void SetField(MonoObject* instance, MonoClass* klass, const char* name, void* value)
{
    mono_field_set_value(instance, mono_class_get_field_from_name(klass, name), value);
}

void BM_BuildObjectsInCode(benchmark::State& state)
{
    MonoClass* holder = HolderClass();
    if (!holder)
        return state.SkipWithError("no script runtime");
    for (auto _ : state)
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
            return state.SkipWithError("the level was not written");
        DeleteMade(state, made);
    }
}
BENCHMARK(BM_BuildObjectsInCode)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
