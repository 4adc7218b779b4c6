#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/Folders.h"
#include "Platform/PreferencesStore.h"
#include "PlatformDependent/iPhonePlayer/iPhonePreferences.h"
#include "Runtime/Logging/LogAssert.h"
#include "Tests/Support/ScratchFolder.h"

namespace
{
std::vector<std::string>& LoggedErrors()
{
    static std::vector<std::string> errors;
    return errors;
}

void RecordLoggedError(const std::string& message, std::string&, std::string&, int, std::string&, int&, int mode,
                       int)
{
    if (LogTypeFromMode(mode) == kLogTypeError)
        LoggedErrors().push_back(message);
}

// Runs the body in a forked child that ends with _exit (its status is the
// body's answer); returns the child's wait status.
int RunInChildProcess(const std::function<bool()>& body)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(body() ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

void KillSelf(const std::string&)
{
    kill(getpid(), SIGKILL);
}
} // namespace

// Every test has a preferences folder of its own, and the engine log's
// errors recorded.
class PreferencesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Platform::SetPreferencesFolder(m_Folder.Path());
        LoggedErrors().clear();
        SetLogRewriteHook(&RecordLoggedError);
        // The engine side routes the store's errors to the log on first use.
        PlayerPrefs::HasKey("");
    }
    void TearDown() override
    {
        SetLogRewriteHook(nullptr);
        Platform::SetPreferencesWriteHook(nullptr);
        Platform::SetPreferencesFolder("");
    }

    std::string FilePath() const { return Platform::GetPreferencesFilePath(); }

    ScratchFolder m_Folder;
};

TEST_F(PreferencesTest, ValuesReadBackOnlyAsTheirOwnKind)
{
    PlayerPrefs::SetInt("int", 5);
    PlayerPrefs::SetFloat("float", 2.5f);
    PlayerPrefs::SetString("string", "text");
    // Stored by another component of the application.
    Platform::SetPreferenceBoolean("bool", true);

    struct Case
    {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    const Case cases[] = {
        {"int", 5, 1.5f, "default"},
        {"float", 7, 2.5f, "default"},
        {"string", 7, 1.5f, "text"},
        {"bool", 1, 1.5f, "default"},
        {"absent", 7, 1.5f, "default"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, 7), c.asInt);
        EXPECT_EQ(PlayerPrefs::GetFloat(c.key, 1.5f), c.asFloat);
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "default"), c.asString);
        EXPECT_EQ(PlayerPrefs::HasKey(c.key), std::string(c.key) != "absent");
    }

    // A new value replaces the old one whatever its kind.
    PlayerPrefs::SetString("int", "now text");
    EXPECT_EQ(PlayerPrefs::GetInt("int", 3), 3);
    EXPECT_EQ(PlayerPrefs::GetString("int", ""), "now text");
    EXPECT_TRUE(LoggedErrors().empty());
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAll)
{
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "two");
    Platform::SetPreferenceBoolean("plugin.flag", true);
    Platform::SetPreferenceInteger("Screenmanager Resolution Width", 640);

    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
    PlayerPrefs::DeleteKey("never set");
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));

    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(Platform::GetPreferenceKeys().empty()) << "keys of other components go too";
    PlayerPrefs::Sync();
    Platform::ReopenPreferences();
    EXPECT_TRUE(Platform::GetPreferenceKeys().empty());
    EXPECT_TRUE(LoggedErrors().empty());
}

TEST_F(PreferencesTest, WrittenValuesReachAnotherProcess)
{
    const std::string awkwardKey = "tab\tnew\nline\rback\\slash\x01\x7f end";
    const std::string awkwardText = "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac\n\\x41\t\x1f";
    const float floats[] = {0.1f, -0.0f, 1e-45f, std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};

    const int status = RunInChildProcess([&] {
        PlayerPrefs::SetInt("max", std::numeric_limits<int>::max());
        PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
        Platform::SetPreferenceInteger("wide", std::numeric_limits<int64_t>::min());
        Platform::SetPreferenceBoolean("flag", false);
        for (size_t i = 0; i < std::size(floats); ++i)
            PlayerPrefs::SetFloat("float" + std::to_string(i), floats[i]);
        PlayerPrefs::SetFloat("nan", std::nanf(""));
        PlayerPrefs::SetString(awkwardKey, awkwardText);
        PlayerPrefs::SetString("", "");
        PlayerPrefs::Sync();
        PlayerPrefs::SetInt("not written out", 1);
        return true;
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_FALSE(PlayerPrefs::HasKey("max")) << "this process loaded its store before the child wrote";
    Platform::ReopenPreferences();
    EXPECT_EQ(PlayerPrefs::GetInt("max", 0), std::numeric_limits<int>::max());
    EXPECT_EQ(PlayerPrefs::GetInt("min", 0), std::numeric_limits<int>::min());
    EXPECT_EQ(Platform::GetPreference("wide")->integer, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Platform::GetPreference("flag")->kind, Platform::kPreferenceBoolean);
    EXPECT_EQ(PlayerPrefs::GetInt("flag", 9), 0);
    for (size_t i = 0; i < std::size(floats); ++i)
    {
        const float loaded = PlayerPrefs::GetFloat("float" + std::to_string(i), 42.0f);
        EXPECT_EQ(loaded, floats[i]) << i;
        EXPECT_EQ(std::signbit(loaded), std::signbit(floats[i])) << i;
    }
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 0.0f)));
    EXPECT_EQ(PlayerPrefs::GetString(awkwardKey, "missing"), awkwardText);
    EXPECT_TRUE(PlayerPrefs::HasKey(""));
    EXPECT_EQ(PlayerPrefs::GetString("", "missing"), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("not written out"));
    EXPECT_TRUE(LoggedErrors().empty());
}

TEST_F(PreferencesTest, FileFormat)
{
    PlayerPrefs::SetInt("score", -12);
    PlayerPrefs::SetFloat("speed", 2.5f);
    PlayerPrefs::SetString("name", "Tab\there\\");
    Platform::SetPreferenceBoolean("muted", true);
    PlayerPrefs::Sync();

    const std::string contents = ReadFile(FilePath());
    const std::string body = "OrvexPreferences 1\n"
                             "b\tmuted\t1\n"
                             "s\tname\tTab\\there\\\\\n"
                             "i\tscore\t-12\n"
                             "f\tspeed\t2.5\n";
    ASSERT_EQ(contents.substr(0, body.size()), body);
    const std::string trailer = contents.substr(body.size());
    ASSERT_EQ(trailer.size(), std::string("end\t4\t01234567\n").size());
    EXPECT_EQ(trailer.substr(0, 6), "end\t4\t");
    EXPECT_EQ(trailer.find_first_not_of("0123456789abcdef", 6), trailer.size() - 1);
    EXPECT_FALSE(std::filesystem::exists(FilePath() + ".tmp"));
}

TEST_F(PreferencesTest, CrashDuringAWriteLeavesThePreviousContents)
{
    PlayerPrefs::SetInt("score", 1);
    PlayerPrefs::SetString("name", "before");
    PlayerPrefs::Sync();
    const std::string before = ReadFile(FilePath());

    const int status = RunInChildProcess([] {
        PlayerPrefs::SetInt("score", 2);
        PlayerPrefs::SetString("name", std::string(4096, 'x'));
        Platform::SetPreferencesWriteHook(&KillSelf);
        PlayerPrefs::Sync();
        return true; // not reached
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
    const std::string partial = ReadFile(FilePath() + ".tmp");
    EXPECT_GT(partial.size(), 0u) << "the child died with half its file written";
    EXPECT_LT(partial.size(), 4096u);

    EXPECT_EQ(ReadFile(FilePath()), before);
    Platform::ReopenPreferences();
    EXPECT_EQ(PlayerPrefs::GetInt("score", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetString("name", ""), "before");
    EXPECT_TRUE(LoggedErrors().empty());

    // The leftover temporary file does not stand in the way of the next write.
    PlayerPrefs::SetInt("score", 3);
    PlayerPrefs::Sync();
    Platform::ReopenPreferences();
    EXPECT_EQ(PlayerPrefs::GetInt("score", 0), 3);
    EXPECT_FALSE(std::filesystem::exists(FilePath() + ".tmp"));
}

TEST_F(PreferencesTest, CorruptFileGivesOneLoggedErrorAndAnEmptyStore)
{
    PlayerPrefs::SetInt("score", 10);
    PlayerPrefs::SetString("name", "kept");
    PlayerPrefs::Sync();
    const std::string valid = ReadFile(FilePath());
    const size_t scoreAt = valid.find("i\tscore\t10");
    ASSERT_NE(scoreAt, std::string::npos);

    struct Case
    {
        const char* what;
        std::function<std::string(std::string)> damage;
    };
    const Case cases[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"other magic", [](std::string text) { return text.replace(0, text.find('\n'), "NotPreferences 1"); }},
        {"newer version", [](std::string text) { return text.replace(0, text.find('\n'), "OrvexPreferences 2"); }},
        {"cut short", [](std::string text) { return text.substr(0, text.size() - 5); }},
        {"cut in half", [](std::string text) { return text.substr(0, text.size() / 2); }},
        {"changed value", [&](std::string text) { return text.replace(scoreAt + 8, 2, "99"); }},
        {"wrong count", [](std::string text) { return text.replace(text.find("end\t2"), 5, "end\t3"); }},
        {"after the end", [](std::string text) { return text + "i\textra\t1\n"; }},
        {"no end line", [](std::string text) { return text.substr(0, text.find("end\t")); }},
        {"binary", [](std::string) { return std::string("\x89PNG\r\n\x1a\n\0\0\0", 11); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_Folder.Write(std::filesystem::path(FilePath()).filename(), c.damage(valid));
        Platform::ReopenPreferences();
        LoggedErrors().clear();
        EXPECT_FALSE(PlayerPrefs::HasKey("score"));
        EXPECT_EQ(PlayerPrefs::GetString("name", "empty"), "empty");
        EXPECT_TRUE(Platform::GetPreferenceKeys().empty());
        ASSERT_EQ(LoggedErrors().size(), 1u) << "one error per load, not per read";
        EXPECT_NE(LoggedErrors()[0].find("'" + FilePath() + "' is corrupt"), std::string::npos) << LoggedErrors()[0];
    }

    // Nothing changed, so the damaged file is left as it is; the next change replaces it.
    PlayerPrefs::Sync();
    EXPECT_EQ(ReadFile(FilePath()), cases[std::size(cases) - 1].damage(valid));
    PlayerPrefs::SetInt("score", 11);
    PlayerPrefs::Sync();
    Platform::ReopenPreferences();
    EXPECT_EQ(PlayerPrefs::GetInt("score", 0), 11);
    EXPECT_EQ(LoggedErrors().size(), 1u);
}

TEST_F(PreferencesTest, UnreadableOrUnwritableStoreIsAnError)
{
    // A folder where the store's file should be: it cannot be read, nor replaced.
    std::filesystem::create_directories(FilePath());
    Platform::ReopenPreferences();
    LoggedErrors().clear();
    EXPECT_FALSE(PlayerPrefs::HasKey("score"));
    ASSERT_EQ(LoggedErrors().size(), 1u);
    EXPECT_NE(LoggedErrors()[0].find("Could not read the preferences file"), std::string::npos);

    LoggedErrors().clear();
    PlayerPrefs::SetInt("score", 4);
    EXPECT_FALSE(Platform::SynchronizePreferences());
    ASSERT_EQ(LoggedErrors().size(), 1u);
    EXPECT_NE(LoggedErrors()[0].find("Could not write the preferences file"), std::string::npos);
    EXPECT_EQ(PlayerPrefs::GetInt("score", 0), 4) << "the change stays in memory";
    EXPECT_FALSE(std::filesystem::exists(FilePath() + ".tmp"));

    // A folder that cannot be made.
    m_Folder.Write("plain", "a file, not a folder");
    Platform::SetPreferencesFolder(m_Folder / "plain/Preferences");
    LoggedErrors().clear();
    PlayerPrefs::SetInt("score", 5);
    PlayerPrefs::Sync();
    EXPECT_EQ(LoggedErrors().size(), 1u);
}

TEST_F(PreferencesTest, WhatStandsInTheFilesPlaceNeitherBlocksNorIsLost)
{
    const std::string damaged = "OrvexPreferences 1\ni\tscore\tnot a number\n";
    struct Case
    {
        const char* what;
        std::function<void(const std::string& path)> place;
        const char* error;
        bool keptAside;
        bool written;
    };
    const Case cases[] = {
        {"a pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }, "is not a regular file",
         false, true},
        {"a folder", [](const std::string& path) { std::filesystem::create_directories(path); },
         "is not a regular file", false, false},
        {"a 10 MB file", [](const std::string& path) { std::ofstream(path) << std::string(10 << 20, 'a'); },
         "more than the 4194304 a preferences file may be", true, true},
        {"a corrupt file", [&](const std::string& path) { std::ofstream(path) << damaged; }, "is corrupt", true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(FilePath());
        std::filesystem::remove_all(FilePath() + ".corrupt");
        c.place(FilePath());
        Platform::ReopenPreferences();
        LoggedErrors().clear();
        // A read that blocked would end the child by its alarm (and this test
        // here, rather than hang on the same read).
        ASSERT_EQ(RunInChildProcess([] {
                      alarm(10);
                      return !PlayerPrefs::HasKey("score");
                  }),
                  0);
        EXPECT_FALSE(PlayerPrefs::HasKey("score"));
        ASSERT_EQ(LoggedErrors().size(), 1u);
        EXPECT_NE(LoggedErrors()[0].find(c.error), std::string::npos) << LoggedErrors()[0];
        EXPECT_EQ(LoggedErrors()[0].find("is kept as '" + FilePath() + ".corrupt' when they are first written") !=
                      std::string::npos,
                  c.keptAside)
            << LoggedErrors()[0];

        PlayerPrefs::SetInt("score", 7);
        EXPECT_EQ(Platform::SynchronizePreferences(), c.written);
        EXPECT_EQ(std::filesystem::exists(FilePath() + ".corrupt"), c.keptAside);
        if (c.keptAside && std::string(c.what) == "a corrupt file")
            EXPECT_EQ(ReadFile(FilePath() + ".corrupt"), damaged) << "the old file is kept as it was";
        Platform::ReopenPreferences();
        EXPECT_EQ(PlayerPrefs::GetInt("score", 0), c.written ? 7 : 0);
    }
}

TEST_F(PreferencesTest, DefaultFolderIsUnderTheUserRoot)
{
    Platform::SetUserRoot(m_Folder.Path());
    Platform::SetPreferencesFolder("");
    EXPECT_EQ(Platform::GetPreferencesFolder(), m_Folder.Path() + "/Library/Preferences");
    EXPECT_EQ(Platform::GetPreferencesFilePath(), m_Folder.Path() + "/Library/Preferences/UserDefaults.prefs");
    PlayerPrefs::SetInt("score", 1);
    PlayerPrefs::Sync();
    EXPECT_TRUE(std::filesystem::exists(m_Folder.Path() + "/Library/Preferences/UserDefaults.prefs"));
    Platform::SetUserRoot("");
}
