#include "Runtime/Serialize/TransferNameConversions.h"

namespace
{
FieldRenameRegistry& FieldRenames()
{
    static FieldRenameRegistry registry;
    return registry;
}

TypeRenameRegistry& TypeRenames()
{
    static TypeRenameRegistry registry;
    return registry;
}

struct FieldRename
{
    const char* className;
    const char* oldName;
    const char* newName;
};

constexpr FieldRename kDefaultFieldRenames[] = {
    {"Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics"},
    {"Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible"},
    {"AnimationClip", "m_UseCompression", "m_Compressed"},
    {"Camera", "is ortho graphic", "orthographic"},
    {"RenderSettings", "m_Ambient", "m_AmbientLight"},
    {"PhysicMaterial", "bouncyness", "bounciness"},
    {"PhysicsManager", "m_BounceTreshold", "m_BounceThreshold"},
    {"SkinnedMeshRenderer", "m_LodMesh", "m_Mesh"},
    {"SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen"},
    {"MeshFilter", "m_LodMesh", "m_Mesh"},
    {"PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb"},
    {"PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb"},
    {"GUISkin", "customStyles", "m_CustomStyles"},
};

constexpr std::pair<const char*, const char*> kDefaultTypeRenames[] = {
    {"PPtr<TransformComponent>", "PPtr<Transform>"},
    {"PPtr<FileTexture>", "PPtr<Texture2D>"},
    {"PPtr<FileTexture>", "PPtr<Texture>"},
    {"PPtr<Animation>", "PPtr<AnimationClip>"},
    {"PPtr<GOComponent>", "PPtr<Component>"},
    {"PPtr<Script>", "PPtr<TextAsset>"},
    {"UniqueIdentifier", "GUID"},
    {"Vector3f", "Vector2f"},
    {"Vector3f", "Vector4f"},
    {"vector_set", "set"},
    {"vector_map", "map"},
    {"map", "vector"},
    {"set", "vector"},
    {"list", "vector"},
    {"deque", "vector"},
    {"dynamic_array", "vector"},
    {"TypelessData", "dynamic_array"},
    {"tricky_vector", "vector"},
    {"PPtr<DataTemplate>", "PPtr<Prefab>"},
    {"PPtr<EditorExtension>", "PPtr<Object>"},
    // Entered by the mesh filter's registration.
    {"PPtr<LodMesh>", "PPtr<Mesh>"},
};
} // namespace

void RegisterFieldRename(const char* className, const char* oldName, const char* newName)
{
    FieldRenames()[std::make_pair(std::string(className), std::string(newName))].insert(oldName);
}

void RegisterTypeRename(const char* oldTypeName, const char* newTypeName)
{
    TypeRenames().insert(std::make_pair(std::string(oldTypeName), std::string(newTypeName)));
}

const FieldRenameRegistry& GetFieldRenames()
{
    return FieldRenames();
}

const TypeRenameRegistry& GetTypeRenames()
{
    return TypeRenames();
}

void RegisterDefaultNameConversions()
{
    for (const FieldRename& rename : kDefaultFieldRenames)
        RegisterFieldRename(rename.className, rename.oldName, rename.newName);
    for (const auto& rename : kDefaultTypeRenames)
        RegisterTypeRename(rename.first, rename.second);
}
