// The stand-in for the leaderboard, achievement and challenge plug-in over Game
// Center. Its entries record their calls in the hub and answer with the results
// configured there.

#include <iterator>

#include "Platform/Plugins/PluginEntryKit.h"

using namespace Platform::PluginEntryKit;

ORVEX_PLUGIN_ENTRY int32_t _gameCenterIsGameCenterAvailable()
{
    return RecordBool(__func__);
}

ORVEX_PLUGIN_ENTRY void _gameCenterAuthenticateLocalPlayer()
{
    Record(__func__);
}

ORVEX_PLUGIN_ENTRY int32_t _gameCenterIsPlayerAuthenticated()
{
    return RecordBool(__func__);
}

ORVEX_PLUGIN_ENTRY char* _gameCenterPlayerAlias()
{
    return RecordText(__func__);
}

ORVEX_PLUGIN_ENTRY char* _gameCenterPlayerIdentifier()
{
    return RecordText(__func__);
}

ORVEX_PLUGIN_ENTRY int32_t _gameCenterIsUnderage()
{
    return RecordBool(__func__);
}

ORVEX_PLUGIN_ENTRY void _gameCenterRetrieveFriends(int32_t loadProfileImages)
{
    Record(__func__, loadProfileImages);
}

ORVEX_PLUGIN_ENTRY void _gameCenterLoadPlayerData(const char* playerIds, int32_t loadProfileImages)
{
    Record(__func__, playerIds, loadProfileImages);
}

ORVEX_PLUGIN_ENTRY void _gameCenterLoadProfilePhotoForLocalPlayer()
{
    Record(__func__);
}

ORVEX_PLUGIN_ENTRY void _gameCenterLoadLeaderboardLeaderboardTitles()
{
    Record(__func__);
}

ORVEX_PLUGIN_ENTRY void _gameCenterReportScore(int64_t score, int64_t context, const char* leaderboardId)
{
    Record(__func__, score, context, leaderboardId);
}

ORVEX_PLUGIN_ENTRY void _gameCenterIssueScoreChallenge(int64_t score, int64_t context, const char* leaderboardId, const char* playerIds, const char* message)
{
    Record(__func__, score, context, leaderboardId, playerIds, message);
}

ORVEX_PLUGIN_ENTRY void _gameCenterShowLeaderboardWithTimeScope(int32_t timeScope)
{
    Record(__func__, timeScope);
}

ORVEX_PLUGIN_ENTRY void _gameCenterShowLeaderboardWithTimeScopeAndLeaderboardId(int32_t timeScope, const char* leaderboardId)
{
    Record(__func__, timeScope, leaderboardId);
}

ORVEX_PLUGIN_ENTRY void _gameCenterRetrieveScores(int32_t friendsOnly, int32_t timeScope, int32_t rangeStart, int32_t rangeLength)
{
    Record(__func__, friendsOnly, timeScope, rangeStart, rangeLength);
}

ORVEX_PLUGIN_ENTRY void _gameCenterRetrieveScoresForLeaderboard(int32_t friendsOnly, int32_t timeScope, int32_t rangeStart, int32_t rangeLength, const char* leaderboardId)
{
    Record(__func__, friendsOnly, timeScope, rangeStart, rangeLength, leaderboardId);
}

ORVEX_PLUGIN_ENTRY void _gameCenterRetrieveScoresForPlayerId(const char* playerId)
{
    Record(__func__, playerId);
}

ORVEX_PLUGIN_ENTRY void _gameCenterRetrieveScoresForPlayerIdAndLeaderboard(const char* playerId, const char* leaderboardId)
{
    Record(__func__, playerId, leaderboardId);
}

ORVEX_PLUGIN_ENTRY void _gameCenterReportAchievement(const char* achievementId, float percentComplete)
{
    Record(__func__, achievementId, percentComplete);
}

ORVEX_PLUGIN_ENTRY void _gameCenterSelectChallengeablePlayerIDsForAchievement(const char* achievementId, const char* playerIds)
{
    Record(__func__, achievementId, playerIds);
}

ORVEX_PLUGIN_ENTRY void _gameCenterIssueAchievementChallenge(const char* achievementId, const char* playerIds, const char* message)
{
    Record(__func__, achievementId, playerIds, message);
}

ORVEX_PLUGIN_ENTRY void _gameCenterGetAchievements()
{
    Record(__func__);
}

ORVEX_PLUGIN_ENTRY void _gameCenterResetAchievements()
{
    Record(__func__);
}

ORVEX_PLUGIN_ENTRY void _gameCenterShowAchievements()
{
    Record(__func__);
}

ORVEX_PLUGIN_ENTRY void _gameCenterRetrieveAchievementMetadata()
{
    Record(__func__);
}

ORVEX_PLUGIN_ENTRY void _gameCenterShowCompletionBannerForAchievements()
{
    Record(__func__);
}

namespace
{
const Platform::PluginEntry kGameCenterEntries[] = {
    ORVEX_PLUGIN_ROW(_gameCenterIsGameCenterAvailable),
    ORVEX_PLUGIN_ROW(_gameCenterAuthenticateLocalPlayer),
    ORVEX_PLUGIN_ROW(_gameCenterIsPlayerAuthenticated),
    ORVEX_PLUGIN_ROW(_gameCenterPlayerAlias),
    ORVEX_PLUGIN_ROW(_gameCenterPlayerIdentifier),
    ORVEX_PLUGIN_ROW(_gameCenterIsUnderage),
    ORVEX_PLUGIN_ROW(_gameCenterRetrieveFriends),
    ORVEX_PLUGIN_ROW(_gameCenterLoadPlayerData),
    ORVEX_PLUGIN_ROW(_gameCenterLoadProfilePhotoForLocalPlayer),
    ORVEX_PLUGIN_ROW(_gameCenterLoadLeaderboardLeaderboardTitles),
    ORVEX_PLUGIN_ROW(_gameCenterReportScore),
    ORVEX_PLUGIN_ROW(_gameCenterIssueScoreChallenge),
    ORVEX_PLUGIN_ROW(_gameCenterShowLeaderboardWithTimeScope),
    ORVEX_PLUGIN_ROW(_gameCenterShowLeaderboardWithTimeScopeAndLeaderboardId),
    ORVEX_PLUGIN_ROW(_gameCenterRetrieveScores),
    ORVEX_PLUGIN_ROW(_gameCenterRetrieveScoresForLeaderboard),
    ORVEX_PLUGIN_ROW(_gameCenterRetrieveScoresForPlayerId),
    ORVEX_PLUGIN_ROW(_gameCenterRetrieveScoresForPlayerIdAndLeaderboard),
    ORVEX_PLUGIN_ROW(_gameCenterReportAchievement),
    ORVEX_PLUGIN_ROW(_gameCenterSelectChallengeablePlayerIDsForAchievement),
    ORVEX_PLUGIN_ROW(_gameCenterIssueAchievementChallenge),
    ORVEX_PLUGIN_ROW(_gameCenterGetAchievements),
    ORVEX_PLUGIN_ROW(_gameCenterResetAchievements),
    ORVEX_PLUGIN_ROW(_gameCenterShowAchievements),
    ORVEX_PLUGIN_ROW(_gameCenterRetrieveAchievementMetadata),
    ORVEX_PLUGIN_ROW(_gameCenterShowCompletionBannerForAchievements),
};
static_assert(std::size(kGameCenterEntries) == 26);
} // namespace

const Platform::PluginEntry* Platform::GetGameCenterPluginEntries(size_t& count)
{
    count = std::size(kGameCenterEntries);
    return kGameCenterEntries;
}
