// Builds of one game are the same bytes wherever they are made, and an edit
// of one field changes the one level file that holds it.

#include <gtest/gtest.h>

#include "Tests/Support/ScratchFolder.h"
#include "Tests/Tools/SceneCompiler/SceneCompilerTestSupport.h"

namespace
{
std::vector<std::string> DifferingFiles(const std::map<std::string, std::string>& a,
                                        const std::map<std::string, std::string>& b)
{
    std::vector<std::string> differing;
    for (const auto& [name, bytes] : a)
    {
        const auto other = b.find(name);
        if (other == b.end() || other->second != bytes)
            differing.push_back(name);
    }
    for (const auto& [name, bytes] : b)
    {
        if (!a.count(name))
            differing.push_back(name);
    }
    return differing;
}

TEST(SceneDeterminismTest, TwoBuildsInTwoFoldersAreTheSameAndAFieldEditChangesOnlyItsLevel)
{
    ScratchFolder first, second;
    WriteGameFiles(first / "game", FixtureGame());
    WriteGameFiles(second / "elsewhere/game", FixtureGame());
    ASSERT_EQ(CompileGameFolder(first / "game/game.manifest", first / "bundle").status, 0);
    ASSERT_EQ(CompileGameFolder(second / "elsewhere/game/game.manifest", second / "out/bundle").status, 0);
    const auto firstBundle = ReadFolder(first / "bundle");
    ASSERT_GT(firstBundle.size(), 5u);
    EXPECT_EQ(DifferingFiles(firstBundle, ReadFolder(second / "out/bundle")), std::vector<std::string>());

    GameFiles edited = FixtureGame();
    std::string& scene = edited["scenes/Second.scene"];
    scene.replace(scene.find("count: 2"), 8, "count: 3");
    WriteGameFiles(second / "edited", edited);
    ASSERT_EQ(CompileGameFolder(second / "edited/game.manifest", second / "edited-bundle").status, 0);
    // Level 1 lives in "level0".
    EXPECT_EQ(DifferingFiles(firstBundle, ReadFolder(second / "edited-bundle")),
              std::vector<std::string>{"Data/level0"});
}
} // namespace
