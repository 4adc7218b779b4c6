// The material manager and its setters from script code: materials stored
// as resources under their variant paths, screens of each size class.

#include <string>
#include <vector>

#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/scripts/kits/KitTestSupport.h"

class MaterialManagerTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        InitScreenManager();
    }
    void TearDown() override
    {
        GetResourceManager().GetContainer().clear();
        for (int id : materials)
            if (Object* material = Object::InstanceIDToLoadedObject(id))
                DeleteObject(material);
        ReleaseScreenManager();
        KitTest::TearDown();
    }
    // A material named as its path, stored under it.
    int AddResource(const char* path)
    {
        Orvex::Material* material = Orvex::Material::CreateMaterial(nullptr, 0);
        material->SetName(path);
        GetResourceManager().GetContainer().emplace(path, PPtr<Object>(material));
        materials.push_back(material->GetInstanceID());
        return material->GetInstanceID();
    }
    GameObject& NewManager(int width, int height)
    {
        GetScreenManager().SetCurrentResolutionFields(width, height);
        GameObject& manager = NewGameObject("Manager");
        AddScript(manager, "ProbeManager");
        return manager;
    }
    std::vector<int> materials;
};

TEST_F(MaterialManagerTest, TheScreenClassIsTheNearestSizeAndATieKeepsTheSmaller)
{
    EXPECT_EQ(Probe("MaterialProbe", "Classes"),
              "PX960 1 PX1024 1 PX2048 1 PX480 1 PX1136 1 PX480 1.5 PX2048 0.938");
}

TEST_F(MaterialManagerTest, AMissingVariantFallsBackToSmallerClassesThenTheBareName)
{
    for (const char* path :
         {"materials/hero_1136", "materials/sky_960", "materials/rock_480", "plain", "materials/boss_1024"})
        AddResource(path);
    const struct
    {
        int width, height;
        const char* expected;
    } devices[] = {
        {640, 1136, "PX1136: materials/hero_1136 materials/sky_960 materials/rock_480 plain none none"},
        {768, 1024, "PX1024: none none none plain none materials/boss_1024"},
        {1536, 2048, "PX2048: none none none plain none materials/boss_1024"},
        {640, 960, "PX960: none materials/sky_960 materials/rock_480 plain none none"},
    };
    for (auto device : devices)
    {
        SCOPED_TRACE(device.expected);
        GameObject& manager = NewManager(device.width, device.height);
        ScriptLogCapture log;
        EXPECT_EQ(Probe("MaterialProbe", "Lookup", {Text("hero sky rock plain missing boss")}), device.expected);
        EXPECT_EQ(Probe("ProbeManager", "FoundByLooking"), "True");
        // Each miss is one logged line, and is looked up again next time.
        const size_t misses = log.Entries().size();
        Probe("MaterialProbe", "Lookup", {Text("missing")});
        EXPECT_EQ(log.Entries().size(), misses + 1);
        EXPECT_TRUE(log.Contains("no material named missing"));
        // The class stays as first chosen.
        GetScreenManager().SetCurrentResolutionFields(320, 480);
        EXPECT_EQ(Probe("MaterialProbe", "Lookup", {Text("plain")}).substr(0, 6),
                  std::string(device.expected).substr(0, 6));
        DestroyObjectImmediate(&manager, true);
    }
}

TEST_F(MaterialManagerTest, SettersFillTheirRenderersSlotsThroughTheSharedManager)
{
    int a = AddResource("materials/a_480");
    int b = AddResource("materials/b_480");
    AddResource("materials/c_480");
    int one = 1, two = 2, three = 3;
    MonoObject* lonely = CallStatic("MaterialProbe", "NewDrawn", {Text("Lonely"), Arg(one)});
    CallStatic("MaterialProbe", "AddSetter", {lonely, Text("a"), Text("")});
    CallStatic("MaterialProbe", "AddBareSetter");
    {
        // No manager yet: a warning, and nothing changes; no renderer: nothing at all.
        ScriptLogCapture log;
        RunFrames(1, false);
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(log.Contains("there is no material manager for Lonely"));
        EXPECT_EQ(Probe("MaterialProbe", "SlotsOf", {lonely}), "none");
    }
    // The manager applies every setter as it starts.
    NewManager(320, 480);
    RunFrames(1, false);
    EXPECT_EQ(Probe("MaterialProbe", "SlotsOf", {lonely}), "materials/a_480");

    // A list longer than the slots adds slots; a list setter waits for the manager's refresh.
    MonoObject* multi = CallStatic("MaterialProbe", "NewDrawn", {Text("Multi"), Arg(two)});
    CallStatic("MaterialProbe", "AddSetter", {multi, Text("a"), Text("a b c")});
    MonoObject* list = CallStatic("MaterialProbe", "NewDrawn", {Text("List"), Arg(three)});
    CallStatic("MaterialProbe", "AddListSetter", {list, Text("c missing")});
    RunFrames(1, false);
    EXPECT_EQ(Probe("MaterialProbe", "SlotsOf", {multi}), "materials/a_480,materials/b_480,materials/c_480");
    EXPECT_EQ(Probe("MaterialProbe", "SlotsOf", {list}), "none,none,none");
    CallStatic("MaterialProbe", "RefreshAll");
    EXPECT_EQ(Probe("MaterialProbe", "SlotsOf", {list}), "materials/c_480,none,none");

    // Unloading skips names that are not cached and frees the ones that are.
    MonoBoolean all = false;
    EXPECT_EQ(Probe("MaterialProbe", "Unload", {Text("b missing"), Arg(all)}), "2");
    EXPECT_EQ(Object::InstanceIDToLoadedObject(b), nullptr);
    EXPECT_NE(Object::InstanceIDToLoadedObject(a), nullptr);
    all = true;
    EXPECT_EQ(Probe("MaterialProbe", "Unload", {Text(""), Arg(all)}), "0");
    EXPECT_EQ(Object::InstanceIDToLoadedObject(a), nullptr);
}
