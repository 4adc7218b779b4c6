#pragma once
// The social platform for scripts over the stand-in game service
// (Platform/SocialService.h): sign-in, players and friends with their
// photos, achievements and descriptions, scores and boards, and the two
// screens. Answers reach the script class
// OrvexEngine.SocialPlatforms.GameCenter.GameCenterPlatform as calls of its
// static methods by name: some at once with their records, the others
// queued and delivered one a frame (DeliverGameCenterCallback, end of the
// frame). A GcLeaderboard's answers go to its own methods.
//
// Everything here runs on the main thread: the service's completions are
// brought there before they make textures or call scripts. Log lines show
// player IDs and aliases masked.

#include <string>
#include <vector>

#include "Runtime/Mono/MonoIncludes.h"

struct GameCenterSupport
{
    bool available = false;
    // The local player's picture, under a GC handle; 0 until made.
    uint32_t userImageHandle = 0;
    bool showsCompletionBanner = false;
};
// Made on first use: available from system version "4.1" on (else a
// warning is printed once).
GameCenterSupport& GetGameCenterSupport();
// Forgets the support record, the achievement cache and every waiting
// callback (tests; the player's shutdown).
void ResetGameCenter();

// The player loop's end-of-frame step: the service's frame, the
// completions waiting for the main thread, then at most one queued callback.
void DeliverGameCenterCallback();

void GameCenterAuthenticate();
bool GameCenterIsAuthenticated();
bool GameCenterIsUnderage();
std::string GameCenterUserName();
std::string GameCenterUserID();
MonoObject* GameCenterUserImage();
void GameCenterLoadFriends();
void GameCenterLoadUsers(const std::vector<std::string>& playerIDs);
void GameCenterLoadAchievements();
void GameCenterLoadAchievementDescriptions();
void GameCenterReportProgress(const std::string& identifier, double percent);
void GameCenterReportScore(int64_t value, const std::string& category);
void GameCenterResetAllAchievements();
void GameCenterShowDefaultAchievementBanner(bool show);
void GameCenterShowAchievementsUI();
void GameCenterShowLeaderboardUI();
void GameCenterLoadScores(const std::string& category);

// The GcLeaderboard's requests; its first field holds its holder.
void GcLeaderboardLoadScores(MonoObject* leaderboard, const std::string& category, int from, int count,
                             int playerScope, int timeScope);
void GcLeaderboardLoadScoresWithUsers(MonoObject* leaderboard, const std::string& category, int timeScope,
                                      const std::vector<std::string>& playerIDs);
bool GcLeaderboardLoading(MonoObject* leaderboard);
// Any thread (the finaliser calls it): the holder is released on the main thread.
void GcLeaderboardDispose(MonoObject* leaderboard);

// "G***" for "G:123": what logs show of a player ID or alias.
std::string MaskPlayerText(const std::string& text);
