// One effect pass on the OpenGL ES 1.1 device each: Graphics.Blit's quad of
// a 256 x 256 render texture into another through a copy material, and the
// halo manager's strip of 1,000 halos for a camera, each against a
// hand-written GLES 1.1 draw of the same geometry with the same state. The
// GL work is waited for outside the timed part, so the times are what the
// CPU spends; the GL calls of each side are reported as counters.

#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/Runtime/GfxDevice/GLDeviceBenchmarkSupport.h"
#include "Benchmarks/Support/ObjectModelBenchmarkClasses.h"
#include "External/shaderlang/Library/shaderglobals.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Support/ScratchFolder.h"
#include "Tools/BuiltinResources/BuiltinResourcesWriter.h"

namespace
{
// Measures two effects, each once through the engine and once through direct GL calls, all by way
// of one timing helper that warms up, counts GL calls and then times. A single world, built on
// first use, owns the GL context and sets up the device, textures, material, camera and halos that
// both sides share. Without a context the world stays half built, so each benchmark asks
// WorldReady before it touches anything else. The direct versions change GL state without the
// device knowing, so they make it forget its state before and after they run.
constexpr int kScreen = 256;
constexpr int kTarget = 256;
constexpr int kHalos = 1000;
// One leading peak, nine pairs of peak and rim point, and two trailing peaks: 1 + 18 + 2. The
// strip builder must write exactly this many for each halo, as the array size and the draw count
// rely on it.
constexpr int kVerticesPerHalo = 21;

// Puts out the texture unchanged. The depth, cull and lighting settings match those the
// hand-written blit makes, so a change here needs the same change there.
const char kCopyShader[] = R"_(Shader "Bench/Copy" {
Properties { _MainTex ("", 2D) = "white" {} }
SubShader { Pass {
  ZTest Always Cull Off ZWrite Off Lighting Off
  SetTexture [_MainTex] { combine texture }
} }
})_";

// Handed to RegisterClassCallbacks as a callback instead of being called directly.
void RegisterEffectsClasses()
{
    RegisterObjectModelBenchmarkClasses();
    Behaviour::RegisterClass();
    Texture2D::RegisterClass();
    RenderTexture::RegisterClass();
    Shader::RegisterClass();
    Orvex::Material::RegisterClass();
    RegisterCameraClassesNow();
}

// The object model, the device, the built-in resources the build writes
// (the halo shader among them), a camera and the halo manager.
struct EffectsWorld
{
    EffectsWorld() : context(1, kScreen, kScreen)
    {
        RegisterMaximumClassID(221);
        RegisterClassCallbacks(GameObject::kClassID, &RegisterEffectsClasses, nullptr, nullptr);
        Object::InitializeClassHierarchy();
        MessageHandler::InitializeMessageIdentifiers();
        InitializeGlobalManagerClassIDs();
        InitializeCameraClasses();
        BuildMessageHandler();
        // Leaves every pointer below at its null initialiser. The class setup above needs no GL
        // and has been done either way; the device, shader and texture setup that follows needs a
        // live context.
        if (!context.IsValid())
            return;
        SetGfxDevice(CreateGfxDeviceGLES());
        ShaderLang::InitShaderLang();
        SetBaseFolder(folder.Path());
        persistent = new PathNamePersistentManager(0, 2);
        // The resource file has to exist before its path is mapped and its contents are
        // registered. It lies in the scratch folder, a member, so it lasts as long as the world.
        WriteBuiltinResources(folder.Path());
        persistent->SetPathRemap(kBuiltinResourcesPath, JoinPath(folder.Path(), kBuiltinResourcesFileName));
        GetBuiltinResourceManager().RegisterBuiltinResources();
        InitializeBuiltinTextures();

        scene = CreateObject<Orvex::Scene>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kScene, scene);
        manager = CreateObject<RenderManager>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kRenderManager, manager);
        manager->SetWindowRect(Rectf(0.0f, 0.0f, kScreen, kScreen));
        settings = CreateObject<RenderSettings>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kRenderSettings, settings);
        halos = CreateObject<HaloManager>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kHaloManager, halos);
        // The component names are a variable argument list, which the nullptr ends.
        GameObject& eye = *CreateGameObjectWithComponents("Camera", "Transform", "Camera", nullptr);
        camera = &eye.GetComponent<Camera>();
        manager->SetCurrentCamera(camera);

        source = NewTarget();
        destination = NewTarget();
        auto* shader = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
        shader->SetScript(kCopyShader);
        copy = Orvex::Material::CreateMaterial(shader, 0);
    }

    static RenderTexture* NewTarget()
    {
        auto* texture = CreateObject<RenderTexture>(kAfterLoadCreatedInCode, kMemBaseObject);
        texture->SetWidth(kTarget);
        texture->SetHeight(kTarget);
        texture->SetDepthFormat(0);
        // Created here and not left to the first blit, because the hand-written version reads the
        // texture IDs directly.
        texture->Create();
        return texture;
    }

    // Declared first so that it is constructed before the other members and destroyed after them.
    GLESTestContext context;
    ScratchFolder folder;
    PersistentManager* persistent = nullptr;
    Orvex::Scene* scene = nullptr;
    RenderManager* manager = nullptr;
    RenderSettings* settings = nullptr;
    HaloManager* halos = nullptr;
    Camera* camera = nullptr;
    RenderTexture* source = nullptr;
    RenderTexture* destination = nullptr;
    Orvex::Material* copy = nullptr;
};

EffectsWorld& GetWorld()
{
    static EffectsWorld world;
    return world;
}

bool WorldReady(benchmark::State& state)
{
    // A null world stands for a missing context; callers return at once on false.
    return BenchmarkDeviceReady(state, GetWorld().context.IsValid() ? &GetWorld() : nullptr,
                                "no OpenGL ES 1.1 context on this machine");
}

template <class Work>
void TimeEffect(benchmark::State& state, Work work)
{
    // An untimed first run takes the one-time costs, such as first-use setup in the engine or the
    // driver, so they show up neither in the call count nor in the times.
    work();
    const uint64_t calls = CountGLCalls(work);
    for (auto _ : state)
    {
        work();
        WaitForGL(state);
    }
    state.counters["gl_calls"] = static_cast<double>(calls);
}

void BM_EngineBlit256(benchmark::State& state)
{
    if (!WorldReady(state))
        return;
    EffectsWorld& world = GetWorld();
    TimeEffect(state, [&] { ImageFilters::Blit(world.source, world.destination, world.copy, -1, true); });
    // Deselects the render texture, so that what runs next does not draw into the blit's
    // destination.
    RenderTexture::SetActive(nullptr);
}
BENCHMARK(BM_EngineBlit256)->Unit(benchmark::kMicrosecond);

// The same quad by hand: the destination's texture on a framebuffer, the
// full-target orthographic matrices, the source on unit 0 replacing the
// colour, depth test, blending, culling, lighting and fog off.
void BM_HandBlit256(benchmark::State& state)
{
    if (!WorldReady(state))
        return;
    EffectsWorld& world = GetWorld();
    GLDispatch& gl = GetGL();
    // The library may call this function several times while it settles on an iteration count, so
    // the framebuffer is made once and kept. GL never hands out the name 0, which therefore can
    // mean not yet made.
    static GLuint framebuffer = 0;
    if (!framebuffer)
    {
        gl.GenFramebuffersOES(1, &framebuffer);
        gl.BindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
        gl.FramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D,
                                   static_cast<GLuint>(world.destination->GetTextureID().m_ID), 0);
        gl.BindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
    }
    // Maps the unit square onto the whole target; the corners' z of 0.1 falls inside the depth
    // range.
    const Matrix4x4f ortho = Matrix4x4f::MakeOrthographic(0, 1, 0, 1, -1, 100);
    // The corners go around the square, as a triangle fan needs: the triangles are 0-1-2 and
    // 0-2-3.
    const float positions[4][3] = {{0, 0, 0.1f}, {0, 1, 0.1f}, {1, 1, 0.1f}, {1, 0, 0.1f}};
    const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const GLuint sourceName = static_cast<GLuint>(world.source->GetTextureID().m_ID);
    const auto blit = [&] {
        gl.BindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
        gl.Viewport(0, 0, kTarget, kTarget);
        gl.MatrixMode(GL_PROJECTION);
        gl.LoadMatrixf(ortho.data);
        gl.MatrixMode(GL_MODELVIEW);
        gl.LoadIdentity();
        gl.Disable(GL_DEPTH_TEST);
        gl.DepthMask(GL_FALSE);
        gl.Disable(GL_BLEND);
        gl.Disable(GL_CULL_FACE);
        gl.Disable(GL_LIGHTING);
        gl.Disable(GL_FOG);
        gl.ActiveTexture(GL_TEXTURE0);
        gl.Enable(GL_TEXTURE_2D);
        gl.BindTexture(GL_TEXTURE_2D, sourceName);
        gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        gl.Color4f(1, 1, 1, 1);
        // With no buffer bound, the pointers below are read as memory addresses; with one bound,
        // GL would take them as offsets into it.
        gl.BindBuffer(GL_ARRAY_BUFFER, 0);
        gl.EnableClientState(GL_VERTEX_ARRAY);
        gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
        // An array left enabled by earlier drawing would be read through its old pointer, so the
        // unused ones are switched off.
        gl.DisableClientState(GL_NORMAL_ARRAY);
        gl.DisableClientState(GL_COLOR_ARRAY);
        gl.VertexPointer(3, GL_FLOAT, 0, positions);
        gl.TexCoordPointer(2, GL_FLOAT, 0, uvs);
        gl.DrawArrays(GL_TRIANGLE_FAN, 0, 4);
        gl.BindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
    };
    // The device would otherwise leave out calls for state it believes is already set. Forgetting
    // before and after keeps either side from relying on what the other left in GL.
    GetGfxDevice().InvalidateState();
    TimeEffect(state, blit);
    GetGfxDevice().InvalidateState();
}
BENCHMARK(BM_HandBlit256)->Unit(benchmark::kMicrosecond);

// A thousand halos in a grid in front of the camera, each of its own colour.
void FillHalos(HaloManager& halos)
{
    // Tops up to the full number, so the second halo benchmark finds the halos in place and adds
    // none.
    while (static_cast<int>(halos.GetHalos().size()) < kHalos)
    {
        // Read before AddHalo runs, so i is the new halo's index. With 25 to a row there are 40
        // rows: halo 26 is at (-11.5, -9.5, 30). Red wraps at 256, so halo 300 gets red 44 and
        // blue 211. The last argument sets layer bit 0, which the hand-written strip tests.
        const int i = static_cast<int>(halos.GetHalos().size());
        halos.UpdateHalo(halos.AddHalo(), Vector3f(-12.5f + (i % 25), -10.0f + 0.5f * (i / 25), 30.0f),
                         ColorRGBA32(static_cast<uint8_t>(i), 128, 255 - static_cast<uint8_t>(i), 255), 0.4f, 1);
    }
}

void BM_EngineHaloStrip1000(benchmark::State& state)
{
    if (!WorldReady(state))
        return;
    EffectsWorld& world = GetWorld();
    FillHalos(*world.halos);
    // No frame is rendered here, so the current camera and the device's view and projection are
    // set by hand before the halos are drawn.
    world.manager->SetCurrentCamera(world.camera);
    GetGfxDevice().SetViewMatrix(world.camera->GetWorldToCameraMatrix());
    GetGfxDevice().SetProjectionMatrix(world.camera->GetProjectionMatrix(), false);
    TimeEffect(state, [&] { world.halos->RenderHalos(); });
}
BENCHMARK(BM_EngineHaloStrip1000)->Unit(benchmark::kMicrosecond);

// The same strip by hand: each halo into view space, its fade, 21 vertices
// into one array, one strip drawn with additive blending through the
// falloff texture's alpha.
void BM_HandHaloStrip1000(benchmark::State& state)
{
    if (!WorldReady(state))
        return;
    EffectsWorld& world = GetWorld();
    FillHalos(*world.halos);
    // A reference into the manager's own list, valid because no halo is added once FillHalos has
    // returned.
    const std::vector<HaloRecord>& records = world.halos->GetHalos();
    const Matrix4x4f view = world.camera->GetWorldToCameraMatrix();
    const Matrix4x4f projection = world.camera->GetProjectionMatrix();
    const GLuint falloff = static_cast<GLuint>(GetHaloFalloffTexture()->GetTextureID().m_ID);
    // Sized for every halo up front, so building the strip neither allocates nor runs past the
    // end, even when none is skipped.
    std::vector<EffectVertex> vertices(kHalos * kVerticesPerHalo);
    GLDispatch& gl = GetGL();
    const auto strip = [&] {
        EffectVertex* out = vertices.data();
        int drawn = 0;
        for (const HaloRecord& halo : records)
        {
            const Vector3f p = view.MultiplyPoint3(halo.position);
            const float s = halo.size;
            // View space looks down -z, so this drops halos behind the eye or closer to it than
            // their own size, and those not on layer 0.
            if (p.z > -s || (halo.layerMask & 1u) == 0)
                continue;
            ColorRGBA32 c = halo.color;
            if (p.z > -2.0f * s)
            {
                // Fades from nothing at a distance of s to nearly full at 2s. For s = 0.4 and z =
                // -0.7, f is 446.25 - 255 + 0.5, cut to 191, and a channel of 255 becomes 190.
                const int f = static_cast<int>(p.z * -255.0f / s - 255.0f + 0.5f);
                c = ColorRGBA32(static_cast<uint8_t>(c.r * f / 256), static_cast<uint8_t>(c.g * f / 256),
                                static_cast<uint8_t>(c.b * f / 256), static_cast<uint8_t>(c.a * f / 256));
            }
            // The centre is pulled a third of the size towards the eye, which makes the halo a
            // shallow pyramid.
            const EffectVertex peak{Vector3f(p.x, p.y, p.z + 0.333f * s), c, Vector2f(0.5f, 0.5f)};
            // Each row is an x and y offset, then u and v. The first point comes again at the end
            // to close the ring, giving eight triangles around the peak.
            const float rim[9][4] = {{-s, 0, 0, 0.5f}, {-s, -s, 0, 0}, {0, -s, 0.5f, 0}, {s, -s, 1, 0}, {s, 0, 1, 0.5f},
                                     {s, s, 1, 1},     {0, s, 0.5f, 1}, {-s, s, 0, 1},   {-s, 0, 0, 0.5f}};
            *out++ = peak;
            // Putting the peak before each rim point turns the strip into a fan: every second
            // triangle has the peak twice and covers nothing. The repeated peaks at both ends do
            // the same between one halo and the next, so a single strip holds them all.
            for (const auto& r : rim)
            {
                *out++ = peak;
                *out++ = EffectVertex{Vector3f(p.x + r[0], p.y + r[1], p.z), c, Vector2f(r[2], r[3])};
            }
            *out++ = peak;
            *out++ = peak;
            ++drawn;
        }
        gl.MatrixMode(GL_PROJECTION);
        gl.LoadMatrixf(projection.data);
        gl.MatrixMode(GL_MODELVIEW);
        // The vertices are already in view space; a view matrix here would be applied a second
        // time.
        gl.LoadIdentity();
        gl.Enable(GL_DEPTH_TEST);
        // Halos are still hidden by nearer geometry, but without depth writes they do not hide one
        // another.
        gl.DepthMask(GL_FALSE);
        gl.Enable(GL_BLEND);
        // Colours are summed, so a halo faded to black adds nothing and the drawing order does not
        // matter.
        gl.BlendFunc(GL_ONE, GL_ONE);
        gl.Disable(GL_CULL_FACE);
        gl.Disable(GL_LIGHTING);
        gl.ActiveTexture(GL_TEXTURE0);
        gl.Enable(GL_TEXTURE_2D);
        gl.BindTexture(GL_TEXTURE_2D, falloff);
        gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        gl.BindBuffer(GL_ARRAY_BUFFER, 0);
        gl.EnableClientState(GL_VERTEX_ARRAY);
        gl.EnableClientState(GL_COLOR_ARRAY);
        gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
        // Position, colour and uv share one array, so each pointer starts at its own field and
        // steps by a whole vertex.
        gl.VertexPointer(3, GL_FLOAT, sizeof(EffectVertex), &vertices[0].position);
        gl.ColorPointer(4, GL_UNSIGNED_BYTE, sizeof(EffectVertex), &vertices[0].color);
        gl.TexCoordPointer(2, GL_FLOAT, sizeof(EffectVertex), &vertices[0].uv);
        // Skipped halos leave no gap in the array, so the count covers just the vertices written:
        // 21,000 when all are drawn.
        gl.DrawArrays(GL_TRIANGLE_STRIP, 0, drawn * kVerticesPerHalo);
        // The matrix mode is still model-view, so this puts the camera's view back in place of the
        // identity.
        gl.LoadMatrixf(view.data);
    };
    GetGfxDevice().InvalidateState();
    TimeEffect(state, strip);
    GetGfxDevice().InvalidateState();
}
BENCHMARK(BM_HandHaloStrip1000)->Unit(benchmark::kMicrosecond);
} // namespace
