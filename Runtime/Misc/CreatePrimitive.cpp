#include "Runtime/Misc/CreatePrimitive.h"

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"

namespace
{
struct PrimitiveShape
{
    const char* name;
    const char* colliderClass;
    const char* meshName;
};

const PrimitiveShape kPrimitiveShapes[] = {
    {"Sphere", "SphereCollider", "New-Sphere.fbx"},
    {"Capsule", "CapsuleCollider", "New-Capsule.fbx"},
    {"Cylinder", "CapsuleCollider", "New-Cylinder.fbx"},
    {"Cube", "BoxCollider", "Cube.fbx"},
    {"Plane", "MeshCollider", "New-Plane.fbx"},
};

constexpr int kMeshFilterClassID = 33;
constexpr int kColliderClassID = 56;
constexpr int kRendererClassID = 25;

PrimitiveResourceBinding s_PrimitiveResources;

// A class that is not registered yet (its subsystem is missing) is left
// out rather than refused with a message on every call.
bool IsRegisteredClassName(const char* className)
{
    return Object::StringToClassID(className) != -1;
}
} // namespace

void SetPrimitiveResourceBinding(const PrimitiveResourceBinding& binding)
{
    s_PrimitiveResources = binding;
}

GameObject* CreatePrimitive(int type)
{
    if (type < kPrimitiveSphere || type > kPrimitivePlane)
        return nullptr;
    const PrimitiveShape& shape = kPrimitiveShapes[type];

    const char* names[3] = {};
    int count = 0;
    for (const char* className : {"MeshFilter", shape.colliderClass, "MeshRenderer"})
    {
        if (IsRegisteredClassName(className))
            names[count++] = className;
    }
    // The Transform comes with the first of them through the requirement rules.
    GameObject* gameObject = CreateGameObjectWithComponents(shape.name, names[0], names[1], names[2], nullptr);
    if (!gameObject)
        return nullptr;
    if (!gameObject->QueryComponentExact<Transform>())
        AddComponentToGameObject(*gameObject, Transform::kClassID, nullptr, nullptr);

    Component* meshFilter = gameObject->FindComponentDerived(kMeshFilterClassID);
    if (meshFilter && s_PrimitiveResources.assignBuiltinMesh)
        s_PrimitiveResources.assignBuiltinMesh(*meshFilter, shape.meshName);
    // Set up again from the mesh that is there now.
    if (Component* collider = gameObject->FindComponentDerived(kColliderClassID))
        ResetAndAwakeComponent(*collider);
    Component* renderer = gameObject->FindComponentDerived(kRendererClassID);
    if (renderer && s_PrimitiveResources.assignDefaultMaterial)
        s_PrimitiveResources.assignDefaultMaterial(*renderer);
    return gameObject;
}
