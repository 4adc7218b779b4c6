// Writes the data files of a player bundle from objects made in code: the
// global managers and level 0 in "mainData", the script assets with the
// shared assets of level 0, and the later levels. The script assemblies and
// the engine module are put into Data/Managed by the build beside it.
//
//     orvex_write_bundle --kind KIND --out BUNDLE
//
// "sample" is the bundle `make play-samples` runs; "test", "quit", "input",
// "hostile" and "hostile-files" serve the player's tests, "game-device" the
// game's, "bench" its benchmark; "net" is the networked sample of
// `make play-net` and the network players' tests.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/PlayerStartup.h"
#include "Classes/ShellEngine.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Graphics/ScriptMapper.h"
#include "Tools/BuiltinResources/BuiltinResourcesWriter.h"
#include "Tools/BundleBuilder/BundleBuilder.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"
#include "Tools/PlayerBundle/SampleNavigation.h"
#include "Tools/PlayerBundle/ParticleSample.h"
#include "Tools/PlayerBundle/PhysicsSample.h"
#include "Tools/PlayerBundle/AnimationSample.h"
#include "Tools/PlayerBundle/RenderingSample.h"
#include "Tools/PlayerBundle/SkinnedTubeSample.h"
#include "Tools/PlayerBundle/AudioSample.h"
#include "Tools/PlayerBundle/GUIKitSample.h"
#include "Tools/PlayerBundle/GUISample.h"
#include "Tools/PlayerBundle/KeyboardSample.h"
#include "Tools/PlayerBundle/SocialSample.h"
#include "Tools/PlayerBundle/SpriteSample.h"
#include "Tools/PlayerBundle/StreamedLevelSample.h"
#include "Tools/PlayerBundle/TextSample.h"
#include "Tools/PlayerBundle/RestSample.h"
#include "Tools/PlayerBundle/WebSample.h"

namespace
{
template <class T>
T* Make()
{
    return &MakeBundleObject<T>();
}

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

// The signed preferences' secret and salts, the sample's settings: the
// secret on the first line, then one salt a line.
bool WriteSigningSettings(const std::string& dataFolder)
{
    std::ofstream file(JoinPath(dataFolder, "signing.txt"), std::ios::binary | std::ios::trunc);
    file << "Orvex-signing-secret\nqx7Lm2Pa\nB4vtR9sE\nw1ZcK6nH\nJ8dyF3uQ\nm5GhT0pW\n";
    return static_cast<bool>(file);
}

// Level 0 moves, ticks, makes web requests and after a few seconds hands
// over to level 1; the director survives the switch and quits the player a
// while later.
// What `make play-samples` plays: the plug-ins' answers, the immediate-mode GUI
// menu's taps in level 0 and its window's drag in level 1, then the GUI kit
// menu's drag and taps in level 3. Each file counts frames from the start
// of the run; an events file must not go back in frames, so their lines are
// merged in frame order, a file's own order kept among equal frames.
bool WritePlayEvents(const std::string& dataFolder)
{
    const std::filesystem::path bundle = std::filesystem::absolute(dataFolder).parent_path();
    std::vector<std::pair<long, std::string>> lines;
    for (const char* part : {"PluginSample.events", "GUISample.events", "GUIKitMenu.events"})
    {
        std::ifstream in(bundle / part, std::ios::binary);
        if (!in)
            return false;
        for (std::string line; std::getline(in, line);)
        {
            const size_t key = line.find("\"frame\":");
            if (key == std::string::npos)
                return false;
            lines.emplace_back(std::strtol(line.c_str() + key + 8, nullptr, 10), line);
        }
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::ofstream play(bundle / "Play.events", std::ios::binary | std::ios::trunc);
    for (const auto& line : lines)
        play << line.second << '\n';
    return static_cast<bool>(play);
}

// The sample as `make play-samples` plays it, or a variant for comparing the two
// OpenGL ES devices: both draw the vertex-lit passes (fixed function on
// 1.1, generated programs on 2.0) onto a 32-bit screen, where a difference
// of 1/255 stays one, with or without level 0's fog.
struct SampleVariant
{
    bool vertexLitOn32BitScreen = false;
    bool fog = true;
};

bool BuildSampleVariant(BundleBuilder& bundle, const SampleVariant& variant)
{
    bundle.AddManagers({"Assets/Scenes/Start.scene", "Assets/Scenes/Second.scene", "Assets/Scenes/Sprites.scene",
                        "Assets/Scenes/GUIKitMenu.scene"});
    if (variant.vertexLitOn32BitScreen)
    {
        bundle.GetPlayerSettings()->SetRenderingPath(kRenderPathVertexLit);
        bundle.GetPlayerSettings()->SetUse32BitDisplayBuffer(true);
    }
    PrepareSampleLook();
    const BuiltinResourceObjects builtins = bundle.AddBuiltinResourcesAndShaderNames();
    GameObject& mover = bundle.AddGameObject(0, "Mover", {"Mover"});
    GameObject& camera = bundle.AddGameObject(0, "Main Camera", {"TintEffect"});
    Orvex::Material& tint =
        AddFirstLevelLook(bundle.GetWriter(), builtins,
                          {mover, camera, bundle.AddGameObject(0, "Sun", {}), bundle.AddGameObject(0, "Lamp Light", {}),
                           bundle.AddGameObject(0, "Sphere", {}), bundle.AddGameObject(0, "Ground", {}), variant.fog});
    bundle.AddResource("sampletint", tint);
    AddFirstLevelText(bundle.GetWriter(), builtins,
                      {camera, bundle.AddGameObject(0, "Title", {}), bundle.AddGameObject(0, "Mover Line", {"MoverLine"}),
                       bundle.AddGameObject(0, "Badge", {}), bundle.AddGameObject(0, "Cube Label", {}, &mover)});
    bundle.AddGameObject(0, "Ticker", {"Ticker"});
    GameObject& director = bundle.AddGameObject(0, "Director", {"LevelDirector", "HalfMix"});
    AddPhysicsScene(bundle.AddGameObject(0, "Physics", {"HeightLogger"}));
    AddPhysicsEvents(bundle.AddGameObject(0, "Crate", {"CollisionLogger"}),
                     bundle.AddGameObject(0, "Sensor", {"TriggerLogger"}),
                     bundle.AddGameObject(0, "Lamp", {"JointBreakLogger"}), bundle.AddGameObject(0, "Prober", {"RayProber"}));
    bundle.AddGameObject(0, "Web", {"WebSample"});
    if (!WriteWebSampleFiles(bundle.GetDataFolder()))
        return false;
    bundle.AddGameObject(0, "Rest", {"RestSample"});
    bundle.AddGameObject(0, "Signals", {"SignalPluginManager", "SignalPluginEventListener"});
    bundle.AddGameObject(0, "Question", {"SundrioSample"});
    bundle.AddGameObject(0, "Facebook", {"FacebookManager", "FacebookSample"});
    bundle.AddGameObject(0, "VideoAd", {"VungleManager", "VungleEventListener", "VideoAdSample"});
    if (!WriteRestSampleFiles(bundle.GetDataFolder()))
        return false;
    bundle.AddGameObject(0, "PingPong", {"PingPongSample"});
    bundle.AddGameObject(0, "Showcase", {"ShowcaseSample"});
    bundle.AddGameObject(0, "Countdown", {"CountdownSample"});
    bundle.AddGameObject(0, "RunCounter", {"RunCounter"});
    bundle.AddGameObject(0, "Keyboard", {"KeyboardSample"});
    if (!WriteKeyboardSampleFiles(bundle.GetDataFolder()))
        return false;
    bundle.AddGameObject(0, "Social", {"SocialSample"});
    bundle.AddGameObject(0, "GameCenter", {"GameCenterManager", "GameCenterSample"});
    bundle.AddGameObject(0, "Twitter", {"TwitterManager", "TwitterSample"});
    if (!WriteSocialSampleFiles(bundle.GetDataFolder()))
        return false;
    bundle.AddGameObject(0, "GUI Menu", {"GUIMenuSample"});
    if (!WriteGUISampleFiles(bundle.GetDataFolder()))
        return false;
    GameObject& spinner = bundle.AddGameObject(0, "Spinner", {"SpinnerLogger"});
    bundle.AddGameObject(0, "Blade", {}, &spinner);
    AddSampleAnimation(bundle.GetWriter(), spinner);
    GameObject& fountain = bundle.AddGameObject(0, "Fountain", {});
    AddParticleFountain(builtins, fountain, bundle.AddGameObject(0, "FountainSplash", {}, &fountain));
    AddLegacyParticleEffects(builtins, bundle.AddGameObject(0, "Puff", {}), bundle.AddGameObject(0, "Sparkler", {}));
    bundle.AddGameObject(0, "Puffer", {"PuffSample"});
    if (!WriteSigningSettings(bundle.GetDataFolder()))
        return false;
    PreloadData& second = bundle.AddLevel(1);
    GameObject& greeter = bundle.AddGameObject(1, "Greeter", {"Greeter"});
    AddSecondLevelLook(bundle.GetWriter(), builtins,
                       {bundle.AddGameObject(1, "Main Camera", {}), bundle.AddGameObject(1, "Sun", {}),
                        bundle.AddGameObject(1, "Sphere", {}), bundle.AddGameObject(1, "Ground", {})});
    AddSecondLevelLamps(bundle.AddGameObject(1, "Warm Lamp", {}), bundle.AddGameObject(1, "Green Lamp", {}),
                        bundle.AddGameObject(1, "Cool Lamp", {}));
    GameObject& voice = bundle.AddGameObject(0, "DirectorVoice", {}, &director);
    AddSampleSounds(bundle.GetWriter(), director, voice, mover, greeter);
    AddSampleAgents(bundle.AddGameObject(1, "Agents", {"AgentDirector"}));
    GameObject& tube = bundle.AddGameObject(1, "Tube", {});
    GameObject& tubeRoot = bundle.AddGameObject(1, "TubeRoot", {}, &tube);
    AddSkinnedTube(bundle.GetWriter(), builtins, tube, tubeRoot, bundle.AddGameObject(1, "TubeTip", {"TubeBender"}, &tubeRoot));
    bundle.AddGameObject(1, "Batching", {"BatchingSample"});
    bundle.AddGameObject(1, "GUI Window", {"GUIWindowSample"});
    if (!WriteStreamedLevelPack(bundle.GetDataFolder(), "Assembly-CSharp.dll"))
        return false;
    bundle.AddLevel(2);
    const SpriteLevelResources sprites =
        AddSpriteLevel(bundle.GetWriter(), bundle.AddGameObject(2, "Backdrop Camera", {}),
                       bundle.AddGameObject(2, "Sprite Camera", {}), bundle.AddGameObject(2, "Sprites", {"SpriteSample"}));
    bundle.AddResource(2, kSpriteLabelFontPath, *sprites.font);
    bundle.AddResource(2, kSpriteLabelMaterialPath, *sprites.material);
    bundle.AddResource(2, kSpriteCrossFadeMaterialPath, *sprites.crossFadeMaterial);
    bundle.AddLevel(3);
    AddGUIKitMenuLevel(bundle.AddGameObject(3, "UI Camera", {}),
                       [&bundle](const char* path, Object& object) { bundle.AddResource(0, path, object); });
    bundle.AddGameObject(3, "GUI Kit Menu", {"GUIKitMenu"});
    if (!WriteGUIKitMenuEvents(bundle.GetDataFolder()) || !WritePlayEvents(bundle.GetDataFolder()))
        return false;
    return AddSampleNavMesh(bundle.GetWriter(), 1, second);
}

bool BuildSample(BundleBuilder& bundle)
{
    return BuildSampleVariant(bundle, SampleVariant());
}

bool BuildSampleVertexLit(BundleBuilder& bundle)
{
    return BuildSampleVariant(bundle, SampleVariant{true, true});
}

bool BuildSampleVertexLitFogless(BundleBuilder& bundle)
{
    return BuildSampleVariant(bundle, SampleVariant{true, false});
}

// The in-process player tests: message receivers in a small hierarchy, a
// kept object, a second level, and a third level whose file does not read.
bool BuildTest(BundleBuilder& bundle)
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
    return true;
}

// The player-loop benchmark: one scripted mover to clone, nothing else.
bool BuildBench(BundleBuilder& bundle)
{
    bundle.AddManagers({"Assets/Scenes/Bench.scene"});
    bundle.AddGameObject(0, "Template", {"BenchMover"});
    return true;
}

// The hostile-script table: its runner in level 0 with a prefab to abuse,
// and a level whose objects destroy themselves while it loads.
bool BuildHostile(BundleBuilder& bundle)
{
    bundle.AddManagers({"Assets/Scenes/Hostile.scene", "Assets/Scenes/HostileSecond.scene"});
    bundle.AddGameObject(0, "Runner", {"HostileRunner"});
    bundle.AddPrefab("hostileprefab", "HostilePrefab", {"HostilePrefabChild"});
    bundle.AddLevel(1);
    bundle.AddGameObject(1, "AwakeDestroyer", {"DestroysGameObjectInAwakeOnLoad"});
    bundle.AddGameObject(1, "EnableDestroyer", {"DestroysSelfInOnEnableOnLoad"});
    bundle.AddGameObject(1, "LevelLoadedDestroyer", {"DestroysGameObjectInOnLevelWasLoaded"});
    return true;
}

NetworkView& AddNetworkView(GameObject& gameObject, const NetworkViewID& viewID, StateSyncMode mode)
{
    auto* view = Make<NetworkView>();
    gameObject.AddComponentInternal(view);
    view->ResetDefaults();
    view->SetStateSynchronization(mode);
    view->AssignViewID(viewID);
    return *view;
}

// The networked sample: one script that serves or joins as its environment
// says, with the network view its greeting goes through; a network view with
// scene ID 1 whose scope follows the players; the cube the server moves; and
// the prefab with two network views that the server instantiates.
bool BuildNet(BundleBuilder& bundle)
{
    bundle.AddManagers({"Assets/Scenes/Net.scene"});
    NetworkManager& manager = bundle.AddNetworkManager();
    GameObject& player = bundle.AddGameObject(0, "Net", {"NetPlayer"});
    GameObject& shared = bundle.AddGameObject(0, "Shared", {});
    AddNetworkView(shared, NetworkViewID::Scene(1), kStateSyncReliableDeltaCompressed);
    GameObject& cube = bundle.AddGameObject(0, "Cube", {"NetCube"});
    AddNetworkView(cube, NetworkViewID::Scene(2), kStateSyncReliableDeltaCompressed);
    AddNetworkView(player, NetworkViewID::Scene(3), kStateSyncOff);
    GameObject& prefab = bundle.AddPrefab("netprefab", "NetPrefab", {"NetPrefabPart"}, {"NetPrefab"});
    AddNetworkView(prefab, NetworkViewID(), kStateSyncReliableDeltaCompressed);
    AddNetworkView(prefab.GetComponent<Transform>().GetChild(0).GetGameObject(), NetworkViewID(),
                   kStateSyncReliableDeltaCompressed);
    NetworkAssetID prefabID;
    prefabID.data[0] = 0x4E455450; // "NETP"
    manager.AddNetworkPrefab(prefabID, prefab);
    return true;
}

// A script that logs each frame's touches and tilt, then quits.
bool BuildInput(BundleBuilder& bundle)
{
    bundle.AddManagers({"Assets/Scenes/Input.scene"});
    bundle.AddGameObject(0, "Reporter", {"TouchReporter"});
    return true;
}

// A script quits the player in its third frame.
bool BuildQuit(BundleBuilder& bundle)
{
    bundle.AddManagers({"Assets/Scenes/Quit.scene"});
    bundle.AddGameObject(0, "Quitter", {"Quitter"});
    return true;
}

// A first level whose contents lie, each lie in a game object named after
// it: references to objects of other classes, objects at path IDs no load
// can give an instance ID, a reference past the objects the load reserves
// IDs for, broken hierarchies, a component listed twice. Its script then
// loads level 1, whose file does not read, and quits.
// The game's assembly with one scene of two objects that adapt to the
// device when they start: each asks for the device class, which the game
// computes and logs once.
bool BuildGameDevice(BundleBuilder& bundle)
{
    bundle.AddManagers({"Assets/Scenes/Device.scene"});
    bundle.AddGameObject(0, "FirstVariant", {"DeviceVariant"});
    bundle.AddGameObject(0, "SecondVariant", {"DeviceVariant"});
    return true;
}

bool BuildHostileFiles(BundleBuilder& bundle)
{
    bundle.AddManagers({"Assets/Scenes/HostileFiles.scene", "Assets/Scenes/Unreadable.scene"});
    bundle.AddGameObject(0, "Runner", {"LyingLevelRunner"});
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
    return true;
}

// Every kind of bundle this tool writes: its name, the script assembly its
// levels refer to, and what goes into it.
struct BundleKind
{
    const char* name;
    const char* scriptAssembly;
    bool (*build)(BundleBuilder& bundle);
};

const BundleKind kBundleKinds[] = {
    {"sample", "Assembly-CSharp.dll", BuildSample},
    {"sample-vertex-lit", "Assembly-CSharp.dll", BuildSampleVertexLit},
    {"sample-vertex-lit-fogless", "Assembly-CSharp.dll", BuildSampleVertexLitFogless},
    {"test", "PlayerTestScripts.dll", BuildTest},
    {"quit", "PlayerTestScripts.dll", BuildQuit},
    {"input", "PlayerTestScripts.dll", BuildInput},
    {"bench", "PlayerBenchmarkScripts.dll", BuildBench},
    {"hostile", "HostileScripts.dll", BuildHostile},
    {"hostile-files", "PlayerTestScripts.dll", BuildHostileFiles},
    {"net", "Assembly-CSharp.dll", BuildNet},
    {"game-device", "OrvexGame.dll", BuildGameDevice},
};

const BundleKind* FindBundleKind(const std::string& name)
{
    for (const BundleKind& kind : kBundleKinds)
        if (name == kind.name)
            return &kind;
    return nullptr;
}

std::string BundleKindNames()
{
    std::string names;
    for (const BundleKind& kind : kBundleKinds)
        names += (names.empty() ? "" : "|") + std::string(kind.name);
    return names;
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
    const BundleKind* bundleKind = FindBundleKind(kind);
    if (bundleFolder.empty() || !bundleKind)
    {
        std::fprintf(stderr, "usage: %s --kind %s --out BUNDLE\n", argv[0], BundleKindNames().c_str());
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
    BundleBuilder bundle(dataFolder, bundleKind->scriptAssembly);
    if (!bundleKind->build(bundle))
        return 1;
    if (!bundle.Write())
        return 1;
    // The test bundle's level 2 and the hostile-files bundle's level 1 exist
    // but are no serialized files.
    const char garbage[] = "this is not a level";
    const int unreadableLevel = kind == "test" ? 2 : kind == "hostile-files" ? 1 : 0;
    if (unreadableLevel != 0 &&
        !WriteBytesToFile(garbage, sizeof(garbage),
                          JoinPath(dataFolder, DataFolderWriter::LevelFileName(unreadableLevel))))
        return 1;
    return 0;
}
