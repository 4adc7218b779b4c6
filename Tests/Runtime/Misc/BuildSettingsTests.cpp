#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Utilities/PackVersion.h"
#include "Tests/Runtime/Misc/SettingsTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
[[maybe_unused]] const bool s_BuildSettingsRegistered = AddObjectModelTestClass(&BuildSettings::RegisterClass);

// The build settings' record as the global managers file holds it, written
// field by field independently of the class.
struct BuildSettingsRecord
{
    ORVEX_DECLARE_SERIALIZE(BuildSettingsRecord)
    std::vector<std::string> levels;
    bool reserved[8] = {};
    bool enableDynamicBatching = true;
    bool isDebugBuild = true;
    std::string version = "1.6.0";
    std::string reservedText;
    std::vector<std::pair<int, unsigned int>> classHashes;
};

template <class TransferFunction>
void BuildSettingsRecord::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(levels, "levels");
    for (bool& flag : reserved)
        transfer.Transfer(flag, "reserved");
    transfer.Transfer(enableDynamicBatching, "enableDynamicBatching");
    transfer.Transfer(isDebugBuild, "isDebugBuild");
    transfer.Align();
    transfer.Transfer(version, "m_Version");
    transfer.Transfer(reservedText, "reserved");
    transfer.Transfer(classHashes, "runtimeClassHashes");
}

BuildSettings* LoadBuildSettings(BuildSettingsRecord record)
{
    return LoadSettingsFromBytes<BuildSettings>(WriteField(record));
}

} // namespace

TEST(BuildSettingsTest, LevelFilesNamesAndIndices)
{
    BuildSettingsRecord record;
    record.levels = {"Assets/Scenes/Menu.scene", "Assets/Game.scene", "Bonus"};
    ScopedObject<BuildSettings> settings(LoadBuildSettings(record));
    ASSERT_EQ(settings->GetLevelCount(), 3);

    struct Case
    {
        int index;
        const char* pathName;
        const char* name;
    };
    const Case cases[] = {
        {0, "mainData", "Menu"}, {1, "level0", "Game"}, {2, "level1", "Bonus"}, {-1, "", ""}, {3, "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(settings->GetLevelPathName(c.index), c.pathName);
        EXPECT_EQ(settings->GetLevelName(c.index), c.name);
    }

    const std::pair<const char*, int> lookups[] = {
        {"game", 1}, {"MENU", 0}, {"Bonus", 2}, {"Menu.scene", -1}, {"Assets/Game", -1}, {"", -1},
    };
    for (const auto& [name, index] : lookups)
        EXPECT_EQ(settings->GetLevelIndexByName(name), index) << name;
}

TEST(BuildSettingsTest, AnEmptyLevelListStillHasLevelZeroInMainData)
{
    ScopedObject<BuildSettings> settings(LoadBuildSettings(BuildSettingsRecord()));
    EXPECT_EQ(settings->GetLevelCount(), 1);
    EXPECT_EQ(settings->GetLevelPathName(0), "mainData");
    EXPECT_EQ(settings->GetLevelName(0), "");
    EXPECT_EQ(settings->GetLevelPathName(1), "");
    EXPECT_TRUE(settings->CanStreamedLevelBeLoaded(0));
}

TEST(BuildSettingsTest, ConstructionDefaults)
{
    ScopedObject<BuildSettings> settings(
        static_cast<BuildSettings*>(Object::Produce(BuildSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
    EXPECT_TRUE(settings->GetEnableDynamicBatching());
    EXPECT_TRUE(settings->GetIsDebugBuild());
    EXPECT_EQ(settings->GetVersion(), "1.6.0");
    EXPECT_EQ(settings->GetNumericVersion(), PackVersionString("1.6.0"));
    EXPECT_EQ(settings->GetLevelCount(), 0);
    EXPECT_TRUE(settings->GetRuntimeClassHashes().empty());
}

// The reserved switches and text are read past and written back empty.
TEST(BuildSettingsTest, RecordSurvivesAReadAndWrite)
{
    BuildSettingsRecord record;
    record.levels = {"A.scene", "B.scene"};
    record.enableDynamicBatching = false;
    record.isDebugBuild = false;
    record.version = "3.5.2f1";
    record.classHashes = {{-5, 7u}, {1, 0xdeadbeefu}, {114, 42u}};
    BuildSettingsRecord stored = record;
    for (bool& flag : stored.reserved)
        flag = true;
    stored.reservedText = "ignored";

    ScopedObject<BuildSettings> settings(LoadBuildSettings(stored));
    EXPECT_FALSE(settings->GetEnableDynamicBatching());
    EXPECT_FALSE(settings->GetIsDebugBuild());
    EXPECT_EQ(settings->GetVersion(), "3.5.2f1");
    EXPECT_EQ(settings->GetNumericVersion(), PackVersionString("3.5.2f1"));
    const std::map<int, unsigned int> hashes = {{-5, 7u}, {1, 0xdeadbeefu}, {114, 42u}};
    EXPECT_EQ(settings->GetRuntimeClassHashes(), hashes);
    EXPECT_EQ(ObjectBytes(*settings), WriteField(record));
}

TEST(BuildSettingsTest, TypeTreeNamesTheFields)
{
    ScopedObject<BuildSettings> settings(LoadBuildSettings(BuildSettingsRecord()));
    TypeTree root;
    GenerateTypeTree(*settings, root);
    EXPECT_EQ(root.m_Type, "BuildSettings");
    const std::vector<std::string> expected = {
        "levels",      "m_Reserved0", "m_Reserved1",           "m_Reserved2",  "m_Reserved3",
        "m_Reserved4", "m_Reserved5", "m_Reserved6",           "m_Reserved7",  "enableDynamicBatching",
        "isDebugBuild", "m_Version",  "m_ReservedString",      "runtimeClassHashes",
    };
    EXPECT_EQ(ChildNames(root), expected);

    const TypeTree* hashes = FindTypeTreeChild(root, "runtimeClassHashes");
    ASSERT_NE(hashes, nullptr);
    EXPECT_EQ(hashes->m_Type, "map");
    const TypeTree* entry = FindTypeTreeChild(*hashes, "Array.data");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_Type, "pair");
    const TypeTree* first = FindTypeTreeChild(*entry, "first");
    const TypeTree* second = FindTypeTreeChild(*entry, "second");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->m_Type, "int");
    EXPECT_EQ(second->m_Type, "unsigned int");
}

TEST(BuildSettingsTest, StreamedLevelQueries)
{
    BuildSettingsRecord record;
    record.levels = {"Menu.scene", "Game.scene"};
    ScopedObject<BuildSettings> settings(LoadBuildSettings(record));
    const std::pair<int, bool> indices[] = {{-1, false}, {0, true}, {1, true}, {2, false}};
    for (const auto& [index, loadable] : indices)
    {
        EXPECT_EQ(settings->CanStreamedLevelBeLoaded(index), loadable) << index;
        EXPECT_EQ(settings->GetStreamProgressForLevel(index), loadable ? 1.0f : 0.0f) << index;
    }

    EXPECT_TRUE(settings->CanStreamedLevelBeLoadedByName("GAME"));
    EXPECT_FALSE(settings->CanStreamedLevelBeLoadedByName("Bundled"));

    // A streamed scene bundle holds its levels in memory as "BuildPlayer-<name>".
    ASSERT_EQ(GetPersistentManagerPtr(), nullptr);
    PathNamePersistentManager manager(0, 2);
    std::vector<uint8_t> file;
    ASSERT_TRUE(WriteSerializedFile({}, {}, SerializedFileWriteOptions(), file));
    std::vector<char> block(102400);
    std::copy(file.begin(), file.end(), block.begin());
    void* blocks[] = {block.data()};
    ASSERT_TRUE(manager.LoadFromMemory("BuildPlayer-Bundled", blocks, 0, file.size()));
    EXPECT_TRUE(settings->CanStreamedLevelBeLoadedByName("Bundled"));
    EXPECT_FALSE(settings->CanStreamedLevelBeLoadedByName("Elsewhere"));
    manager.UnloadStream("BuildPlayer-Bundled");
}

TEST(SettingsManagersTest, RegisterWithTheirClassesAndSlots)
{
    struct Case
    {
        const char* name;
        int classID;
        int slot;
    };
    const Case cases[] = {{"PlayerSettings", 129, kPlayerSettings},
                          {"BuildSettings", 141, kBuildSettings},
                          {"QualitySettings", 47, kQualitySettings}};
    InitializeGlobalManagerClassIDs();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Object::StringToClassID(c.name), c.classID);
        EXPECT_EQ(GetGlobalManagerTable().classIDs[c.slot], c.classID);
        ScopedObject<Object> manager(Object::Produce(c.classID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(manager.Get(), nullptr) << "the real class, not a stand-in without a factory";
        EXPECT_TRUE(manager->IsDerivedFrom(GlobalGameManager::kClassID));
        EXPECT_STREQ(manager->GetName(), c.name);
    }

    ScopedObject<Object> settings(Object::Produce(BuildSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(GetBuildSettingsPtr(), nullptr);
    SetGlobalManager(kBuildSettings, static_cast<GameManager*>(settings.Get()));
    EXPECT_EQ(&GetBuildSettings(), settings.Get());
}
