// Instantiating a prefab of one game object with 1,000 script components of
// 20 serialized fields each: the clone writes and reads every component, so
// the script-field walk runs 2,000 times through reflection.
//
// Against it: the same prefab with field-less script components, plus the 20
// fields of each component copied managed object to managed object through
// a plan of field offsets made once per class (the cheapest copy a cache of
// the class layout would allow).

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Benchmarks/Support/ScriptingBenchmarkHost.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ObjectCloning.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
constexpr int kComponentCount = 1000;



// One field of the copy plan: where it lies and how it is copied.
struct FieldPlanEntry
{
    int offset;
    int size;
    bool reference;
};

struct FieldBench
{
    GameObject* withFields = nullptr;
    GameObject* withoutFields = nullptr;
    std::vector<FieldPlanEntry> plan;
    bool ready = false;
};

GameObject* MakePrefab(const char* name, MonoClass* klass, bool fill)
{
    MonoScript* script = CreateScriptForClass(klass);
    GameObject* prefab = CreateGameObjectWithComponents(name, "Transform", nullptr);
    for (int i = 0; script && prefab && i < kComponentCount; ++i)
    {
        std::string error;
        auto* behaviour =
            static_cast<MonoBehaviour*>(AddComponentToGameObject(*prefab, MonoBehaviour::kClassID, script, &error));
        MonoObject* instance = behaviour ? behaviour->GetInstance() : nullptr;
        if (!instance || !fill)
            continue;
        int value = i;
        mono_field_set_value(instance, mono_class_get_field_from_name(klass, "a0"), &value);
        mono_field_set_value(instance, mono_class_get_field_from_name(klass, "s0"), CreateScriptingString("label"));
        MonoArray* numbers = mono_array_new(mono_domain_get(), mono_get_int32_class(), 4);
        mono_field_set_value(instance, mono_class_get_field_from_name(klass, "numbers"), numbers);
    }
    return prefab;
}

// The serialized instance fields of the class, by offset.
std::vector<FieldPlanEntry> MakeFieldPlan(MonoClass* klass)
{
    std::vector<FieldPlanEntry> plan;
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
    {
        if (mono_field_get_flags(field) & 0xB0)
            continue;
        MonoType* type = mono_field_get_type(field);
        int alignment = 0;
        const bool reference = mono_type_is_reference(type);
        plan.push_back({static_cast<int>(mono_field_get_offset(field)),
                        reference ? static_cast<int>(sizeof(void*)) : mono_type_size(type, &alignment), reference});
    }
    return plan;
}

FieldBench& Bench()
{
    static FieldBench bench = [] {
        FieldBench b;
        MonoImage* image = StartScriptingBenchmarkHost();
        if (!image)
            return b;
        MonoClass* twenty = mono_class_from_name(image, "FieldBenchmarks", "TwentyFields");
        MonoClass* none = mono_class_from_name(image, "FieldBenchmarks", "NoFields");
        if (!twenty || !none)
            return b;
        b.withFields = MakePrefab("WithFields", twenty, true);
        b.withoutFields = MakePrefab("WithoutFields", none, false);
        b.plan = MakeFieldPlan(twenty);
        int live = 0;
        for (int i = 0; b.withFields && i < b.withFields->GetComponentCount(); ++i)
        {
            MonoBehaviour* behaviour = AsMonoBehaviour(&b.withFields->GetComponentAtIndex(i));
            live += behaviour && behaviour->GetInstance() ? 1 : 0;
        }
        b.ready = live == kComponentCount && b.withoutFields && b.plan.size() == 20;
        return b;
    }();
    return bench;
}

void CopyByPlan(const std::vector<FieldPlanEntry>& plan, MonoObject* source, MonoObject* destination)
{
    for (const FieldPlanEntry& entry : plan)
    {
        const char* from = reinterpret_cast<const char*>(source) + entry.offset;
        char* to = reinterpret_cast<char*>(destination) + entry.offset;
        if (entry.reference)
            mono_gc_wbarrier_generic_store(to, *reinterpret_cast<MonoObject* const*>(from));
        else
            std::memcpy(to, from, static_cast<size_t>(entry.size));
    }
}

void BM_InstantiateScriptFields(benchmark::State& state)
{
    FieldBench& bench = Bench();
    if (!bench.ready)
    {
        state.SkipWithError("the script runtime or the prefab is missing");
        return;
    }
    for (auto _ : state)
    {
        Object* clone = CloneObject(*bench.withFields);
        benchmark::DoNotOptimize(clone);
        state.PauseTiming();
        DestroyObjectImmediate(clone, true);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kComponentCount);
}
BENCHMARK(BM_InstantiateScriptFields)->Unit(benchmark::kMillisecond);

void BM_InstantiateCachedFieldPlan(benchmark::State& state)
{
    FieldBench& bench = Bench();
    if (!bench.ready)
    {
        state.SkipWithError("the script runtime or the prefab is missing");
        return;
    }
    // A stand-in source for each component: the copy reads from it as the
    // clone would read from the prefab's component.
    std::vector<uint32_t> sources;
    for (int i = 1; i <= kComponentCount; ++i)
    {
        auto* behaviour = static_cast<MonoBehaviour*>(&bench.withFields->GetComponentAtIndex(i));
        sources.push_back(mono_gchandle_new(behaviour->GetInstance(), false));
    }
    for (auto _ : state)
    {
        auto* clone = static_cast<GameObject*>(CloneObject(*bench.withoutFields));
        for (int i = 1; i <= kComponentCount; ++i)
        {
            auto* behaviour = static_cast<MonoBehaviour*>(&clone->GetComponentAtIndex(i));
            // The field-less clone holds no room for the fields: copy into a
            // fresh object of the source's class, as the real clone's is.
            MonoObject* source = mono_gchandle_get_target(sources[i - 1]);
            MonoObject* destination = mono_object_new(mono_domain_get(), mono_object_get_class(source));
            CopyByPlan(bench.plan, source, destination);
            benchmark::DoNotOptimize(behaviour);
            benchmark::DoNotOptimize(destination);
        }
        state.PauseTiming();
        DestroyObjectImmediate(clone, true);
        state.ResumeTiming();
    }
    for (uint32_t handle : sources)
        mono_gchandle_free(handle);
    state.SetItemsProcessed(state.iterations() * kComponentCount);
}
BENCHMARK(BM_InstantiateCachedFieldPlan)->Unit(benchmark::kMillisecond);
} // namespace
