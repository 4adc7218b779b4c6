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
//  - BM_LibpngDecodeAsTexture: libpng's reader decoding them with the
//    transformations a texture's decoding must make (alpha first, a filler
//    for pixels without alpha, the file's gamma corrected to the screen's
//    2.0), into one buffer kept from one iteration to the next.
//
// The goals hold the accept step to the engine's decoding (what the menu
// adds, the checks, the size compared, the swap, is what it answers for) and
// to libpng making the same pixels.

#include <benchmark/benchmark.h>

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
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

// Each iteration also runs the frame's delayed calls, at its start and after
// its update: the texture given up is destroyed after the update, as in a
// frame of the player. (Without those, every texture stayed alive to the
// program's end, and each decoding wrote a megabyte and a half of fresh
// pages.)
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
        RunDelayedCallsAfterUpdate();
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

struct MemoryReader
{
    const std::string* bytes;
    size_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (count > reader->bytes->size() - reader->position)
        png_error(png, "read past the end of the data");
    std::memcpy(out, reader->bytes->data() + reader->position, count);
    reader->position += count;
}

// Only trivially destructible locals are alive across libpng's calls, which
// may jump back to the setjmp.
bool DecodeAsTexture(png_structp png, png_infop info, MemoryReader& reader, std::vector<png_bytep>& rows,
                     std::vector<uint8_t>& argb)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &reader, ReadFromMemory);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    if (width != static_cast<png_uint_32>(kWidth) || height != static_cast<png_uint_32>(kHeight))
        return false;
    png_set_strip_16(png);
    png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_swap_alpha(png);
    png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    double fileGamma = 0.0;
    if (png_get_gAMA(png, info, &fileGamma))
        png_set_gamma(png, 2.0, fileGamma);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    for (png_uint_32 i = 0; i < height; ++i)
        rows[i] = argb.data() + static_cast<size_t>(height - 1 - i) * width * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

void BM_LibpngDecodeAsTexture(benchmark::State& state)
{
    const NewsBenchState& bench = Bench();
    std::vector<uint8_t> argb(static_cast<size_t>(kWidth) * kHeight * 4);
    std::vector<png_bytep> rows(kHeight);
    for (auto _ : state)
    {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png ? png_create_info_struct(png) : nullptr;
        MemoryReader reader{&bench.png, 0};
        const bool decoded = info && DecodeAsTexture(png, info, reader, rows, argb);
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (!decoded)
        {
            state.SkipWithError("libpng does not read the image");
            break;
        }
        benchmark::DoNotOptimize(argb.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bench.png.size()));
}
BENCHMARK(BM_LibpngDecodeAsTexture)->Unit(benchmark::kMillisecond);
} // namespace
