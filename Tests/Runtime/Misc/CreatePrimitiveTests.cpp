/*
 * Builds each primitive shape and compares its name, its component order and the resources it asks
 * for with a table. Two recorder functions fill the resource binding and append to one shared
 * request list, which has to be emptied before each shape. The other tests build a cube with no
 * binding set by the test, and pass type numbers that name no shape.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/CreatePrimitive.h"
#include "Tests/Runtime/Misc/GameObjectTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
constexpr int kMeshFilterID = 33;
constexpr int kMeshRendererID = 23;

// What the binding was asked for, as "<class ID> <mesh name>" and "<class ID> material".
std::vector<std::string>& PrimitiveResourceRequests()
{
    // Static because the binding's plain function pointers carry no context of their own.
    static std::vector<std::string> requests;
    return requests;
}

void RecordBuiltinMesh(Component& meshFilter, const char* meshName)
{
    PrimitiveResourceRequests().push_back(std::to_string(meshFilter.GetClassIDVirtual()) + " " + meshName);
}

void RecordDefaultMaterial(Component& renderer)
{
    PrimitiveResourceRequests().push_back(std::to_string(renderer.GetClassIDVirtual()) + " material");
}

int CountPrimitiveGameObjects()
{
    return Object::FindInstanceIDsDerivedFrom(GameObject::kClassID, nullptr, false);
}
} // namespace

TEST(CreatePrimitiveTest, EachShapeWithItsColliderMeshAndMaterial)
{
    struct Case
    {
        int type;
        const char* name;
        int colliderClassID;
        const char* mesh;
    };
    const Case cases[] = {
        {kPrimitiveSphere, "Sphere", 135, "New-Sphere.fbx"},
        {kPrimitiveCapsule, "Capsule", 136, "New-Capsule.fbx"},
        {kPrimitiveCylinder, "Cylinder", 136, "New-Cylinder.fbx"},
        {kPrimitiveCube, "Cube", 65, "Cube.fbx"},
        {kPrimitivePlane, "Plane", 64, "New-Plane.fbx"},
    };
    PrimitiveResourceBinding binding;
    binding.assignBuiltinMesh = &RecordBuiltinMesh;
    binding.assignDefaultMaterial = &RecordDefaultMaterial;
    SetPrimitiveResourceBinding(binding);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Made anew in each round, so one shape is destroyed before the next is built.
        SceneGuard scene;
        PrimitiveResourceRequests().clear();
        GameObject* primitive = CreatePrimitive(c.type);
        ASSERT_NE(primitive, nullptr);
        EXPECT_STREQ(primitive->GetName(), c.name);
        EXPECT_TRUE(primitive->IsActive());
        // The order counts: the collider sits between the mesh filter and the renderer.
        EXPECT_EQ(ComponentClassIDs(*primitive),
                  (std::vector<int>{Transform::kClassID, kMeshFilterID, c.colliderClassID, kMeshRendererID}));
        EXPECT_EQ(PrimitiveResourceRequests(),
                  (std::vector<std::string>{"33 " + std::string(c.mesh), "23 material"}));
    }
    // The binding outlives the test, so an empty one replaces the recorders.
    SetPrimitiveResourceBinding(PrimitiveResourceBinding());
}

TEST(CreatePrimitiveTest, WithoutResourcesTheShapeIsStillBuilt)
{
    SceneGuard scene;
    GameObject* cube = CreatePrimitive(kPrimitiveCube);
    ASSERT_NE(cube, nullptr);
    // Transform, mesh filter, collider and renderer: the same four as with resources.
    EXPECT_EQ(cube->GetComponentCount(), 4);
}

TEST(CreatePrimitiveTest, UnknownTypeCreatesNothing)
{
    SceneGuard scene;
    // Compared with a later count, since an object could be made and still null returned.
    const int before = CountPrimitiveGameObjects();
    EXPECT_EQ(CreatePrimitive(5), nullptr);
    EXPECT_EQ(CreatePrimitive(-1), nullptr);
    EXPECT_EQ(CountPrimitiveGameObjects(), before);
}
