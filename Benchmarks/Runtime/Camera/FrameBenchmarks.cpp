// Whole camera frames on the OpenGL ES 1.1 device: 100 and 1,000 lit cubes,
// one mesh and one vertex-lit material, culled, queued, lit and drawn one
// vertex buffer each (dynamic batching off, as a renderer of larger meshes
// would draw them), against a hand-written GLES 1.1 loop drawing the same
// interleaved vertices with the same two lights, fog, material, texture
// combiner and depth test, set once a frame, nearest cube first as the
// engine draws them, so that both frames come out pixel for pixel the same.
// And a static batch of 1,000 cubes combined into one mesh against
// one hand-written glDrawElements of the same indices. GL work is waited for
// outside the timed part, so the times are what the CPU spends; the GL calls
// per cube of each side are reported as counters.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Benchmarks/Runtime/GfxDevice/GLDeviceBenchmarkSupport.h"
#include "Benchmarks/Support/LargeBlocks.h"
#include "Benchmarks/Support/ObjectModelBenchmarkClasses.h"
#include "External/shaderlang/Library/bindabletexture.h"
#include "External/shaderlang/Library/shaderglobals.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tools/BuiltinResources/BuiltinShaders.h"
#include "math/MatrixKernels.h"

namespace
{
constexpr int kWidth = 480;
constexpr int kHeight = 320;
constexpr int kCubeVertices = 24;
constexpr int kCubeIndices = 36;
constexpr int kStaticCubes = 1000;

struct CubeVertex
{
    Vector3f position;
    Vector3f normal;
    Vector2f uv;
};

// A unit cube, four vertices a face with the face's normal.
struct CubeData
{
    CubeVertex vertices[kCubeVertices];
    UInt16 indices[kCubeIndices];

    CubeData()
    {
        const Vector3f normals[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
        for (int face = 0; face < 6; ++face)
        {
            const Vector3f n = normals[face];
            // Two axes across the face.
            const Vector3f u = std::abs(n.y) > 0.5f ? Vector3f(1, 0, 0) : Vector3f(n.z, 0, -n.x);
            const Vector3f v = Cross(n, u);
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int c = 0; c < 4; ++c)
            {
                CubeVertex& vertex = vertices[face * 4 + c];
                vertex.position = (n + u * corners[c][0] + v * corners[c][1]) * 0.5f;
                vertex.normal = n;
                vertex.uv = Vector2f((corners[c][0] + 1) / 2, (corners[c][1] + 1) / 2);
            }
            const UInt16 base = static_cast<UInt16>(face * 4);
            const UInt16 quad[6] = {base, static_cast<UInt16>(base + 2), static_cast<UInt16>(base + 1),
                                    base, static_cast<UInt16>(base + 3), static_cast<UInt16>(base + 2)};
            std::memcpy(indices + face * 6, quad, sizeof(quad));
        }
    }
};

const CubeData& Cube()
{
    static const CubeData cube;
    return cube;
}

Mesh* NewMesh(const std::vector<CubeVertex>& vertices)
{
    auto* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->OnAfterLoad(kAfterLoadCreatedInCode);
    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uvs;
    for (const CubeVertex& vertex : vertices)
    {
        positions.push_back(vertex.position);
        normals.push_back(vertex.normal);
        uvs.push_back(vertex.uv);
    }
    mesh->SetVertices(positions.data(), positions.size());
    mesh->SetNormals(normals.data(), normals.size());
    mesh->SetUv(0, uvs.data(), uvs.size());
    return mesh;
}

// Cube i of a grid 40 wide in front of a camera at the origin looking along +z.
Vector3f GridPosition(int i)
{
    return Vector3f(-19.5f + static_cast<float>(i % 40), -12.0f + 1.0f * static_cast<float>(i / 40), 40.0f);
}

const ColorRGBAf kCubeColor(0.6f, 0.45f, 0.3f, 1.0f);
const ColorRGBAf kAmbient(0.2f, 0.2f, 0.25f, 1.0f);
const ColorRGBAf kFogColor(0.6f, 0.7f, 0.8f, 1.0f);
const Vector3f kLampPosition(0.0f, 0.0f, 30.0f);

void RegisterFrameClasses()
{
    RegisterObjectModelBenchmarkClasses();
    Behaviour::RegisterClass();
    Mesh::RegisterClass();
    Texture2D::RegisterClass();
    Shader::RegisterClass();
    Orvex::Material::RegisterClass();
    BuildSettings::RegisterClass();
    RegisterCameraClassesNow();
    MeshFilter::RegisterClass();
    MeshRenderer::RegisterClass();
}

// The engine's side: the object model, the GL device, one camera, a sun, a
// lamp reaching every cube, linear fog.
struct FrameWorld
{
    // The GL driver takes a fresh block for the indices and constants it is
    // handed every few frames and gives the old one back; kept by the
    // allocator instead of returned to the system, the block costs no page
    // faults, which would otherwise land on one side or the other as the
    // heap happens to lie and swamp what is measured.
    static GLESTestContext InitialContext()
    {
        KeepLargeBlocksInAllocator();
        return GLESTestContext(1, kWidth, kHeight);
    }

    FrameWorld() : context(InitialContext())
    {
        RegisterMaximumClassID(221);
        RegisterClassCallbacks(GameObject::kClassID, &RegisterFrameClasses, nullptr, nullptr);
        Object::InitializeClassHierarchy();
        MessageHandler::InitializeMessageIdentifiers();
        InitializeGlobalManagerClassIDs();
        InitializeCameraClasses();
        MeshFilter::InitializeClass();
        MeshRenderer::InitializeClass();
        BuildMessageHandler();
        if (!context.IsValid())
            return;
        SetGfxDevice(CreateGfxDeviceGLES());
        ShaderLang::InitShaderLang();
        GfxDevice& device = GetGfxDevice();
        white = device.CreateTextureID();
        const uint8_t texel[4] = {255, 255, 255, 255};
        device.UploadTexture2D(white, kTexDim2D, texel, 4, 1, 1, kTexFormatRGBA32, 1, true, 0, 0, 0);
        device.SetTextureParams(white, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false, 0);
        for (int dimension = 1; dimension <= 5; ++dimension)
            ShaderLang::SetDefaultTextureID(dimension, white);

        scene = CreateObject<Orvex::Scene>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kScene, scene);
        manager = CreateObject<RenderManager>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kRenderManager, manager);
        manager->SetWindowRect(Rectf(0.0f, 0.0f, kWidth, kHeight));
        auto* build = CreateObject<BuildSettings>(kAfterLoadCreatedInCode, kMemBaseObject);
        build->SetEnableDynamicBatching(false);
        SetGlobalManager(kBuildSettings, build);
        settings = CreateObject<RenderSettings>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kRenderSettings, settings);
        settings->SetAmbientLight(kAmbient);
        settings->SetUseFog(true);
        settings->SetFogMode(kFogLinear);
        settings->SetFogColor(kFogColor);
        settings->SetLinearFog(20.0f, 80.0f);

        shader = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
        shader->SetScript(FindBuiltinShaderText("Normal-VertexLit.shader"));
        material = Orvex::Material::CreateMaterial(shader, 0);
        material->SetColor(FastPropertyName("_Color"), kCubeColor);
        material->SetColor(FastPropertyName("_SpecColor"), ColorRGBAf(0, 0, 0, 1));

        const CubeData& cube = Cube();
        mesh = NewMesh(std::vector<CubeVertex>(cube.vertices, cube.vertices + kCubeVertices));
        mesh->SetIndices16(cube.indices, kCubeIndices, 0, false);
        mesh->RecalculateBounds();

        GameObject& sun = *CreateGameObjectWithComponents("Sun", "Transform", "Light", nullptr);
        sun.GetComponent<Transform>().SetLocalEulerAngles(Vector3f(30, -20, 0));
        sunForward = sun.GetComponent<Transform>().TransformDirection(Vector3f(0, 0, 1));
        sun.GetComponent<Light>().SetType(kLightDirectional);
        GameObject& lamp = *CreateGameObjectWithComponents("Lamp", "Transform", "Light", nullptr);
        lamp.GetComponent<Transform>().SetPosition(kLampPosition);
        lamp.GetComponent<Light>().SetType(kLightPoint);
        lamp.GetComponent<Light>().SetRange(100.0f);
        lamp.GetComponent<Light>().SetColor(ColorRGBAf(1.0f, 0.6f, 0.3f, 1.0f));
        GameObject& eye = *CreateGameObjectWithComponents("Camera", "Transform", "Camera", nullptr);
        camera = &eye.GetComponent<Camera>();
        camera->SetClearFlags(kClearSolidColor);
        camera->SetBackgroundColor(kFogColor);
        camera->SetFar(100.0f);
    }

    // Shows the first count cubes, hides the rest.
    void ShowCubes(int count)
    {
        while (static_cast<int>(cubes.size()) < count)
        {
            GameObject& cube =
                *CreateGameObjectWithComponents("Cube", "Transform", "MeshFilter", "MeshRenderer", nullptr);
            cube.GetComponent<Transform>().SetPosition(GridPosition(static_cast<int>(cubes.size())));
            cube.GetComponent<MeshFilter>().SetSharedMesh(mesh);
            MeshRenderer& renderer = cube.GetComponent<MeshRenderer>();
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(PPtr<Orvex::Material>(material), 0);
            cubes.push_back(&cube);
        }
        for (size_t i = 0; i < cubes.size(); ++i)
        {
            const bool shown = static_cast<int>(i) < count;
            if (shown && !cubes[i]->IsActive())
                cubes[i]->Activate();
            else if (!shown && cubes[i]->IsActive())
                cubes[i]->Deactivate(0);
        }
        Renderer::FlushPendingUpdates();
    }

    GLESTestContext context;
    TextureID white;
    Orvex::Scene* scene = nullptr;
    RenderManager* manager = nullptr;
    RenderSettings* settings = nullptr;
    Shader* shader = nullptr;
    Orvex::Material* material = nullptr;
    Mesh* mesh = nullptr;
    Camera* camera = nullptr;
    Vector3f sunForward;
    std::vector<GameObject*> cubes;
};

FrameWorld& GetWorld()
{
    static FrameWorld world;
    return world;
}

bool WorldReady(benchmark::State& state)
{
    return BenchmarkDeviceReady(state, GetWorld().context.IsValid() ? &GetWorld() : nullptr,
                                "no OpenGL ES 1.1 context on this machine");
}

void BM_EngineFrameCubes(benchmark::State& state)
{
    if (!WorldReady(state))
        return;
    FrameWorld& world = GetWorld();
    const int count = static_cast<int>(state.range(0));
    world.ShowCubes(count);
    RenderManager& manager = *world.manager;
    manager.RenderCameras();
    const uint64_t calls = CountGLCalls([&] { manager.RenderCameras(); });
    for (auto _ : state)
    {
        manager.RenderCameras();
        WaitForGL(state);
    }
    state.counters["gl_calls_per_cube"] = static_cast<double>(calls) / count;
}
BENCHMARK(BM_EngineFrameCubes)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same interleaved cube in a GL buffer of its own. Its indices stay in
// memory: OpenGL ES 1.1 draws a mesh's indices from the mesh's own memory,
// the engine's too, so that the driver takes them in with every draw.
struct HandCube
{
    GLuint vertices = 0;

    HandCube()
    {
        GLDispatch& gl = GetGL();
        gl.GenBuffers(1, &vertices);
        gl.BindBuffer(GL_ARRAY_BUFFER, vertices);
        gl.BufferData(GL_ARRAY_BUFFER, sizeof(Cube().vertices), Cube().vertices, GL_STATIC_DRAW);
        gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    }
};

void SetHandLight(GLenum light, const float position[4], const float color[4])
{
    GLDispatch& gl = GetGL();
    const float black[4] = {0, 0, 0, 1};
    gl.Enable(light);
    gl.Lightfv(light, GL_POSITION, position);
    gl.Lightfv(light, GL_DIFFUSE, color);
    gl.Lightfv(light, GL_SPECULAR, black);
    gl.Lightfv(light, GL_AMBIENT, black);
}

// What a careful GLES 1.1 program does for the same frame: the camera's
// clear, projection and view, the lights, fog, material and texture once,
// then per cube its model-view matrix (the view times the cube's place) and
// one indexed draw from the bound vertex buffer.
void BM_HandFrameCubes(benchmark::State& state)
{
    if (!WorldReady(state))
        return;
    FrameWorld& world = GetWorld();
    const int count = static_cast<int>(state.range(0));
    static HandCube cube;
    Camera& camera = *world.camera;
    const Matrix4x4f view = camera.GetWorldToCameraMatrix();
    const Matrix4x4f projection = camera.GetProjectionMatrix();
    // Nearest first, as the engine's opaque queue draws them, so that where
    // two cubes' faces meet the same one wins on both sides.
    std::vector<int> order(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        order[static_cast<size_t>(i)] = i;
    std::stable_sort(order.begin(), order.end(), [](int a, int b) {
        return SqrMagnitude(GridPosition(a)) < SqrMagnitude(GridPosition(b));
    });
    std::vector<Matrix4x4f> worlds;
    for (int i : order)
        worlds.push_back(Matrix4x4f::MakeTranslation(GridPosition(i)));
    GLDispatch& gl = GetGL();
    const auto frame = [&] {
        gl.Viewport(0, 0, kWidth, kHeight);
        gl.ClearColor(kFogColor.r, kFogColor.g, kFogColor.b, 1);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl.MatrixMode(GL_PROJECTION);
        gl.LoadMatrixf(projection.data);
        gl.MatrixMode(GL_MODELVIEW);
        gl.LoadMatrixf(view.data);
        gl.Enable(GL_DEPTH_TEST);
        gl.DepthFunc(GL_LEQUAL);
        gl.Enable(GL_CULL_FACE);
        gl.Enable(GL_LIGHTING);
        const float ambient[4] = {kAmbient.r * 0.5f, kAmbient.g * 0.5f, kAmbient.b * 0.5f, 0.5f};
        gl.LightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        const float sun[4] = {-world.sunForward.x, -world.sunForward.y, -world.sunForward.z, 0};
        const float white[4] = {1, 1, 1, 1};
        SetHandLight(GL_LIGHT0, sun, white);
        const float lamp[4] = {kLampPosition.x, kLampPosition.y, kLampPosition.z, 1};
        const float warm[4] = {1.0f, 0.6f, 0.3f, 1.0f};
        SetHandLight(GL_LIGHT1, lamp, warm);
        gl.Lightf(GL_LIGHT1, GL_QUADRATIC_ATTENUATION, 25.0f / (100.0f * 100.0f));
        const float diffuse[4] = {kCubeColor.r, kCubeColor.g, kCubeColor.b, kCubeColor.a};
        gl.Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, diffuse);
        gl.Enable(GL_FOG);
        gl.Fogf(GL_FOG_MODE, GL_LINEAR);
        gl.Fogf(GL_FOG_START, 20.0f);
        gl.Fogf(GL_FOG_END, 80.0f);
        const float fog[4] = {kFogColor.r, kFogColor.g, kFogColor.b, 1};
        gl.Fogfv(GL_FOG_COLOR, fog);
        gl.ActiveTexture(GL_TEXTURE0);
        gl.Enable(GL_TEXTURE_2D);
        gl.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(world.white.m_ID));
        // The pass's combiner: texture * primary doubled, alpha texture * constant.
        gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        gl.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
        gl.TexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_TEXTURE);
        gl.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
        gl.TexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_PRIMARY_COLOR);
        gl.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
        gl.TexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, 2.0f);
        gl.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
        gl.TexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_TEXTURE);
        gl.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
        gl.TexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, GL_CONSTANT);
        gl.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
        gl.TexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 1.0f);
        gl.TexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, diffuse);
        gl.BindBuffer(GL_ARRAY_BUFFER, cube.vertices);
        gl.EnableClientState(GL_VERTEX_ARRAY);
        gl.EnableClientState(GL_NORMAL_ARRAY);
        // Texture coordinates for unit 0: the unit the device last left
        // selected for client arrays may be another.
        gl.ClientActiveTexture(GL_TEXTURE0);
        gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
        gl.VertexPointer(3, GL_FLOAT, sizeof(CubeVertex), reinterpret_cast<const void*>(offsetof(CubeVertex, position)));
        gl.NormalPointer(GL_FLOAT, sizeof(CubeVertex), reinterpret_cast<const void*>(offsetof(CubeVertex, normal)));
        gl.TexCoordPointer(2, GL_FLOAT, sizeof(CubeVertex), reinterpret_cast<const void*>(offsetof(CubeVertex, uv)));
        for (const Matrix4x4f& world : worlds)
        {
            // Each frame's camera and cubes may have moved: the product is
            // the frame's work, as it is the engine's.
            Matrix4x4f modelView;
            MultiplyMatrices4x4(&view, &world, &modelView);
            gl.LoadMatrixf(modelView.data);
            gl.DrawElements(GL_TRIANGLES, kCubeIndices, GL_UNSIGNED_SHORT, Cube().indices);
        }
        gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    };
    // Whatever the device believes of the GL state is no longer so.
    GetGfxDevice().InvalidateState();
    const uint64_t calls = CountGLCalls(frame);
    for (auto _ : state)
    {
        frame();
        WaitForGL(state);
    }
    GetGfxDevice().InvalidateState();
    state.counters["gl_calls_per_cube"] = static_cast<double>(calls) / count;
}
BENCHMARK(BM_HandFrameCubes)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// 1,000 cubes moved to their places and combined into one mesh, one
// sub-mesh a cube, one renderer a sub-mesh.
struct StaticBatch
{
    Mesh* combined = nullptr;
    std::vector<BatchInstance> instances;
    std::vector<UInt16> allIndices;
    ShaderLang::ChannelAssigns channels;

    StaticBatch()
    {
        const CubeData& cube = Cube();
        std::vector<CubeVertex> vertices;
        for (int i = 0; i < kStaticCubes; ++i)
        {
            for (const CubeVertex& vertex : cube.vertices)
                vertices.push_back({vertex.position + GridPosition(i), vertex.normal, vertex.uv});
        }
        combined = NewMesh(vertices);
        combined->SetSubMeshCount(kStaticCubes);
        for (int i = 0; i < kStaticCubes; ++i)
        {
            UInt16 indices[kCubeIndices];
            for (int k = 0; k < kCubeIndices; ++k)
                indices[k] = static_cast<UInt16>(cube.indices[k] + i * kCubeVertices);
            combined->SetIndices16(indices, kCubeIndices, static_cast<UInt32>(i), false);
            allIndices.insert(allIndices.end(), indices, indices + kCubeIndices);
        }
        combined->RecalculateBounds();
        for (int i = 0; i < kStaticCubes; ++i)
        {
            GameObject& object =
                *CreateGameObjectWithComponents("Batched", "Transform", "MeshFilter", "MeshRenderer", nullptr);
            object.GetComponent<MeshFilter>().SetSharedMesh(combined);
            MeshRenderer& renderer = object.GetComponent<MeshRenderer>();
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(PPtr<Orvex::Material>(GetWorld().material), 0);
            dynamic_array<uint32_t> subsets;
            subsets.push_back(static_cast<uint32_t>(i));
            renderer.SetSubsetIndices(subsets);
            // Drawn only through the batch below.
            object.Deactivate(0);
            BatchInstance instance;
            instance.renderer = &renderer;
            instance.subsetIndex = i;
            instances.push_back(instance);
        }
        channels.Bind(kShaderChannelVertex, kInputTargetVertex);
        channels.Bind(kShaderChannelNormal, kInputTargetNormal);
        channels.Bind(kShaderChannelTexCoord0, kInputTargetTexCoord0);
    }
};

StaticBatch& GetStaticBatch()
{
    static StaticBatch batch;
    return batch;
}

void BM_EngineStaticBatch1000(benchmark::State& state)
{
    if (!WorldReady(state))
        return;
    StaticBatch& batch = GetStaticBatch();
    GfxDevice& device = GetGfxDevice();
    // As the hand-written batch does: whatever ran before (a frame leaves its
    // two lights on) must not decide what this batch is lit with.
    device.InvalidateState();
    device.SetViewMatrix(GetWorld().camera->GetWorldToCameraMatrix());
    GetWorld().material->SetPass(0);
    const auto draw = [&] {
        batch.instances[0].renderer->RenderMultiple(batch.instances.data(), kStaticCubes, batch.channels);
    };
    draw();
    const uint64_t calls = CountGLCalls(draw);
    for (auto _ : state)
    {
        draw();
        WaitForGL(state);
    }
    state.counters["gl_calls"] = static_cast<double>(calls);
}
BENCHMARK(BM_EngineStaticBatch1000)->Unit(benchmark::kMicrosecond);

// The combined vertices in a buffer, the 36,000 indices drawn at once.
void BM_HandStaticBatch1000(benchmark::State& state)
{
    if (!WorldReady(state))
        return;
    StaticBatch& batch = GetStaticBatch();
    GLDispatch& gl = GetGL();
    static GLuint buffer = 0;
    if (!buffer)
    {
        std::vector<CubeVertex> vertices;
        for (int i = 0; i < kStaticCubes; ++i)
        {
            for (const CubeVertex& vertex : Cube().vertices)
                vertices.push_back({vertex.position + GridPosition(i), vertex.normal, vertex.uv});
        }
        gl.GenBuffers(1, &buffer);
        gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(CubeVertex)), vertices.data(),
                      GL_STATIC_DRAW);
    }
    // The device forgets its state before the pass is set, not after: the
    // pass's lights, fog and texture must stay on, or the hand-written draw
    // would be an unlit one against the engine's lit batch.
    GetGfxDevice().InvalidateState();
    GetGfxDevice().SetViewMatrix(GetWorld().camera->GetWorldToCameraMatrix());
    GetWorld().material->SetPass(0);
    const auto draw = [&] {
        gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
        gl.EnableClientState(GL_VERTEX_ARRAY);
        gl.EnableClientState(GL_NORMAL_ARRAY);
        // Texture coordinates for unit 0: the unit the device last left
        // selected for client arrays may be another.
        gl.ClientActiveTexture(GL_TEXTURE0);
        gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
        gl.VertexPointer(3, GL_FLOAT, sizeof(CubeVertex), reinterpret_cast<const void*>(offsetof(CubeVertex, position)));
        gl.NormalPointer(GL_FLOAT, sizeof(CubeVertex), reinterpret_cast<const void*>(offsetof(CubeVertex, normal)));
        gl.TexCoordPointer(2, GL_FLOAT, sizeof(CubeVertex), reinterpret_cast<const void*>(offsetof(CubeVertex, uv)));
        gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.allIndices.size()), GL_UNSIGNED_SHORT,
                        batch.allIndices.data());
        gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    };
    const uint64_t calls = CountGLCalls(draw);
    for (auto _ : state)
    {
        draw();
        WaitForGL(state);
    }
    GetGfxDevice().InvalidateState();
    state.counters["gl_calls"] = static_cast<double>(calls);
}
BENCHMARK(BM_HandStaticBatch1000)->Unit(benchmark::kMicrosecond);
} // namespace
