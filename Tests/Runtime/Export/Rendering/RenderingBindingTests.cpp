// Meshes, mesh filters, renderers and materials driven from C#: the tables
// of RenderingBindingTests.dll, and what the bindings log and store.

#include <gtest/gtest.h>

#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Runtime/Mono/BindingTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

namespace
{
void RegisterRenderingClasses()
{
    Mesh::RegisterClass();
    Shader::RegisterClass();
    Orvex::Material::RegisterClass();
    RegisterCameraClassesNow();
    MeshFilter::RegisterClass();
    MeshRenderer::RegisterClass();
}
void InitializeRenderingClasses()
{
    InitializeCameraClasses();
    MeshFilter::InitializeClass();
    MeshRenderer::InitializeClass();
}
[[maybe_unused]] const bool s_RenderingClasses =
    AddObjectModelTestClass(&RegisterRenderingClasses, &InitializeRenderingClasses);

void ExpectNoFailures(const char* table, std::initializer_list<void*> arguments = {})
{
    auto* failures = reinterpret_cast<MonoArray*>(InvokeProbe(table, arguments));
    ASSERT_NE(failures, nullptr) << table;
    const int count = GetMonoArrayLength(failures);
    for (int i = 0; i < count; ++i)
        ADD_FAILURE() << table << ": " << MonoStringToCpp(mono_array_get(failures, MonoString*, i));
}

std::vector<std::string> Messages(const LogCapture& log)
{
    std::vector<std::string> messages;
    for (const LogCapture::Entry& entry : log.Entries())
        messages.push_back(entry.message);
    return messages;
}

template <class T>
T* AddComponent(GameObject& gameObject)
{
    return static_cast<T*>(AddComponentToGameObject(gameObject, T::kClassID, nullptr, nullptr));
}
} // namespace

TEST_F(BindingScriptTest, MeshesAreBuiltAndReadBackFromScripts)
{
    for (const char* table : {"ChannelsRoundTrip", "AbsentChannelsReadEmpty", "SubMeshes", "DestroyedMeshRaises"})
    {
        SCOPED_TRACE(table);
        LogCapture log;
        ExpectNoFailures(table);
        EXPECT_TRUE(log.Entries().empty()) << table << " logged " << log.Entries().front();
    }
}

TEST_F(BindingScriptTest, AMeshHoldsAtMost65535Vertices)
{
    int count = 65535;
    {
        LogCapture log;
        EXPECT_EQ(UnboxInt(InvokeProbe("VertexCountAfterSetting", {&count})), 65535);
        EXPECT_TRUE(log.Entries().empty());
    }
    LogCapture log;
    count = 65536;
    EXPECT_EQ(UnboxInt(InvokeProbe("VertexCountAfterSetting", {&count})), 3) << "the mesh keeps its vertices";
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

    MonoObject* destroyed = InvokeProbe("NewDestroyedMesh", {});
    ASSERT_NE(destroyed, nullptr);
    const int staleID = GetInstanceIDOfScriptingObject(destroyed);
    ASSERT_NE(staleID, 0);
    InvokeProbe("SetSharedMesh", {filterObject, destroyed});
    EXPECT_EQ(filter->GetSharedMesh().GetInstanceID(), staleID);
    EXPECT_EQ(filter->GetSharedMesh().Get(), nullptr) << "the stale ID resolves to nothing";
    InvokeProbe("SetMesh", {filterObject, destroyed});
    EXPECT_EQ(filter->GetSharedMesh().GetInstanceID(), 0);
}
