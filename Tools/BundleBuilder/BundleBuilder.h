#pragma once
// A player bundle's data folder made from objects built in code: the global
// managers and level 0 in "mainData", the script assets with level 0's
// shared assets, the later levels and their shared assets, the prefabs and
// resources scripts load by path. The sample bundle's writer and the scene
// compiler both build through it; the script assemblies are loaded from the
// bundle's Data/Managed, so that script components are written with their
// fields.
//
//     BundleBuilder bundle(dataFolder, "Game.dll");
//     bundle.AddManagers({"Assets/Scenes/Menu.scene"}, {"OrvexKits.dll", "Game.dll"});
//     GameObject& menu = bundle.MakeGameObject("Menu");
//     bundle.AddScriptComponent(menu, bundle.Script("Menu", "Game.dll"));
//     bundle.AddRoot(0, menu);
//     bundle.Write();
//
// Objects are placed in the files in the order they were given, so the same
// calls write the same bytes.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Tools/BuiltinResources/BuiltinResourcesWriter.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"

class GameManager;
class MonoBehaviour;
class MonoManager;
class MonoScript;
class NetworkManager;
class PlayerSettings;
class PreloadData;
class ResourceManager;
namespace Orvex
{
class GameObject;
}

// An object made as a data file holds it: produced, with its defaults, and
// neither awake nor registered with any manager.
template <class T>
T& MakeBundleObject()
{
    auto* object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    object->ResetDefaults();
    return *object;
}

class BundleBuilder
{
public:
    // Level components refer to scripts of this assembly unless told otherwise.
    BundleBuilder(const std::string& dataFolder, const std::string& scriptAssembly);

    // The sample bundles' managers: the script kits, the REST kit and the
    // bundle's own assembly after the engine module, with the kits'
    // components listed by the script manager so that scripts add them by name.
    void AddManagers(const std::vector<std::string>& levels);
    // The managers with the given assemblies after the engine module, in load
    // order; the caller lists the scripts. False when an assembly does not load.
    bool AddManagers(const std::vector<std::string>& levels, const std::vector<std::string>& assemblies);

    // Null before AddManagers.
    PlayerSettings* GetPlayerSettings() const { return m_PlayerSettings; }
    MonoManager* GetMonoManager() const { return m_MonoManager; }

    // A game object with a Transform and one script component per class name.
    Orvex::GameObject& AddGameObject(int level, const char* name, const std::vector<const char*>& scripts,
                                     Orvex::GameObject* parent = nullptr);
    // The same, written as it is without following its hierarchy, whatever
    // its links say.
    Orvex::GameObject& AddLooseGameObject(int level, const char* name, Orvex::GameObject* parent = nullptr);
    // An inactive game object hierarchy stored with level 0's shared assets,
    // which scripts load with Resources.Load under the path.
    Orvex::GameObject& AddPrefab(const char* resourcePath, const char* name, const std::vector<const char*>& children,
                                 const std::vector<const char*>& scripts = {});

    // Building blocks: a game object with its Transform (under the parent's),
    // saved active; nothing of it runs in this tool.
    Orvex::GameObject& MakeGameObject(const std::string& name, Orvex::GameObject* parent = nullptr);
    // A script component bound to the script (its managed instance made, its
    // constructor run), and nothing else of it run.
    MonoBehaviour& AddScriptComponent(Orvex::GameObject& gameObject, MonoScript& script);
    // A root of a level, written with its whole hierarchy in the order given.
    void AddRoot(int level, Orvex::GameObject& root);
    // A hierarchy made with MakeGameObject stored as a prefab (made inactive)
    // under the path.
    void AddPrefab(const std::string& resourcePath, Orvex::GameObject& root);

    // An asset stored with a level's shared assets, which scripts load with
    // Resources.Load under the path (lower-cased, as the table keeps it).
    void AddResource(int level, const char* resourcePath, Object& asset);
    // An asset written elsewhere that scripts load with Resources.Load under the path.
    void AddResource(const char* resourcePath, Object& asset);
    // An asset stored with a level's shared assets that only references reach.
    void AddAsset(int level, Object& asset);

    // The script asset of a class, made on first use and stored with level
    // 0's shared assets. Without an assembly, the script of any assembly
    // already made for the class name, else one of the bundle's own.
    MonoScript& Script(const char* className, const char* assembly = nullptr, const char* nameSpace = "");
    // Listed by the script manager: scripts may add the class by name.
    void ListScript(MonoScript& script);

    // A later level's shared assets and their preload list (level 0's come with the managers).
    PreloadData& AddLevel(int level);
    // Written after the hierarchies, at a path ID of the caller's choosing.
    void Place(int level, Object& object, int pathID);

    bool Write();

    const std::string& GetDataFolder() const { return m_Writer.GetDataFolder(); }
    DataFolderWriter& GetWriter() { return m_Writer; }

    // The networked bundles' network manager and master server interface in
    // their slots of "mainData".
    NetworkManager& AddNetworkManager();
    // The built-in resources file beside "mainData", and the shader name map
    // that lists its shaders.
    BuiltinResourceObjects AddBuiltinResourcesAndShaderNames();

private:
    Orvex::GameObject& MakeGameObject(const char* name, const std::vector<const char*>& scripts,
                                      Orvex::GameObject* parent);
    void AddManagerObjects(const std::vector<std::string>& levels);
    void AddManager(GameManager& manager, int slot);

    struct PlacedObject
    {
        int level;
        Object* object;
        int pathID;
    };

    DataFolderWriter m_Writer;
    std::string m_ScriptAssembly;
    std::vector<MonoScript*> m_Scripts;
    std::map<int, std::vector<Orvex::GameObject*>> m_Roots;
    std::vector<Orvex::GameObject*> m_Prefabs;
    MonoManager* m_MonoManager = nullptr;
    ResourceManager* m_Resources = nullptr;
    PlayerSettings* m_PlayerSettings = nullptr;
    std::vector<std::pair<int, Orvex::GameObject*>> m_Loose;
    std::vector<PlacedObject> m_Placed;
};
