// Fixture scenes of the game's tests, described as the game's scene files
// are and built into the running engine (Tools/SceneCompiler/SceneInEngine.h):
// the kits' behaviours get their fields and references as the scene says.

#include <fstream>
#include <sstream>
#include <utility>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/scripts/game/GameTestSupport.h"
#include "Tools/SceneCompiler/SceneInEngine.h"

namespace
{
class GameSceneTest : public GameTest
{
protected:
    static MonoObject* Field(Component* component, const char* name)
    {
        auto* behaviour = static_cast<MonoBehaviour*>(component);
        MonoClassField* field = nullptr;
        for (MonoClass* klass = behaviour->GetClass(); klass && !field; klass = mono_class_get_parent(klass))
            field = mono_class_get_field_from_name(klass, name);
        MonoObject* value = nullptr;
        if (field)
            mono_field_get_value(behaviour->GetInstance(), field, &value);
        return value;
    }
};

TEST_F(GameSceneTest, AFrontEndDescribedInAFewLinesWiresTheKitsBehaviours)
{
    EngineScene scene = BuildEngineScene(R"(
objects:
  - name: UI Camera
    components:
      Camera: {orthographic: true, orthographicSize: 240}
  - name: UI
    components:
      UIManager:
        inputSource: TOUCH_ONLY
        cameras: [{camera: "@UI Camera", maxRayDistance: 500}]
  - name: Panels
    components:
      UIPanelManager: {initialPanel: "@Panels/Main Panel"}
    children:
      - name: Main Panel
        components: {UIPanel: {}}
        children:
          - name: Launcher A
            components:
              UISceneLoadButton: {sceneName: PlaySceneA, width: 220, height: 60, renderCamera: "@UI Camera"}
)");
    // Awake only: this host has no physics for the button's collider, which Start adds.
    ASSERT_TRUE(scene.Built()) << scene.RefusalText();
    EXPECT_EQ(MonoStringToCpp(reinterpret_cast<MonoString*>(
                  Field(scene.FindComponent("Panels/Main Panel/Launcher A", "UISceneLoadButton"), "sceneName"))),
              "PlaySceneA");
    EXPECT_EQ(Field(scene.FindComponent("Panels", "UIPanelManager"), "initialPanel"),
              static_cast<MonoBehaviour*>(scene.FindComponent("Panels/Main Panel", "UIPanel"))->GetInstance());
    auto* cameras = reinterpret_cast<MonoArray*>(Field(scene.FindComponent("UI", "UIManager"), "cameras"));
    ASSERT_EQ(GetMonoArrayLength(cameras), 1);
    MonoObject* entry = mono_array_get(cameras, MonoObject*, 0);
    MonoObject* camera = nullptr;
    mono_field_get_value(entry, mono_class_get_field_from_name(mono_object_get_class(entry), "camera"), &camera);
    EXPECT_EQ(camera, ObjectToScriptingObject(scene.FindComponent("UI Camera", "Camera")));
}

// The stage files of game/ as the stage loader reads them: every one of the
// configuration's alternatives is there and reads without an error.
TEST_F(GameSceneTest, TheGamesStageFilesReadAsTheStageLoaderReadsThem)
{
    auto read = [](const std::string& name) {
        std::ifstream file(std::string(ORVEX_SCRIPTING_PROJECT_FOLDER) + "/game/stages/" + name, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    };
    EXPECT_EQ(Probe("StageDataProbe", "Config", {Text(read("config.xml").c_str())}).rfind("stages 2", 0), 0u);
    for (const auto& [name, entries] : {std::pair{"stage1_1.xml", "3 entries"}, {"stage1_2.xml", "3 entries"},
                                        {"stage1_3.xml", "3 entries"}, {"stage2_1.xml", "2 entries"}})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(Probe("StageDataProbe", "Stage", {Text(read(name).c_str())}).rfind(entries, 0), 0u);
    }
}
} // namespace
