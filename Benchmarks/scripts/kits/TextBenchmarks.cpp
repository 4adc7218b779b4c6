// The sprite kit's bitmap text against script loops doing the same work:
//
//  - BM_SpriteTextLabel: a 200-character label given a new string each frame
//    (preparation, layout and the mesh's four arrays).
//  - BM_HandWrittenLabel: a script loop filling the same arrays from the
//    same glyphs and setting them on a mesh.
//  - BM_SpriteTextParagraph / BM_HandWrittenParagraph: the same for a
//    2,000-character paragraph wrapped at 400 units, the loop with a greedy
//    wrap at spaces.

#include <benchmark/benchmark.h>

#include <string>

#include "Benchmarks/Support/ScriptingBenchmarkHost.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Scripting/TextAsset.h"

namespace
{
struct TextBenchState
{
    MonoMethod* label = nullptr;
    MonoMethod* paragraph = nullptr;
    MonoMethod* handLabel = nullptr;
    MonoMethod* handParagraph = nullptr;
    bool ready = false;
};

// Printable ASCII in 16 x 16 cells of a 256 x 256 page.
std::string AsciiFont()
{
    std::string text = "info face=\"Bench\" size=16\ncommon lineHeight=18 base=14 scaleW=256 scaleH=256 pages=1\n"
                       "chars count=95\n";
    for (int id = 32; id < 127; ++id)
    {
        int cell = id - 32;
        text += "char id=" + std::to_string(id) + " x=" + std::to_string(cell % 16 * 16) +
                " y=" + std::to_string(cell / 16 * 16) + " width=16 height=16 xoffset=0 yoffset=2 xadvance=" +
                std::to_string(6 + id % 5) + "\n";
    }
    return text + "kernings count=0\n";
}

MonoObject* InvokeTextBench(MonoMethod* method, void* argument)
{
    void* arguments[] = {argument};
    return InvokeBenchmarkMethod(method, arguments);
}

TextBenchState& TextBenchHost()
{
    static TextBenchState bench = [] {
        TextBenchState b;
        MonoImage* image = StartScriptingBenchmarkHost();
        if (!image)
            return b;
        MonoClass* klass = mono_class_from_name(image, "KitBenchmarks", "TextBench");
        if (!klass)
            return b;
        MonoImage* kits = GetMonoManager().GetAssemblyImage(MonoManager::kFirstGameAssembly);
        CreateScriptForClass(mono_class_from_name(kits, "", "SpriteText"));
        b.label = mono_class_get_method_from_name(klass, "LabelFrame", 1);
        b.paragraph = mono_class_get_method_from_name(klass, "ParagraphFrame", 1);
        b.handLabel = mono_class_get_method_from_name(klass, "HandLabelFrame", 1);
        b.handParagraph = mono_class_get_method_from_name(klass, "HandParagraphFrame", 1);
        auto* asset =
            static_cast<TextAsset*>(Object::Produce(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        asset->SetScriptTextPlain(AsciiFont());
        asset->SetName("Bench");
        MonoObject* made = InvokeTextBench(mono_class_get_method_from_name(klass, "Make", 1), ObjectToScriptingObject(asset));
        b.ready = made && *static_cast<MonoBoolean*>(mono_object_unbox(made));
        return b;
    }();
    return bench;
}

void RunTextFrames(benchmark::State& state, MonoMethod* TextBenchState::*frame)
{
    TextBenchState& bench = TextBenchHost();
    if (!bench.ready)
    {
        state.SkipWithError("the bitmap text could not be set up");
        return;
    }
    int number = 0;
    const int collectionsBefore = mono_gc_collection_count(0);
    for (auto _ : state)
    {
        InvokeTextBench(bench.*frame, &number);
        ++number;
    }
    // A side that allocates every frame brings collections into its time.
    state.counters["collections"] = mono_gc_collection_count(0) - collectionsBefore;
}

void BM_SpriteTextLabel(benchmark::State& state)
{
    RunTextFrames(state, &TextBenchState::label);
}
BENCHMARK(BM_SpriteTextLabel)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenLabel(benchmark::State& state)
{
    RunTextFrames(state, &TextBenchState::handLabel);
}
BENCHMARK(BM_HandWrittenLabel)->Unit(benchmark::kMicrosecond);

void BM_SpriteTextParagraph(benchmark::State& state)
{
    RunTextFrames(state, &TextBenchState::paragraph);
}
BENCHMARK(BM_SpriteTextParagraph)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenParagraph(benchmark::State& state)
{
    RunTextFrames(state, &TextBenchState::handParagraph);
}
BENCHMARK(BM_HandWrittenParagraph)->Unit(benchmark::kMicrosecond);
} // namespace
