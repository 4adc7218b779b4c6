#pragma once
// The Game Center plugin package's stand-in, over the game service of
// Platform/SocialService.h (the one the engine's own Game Center layer
// uses): what each native entry of the Game Center binding does, answered
// to the scene object "GameCenterManager" through the plugin hub.
//
// It answers as the phone's package: a sign-in is followed, unasked, by the
// player's achievements, and by the scores that failed to report before,
// which wait in "kFailedScores.archive" in the application's home folder;
// photos are PNG files named after the player (escaped) in Documents; the
// leaderboard and achievements screens are the game service's, shown as
// the plug-ins' screens (Platform/Plugins/PluginShell.h) with the player
// paused until the user closes them ("social" event "finish"). ResetPlugins
// forgets the held achievements and the banner setting; the archive stays. Game Center is there from system
// 4.1 on (a result configured for _gameCenterIsGameCenterAvailable, "1" or
// "true" for yes, overrides); photos need 5.0, display names and challenges 6.0.
// Challenge answers are the service's own: they come from "plugin" events.
//
// Main thread, like the entries' callers and the service's completions.

#include <cstdint>
#include <optional>
#include <string>

namespace Platform
{
constexpr const char* kGameCenterManagerObject = "GameCenterManager";
constexpr const char* kFailedScoresFileName = "kFailedScores.archive";
// The failed scores kept at most; the oldest goes first.
constexpr size_t kMaximumFailedScores = 256;

namespace GameCenterPackage
{
bool IsAvailable();
void Authenticate();
bool IsPlayerAuthenticated();
// None while nobody is signed in.
std::optional<std::string> PlayerAlias();
std::optional<std::string> PlayerIdentifier();
bool IsUnderage();
void RetrieveFriends(bool loadProfileImages);
// The identifiers joined by ",".
void LoadPlayerData(const std::string& playerIds, bool loadProfileImages);
void LoadProfilePhotoForLocalPlayer();
void LoadLeaderboardTitles();
void ReportScore(int64_t score, int64_t context, const std::string& leaderboardId);
void IssueScoreChallenge(int64_t score, int64_t context, const std::string& leaderboardId,
                         const std::string& playerIds, const std::string& message);
// An empty identifier is the default leaderboard, the game's first.
void ShowLeaderboard(int timeScope, const std::string& leaderboardId);
void RetrieveScores(bool friendsOnly, int timeScope, int rangeStart, int rangeLength,
                    const std::string& leaderboardId);
void RetrieveScoresForPlayerId(const std::string& playerId, const std::string& leaderboardId);
void ReportAchievement(const std::string& achievementId, float percentComplete);
void SelectChallengeablePlayerIDsForAchievement(const std::string& achievementId, const std::string& playerIds);
void IssueAchievementChallenge(const std::string& achievementId, const std::string& playerIds,
                               const std::string& message);
void GetAchievements();
void ResetAchievements();
void ShowAchievements();
void RetrieveAchievementMetadata();
void ShowCompletionBannerForAchievements();

// The name a player's photo has in Documents: the identifier with every
// byte but letters, digits, "-", "_" and "." written as %XX, then ".png".
// Empty for no identifier and when the name is longer than a file name may be.
std::string PhotoFileName(const std::string& playerId);
} // namespace GameCenterPackage
} // namespace Platform
