// OrvexEngine.SkinnedMeshRenderer from C#: the mesh it draws, the bone list
// it stores (instance IDs as the script objects hold them), and destroyed
// renderers.

#include <gtest/gtest.h>

#include "Runtime/Filters/Deformation/SkinnedMeshFilter.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/Export/Rendering/RenderingBindingSupport.h"
#include "Tests/Runtime/Mono/BindingTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

namespace
{
// Nothing reads the constant. It exists so that its initialiser makes the registration call during
// static initialisation, before the tests run.
[[maybe_unused]] const bool s_SkinnedClass =
    AddObjectModelTestClass(&SkinnedMeshRenderer::RegisterClass, &SkinnedMeshRenderer::InitializeClass);

class SkinnedMeshBindingTest : public BindingScriptTest
{
protected:
    // The renderer belongs to the new game object handed back through owner, so a test cleans up
    // by destroying owner and must not use the returned reference after that.
    SkinnedMeshRenderer& NewSkinnedRenderer(GameObject*& owner)
    {
        owner = CreateGameObjectWithComponents("Skinned", "Transform", nullptr);
        return *static_cast<SkinnedMeshRenderer*>(
            AddComponentToGameObject(*owner, SkinnedMeshRenderer::kClassID, nullptr, nullptr));
    }
};

TEST_F(SkinnedMeshBindingTest, MeshAndBonesFromCSharp)
{
    GameObject* owner = nullptr;
    SkinnedMeshRenderer& renderer = NewSkinnedRenderer(owner);
    MonoObject* self = ObjectToScriptingObject(&renderer);
    MonoObject* destroyed = InvokeProbe("NewDestroyedMesh", {});
    // The probe gets the wrapper of a mesh that is already destroyed, and the check that follows
    // expects the renderer to end without a mesh.
    ExpectNoFailures("SkinnedRendererHoldsItsMesh", {self, destroyed});
    EXPECT_TRUE(renderer.GetMesh() == nullptr);

    GameObject* bone = CreateGameObjectWithComponents("Bone", "Transform", nullptr);
    Transform& boneTransform = bone->GetComponent<Transform>();
    // Mono clears a new array, so slot 1, which is never filled, stays null and stands for a
    // missing bone between two real ones.
    MonoArray* bones = mono_array_new(mono_domain_get(), mono_object_get_class(ObjectToScriptingObject(&boneTransform)), 3);
    mono_array_setref(bones, 0, ObjectToScriptingObject(&boneTransform));
    // The same transform appears twice, so a list that dropped duplicates or nulls would fail the
    // size check of 3.
    mono_array_setref(bones, 2, ObjectToScriptingObject(&boneTransform));
    InvokeProbe("SetBones", {self, bones});
    ASSERT_EQ(renderer.GetBones().size(), 3u);
    EXPECT_EQ(renderer.GetBones()[0].GetInstanceID(), boneTransform.GetInstanceID());
    EXPECT_EQ(renderer.GetBones()[1].GetInstanceID(), 0) << "a null element is a null reference";
    EXPECT_EQ(renderer.GetBones()[2].GetInstanceID(), boneTransform.GetInstanceID());
    InvokeProbe("SetBones", {self, nullptr});
    EXPECT_TRUE(renderer.GetBones().empty()) << "a null array is an empty list";

    DestroyObjectImmediate(bone);
    // From here the renderer reference dangles. Only self, the managed wrapper, is still used, to
    // probe a script object whose engine object is gone.
    DestroyObjectImmediate(owner);
    ExpectNoFailures("DestroyedSkinnedRenderer", {self});
}
} // namespace
