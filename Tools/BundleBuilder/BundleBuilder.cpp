/*
 * Assembles a game data folder from objects made in code: global managers in mainData, scene
 * objects in level files, and scripts, prefabs and assets in shared assets files. Managers,
 * scripts and assets go to the writer at once, while roots, prefabs, loose objects and placed
 * objects are queued until Write hands them over. AddManagers belongs first, because it creates
 * the script manager and the resource manager that later calls consult. Script assets are cached
 * by class, so components of the same class share one.
 */
#include "Tools/BundleBuilder/BundleBuilder.h"

#include <algorithm>
#include <cctype>

#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Dynamics/NavMeshLayers.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/ScriptMapper.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// The script kits' assembly, loaded between the engine module and the
// game's, and its components.
constexpr const char* kKitsAssembly = "OrvexKits.dll";
const char* const kKitComponents[] = {
    "Tween", "BriskTimer",
    "SpriteManager", "PixelRectSprite", "ScreenPositioner", "UIManager", "SpriteText", "LumoAnimationManager",
    "AnimationPump", "AtlasSprite", "GridAnimatedSprite", "SuperSprite", "UIPanel", "UIPanelManager",
    "UIBistateInteractivePanel", "UIDraggablePanel", "UICycleToggleButton", "UICycleToggleButton3D",
    "SimpleAnimatedSprite", "UIPushButton", "UISliderKnob", "UIValueSlider", "UIRayTriggerButton",
    "UIPanelSwitchButton", "UISceneLoadButton", "UIWebLinkButton", "UIObjectButton", "UIRadioButton",
    "UIObjectRadioButton", "UIPanelTabButton", "UIProgressBar",
    "UIScrollingList", "UIListEntry",
};
// The REST kit's, loaded after the kits: its behaviours that scripts add,
// and the plugin managers and listeners a scene may hold.
constexpr const char* kRestKitAssembly = "QeltRestKit.dll";
const char* const kRestKitComponents[] = {
    "RestKitBehaviour",        "MainThreadQueue",
    "SignalPluginManager",     "SignalPluginEventListener",
    "NumberPairPluginManager", "NumberPairPluginEventListener",
    "AuxiliaryPluginManager",  "AuxiliaryPluginEventListener",
    "SundrioManager",          "SundrioEventListener",
    "SundrioTwoManager",       "SundrioTwoEventListener",
    "FlurryManager",           "FlurryEventListener",
    "GameCenterManager",       "GameCenterEventListener",
    "GameCenterDemoGUI",       "MoPubManager",
    "MoPubEventListener",      "MoPubDemoGUI",
    "TwitterManager",          "TwitterEventListener",
    "TwitterDemoGUI",          "FacebookManager",
    "FacebookEventListener",   "FacebookDemoGUI",
    "VungleManager",           "VungleEventListener",
    "VungleDemoGUI",
};

// Taking the character as unsigned matters, because std::tolower is undefined for negative values
// other than EOF, which plain char can yield for non-ASCII bytes.
std::string LowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Clears the flag on the object and, recursively, on its descendants. Children attached after the
// call keep their own flag.
void SetInactive(GameObject& gameObject)
{
    gameObject.SetActiveFlagInternal(false);
    Transform& transform = gameObject.GetComponent<Transform>();
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        SetInactive(transform.GetChild(i).GetGameObject());
}
} // namespace

BundleBuilder::BundleBuilder(const std::string& dataFolder, const std::string& scriptAssembly)
    : m_Writer(dataFolder)
    , m_ScriptAssembly(scriptAssembly)
{
}

// Uses the standard assembly list and then makes a script asset for each kit component. Callers
// that need to know whether the assemblies loaded use the overload below, which returns it.
void BundleBuilder::AddManagers(const std::vector<std::string>& levels)
{
    AddManagers(levels, {kKitsAssembly, kRestKitAssembly, m_ScriptAssembly});
    // The kits add their components by name: the script manager lists
    // their script assets, which no object of a level may refer to.
    for (const char* kitComponent : kKitComponents)
        ListScript(Script(kitComponent, kKitsAssembly));
    for (const char* kitComponent : kRestKitComponents)
        ListScript(Script(kitComponent, kRestKitAssembly));
}

bool BundleBuilder::AddManagers(const std::vector<std::string>& levels, const std::vector<std::string>& assemblies)
{
    // The script manager loads the bundle's assemblies here as in the
    // player, so that script components are written with their fields.
    m_MonoManager = &MakeBundleObject<MonoManager>();
    std::vector<std::string> names = {"OrvexEngine.dll", ""};
    // The caller's assemblies keep their order after the two fixed entries, so the first of them
    // has index 2.
    names.insert(names.end(), assemblies.begin(), assemblies.end());
    m_MonoManager->SetAssemblyNames(names);
    // Registered as the global script manager before the assemblies are loaded through it.
    SetGlobalManager(kScriptingManager, m_MonoManager);
    // The result is kept rather than acted on: the managers are added even when loading failed,
    // and the caller decides what a false return means.
    const bool loaded = m_MonoManager->ReloadAssemblies(m_MonoManager->GetPlayerAssemblyMask()) ==
                        MonoManager::kReloadSucceeded;
    AddManagerObjects(levels);
    return loaded;
}

// Needs m_MonoManager to be set, since it is dereferenced here. Each manager's identifier in
// mainData follows from its slot, not from its position in this sequence.
void BundleBuilder::AddManagerObjects(const std::vector<std::string>& levels)
{
    auto* build = &MakeBundleObject<BuildSettings>();
    build->SetLevels(levels);
    m_PlayerSettings = &MakeBundleObject<PlayerSettings>();
    AddManager(*m_PlayerSettings, kPlayerSettings);
    AddManager(MakeBundleObject<InputManager>(), kInputManager);
    AddManager(MakeBundleObject<TagManager>(), kTagManager);
    AddManager(*m_MonoManager, kScriptingManager);
    AddManager(MakeBundleObject<TimeManager>(), kTimeManager);
    AddManager(MakeBundleObject<DelayedCallManager>(), kDelayedCallManager);
    AddManager(*build, kBuildSettings);
    AddManager(MakeBundleObject<NotificationManager>(), kNotificationManager);
    AddManager(MakeBundleObject<QualitySettings>(), kQualitySettings);
    AddManager(MakeBundleObject<RenderManager>(), kRenderManager);
    // From here on prefabs and resources can be registered by path. AddPrefab and AddResource
    // calls made before this point skip the path entry without reporting it.
    m_Resources = &MakeBundleObject<ResourceManager>();
    AddManager(*m_Resources, kResourceManager);
    AddManager(MakeBundleObject<PhysicsManager>(), kPhysicsManager);
    AddManager(MakeBundleObject<NavMeshLayers>(), kNavMeshLayers);
    // Level 0's shared assets start with the preload list, then the scripts.
    m_Writer.Add(DataFolderWriter::SharedAssetsFileName(0), MakeBundleObject<PreloadData>(), 1);
}

// Without a parent the object becomes a root of the level. With one, level is not used, and the
// object is written as part of the hierarchy its parent belongs to.
GameObject& BundleBuilder::AddGameObject(int level, const char* name, const std::vector<const char*>& scripts,
                                         GameObject* parent)
{
    GameObject& gameObject = MakeGameObject(name, scripts, parent);
    if (!parent)
        m_Roots[level].push_back(&gameObject);
    return gameObject;
}

// Queued by itself instead of as a root, so Write passes it to AddGameObject rather than
// AddHierarchy, even when it has a parent.
GameObject& BundleBuilder::AddLooseGameObject(int level, const char* name, GameObject* parent)
{
    GameObject& gameObject = MakeGameObject(name, {}, parent);
    m_Loose.push_back({level, &gameObject});
    return gameObject;
}

// The children are made before the prefab is registered, because registration deactivates the tree
// as it stands at that moment.
GameObject& BundleBuilder::AddPrefab(const char* resourcePath, const char* name,
                                     const std::vector<const char*>& children, const std::vector<const char*>& scripts)
{
    GameObject& prefab = MakeGameObject(name, scripts, nullptr);
    for (const char* child : children)
        MakeGameObject(child, {}, &prefab);
    AddPrefab(resourcePath, prefab);
    return prefab;
}

// The transform is attached before the parent link is made, and a parent must already have its
// own, as objects made here do.
GameObject& BundleBuilder::MakeGameObject(const std::string& name, GameObject* parent)
{
    auto& gameObject = MakeBundleObject<GameObject>();
    gameObject.SetName(name.c_str());
    auto& transform = MakeBundleObject<Transform>();
    gameObject.AddComponentInternal(&transform);
    // Saved active; nothing of it runs in this tool.
    gameObject.SetActiveFlagInternal(true);
    if (parent)
        transform.SetParent(&parent->GetComponent<Transform>(), 0);
    return gameObject;
}

GameObject& BundleBuilder::MakeGameObject(const char* name, const std::vector<const char*>& scripts,
                                          GameObject* parent)
{
    GameObject& gameObject = MakeGameObject(std::string(name), parent);
    // Names are looked up without an assembly, so a kit component already listed by AddManagers is
    // reused.
    for (const char* script : scripts)
        AddScriptComponent(gameObject, Script(script));
    return gameObject;
}

MonoBehaviour& BundleBuilder::AddScriptComponent(GameObject& gameObject, MonoScript& script)
{
    // Added and bound while the game object reads as inactive: an active one
    // would have it join the update lists and schedule its Start.
    const bool active = gameObject.IsActive();
    // Must precede both the attachment and SetScript. The former state is put back afterwards, so
    // an object that was already inactive stays so.
    gameObject.SetActiveFlagInternal(false);
    auto& behaviour = MakeBundleObject<MonoBehaviour>();
    gameObject.AddComponentInternal(&behaviour);
    behaviour.SetScript(PPtr<MonoScript>(&script));
    gameObject.SetActiveFlagInternal(active);
    return behaviour;
}

// For objects built elsewhere, for example with MakeGameObject. Nothing checks for duplicates: a
// root added twice is handed to the writer twice.
void BundleBuilder::AddRoot(int level, GameObject& root)
{
    m_Roots[level].push_back(&root);
}

// Queues the tree for level 0's shared assets, whatever level uses it, and registers it by
// lower-cased path: "Effects/Spark" is stored as "effects/spark". Without a resource manager it is
// still written, but has no path.
void BundleBuilder::AddPrefab(const std::string& resourcePath, GameObject& root)
{
    SetInactive(root);
    m_Prefabs.push_back(&root);
    if (m_Resources)
        m_Resources->GetContainer().insert({LowerCase(resourcePath), PPtr<Object>(&root)});
}

void BundleBuilder::AddResource(int level, const char* resourcePath, Object& asset)
{
    m_Writer.Add(DataFolderWriter::SharedAssetsFileName(level), asset);
    AddResource(resourcePath, asset);
}

// Registers the path alone. The asset itself has to reach the writer by another call, such as
// AddAsset or the overload above.
void BundleBuilder::AddResource(const char* resourcePath, Object& asset)
{
    if (m_Resources)
        m_Resources->GetContainer().insert({LowerCase(resourcePath), PPtr<Object>(&asset)});
}

void BundleBuilder::AddAsset(int level, Object& asset)
{
    m_Writer.Add(DataFolderWriter::SharedAssetsFileName(level), asset);
}

// Gives the level's shared assets file its preload list at identifier 1 and returns it for the
// caller to fill. For level 0 AddManagerObjects already takes that identifier.
PreloadData& BundleBuilder::AddLevel(int level)
{
    auto& preload = MakeBundleObject<PreloadData>();
    m_Writer.Add(DataFolderWriter::SharedAssetsFileName(level), preload, 1);
    return preload;
}

// Queues an object for the level file at an identifier the caller chooses; keeping it clear of
// others in that file is up to the caller.
void BundleBuilder::Place(int level, Object& object, int pathID)
{
    m_Placed.push_back({level, &object, pathID});
}

// Hands over the queued objects and then writes the files. The queues are not emptied, so a second
// call would add the same objects again.
bool BundleBuilder::Write()
{
    for (auto& [level, roots] : m_Roots)
    {
        for (GameObject* root : roots)
            m_Writer.AddHierarchy(DataFolderWriter::LevelFileName(level), *root);
    }
    for (GameObject* prefab : m_Prefabs)
        m_Writer.AddHierarchy(DataFolderWriter::SharedAssetsFileName(0), *prefab);
    for (auto& [level, gameObject] : m_Loose)
        m_Writer.AddGameObject(DataFolderWriter::LevelFileName(level), *gameObject);
    for (const PlacedObject& placed : m_Placed)
        m_Writer.Add(DataFolderWriter::LevelFileName(placed.level), *placed.object, placed.pathID);
    return m_Writer.Write();
}

// Kept apart from AddManagers, so a bundle holds the two network managers only if this is called.
// The returned manager can still be configured before Write.
NetworkManager& BundleBuilder::AddNetworkManager()
{
    auto& manager = MakeBundleObject<NetworkManager>();
    AddManager(manager, kNetworkManager);
    AddManager(MakeBundleObject<MasterServerInterface>(), kMasterServerInterface);
    return manager;
}

// Maps each built-in shader under the name it reports. The caller receives the objects and must
// keep them alive until Write is done, since the writer and the mapper refer to them, and then
// free them with DestroyBuiltinResources.
BuiltinResourceObjects BundleBuilder::AddBuiltinResourcesAndShaderNames()
{
    BuiltinResourceObjects builtins = AddBuiltinResources(m_Writer);
    auto& mapper = MakeBundleObject<ScriptMapper>();
    for (Shader* shader : builtins.shaders)
        mapper.AddShader(shader, shader->GetName());
    AddManager(mapper, kScriptMapper);
    return builtins;
}

void BundleBuilder::AddManager(GameManager& manager, int slot)
{
    // Identifiers start at 1 while slots start at 0, so slot 4 is stored at identifier 5.
    m_Writer.Add("mainData", manager, slot + 1);
}

// Returns the existing script asset or makes one. Order matters for short names: after
// AddManagers, "UIPushButton" finds the kit's script, but before it the same call would create a
// script assigned to m_ScriptAssembly, which later short lookups would then find first.
MonoScript& BundleBuilder::Script(const char* className, const char* assembly, const char* nameSpace)
{
    // Without an assembly a class name finds the script of any: the samples
    // name the kits' components as they name their own.
    const std::string assemblyName = assembly ? std::string(assembly) : m_ScriptAssembly;
    for (MonoScript* script : m_Scripts)
    {
        if (script->GetScriptClassName() == className &&
            (!assembly || (script->GetNamespace() == nameSpace && script->GetAssemblyName() == assemblyName)))
            return *script;
    }
    auto& script = MakeBundleObject<MonoScript>();
    script.Init(className, nameSpace, assemblyName);
    script.SetName(className);
    script.Rebuild();
    // Scripts go to level 0's shared assets regardless of which level uses them, and the cache
    // entry below keeps a class from being written twice.
    m_Writer.Add(DataFolderWriter::SharedAssetsFileName(0), script);
    m_Scripts.push_back(&script);
    return script;
}

// Does nothing until a script manager exists. AddManagers calls it after that manager was handed
// to the writer, so the list is still growing at that point.
void BundleBuilder::ListScript(MonoScript& script)
{
    if (m_MonoManager)
        m_MonoManager->AddScript(script);
}
