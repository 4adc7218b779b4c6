/*
 * Checks that objects written to asset files can be found and loaded again through the built-in
 * resource table, the resource manager, asset bundles and the global manager slots. Each test
 * creates objects, writes them under chosen path IDs, deletes them and unloads the stream, so the
 * later lookups have to read from the file. A path and its path ID are turned into an instance ID,
 * and resolving a PPtr with that ID loads the object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/PersistentManagerFixture.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"

// Built-in asset classes as the built-in table names them.
class ShaderAsset : public NamedObject
{
    // Adds no data of its own: Transfer only forwards to NamedObject, so a stored shader is just
    // the base record. The class ID and registered name are what the lookups depend on.
    ORVEX_DECLARE_OBJECT(ShaderAsset, NamedObject, 48)
public:
    ShaderAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
};

class FontAsset : public NamedObject
{
    // Used both as a real font and, in the first test, as an object of the wrong class, so its ID
    // must differ from the class IDs asked for there.
    ORVEX_DECLARE_OBJECT(FontAsset, NamedObject, 128)
public:
    FontAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
};

ORVEX_IMPLEMENT_OBJECT(ShaderAsset)
ORVEX_IMPLEMENT_OBJECT(FontAsset)

namespace
{
// The two asset classes are registered by hand because their C++ names, ShaderAsset and FontAsset,
// are not the names to be looked up. The other classes register themselves.
void RegisterResourceTestClasses()
{
    // Registered under the names the built-in table looks up.
    Object::RegisterClass(ShaderAsset::kClassID, NamedObject::kClassID, "Shader", sizeof(ShaderAsset),
                          &ShaderAsset::CreateInstance, false);
    Object::RegisterClass(FontAsset::kClassID, NamedObject::kClassID, "Font", sizeof(FontAsset),
                          &FontAsset::CreateInstance, false);
    ResourceManager::RegisterClass();
    AssetBundle::RegisterClass();
    TimeManager::RegisterClass();
    InputManager::RegisterClass();
    BuildSettings::RegisterClass();
    PlayerSettings::RegisterClass();
    QualitySettings::RegisterClass();
}

const bool s_ResourceClassesRegistered = AddObjectModelTestClass(&RegisterResourceTestClasses);

// The cast is unchecked and relies on T::kClassID being registered for T, which is why
// registration has to come first. The result is a raw pointer that the caller must delete, in most
// tests by passing it to WriteFile.
template <class T>
T* Make()
{
    T* object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    object->ResetDefaults();
    return object;
}

class ResourcesTest : public PersistentManagerFixture
{
protected:
    // Writes the objects to a file under their path IDs and forgets them.
    void WriteFile(const std::string& path, const std::vector<std::pair<Object*, int>>& objects)
    {
        {
            // The inner scope ends the writer, which was given references to the objects, before
            // those objects are deleted.
            DataFolderWriter writer(Folder());
            for (const auto& [object, pathID] : objects)
                writer.Add(path, *object, pathID);
            // A fatal assertion can only be used in a function returning void, so the helper
            // reports failure through the test and not by a return value.
            ASSERT_TRUE(writer.Write());
        }
        // From here on the caller's pointers dangle. Deleting the originals makes a later lookup
        // load a new object from the file instead of finding the old one.
        for (const auto& [object, pathID] : objects)
            DeleteObject(object);
        Manager().UnloadStream(path);
    }
};
} // namespace

TEST_F(ResourcesTest, BuiltinResourcesAreFoundByNameAndClass)
{
    BuiltinResourceManager builtins;
    EXPECT_EQ(builtins.GetResource(ShaderAsset::kClassID, "Internal-Halo.shader"), nullptr)
        << "nothing is known before registration";

    // The path IDs used below tie these objects to the table: 10102 is reached as "Arial.ttf", 7
    // as "Normal-Diffuse.shader" and 10001 as "Soft.psd".
    auto* font = Make<FontAsset>();
    font->SetName("Arial");
    auto* shader = Make<ShaderAsset>();
    auto* impostor = Make<FontAsset>(); // stored where the table expects a texture
    // The engine addresses the file by this name; start-up maps it to the
    // bundle's "Data/orvex default resources".
    const std::string builtinPath = "library/orvex default resources";
    // Has to come before the write, so that the engine's name for the file leads into the test
    // folder.
    Manager().SetPathRemap(builtinPath, JoinPath(Folder(), "orvex default resources"));
    for (const auto& [object, pathID] : std::vector<std::pair<Object*, int>>{{font, 10102}, {shader, 7}, {impostor, 10001}})
        Manager().MakeObjectPersistent(object->GetInstanceID(), builtinPath, pathID);
    ASSERT_TRUE(Manager().WriteFile(builtinPath));
    // The casts give the list a single element type, since a braced list cannot mix font and
    // shader pointers.
    for (Object* object : {static_cast<Object*>(font), static_cast<Object*>(shader), static_cast<Object*>(impostor)})
        DeleteObject(object);
    Manager().UnloadStream(builtinPath);

    builtins.RegisterBuiltinResources();
    EXPECT_EQ(builtins.GetResourcePath(), "Library/orvex default resources");
    // The table's key is the file name with its extension, while the loaded object carries its own
    // name, "Arial".
    Object* arial = builtins.GetResource(FontAsset::kClassID, "Arial.ttf");
    ASSERT_NE(arial, nullptr);
    EXPECT_STREQ(arial->GetName(), "Arial");
    EXPECT_EQ(arial->GetObjectFlags(), kHideFlagsAll) << "objects of the built-in file get every object flag";
    EXPECT_NE(builtins.GetResource(ShaderAsset::kClassID, "Normal-Diffuse.shader"), nullptr);

    // Output can be captured only once at a time, so this capture is ended before the next one
    // starts.
    testing::internal::CaptureStdout();
    EXPECT_EQ(builtins.GetResource(21, "Normal-Diffuse.shader"), nullptr) << "the key includes the class";
    EXPECT_EQ(builtins.GetResource(ShaderAsset::kClassID, "No-Such.shader"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    testing::internal::CaptureStdout();
    // This key is in the table, so the lookup gets as far as the file, but the object at 10001 is
    // a FontAsset and not of class 28. The result is null along with a message.
    EXPECT_EQ(builtins.GetResource(28, "Soft.psd"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStdout().find(
                  "The resource Soft.psd could not be loaded from the resource file!"),
              std::string::npos);
}

TEST_F(ResourcesTest, ResourcePathsAndDependencies)
{
    auto* a = Make<FontAsset>();
    auto* b = Make<FontAsset>();
    auto* c = Make<FontAsset>();
    auto* resources = Make<ResourceManager>();
    // Two entries under one key are both kept, and a query for that path returns them as a range.
    resources->GetContainer().emplace("fonts/main", PPtr<Object>(a));
    resources->GetContainer().emplace("fonts/main", PPtr<Object>(b));
    resources->GetContainer().emplace("Fonts/Upper", PPtr<Object>(c));
    // a needs b, b needs a and c: a cycle the walk must survive.
    resources->GetDependentAssets().push_back({PPtr<Object>(a), {PPtr<Object>(b)}});
    resources->GetDependentAssets().push_back({PPtr<Object>(b), {PPtr<Object>(a), PPtr<Object>(c)}});
    WriteFile("resources.assets", {{a, 1}, {b, 2}, {c, 3}, {resources, 4}});

    // Resolving the pointer loads the manager from the file. The static_cast is valid because path
    // ID 4 was given to the ResourceManager in the write above.
    auto* loaded = static_cast<ResourceManager*>(
        PPtr<Object>::FromInstanceID(Manager().PathAndLocalIDToInstanceID("resources.assets", 4)).Get());
    ASSERT_NE(loaded, nullptr);
    auto range = loaded->GetPathRange("fonts/main");
    ASSERT_EQ(std::distance(range.first, range.second), 2);
    EXPECT_EQ(range.first->second.GetInstanceID(), Manager().PathAndLocalIDToInstanceID("resources.assets", 1))
        << "entries under one path keep their order";
    EXPECT_EQ(std::distance(loaded->GetPathRange("fonts/upper").first, loaded->GetPathRange("fonts/upper").second),
              0)
        << "a key holding capitals is never found by a lower-cased path";

    const int firstID = Manager().PathAndLocalIDToInstanceID("resources.assets", 1);
    const int thirdID = Manager().PathAndLocalIDToInstanceID("resources.assets", 3);
    // InstanceIDToLoadedObject does not load anything, so this proves that loading the manager
    // left c on disk and that the check after the preload means something.
    EXPECT_EQ(Object::InstanceIDToLoadedObject(thirdID), nullptr);
    // Starts at a, which lists only b; b lists a and c. Reaching c takes two steps, and the way
    // back to a must not restart the walk.
    loaded->PreloadDependencies(firstID);
    EXPECT_NE(Object::InstanceIDToLoadedObject(thirdID), nullptr) << "reached through b";
    EXPECT_TRUE(loaded->ShouldSkipReferenceWalk());
}

TEST_F(ResourcesTest, AssetBundlesKeepTheirTableOfContents)
{
    auto* first = Make<FontAsset>();
    auto* second = Make<FontAsset>();
    auto* bundle = Make<AssetBundle>();
    EXPECT_EQ(bundle->GetObjectFlags(), kHideFlagsDontSave);
    // The asset records below refer to ranges of this table: index 0 with size 2 covers both
    // entries, while index 1 with size 0 covers none.
    bundle->m_PreloadTable = {PPtr<Object>(first), PPtr<Object>(second)};
    AssetBundle::AssetInfo one;
    one.preloadIndex = 0;
    one.preloadSize = 2;
    one.asset = first;
    AssetBundle::AssetInfo two;
    two.preloadIndex = 1;
    two.preloadSize = 0;
    two.asset = second;
    // Both records use the same name, so only their different preload sizes, 2 and 0, tell them
    // apart after loading.
    bundle->m_Container.emplace("shared", one);
    bundle->m_Container.emplace("shared", two);
    bundle->m_MainAsset = one;
    bundle->m_ScriptCompatibility.push_back({"Player", "Game", "Assembly-CSharp.dll", 77u});
    bundle->m_ClassCompatibility.push_back({4, 9u});
    WriteFile("bundle.assets", {{first, 1}, {second, 2}, {bundle, 3}});

    auto* loaded = static_cast<AssetBundle*>(
        PPtr<Object>::FromInstanceID(Manager().PathAndLocalIDToInstanceID("bundle.assets", 3)).Get());
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->m_Container.count("shared"), 2u);
    auto it = loaded->m_Container.begin();
    EXPECT_EQ(it->second.preloadSize, 2);
    EXPECT_EQ((++it)->second.preloadSize, 0) << "records under one name keep their file order";
    // The reference is stored as a position in the file, so after loading it must resolve to the
    // instance ID of path ID 1, where the first font was written.
    EXPECT_EQ(loaded->m_MainAsset.asset.GetInstanceID(), Manager().PathAndLocalIDToInstanceID("bundle.assets", 1));
    ASSERT_EQ(loaded->m_ScriptCompatibility.size(), 1u);
    EXPECT_EQ(loaded->m_ScriptCompatibility[0].assemblyName, "Assembly-CSharp.dll");
    EXPECT_EQ(loaded->m_ClassCompatibility[0], (std::pair<int, uint32_t>(4, 9u)));
    EXPECT_TRUE(loaded->ShouldSkipReferenceWalk());
}

TEST_F(ResourcesTest, GlobalManagersLoadFromMainData)
{
    // Each manager sits at its slot + 1 in "mainData".
    auto* time = Make<TimeManager>();
    time->SetTimeScale(0.5f);
    auto* input = Make<InputManager>();
    auto* build = Make<BuildSettings>();
    build->SetLevels({"Assets/Menu.scene", "Assets/Game.scene"});
    auto* player = Make<PlayerSettings>();
    player->SetRunInBackground(true);
    auto* quality = Make<QualitySettings>();
    auto* tags = Make<TagManager>();
    // Read now, because WriteFile deletes the input manager and the pointer cannot be used
    // afterwards.
    const size_t axisCount = input->GetAxes().size();
    // LevelFileName(0) gives the "mainData" that the lookups below name directly, so the two must
    // agree.
    WriteFile(DataFolderWriter::LevelFileName(0), {{time, kTimeManager + 1},
                                                   {input, kInputManager + 1},
                                                   {build, kBuildSettings + 1},
                                                   {player, kPlayerSettings + 1},
                                                   {quality, kQualitySettings + 1},
                                                   {tags, kTagManager + 1}});

    auto managerAt = [&](int slot) {
        return PPtr<Object>::FromInstanceID(Manager().PathAndLocalIDToInstanceID("mainData", slot + 1)).Get();
    };
    // dynamic_cast checks that each slot holds the expected class and yields null otherwise; a
    // static_cast would accept a manager stored at the wrong ID.
    auto* loadedTime = dynamic_cast<TimeManager*>(managerAt(kTimeManager));
    auto* loadedInput = dynamic_cast<InputManager*>(managerAt(kInputManager));
    auto* loadedBuild = dynamic_cast<BuildSettings*>(managerAt(kBuildSettings));
    auto* loadedPlayer = dynamic_cast<PlayerSettings*>(managerAt(kPlayerSettings));
    // Fatal, because the four pointers are dereferenced below.
    ASSERT_TRUE(loadedTime && loadedInput && loadedBuild && loadedPlayer);
    EXPECT_NE(dynamic_cast<QualitySettings*>(managerAt(kQualitySettings)), nullptr);
    EXPECT_NE(dynamic_cast<TagManager*>(managerAt(kTagManager)), nullptr);
    EXPECT_FLOAT_EQ(loadedTime->GetTimeScale(), 0.5f);
    EXPECT_EQ(loadedInput->GetAxes().size(), axisCount);
    EXPECT_EQ(loadedBuild->GetLevelCount(), 2);
    EXPECT_TRUE(loadedPlayer->GetRunInBackground());
    // A TagManager has been created and loaded above, so the default tags and layers are
    // registered again for the tests that follow.
    RegisterDefaultTagsAndLayers();
}
