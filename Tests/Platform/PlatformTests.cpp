/*
 * Checks the settings that the platform layer keeps for the whole process: the user's root folder
 * and the paths under it, the main bundle's path and the language list, and also how JSON strings
 * are quoted and read. ScopedEnvironment changes the variables behind the defaults and puts them
 * back. The tests set the root and the bundle path to an empty string to return to those defaults,
 * so that one test's value does not reach the next. The language checks run in child processes
 * through ExpectInFreshProcess.
 */
#include <gtest/gtest.h>

#include <errno.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Folders.h"
#include "Platform/JsonPayload.h"
#include "Platform/UserDefaults.h"

namespace
{
// Sets or unsets an environment variable for the life of the object.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const char* value) : m_Name(name)
    {
        // The old value is copied into a string before the change, because setenv may invalidate
        // the pointer that getenv returned.
        const char* old = getenv(name);
        if (old)
            m_Old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        // An optional tells a variable that was unset from one that was empty, so each goes back
        // to the state it had.
        if (m_Old)
            setenv(m_Name, m_Old->c_str(), 1);
        else
            unsetenv(m_Name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* m_Name;
    std::optional<std::string> m_Old;
};
// The language list follows LANG only until something sets it, so each check
// runs in a re-run of the test binary that has not set it yet.
void ExpectInFreshProcess(const std::function<bool()>& check)
{
    // In this style the child starts the test binary again and runs the calling test up to this
    // statement, so code before the call runs in the child too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports the check only through its exit code, 0 for true, and _exit skips the exit
    // handlers and static destructors.
    EXPECT_EXIT(_exit(check() ? 0 : 1), testing::ExitedWithCode(0), "");
}
} // namespace

TEST(PlatformFolders, DefaultRootComesFromTheEnvironment)
{
    Platform::SetUserRoot("");
    {
        ScopedEnvironment root("ORVEX_USER_ROOT", "/srv/player");
        ScopedEnvironment home("HOME", "/home/tester");
        EXPECT_EQ(Platform::GetUserRoot(), "/srv/player");
    }
    {
        ScopedEnvironment root("ORVEX_USER_ROOT", nullptr);
        ScopedEnvironment home("HOME", "/home/tester");
        EXPECT_EQ(Platform::GetUserRoot(), "/home/tester/.local/share/orvex");
        EXPECT_EQ(Platform::SearchPathForUserDirectory(Platform::kCachesDirectory, true),
                  "/home/tester/.local/share/orvex/Library/Caches");
    }
    {
        ScopedEnvironment root("ORVEX_USER_ROOT", nullptr);
        ScopedEnvironment home("HOME", nullptr);
        // With neither variable there is no root, and the folder path is empty too instead of a
        // "/Documents" at the top of the disk.
        EXPECT_EQ(Platform::GetUserRoot(), "");
        EXPECT_EQ(Platform::SearchPathForUserDirectory(Platform::kDocumentDirectory, true), "");
    }
}

TEST(PlatformFolders, SetRootOverridesTheEnvironmentUntilCleared)
{
    ScopedEnvironment root("ORVEX_USER_ROOT", "/srv/player");
    Platform::SetUserRoot("/tmp/somewhere");
    EXPECT_EQ(Platform::GetUserRoot(), "/tmp/somewhere");
    Platform::SetUserRoot("");
    EXPECT_EQ(Platform::GetUserRoot(), "/srv/player");
}

TEST(PlatformFolders, SearchPathsByKindAndTildeExpansion)
{
    ScopedEnvironment home("HOME", "/home/tester");
    struct Case
    {
        const char* root;
        int directory;
        bool expandTilde;
        const char* expected;
    };
    // A trailing slash is not doubled, and a directory value of 7 gives an empty path. A tilde is
    // expanded only when asked for and when it stands alone or before a slash, so "~other" stays
    // as written.
    const Case cases[] = {
        {"/data", Platform::kLibraryDirectory, true, "/data/Library"},
        {"/data", Platform::kDocumentDirectory, true, "/data/Documents"},
        {"/data", Platform::kCachesDirectory, true, "/data/Library/Caches"},
        {"/data/", Platform::kDocumentDirectory, true, "/data/Documents"},
        {"/data", 7, true, ""},
        {"~/games", Platform::kLibraryDirectory, true, "/home/tester/games/Library"},
        {"~", Platform::kDocumentDirectory, true, "/home/tester/Documents"},
        {"~/games", Platform::kLibraryDirectory, false, "~/games/Library"},
        {"~other/games", Platform::kLibraryDirectory, true, "~other/games/Library"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.root) + " kind " + std::to_string(c.directory));
        Platform::SetUserRoot(c.root);
        EXPECT_EQ(Platform::SearchPathForUserDirectory(
                      static_cast<Platform::SearchPathDirectory>(c.directory), c.expandTilde),
                  c.expected);
    }
    // The home folder comes back with its tilde expanded and without the trailing slash.
    Platform::SetUserRoot("~/games/");
    EXPECT_EQ(Platform::GetHomeFolder(), "/home/tester/games");
    Platform::SetUserRoot("");
}

TEST(PlatformFolders, MainBundleDefaultsToTheExecutablesFolder)
{
    Platform::SetMainBundlePath("");
    const std::string bundle = Platform::GetMainBundlePath();
    ASSERT_FALSE(bundle.empty());
    EXPECT_EQ(bundle[0], '/');
    // The folder is right if it holds an executable with the name of the running test binary.
    EXPECT_EQ(access((bundle + "/" + program_invocation_short_name).c_str(), X_OK), 0) << bundle;

    Platform::SetMainBundlePath("/apps/Game.app");
    EXPECT_EQ(Platform::GetMainBundlePath(), "/apps/Game.app");
    Platform::SetMainBundlePath("");
    EXPECT_EQ(Platform::GetMainBundlePath(), bundle);
}

TEST(PlatformUserDefaults, LanguagesFollowLangUntilSet)
{
    struct Case
    {
        const char* lang;
        std::vector<std::string> expected;
    };
    // The name is cut at the first underscore, dot or at sign: "pt_BR" gives "pt". The rows
    // without a language expect a list that is present but empty, since an optional without a
    // value is not equal to an empty vector.
    const Case cases[] = {
        {"en_US.UTF-8", {"en"}},
        {"pt_BR", {"pt"}},
        {"fr.UTF-8", {"fr"}},
        {"sr@latin", {"sr"}},
        {"de", {"de"}},
        {"C", {}},
        {"POSIX", {}},
        {"", {}},
        {nullptr, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lang ? c.lang : "(unset)");
        ExpectInFreshProcess([&c]
        {
            ScopedEnvironment lang("LANG", c.lang);
            return Platform::GetAppleLanguages() == c.expected;
        });
    }
    // Setting no value counts as setting: the result has no value, and LANG is not used in its
    // place.
    ExpectInFreshProcess([]
    {
        ScopedEnvironment lang("LANG", "de_DE.UTF-8");
        Platform::SetAppleLanguages(std::nullopt);
        return !Platform::GetAppleLanguages().has_value();
    });
}

namespace
{
TEST(PlatformJson, WhatTheWriterQuotesTheReaderTakesBackAndEscapesAreChecked)
{
    const std::string text = "quote \" slash \\ line\n tab\t \x01\x1f caf\xC3\xA9";
    Platform::JsonValue value;
    std::string error;
    ASSERT_TRUE(Platform::ParseJsonPayload(Platform::QuoteJson(text), value, error)) << error;
    EXPECT_EQ(value.text, text);

    // A null text marks JSON that must be refused. The pair d83d de00 joins to U+1F600, four bytes
    // in UTF-8, while either half alone, a zero character or fewer than four digits fails.
    const struct
    {
        const char* json;
        const char* text;
    } rows[] = {
        {R"("caf\u00e9")", "caf\xC3\xA9"},
        {R"("\u20AC")", "\xE2\x82\xAC"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {R"("\ud83d")", nullptr},
        {R"("\ude00")", nullptr},
        {R"("\u0000")", nullptr},
        {R"("\u12")", nullptr},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.json);
        const bool read = Platform::ParseJsonPayload(row.json, value, error);
        EXPECT_EQ(read, row.text != nullptr) << error;
        if (read && row.text)
            EXPECT_EQ(value.text, row.text);
    }
}
} // namespace
