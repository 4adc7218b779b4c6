// What the scene compiler refuses, one table: each case breaks the fixture
// game in one place, and the compiler must name that file and line with the
// reason, exit 1, and leave the bundle of the last good build as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "Tests/Support/ScratchFolder.h"
#include "Tests/Tools/SceneCompiler/SceneCompilerTestSupport.h"

namespace
{
struct RefusalCase
{
    const char* what;
    const char* file;
    // The text replaced in the fixture's file, and what replaces it; an
    // empty find appends.
    const char* find;
    const char* replacement;
    // The refusal, with the game folder's path as "game/".
    const char* refusal;
};

const RefusalCase kCases[] = {
    {"unknown component", "scenes/Second.scene", "FieldHolder:", "FieldHoldr:",
     "game/scenes/Second.scene:4: unknown component \"FieldHoldr\"; did you mean \"FieldHolder\"?"},
    {"unknown field, nearest name offered", "scenes/Second.scene", "count: 2", "cuont: 2",
     "game/scenes/Second.scene:4: unknown field \"cuont\" of FieldHolder; did you mean \"count\"?"},
    {"a field the transfer drops", "scenes/Second.scene", "count: 2", "hidden: 2",
     "game/scenes/Second.scene:4: the field \"hidden\" of FieldHolder is not kept in scene files (private, "
     "without SerializeField)"},
    {"a key given twice", "scenes/Second.scene", "count: 2", "count: 2, count: 3",
     "game/scenes/Second.scene:4: \"count\" is given twice in one mapping"},
    {"dangling reference", "scenes/Second.scene", "\"@Arrival\"", "\"@Arival\"",
     "game/scenes/Second.scene:4: dangling reference: no object @Arival in the scene Second"},
    {"object lacks the class", "scenes/Second.scene", "target: \"@Arrival\"", "view: \"@Arrival\"",
     "game/scenes/Second.scene:4: the object lacks the class: @Arrival has no Camera"},
    {"object lacks the named class", "scenes/Second.scene", "target: \"@Arrival\"", "partner: \"@Arrival:EarlyStarter\"",
     "game/scenes/Second.scene:4: the object lacks the class: @Arrival has no EarlyStarter"},
    {"a component where the field takes a game object", "scenes/Second.scene", "\"@Arrival\"",
     "\"@Arrival:FieldHolder\"",
     "game/scenes/Second.scene:4: wrong value type: the field takes a game object; @Arrival names a component"},
    {"a scene object where the field takes an asset", "scenes/Second.scene", "target:", "clip:",
     "game/scenes/Second.scene:4: wrong value type: the field takes an asset (AudioClip), given as \"res:path\"; "
     "@Arrival is an object of the scene"},
    {"wrong value type", "scenes/Second.scene", "count: 2", "count: 2.5",
     "game/scenes/Second.scene:4: wrong value type: expected a whole number, not \"2.5\""},
    {"a colour left unquoted", "scenes/First.scene", "tint: \"#FF800040\"", "tint: #FF800040",
     "game/scenes/First.scene:27: wrong value type: expected a colour \"#RRGGBBAA\" or [r, g, b, a], not nothing "
     "(a colour is written in quotes: a bare # starts a comment)"},
    {"unknown enum member", "scenes/First.scene", "mood: Cheerful", "mood: Cheerfull",
     "game/scenes/First.scene:24: unknown enum member \"Cheerfull\" of Mood; did you mean \"Cheerful\"?"},
    {"unknown property of an engine component", "scenes/First.scene", "orthographicSize: 5", "orthographicSise: 5",
     "game/scenes/First.scene:8: unknown field \"orthographicSise\" of Camera; did you mean \"orthographicSize\"?"},
    {"unknown enum member of an engine component", "scenes/First.scene", "clearFlags: SolidColor",
     "clearFlags: SolidColour",
     "game/scenes/First.scene:8: unknown enum member \"SolidColour\" of Camera.clearFlags; did you mean "
     "\"SolidColor\"?"},
    {"ambiguous path", "scenes/Second.scene", "", "  - name: Arrival\n",
     "game/scenes/Second.scene:4: the path @Arrival is ambiguous: 2 objects answer to it"},
    {"prefab naming a scene object", "prefabs/Balloon.prefab", "@Balloon/String", "@Lanes/Lane 1",
     "game/prefabs/Balloon.prefab:3: a prefab cannot refer to a scene's objects: @Lanes/Lane 1 is an object of "
     "the scene First"},
    {"missing scene file", "game.manifest", "scene Second", "scene Third",
     "game/game.manifest:3: missing scene file game/scenes/Third.scene"},
    {"two scenes of one name", "game.manifest", "scene Second\n", "scene Second\nscene first\n",
     "game/game.manifest:4: two scenes are named \"first\" (line 2): a load by name would take either"},
    {"two orders for a class", "game.manifest", "", "order EarlyStarter 5\n",
     "game/game.manifest:8: EarlyStarter is given two orders (the first on line 5)"},
    {"an order for an unknown class", "game.manifest", "order EarlyStarter", "order EarlyStartr",
     "game/game.manifest:5: unknown class \"EarlyStartr\"; did you mean \"EarlyStarter\"?"},
    {"bad events line", "play.events", "\"ended\"", "\"lifted\"",
     "game/play.events:2: bad events line: \"phase\" must be began, moved, stationary, ended or cancelled"},
    {"0 s tone", "assets.txt", "seconds=0.25", "seconds=0",
     "game/assets.txt:2: a tone of 0 s has no frames: its length must be above 0"},
    {"stage file that is not well-formed XML", "assets.txt", "", "text stages/one file=one.xml\n",
     "game/one.xml:3: not well-formed XML: mismatched tag"},
    {"invalid UTF-8", "scenes/Second.scene", "name: Arrival", "name: Arr\xC3\x28val",
     "game/scenes/Second.scene:2: the text is not valid UTF-8"},
    {"a script whose constructor throws", "scenes/Second.scene", "FieldHolder: {", "BrokenOnConstruction: {}\n      FieldHolder: {",
     "game/scenes/Second.scene:4: the engine reported: InvalidOperationException: not today"},
    {"a reference without its quotes", "scenes/Second.scene", "\"@Arrival\"", "@Arrival",
     "game/scenes/Second.scene:4: YAML: unknown token (a reference starting with @ is written in quotes: "
     "\"@Path/Object\")"},
    {"an atlas tint that is no truth value", "assets.txt", "colours=#FF0000FF,", "tint=yes colours=#FF0000FF,",
     "game/assets.txt:3: \"tint\" is true or false"},
    {"a clip that moves nothing", "assets.txt", "scale=1,1,1>2,2,1 ", "",
     "game/assets.txt:6: a clip moves its object: it needs scale= or position="},
    {"a clip of no length", "assets.txt", "seconds=0.5", "seconds=0",
     "game/assets.txt:6: a clip lasts from above 0 to 60 s"},
    {"a clip's key pair of two numbers", "assets.txt", "scale=1,1,1>2,2,1", "scale=1,1>2,2,1",
     "game/assets.txt:6: \"scale\" is two keys x,y,z>x,y,z, not \"1,1>2,2,1\""},
    {"a clip's event without its time", "assets.txt", "events=0.25:Relay", "events=Relay",
     "game/assets.txt:6: an event is seconds:Method, not \"Relay\""},
    {"a clip's event after its end", "assets.txt", "events=0.25:Relay", "events=0.75:Relay",
     "game/assets.txt:6: the event \"0.75:Relay\" lies outside the clip's 0.5 s"},
    {"a clip's event naming no method", "assets.txt", "events=0.25:Relay", "events=0.25:9lives",
     "game/assets.txt:6: an event is seconds:Method, not \"0.25:9lives\""},
    {"a clip's unknown wrap mode", "assets.txt", "wrap=Once", "wrap=Onse",
     "game/assets.txt:6: unknown wrap mode \"Onse\"; did you mean \"Once\"?"},
    {"an animation's clips as one clip", "scenes/First.scene", "clips: [\"res:clips/grow\", \"res:clips/slide\"]",
     "clips: \"res:clips/grow\"",
     "game/scenes/First.scene:50: wrong value type: Animation.clips takes a list of references, not \"res:clips/grow\""},
    {"an animation's clips with a null", "scenes/First.scene", "\"res:clips/slide\"]", "~]",
     "game/scenes/First.scene:50: Animation.clips takes no null entries"},
    {"an animation's clips with a sound", "scenes/First.scene", "\"res:clips/slide\"]", "\"res:sounds/pop\"]",
     "game/scenes/First.scene:50: wrong value type: res:sounds/pop is a AudioClip, the field takes a AnimationClip"},
    {"an animation's unknown wrap mode", "scenes/First.scene", "wrapMode: Once", "wrapMode: Ones",
     "game/scenes/First.scene:50: unknown enum member \"Ones\" of Animation.wrapMode; did you mean \"Once\"?"},
    {"an emitter's switch as a word", "scenes/First.scene", "emit: false", "emit: sometimes",
     "game/scenes/First.scene:51: wrong value type: EllipsoidParticleEmitter.emit takes true or false, not \"sometimes\""},
    {"a screen text's offset of one number", "scenes/First.scene", "pixelOffset: [-4, -6]", "pixelOffset: [-4]",
     "game/scenes/First.scene:54: wrong value type: GUIText.pixelOffset takes a list of 2 numbers, not a list"},
    {"a screen text's unknown anchor", "scenes/First.scene", "anchor: UpperRight", "anchor: TopRight",
     "game/scenes/First.scene:54: unknown enum member \"TopRight\" of GUIText.anchor"},
    {"a screen text's text as a list", "scenes/First.scene", "text: \"fps\"", "text: [f, p, s]",
     "game/scenes/First.scene:54: wrong value type: GUIText.text takes a text, not a list"},
};

class SceneRefusalTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = new ScratchFolder();
        WriteGameFiles(*s_Folder / "game", FixtureGame());
        s_Built = CompileGameFolder(*s_Folder / "game/game.manifest", *s_Folder / "bundle");
        s_Bundle = new std::map<std::string, std::string>(ReadFolder(*s_Folder / "bundle"));
    }
    static void TearDownTestSuite()
    {
        delete s_Bundle;
        delete s_Folder;
    }

    static inline ScratchFolder* s_Folder = nullptr;
    static inline CompileRun s_Built;
    static inline std::map<std::string, std::string>* s_Bundle = nullptr;
};

TEST_F(SceneRefusalTest, EveryBrokenGameIsRefusedAtItsLineAndTheLastBundleStays)
{
    ASSERT_EQ(s_Built.status, 0) << s_Built.errors;
    ASSERT_FALSE(s_Bundle->empty());
    for (const RefusalCase& refusal : kCases)
    {
        SCOPED_TRACE(refusal.what);
        GameFiles files = FixtureGame();
        files["one.xml"] = "<StageFile>\n  <entries>\n</StageFile>\n";
        std::string& text = files[refusal.file];
        if (*refusal.find == '\0')
            text += refusal.replacement;
        else
        {
            const size_t at = text.find(refusal.find);
            ASSERT_NE(at, std::string::npos) << "the fixture has no " << refusal.find;
            text.replace(at, std::strlen(refusal.find), refusal.replacement);
        }
        const std::string game = *s_Folder / "broken";
        std::filesystem::remove_all(game);
        WriteGameFiles(game, files);
        CompileRun run = CompileGameFolder(game + "/game.manifest", *s_Folder / "bundle");
        EXPECT_EQ(run.status, 1);
        for (size_t at = run.errors.find(game); at != std::string::npos; at = run.errors.find(game))
            run.errors.replace(at, game.size(), "game");
        EXPECT_EQ(run.errors, std::string(refusal.refusal) + "\n1 refusal: no bundle written\n");
        EXPECT_TRUE(ReadFolder(*s_Folder / "bundle") == *s_Bundle) << "the bundle changed";
        EXPECT_FALSE(std::filesystem::exists(*s_Folder / "bundle.building"));
    }
}

// Files no author writes: each is refused (or, when it is a game, built)
// without a crash or a hang, and the refusals stop at a hundred lines.
TEST_F(SceneRefusalTest, HostileFilesAreRefusedWithoutHarm)
{
    std::string deepFlow = "objects: ";
    deepFlow.append(5000, '[');
    std::string deepChildren = "objects:\n- name: Root\n";
    std::string indent = "  ";
    for (int level = 0; level < 200; ++level, indent += "  ")
        deepChildren += indent + "children:\n" + indent + "- name: Level\n";
    // Each list repeats the one before ten times: nine of them spell a
    // billion values.
    std::string repeats = "objects: []\nlevel0: &level0 [x, x, x, x, x, x, x, x, x, x]\n";
    for (int level = 1; level < 9; ++level)
    {
        const std::string before = "*level" + std::to_string(level - 1);
        repeats += "level" + std::to_string(level) + ": &level" + std::to_string(level) + " [" + before;
        for (int copy = 1; copy < 10; ++copy)
            repeats += ", " + before;
        repeats += "]\n";
    }
    std::string manyKeys = "objects:\n  - name: Keys\n    components:\n      FieldHolder:\n";
    for (int key = 0; key < 20000; ++key)
        manyKeys += "        field" + std::to_string(key) + ": 1\n";
    const struct
    {
        const char* what;
        const char* file;
        std::string text;
        int status;
        const char* start;
    } cases[] = {
        {"nesting past the parser's depth", "scenes/Second.scene", deepFlow, 1,
         "game/scenes/Second.scene:1: YAML: the description nests deeper than the reader goes"},
        {"200 levels of children", "scenes/Second.scene", deepChildren, 0, ""},
        {"an alias inside the list it names", "scenes/Second.scene", "objects: &loop [*loop]\n", 1,
         "game/scenes/Second.scene:1: YAML: an alias stands inside the value it repeats"},
        {"aliases repeating a list into a billion values", "scenes/Second.scene", repeats, 1,
         "game/scenes/Second.scene:7: YAML: its aliases repeat the description past a million values"},
        {"twenty thousand unknown fields", "scenes/Second.scene", manyKeys, 1,
         "game/scenes/Second.scene:5: unknown field \"field0\" of FieldHolder"},
        {"a NUL byte", "scenes/Second.scene", std::string("objects:\n  - name: A\0B\n", 22), 1,
         "game/scenes/Second.scene:2: the text is not valid UTF-8"},
        {"a tone of 1e30 s", "assets.txt", "tone sounds/pop seconds=1e30\n", 1,
         "game/assets.txt:1: a tone lasts at most 60 s"},
        {"a number past any int", "scenes/Second.scene",
         "objects:\n  - name: A\n    components: {FieldHolder: {count: 99999999999999999999}}\n", 1,
         "game/scenes/Second.scene:3: wrong value type: expected a whole number"},
        {"events from outside the game", "game.manifest", "scene First\nevents ../play.events\n", 1,
         "game/game.manifest:2: \"../play.events\" lies outside the game's folder"},
    };
    for (const auto& hostile : cases)
    {
        SCOPED_TRACE(hostile.what);
        GameFiles files = FixtureGame();
        files[hostile.file] = hostile.text;
        const std::string game = *s_Folder / "hostile";
        std::filesystem::remove_all(game);
        WriteGameFiles(game, files);
        CompileRun run = CompileGameFolder(game + "/game.manifest", *s_Folder / "hostile-bundle");
        EXPECT_EQ(run.status, hostile.status) << run.errors.substr(0, 2000);
        for (size_t at = run.errors.find(game); at != std::string::npos; at = run.errors.find(game))
            run.errors.replace(at, game.size(), "game");
        EXPECT_EQ(run.errors.compare(0, std::strlen(hostile.start), hostile.start), 0) << run.errors.substr(0, 2000);
        EXPECT_LE(std::count(run.errors.begin(), run.errors.end(), '\n'), 102);
        EXPECT_EQ(run.errors.find("runtime error"), std::string::npos) << run.errors.substr(0, 2000);
    }
}
} // namespace
