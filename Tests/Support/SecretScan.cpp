// The run's logs hold none of the tests' secrets (the Twitter and Facebook
// test credentials, and those the game's services are given): every log ctest keeps of the programs that ran before
// this one (it runs last), and the logs the build folder holds (the
// player's). A hit names the secret by its index and the file, never the
// secret itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Tests/Support/ScratchFolder.h"
#include "Tests/Support/TwitterTestService.h"
#include "Tests/scripts/bindings/FacebookTestSettings.h"
#include "Tests/scripts/game/GameTestSettings.h"

namespace
{
namespace fs = std::filesystem;

// Every secret a test hands the system: Twitter's, Facebook's, the game's.
std::vector<const char*> TestSecrets()
{
    std::vector<const char*> secrets(std::begin(TwitterTestSecrets::kAll), std::end(TwitterTestSecrets::kAll));
    secrets.push_back(kTestFacebookAppSecret);
    secrets.insert(secrets.end(), std::begin(GameTestSecrets::kAll), std::end(GameTestSecrets::kAll));
    return secrets;
}

// "secret N in FILE" for each secret the file holds.
std::vector<std::string> SecretsIn(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    const std::string contents = text.str();
    std::vector<std::string> hits;
    const std::vector<const char*> secrets = TestSecrets();
    for (size_t i = 0; i < secrets.size(); ++i)
    {
        if (contents.find(secrets[i]) != std::string::npos)
            hits.push_back("secret " + std::to_string(i) + " in " + file.string());
    }
    return hits;
}

bool IsLog(const fs::path& file)
{
    const std::string name = file.filename().string();
    return name.find(".log") != std::string::npos;
}

std::vector<fs::path> Logs(const fs::path& buildFolder)
{
    std::vector<fs::path> logs;
    std::error_code failed;
    for (const fs::path& folder : {buildFolder, buildFolder / "Testing" / "Temporary"})
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, failed))
        {
            if (entry.is_regular_file() && IsLog(entry.path()))
                logs.push_back(entry.path());
        }
    }
    return logs;
}

TEST(SecretScanTest, TheScanFindsASecretWhereOneIs)
{
    ScratchFolder folder;
    folder.Write("Testing/Temporary/LastTest.log.tmp", std::string("... ") + TwitterTestSecrets::kVerifier + " ...");
    folder.Write("player.log", "nothing to see");
    std::vector<std::string> hits;
    for (const fs::path& log : Logs(folder.Path()))
        for (const std::string& hit : SecretsIn(log))
            hits.push_back(hit);
    EXPECT_EQ(hits, std::vector<std::string>{"secret 6 in " + folder / "Testing/Temporary/LastTest.log.tmp"});
}

TEST(SecretScanTest, NoLogOfTheRunHoldsATestSecret)
{
    const std::vector<fs::path> logs = Logs(ORVEX_TEST_BUILD_FOLDER);
    // Under ctest the run's own log is among them, or the scan would prove nothing.
    if (std::getenv("ORVEX_SECRET_SCAN_OF_RUN"))
        EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const fs::path& log) {
            return log.filename().string().rfind("LastTest", 0) == 0;
        })) << "no log of the run was found";
    for (const fs::path& log : logs)
    {
        std::printf("scanned %s (%ju bytes)\n", log.c_str(), static_cast<uintmax_t>(fs::file_size(log)));
        for (const std::string& hit : SecretsIn(log))
            ADD_FAILURE() << hit;
    }
}
} // namespace
