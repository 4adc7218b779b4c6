using System;
using System.Runtime.InteropServices;
using OrvexEngine;

// Game Center through the native plugin: sign-in, players, leaderboards,
// scores, achievements and challenges. Answers come to GameCenterManager's
// events. Off the iPhone player nothing is called and the queries give
// false or an empty text. Time scopes: 0 today, 1 this week, 2 all time.
public static class GameCenterBinding
{
    [DllImport("__Internal")]
    private static extern int _gameCenterIsGameCenterAvailable();

    [DllImport("__Internal")]
    private static extern void _gameCenterAuthenticateLocalPlayer();

    [DllImport("__Internal")]
    private static extern int _gameCenterIsPlayerAuthenticated();

    [DllImport("__Internal")]
    private static extern string _gameCenterPlayerAlias();

    [DllImport("__Internal")]
    private static extern string _gameCenterPlayerIdentifier();

    [DllImport("__Internal")]
    private static extern int _gameCenterIsUnderage();

    [DllImport("__Internal")]
    private static extern void _gameCenterRetrieveFriends(int loadProfileImages);

    [DllImport("__Internal")]
    private static extern void _gameCenterLoadPlayerData(string playerIds, int loadProfileImages);

    [DllImport("__Internal")]
    private static extern void _gameCenterLoadProfilePhotoForLocalPlayer();

    [DllImport("__Internal")]
    private static extern void _gameCenterLoadLeaderboardLeaderboardTitles();

    [DllImport("__Internal")]
    private static extern void _gameCenterReportScore(long score, long context, string leaderboardId);

    [DllImport("__Internal")]
    private static extern void _gameCenterIssueScoreChallenge(long score, long context, string leaderboardId,
                                                              string playerIds, string message);

    [DllImport("__Internal")]
    private static extern void _gameCenterShowLeaderboardWithTimeScope(int timeScope);

    [DllImport("__Internal")]
    private static extern void _gameCenterShowLeaderboardWithTimeScopeAndLeaderboardId(int timeScope,
                                                                                       string leaderboardId);

    [DllImport("__Internal")]
    private static extern void _gameCenterRetrieveScores(int friendsOnly, int timeScope, int rangeStart,
                                                         int rangeLength);

    [DllImport("__Internal")]
    private static extern void _gameCenterRetrieveScoresForLeaderboard(int friendsOnly, int timeScope,
                                                                       int rangeStart, int rangeLength,
                                                                       string leaderboardId);

    [DllImport("__Internal")]
    private static extern void _gameCenterRetrieveScoresForPlayerId(string playerId);

    [DllImport("__Internal")]
    private static extern void _gameCenterRetrieveScoresForPlayerIdAndLeaderboard(string playerId,
                                                                                  string leaderboardId);

    [DllImport("__Internal")]
    private static extern void _gameCenterReportAchievement(string achievementId, float percentComplete);

    [DllImport("__Internal")]
    private static extern void _gameCenterSelectChallengeablePlayerIDsForAchievement(string achievementId,
                                                                                     string playerIds);

    [DllImport("__Internal")]
    private static extern void _gameCenterIssueAchievementChallenge(string achievementId, string playerIds,
                                                                    string message);

    [DllImport("__Internal")]
    private static extern void _gameCenterGetAchievements();

    [DllImport("__Internal")]
    private static extern void _gameCenterResetAchievements();

    [DllImport("__Internal")]
    private static extern void _gameCenterShowAchievements();

    [DllImport("__Internal")]
    private static extern void _gameCenterRetrieveAchievementMetadata();

    [DllImport("__Internal")]
    private static extern void _gameCenterShowCompletionBannerForAchievements();

    private static bool OnPhone
    {
        get { return Application.platform == RuntimePlatform.IPhonePlayer; }
    }

    // The native side splits the text at every comma, so an identifier that
    // holds one would turn into two: such a list is refused with one error
    // and null, and the caller calls nothing.
    private static string JoinPlayerIds(string[] playerIds, string wrapper)
    {
        if (playerIds == null)
            throw new ArgumentNullException("playerIds");
        for (int i = 0; i < playerIds.Length; ++i)
        {
            if (playerIds[i] != null && playerIds[i].IndexOf(',') >= 0)
            {
                Debug.LogError("GameCenterBinding." + wrapper + ": player identifier " + i +
                               " holds a comma; nothing was sent");
                return null;
            }
        }
        return string.Join(",", playerIds);
    }

    public static bool IsGameCenterAvailable()
    {
        return OnPhone && _gameCenterIsGameCenterAvailable() != 0;
    }

    // Answers playerDidAuthenticate or playerAuthenticationFailed; after a
    // sign-in the achievements follow unasked, and scores that failed to
    // report are sent again.
    public static void AuthenticateLocalPlayer()
    {
        if (OnPhone)
            _gameCenterAuthenticateLocalPlayer();
    }

    public static bool IsPlayerAuthenticated()
    {
        return OnPhone && _gameCenterIsPlayerAuthenticated() != 0;
    }

    // Null on the phone when nobody is signed in.
    public static string PlayerAlias()
    {
        return OnPhone ? _gameCenterPlayerAlias() : "";
    }

    public static string PlayerIdentifier()
    {
        return OnPhone ? _gameCenterPlayerIdentifier() : "";
    }

    public static bool IsUnderage()
    {
        return OnPhone && _gameCenterIsUnderage() != 0;
    }

    public static void RetrieveFriends(bool loadProfileImages)
    {
        if (OnPhone)
            _gameCenterRetrieveFriends(loadProfileImages ? 1 : 0);
    }

    public static void LoadPlayerData(string[] playerIds, bool loadProfileImages)
    {
        if (!OnPhone)
            return;
        string joined = JoinPlayerIds(playerIds, "LoadPlayerData");
        if (joined != null)
            _gameCenterLoadPlayerData(joined, loadProfileImages ? 1 : 0);
    }

    public static void LoadProfilePhotoForLocalPlayer()
    {
        if (OnPhone)
            _gameCenterLoadProfilePhotoForLocalPlayer();
    }

    public static void LoadLeaderboardTitles()
    {
        if (OnPhone)
            _gameCenterLoadLeaderboardLeaderboardTitles();
    }

    public static void ReportScore(long score, string leaderboardId)
    {
        ReportScore(score, 0, leaderboardId);
    }

    public static void ReportScore(long score, long context, string leaderboardId)
    {
        if (OnPhone)
            _gameCenterReportScore(score, context, leaderboardId);
    }

    public static void IssueScoreChallenge(long score, long context, string leaderboardId, string[] playerIds,
                                           string message)
    {
        if (!OnPhone)
            return;
        string joined = JoinPlayerIds(playerIds, "IssueScoreChallenge");
        if (joined != null)
            _gameCenterIssueScoreChallenge(score, context, leaderboardId, joined, message);
    }

    public static void ShowLeaderboardWithTimeScope(int timeScope)
    {
        if (OnPhone)
            _gameCenterShowLeaderboardWithTimeScope(timeScope);
    }

    public static void ShowLeaderboardWithTimeScope(int timeScope, string leaderboardId)
    {
        if (OnPhone)
            _gameCenterShowLeaderboardWithTimeScopeAndLeaderboardId(timeScope, leaderboardId);
    }

    // Ranks from rangeStart (1-based), rangeLength of them.
    public static void RetrieveScores(bool friendsOnly, int timeScope, int rangeStart, int rangeLength)
    {
        if (OnPhone)
            _gameCenterRetrieveScores(friendsOnly ? 1 : 0, timeScope, rangeStart, rangeLength);
    }

    public static void RetrieveScores(bool friendsOnly, int timeScope, int rangeStart, int rangeLength,
                                      string leaderboardId)
    {
        if (OnPhone)
            _gameCenterRetrieveScoresForLeaderboard(friendsOnly ? 1 : 0, timeScope, rangeStart, rangeLength,
                                                    leaderboardId);
    }

    public static void RetrieveScoresForPlayerId(string playerId)
    {
        if (OnPhone)
            _gameCenterRetrieveScoresForPlayerId(playerId);
    }

    public static void RetrieveScoresForPlayerId(string playerId, string leaderboardId)
    {
        if (OnPhone)
            _gameCenterRetrieveScoresForPlayerIdAndLeaderboard(playerId, leaderboardId);
    }

    public static void ReportAchievement(string achievementId, float percentComplete)
    {
        if (OnPhone)
            _gameCenterReportAchievement(achievementId, percentComplete);
    }

    public static void SelectChallengeablePlayerIDsForAchievement(string achievementId, string[] playerIds)
    {
        if (!OnPhone)
            return;
        string joined = JoinPlayerIds(playerIds, "SelectChallengeablePlayerIDsForAchievement");
        if (joined != null)
            _gameCenterSelectChallengeablePlayerIDsForAchievement(achievementId, joined);
    }

    public static void IssueAchievementChallenge(string achievementId, string[] playerIds, string message)
    {
        if (!OnPhone)
            return;
        string joined = JoinPlayerIds(playerIds, "IssueAchievementChallenge");
        if (joined != null)
            _gameCenterIssueAchievementChallenge(achievementId, joined, message);
    }

    public static void GetAchievements()
    {
        if (OnPhone)
            _gameCenterGetAchievements();
    }

    public static void ResetAchievements()
    {
        if (OnPhone)
            _gameCenterResetAchievements();
    }

    public static void ShowAchievements()
    {
        if (OnPhone)
            _gameCenterShowAchievements();
    }

    public static void RetrieveAchievementMetadata()
    {
        if (OnPhone)
            _gameCenterRetrieveAchievementMetadata();
    }

    public static void ShowCompletionBannerForAchievements()
    {
        if (OnPhone)
            _gameCenterShowCompletionBannerForAchievements();
    }
}
