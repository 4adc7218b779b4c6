// Writes the data files of a player bundle from objects made in code: the
// global managers and level 0 in "mainData", the script assets with the
// shared assets of level 0, and the later levels. The script assemblies and
// the engine module are put into Data/Managed by the build beside it.
//
//     orvex_write_bundle --kind sample|test|quit|hostile|bench --out BUNDLE
//
// "sample" is the bundle `make play` runs; "test", "quit" and "hostile"
// serve the player's tests, "bench" its benchmark.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "PlatformDependent/iPhonePlayer/ShellEngine.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PlayerStartup.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"

namespace
{
template <class T>
T* Make()
{
    auto* object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    object->ResetDefaults();
    return object;
}

class BundleBuilder
{
public:
    BundleBuilder(const std::string& dataFolder, const std::string& scriptAssembly)
        : m_Writer(dataFolder)
        , m_ScriptAssembly(scriptAssembly)
    {
    }

    // The script manager loads the bundle's assemblies here as in the
    // player, so that script components are written with their fields.
    void AddManagers(const std::vector<std::string>& levels)
    {
        auto* monoManager = Make<MonoManager>();
        monoManager->SetAssemblyNames({"OrvexEngine.dll", "", m_ScriptAssembly});
        SetGlobalManager(kScriptingManager, monoManager);
        monoManager->ReloadAssemblies(monoManager->GetPlayerAssemblyMask());
        auto* build = Make<BuildSettings>();
        build->SetLevels(levels);
        AddManager(*Make<PlayerSettings>(), kPlayerSettings);
        AddManager(*Make<InputManager>(), kInputManager);
        AddManager(*Make<TagManager>(), kTagManager);
        AddManager(*monoManager, kScriptingManager);
        AddManager(*Make<TimeManager>(), kTimeManager);
        AddManager(*Make<DelayedCallManager>(), kDelayedCallManager);
        AddManager(*build, kBuildSettings);
        AddManager(*Make<NotificationManager>(), kNotificationManager);
        AddManager(*Make<QualitySettings>(), kQualitySettings);
        AddManager(*Make<ResourceManager>(), kResourceManager);
        // Level 0's shared assets start with the preload list, then the scripts.
        m_Writer.Add(DataFolderWriter::SharedAssetsFileName(0), *Make<PreloadData>(), 1);
    }

    // A game object with a Transform and one script component per class name.
    GameObject& AddGameObject(int level, const char* name, const std::vector<const char*>& scripts,
                              GameObject* parent = nullptr)
    {
        GameObject& gameObject = MakeGameObject(name, scripts, parent);
        if (!parent)
            m_Roots[level].push_back(&gameObject);
        return gameObject;
    }

    // The same, written as it is without following its hierarchy, whatever
    // its links say.
    GameObject& AddLooseGameObject(int level, const char* name, GameObject* parent = nullptr)
    {
        GameObject& gameObject = MakeGameObject(name, {}, parent);
        m_Loose.push_back({level, &gameObject});
        return gameObject;
    }

    GameObject& MakeGameObject(const char* name, const std::vector<const char*>& scripts, GameObject* parent)
    {
        auto* gameObject = Make<GameObject>();
        gameObject->SetName(name);
        auto* transform = Make<Transform>();
        gameObject->AddComponentInternal(transform);
        for (const char* script : scripts)
        {
            auto* behaviour = Make<MonoBehaviour>();
            gameObject->AddComponentInternal(behaviour);
            behaviour->SetScript(PPtr<MonoScript>(&Script(script)));
        }
        // Saved active; nothing of it runs in this tool.
        gameObject->SetActiveFlagInternal(true);
        if (parent)
            transform->SetParent(&parent->GetComponent<Transform>(), 0);
        return *gameObject;
    }

    void AddLevel(int level)
    {
        if (level > 0)
            m_Writer.Add(DataFolderWriter::SharedAssetsFileName(level), *Make<PreloadData>(), 1);
    }

    // Written after the hierarchies, at a path ID of the caller's choosing.
    void Place(int level, Object& object, int pathID) { m_Placed.push_back({level, &object, pathID}); }

    bool Write()
    {
        for (auto& [level, roots] : m_Roots)
        {
            for (GameObject* root : roots)
                m_Writer.AddHierarchy(DataFolderWriter::LevelFileName(level), *root);
        }
        for (auto& [level, gameObject] : m_Loose)
            m_Writer.AddGameObject(DataFolderWriter::LevelFileName(level), *gameObject);
        for (const PlacedObject& placed : m_Placed)
            m_Writer.Add(DataFolderWriter::LevelFileName(placed.level), *placed.object, placed.pathID);
        return m_Writer.Write();
    }

    const std::string& GetDataFolder() const { return m_Writer.GetDataFolder(); }

private:
    void AddManager(GameManager& manager, int slot) { m_Writer.Add("mainData", manager, slot + 1); }

    MonoScript& Script(const char* className)
    {
        for (MonoScript* script : m_Scripts)
        {
            if (script->GetScriptClassName() == className)
                return *script;
        }
        auto* script = Make<MonoScript>();
        script->Init(className, "", m_ScriptAssembly);
        script->SetName(className);
        script->Rebuild();
        m_Writer.Add(DataFolderWriter::SharedAssetsFileName(0), *script);
        m_Scripts.push_back(script);
        return *script;
    }

    struct PlacedObject
    {
        int level;
        Object* object;
        int pathID;
    };

    DataFolderWriter m_Writer;
    std::string m_ScriptAssembly;
    std::vector<MonoScript*> m_Scripts;
    std::map<int, std::vector<GameObject*>> m_Roots;
    std::vector<std::pair<int, GameObject*>> m_Loose;
    std::vector<PlacedObject> m_Placed;
};

// Points every reference of the object that names one object at another.
class Retarget : public GenerateIDFunctor
{
public:
    Retarget(Object& from, Object& to)
        : m_From(from.GetInstanceID())
        , m_To(to.GetInstanceID())
    {
    }
    int GenerateInstanceID(int instanceID, int) override { return instanceID == m_From ? m_To : instanceID; }

    void Apply(Object& object)
    {
        PPtrRemapTransfer transfer(0, true);
        transfer.SetGenerateIDFunctor(this);
        object.VirtualTransfer(transfer);
    }

private:
    int m_From;
    int m_To;
};

// Level 0 moves, ticks and after a few seconds hands over to level 1; the
// director survives the switch and quits the player a while later.
void BuildSample(BundleBuilder& bundle)
{
    bundle.AddManagers({"Assets/Scenes/Start.scene", "Assets/Scenes/Second.scene"});
    bundle.AddGameObject(0, "Mover", {"Mover"});
    bundle.AddGameObject(0, "Ticker", {"Ticker"});
    bundle.AddGameObject(0, "Director", {"LevelDirector"});
    bundle.AddLevel(1);
    bundle.AddGameObject(1, "Greeter", {"Greeter"});
}

// The in-process player tests: message receivers in a small hierarchy, a
// kept object, a second level, and a third level whose file does not read.
void BuildTest(BundleBuilder& bundle)
{
    bundle.AddManagers({"Assets/Scenes/First.scene", "Assets/Scenes/Second.scene", "Assets/Scenes/Broken.scene"});
    GameObject& root = bundle.AddGameObject(0, "Root", {"MessageReceiver"});
    bundle.AddGameObject(0, "Child", {"MessageReceiver"}, &root);
    bundle.AddGameObject(0, "Silent", {});
    bundle.AddGameObject(0, "Keeper", {"Keeper"});
    bundle.AddLevel(1);
    bundle.AddGameObject(1, "Arrival", {"MessageReceiver"});
    bundle.AddLevel(2);
    bundle.AddGameObject(2, "Unreadable", {});
}

// The player-loop benchmark: one scripted mover to clone, nothing else.
void BuildBench(BundleBuilder& bundle)
{
    bundle.AddManagers({"Assets/Scenes/Bench.scene"});
    bundle.AddGameObject(0, "Template", {"BenchMover"});
}

// A script quits the player in its third frame.
void BuildQuit(BundleBuilder& bundle)
{
    bundle.AddManagers({"Assets/Scenes/Quit.scene"});
    bundle.AddGameObject(0, "Quitter", {"Quitter"});
}

// A first level whose contents lie, each lie in a game object named after
// it: references to objects of other classes, objects at path IDs no load
// can give an instance ID, a reference past the objects the load reserves
// IDs for, broken hierarchies, a component listed twice. Its script then
// loads level 1, whose file does not read, and quits.
void BuildHostile(BundleBuilder& bundle)
{
    bundle.AddManagers({"Assets/Scenes/Hostile.scene", "Assets/Scenes/Unreadable.scene"});
    bundle.AddGameObject(0, "Runner", {"HostileRunner"});
    auto transformOf = [](GameObject& gameObject) -> Transform& { return gameObject.GetComponent<Transform>(); };

    GameObject& listsAGameObject = bundle.AddLooseGameObject(0, "ComponentNamesAGameObject");
    GameObject& listed = bundle.AddLooseGameObject(0, "ListedAsAComponent");
    listsAGameObject.GetComponentContainer().push_back(
        GameObject::ComponentPair(Transform::kClassID, LazyPPtr<Component>(&transformOf(listed))));
    Retarget(transformOf(listed), listed).Apply(listsAGameObject);

    GameObject& father = bundle.AddLooseGameObject(0, "FatherNamesAGameObject");
    GameObject& son = bundle.AddLooseGameObject(0, "Son", &father);
    Retarget(transformOf(father), father).Apply(transformOf(son));

    GameObject& parent = bundle.AddLooseGameObject(0, "ChildNamesAGameObject");
    GameObject& child = bundle.AddLooseGameObject(0, "Child", &parent);
    Retarget(transformOf(child), child).Apply(transformOf(parent));

    GameObject& owner = bundle.AddLooseGameObject(0, "OwnerNamesATransform");
    Retarget(owner, transformOf(owner)).Apply(transformOf(owner));

    const struct
    {
        const char* name;
        int pathID;
    } placements[] = {
        {"PathIDMinusOne", -1}, {"PathIDZero", 0}, {"PathIDNearTheTop", 0x7FFFFFFE}, {"PathIDAtTheTop", 0x7FFFFFFF}};
    for (const auto& placement : placements)
    {
        GameObject& holder = bundle.AddLooseGameObject(0, placement.name);
        bundle.Place(0, transformOf(holder), placement.pathID);
    }

    // A time manager beyond the level's objects: the level load skips it,
    // so the child reference to it lies past the IDs the load reserves.
    Transform& pastTheLevel = transformOf(bundle.AddLooseGameObject(0, "ChildPastTheLevel"));
    TimeManager* spare = Make<TimeManager>();
    pastTheLevel.GetChildrenInternal().push_back(LazyPPtr<Transform>(&pastTheLevel));
    Retarget(pastTheLevel, *spare).Apply(pastTheLevel);
    bundle.Place(0, *spare, 100000);

    Transform& self = transformOf(bundle.AddLooseGameObject(0, "OwnFather"));
    self.GetFatherInternal() = LazyPPtr<Transform>(&self);
    self.GetChildrenInternal().push_back(LazyPPtr<Transform>(&self));

    Transform& cycleTop = transformOf(bundle.AddLooseGameObject(0, "CycleFirst"));
    Transform& cycleBottom = transformOf(bundle.AddLooseGameObject(0, "CycleSecond", &cycleTop.GetGameObject()));
    cycleTop.GetFatherInternal() = LazyPPtr<Transform>(&cycleBottom);
    cycleBottom.GetChildrenInternal().push_back(LazyPPtr<Transform>(&cycleTop));

    GameObject& twice = bundle.AddLooseGameObject(0, "ComponentListedTwice");
    twice.GetComponentContainer().push_back(twice.GetComponentContainer()[0]);
}
} // namespace

int main(int argc, char** argv)
{
    std::string kind;
    std::string bundleFolder;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (std::strcmp(argv[i], "--kind") == 0)
            kind = argv[i + 1];
        else if (std::strcmp(argv[i], "--out") == 0)
            bundleFolder = argv[i + 1];
    }
    if (bundleFolder.empty() ||
        (kind != "sample" && kind != "test" && kind != "quit" && kind != "hostile" && kind != "bench"))
    {
        std::fprintf(stderr, "usage: %s --kind sample|test|quit|hostile|bench --out BUNDLE\n", argv[0]);
        return 2;
    }

    ScriptRuntimeFolders runtimeFolders{ORVEX_MONO_FRAMEWORK_FOLDER, ORVEX_MONO_CONFIG_FOLDER,
                                        ORVEX_MONO_LIBRARY_FOLDER};
    if (!StartBundleScriptRuntime(bundleFolder, runtimeFolders))
        return 1;
    InitializeEngineNoGraphics();
    Object::CallInitializeClassCallbacks();
    BuildMessageHandler();
    new PathNamePersistentManager(0, 2);

    const std::string dataFolder = JoinPath(bundleFolder, "Data");
    SetBaseFolder(dataFolder);
    const char* scriptAssembly = kind == "sample"  ? "Assembly-CSharp.dll"
                                 : kind == "bench" ? "PlayerBenchmarkScripts.dll"
                                                   : "PlayerTestScripts.dll";
    BundleBuilder bundle(dataFolder, scriptAssembly);
    if (kind == "sample")
        BuildSample(bundle);
    else if (kind == "test")
        BuildTest(bundle);
    else if (kind == "bench")
        BuildBench(bundle);
    else if (kind == "hostile")
        BuildHostile(bundle);
    else
        BuildQuit(bundle);
    if (!bundle.Write())
        return 1;
    // The test bundle's level 2 and the hostile bundle's level 1 exist but are
    // no serialized files.
    const char garbage[] = "this is not a level";
    const int unreadableLevel = kind == "test" ? 2 : kind == "hostile" ? 1 : 0;
    if (unreadableLevel != 0 &&
        !WriteBytesToFile(garbage, sizeof(garbage),
                          JoinPath(dataFolder, DataFolderWriter::LevelFileName(unreadableLevel))))
        return 1;
    return 0;
}
