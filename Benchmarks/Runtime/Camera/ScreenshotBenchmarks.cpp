// A screenshot of a 480 x 320 OpenGL ES 1.1 frame, from the request to the
// PNG file on disk (the read-back, the writer thread's conversion, encoding
// and write), against the same done by hand: glReadPixels into a picture
// of its own, a thread started for it that makes RGB rows, runs libpng at
// the same compression level, writes the file in one go and frees the
// picture, joined before the next capture. That is the work a capture must
// do: the picture is the writer's to free, and the conversion, encoding and
// file output run off the main thread so that they do not delay the next
// frame. Both are timed by the CPU time of the whole process: the work is
// split between the main thread and its writer, and the clock on the wall
// would also count how long a loaded machine takes to wake the writer up.

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Screenshot.h"
#include "Runtime/GfxDevice/GLDispatch.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Graphics/Transform.h"
#include "Tests/Support/GLESTestContext.h"

namespace
{
constexpr int kWidth = 480;
constexpr int kHeight = 320;
constexpr const char* kEnginePath = "/tmp/orvex-bench-screenshot.png";
constexpr const char* kHandPath = "/tmp/orvex-bench-handwritten.png";

struct CaptureWorld
{
    CaptureWorld() : context(1, kWidth, kHeight)
    {
        GameObject::RegisterClass();
        Transform::RegisterClass();
        Behaviour::RegisterClass();
        RegisterCameraClassesNow();
        Object::InitializeClassHierarchy();
        MessageHandler::InitializeMessageIdentifiers();
        BuildMessageHandler();
        manager = CreateObject<RenderManager>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kRenderManager, manager);
        manager->SetWindowRect(Rectf(0.0f, 0.0f, kWidth, kHeight));
        if (!context.IsValid())
            return;
        SetGfxDevice(CreateGfxDeviceGLES());
        GetGL().ClearColor(0.3f, 0.5f, 0.7f, 1.0f);
        GetGL().Clear(GL_COLOR_BUFFER_BIT);
    }
    GLESTestContext context;
    RenderManager* manager = nullptr;
};

CaptureWorld& GetCaptureWorld()
{
    static CaptureWorld world;
    return world;
}

void BM_CaptureScreenshotToPNG(benchmark::State& state)
{
    if (!GetCaptureWorld().context.IsValid())
    {
        state.SkipWithError("no OpenGL ES 1.1 context");
        return;
    }
    for (auto _ : state)
    {
        RequestScreenshotToPath(kEnginePath, 0);
        CaptureScreenshotNow();
        WaitForScreenshotWriter();
    }
    std::remove(kEnginePath);
}
BENCHMARK(BM_CaptureScreenshotToPNG)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void AppendBytes(png_structp png, png_bytep data, png_size_t size)
{
    auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + size);
}

// The writer's part by hand: RGB rows in place, libpng, one file write.
void WritePictureByHand(std::unique_ptr<uint8_t[]> rgba)
{
    uint8_t* pixels = rgba.get();
    for (size_t i = 0, j = 0; i < size_t(kWidth) * kHeight * 4; i += 4, j += 3)
    {
        pixels[j] = pixels[i];
        pixels[j + 1] = pixels[i + 1];
        pixels[j + 2] = pixels[i + 2];
    }
    std::vector<uint8_t> encoded;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) == 0)
    {
        png_set_write_fn(png, &encoded, AppendBytes, nullptr);
        png_set_compression_level(png, 1);
        png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int row = kHeight - 1; row >= 0; --row)
            png_write_row(png, pixels + row * kWidth * 3);
        png_write_end(png, info);
    }
    png_destroy_write_struct(&png, &info);
    if (FILE* file = std::fopen(kHandPath, "wb"))
    {
        std::fwrite(encoded.data(), 1, encoded.size(), file);
        std::fclose(file);
    }
}

void BM_HandWrittenReadPixelsToPNG(benchmark::State& state)
{
    if (!GetCaptureWorld().context.IsValid())
    {
        state.SkipWithError("no OpenGL ES 1.1 context");
        return;
    }
    for (auto _ : state)
    {
        std::unique_ptr<uint8_t[]> rgba(new uint8_t[size_t(kWidth) * kHeight * 4]);
        GetGL().ReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.get());
        std::thread writer(WritePictureByHand, std::move(rgba));
        writer.join();
    }
    std::remove(kHandPath);
}
BENCHMARK(BM_HandWrittenReadPixelsToPNG)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
} // namespace
