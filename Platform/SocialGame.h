#pragma once
// The game service's data: one JSON file of the local player, the other
// players, the friends, achievements, their descriptions and the boards,
// with the pictures (PNG or JPEG) beside it. The service reads it whole and
// rewrites it whole, through a temporary file renamed over it, so a failed
// write leaves the file as it was.
//
//     {"date": 1700000000,
//      "localPlayer": {"id": "G:1", "alias": "Me", "underage": false,
//                      "authenticates": true, "photo": "me.png"},
//      "players": [{"id": "G:2", "alias": "Ann", "photo": "ann.jpg"}],
//      "friends": ["G:2"],
//      "achievements": [{"id": "first", "percent": 50, "date": 1699990000}],
//      "descriptions": [{"id": "first", "title": "First", "achieved": "…",
//                        "unachieved": "…", "hidden": false, "points": 10,
//                        "image": "first.png"}],
//      "boards": [{"category": "sample.board", "title": "Sample",
//                  "scores": [{"player": "G:2", "value": 900, "date": 1699000000,
//                              "context": 7}]}]}
//
// "date" is today for the boards' day and week scopes; a score's "context"
// (default 0) is the number its report carried along. A local player who
// does not authenticate carries "error": code and "description"; one with
// "disabled": true has turned the service off, so a sign-in ends with no
// player and no error.
//
// The file is outside input: at most 1 MiB; texts of at most 256 bytes
// (descriptions 4 KiB); at most 10,000 scores a board; percents finite,
// 0 to 100; dates 0 or later; pictures plain paths inside the file's
// folder. Anything else refuses the whole file with one message naming the
// entry.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform
{
constexpr size_t kMaximumSocialFileBytes = 1024 * 1024;
constexpr size_t kMaximumSocialTextBytes = 256;
constexpr size_t kMaximumSocialDescriptionBytes = 4 * 1024;
constexpr size_t kMaximumSocialScoresPerBoard = 10000;
constexpr size_t kMaximumSocialImageBytes = 1024 * 1024;

struct SocialPlayer
{
    std::string id;
    std::string alias;
    // A file name beside the game file; empty when the player has none.
    std::string photo;
};

struct SocialLocalPlayer : SocialPlayer
{
    bool underage = false;
    bool authenticates = true;
    bool disabled = false;
    int errorCode = 0;
    std::string errorDescription;
};

struct SocialAchievement
{
    std::string id;
    double percent = 0.0;
    int64_t date = 0;
    bool hidden = false;
};

struct SocialAchievementDescription
{
    std::string id;
    std::string title;
    std::string achieved;
    std::string unachieved;
    std::string image;
    bool hidden = false;
    int32_t points = 0;
};

// Scores and contexts are whole numbers a double carries exactly.
constexpr int64_t kLargestSocialScore = int64_t(1) << 53;

struct SocialScore
{
    std::string player;
    int64_t value = 0;
    int64_t date = 0;
    int64_t context = 0;
};

struct SocialBoard
{
    std::string category;
    std::string title;
    std::vector<SocialScore> scores;
};

struct SocialGame
{
    int64_t date = 0;
    SocialLocalPlayer localPlayer;
    std::vector<SocialPlayer> players;
    std::vector<std::string> friends;
    std::vector<SocialAchievement> achievements;
    std::vector<SocialAchievementDescription> descriptions;
    std::vector<SocialBoard> boards;

    const SocialPlayer* FindPlayer(std::string_view id) const;
    SocialBoard* FindBoard(std::string_view category);
};

// False with one message naming the entry ("boards[0].scores[3].date: …").
bool ParseSocialGame(std::string_view text, SocialGame& game, std::string& error);
bool LoadSocialGame(const std::string& path, SocialGame& game, std::string& error);
std::string FormatSocialGame(const SocialGame& game);
// Through "<path>.tmp", renamed over the file: false, the file untouched,
// when any step fails.
bool WriteSocialGame(const std::string& path, const SocialGame& game, std::string& error);
// A picture named in the file, read from the file's folder: false for a
// missing or unreadable file and one over 1 MiB.
bool ReadSocialImage(const std::string& gamePath, const std::string& name, std::string& bytes, std::string& error);
} // namespace Platform
