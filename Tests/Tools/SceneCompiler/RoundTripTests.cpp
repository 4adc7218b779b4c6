// A description through both ways it reaches a running game: compiled into
// a bundle that the player loads (its scripts print what they find), and
// built into the running engine. Both must give the objects, transforms,
// fields and references the description states; the player's run also
// walks both levels by name and finds the prefab, the clip and the atlas
// by their resource paths.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Classes/PlayerProcess.h"
#include "Tests/Runtime/Mono/BehaviourTestSupport.h"
#include "Tests/Support/ScratchFolder.h"
#include "Tests/Support/ScriptingTestEnvironment.h"
#include "Tests/Tools/SceneCompiler/SceneCompilerTestSupport.h"
#include "Tools/SceneCompiler/SceneInEngine.h"

namespace
{
// Lane 2's field holder as the description gives it: the cell is the second
// of the atlas (16 pixels, 128 x 16), half a texel inside its edges.
const char kLaneTwoFields[] =
    "fields Lanes/Lane 2 count=7 speed=2.5 precise=0.1 flag=True title=Lane two mood=Cheerful offset=(1 2 3)"
    " turn=(0 90 0) tint=(1 0.502 0 0.251) frame=(0.129 0.031 0.117 0.938) home={start (4 5) 1 2 3}"
    " route=[{a (0 0)}{b (0 0) 9}] scores=[ 10 20 ] target=Lanes/Lane 1 anchor=Lanes:Transform"
    " view=Main Camera:Camera voice=Main Camera:AudioSource partner=Late:FieldHolder clip=pop:AudioClip/11025@44100"
    " prefab=Balloon/1 look=cells:Material notes=hello:TextAsset/hello there";
const char kDefaultFields[] =
    " count=1 speed=1 precise=0 flag=False title= mood=Calm offset=(0 0 0) turn=(0 0 0) tint=(1 1 1 1)"
    " frame=(0 0 0 0) home={ (0 0)} route=[] scores=[ ] target=null anchor=null view=null voice=null partner=null"
    " clip=null prefab=null look=null notes=null";

std::vector<std::string> ReportLines(const std::string& output)
{
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);)
    {
        for (const char* prefix : {"level ", "object ", "fields ", "resource ", "awake ", "start "})
        {
            if (line.rfind(prefix, 0) == 0)
                lines.push_back(line);
        }
    }
    return lines;
}

TEST(SceneRoundTripTest, ThePlayerLoadsTheCompiledLevelsAsDescribedAndWalksThemByName)
{
    ScratchFolder folder;
    WriteGameFiles(folder / "game", FixtureGame());
    const CompileRun compiled = CompileGameFolder(folder / "game/game.manifest", folder / "bundle");
    ASSERT_EQ(compiled.status, 0) << compiled.errors;
    const PlayerRun run =
        RunPlayer("--bundle '" + (folder / "bundle") + "' --fixed-clock --no-graphics --frames 60 --audio-output null");
    ASSERT_EQ(run.status, 0) << run.output;

    const std::vector<std::string> resources = {
        "resource sounds/pop 11025@44100",
        "resource Balloon Balloon/1",
        "resource atlases/cells 128x16 #FF0000FF #00FF00FF #0000FFFF #FFFFFF80",
    };
    std::vector<std::string> expected = {
        // The manifest orders EarlyStarter first, though the scene lists it last.
        "awake EarlyStarter Early",
        "awake LateStarter Late",
        "start EarlyStarter Early",
        "level First",
        "object Director at (0 0 0) scale 1",
        "object Early at (0 0 0) scale 1",
        "object Lanes at (1 2 3) scale 2",
        "object Lanes/Lane 1 at (-1 0 0) scale 1",
        "object Lanes/Lane 2 at (1 0 0) scale 1",
        "object Late at (0 0 0) scale 1",
        "object Main Camera at (0 0 -10) scale 1",
        kLaneTwoFields,
        std::string("fields Late") + kDefaultFields,
    };
    expected.insert(expected.end(), resources.begin(), resources.end());
    expected.push_back("start LateStarter Late");
    expected.push_back("level Second");
    expected.push_back("object Arrival at (0 0 0) scale 1");
    expected.push_back("object Director at (0 0 0) scale 1");
    std::string arrival = std::string("fields Arrival") + kDefaultFields;
    arrival.replace(arrival.find("count=1"), 7, "count=2");
    arrival.replace(arrival.find("target=null"), 11, "target=Arrival");
    expected.push_back(arrival);
    expected.insert(expected.end(), resources.begin(), resources.end());
    EXPECT_EQ(ReportLines(run.output), expected) << run.output;
}

class SceneInEngineTest : public BehaviourTest
{
protected:
    // Clips make their sounds through the audio manager, on no output here.
    static void SetUpTestSuite()
    {
        BehaviourTest::SetUpTestSuite();
        Mixer::OutputSettings output;
        output.output = Mixer::kOutputNoSound;
        Mixer::SetDefaultOutputSettings(output);
        s_Audio = static_cast<AudioManager*>(Object::Produce(AudioManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetGlobalManager(kAudioManager, s_Audio);
        s_Audio->OnAfterLoad(kAfterLoadDefault);
    }
    static void TearDownTestSuite()
    {
        SetGlobalManager(kAudioManager, nullptr);
        DeleteObject(s_Audio);
        Mixer::SetDefaultOutputSettings(Mixer::OutputSettings());
    }

    EngineScene BuildFixture()
    {
        m_Folder.Write("hello.txt", "hello there\n");
        EngineSceneOptions options;
        options.assetList = FixtureAssetList();
        options.folder = m_Folder.Path();
        options.prefabs = {FixturePrefab()};
        return BuildEngineScene("objects:\n" + FixtureSceneObjects(), options);
    }

    static std::string Describe(Component* holder)
    {
        MonoObject* text = CallOn(*static_cast<MonoBehaviour*>(holder), "Describe");
        return text ? MonoStringToCpp(reinterpret_cast<MonoString*>(text)) : std::string("null");
    }

    ScratchFolder m_Folder;
    static inline AudioManager* s_Audio = nullptr;
};

TEST_F(SceneInEngineTest, TheBuiltSceneHoldsTheDescribedObjectsFieldsAndReferences)
{
    EngineScene scene = BuildFixture();
    ASSERT_TRUE(scene.Built()) << scene.RefusalText();
    RunFrame(false);
    EXPECT_EQ("fields " + Describe(scene.FindComponent("Lanes/Lane 2", "FieldHolder")), kLaneTwoFields);
    EXPECT_EQ("fields " + Describe(scene.FindComponent("Late", "FieldHolder")), std::string("fields Late") + kDefaultFields);

    GameObject* lanes = scene.Find("Lanes");
    ASSERT_NE(lanes, nullptr);
    Transform& transform = lanes->GetComponent<Transform>();
    EXPECT_EQ(transform.GetChildrenCount(), 2);
    EXPECT_EQ(transform.GetLocalScale().x, 2.0f);
    EXPECT_NEAR(transform.GetLocalEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(scene.Roots().size(), 4u);

    auto* camera = static_cast<Camera*>(scene.FindComponent("Main Camera", "Camera"));
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->GetOrthographic());
    EXPECT_EQ(camera->GetOrthographicSize(), 5.0f);
    EXPECT_EQ(camera->GetDepth(), 2.0f);
    EXPECT_EQ(camera->GetClearFlags(), kClearSolidColor);
    EXPECT_NEAR(camera->GetBackgroundColor().g, 0x66 / 255.0f, 1e-6f);
    auto* source = static_cast<AudioSource*>(scene.FindComponent("Main Camera", "AudioSource"));
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->GetLoop());
    EXPECT_FALSE(source->GetPlayOnAwake());
    EXPECT_EQ(source->GetVolume(), 0.5f);
    EXPECT_EQ(source->GetAudioClip(), scene.FindResource("sounds/pop"));
    EXPECT_NE(scene.FindComponent("Early", "GUILayer"), nullptr);
    auto* sheet = static_cast<GUITexture*>(scene.FindComponent("Early", "GUITexture"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTexture().Get(), scene.FindResource("atlases/cells", "Texture2D"));
    EXPECT_NEAR(sheet->GetColor().a, 0x40 / 255.0f, 1e-6f);
    EXPECT_EQ(sheet->GetPixelInset().width, 16.0f);
    EXPECT_EQ(sheet->GetPixelInset().y, -4.0f);
}

TEST_F(SceneInEngineTest, TheAnimationPlaysItsNamedClipsWhoseEventsCallTheObjectsScripts)
{
    auto* animations = CreateObject<AnimationManager>(kAfterLoadCreatedInCode, kMemBaseObject);
    SetGlobalManager(kAnimationManager, animations);
    ScriptLogCapture log;
    {
        EngineScene scene = BuildFixture();
        ASSERT_TRUE(scene.Built()) << scene.RefusalText();
        auto* animation = static_cast<Animation*>(scene.FindComponent("Early", "Animation"));
        ASSERT_NE(animation, nullptr);
        auto* grow = dynamic_cast<AnimationClip*>(scene.FindResource("clips/grow"));
        auto* slide = dynamic_cast<AnimationClip*>(scene.FindResource("clips/slide"));
        ASSERT_TRUE(grow && slide);
        EXPECT_EQ(animation->GetClip(), grow);
        EXPECT_EQ(animation->GetClips().size(), 2u);
        EXPECT_EQ(animation->GetWrapMode(), kWrapModeOnce);
        EXPECT_EQ(std::string(slide->GetName()), "Slide");
        ASSERT_EQ(slide->GetPositionCurves().size(), 1u);
        EXPECT_EQ(slide->GetPositionCurves()[0].path, "Child");
        EXPECT_NEAR(slide->GetPositionCurves()[0].curve.SampleClamped(0.5f).y, 1.5f, 1e-5f);
        EXPECT_EQ(grow->GetWrapMode(), kWrapModeOnce);
        ASSERT_EQ(grow->GetEvents().size(), 1u);
        EXPECT_EQ(grow->GetEvents()[0].functionName, "Relay");
        EXPECT_EQ(grow->GetTimeRange().second, 0.5f);

        // Played on its own, once: the event comes once, the scale ends at its last key.
        SetFrameTime(0.05);
        for (int frame = 0; frame < 12; ++frame)
        {
            RunFrame(false);
            animations->Update();
        }
        EXPECT_FALSE(animation->IsPlaying());
        EXPECT_NEAR(scene.Find("Early")->GetComponent<Transform>().GetLocalScale().x, 2.0f, 1e-5f);
    }
    SetGlobalManager(kAnimationManager, nullptr);
    DeleteObject(animations);
    std::vector<std::string> events;
    for (const ScriptLogCapture::Entry& entry : log.Entries())
    {
        if (entry.message.rfind("event ", 0) == 0)
            events.push_back(entry.message);
    }
    EXPECT_EQ(events, std::vector<std::string>{"event Relay Early"});
}

TEST_F(SceneInEngineTest, TheParticlesAndTheScreenTextKeepTheirDescribedSettings)
{
    EngineScene scene = BuildFixture();
    ASSERT_TRUE(scene.Built()) << scene.RefusalText();
    auto* emitter = dynamic_cast<EllipsoidParticleEmitter*>(scene.FindComponent("Early", "EllipsoidParticleEmitter"));
    ASSERT_NE(emitter, nullptr);
    EXPECT_FALSE(emitter->IsEmitting());
    EXPECT_EQ(emitter->maxEnergy, 1.0f);
    EXPECT_EQ(emitter->minEmission, 20.0f);
    EXPECT_EQ(emitter->rndVelocity.y, 2.0f);
    EXPECT_EQ(emitter->m_Ellipsoid.z, 0.0f);
    auto* animator = dynamic_cast<ParticleAnimator*>(scene.FindComponent("Early", "ParticleAnimator"));
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->m_Force.y, -9.8f);
    auto* renderer = dynamic_cast<ParticleRenderer*>(scene.FindComponent("Early", "ParticleRenderer"));
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetMaterial(0).Get(), scene.FindResource("atlases/cells", "Material"));
    EXPECT_EQ(renderer->m_MaxParticleSize, 0.5f);
    auto* text = dynamic_cast<GUIText*>(scene.FindComponent("Early", "GUIText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "fps");
    EXPECT_EQ(text->m_PixelOffset, Vector2f(-4, -6));
    EXPECT_EQ(text->m_Anchor, 2);
    EXPECT_EQ(text->m_Alignment, 2);
    EXPECT_EQ(text->m_FontSize, 12);
}

// A module-based system keeps its cycle and start values, and its renderer
// the material, while one given nothing keeps the system's own cycle (5 s,
// looping, playing on awake); a tinted atlas's material draws with the
// shader that takes the material's colour, a plain one's with the plain
// sprite shader.
TEST_F(SceneInEngineTest, TheParticleSystemKeepsItsSettingsAndATintedAtlasTakesTheMaterialsColour)
{
    EngineSceneOptions options;
    options.assetList = "atlas atlases/plain cell=8 colours=#FFFFFFFF\n"
                        "atlas atlases/faded cell=8 colours=#FFFFFFFF tint=true\n";
    EngineScene scene = BuildEngineScene(R"(
objects:
  - name: Burst
    components:
      ParticleSystem: {duration: 1.6, looping: false, playOnAwake: false, startLifetime: 0.6, startSpeed: 4, startSize: 0.5}
      ParticleSystemRenderer: {sharedMaterial: "res:atlases/faded"}
  - name: Plain
    components:
      ParticleSystem: {}
)",
                                         options);
    ASSERT_TRUE(scene.Built()) << scene.RefusalText();
    auto* system = dynamic_cast<ParticleSystem*>(scene.FindComponent("Burst", "ParticleSystem"));
    ASSERT_NE(system, nullptr);
    EXPECT_FLOAT_EQ(system->GetLengthInSec(), 1.6f);
    EXPECT_FALSE(system->GetCycleSettings().looping);
    EXPECT_FALSE(system->GetCycleSettings().playOnAwake);
    EXPECT_FLOAT_EQ(system->initialModule.startLifetime.scalar, 0.6f);
    EXPECT_FLOAT_EQ(system->initialModule.startSpeed.scalar, 4.0f);
    EXPECT_FLOAT_EQ(system->initialModule.startSize.scalar, 0.5f);
    auto* plainSystem = dynamic_cast<ParticleSystem*>(scene.FindComponent("Plain", "ParticleSystem"));
    ASSERT_NE(plainSystem, nullptr);
    EXPECT_FLOAT_EQ(plainSystem->GetLengthInSec(), 5.0f);
    EXPECT_TRUE(plainSystem->GetCycleSettings().looping);
    EXPECT_TRUE(plainSystem->GetCycleSettings().playOnAwake);
    auto* renderer = dynamic_cast<ParticleSystemRenderer*>(scene.FindComponent("Burst", "ParticleSystemRenderer"));
    ASSERT_NE(renderer, nullptr);
    auto* faded = dynamic_cast<Orvex::Material*>(scene.FindResource("atlases/faded", "Material"));
    auto* plain = dynamic_cast<Orvex::Material*>(scene.FindResource("atlases/plain", "Material"));
    ASSERT_TRUE(faded && plain);
    EXPECT_EQ(renderer->GetMaterial(0).Get(), faded);
    ASSERT_TRUE(faded->GetShader() && plain->GetShader());
    EXPECT_EQ(std::string(faded->GetShader()->GetName()), "Game/Tinted Sprite");
    EXPECT_EQ(std::string(plain->GetShader()->GetName()), "Game/Sprite");
}

TEST_F(SceneInEngineTest, TheToneIsExactlyAQuarterSecondAndTheAtlasCellsHoldTheirColours)
{
    EngineScene scene = BuildFixture();
    ASSERT_TRUE(scene.Built()) << scene.RefusalText();
    auto* clip = dynamic_cast<AudioClip*>(scene.FindResource("sounds/pop"));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetSampleCount(), 11025u);
    EXPECT_EQ(clip->GetFrequency(), 44100);

    EXPECT_NE(dynamic_cast<Orvex::Material*>(scene.FindResource("atlases/cells", "Material")), nullptr);
    auto* texture = dynamic_cast<Texture2D*>(scene.FindResource("atlases/cells", "Texture2D"));
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->GetWidth(), 128);
    ASSERT_EQ(texture->GetHeight(), 16);
    const uint32_t colours[] = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFF80};
    for (int cell = 0; cell < 4; ++cell)
    {
        SCOPED_TRACE(cell);
        // Every pixel of the cell, edges too.
        for (int y = 0; y < 16; ++y)
        {
            for (int x = cell * 16; x < cell * 16 + 16; ++x)
            {
                const uint8_t* pixel = texture->GetImageData() + 4 * (y * 128 + x);
                const uint32_t rgba = uint32_t(pixel[0]) << 24 | pixel[1] << 16 | pixel[2] << 8 | pixel[3];
                ASSERT_EQ(rgba, colours[cell]) << "at " << x << ", " << y;
            }
        }
    }
}

TEST_F(SceneInEngineTest, ScriptsWakeAndStartInTheManifestsOrderAndThePrefabStaysAsleep)
{
    // The order a bundle's manifest gives the script, set on it here.
    MonoClass* earlyClass = GetTestClass("", "EarlyStarter");
    MonoScript* early = GetMonoManager().FindScriptByClass(earlyClass);
    if (!early)
        early = CreateScriptForClass(earlyClass);
    ASSERT_NE(early, nullptr);
    early->SetExecutionOrder(-10);
    ScriptLogCapture log;
    EngineSceneOptions options;
    options.prefabs = {"name: Spare\ncomponents: {EarlyStarter: {}}\n"};
    EngineScene scene = BuildEngineScene(R"(objects:
  - name: Late
    components: {LateStarter: {}}
  - name: Early
    components: {EarlyStarter: {}}
  - name: Holder
    components: {FieldHolder: {prefab: "res:Spare"}}
)", options);
    ASSERT_TRUE(scene.Built()) << scene.RefusalText();
    RunFrame(false);
    std::vector<std::string> said;
    for (const ScriptLogCapture::Entry& entry : log.Entries())
        said.push_back(entry.message);
    early->SetExecutionOrder(0);
    EXPECT_EQ(said, (std::vector<std::string>{"awake EarlyStarter Early", "awake LateStarter Late",
                                              "start EarlyStarter Early", "start LateStarter Late"}));
    auto* spare = dynamic_cast<GameObject*>(scene.FindResource("Spare"));
    ASSERT_NE(spare, nullptr);
    EXPECT_FALSE(spare->IsActive());
}

TEST_F(SceneInEngineTest, ARefusedDescriptionLeavesNoObjectBehind)
{
    const std::set<int> before = CollectGameObjectIDs();
    EngineScene scene = BuildEngineScene(R"(objects:
  - name: Fine
    children:
      - name: Child
        components: {FieldHolder: {count: many}}
)");
    EXPECT_FALSE(scene.Built());
    EXPECT_EQ(scene.RefusalText(), "scene:5: wrong value type: expected a whole number, not \"many\"\n");
    EXPECT_EQ(CollectGameObjectIDs(), before);
}
} // namespace
