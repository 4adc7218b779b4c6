// Applying a material's fixed-function pass against a hand-written GLES 1.1
// call sequence that sets the same state, in one real ES 1.1 context
// (Mesa's llvmpipe); and compiling the built-in shaders.
//
// Each iteration applies two materials of one shader in turn, so every
// value the pass reads changes each time. The GL work is waited for outside
// the timed part. On a warm cache the material must make no more GL calls
// than the hand sequence; a counting table checks it, and more calls fail
// the benchmark.

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "Benchmarks/Runtime/GfxDevice/GLDeviceBenchmarkSupport.h"
#include "External/shaderlang/Library/shadererrors.h"
#include "External/shaderlang/Library/shaderglobals.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderClasses.h"
#include "Runtime/Shaders/ShaderCompiler.h"
#include "Tests/Support/GLESTestContext.h"
#include "Tools/BuiltinResources/BuiltinShaders.h"

namespace
{
// Four properties: the lighting material's colours.
const char kFourProperties[] = R"_(Shader "Bench/Four" {
SubShader { Pass {
  Lighting On
  Material { Diffuse [_D] Ambient [_A] Specular [_S] Emission [_E] }
} } })_";

// Sixteen: colours by component, shininess, the vertex colour, the alpha
// cut-off and a constant colour for the one texture stage.
const char kSixteenProperties[] = R"_(Shader "Bench/Sixteen" {
SubShader { Pass {
  Lighting On
  AlphaTest Greater [_Cut]
  Material { Diffuse ([_Dr], [_Dg], [_Db], [_Da]) Ambient ([_Ar], [_Ag], [_Ab], 1) Specular [_S] Emission [_E] Shininess [_Sh] }
  Color [_C]
  SetTexture [_T] { constantColor [_K] combine texture * constant }
} } })_";

const char* const kFloatNames[] = {"_Dr", "_Dg", "_Db", "_Da", "_Ar", "_Ag", "_Ab", "_Sh", "_Cut"};
const char* const kColorNames[] = {"_D", "_A", "_S", "_E", "_C", "_K"};

bool RegisterClasses()
{
    RecordMainThread();
    RegisterMaximumClassID(NamedObject::kClassID + 1);
    RegisterShaderClasses();
    Object::InitializeClassHierarchy();
    return true;
}
const bool s_Registered = RegisterClasses();

struct Environment
{
    GLESTestContext context{1, 64, 64};
    bool ready = false;

    Environment()
    {
        if (!context.IsValid())
            return;
        SetGfxDevice(CreateGfxDeviceGLES());
        ShaderLang::InitShaderLang();
        ready = true;
    }
};

Environment& GetEnvironment()
{
    static Environment environment;
    return environment;
}

bool Ready(benchmark::State& state)
{
    if (GetEnvironment().ready)
        return true;
    state.SkipWithError("no OpenGL ES 1.1 context on this machine");
    return false;
}

// Two materials of the shader, every value different between them.
struct MaterialPair
{
    Material* materials[2];

    explicit MaterialPair(const char* text)
    {
        auto* shader = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
        shader->SetScript(text);
        for (int i = 0; i < 2; ++i)
        {
            materials[i] = Material::CreateMaterial(shader, 0);
            const float v = i == 0 ? 0.25f : 0.75f;
            for (const char* name : kFloatNames)
                materials[i]->SetFloat(FastPropertyName(name), v);
            for (const char* name : kColorNames)
                materials[i]->SetColor(FastPropertyName(name), ColorRGBAf(v, v * 0.5f, 1 - v, 1));
            materials[i]->SetPass(0);
        }
    }
};

// What a hand-written renderer would issue to switch between the same two
// sets of values: the changed material colours and, for the larger pass,
// shininess, the vertex colour, the alpha reference and the stage constant.
void HandSequence(int which, bool sixteen)
{
    GLDispatch& gl = GetGL();
    const float v = which == 0 ? 0.25f : 0.75f;
    const float color[4] = {v, v * 0.5f, 1 - v, 1};
    const float diffuse[4] = {v, v, v, v};
    const float ambient[4] = {v, v, v, 1};
    gl.Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT, sixteen ? ambient : color);
    gl.Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, sixteen ? diffuse : color);
    gl.Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, color);
    gl.Materialfv(GL_FRONT_AND_BACK, GL_EMISSION, color);
    if (!sixteen)
        return;
    gl.Materialf(GL_FRONT_AND_BACK, GL_SHININESS, v * 128.0f);
    gl.Color4f(color[0], color[1], color[2], color[3]);
    gl.AlphaFunc(GL_GREATER, v);
    gl.TexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
}

void SetPassBenchmark(benchmark::State& state, const char* text, bool sixteen, bool byHand)
{
    if (!Ready(state))
        return;
    static MaterialPair four(kFourProperties);
    static MaterialPair many(kSixteenProperties);
    MaterialPair& pair = sixteen ? many : four;
    auto apply = [&](int which) {
        if (byHand)
            HandSequence(which, sixteen);
        else
            pair.materials[which]->SetPass(0);
    };
    // Warm: both materials applied once, then one round counted.
    apply(0);
    apply(1);
    const uint64_t calls = CountGLCalls([&] {
        apply(0);
        apply(1);
    });
    const uint64_t handCalls = CountGLCalls([&] {
        HandSequence(0, sixteen);
        HandSequence(1, sixteen);
    });
    if (calls > handCalls)
    {
        state.SkipWithError(("the material made " + std::to_string(calls) + " GL calls, the hand sequence " +
                             std::to_string(handCalls))
                                .c_str());
        return;
    }
    for (auto _ : state)
    {
        apply(0);
        apply(1);
        state.PauseTiming();
        GetGL().Finish();
        state.ResumeTiming();
    }
    state.counters["gl_calls_per_round"] = static_cast<double>(calls);
}

void BM_MaterialSetPass4(benchmark::State& state)
{
    SetPassBenchmark(state, kFourProperties, false, false);
}
void BM_HandSetState4(benchmark::State& state)
{
    SetPassBenchmark(state, kFourProperties, false, true);
}
void BM_MaterialSetPass16(benchmark::State& state)
{
    SetPassBenchmark(state, kSixteenProperties, true, false);
}
void BM_HandSetState16(benchmark::State& state)
{
    SetPassBenchmark(state, kSixteenProperties, true, true);
}
BENCHMARK(BM_MaterialSetPass4);
BENCHMARK(BM_HandSetState4);
BENCHMARK(BM_MaterialSetPass16);
BENCHMARK(BM_HandSetState16);

// Every built-in shader text parsed and compiled for the device.
void BM_CompileBuiltinShaders(benchmark::State& state)
{
    if (!Ready(state))
        return;
    int compiled = 0;
    for (auto _ : state)
    {
        for (const BuiltinShaderText& text : GetBuiltinShaderTexts())
        {
            ShaderErrors errors;
            std::unique_ptr<ShaderLang::ParserShader> parsed;
            std::unique_ptr<ShaderLang::IntShader> shader = ShaderLang::CreateIntShader(
                text.text, std::strlen(text.text), parsed, errors, GetGfxDevice().GetRenderer());
            benchmark::DoNotOptimize(shader.get());
            ++compiled;
        }
    }
    state.SetItemsProcessed(compiled);
}
BENCHMARK(BM_CompileBuiltinShaders);
} // namespace
