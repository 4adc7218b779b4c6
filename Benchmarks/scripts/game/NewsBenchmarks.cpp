// The news banner's accept step against libpng alone, on the same bytes: a
// 1284 x 280 PNG (the largest row of the news table), downloaded once from
// the in-process HTTP server.
//
//  - BM_NewsImageAccept: MenuController.AcceptNewsImage on the finished
//    request: the bytes read, the PNG's header checked against twice its
//    place on the screen, the image decoded into a texture, the size
//    compared, the texture shown in the news image and the one it replaces
//    destroyed (at the frame's delayed calls, which each iteration runs).
//  - BM_EngineImageDecode: the request's texture alone (the engine's image
//    decoding with its mipmaps), destroyed alike.
//  - BM_LibpngDecode: libpng's simplified reader decoding the same bytes
//    into RGBA, nothing more.
//
// The goal holds the accept step to the engine's decoding: what the menu
// adds (the checks, the size compared, the swap) is what it answers for.

#include <benchmark/benchmark.h>

#include <png.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Benchmarks/Support/ScriptingBenchmarkHost.h"
#include "Benchmarks/scripts/game/GameBenchmarkSupport.h"
#include "PlatformDependent/iPhonePlayer/WebRequestLoader.h"
#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Support/TestHttpServer.h"

namespace
{
constexpr int kWidth = 1284;
constexpr int kHeight = 280;

// A picture with some detail, so that it compresses as a banner would.
std::string BannerPng()
{
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
            p[0] = static_cast<uint8_t>(x * 7 + y);
            p[1] = static_cast<uint8_t>((x ^ y) * 3);
            p[2] = static_cast<uint8_t>(y * 5);
            p[3] = 255;
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr))
        return {};
    std::string png(size, '\0');
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr))
        return {};
    png.resize(size);
    return png;
}

struct NewsBenchState
{
    std::unique_ptr<TestHttpServer> server;
    std::string png;
    MonoMethod* accept = nullptr;
    MonoMethod* decode = nullptr;
    MonoMethod* keep = nullptr;
    bool ready = false;
};

bool Call(MonoMethod* method)
{
    MonoObject* result = InvokeBenchmarkMethod(method);
    return result && *static_cast<MonoBoolean*>(mono_object_unbox(result)) != 0;
}

NewsBenchState& Bench()
{
    static NewsBenchState bench = [] {
        NewsBenchState b;
        MonoImage* image = StartScriptingBenchmarkHost();
        MonoClass* klass = image ? mono_class_from_name(image, "GameBenchmarks", "NewsBench") : nullptr;
        b.png = BannerPng();
        if (!klass || b.png.empty())
            return b;
        b.server = std::make_unique<TestHttpServer>();
        const std::string png = b.png;
        b.server->Route("/news", [png](HttpExchange& exchange) { exchange.Respond(200, png); });
        if (!b.server->IsListening())
            return b;
        MonoMethod* start = mono_class_get_method_from_name(klass, "Start", 1);
        MonoMethod* done = mono_class_get_method_from_name(klass, "IsDone", 0);
        b.accept = mono_class_get_method_from_name(klass, "Accept", 0);
        b.decode = mono_class_get_method_from_name(klass, "Decode", 0);
        b.keep = mono_class_get_method_from_name(klass, "Keep", 0);
        if (!start || !done || !b.accept || !b.decode || !b.keep)
            return b;
        void* arguments[] = {CreateMonoString(b.server->URL("/news").c_str())};
        InvokeBenchmarkMethod(start, arguments);
        for (int frame = 0; frame < 10000 && !Call(done); ++frame)
        {
            const uint64_t ended = GetEndedWebTransferCount();
            GetTimeManager().Update();
            UpdateWebRequests();
            WaitForEndedWebTransfers(ended, 0.001);
        }
        b.ready = Call(done) && Call(b.accept);
        if (!b.ready)
            std::fprintf(stderr, "bench_game: the news image was not downloaded and taken\n");
        return b;
    }();
    return bench;
}

// Each iteration also runs the frame's delayed calls, where the texture
// given up is destroyed.
void TimeScriptStep(benchmark::State& state, MonoMethod* NewsBenchState::*step)
{
    NewsBenchState& bench = Bench();
    if (!bench.ready)
    {
        state.SkipWithError("the news image was not downloaded and taken");
        return;
    }
    // The menu there again, every other scene switched off.
    BeginBenchmarkRun(1.0f);
    InvokeBenchmarkMethod(bench.keep);
    for (auto _ : state)
    {
        if (!Call(bench.*step))
        {
            state.SkipWithError("the news image was refused");
            break;
        }
        GetTimeManager().Update();
        RunDelayedCallsAtFrameStart();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bench.png.size()));
}

void BM_NewsImageAccept(benchmark::State& state)
{
    TimeScriptStep(state, &NewsBenchState::accept);
}
BENCHMARK(BM_NewsImageAccept)->Unit(benchmark::kMillisecond);

void BM_EngineImageDecode(benchmark::State& state)
{
    TimeScriptStep(state, &NewsBenchState::decode);
    // No loader thread is left running into the program's exit.
    ShutdownWebRequestLoader();
}
BENCHMARK(BM_EngineImageDecode)->Unit(benchmark::kMillisecond);

void BM_LibpngDecode(benchmark::State& state)
{
    const NewsBenchState& bench = Bench();
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    for (auto _ : state)
    {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, bench.png.data(), bench.png.size()))
        {
            state.SkipWithError("libpng does not read the image");
            break;
        }
        image.format = PNG_FORMAT_RGBA;
        png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr);
        benchmark::DoNotOptimize(rgba.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bench.png.size()));
}
BENCHMARK(BM_LibpngDecode)->Unit(benchmark::kMillisecond);
} // namespace
