// The leaderboard, achievement and challenge plug-in over Game Center. Its
// entries record their calls in the hub and do what the package does
// (Platform/Plugins/GameCenterPackage.h): the game service answers, and the
// package's answers reach "GameCenterManager".

#include <iterator>

#include "Platform/Plugins/GameCenterPackage.h"
#include "Platform/Plugins/PluginEntryKit.h"

using namespace Platform::PluginEntryKit;
namespace GameCenter = Platform::GameCenterPackage;

namespace
{
// Keeps "no value" apart from an empty text: no value comes out as a null pointer, while a present
// but empty string still goes through CopyText. The optional is tested before it is dereferenced,
// so callers may pass the package's answer straight in.
char* CopyOrNull(const std::optional<std::string>& text)
{
    return text ? CopyText(*text) : nullptr;
}
} // namespace

// The package's bool widens to the 32-bit integer of the entry's signature, so the caller reads 1
// for true and 0 for false.
ORVEX_PLUGIN_ENTRY int32_t _gameCenterIsGameCenterAvailable()
{
    // Recorded before the package is asked, so the hub has the call ahead of anything the package
    // does for it. __func__ is the entry's own name: renaming the function also changes the name
    // in the record.
    Record(__func__);
    return GameCenter::IsAvailable();
}

// Returns nothing about the outcome. A caller learns it from the package's answers, or asks
// _gameCenterIsPlayerAuthenticated later.
ORVEX_PLUGIN_ENTRY void _gameCenterAuthenticateLocalPlayer()
{
    Record(__func__);
    GameCenter::Authenticate();
}

ORVEX_PLUGIN_ENTRY int32_t _gameCenterIsPlayerAuthenticated()
{
    Record(__func__);
    return GameCenter::IsPlayerAuthenticated();
}

// Null while nobody is signed in, so the caller has to be ready for a null pointer as well as for
// text.
ORVEX_PLUGIN_ENTRY char* _gameCenterPlayerAlias()
{
    Record(__func__);
    return CopyOrNull(GameCenter::PlayerAlias());
}

ORVEX_PLUGIN_ENTRY char* _gameCenterPlayerIdentifier()
{
    Record(__func__);
    return CopyOrNull(GameCenter::PlayerIdentifier());
}

ORVEX_PLUGIN_ENTRY int32_t _gameCenterIsUnderage()
{
    Record(__func__);
    return GameCenter::IsUnderage();
}

// The record keeps the integer as it came, while the package gets a bool: a 2 is recorded as 2 and
// acts as true, and only 0 leaves the images out.
ORVEX_PLUGIN_ENTRY void _gameCenterRetrieveFriends(int32_t loadProfileImages)
{
    Record(__func__, loadProfileImages);
    GameCenter::RetrieveFriends(loadProfileImages != 0);
}

ORVEX_PLUGIN_ENTRY void _gameCenterLoadPlayerData(const char* playerIds, int32_t loadProfileImages)
{
    // The raw pointer goes to the record and Argument's result to the package, which takes
    // std::string references. The two uses are separate, so a change to how the package reads its
    // text leaves the record alone.
    Record(__func__, playerIds, loadProfileImages);
    GameCenter::LoadPlayerData(Argument(playerIds), loadProfileImages != 0);
}

ORVEX_PLUGIN_ENTRY void _gameCenterLoadProfilePhotoForLocalPlayer()
{
    Record(__func__);
    GameCenter::LoadProfilePhotoForLocalPlayer();
}

// The doubled word belongs to the entry's name. The record and the table row below both carry it,
// so shortening it here would change the name in both.
ORVEX_PLUGIN_ENTRY void _gameCenterLoadLeaderboardLeaderboardTitles()
{
    Record(__func__);
    GameCenter::LoadLeaderboardTitles();
}

// Score and context stay 64 bits wide all the way to the package: a score of 5,000,000,000, too
// large for 32 bits, arrives whole.
ORVEX_PLUGIN_ENTRY void _gameCenterReportScore(int64_t score, int64_t context, const char* leaderboardId)
{
    Record(__func__, score, context, leaderboardId);
    GameCenter::ReportScore(score, context, Argument(leaderboardId));
}

// Three texts follow one another here and the compiler can't tell them apart, so keep the order
// leaderboard, players, message in the record and in the package call alike.
ORVEX_PLUGIN_ENTRY void _gameCenterIssueScoreChallenge(int64_t score, int64_t context, const char* leaderboardId,
                                                      const char* playerIds, const char* message)
{
    Record(__func__, score, context, leaderboardId, playerIds, message);
    GameCenter::IssueScoreChallenge(score, context, Argument(leaderboardId), Argument(playerIds), Argument(message));
}

ORVEX_PLUGIN_ENTRY void _gameCenterShowLeaderboardWithTimeScope(int32_t timeScope)
{
    Record(__func__, timeScope);
    // The empty identifier selects the default leaderboard. It is not part of the record, which
    // shows just the time scope the caller gave.
    GameCenter::ShowLeaderboard(timeScope, "");
}

ORVEX_PLUGIN_ENTRY void _gameCenterShowLeaderboardWithTimeScopeAndLeaderboardId(int32_t timeScope,
                                                                               const char* leaderboardId)
{
    Record(__func__, timeScope, leaderboardId);
    GameCenter::ShowLeaderboard(timeScope, Argument(leaderboardId));
}

// Shares the package function with the entry for a named leaderboard and fills in an empty
// identifier. The time scope and range pass on unchecked, so judging them is left to the package.
ORVEX_PLUGIN_ENTRY void _gameCenterRetrieveScores(int32_t friendsOnly, int32_t timeScope, int32_t rangeStart,
                                                 int32_t rangeLength)
{
    Record(__func__, friendsOnly, timeScope, rangeStart, rangeLength);
    GameCenter::RetrieveScores(friendsOnly != 0, timeScope, rangeStart, rangeLength, "");
}

ORVEX_PLUGIN_ENTRY void _gameCenterRetrieveScoresForLeaderboard(int32_t friendsOnly, int32_t timeScope,
                                                               int32_t rangeStart, int32_t rangeLength,
                                                               const char* leaderboardId)
{
    Record(__func__, friendsOnly, timeScope, rangeStart, rangeLength, leaderboardId);
    GameCenter::RetrieveScores(friendsOnly != 0, timeScope, rangeStart, rangeLength, Argument(leaderboardId));
}

// The two-argument form below reaches the same package function. The entry names in the record
// tell which of the two the game called.
ORVEX_PLUGIN_ENTRY void _gameCenterRetrieveScoresForPlayerId(const char* playerId)
{
    Record(__func__, playerId);
    GameCenter::RetrieveScoresForPlayerId(Argument(playerId), "");
}

ORVEX_PLUGIN_ENTRY void _gameCenterRetrieveScoresForPlayerIdAndLeaderboard(const char* playerId,
                                                                          const char* leaderboardId)
{
    Record(__func__, playerId, leaderboardId);
    GameCenter::RetrieveScoresForPlayerId(Argument(playerId), Argument(leaderboardId));
}

// The percentage passes through unchanged: 150 would reach the package as 150, since this layer
// neither clamps nor rounds.
ORVEX_PLUGIN_ENTRY void _gameCenterReportAchievement(const char* achievementId, float percentComplete)
{
    Record(__func__, achievementId, percentComplete);
    GameCenter::ReportAchievement(Argument(achievementId), percentComplete);
}

// The achievement comes first and the joined player identifiers second. Both are plain text, so
// swapped arguments would still compile.
ORVEX_PLUGIN_ENTRY void _gameCenterSelectChallengeablePlayerIDsForAchievement(const char* achievementId,
                                                                             const char* playerIds)
{
    Record(__func__, achievementId, playerIds);
    GameCenter::SelectChallengeablePlayerIDsForAchievement(Argument(achievementId), Argument(playerIds));
}

ORVEX_PLUGIN_ENTRY void _gameCenterIssueAchievementChallenge(const char* achievementId, const char* playerIds,
                                                            const char* message)
{
    Record(__func__, achievementId, playerIds, message);
    GameCenter::IssueAchievementChallenge(Argument(achievementId), Argument(playerIds), Argument(message));
}

ORVEX_PLUGIN_ENTRY void _gameCenterGetAchievements()
{
    Record(__func__);
    GameCenter::GetAchievements();
}

ORVEX_PLUGIN_ENTRY void _gameCenterResetAchievements()
{
    Record(__func__);
    GameCenter::ResetAchievements();
}

ORVEX_PLUGIN_ENTRY void _gameCenterShowAchievements()
{
    Record(__func__);
    GameCenter::ShowAchievements();
}

ORVEX_PLUGIN_ENTRY void _gameCenterRetrieveAchievementMetadata()
{
    Record(__func__);
    GameCenter::RetrieveAchievementMetadata();
}

ORVEX_PLUGIN_ENTRY void _gameCenterShowCompletionBannerForAchievements()
{
    Record(__func__);
    GameCenter::ShowCompletionBannerForAchievements();
}

namespace
{
// The entries this file hands out through GetGameCenterPluginEntries. An entry defined above but
// given no row here is not in the table that callers receive.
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
// Adding an entry means adding its row and raising this number, to 27 for the next one. The check
// catches a row dropped or added by accident, but not a new entry that was never given a row,
// because the count then stays 26.
static_assert(std::size(kGameCenterEntries) == 26);
} // namespace

// Hands out the table itself and not a copy. The array has static storage, so the pointer needs no
// release, and count is set to the number of rows, not bytes.
const Platform::PluginEntry* Platform::GetGameCenterPluginEntries(size_t& count)
{
    count = std::size(kGameCenterEntries);
    return kGameCenterEntries;
}
