// The device helpers and the per-device layout of scene objects: the class
// computed once and kept, the family tests, aspect codes, scene variants,
// platform families, and what DeviceVariant and RenderQueueSetter do to the
// objects they sit on when their scene starts.

#include <string>
#include <vector>

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/OrvexEngineApplication.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/scripts/game/GameTestSupport.h"

namespace
{
// Text meshes, which the host does not otherwise make.
const bool s_TextMeshes = AddObjectModelTestClass(&TextMesh::RegisterClass, &TextMesh::InitializeClass);

// Every test here drives process-wide state: the reported platform, the screen manager's
// resolution, the resource container and the game scripts' statics. A probe's answer therefore
// depends on what was posed before it and on whether the statics were reset since, so the order of
// calls inside a test matters.
class DeviceTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        InitScreenManager();
    }
    void TearDown() override
    {
        // The container's entries point at the materials, so they go before the materials are
        // destroyed.
        GetResourceManager().GetContainer().clear();
        // Materials are kept as instance ids, not pointers: an id whose object is no longer loaded
        // yields null and is skipped, where a kept pointer would dangle.
        for (int id : m_Materials)
            if (Object* material = Object::InstanceIDToLoadedObject(id))
                DeleteObject(material);
        // Undone in the reverse order of SetUp, the screen manager before the base fixture.
        ReleaseScreenManager();
        GameTest::TearDown();
    }
    // The device as the game sees it from now on; the class is computed
    // anew only after the game's statics are reset.
    static void Pose(int platform, int width, int height, const char* model = "iPhone")
    {
        SetReportedPlatform(platform);
        GetScreenManager().SetCurrentResolutionFields(width, height);
        CallStatic("GameProbe", "ResetStatics");
        CallStatic("GameProbe", "PoseModel", {Text(model)});
    }
    // "Varied" with a DeviceVariant of the case's lists and a witness of its
    // destruction, through its scene start.
    void StartVariant(const char* kind, std::vector<int> nativeComponents = {})
    {
        // Native components go on first and the lists are filled before the frame runs, because
        // the variant acts when its scene starts and must find both in place.
        GameObject& varied = NewGameObject("Varied");
        std::string error;
        for (int classID : nativeComponents)
            EXPECT_NE(AddComponentToGameObject(varied, classID, nullptr, &error), nullptr) << error;
        AddGameScript(varied, "DeviceVariant");
        AddScript(varied, "VariantWitness");
        CallStatic("DeviceProbe", "SetUpVariant", {Text(kind)});
        RunFrame(false);
    }
    // Makes a material findable under a resource path. TearDown destroys it, so a test must not
    // delete it itself or use the reference afterwards.
    Orvex::Material& AddMaterial(const char* path)
    {
        Orvex::Material* material = Orvex::Material::CreateMaterial(nullptr, 0);
        GetResourceManager().GetContainer().emplace(path, PPtr<Object>(material));
        m_Materials.push_back(material->GetInstanceID());
        return *material;
    }

private:
    std::vector<int> m_Materials;
};

TEST_F(DeviceTest, TheClassIsComputedAndLoggedOnceAndARotationKeepsIt)
{
    // Capturing begins after the pose but before the first Classify, so the single log line
    // expected below is the one that computing the class writes.
    Pose(8, 640, 960);
    ScriptLogCapture log;
    EXPECT_EQ(Probe("DeviceProbe", "Classify"), "RetinaPhone phone");
    // Set directly rather than through Pose, which would reset the statics. Computed anew on
    // platform 8, 1024 x 768 would give Tablet, so an unchanged answer proves the class was kept.
    GetScreenManager().SetCurrentResolutionFields(1024, 768);
    EXPECT_EQ(Probe("DeviceProbe", "Classify"), "RetinaPhone phone");
    EXPECT_EQ(log.Count("Device class: "), 1);
    EXPECT_TRUE(log.Contains("Device class: RetinaPhone"));
}

TEST_F(DeviceTest, PhoneModelsComeFirstThenPhoneClassesThenTabletModelAndClasses)
{
    // The first word expected is the class, the second the family. They are decided separately: an
    // iPhone model with a 1024 x 768 screen is of class Tablet yet counts as a phone.
    const struct
    {
        int platform, width, height;
        const char* model;
        const char* expected;
    } rows[] = {
        {8, 1024, 768, "iPhone", "Tablet phone"},       // the phone model wins over the tablet screen
        {8, 2048, 1536, "iPod touch", "RetinaTablet phone"},
        {8, 1136, 640, "iPad", "TallPhone phone"},      // a phone class wins over the tablet model
        {8, 1024, 768, "Other", "Tablet tablet"},
        {8, 1536, 2048, "Other", "RetinaTablet tablet"},
        {5, 1024, 768, "iPad", "OtherPlayerA tablet"},  // the tablet model on any platform
        {11, 320, 480, "Other", "OtherPlayerB neither"},
        {5, 800, 480, "Kestrel Tab 7", "ModelGroupA neither"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.model) + " " + std::to_string(row.width));
        Pose(row.platform, row.width, row.height, row.model);
        EXPECT_EQ(Probe("DeviceProbe", "Classify"), row.expected);
    }
}

TEST_F(DeviceTest, OnlyTheClassesOfOtherPlayersFallBackToTheAspect)
{
    // The names are compared as one string, so their order counts too. The phone and tablet
    // classes are absent, and so is OtherPlayerA.
    EXPECT_EQ(Probe("DeviceProbe", "FallbackNames"),
              "OtherPlayer OtherPlayerB ModelGroupA ModelGroupB OtherPlayerC OtherPlayerD ModelC ModelD ModelE ModelF");
}

TEST_F(DeviceTest, AspectCodesTakeTheTwoExactScreensThenTheRatiosThenTheNearest)
{
    // 1024 x 600 and 800 x 480 answer with their own codes before any ratio is tried. 1020 x 600
    // is 1.7, nearer to 16:9 (1.78) than to 16:10 (1.6), hence 169. 640 x 960 is not turned round:
    // its 0.67 is nearest to 5:4, the smallest ratio here, hence 54.
    const struct
    {
        int width, height, code;
    } rows[] = {
        {1024, 600, 1024600}, {800, 480, 800480}, {1136, 640, 169}, {960, 640, 32},  {1020, 600, 169},
        {640, 960, 54},       {1024, 768, 43},    {1280, 1024, 54}, {1280, 800, 1610}, {1280, 720, 169},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        // No reset of the statics between rows: unlike the class, the aspect code follows the
        // current screen at each call.
        GetScreenManager().SetCurrentResolutionFields(row.width, row.height);
        EXPECT_EQ(Probe("DeviceProbe", "Aspect"), std::to_string(row.code));
    }
}

TEST_F(DeviceTest, TheFirstMarkerFoundSetsTheSceneVariantForTheRun)
{
    // Marker 5 is made before marker 3 and 3 still wins, so the order of creation does not decide.
    NewGameObject("SceneVariant5");
    NewGameObject("SceneVariant3");
    EXPECT_EQ(Probe("DeviceProbe", "Variant"), "3");

    CallStatic("GameProbe", "ResetStatics");
    for (GameObject* marker : {FindGameObject("SceneVariant5"), FindGameObject("SceneVariant3")})
        DestroyObjectImmediate(marker, false);
    // With no marker the answer is 1, and that default is kept like a found one: marker 2, added
    // afterwards, is not seen.
    EXPECT_EQ(Probe("DeviceProbe", "Variant"), "1");
    NewGameObject("SceneVariant2");
    EXPECT_EQ(Probe("DeviceProbe", "Variant"), "1") << "kept after the first answer";
}

TEST_F(DeviceTest, PlatformFamiliesAreKeptOnlyOnceKnown)
{
    // Platform 4 gives family 0, which is not stored, so 11 is asked afresh and gives 2. That
    // answer is stored and outlives the change to 8 until the reset.
    SetReportedPlatform(4);
    EXPECT_EQ(Probe("DeviceProbe", "Family"), "0");
    SetReportedPlatform(11);
    EXPECT_EQ(Probe("DeviceProbe", "Family"), "2") << "an unknown platform asks again";
    SetReportedPlatform(8);
    EXPECT_EQ(Probe("DeviceProbe", "Family"), "2");
    CallStatic("GameProbe", "ResetStatics");
    EXPECT_EQ(Probe("DeviceProbe", "Family"), "1");
}

TEST_F(DeviceTest, AVariantOutsideItsFamilyClassOrSceneVariantIsRemovedUnchanged)
{
    // The witness's trace gives scale and position at destruction; still 1 and 0, they show that
    // nothing was applied before the removal. The last row has the second row's screen and differs
    // only in platform, which alone is enough to remove the variant.
    const struct
    {
        int platform, width, height;
        const char* kind;
        const char* trace;
        const char* after;
    } rows[] = {
        {8, 640, 960, "empty", "", "scale=(1.0, 1.0, 1.0) position=(0.0, 0.0, 0.0)"},
        {8, 1024, 768, "phone tablet only", "", "scale=(1.0, 1.0, 1.0) position=(2.0, 2.0, 2.0)"},
        {8, 640, 960, "phone tablet only", "destroyed scale=(1.0, 1.0, 1.0) position=(0.0, 0.0, 0.0)", "gone"},
        {11, 1024, 768, "phone tablet only", "destroyed scale=(1.0, 1.0, 1.0) position=(0.0, 0.0, 0.0)", "gone"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.kind) + " " + std::to_string(row.platform) + " " + std::to_string(row.width));
        Pose(row.platform, row.width, row.height);
        StartVariant(row.kind);
        EXPECT_EQ(DrainTrace(), row.trace);
        EXPECT_EQ(Probe("DeviceProbe", "DescribeVariant"), row.after);
        // In the rows that end in "gone" there may be no object left to destroy.
        if (GameObject* varied = FindGameObject("Varied"))
            DestroyObjectImmediate(varied, false);
        // Destroying a surviving object makes its witness write a trace, which would otherwise
        // show up in the next row's comparison.
        DrainTrace();
    }
}

TEST_F(DeviceTest, OtherPlayersTakeTheLastMatchingAspectScaleAndTheFirstAspectPosition)
{
    const struct
    {
        int platform;
        const char* model;
        const char* after;
    } rows[] = {
        {5, "Kestrel Tab 7", "scale=(5.0, 5.0, 5.0) position=(7.0, 0.0, 0.0)"},
        // A tablet never reads the aspect lists, though its screen matches one.
        {8, "iPad", "scale=(2.0, 2.0, 2.0) position=(0.0, 0.0, 0.0)"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.model);
        Pose(row.platform, 1024, 768, row.model);
        // Replaces the size given to Pose before anything has read it. The Kestrel row gets 1136 x
        // 640, a 16:9 screen, and its class comes from the model, so the size matters to it only
        // through the aspect lists.
        GetScreenManager().SetCurrentResolutionFields(row.platform == 8 ? 1024 : 1136, row.platform == 8 ? 768 : 640);
        StartVariant("scales and aspects");
        EXPECT_EQ(Probe("DeviceProbe", "DescribeVariant"), row.after);
        DestroyObjectImmediate(FindGameObject("Varied"), false);
        DrainTrace();
    }
}

TEST_F(DeviceTest, AStepWhoseComponentIsMissingWarnsOnceAndTheLaterStepsStillRun)
{
    Pose(8, 1024, 768);
    ScriptLogCapture log;
    StartVariant("components missing");
    EXPECT_EQ(Probe("DeviceProbe", "DescribeVariant"), "scale=(2.0, 2.0, 2.0) position=(2.0, 2.0, 2.0)");
    // Only warnings are collected, since the capture also receives ordinary messages such as the
    // device class line.
    std::vector<std::string> warnings;
    for (const auto& entry : log.Entries())
        if (entry.type == kLogTypeWarning)
            warnings.push_back(entry.message);
    // Comparing the whole list checks the order of the steps and that each warns just once. Scale
    // and position, checked above, were applied all the same.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                                    "DeviceVariant on Varied: its mesh entry needs a MeshFilter; skipped",
                                    "DeviceVariant on Varied: its material entry needs a Renderer; skipped",
                                    "DeviceVariant on Varied: its font entry needs a TextMesh; skipped",
                                    "DeviceVariant on Varied: its text entry needs a TextMesh; skipped",
                                }));

    // The old object must go first, or the lookup by name below could find it instead of the new
    // one.
    DestroyObjectImmediate(FindGameObject("Varied"), false);
    StartVariant("text", {MeshRenderer::kClassID, TextMesh::kClassID});
    TextMesh* text = FindGameObject("Varied")->QueryComponent<TextMesh>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "tablet") << "the first entry of the class";
}

TEST_F(DeviceTest, TheQueueSetterSkipsNullsSetsEachListedMaterialAndRemovesItself)
{
    Orvex::Material& first = AddMaterial("queue0");
    Orvex::Material& second = AddMaterial("queue1");
    Orvex::Material& unlisted = AddMaterial("queue2");
    // Read before the setter runs, so the check below does not depend on what queue a new material
    // starts with.
    const int unlistedQueue = unlisted.GetRenderQueue();
    GameObject& holder = NewGameObject("Queues");
    AddGameScript(holder, "RenderQueueSetter");
    CallStatic("DeviceProbe", "BuildRenderQueues");
    ScriptLogCapture log;
    RunFrame(false);
    EXPECT_EQ(first.GetRenderQueue(), 3100);
    EXPECT_EQ(second.GetRenderQueue(), 3200) << "the later group's queue stays";
    EXPECT_EQ(unlisted.GetRenderQueue(), unlistedQueue);
    EXPECT_EQ(Probe("DeviceProbe", "RenderQueueSetters"), "0");
    // Null entries are skipped silently, unlike the missing components of a DeviceVariant, which
    // warn.
    EXPECT_TRUE(log.Entries().empty());
}
} // namespace
