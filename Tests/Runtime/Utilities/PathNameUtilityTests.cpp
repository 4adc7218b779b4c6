/*
 * Checks the path helpers as text functions, mostly through tables whose rows are named by a
 * SCOPED_TRACE when they fail. PathToAbsolutePath is different, since its answer also depends on
 * the base folder; its tests run in a fixture that guards that shared value. Inputs it refuses are
 * recognised by an empty result together with a logged reason.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Runtime/Utilities/UtilitiesTestSupport.h"

// The base folder is process-wide: each test that sets it puts it back.
class BaseFolderTest : public testing::Test
{
protected:
    void SetUp() override { m_Saved = GetBaseFolder(); }
    // googletest runs TearDown even after a fatal assertion in the test body, so the restore is
    // not skipped when a test ends early.
    void TearDown() override { SetBaseFolder(m_Saved); }

private:
    std::string m_Saved;
};

TEST(PathNameTest, JoinPathKeepsOneSeparatorAtTheSeam)
{
    // One slash is dropped, and only when both sides bring one: "a//" and "/b" have three at the
    // seam and keep two, while "/" and "/b" keep one. An empty side adds no separator, so "a" and
    // "" stay "a".
    const struct
    {
        const char* a;
        const char* b;
        const char* expected;
    } cases[] = {
        {"", "b", "b"},         {"a", "", "a"},         {"", "", ""},
        {"a/", "/b", "a/b"},    {"a/", "b", "a/b"},     {"a", "/b", "a/b"},
        {"a", "b", "a/b"},      {"/", "/b", "/b"},      {"a//", "/b", "a//b"},
        {"/data", "level0", "/data/level0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << '"' << c.a << "\" + \"" << c.b << '"');
        EXPECT_EQ(JoinPath(c.a, c.b), c.expected);
    }
}

TEST(PathNameTest, ComponentsAndExtensions)
{
    // Only the last '.' after the last '/' starts an extension, so "file.tar.gz" loses just ".gz".
    // A path that ends in '/' has an empty last component, and "/top" without its last component
    // is empty, not "/".
    const struct
    {
        const char* path;
        const char* last;
        const char* withoutLast;
        const char* withoutExtension;
    } cases[] = {
        {"a/b/c.txt", "c.txt", "a/b", "a/b/c"},
        {"my.folder/file", "file", "my.folder", "my.folder/file"}, // the only '.' is in a folder name
        {"my.folder/file.tar.gz", "file.tar.gz", "my.folder", "my.folder/file.tar"},
        {"file.txt", "file.txt", "", "file"},
        {"file", "file", "", "file"},
        {"/top", "top", "", "/top"},
        {"a/b/", "", "a/b", "a/b/"},
        {"", "", "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(LastPathComponent(c.path), c.last);
        EXPECT_EQ(PathWithoutLastComponent(c.path), c.withoutLast);
        EXPECT_EQ(PathWithoutExtension(c.path), c.withoutExtension);
    }
    EXPECT_EQ(AppendPathNameExtension("level", "assets"), "level.assets");
    // An empty extension adds no dot either.
    EXPECT_EQ(AppendPathNameExtension("level", ""), "level");

    std::string windows = "C:\\Data\\level0";
    ConvertSeparatorsToForwardSlash(windows);
    EXPECT_EQ(windows, "C:/Data/level0");
}

TEST(PathNameTest, IsIgnoredFileName)
{
    // The rows cover the empty name, a leading '.', a trailing '~', a trailing ".tmp" and the
    // whole name "cvs", the last two in either letter case. Their near misses must stay visible:
    // "cvsx" is longer than the name, "tmp" has no dot, and "a.tmpx" does not end in the suffix.
    const struct
    {
        const char* name;
        bool ignored;
    } cases[] = {
        {"", true},           {".", true},         {"..", true},        {".hidden", true},
        {"cvs", true},        {"CVS", true},       {"Cvs", true},       {"backup~", true},
        {"~", true},          {"save.tmp", true},  {"SAVE.TMP", true},  {".tmp", true},
        {"abc", false},       {"cvsx", false},     {"tmp", false},      {"a.tmpx", false},
        {"level0", false},    {"x.tm", false},     {"__lock", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsIgnoredFileName(c.name, static_cast<int>(std::strlen(c.name))), c.ignored);
    }
    // A length of 3 leaves "abc", although the text in memory goes on with a suffix that would be
    // ignored.
    EXPECT_FALSE(IsIgnoredFileName("abc.tmp", 3)) << "only the given length counts";
}

TEST_F(BaseFolderTest, RelativePathsResolveAgainstTheBaseFolder)
{
    SetBaseFolder("/bundle/Data");
    EXPECT_TRUE(IsAbsolutePath("/x"));
    EXPECT_FALSE(IsAbsolutePath("x/y"));
    EXPECT_FALSE(IsAbsolutePath(""));
    EXPECT_EQ(PathToAbsolutePath("mainData"), "/bundle/Data/mainData");
    EXPECT_EQ(PathToAbsolutePath("/etc/hosts"), "/etc/hosts");

    // A base folder that already ends in '/' must not lead to a doubled separator.
    SetBaseFolder("/bundle/Data/");
    EXPECT_EQ(PathToAbsolutePath("level1"), "/bundle/Data/level1");
}

TEST_F(BaseFolderTest, PathsThatCannotBeMadeAbsoluteAreLoggedAndGiveEmpty)
{
    SetBaseFolder("");
    // The start value shows that the empty string was assigned from the call and was not there
    // before.
    std::string result = "unchanged";
    std::string out = CaptureConsole([&] { result = PathToAbsolutePath("mainData"); });
    EXPECT_EQ(result, "");
    EXPECT_NE(out.find("no base folder is set: mainData"), std::string::npos) << out;

    SetBaseFolder("/bundle/Data");
    out = CaptureConsole([&] { result = PathToAbsolutePath(""); });
    EXPECT_EQ(result, "") << "an empty path never becomes the base folder itself";
    EXPECT_NE(out.find("the path is empty"), std::string::npos) << out;

    // A refused folder leaves the earlier one in force, which the last check confirms.
    out = CaptureConsole([] { SetBaseFolder("relative/folder"); });
    EXPECT_NE(out.find("The base folder must be an absolute path: relative/folder"), std::string::npos) << out;
    EXPECT_EQ(GetBaseFolder(), "/bundle/Data");
}
