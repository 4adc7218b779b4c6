// Meshes, mesh filters, renderers and materials driven from C#: the tables
// of RenderingBindingTests.dll, and what the bindings log and store.

#include <gtest/gtest.h>

#include <algorithm>

#include "External/shaderlang/Library/shaderglobals.h"
#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/RecordingGL.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Runtime/Export/Rendering/RenderingBindingSupport.h"
#include "Tests/Runtime/Mono/BindingTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

// A null result is a fatal failure, but ASSERT_NE returns only from this helper, so the calling
// test carries on. An empty array means the table passed.
void ExpectNoFailures(const char* table, std::initializer_list<void*> arguments)
{
    // The cast is unchecked: a probe method named here has to return an array of strings, because
    // each element is read as a MonoString below.
    auto* failures = reinterpret_cast<MonoArray*>(InvokeProbe(table, arguments));
    ASSERT_NE(failures, nullptr) << table;
    const int count = GetMonoArrayLength(failures);
    // ADD_FAILURE does not stop the loop, so one run reports the whole list and not just its first
    // entry.
    for (int i = 0; i < count; ++i)
        ADD_FAILURE() << table << ": " << MonoStringToCpp(mono_array_get(failures, MonoString*, i));
}

namespace
{
// Keeps the order of the log but drops each entry's type, so a comparison through this helper does
// not tell an error from a warning.
std::vector<std::string> Messages(const LogCapture& log)
{
    std::vector<std::string> messages;
    for (const LogCapture::Entry& entry : log.Entries())
        messages.push_back(entry.message);
    return messages;
}

// The static_cast is unchecked and relies on T::kClassID naming T's own class. Both trailing
// arguments are null: no script, and no string to receive an error text.
template <class T>
T* AddComponent(GameObject& gameObject)
{
    return static_cast<T*>(AddComponentToGameObject(gameObject, T::kClassID, nullptr, nullptr));
}

const char kTexturedShader[] = R"_(Shader "Textured" {
Properties { _Color ("c", Color) = (1,1,1,1) _MainTex ("t", 2D) = "white" {} }
SubShader { Pass { } }
})_";

// Shaders compile for the OpenGL ES 1.1 device over the recording GL fake;
// shaders and materials made here are deleted after each test.
class RenderingBindingTest : public BindingScriptTest
{
protected:
    // The order matters: the shader compiler is shut down, the device is replaced, and then the
    // compiler is started again on the new device.
    void SetUp() override
    {
        BindingScriptTest::SetUp();
        ShaderLang::CleanupShaderLang();
        // These strings and limits are set before CreateGfxDeviceGLES runs, so that the new device
        // finds an ES 1.1 driver with two texture units and 2048-texel textures.
        gl.SetString(GL_RENDERER, "Fake Renderer");
        gl.SetString(GL_VENDOR, "Fake Vendor");
        gl.SetString(GL_VERSION, "OpenGL ES-CM 1.1");
        gl.SetString(GL_EXTENSIONS, "GL_OES_framebuffer_object");
        gl.SetIntegers(GL_MAX_TEXTURE_UNITS, {2});
        gl.SetIntegers(GL_MAX_TEXTURE_SIZE, {2048});
        // Swallows what device creation prints. Google Test allows one stdout capture at a time,
        // so each CaptureStdout needs its GetCapturedStdout before the next one.
        testing::internal::CaptureStdout();
        SetGfxDevice(CreateGfxDeviceGLES());
        testing::internal::GetCapturedStdout();
        ShaderLang::InitShaderLang();
    }
    void TearDown() override
    {
        // Newest first, so a material goes before the shader it was created from: NewMaterial("A")
        // stores the shader, then the material, and this loop meets the material first.
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            DeleteObject(*it);
        // Runs after the test's own shaders are gone and while the GLES device is still the
        // current one.
        Shader::CleanupShaders();
        // A null device stays installed after the test, so a later fixture can find one already
        // present. The capabilities are reset because they described the replaced device.
        SetGfxDevice(new NullGfxDevice());
        ResetGraphicsCaps();
        BindingScriptTest::TearDown();
    }
    // The shader is stored before its text is parsed, and a parse failure is not fatal, so even a
    // shader that failed to compile is returned and later deleted.
    Shader* NewShader(const char* text)
    {
        auto* shader = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
        objects.push_back(shader);
        EXPECT_TRUE(shader->SetScript(text)) << text;
        return shader;
    }
    // The first call compiles the textured shader and later calls share it, so a test's materials
    // differ in name but not in shader.
    Orvex::Material* NewMaterial(const char* name)
    {
        if (!shader)
            shader = NewShader(kTexturedShader);
        Orvex::Material* material = Orvex::Material::CreateMaterial(shader, 0);
        material->SetName(name);
        objects.push_back(material);
        return material;
    }
    // The renderer is not entered in objects, unlike shaders and materials. Its material count is
    // set to zero so that a probe table starts from an empty list.
    MeshRenderer* NewRenderer()
    {
        GameObject& gameObject = *CreateGameObjectWithComponents("Drawn", "Transform", nullptr);
        MeshRenderer* renderer = AddComponent<MeshRenderer>(gameObject);
        renderer->SetMaterialCount(0);
        return renderer;
    }

    RecordingGL gl;
    Shader* shader = nullptr;
    // What TearDown deletes. A test that deletes one of these itself must take it out first, or it
    // would be deleted twice.
    std::vector<Object*> objects;
};
} // namespace

TEST_F(BindingScriptTest, MeshesAreBuiltAndReadBackFromScripts)
{
    for (const char* table : {"ChannelsRoundTrip", "AbsentChannelsReadEmpty", "SubMeshes", "DestroyedMeshRaises",
                              "CombinedFromScripts"})
    {
        SCOPED_TRACE(table);
        // A fresh capture for each table, so a message is blamed on the table that logged it.
        LogCapture log;
        ExpectNoFailures(table);
        // The streamed front() is evaluated only when the check fails, which is when the log has
        // at least one entry.
        EXPECT_TRUE(log.Entries().empty()) << table << " logged " << log.Entries().front();
    }
}

TEST_F(BindingScriptTest, AMeshHoldsAtMost65535Vertices)
{
    int count = 65535;
    {
        // The inner scope closes the first capture before the second opens, so the accepted count
        // and the refused one are logged separately.
        LogCapture log;
        // Mono takes value-type arguments by address, hence &count. 65535 is the last accepted
        // count, and it must pass without a message.
        EXPECT_EQ(UnboxInt(InvokeProbe("VertexCountAfterSetting", {&count})), 65535);
        EXPECT_TRUE(log.Entries().empty());
    }
    LogCapture log;
    count = 65536;
    EXPECT_EQ(UnboxInt(InvokeProbe("VertexCountAfterSetting", {&count})), 3) << "the mesh keeps its vertices";
    // Whole entries are compared here, so the message must also have been logged as an error.
    const std::vector<LogCapture::Entry> expected = {
        {"Mesh.vertices is too large. A mesh may not have more than 65000 vertices.", kLogTypeError}};
    EXPECT_EQ(log.Entries(), expected);
}

TEST_F(BindingScriptTest, BadMeshDataIsLoggedAndChangesNothing)
{
    LogCapture log;
    ExpectNoFailures("BadMeshDataIsRefused");
    const std::string outOfBounds =
        " is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.";
    // One line for each refused call, in the order the probe makes them. The vectors are compared
    // whole, so a missing, extra or reordered message fails the test; the repeated lines stand for
    // separate calls.
    const std::vector<std::string> expected = {
        "Mesh.normals" + outOfBounds,
        "Mesh.uv" + outOfBounds,
        "Mesh.colors" + outOfBounds,
        "Mesh.boneWeights" + outOfBounds,
        "Failed setting triangles. Some indices are referencing out of bounds vertices.",
        "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.",
        "Failed setting triangles. Some indices are referencing out of bounds vertices.",
        "Failed setting triangles. Submesh index is out of bounds.",
        "Failed setting triangles. Submesh index is out of bounds.",
        "failed setting triangles. triangles is NULL",
        "Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the "
        "triangles array.",
        "Mesh.subMeshCount is out of range. It must be between 0 and 65535.",
        "Failed getting triangles. Submesh index is out of bounds.",
        "Failed getting triangles. Submesh index is out of bounds.",
    };
    EXPECT_EQ(Messages(log), expected);
}

TEST_F(BindingScriptTest, AFilterKeepsADestroyedMeshsStaleIDOnlyThroughSharedMesh)
{
    GameObject& gameObject = *CreateGameObjectWithComponents("Filtered", "Transform", nullptr);
    MeshFilter* filter = AddComponent<MeshFilter>(gameObject);
    MonoObject* filterObject = ObjectToScriptingObject(filter);
    ExpectNoFailures("FilterHoldsItsMesh", {filterObject});

    // The managed object outlives its native mesh and still carries the old instance ID, which
    // must be nonzero for the checks below to mean anything.
    MonoObject* destroyed = InvokeProbe("NewDestroyedMesh", {});
    ASSERT_NE(destroyed, nullptr);
    const int staleID = GetInstanceIDOfScriptingObject(destroyed);
    ASSERT_NE(staleID, 0);
    InvokeProbe("SetSharedMesh", {filterObject, destroyed});
    EXPECT_EQ(filter->GetSharedMesh().GetInstanceID(), staleID);
    EXPECT_EQ(filter->GetSharedMesh().Get(), nullptr) << "the stale ID resolves to nothing";
    // The filter still holds the stale ID from the step before, so reading 0 afterwards shows that
    // this setter overwrote it and did not just ignore the call.
    InvokeProbe("SetMesh", {filterObject, destroyed});
    EXPECT_EQ(filter->GetSharedMesh().GetInstanceID(), 0);
}

TEST_F(RenderingBindingTest, RenderersKeepTheirMaterialLists)
{
    MonoObject* a = ObjectToScriptingObject(NewMaterial("A"));
    MonoObject* b = ObjectToScriptingObject(NewMaterial("B"));
    MonoObject* c = ObjectToScriptingObject(NewMaterial("C"));
    ExpectNoFailures("SharedMaterialLists", {ObjectToScriptingObject(NewRenderer()), a, b, c});

    // A new renderer, so the lists left by the previous table cannot affect this one.
    MeshRenderer* renderer = NewRenderer();
    ExpectNoFailures("InstancedMaterials", {ObjectToScriptingObject(renderer), a, b});
    for (const PPtr<Orvex::Material>& material : renderer->GetMaterials())
    {
        // The copies were made by the script call and not by NewMaterial, so they have to be added
        // here for TearDown to delete them.
        objects.push_back(material.Get());
        EXPECT_EQ(material->GetInstanceOwner(), renderer->GetInstanceID()) << "the copies belong to the renderer";
    }
    ExpectNoFailures("RendererOfAGameObject", {ObjectToScriptingObject(NewRenderer())});
}

TEST_F(RenderingBindingTest, MaterialPropertiesAreAddressedByName)
{
    Orvex::Material* material = NewMaterial("Probe");
    auto* texture = CreateObject<Texture2D>(kAfterLoadCreatedInCode, kMemBaseObject);
    objects.push_back(texture);
    ASSERT_TRUE(texture->AllocateImage(2, 2, kTexFormatRGBA32, 0, 1));
    ExpectNoFailures("MaterialProperties", {ObjectToScriptingObject(material), ObjectToScriptingObject(texture)});
    // 0.25, 0.5 and 0.75 are exact in binary floating point, so the colour can be compared without
    // a tolerance.
    EXPECT_EQ(material->GetColor(FastPropertyName("_Color")), ColorRGBAf(0.25f, 0.5f, 0.75f, 1));
    EXPECT_EQ(material->GetTexture(FastPropertyName("_MainTex")), texture);

    // A queue a script chose survives the shader; the shader's own does not.
    EXPECT_EQ(material->GetRenderQueue(), 3000);
    // The new shader brings a Queue tag of its own, which puts the stored 3000 to the test.
    material->SetShader(NewShader("Shader \"Opaque\" { SubShader { Tags { \"Queue\" = \"Geometry\" } Pass { } } }"));
    EXPECT_EQ(material->GetRenderQueue(), 3000);
}

TEST_F(RenderingBindingTest, DestroyedRenderersAndMaterialsRaiseAnEmptyNullReference)
{
    MeshRenderer* renderer = NewRenderer();
    Orvex::Material* material = NewMaterial("Gone");
    // The managed objects are fetched while the native ones still exist; after the deletions
    // below, the native pointers may no longer be used.
    MonoObject* rendererObject = ObjectToScriptingObject(renderer);
    MonoObject* materialObject = ObjectToScriptingObject(material);
    MonoObject* alive = ObjectToScriptingObject(NewMaterial("Alive"));
    // Removed from the list before it is deleted, because TearDown would otherwise delete it a
    // second time. The renderer needs no such step, as NewRenderer does not list it.
    objects.erase(std::find(objects.begin(), objects.end(), material));
    DeleteObject(material);
    // Uses a live renderer with one live and one destroyed material, so the destroyed material is
    // the only dead object in this table.
    ExpectNoFailures("DestroyedMaterialInAList", {ObjectToScriptingObject(NewRenderer()), alive, materialObject});
    DestroyObjectImmediate(renderer);
    ExpectNoFailures("DestroyedRenderersAndMaterialsRaise", {rendererObject, materialObject});
}
