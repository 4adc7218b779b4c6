// A prefab of sprite-kit components written with the data-folder writer,
// read back through the persistent manager and instantiated: the atlas
// sprite's definitions with their frame records and enums, the grid
// sprite's sequences with their grid segments, and the placement's anchors
// come back as they were written, the reader reports no change of layout,
// and the copy's sprites play.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/PersistentManagerFixture.h"
#include "Tests/scripts/kits/KitTestSupport.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"

namespace
{
const char kLayoutMessage[] = "different serialization layout";

// The scripts of the hierarchy's behaviours, each once.
void CollectScripts(Orvex::GameObject& gameObject, std::vector<MonoScript*>& scripts)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        auto* behaviour = dynamic_cast<MonoBehaviour*>(&gameObject.GetComponentAtIndex(i));
        MonoScript* script = behaviour ? behaviour->GetScript() : nullptr;
        if (script && std::find(scripts.begin(), scripts.end(), script) == scripts.end())
            scripts.push_back(script);
    }
    Transform& transform = gameObject.GetComponent<Transform>();
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        CollectScripts(transform.GetChild(i).GetGameObject(), scripts);
}
} // namespace

class SpritePrefabTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        files = std::make_unique<ScratchPersistentManager>();
    }
    void TearDown() override
    {
        KitTest::TearDown();
        files.reset();
    }

    // The prefab in level 1's file, the scripts it uses in its shared assets.
    void WritePrefab(Orvex::GameObject& prefab)
    {
        std::vector<MonoScript*> scripts;
        CollectScripts(prefab, scripts);
        DataFolderWriter writer(files->Folder());
        writer.AddHierarchy(DataFolderWriter::LevelFileName(1), prefab);
        for (MonoScript* script : scripts)
            writer.Add(DataFolderWriter::SharedAssetsFileName(1), *script);
        ASSERT_TRUE(writer.Write());
    }

    std::unique_ptr<ScratchPersistentManager> files;
};

TEST_F(SpritePrefabTest, APrefabOfSpritesReadsBackAsWrittenAndItsCopyPlays)
{
    MonoObject* made = CallStatic("SpritePrefabProbe", "Make");
    const std::string written = Probe("SpritePrefabProbe", "Describe", {made});
    auto* prefab = ScriptingObjectToObject<Orvex::GameObject>(made);
    ASSERT_NE(prefab, nullptr);
    WritePrefab(*prefab);
    DestroyTestGameObject(prefab);
    files->Manager().UnloadStream(DataFolderWriter::LevelFileName(1));
    files->Manager().UnloadStream(DataFolderWriter::SharedAssetsFileName(1));

    ScriptLogCapture log;
    auto* loaded = PPtr<Orvex::GameObject>::FromInstanceID(
                       files->Manager().PathAndLocalIDToInstanceID(DataFolderWriter::LevelFileName(1), 1))
                       .Get();
    ASSERT_NE(loaded, nullptr);
    MonoObject* loadedObject = ObjectToScriptingObject(loaded);
    EXPECT_EQ(Probe("SpritePrefabProbe", "Describe", {loadedObject}), written);
    EXPECT_EQ(Probe("SpritePrefabProbe", "Instantiate", {loadedObject}), written);
    // Started in the first frame; 12 frames a second take the next three frames of 0.04 s to move on.
    RunFrames(4, false);
    EXPECT_EQ(Probe("SpritePrefabProbe", "Playing"), "atlas True walk moved True, grid True run");
    for (const ScriptLogCapture::Entry& entry : log.Entries())
        EXPECT_EQ(entry.message.find(kLayoutMessage), std::string::npos) << entry.message;
}
