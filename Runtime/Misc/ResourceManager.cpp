#include "Runtime/Misc/ResourceManager.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
struct BuiltinEntry
{
    const char* className;
    int localIdentifier;
    const char* fileName;
};

const BuiltinEntry kBuiltinResources[] = {
    {"Shader", 6, "Normal-VertexLit.shader"},
    {"Shader", 1, "Normal-DiffuseFast.shader"},
    {"Shader", 7, "Normal-Diffuse.shader"},
    {"Shader", 2, "Normal-Bumped.shader"},
    {"Shader", 3, "Normal-Glossy.shader"},
    {"Shader", 4, "Normal-BumpSpec.shader"},
    {"Shader", 5, "Normal-DiffuseDetail.shader"},
    {"Shader", 14, "Illumin-VertexLit.shader"},
    {"Shader", 10, "Illumin-Diffuse.shader"},
    {"Shader", 11, "Illumin-Bumped.shader"},
    {"Shader", 12, "Illumin-Glossy.shader"},
    {"Shader", 13, "Illumin-BumpSpec.shader"},
    {"Shader", 24, "Reflect-VertexLit.shader"},
    {"Shader", 25, "Reflect-BumpNolight.shader"},
    {"Shader", 20, "Reflect-Diffuse.shader"},
    {"Shader", 21, "Reflect-Bumped.shader"},
    {"Shader", 26, "Reflect-BumpVertexLit.shader"},
    {"Shader", 22, "Reflect-Glossy.shader"},
    {"Shader", 23, "Reflect-BumpSpec.shader"},
    {"Shader", 34, "Alpha-VertexLit.shader"},
    {"Shader", 30, "Alpha-Diffuse.shader"},
    {"Shader", 31, "Alpha-Bumped.shader"},
    {"Shader", 32, "Alpha-Glossy.shader"},
    {"Shader", 33, "Alpha-BumpSpec.shader"},
    {"Shader", 50, "AlphaTest-VertexLit.shader"},
    {"Shader", 51, "AlphaTest-Diffuse.shader"},
    {"Shader", 52, "AlphaTest-Bumped.shader"},
    {"Shader", 53, "AlphaTest-Glossy.shader"},
    {"Shader", 54, "AlphaTest-BumpSpec.shader"},
    {"Shader", 8, "Normal-Parallax.shader"},
    {"Shader", 9, "Normal-ParallaxSpec.shader"},
    {"Shader", 15, "Illumin-Parallax.shader"},
    {"Shader", 16, "Illumin-ParallaxSpec.shader"},
    {"Shader", 27, "Reflect-Parallax.shader"},
    {"Shader", 28, "Reflect-ParallaxSpec.shader"},
    {"Shader", 35, "Alpha-Parallax.shader"},
    {"Shader", 36, "Alpha-ParallaxSpec.shader"},
    {"Shader", 60, "Shadow-ScreenBlur.shader"},
    {"Shader", 61, "Camera-DepthTexture.shader"},
    {"Shader", 62, "Camera-DepthNormalTexture.shader"},
    {"Shader", 63, "Internal-PrePassLighting.shader"},
    {"Shader", 64, "Internal-PrePassCollectShadows.shader"},
    {"Shader", 65, "Internal-CombineDepthNormals.shader"},
    {"Shader", 66, "Internal-BlitCopy.shader"},
    {"Shader", 67, "Shadow-ScreenBlurRotated.shader"},
    {"Shader", 100, "Decal.shader"},
    {"Shader", 101, "Flare.shader"},
    {"Shader", 102, "Internal-Flare.shader"},
    {"Shader", 103, "skybox cubed.shader"},
    {"Shader", 104, "skybox.shader"},
    {"Shader", 105, "Internal-Halo.shader"},
    {"Shader", 200, "Particle Add.shader"},
    {"Shader", 201, "Particle AddMultiply.shader"},
    {"Shader", 202, "Particle AddSmooth.shader"},
    {"Shader", 203, "Particle Alpha Blend.shader"},
    {"Shader", 205, "Particle Multiply.shader"},
    {"Shader", 206, "Particle MultiplyDouble.shader"},
    {"Shader", 207, "Particle Premultiply Blend.shader"},
    {"Shader", 208, "Particle VertexLit Blended.shader"},
    {"Shader", 9000, "Internal-GUITextureClip.shader"},
    {"Shader", 9001, "Internal-GUITextureClipText.shader"},
    {"Shader", 9002, "Internal-GUITexture.shader"},
    {"Shader", 9003, "Internal-GUITextureBlit.shader"},
    {"Shader", 10101, "Font.shader"},
    {"Texture2D", 10001, "Soft.psd"},
    {"Texture2D", 10103, "Arial.ttf"},
    {"Texture2D", 10300, "Default-Particle.psd"},
    {"Texture2D", 10401, "EscToExit_back.png"},
    {"Texture2D", 10402, "EscToExit_text.png"},
    {"Texture2D", 10411, "WarningSign.psd"},
    {"Texture2D", 11001, "GameSkin/box.png"},
    {"Texture2D", 11002, "GameSkin/button active.png"},
    {"Texture2D", 11003, "GameSkin/button hover.png"},
    {"Texture2D", 11004, "GameSkin/button on hover.png"},
    {"Texture2D", 11005, "GameSkin/button on.png"},
    {"Texture2D", 11006, "GameSkin/button.png"},
    {"Texture2D", 11007, "GameSkin/horizontal scrollbar thumb.png"},
    {"Texture2D", 11008, "GameSkin/horizontal scrollbar.png"},
    {"Texture2D", 11009, "GameSkin/horizontalslider.png"},
    {"Texture2D", 11010, "GameSkin/slider thumb active.png"},
    {"Texture2D", 11011, "GameSkin/slider thumb.png"},
    {"Texture2D", 11012, "GameSkin/slidert humb hover.png"},
    {"Texture2D", 11013, "GameSkin/toggle active.png"},
    {"Texture2D", 11014, "GameSkin/toggle hover.png"},
    {"Texture2D", 11015, "GameSkin/toggle on hover.png"},
    {"Texture2D", 11016, "GameSkin/toggle on.png"},
    {"Texture2D", 11017, "GameSkin/toggle on active.png"},
    {"Texture2D", 11018, "GameSkin/toggle.png"},
    {"Texture2D", 11019, "GameSkin/vertical scrollbar thumb.png"},
    {"Texture2D", 11020, "GameSkin/vertical scrollbar.png"},
    {"Texture2D", 11021, "GameSkin/verticalslider.png"},
    {"Texture2D", 11022, "GameSkin/window on.png"},
    {"Texture2D", 11023, "GameSkin/window.png"},
    {"Texture2D", 11024, "GameSkin/textfield.png"},
    {"Texture2D", 11025, "GameSkin/textfield on.png"},
    {"Texture2D", 11026, "GameSkin/textfield hover.png"},
    {"Material", 10100, "Arial.ttf"},
    {"Material", 10104, "Font.mat"},
    {"Material", 10301, "Default-Particle.mat"},
    {"Material", 10302, "Default-Diffuse.mat"},
    {"Font", 10102, "Arial.ttf"},
    {"Mesh", 10202, "Cube.fbx"},
    {"Mesh", 10206, "New-Cylinder.fbx"},
    {"Mesh", 10207, "New-Sphere.fbx"},
    {"Mesh", 10208, "New-Capsule.fbx"},
    {"Mesh", 10209, "New-Plane.fbx"},
    {"Mesh", 10200, "Sphere.fbx"},
    {"Mesh", 10203, "Cylinder.fbx"},
    {"Mesh", 10204, "Plane.fbx"},
    {"Mesh", 10205, "Capsule.fbx"},
    {"MonoBehaviour", 11000, "GameSkin/GameSkin.guiskin"},
    {"MonoScript", 11999, "UserAuthorizationDialog"},
    {"MonoScript", 12000, "Terrain"},
    {"MonoScript", 12001, "GUISkin"},
};

bool ResourceLess(const BuiltinResourceManager::Resource& a, const BuiltinResourceManager::Resource& b)
{
    const int byName = std::strcmp(a.fileName, b.fileName);
    return byName != 0 ? byName < 0 : a.classID < b.classID;
}

bool DependencyLess(const ResourceManager::Dependency& dependency, int instanceID)
{
    return dependency.m_Object.GetInstanceID() < instanceID;
}
} // namespace

BuiltinResourceManager& GetBuiltinResourceManager()
{
    static BuiltinResourceManager manager;
    return manager;
}

void BuiltinResourceManager::RegisterBuiltinResources()
{
    m_ResourcePath = "Library/orvex default resources";
    PersistentManager* persistentManager = GetPersistentManagerPtr();
    m_Resources.clear();
    for (const BuiltinEntry& entry : kBuiltinResources)
    {
        Resource resource;
        resource.fileName = entry.fileName;
        resource.classID = Object::StringToClassID(entry.className);
        resource.localIdentifier = entry.localIdentifier;
        resource.instanceID =
            persistentManager ? persistentManager->PathAndLocalIDToInstanceID(m_ResourcePath, entry.localIdentifier) : 0;
        m_Resources.push_back(resource);
    }
    std::sort(m_Resources.begin(), m_Resources.end(), ResourceLess);
}

Object* BuiltinResourceManager::GetResource(int classID, const std::string& name)
{
    const Resource key = {name.c_str(), classID, 0, 0};
    auto found = std::lower_bound(m_Resources.begin(), m_Resources.end(), key, ResourceLess);
    if (found == m_Resources.end() || found->classID != classID || name != found->fileName)
        return nullptr;
    Object* object = PPtr<Object>::FromInstanceID(found->instanceID).Get();
    if (object && object->IsDerivedFrom(classID))
        return object;
    ErrorString(("The resource " + name + " could not be loaded from the resource file!").c_str());
    return nullptr;
}

ORVEX_IMPLEMENT_OBJECT(ResourceManager)

template <class TransferFunction>
void ResourceManager::Dependency::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Object, "m_Object");
    transfer.Transfer(m_Dependencies, "m_Dependencies");
}

template <class TransferFunction>
void ResourceManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_DependentAssets, "m_DependentAssets");
    if (transfer.IsReading())
    {
        std::sort(m_DependentAssets.begin(), m_DependentAssets.end(), [](const Dependency& a, const Dependency& b) {
            return a.m_Object.GetInstanceID() < b.m_Object.GetInstanceID();
        });
    }
}

std::pair<ResourceManager::Container::const_iterator, ResourceManager::Container::const_iterator>
ResourceManager::GetPathRange(const std::string& path) const
{
    return m_Container.equal_range(path);
}

void ResourceManager::PreloadDependencies(int instanceID)
{
    std::vector<int> visited;
    PreloadDependencies(instanceID, visited);
}

void ResourceManager::PreloadDependencies(int instanceID, std::vector<int>& visited)
{
    auto position = std::lower_bound(visited.begin(), visited.end(), instanceID);
    if (position != visited.end() && *position == instanceID)
        return;
    auto record = std::lower_bound(m_DependentAssets.begin(), m_DependentAssets.end(), instanceID, DependencyLess);
    if (record == m_DependentAssets.end() || record->m_Object.GetInstanceID() != instanceID)
        return;
    visited.insert(position, instanceID);
    for (const PPtr<Object>& dependency : record->m_Dependencies)
    {
        // Dereferencing loads the object when it is not in memory.
        dependency.Get();
        PreloadDependencies(dependency.GetInstanceID(), visited);
    }
}

ResourceManager& GetResourceManager()
{
    return static_cast<ResourceManager&>(GetGlobalManager(kResourceManager));
}
