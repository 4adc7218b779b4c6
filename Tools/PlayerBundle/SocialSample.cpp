#include "Tools/PlayerBundle/SocialSample.h"

#include <filesystem>
#include <fstream>

#include "Platform/SocialGame.h"

namespace
{
// The camera is asked for in the first frame; the user says yes a little later.
const char kEvents[] = R"({"frame": 30, "kind": "authorize", "granted": true}
)";

Platform::SocialGame SampleGame()
{
    Platform::SocialGame game;
    game.date = 1700000000;
    game.localPlayer.id = "G:1000";
    game.localPlayer.alias = "Sample Player";
    Platform::SocialBoard board{"sample.board", "Sample Board", {}};
    const char* const names[] = {"Ada", "Ben", "Cleo"};
    for (int i = 0; i < 3; ++i)
    {
        const std::string id = "G:" + std::to_string(1001 + i);
        game.players.push_back({id, names[i], ""});
        board.scores.push_back({id, 2000 - 500 * i, game.date - 3600});
    }
    game.boards.push_back(board);
    game.friends = {"G:1001"};
    game.descriptions.push_back({"sample.half", "Halfway", "You got halfway.", "Get halfway.", "", false, 10});
    return game;
}
} // namespace

bool WriteSocialSampleFiles(const std::string& dataFolder)
{
    const std::filesystem::path bundle = std::filesystem::absolute(dataFolder).parent_path();
    const std::filesystem::path game = bundle / "SocialSample.json";
    std::string error;
    if (!Platform::WriteSocialGame(game.string(), SampleGame(), error))
        return false;
    std::ofstream config(bundle / "SocialSample.config", std::ios::binary | std::ios::trunc);
    config << "{\"socialGame\": \"" << game.string() << "\", \"authorizationMask\": 0}\n";
    std::ofstream events(bundle / "SocialSample.events", std::ios::binary | std::ios::trunc);
    events << kEvents;
    // The Game Center plugin's sample reports to a file of its own, with
    // every right granted.
    const std::filesystem::path gameCenterGame = bundle / "GameCenterSample.json";
    if (!Platform::WriteSocialGame(gameCenterGame.string(), SampleGame(), error))
        return false;
    std::ofstream gameCenterConfig(bundle / "GameCenterSample.config", std::ios::binary | std::ios::trunc);
    // The Facebook sample's application id, and a video ad ready to play.
    gameCenterConfig << "{\"socialGame\": \"" << gameCenterGame.string() << "\",\n"
                     << " \"facebook\": [\"appId sample-facebook-app\"], \"plugins\": [\"_vungleIsAdAvailable 1\"]}\n";
    return static_cast<bool>(config) && static_cast<bool>(events) && static_cast<bool>(gameCenterConfig);
}
