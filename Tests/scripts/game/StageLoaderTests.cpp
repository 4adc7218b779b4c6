// The stage loader: the alternatives it picks and the key that records them,
// where and under which names it makes the targets, a kind without a prefab,
// and the game that starts once whichever Start runs first; a load that
// fails is one error naming the file, builds nothing and leaves the scene.

#include <set>
#include <sstream>
#include <string>

#include "Tests/scripts/game/StageSceneSupport.h"

// Builds the stage scene from configuration and stage files added as text, then checks which files
// the loader read, which targets it made and where they stand. A build ends with the loader's
// buildState at 1, or at 2 after a failed load, which makes no targets and leaves the controller
// without stages. Tests that build more than one scene call ResetStatics between them, and the log
// and the expected error count go on across those builds.
class StageLoaderTest : public StageSceneTest
{
};

TEST_F(StageLoaderTest, EachStageReadsOneOfItsAlternativesAndTheKeyRecordsWhich)
{
    // Stage 1 has three alternatives of 1, 2 and 3 targets; stage 2 one.
    AddConfig(ConfigXml({3, 1}));
    // Alternative n holds n targets, so the number of targets built tells which file was read.
    for (int variant = 1; variant <= 3; ++variant)
        AddStageFile(1, variant, PlainStageXml(variant));
    AddStageFile(2, 1, PlainStageXml(1));
    // With even and independent picks, 30 builds miss at least one of the three alternatives about
    // once in 64,000 runs: 3 x (2/3)^30.
    int times = 30;
    std::istringstream builds(Stage("LoadRepeatedly", {Text(kConfigPath), &times}));
    std::set<std::string> seen;
    for (std::string build; builds >> build;)
    {
        SCOPED_TRACE(build);
        // The text "1_v-2_1:v,1" has 11 characters. ASSERT stops the test before build[2] is read
        // from a shorter one.
        ASSERT_EQ(build.size(), 11u);
        const char variant = build[2];
        // "1_v-2_1:v,1": the file read is the alternative named, and stage 2's is always its first.
        EXPECT_EQ(build, std::string("1_") + variant + "-2_1:" + variant + ",1");
        seen.insert(std::string(1, variant));
    }
    // This also fails when no build was returned at all, a case in which the loop above checks
    // nothing.
    EXPECT_EQ(seen, (std::set<std::string>{"1", "2", "3"}));
}

TEST_F(StageLoaderTest, EntriesStandFourUnitsApartBelowTheirPrefabsNamedByStageAndEntry)
{
    AddStages({StageFileXml({{1, 2.0f, 1.5f, 2, "Kind0"}, {2, 3.0f, 2.25f, 1, "Kind1"}, {3, 1.0f, 0.0f, 0, "Kind2"}}),
               StageFileXml({{4, 4.0f, 1.0f, 1, "Kind7"}, {5, 5.0f, 1.0f, 2, "Kind8"}}),
               StageFileXml({{6, 6.0f, 1.0f, 1, "Kind5"}, {1, 1.0f, 1.0f, 1, "Kind4"}})});
    // Without a controller the targets keep -1 as the last value in Configured; with one, those of
    // stage 1 show 0 there.
    BuildStage(kNoController);
    Frames(1);
    // The prefabs stand at y = 10: the k-th entry of the whole game 4 k below.
    EXPECT_EQ(Stage("Targets"), "Stage1_target1:6 Stage1_target2:2 Stage1_target3:-2 | "
                                "Stage2_target1:-6 Stage2_target2:-10 | Stage3_target1:-14 Stage3_target2:-18");
    // The order is path code, flight time, wait time, path variant and then the stage index, so
    // the first entry {1, 2.0, 1.5, 2} reads "1 2 1.5 2 -1".
    EXPECT_EQ(Stage("Configured"), "1 2 1.5 2 -1, 2 3 2.25 1 -1, 3 1 0 0 -1, 4 4 1 1 -1, 5 5 1 2 -1, "
                                   "6 6 1 1 -1, 1 1 1 1 -1");
    EXPECT_EQ(Read("loader", "buildState"), "1");
}

TEST_F(StageLoaderTest, AKindWithoutAPrefabIsLoggedAndLeavesNoPlaceButMovesTheLaterOnes)
{
    AddStages({StageFileXml({{1, 2.0f, 1.0f, 1, "Kind0"}, {1, 2.0f, 1.0f, 1, "Kind6"}, {1, 2.0f, 1.0f, 1, "Kind1"}}),
               PlainStageXml(1)});
    BuildStage();
    Frames(1);
    expectedErrors = 1;
    EXPECT_EQ(SceneLog().Count("No target prefab for the kind Kind6"), 1);
    // The missing second entry still uses up its number and its 4 units: the third stands at 10 -
    // 3 x 4 = -2 under the name target3, and stage 2 goes on at -6.
    EXPECT_EQ(Stage("Targets"), "Stage1_target1:6 Stage1_target3:-2 | Stage2_target1:-6");
    // The controller counts the two targets that are there.
    EXPECT_EQ(Read("controller", "targetTotal,stageTargets,maxStageTargets"), "3 2 2");
}

TEST_F(StageLoaderTest, TheGameResetsOnceAndCountsDownWhicheverStartRunsFirst)
{
    for (int flags : {kStageSettingsOn, kStageSettingsOn | kLoaderFirst})
    {
        SCOPED_TRACE(flags);
        AddStages({PlainStageXml(2)});
        BuildStage(flags);
        // A single reset in the trace shows that the two Start methods did not both begin the
        // game.
        EXPECT_EQ(Frames(1), "reset:OnRoundReset");
        EXPECT_EQ(Read("controller", "state,stageCount,targetTotal"), "0 1 2");
        // Every target knows its stage.
        EXPECT_EQ(Stage("Configured"), "1 2 300 1 0, 1 2 300 1 0");
        // 15 frames, one short of the second after which the countdown begins; the next frame
        // completes it.
        Seconds(1.0 - kRealFrame);
        EXPECT_EQ(Read("controller", "state"), "0");
        EXPECT_EQ(Frames(1), "");
        EXPECT_EQ(Read("controller", "state"), "1");
        CallStatic("GameProbe", "ResetStatics");
    }
}

TEST_F(StageLoaderTest, AFailedLoadIsOneErrorNamingTheFileBuildsNothingAndLeavesForTheSelection)
{
    struct Case
    {
        const char* what;
        std::string config;
        std::string stageFile;
        const char* error;
    };
    const std::string bomb = "<!DOCTYPE StageConfig [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
                             "<StageConfig><stageCount>&b;</stageCount></StageConfig>";
    // In the row with the missing file stage 1 is valid, yet no targets may be left from it, so a
    // failure in a later stage has to undo or precede all building. Each error text must be unique
    // in the table, because it is counted over the whole log.
    const Case cases[] = {
        {"short variantCounts", "<StageConfig><variantCounts><int>1</int></variantCounts><stageCount>2</stageCount>"
                                "</StageConfig>",
         PlainStageXml(1), "Stage data error in config: line 1, variantCounts, 1 values for 2 stages"},
        {"entity bomb", bomb, PlainStageXml(1), "Stage data error in config: not well-formed XML: "},
        {"stageCount 10^9", "<StageConfig><stageCount>1000000000</stageCount></StageConfig>", PlainStageXml(1),
         "Stage data error in config: line 1, stageCount, 1000000000 is outside the limit 1 to 50"},
        {"wrong root", ConfigXml({1}), ConfigXml({1}),
         "Stage data error in Stages/stage1_1: line 2, the root element is StageConfig; expected StageFile"},
        {"missing stage file", ConfigXml({1, 1}), PlainStageXml(1),
         "Stage data error in Stages/stage2_1: no such text asset in the resources"},
        {"NaN waitTime", ConfigXml({1}),
         "<StageFile><entries><TargetEntry>\n<flightTime>1</flightTime>\n<waitTime>NaN</waitTime>"
         "</TargetEntry></entries></StageFile>",
         "Stage data error in Stages/stage1_1: line 3, waitTime, NaN is not a finite number of seconds"},
    };
    int flags = kStageSettingsOn;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AddConfig(c.config);
        AddStageFile(1, 1, c.stageFile);
        // Switches which Start runs first from row to row, beginning with the loader, so that each
        // order gets three of the six rows.
        flags ^= kLoaderFirst;
        const int before = SceneLog().Count("Stage data error");
        BuildStage(flags);
        EXPECT_EQ(Frames(1), "");
        // Raised with each row, as the errors of earlier rows stay in the log and the total is
        // what the fixture is told to expect.
        ++expectedErrors;
        ASSERT_EQ(SceneLog().Count("Stage data error"), before + 1);
        EXPECT_EQ(SceneLog().Count(c.error), 1);
        EXPECT_EQ(Stage("Targets"), "none");
        EXPECT_EQ(Read("loader", "buildState"), "2");
        EXPECT_EQ(Read("controller", "state,stageCount"), "0 0");
        EXPECT_EQ(Stage("Active", "loadingOverlay"), "on");
        EXPECT_EQ(Probe("StageScene", "ReturnToSelection"), "1");
        CallStatic("GameProbe", "ResetStatics");
    }
}
