// The game's own front end (game/scenes/FrontEnd.scene with the game's
// assets and prefabs), built as the bundle holds it over the services'
// fakes, in the full edition and in a copy with the ad-edition marker
// added: the controller finds everything it relies on, each edition starts
// its own services and objects, the social helper comes with its service
// managers, and a first run plays the intro to the first-run panel.

#include <fstream>
#include <sstream>

#include "Runtime/BaseClasses/GameObject.h"
#include "Tests/scripts/game/MenuSceneSupport.h"
#include "Tools/SceneCompiler/SceneInEngine.h"

namespace
{
std::string ReadGameFile(const std::string& name)
{
    std::ifstream file(std::string(ORVEX_SCRIPTING_PROJECT_FOLDER) + "/game/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class FrontEndContentTest : public MenuSceneTest
{
protected:
    // The scene and the game's prefabs in place of the fixture's.
    void BuildFrontEnd(bool adEdition)
    {
        std::string description = ReadGameFile("scenes/FrontEnd.scene");
        // This host draws nothing, so it has no camera GUI layer to make.
        const std::string layer = "      GUILayer: {}\n";
        const size_t at = description.find(layer);
        ASSERT_NE(at, std::string::npos);
        description.erase(at, layer.size());
        if (adEdition)
            description += "  - name: AdEditionMarker\n";
        EngineSceneOptions options;
        options.assetList = ReadGameFile("assets.txt");
        options.folder = std::string(ORVEX_SCRIPTING_PROJECT_FOLDER) + "/game";
        options.file = "FrontEnd.scene";
        // What the scripts load by path: the prefabs, the intro character's
        // line and the music.
        const char* prefabs[] = {"SocialHelper", "AdEditionServices", "AdEditionServices2", "AdEditionServices3"};
        const char* loaded[] = {"SocialHelper",       "AdEditionServices", "AdEditionServices2",
                                "AdEditionServices3", "Voices/MenuLine",   "Music/Track1"};
        for (const char* prefab : prefabs)
            options.prefabs.push_back(ReadGameFile(std::string("prefabs/") + prefab + ".prefab"));
        scene = BuildEngineScene(description, options);
        ASSERT_TRUE(scene.Built()) << scene.RefusalText();
        for (const char* resource : loaded)
        {
            Object* root = scene.FindResource(resource);
            ASSERT_NE(root, nullptr) << resource;
            std::string path = resource;
            for (char& c : path)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            AddResource(path, *root);
        }
        ASSERT_EQ(Scene("UseWokenController"), "Menu");
    }

    std::string Active(std::initializer_list<const char*> paths) const
    {
        std::string states;
        for (const char* path : paths)
        {
            GameObject* object = scene.Find(path);
            states += std::string(states.empty() ? "" : " ") + (!object ? "none" : object->IsActive() ? "on" : "off");
        }
        return states;
    }

    EngineScene scene;
};

struct Edition
{
    bool adEdition;
    bool videoAds;
    const char* active; // full group, ad group, ad only, ad group 2, banner layout, no-banner layout
    const char* kept;
};

class FrontEndEditionTest : public FrontEndContentTest, public testing::WithParamInterface<Edition>
{
};

TEST_P(FrontEndEditionTest, StartsItsOwnServicesAndObjectsAndTheHelperWithItsManagers)
{
    const Edition& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(BuildFrontEnd(row.adEdition));
    EXPECT_EQ(Scene("Faults"), "");
    Frames(3);
    const std::string calls = Calls();
    EXPECT_EQ(calls.find("_vungleSetCacheSize(12)") != std::string::npos, row.videoAds) << calls;
    EXPECT_EQ(Active({"Editions/Menu Group Full", "Editions/Menu Group Ad", "Editions/Ad Only",
                      "Editions/Menu Group Ad 2", "Layout/Banner Layout", "Layout/No Banner Layout"}),
              row.active);
    EXPECT_EQ(Scene("Kept"), row.kept);
    // The helper holds the managers the native answers are sent to.
    EXPECT_EQ(Scene("HelperManagers"), "GameCenterManager TwitterManager FacebookManager");
}

INSTANTIATE_TEST_SUITE_P(Editions, FrontEndEditionTest,
                         testing::Values(Edition{false, false, "on off off off on off",
                                                 "helpers=1 services=0,0,0 found=False"},
                                         Edition{true, true, "off on on on off on",
                                                 "helpers=1 services=1,1,1 found=True"}),
                         [](const testing::TestParamInfo<Edition>& info) {
                             return info.param.adEdition ? "AdEdition" : "FullEdition";
                         });

TEST_F(FrontEndContentTest, AFirstRunPlaysTheIntroWithTheCharactersLineToTheFirstRunPanel)
{
    ASSERT_NO_FATAL_FAILURE(BuildFrontEnd(false));
    Until(2.0);
    EXPECT_EQ(Scene("Snapshot").rfind("curtain=on:0 intro=0 pieces=0,0,0", 0), 0u) << Scene("Snapshot");
    // Voices are on: the slide waits for the end of the character's line.
    Until(3.0);
    EXPECT_EQ(Scene("Snapshot").rfind("curtain=off:0 intro=0 pieces=0,0,0", 0), 0u) << Scene("Snapshot");
    CallStatic("MenuScene", "EndSound", {Text("Talker")});
    Until(7.1);
    EXPECT_EQ(OneShots(), "IntroA IntroB");
    EXPECT_EQ(Scene("Snapshot"),
              "curtain=off:0 intro=0 pieces=3,3,3 a=1,0 c=1 panel=FirstRunPanel done=True armed=False");
    EXPECT_EQ(Scene("Flags"), "return=absent first=1");
}
} // namespace
