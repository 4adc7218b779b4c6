// 100 buttons of the built-in skin a frame on OpenGL ES 1.1 (320 x 480),
// each its nine-slice background and its label, one glFinish per frame:
//
//  - BM_OnGUIButtons: an OnGUI script of 100 GUI.Button calls, the frame's
//    layout and repaint through the GUI event queue.
//  - BM_OnGUILayoutButtons: the same buttons through GUILayout (reported).
//  - BM_StyleDrawButtons: the repaint alone, 100 GUIStyle::Draw calls from
//    C++ on the warm text cache.
//  - BM_HandGLES11Buttons: the same 200 draws straight to GL ES 1.1: the
//    same textures, vertices and text meshes, the clip texture on the second
//    unit, state set once a frame. The floor any GUI pays for these pixels.
//
// Counters: GL calls per button, managed bytes allocated per frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "Benchmarks/Runtime/GfxDevice/GLDeviceBenchmarkSupport.h"
#include "Benchmarks/Support/LargeBlocks.h"
#include "Benchmarks/Support/ScriptingBenchmarkHost.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GUI/GUIEventManager.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/GUI/InputEvent.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Support/GLESTestContext.h"
#include "Tests/Support/ScratchFolder.h"
#include "Tools/BuiltinResources/BuiltinResourcesWriter.h"

namespace
{
constexpr int kButtons = 100;
constexpr int kWidth = 320;
constexpr int kHeight = 480;
constexpr const char* kNamespace = "GUIButtonBenchmarks";
// One character a button, as ButtonBench labels them: it fits inside the
// button's padding, so no label is clipped.
constexpr const char kLabelCharacters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

class PortraitScreen : public ScreenManager
{
public:
    int GetWidth() const override { return kWidth; }
    int GetHeight() const override { return kHeight; }
};

Rectf Place(int i)
{
    return Rectf(static_cast<float>((i % 10) * 32 + 1), static_cast<float>((i / 10) * 48 + 2), 30, 44);
}

struct HandVertex
{
    float position[3];
    uint8_t color[4];
    float uv[2];
};

// One button as the hand loop draws it: its background's 16 vertices and
// its label's quads, both already where the GUI puts them.
struct HandButton
{
    HandVertex background[16];
    std::vector<HandVertex> text;
    std::vector<uint16_t> textIndices;
};

// The built-in resources' folder, removed at the program's exit: the bench
// itself is left standing to the end.
ScratchFolder& BuiltinsFolder()
{
    static ScratchFolder folder;
    return folder;
}

struct Bench
{
    std::unique_ptr<GLESTestContext> context;
    ScratchFolder& folder = BuiltinsFolder();
    MonoClass* script = nullptr;
    const ::GUIStyle* button = nullptr;
    std::vector<std::vector<uint16_t>> labels;
    std::vector<HandButton> hand;
    uint16_t nineSlice[54];
    GLuint backgroundTexture = 0, fontTexture = 0, clipTexture = 0;
    float textColor[4] = {1, 1, 1, 1};
    const char* error = nullptr;
};

MonoObject* CallScript(Bench& bench, const char* method)
{
    MonoMethod* found = mono_class_get_method_from_name(bench.script, method, 1);
    int unused = 0;
    void* arguments[] = {&unused};
    MonoObject* exception = nullptr;
    MonoObject* result = found ? mono_runtime_invoke(found, nullptr, arguments, &exception) : nullptr;
    return exception ? nullptr : result;
}

void SetUseLayout(Bench& bench, bool useLayout)
{
    MonoClassField* field = mono_class_get_field_from_name(bench.script, "useLayout");
    mono_field_static_set_value(mono_class_vtable(mono_domain_get(), bench.script), field, &useLayout);
}

// The nine-slice grid exactly as DrawGUITexture lays it out.
void WriteBackground(HandButton& out, const Rectf& r, const ::GUIStyle& style, const Texture2D& texture)
{
    const float w = static_cast<float>(texture.GetDataWidth()), h = static_cast<float>(texture.GetDataHeight());
    const RectOffset& b = style.border;
    const float x[4] = {r.x, r.x + b.left, r.x + r.width - b.right, r.x + r.width};
    const float u[4] = {0, b.left / w, 1 - b.right / w, 1};
    const float y[4] = {r.y + r.height, r.y + r.height - b.bottom, r.y + b.top, r.y};
    const float v[4] = {0, b.bottom / h, 1 - b.top / h, 1};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            out.background[row * 4 + column] = {{x[column], y[row], 0}, {255, 255, 255, 255}, {u[column], v[row]}};
}

// The label's cached mesh, moved to where the style puts the text.
void WriteText(HandButton& out, const Rectf& r, const ::GUIStyle& style, const GUIContent& content)
{
    const ::GUIStyle::ContentLayout layout = style.CalcContentLayout(r, content);
    if (!layout.generator)
        return;
    const Vector2f offset = layout.generator->GetTextOffset(layout.textRect);
    const float pixelScale = layout.generator->GetFont()->GetPixelScale();
    const float scale = pixelScale != 0 ? 1.0f / pixelScale : 1.0f;
    const Mesh& mesh = *layout.generator->GetMesh();
    auto position = mesh.GetVertexBegin();
    auto uv = mesh.GetUvBegin(0);
    for (UInt32 i = 0; i < mesh.GetVertexCount(); ++i, ++position, ++uv)
        out.text.push_back({{offset.x + position->x * scale, offset.y + position->y * scale, 0},
                            {255, 255, 255, 255},
                            {uv->x, uv->y}});
    const UInt16* indices = mesh.GetSubMeshBuffer(0);
    out.textIndices.assign(indices, indices + mesh.GetSubMesh(0).indexCount);
}

// The context, the engine and its scripts, the built-in skin, and the hand
// loop's copy of what the skin's button draws; once per program.
void SetUp(Bench& b)
{
    // The GL driver takes and gives back large blocks every frame; kept by
    // the allocator instead, they cost no page faults, which on a loaded
    // machine would swamp what is measured.
    KeepLargeBlocksInAllocator();
    // One rasterizer thread for both sides: other builds on the machine
    // would otherwise decide how fast llvmpipe's threads run.
    setenv("LP_NUM_THREADS", "1", 0);
    b.context = std::make_unique<GLESTestContext>(1, kWidth, kHeight);
    if (!b.context->IsValid())
    {
        b.error = "no OpenGL ES 1.1 context";
        return;
    }
    SetGfxDevice(CreateGfxDeviceGLES());
    InitScreenManager(std::make_unique<PortraitScreen>());
    MonoImage* image = StartScriptingBenchmarkHost();
    b.script = image ? mono_class_from_name(image, kNamespace, "ButtonBench") : nullptr;
    // The built-in resources the build writes, registered again over the file.
    if (!GetPersistentManagerPtr())
        new PathNamePersistentManager(0, 2);
    if (!b.script || !WriteBuiltinResources(b.folder.Path()))
    {
        b.error = "the scripts or the built-in resources did not load";
        return;
    }
    GetPersistentManager().SetPathRemap(kBuiltinResourcesPath,
                                        JoinPath(b.folder.Path(), kBuiltinResourcesFileName));
    GetBuiltinResourceManager().RegisterBuiltinResources();
    CreateScriptForClass(b.script);
    MonoObject* style = CallScript(b, "ButtonStyle");
    b.button = style ? *static_cast<const ::GUIStyle* const*>(mono_object_unbox(style)) : nullptr;
    if (!b.button || !b.button->normal.background.Get() || !CallScript(b, "MakeScene"))
    {
        b.error = "the built-in skin's button did not load";
        return;
    }
    Texture2D& background = *b.button->normal.background.Get();
    b.backgroundTexture = background.GetTextureID().m_ID;
    b.textColor[0] = b.button->normal.textColor.r;
    b.textColor[1] = b.button->normal.textColor.g;
    b.textColor[2] = b.button->normal.textColor.b;
    b.textColor[3] = b.button->normal.textColor.a;
    for (int i = 0; i < kButtons; ++i)
        b.labels.push_back({static_cast<uint16_t>(kLabelCharacters[i % 36])});
    b.hand.resize(kButtons);
    for (int i = 0; i < kButtons; ++i)
    {
        const GUIContent content{Utf16String(b.labels[i].data(), static_cast<int>(b.labels[i].size())), nullptr};
        WriteBackground(b.hand[i], Place(i), *b.button, background);
        WriteText(b.hand[i], Place(i), *b.button, content);
    }
    Font* font = b.button->GetCurrentFont();
    Texture* fontTexture = font ? font->GetTexture().Get() : nullptr;
    b.fontTexture = fontTexture ? fontTexture->GetTextureID().m_ID : 0;
    int index = 0;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            const uint16_t corner = static_cast<uint16_t>(row * 4 + column);
            for (int offset : {0, 1, 5, 0, 5, 4})
                b.nineSlice[index++] = static_cast<uint16_t>(corner + offset);
        }
    // The hand loop's clip texture: 16 x 16 alpha, clear on its border.
    std::vector<uint8_t> clip(16 * 16, 255);
    for (int i = 0; i < 16; ++i)
        clip[i] = clip[15 * 16 + i] = clip[i * 16] = clip[i * 16 + 15] = 0;
    GLDispatch& gl = GetGL();
    gl.GenTextures(1, &b.clipTexture);
    gl.BindTexture(GL_TEXTURE_2D, b.clipTexture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, 16, 16, 0, GL_ALPHA, GL_UNSIGNED_BYTE, clip.data());
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.BindTexture(GL_TEXTURE_2D, 0);
}

Bench& GetBench()
{
    static Bench* const s_Bench = [] {
        auto* bench = new Bench();
        SetUp(*bench);
        return bench;
    }();
    return *s_Bench;
}

bool Ready(benchmark::State& state, Bench& bench)
{
    if (bench.error)
        state.SkipWithError(bench.error);
    return !bench.error;
}

void ClearScreen()
{
    GetGfxDevice().Clear(kGfxClearAll, ColorRGBAf(0.3f, 0.38f, 0.46f, 1), 1.0f, 0);
}

// Managed bytes a frame allocates: the median over frames that saw no
// collection (-1 when every frame did).
double ManagedBytesPerFrame(const std::function<void()>& frame, int frames)
{
    std::vector<int64_t> deltas;
    for (int i = 0; i < frames; ++i)
    {
        const int collections = mono_gc_collection_count(0);
        const int64_t before = mono_gc_get_used_size();
        frame();
        const int64_t after = mono_gc_get_used_size();
        if (mono_gc_collection_count(0) == collections)
            deltas.push_back(after - before);
    }
    if (deltas.empty())
        return -1;
    std::nth_element(deltas.begin(), deltas.begin() + deltas.size() / 2, deltas.end());
    return static_cast<double>(deltas[deltas.size() / 2]);
}

// A few frames to warm caches, the timed frames, then one counted.
void TimeFrames(benchmark::State& state, const std::function<void()>& frame)
{
    for (int warm = 0; warm < 3; ++warm)
        frame();
    for (auto _ : state)
        frame();
    state.counters["GL calls per button"] = static_cast<double>(CountGLCalls(frame)) / kButtons;
}

void RunOnGUIFrames(benchmark::State& state, bool useLayout)
{
    Bench& bench = GetBench();
    if (!Ready(state, bench))
        return;
    SetUseLayout(bench, useLayout);
    GUIEventManager& events = GetGUIEventManager();
    auto frame = [&] {
        ClearScreen();
        events.Repaint();
        GetGL().Finish();
    };
    TimeFrames(state, frame);
    state.counters["managed bytes per frame"] = ManagedBytesPerFrame(frame, 20);
}

void BM_OnGUIButtons(benchmark::State& state)
{
    RunOnGUIFrames(state, false);
}
BENCHMARK(BM_OnGUIButtons)->Unit(benchmark::kMicrosecond);

void BM_OnGUILayoutButtons(benchmark::State& state)
{
    RunOnGUIFrames(state, true);
}
BENCHMARK(BM_OnGUILayoutButtons)->Unit(benchmark::kMicrosecond);

void BM_StyleDrawButtons(benchmark::State& state)
{
    Bench& bench = GetBench();
    if (!Ready(state, bench))
        return;
    std::vector<GUIContent> contents;
    for (const auto& label : bench.labels)
        contents.push_back({Utf16String(label.data(), static_cast<int>(label.size())), nullptr});
    auto frame = [&] {
        ClearScreen();
        InputEvent event;
        event.type = InputEvent::kRepaint;
        GUIClipState& clip = GetGUIClipState();
        clip.Begin(event);
        for (int i = 0; i < kButtons; ++i)
            bench.button->Draw(Place(i), contents[i], false, false, false, false);
        clip.End(event.type);
        GetGL().Finish();
    };
    TimeFrames(state, frame);
}
BENCHMARK(BM_StyleDrawButtons)->Unit(benchmark::kMicrosecond);

// Once a frame: the GUI's projection, blending, the clip texture on unit 1
// sampled by position through the texture matrix.
void SetHandState(GLDispatch& gl, const Bench& bench)
{
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    gl.Orthof(0, kWidth, kHeight, 0, -1, 1);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    for (GLenum off : {GL_DEPTH_TEST, GL_CULL_FACE, GL_LIGHTING, GL_FOG, GL_ALPHA_TEST, GL_SCISSOR_TEST,
                       GL_STENCIL_TEST})
        gl.Disable(off);
    gl.Viewport(0, 0, kWidth, kHeight);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.DisableClientState(GL_NORMAL_ARRAY);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.ActiveTexture(GL_TEXTURE1);
    gl.Enable(GL_TEXTURE_2D);
    gl.BindTexture(GL_TEXTURE_2D, bench.clipTexture);
    gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    const Matrix4x4f clipMatrix = CalculateGUIClipTextureMatrix(Rectf(0, 0, kWidth, kHeight));
    gl.MatrixMode(GL_TEXTURE);
    gl.LoadMatrixf(clipMatrix.GetPtr());
    gl.MatrixMode(GL_MODELVIEW);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.MatrixMode(GL_TEXTURE);
    gl.LoadIdentity();
    gl.MatrixMode(GL_MODELVIEW);
    gl.Enable(GL_TEXTURE_2D);
    gl.EnableClientState(GL_VERTEX_ARRAY);
    gl.ClientActiveTexture(GL_TEXTURE0);
    gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.ClientActiveTexture(GL_TEXTURE1);
    gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.ClientActiveTexture(GL_TEXTURE0);
}

void Pointers(GLDispatch& gl, const HandVertex* vertices)
{
    gl.VertexPointer(3, GL_FLOAT, sizeof(HandVertex), vertices->position);
    gl.TexCoordPointer(2, GL_FLOAT, sizeof(HandVertex), vertices->uv);
    gl.ClientActiveTexture(GL_TEXTURE1);
    gl.TexCoordPointer(3, GL_FLOAT, sizeof(HandVertex), vertices->position);
    gl.ClientActiveTexture(GL_TEXTURE0);
}

void BM_HandGLES11Buttons(benchmark::State& state)
{
    Bench& bench = GetBench();
    if (!Ready(state, bench))
        return;
    GLDispatch& gl = GetGL();
    auto frame = [&] {
        ClearScreen();
        SetHandState(gl, bench);
        for (const HandButton& button : bench.hand)
        {
            // The background: texture times vertex colour.
            gl.BindTexture(GL_TEXTURE_2D, bench.backgroundTexture);
            gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            gl.EnableClientState(GL_COLOR_ARRAY);
            gl.ColorPointer(4, GL_UNSIGNED_BYTE, sizeof(HandVertex), button.background[0].color);
            Pointers(gl, button.background);
            gl.DrawElements(GL_TRIANGLES, 54, GL_UNSIGNED_SHORT, bench.nineSlice);
            // The label: the text colour with the font's alpha.
            gl.DisableClientState(GL_COLOR_ARRAY);
            gl.BindTexture(GL_TEXTURE_2D, bench.fontTexture);
            gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
            gl.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
            gl.TexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_CONSTANT);
            gl.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
            gl.TexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_CONSTANT);
            gl.TexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, GL_TEXTURE);
            gl.TexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, bench.textColor);
            if (!button.text.empty())
            {
                Pointers(gl, button.text.data());
                gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(button.textIndices.size()), GL_UNSIGNED_SHORT,
                                button.textIndices.data());
            }
        }
        gl.Finish();
        // The device's caches no longer know the state.
        GetGfxDevice().InvalidateState();
    };
    TimeFrames(state, frame);
}
BENCHMARK(BM_HandGLES11Buttons)->Unit(benchmark::kMicrosecond);
} // namespace
