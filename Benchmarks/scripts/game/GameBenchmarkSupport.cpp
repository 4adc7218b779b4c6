/*
 * Gives the game benchmarks a clock that stands still between frames, lookups of script classes by
 * name, and calls by name into static bench methods. MakePlaySpeedScene ties these together: host
 * and clock first, then the script assets, then the scene's maker, and last the method handles
 * that the measuring templates invoke. A step that fails shows as a null or a false ready flag,
 * which BenchReady turns into a skipped benchmark. The clock and the time manager are shared by
 * the whole process, so a run sets source and speed again before measuring.
 */
#include "Benchmarks/scripts/game/GameBenchmarkSupport.h"

#include "Benchmarks/Support/LargeBlocks.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"

double g_BenchmarkClockSeconds = 0.0;

namespace
{
// For the whole program, before any benchmark, so that every pair in it runs
// under the same allocator (a news picture's decoding: 5.2 ms mapped afresh,
// 4.1 ms kept).
[[maybe_unused]] const bool s_KeepLargeBlocks = KeepLargeBlocksInAllocator();

double ReadBenchmarkClock()
{
    return g_BenchmarkClockSeconds;
}

constexpr const char* kBenchNamespace = "GameBenchmarks";
} // namespace

void UseBenchmarkClock()
{
    GetTimeManager().SetTimeSource(&ReadBenchmarkClock);
}

void StartBenchmarkClock(float timeScale)
{
    UseBenchmarkClock();
    // The source is already switched here, so the restarted game time counts from the benchmarks'
    // clock.
    GetTimeManager().ResetTime();
    GetTimeManager().SetTimeScale(timeScale);
}

void BeginBenchmarkRun(float timeScale)
{
    UseBenchmarkClock();
    GetTimeManager().SetTimeScale(timeScale);
}

// Tries eight consecutive assembly indices and passes over empty ones; a name held by two
// assemblies resolves to the lower index.
MonoImage* ImageHolding(const char* className)
{
    // The kits' assembly comes first, the game's after it.
    for (int index = MonoManager::kFirstGameAssembly; index < MonoManager::kFirstGameAssembly + 8; ++index)
    {
        MonoImage* candidate = GetMonoManager().GetAssemblyImage(index);
        if (candidate && mono_class_from_name(candidate, "", className))
            return candidate;
    }
    return nullptr;
}

bool AddGameScripts(std::initializer_list<const char*> classNames)
{
    for (const char* name : classNames)
    {
        // Stops at the first name not found; scripts made for the names before it stay registered.
        MonoImage* image = ImageHolding(name);
        if (!image)
            return false;
        CreateScriptForClass(mono_class_from_name(image, "", name));
    }
    return true;
}

void AddBenchScripts(std::initializer_list<const char*> classNames)
{
    MonoImage* image = StartScriptingBenchmarkHost();
    for (const char* name : classNames)
        CreateScriptForClass(image ? mono_class_from_name(image, kBenchNamespace, name) : nullptr);
}

BenchClass::BenchClass(const char* name)
{
    if (MonoImage* image = StartScriptingBenchmarkHost())
        m_Class = mono_class_from_name(image, kBenchNamespace, name);
}

MonoMethod* BenchClass::Method(const char* name, int argumentCount) const
{
    return m_Class ? mono_class_get_method_from_name(m_Class, name, argumentCount) : nullptr;
}

MonoObject* BenchClass::Call(const char* method, std::vector<void*> arguments) const
{
    // The argument count picks the overload: {&count, &twin} looks for a method of two parameters.
    // The entries are pointers, so what they point to must outlive the call.
    MonoMethod* found = Method(method, static_cast<int>(arguments.size()));
    return InvokeBenchmarkMethod(found, arguments.empty() ? nullptr : arguments.data());
}

MonoObject* InvokeWithFlag(MonoMethod* method, bool flag)
{
    // The runtime reads the argument through a pointer, so the flag is first stored in the
    // runtime's own boolean type.
    MonoBoolean value = flag;
    void* arguments[] = {&value};
    return InvokeBenchmarkMethod(method, arguments);
}

std::string ScriptString(MonoObject* text, const char* otherwise)
{
    return text ? MonoStringToCpp(reinterpret_cast<MonoString*>(text)) : otherwise;
}

TextAsset* NewTextAsset(const std::string& name, const std::string& text)
{
    auto* asset =
        static_cast<TextAsset*>(Object::Produce(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    asset->SetScriptTextPlain(text);
    asset->SetName(name.c_str());
    asset->SetObjectFlags(kHideFlagsDontSave);
    return asset;
}

bool BenchReady(benchmark::State& state, bool ready, const char* failure)
{
    if (!ready)
        state.SkipWithError(failure);
    return ready;
}

SceneSides SidesOf(const BenchClass& klass, const char* shows)
{
    SceneSides sides;
    sides.run = klass.Method("Run", 1);
    sides.shows = klass.Method(shows, 1);
    sides.park = klass.Method("Park", 0);
    // Park is left out because a class may have none; MeasureSideFrames checks it for null before
    // calling.
    sides.ready = sides.run && sides.shows;
    return sides;
}

SceneSides MakePlaySpeedScene(std::initializer_list<const char*> gameScripts,
                              std::initializer_list<const char*> benchScripts, const char* benchClass,
                              const char* make, const char* shows)
{
    if (!StartScriptingBenchmarkHost())
        return {};
    StartBenchmarkClock(kPlaySpeed);
    if (!AddGameScripts(gameScripts))
        return {};
    AddBenchScripts(benchScripts);
    const BenchClass klass(benchClass);
    // Passed only so that the lookup by count finds the maker's one parameter.
    int unused = 0;
    if (!klass.Call(make, {&unused}))
        return {};
    return SidesOf(klass, shows);
}

void LabelFromScene(benchmark::State& state, const SceneSides& scene)
{
    int unused = 0;
    void* arguments[] = {&unused};
    state.SetLabel(ScriptString(InvokeBenchmarkMethod(scene.shows, arguments), "?"));
}
