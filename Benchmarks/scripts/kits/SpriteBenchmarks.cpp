// The sprite kit against a hand-written script doing the same work:
//
//  - BM_ManagedSpritesRecolourAndRetexture: one frame of 1,000 managed
//    sprites, each given a new colour and texture rectangle, then the
//    manager's late update uploading the colours and UVs of its one mesh.
//    Its counter is the draw calls of a camera frame of those sprites.
//  - BM_HandWrittenSpriteArrays: a script loop writing the same colours and
//    UVs into arrays of 4,000 vertices and setting them on a mesh.
//  - BM_ManagedAtlasSpritesAnimate: one thirtieth of a second of 1,000
//    managed atlas sprites looping four frames at 30 fps (the animation
//    pump's step), then the manager's late update uploading the UVs; its
//    counter is the draw calls of a camera frame of them.
//  - BM_HandWrittenAtlasFrames: a script loop stepping the same frame table
//    per sprite into the same UVs and upload.
//  - BM_LocalPositionAnimations: one update of the property animation
//    manager with 1,000 endless local-position animations (ease per
//    component, the write, the change message).
//  - BM_HandWrittenLocalPositions: a script loop doing the same fold, ease,
//    write and message for 1,000 objects.
//  - BM_LocalPositionStartAndFinish: a move started and ended at once from
//    a warm pool; its counter is the managed bytes each such cycle leaves.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "Benchmarks/Support/ScriptingBenchmarkHost.h"
#include "External/shaderlang/Library/shaderglobals.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Filters/Deformation/SkinnedMeshFilter.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Support/GLESTestContext.h"
#include "Tools/BundleBuilder/SpriteShaders.h"

namespace
{
constexpr int kSprites = 1000;

struct SpriteBenchState
{
    MonoMethod* kitFrame = nullptr;
    MonoMethod* handFrame = nullptr;
    bool ready = false;
};

MonoObject* InvokeSpriteBench(MonoMethod* method, int argument)
{
    void* arguments[] = {&argument};
    MonoObject* exception = nullptr;
    MonoObject* result = method ? mono_runtime_invoke(method, nullptr, arguments, &exception) : nullptr;
    return exception ? nullptr : result;
}

// One fixture class of the benchmark scripts: Make(count), then one call of
// KitFrame or HandFrame per frame.
SpriteBenchState MakeSpriteBench(const char* className)
{
    SpriteBenchState b;
    MonoImage* image = StartScriptingBenchmarkHost();
    if (!image)
        return b;
    MonoClass* bench = mono_class_from_name(image, "KitBenchmarks", className);
    if (!bench)
        return b;
    static const bool scriptsMade = [image] {
        MonoImage* kits = GetMonoManager().GetAssemblyImage(MonoManager::kFirstGameAssembly);
        for (const char* name : {"SpriteManager", "PixelRectSprite", "ScreenPositioner", "AnimationPump",
                                 "LumoAnimationManager"})
            CreateScriptForClass(mono_class_from_name(kits, "", name));
        CreateScriptForClass(mono_class_from_name(image, "KitBenchmarks", "BenchAtlasSprite"));
        return true;
    }();
    (void)scriptsMade;
    b.kitFrame = mono_class_get_method_from_name(bench, "KitFrame", 1);
    b.handFrame = mono_class_get_method_from_name(bench, "HandFrame", 1);
    MonoObject* made = InvokeSpriteBench(mono_class_get_method_from_name(bench, "Make", 1), kSprites);
    b.ready = made && *static_cast<MonoBoolean*>(mono_object_unbox(made));
    return b;
}

SpriteBenchState& SpriteBenchHost()
{
    static SpriteBenchState bench = MakeSpriteBench("SpriteBench");
    return bench;
}

SpriteBenchState& AtlasBenchHost()
{
    static SpriteBenchState bench = MakeSpriteBench("AtlasBench");
    return bench;
}

SpriteBenchState& AnimationBenchHost()
{
    static SpriteBenchState bench = MakeSpriteBench("AnimationBench");
    return bench;
}

template <class T>
void CreateMissingManager(int slot)
{
    if (!GetGlobalManagerPtr(slot))
        SetGlobalManager(slot, CreateObject<T>(kAfterLoadCreatedInCode, kMemBaseObject));
}

// What draws a fixture's sprites once its timed loop is over: an OpenGL ES
// 1.1 context of 480 x 320 with its device (the null device the benchmarks
// run on keeps no statistics), the sprite material, and a camera on the
// 40 x 25 grid of sprites. Made at the first count and kept: the uploads the
// benchmarks time do not touch the device.
struct SpriteDrawWorld
{
    std::unique_ptr<GLESTestContext> context;
    Orvex::Material* material = nullptr;
    Camera* camera = nullptr;

    SpriteDrawWorld()
    {
        setenv("LP_NUM_THREADS", "1", 0);
        context = std::make_unique<GLESTestContext>(1, 480, 320);
        if (!context->IsValid())
            return;
        ShaderLang::CleanupShaderLang();
        SetGfxDevice(CreateGfxDeviceGLES());
        ShaderLang::InitShaderLang();
        CreateMissingManager<Orvex::Scene>(kScene);
        CreateMissingManager<RenderManager>(kRenderManager);
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 480.0f, 320.0f));
        CreateMissingManager<RenderSettings>(kRenderSettings);
        CreateMissingManager<QualitySettings>(kQualitySettings);
        auto* shader = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
        if (!shader->SetScript(kBlendedSpriteShader))
            return;
        material = Orvex::Material::CreateMaterial(shader, 0);
        GameObject& eye = *CreateGameObjectWithComponents("Sprite Bench Camera", "Transform", "Camera", nullptr);
        eye.GetComponent<Transform>().SetPosition(Vector3f(20.0f, 12.0f, -30.0f));
        camera = &eye.GetComponent<Camera>();
        camera->SetClearFlags(kClearSolidColor);
    }
};

// Gives the fixture's manager the material, or none.
bool ShowSprites(MonoMethod* show, Orvex::Material* material)
{
    void* arguments[] = {material ? ObjectToScriptingObject(material) : nullptr};
    MonoObject* exception = nullptr;
    mono_runtime_invoke(show, nullptr, arguments, &exception);
    return !exception;
}

// The draw calls of one camera frame of the fixture's manager, drawn with
// the sprite material only for that frame (the script's Show gives it to
// the manager), so that the other fixture's sprites stay undrawn; -1 where
// the machine has no OpenGL ES context.
double DrawCallsOfAFrame(MonoMethod* kitFrame)
{
    static SpriteDrawWorld world;
    MonoMethod* show = mono_class_get_method_from_name(mono_method_get_class(kitFrame), "Show", 1);
    if (!world.camera || !show || !ShowSprites(show, world.material))
        return -1.0;
    GfxDeviceStats& stats = GetGfxDevice().GetFrameStats();
    const int before = stats.drawCalls;
    Renderer::FlushPendingUpdates();
    world.camera->StandaloneCull();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
    world.camera->Render(Camera::kRenderFlagSetRenderTarget);
    const int calls = stats.drawCalls - before;
    return ShowSprites(show, nullptr) ? static_cast<double>(calls) : -1.0;
}

void RunSpriteFrames(benchmark::State& state, SpriteBenchState& bench, MonoMethod* SpriteBenchState::*frame)
{
    if (!bench.ready)
    {
        state.SkipWithError("the sprite kit could not be set up");
        return;
    }
    for (auto _ : state)
        InvokeSpriteBench(bench.*frame, 0);
    state.SetItemsProcessed(state.iterations() * kSprites);
}

// The kit's side, with the draw calls a frame of its sprites takes (one
// manager: one call).
void RunKitSpriteFrames(benchmark::State& state, SpriteBenchState& bench)
{
    RunSpriteFrames(state, bench, &SpriteBenchState::kitFrame);
    if (bench.ready)
        state.counters["draw_calls_per_frame"] = DrawCallsOfAFrame(bench.kitFrame);
}

void BM_ManagedSpritesRecolourAndRetexture(benchmark::State& state)
{
    RunKitSpriteFrames(state, SpriteBenchHost());
}
BENCHMARK(BM_ManagedSpritesRecolourAndRetexture)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenSpriteArrays(benchmark::State& state)
{
    RunSpriteFrames(state, SpriteBenchHost(), &SpriteBenchState::handFrame);
}
BENCHMARK(BM_HandWrittenSpriteArrays)->Unit(benchmark::kMicrosecond);

void BM_ManagedAtlasSpritesAnimate(benchmark::State& state)
{
    RunKitSpriteFrames(state, AtlasBenchHost());
}
BENCHMARK(BM_ManagedAtlasSpritesAnimate)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenAtlasFrames(benchmark::State& state)
{
    RunSpriteFrames(state, AtlasBenchHost(), &SpriteBenchState::handFrame);
}
BENCHMARK(BM_HandWrittenAtlasFrames)->Unit(benchmark::kMicrosecond);

void BM_LocalPositionAnimations(benchmark::State& state)
{
    RunSpriteFrames(state, AnimationBenchHost(), &SpriteBenchState::kitFrame);
}
BENCHMARK(BM_LocalPositionAnimations)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenLocalPositions(benchmark::State& state)
{
    RunSpriteFrames(state, AnimationBenchHost(), &SpriteBenchState::handFrame);
}
BENCHMARK(BM_HandWrittenLocalPositions)->Unit(benchmark::kMicrosecond);

void BM_LocalPositionStartAndFinish(benchmark::State& state)
{
    SpriteBenchState& bench = AnimationBenchHost();
    MonoMethod* cycle = bench.ready ? mono_class_get_method_from_name(mono_method_get_class(bench.kitFrame),
                                                                      "StartAndFinish", 1)
                                    : nullptr;
    if (!cycle)
    {
        state.SkipWithError("the animation manager could not be set up");
        return;
    }
    InvokeSpriteBench(cycle, 100);
    for (auto _ : state)
        InvokeSpriteBench(cycle, 1);
    MonoObject* bytes = InvokeSpriteBench(cycle, 10000);
    state.counters["managed_bytes"] = bytes ? double(*static_cast<int64_t*>(mono_object_unbox(bytes))) : -1.0;
}
BENCHMARK(BM_LocalPositionStartAndFinish)->Unit(benchmark::kMicrosecond);
} // namespace
