// OrvexEngine.SocialPlatforms.GameCenter: GameCenterPlatform's requests and
// GcLeaderboard's, over the Game Center layer. Every call returns at once;
// the answers come back through the script class's named methods.

#include <algorithm>

#include "Platform/SocialGame.h"
#include "PlatformDependent/iPhonePlayer/GameCenter/iPhoneGameCenter.h"
#include "Runtime/Scripting/InternalCalls.h"
#include "Runtime/Scripting/ScriptingBinding.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
// More player IDs than any request of the service takes.
constexpr int kMaximumPlayerIDs = 10000;

// Turns a null script string into an empty one, so a request with a null identifier still goes to
// the Game Center layer, carrying empty text.
std::string Text(MonoString* text)
{
    return text ? MonoStringToCpp(text) : std::string();
}

// Null, empty and over-long IDs are left out.
std::vector<std::string> PlayerIDs(MonoArray* array)
{
    std::vector<std::string> ids;
    // A null array counts as length 0 and gives an empty list. An array of 12000 is read up to
    // index 9999, and the rest is dropped without an error.
    const int count = std::min(GetMonoArrayLength(array), kMaximumPlayerIDs);
    for (int i = 0; i < count; ++i)
    {
        std::string id = Text(mono_array_get(array, MonoString*, i));
        // The limit is in bytes of the converted string, not characters, and an over-long ID is
        // dropped whole, not cut. Since skipped elements leave no gap, {"A", null, "B"} becomes
        // {"A", "B"}: positions in the result need not match the script's array.
        if (!id.empty() && id.size() <= Platform::kMaximumSocialTextBytes)
            ids.push_back(std::move(id));
    }
    return ids;
}

void GameCenterPlatform_Internal_Authenticate()
{
    // Nothing comes back from here; a script can ask for the state later through
    // Internal_Authenticated.
    GameCenterAuthenticate();
}

ScriptingBool GameCenterPlatform_Internal_Authenticated()
{
    return GameCenterIsAuthenticated();
}

MonoString* GameCenterPlatform_Internal_UserName()
{
    return CreateScriptingString(GameCenterUserName());
}

MonoString* GameCenterPlatform_Internal_UserID()
{
    return CreateScriptingString(GameCenterUserID());
}

ScriptingBool GameCenterPlatform_Internal_Underage()
{
    return GameCenterIsUnderage();
}

MonoObject* GameCenterPlatform_Internal_UserImage()
{
    // The layer already returns a script object, so it passes through without the conversion that
    // the name and the ID need.
    return GameCenterUserImage();
}

void GameCenterPlatform_Internal_LoadFriends()
{
    GameCenterLoadFriends();
}

void GameCenterPlatform_Internal_LoadUsers(MonoArray* userIDs)
{
    // If filtering leaves no ID, the request is still passed on with an empty list.
    GameCenterLoadUsers(PlayerIDs(userIDs));
}

void GameCenterPlatform_Internal_LoadAchievementDescriptions()
{
    GameCenterLoadAchievementDescriptions();
}

void GameCenterPlatform_Internal_LoadAchievements()
{
    GameCenterLoadAchievements();
}

void GameCenterPlatform_Internal_ReportProgress(MonoString* identifier, double progress)
{
    // The progress value is neither clamped nor scaled on its way through.
    GameCenterReportProgress(Text(identifier), progress);
}

// The score comes first and the category second, the reverse of ReportProgress. Scores are 64 bits
// wide, so 3000000000, too large for an int, arrives intact.
void GameCenterPlatform_Internal_ReportScore(int64_t score, MonoString* category)
{
    GameCenterReportScore(score, Text(category));
}

// Takes just a category; a range and the scopes can be given through the GcLeaderboard variant.
void GameCenterPlatform_Internal_LoadScores(MonoString* category)
{
    GameCenterLoadScores(Text(category));
}

void GameCenterPlatform_Internal_ShowAchievementsUI()
{
    GameCenterShowAchievementsUI();
}

void GameCenterPlatform_Internal_ShowLeaderboardUI()
{
    GameCenterShowLeaderboardUI();
}

void GameCenterPlatform_Internal_ResetAllAchievements()
{
    GameCenterResetAllAchievements();
}

void GameCenterPlatform_Internal_ShowDefaultAchievementBanner(ScriptingBool value)
{
    // Any nonzero script boolean counts as true.
    GameCenterShowDefaultAchievementBanner(value != 0);
}

void GcLeaderboard_Internal_LoadScores(MonoObject* self, MonoString* category, int from, int count, int playerScope,
                                       int timeScope)
{
    // The leaderboard is handed on as its script object; it is not resolved to a native one,
    // unlike the receivers of engine components. The range and both scopes pass as plain integers,
    // unchecked here.
    GcLeaderboardLoadScores(self, Text(category), from, count, playerScope, timeScope);
}

// Here timeScope precedes the players, and there is no range or player scope: the ID list says
// whose scores are wanted.
void GcLeaderboard_Internal_LoadScoresWithUsers(MonoObject* self, MonoString* category, int timeScope,
                                                MonoArray* userIDs)
{
    GcLeaderboardLoadScoresWithUsers(self, Text(category), timeScope, PlayerIDs(userIDs));
}

ScriptingBool GcLeaderboard_Loading(MonoObject* self)
{
    // Like the load and dispose calls, this names the leaderboard by its script object, so a
    // script must ask with the same object it loaded with.
    return GcLeaderboardLoading(self);
}

void GcLeaderboard_Dispose(MonoObject* self)
{
    GcLeaderboardDispose(self);
}

// One argument gives both halves of an entry: Internal_UserID is turned into text after
// "GameCenterPlatform::" and also pasted onto GameCenterPlatform_ to name the function. A function
// that breaks this naming pattern fails to compile in the table.
#define GAME_CENTER_CALL(name) \
    ORVEX_INTERNAL_CALL("OrvexEngine.SocialPlatforms.GameCenter.GameCenterPlatform::" #name, GameCenterPlatform_##name)
// Does the same with the GcLeaderboard_ prefix. Internal_LoadScores exists in both classes, and
// the separate prefixes keep the two functions and their script names apart.
#define LEADERBOARD_CALL(name) \
    ORVEX_INTERNAL_CALL("OrvexEngine.SocialPlatforms.GameCenter.GcLeaderboard::" #name, GcLeaderboard_##name)

// A new call needs a function with the right prefix and a line here; without the line, scripts
// cannot reach it.
const InternalCallEntry kGameCenterInternalCalls[] = {
    GAME_CENTER_CALL(Internal_Authenticate),
    GAME_CENTER_CALL(Internal_Authenticated),
    GAME_CENTER_CALL(Internal_UserName),
    GAME_CENTER_CALL(Internal_UserID),
    GAME_CENTER_CALL(Internal_Underage),
    GAME_CENTER_CALL(Internal_UserImage),
    GAME_CENTER_CALL(Internal_LoadFriends),
    GAME_CENTER_CALL(Internal_LoadUsers),
    GAME_CENTER_CALL(Internal_LoadAchievementDescriptions),
    GAME_CENTER_CALL(Internal_LoadAchievements),
    GAME_CENTER_CALL(Internal_ReportProgress),
    GAME_CENTER_CALL(Internal_ReportScore),
    GAME_CENTER_CALL(Internal_LoadScores),
    GAME_CENTER_CALL(Internal_ShowAchievementsUI),
    GAME_CENTER_CALL(Internal_ShowLeaderboardUI),
    GAME_CENTER_CALL(Internal_ResetAllAchievements),
    GAME_CENTER_CALL(Internal_ShowDefaultAchievementBanner),
    LEADERBOARD_CALL(Internal_LoadScores),
    LEADERBOARD_CALL(Internal_LoadScoresWithUsers),
    LEADERBOARD_CALL(Loading),
    LEADERBOARD_CALL(Dispose),
};
} // namespace

InternalCallTable GetGameCenterInternalCalls()
{
    return MakeInternalCallTable(kGameCenterInternalCalls);
}
