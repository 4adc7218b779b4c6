// Named tween paths: a lookup folds case the same on every device language,
// hands out a copy, logs a name it does not hold, and a path gives up only
// its own registration.

#include <string>

#include "Tests/scripts/game/GameTestSupport.h"

class TweenPathTest : public GameTest
{
protected:
    void TearDown() override
    {
        GameTest::TearDown();
        CallStatic("GameProbe", "ResetStatics");
    }
};

TEST_F(TweenPathTest, APathIsFoundByItsNameInAnyCaseWhateverTheDeviceLanguage)
{
    EXPECT_EQ(Probe("TweenPathProbe", "Lookups", {Text("Path"), Text("Path path PATH pAtH"), Text("en-US")}),
              "3/2 3/2 3/2 3/2 | path");
    // Turkish folds 'I' to a dotless 'ı': the lookup folds in the invariant culture instead.
    EXPECT_EQ(Probe("TweenPathProbe", "Lookups", {Text("INTRO"), Text("intro INTRO Intro"), Text("tr-TR")}),
              "3/2 3/2 3/2 | \xC4\xB1ntro");
}

TEST_F(TweenPathTest, ALookupHandsOutACopyAndAMissingNameIsNullAndOneLogLinePerCall)
{
    EXPECT_EQ(Probe("TweenPathProbe", "CopiesOut"), "1/2 1");
    ScriptLogCapture log;
    for (int call = 0; call < 2; ++call)
        EXPECT_EQ(Probe("TweenPathProbe", "Lookups", {Text("Known"), Text("unknown"), Text("en-US")}), "null | known");
    EXPECT_EQ(log.Count("No tween path named unknown"), 2);
    EXPECT_EQ(log.Entries().size(), 2u);
}

TEST_F(TweenPathTest, ASecondPathOfTheSameNameNeitherReplacesNorUnregistersTheFirst)
{
    // first holds; second's disable leaves it; first's disable frees the
    // name; a path enabled later takes it.
    EXPECT_EQ(Probe("TweenPathProbe", "SameName"), "1/2 1/2 null 2/2");
}
