using System;
using System.Collections;
using System.Collections.Generic;
using OrvexEngine;

// Game Center's answers as events. A scene holds the manager; its object
// takes the class's name, which the native side addresses its answers to.
// Lists and challenges are converted only when someone listens: a record
// that does not convert is left out with a warning, a payload that is not
// the container it should be is reported and raises nothing.
public class GameCenterManager : MonoBehaviour
{
    public static event Action<string> loadPlayerDataDidFailEvent;
    public static event Action<List<GameCenterPlayer>> loadPlayerDataDidLoadEvent;
    public static event Action playerDidAuthenticateEvent;
    public static event Action playerDidLogOutEvent;
    public static event Action<string> playerAuthenticationFailedEvent;
    public static event Action<string> loadProfilePhotoDidLoadEvent;
    public static event Action<string> loadProfilePhotoDidFailEvent;
    public static event Action<string> loadCategoryTitlesDidFailEvent;
    public static event Action<List<GameCenterLeaderboard>> categoriesDidLoadEvent;
    public static event Action<string> reportScoreDidFailEvent;
    public static event Action<string> reportScoreDidFinishEvent;
    public static event Action<string> retrieveScoresDidFailEvent;
    public static event Action<List<GameCenterScore>> retrieveScoresDidLoadEvent;
    public static event Action<string> retrieveScoresForPlayerIdDidFailEvent;
    public static event Action<List<GameCenterScore>> retrieveScoresForPlayerIdDidLoadEvent;
    public static event Action<string> reportAchievementDidFailEvent;
    public static event Action<string> reportAchievementDidFinishEvent;
    public static event Action<string> loadAchievementsDidFailEvent;
    public static event Action<List<GameCenterAchievement>> achievementsDidLoadEvent;
    public static event Action<string> resetAchievementsDidFailEvent;
    public static event Action resetAchievementsDidFinishEvent;
    public static event Action<string> retrieveAchievementsMetaDataDidFailEvent;
    public static event Action<List<GameCenterAchievementMetadata>> achievementMetadataDidLoadEvent;
    public static event Action<string> selectChallengeablePlayerIDsDidFailEvent;
    public static event Action<ArrayList> selectChallengeablePlayerIDsDidFinishEvent;
    public static event Action<GameCenterChallenge> localPlayerDidSelectChallengeEvent;
    public static event Action<GameCenterChallenge> localPlayerDidCompleteChallengeEvent;
    public static event Action<GameCenterChallenge> remotePlayerDidCompleteChallengeEvent;

    void Awake()
    {
        gameObject.name = GetType().FullName;
        DontDestroyOnLoad(this);
    }

    private static void Raise(Action<string> handlers, string text)
    {
        if (handlers != null)
            handlers(text);
    }

    private static void Raise(Action handlers)
    {
        if (handlers != null)
            handlers();
    }

    private static void RaiseList<T>(Action<List<T>> handlers, string json, Func<string, List<T>> convert)
    {
        if (handlers == null)
            return;
        List<T> records = convert(json);
        if (records != null)
            handlers(records);
    }

    private static void RaiseChallenge(Action<GameCenterChallenge> handlers, string json, string answer)
    {
        if (handlers == null)
            return;
        Hashtable table = JsonExtensions.HashtableFromJson(json);
        if (table == null)
        {
            Debug.LogError("GameCenterManager." + answer + ": the challenge is not a JSON object");
            return;
        }
        GameCenterChallenge challenge;
        try
        {
            challenge = new GameCenterChallenge(table);
        }
        catch (GameCenterRecordException bad)
        {
            Debug.LogWarning("GameCenterManager." + answer + ": challenge skipped: " + bad.Message);
            return;
        }
        handlers(challenge);
    }

    public void loadPlayerDataDidFail(string error)
    {
        Raise(loadPlayerDataDidFailEvent, error);
    }

    public void loadPlayerDataDidLoad(string json)
    {
        RaiseList(loadPlayerDataDidLoadEvent, json, GameCenterPlayer.FromJson);
    }

    // One sign-in may answer twice; handlers take repeats.
    public void playerDidAuthenticate(string alias)
    {
        Raise(playerDidAuthenticateEvent);
    }

    public void playerDidLogOut(string ignored)
    {
        Raise(playerDidLogOutEvent);
    }

    public void playerAuthenticationFailed(string error)
    {
        Raise(playerAuthenticationFailedEvent, error);
    }

    public void loadProfilePhotoDidLoad(string path)
    {
        Raise(loadProfilePhotoDidLoadEvent, path);
    }

    public void loadProfilePhotoDidFail(string error)
    {
        Raise(loadProfilePhotoDidFailEvent, error);
    }

    public void loadCategoryTitlesDidFail(string error)
    {
        Raise(loadCategoryTitlesDidFailEvent, error);
    }

    public void categoriesDidLoad(string json)
    {
        RaiseList(categoriesDidLoadEvent, json, GameCenterLeaderboard.FromJson);
    }

    // The payload is the leaderboard's identifier, not an error.
    public void reportScoreDidFail(string leaderboardId)
    {
        Raise(reportScoreDidFailEvent, leaderboardId);
    }

    public void reportScoreDidFinish(string leaderboardId)
    {
        Raise(reportScoreDidFinishEvent, leaderboardId);
    }

    public void retrieveScoresDidFail(string error)
    {
        Raise(retrieveScoresDidFailEvent, error);
    }

    public void retrieveScoresDidLoad(string json)
    {
        RaiseList(retrieveScoresDidLoadEvent, json, GameCenterScore.FromJson);
    }

    public void retrieveScoresForPlayerIdDidFail(string error)
    {
        Raise(retrieveScoresForPlayerIdDidFailEvent, error);
    }

    public void retrieveScoresForPlayerIdDidLoad(string json)
    {
        RaiseList(retrieveScoresForPlayerIdDidLoadEvent, json, GameCenterScore.FromJson);
    }

    public void reportAchievementDidFail(string error)
    {
        Raise(reportAchievementDidFailEvent, error);
    }

    public void reportAchievementDidFinish(string achievementId)
    {
        Raise(reportAchievementDidFinishEvent, achievementId);
    }

    public void loadAchievementsDidFail(string error)
    {
        Raise(loadAchievementsDidFailEvent, error);
    }

    public void achievementsDidLoad(string json)
    {
        RaiseList(achievementsDidLoadEvent, json, GameCenterAchievement.FromJson);
    }

    public void resetAchievementsDidFail(string error)
    {
        Raise(resetAchievementsDidFailEvent, error);
    }

    public void resetAchievementsDidFinish(string ignored)
    {
        Raise(resetAchievementsDidFinishEvent);
    }

    public void retrieveAchievementsMetaDataDidFail(string error)
    {
        Raise(retrieveAchievementsMetaDataDidFailEvent, error);
    }

    public void achievementMetadataDidLoad(string json)
    {
        RaiseList(achievementMetadataDidLoadEvent, json, GameCenterAchievementMetadata.FromJson);
    }

    public void selectChallengeablePlayerIDsDidFail(string error)
    {
        Raise(selectChallengeablePlayerIDsDidFailEvent, error);
    }

    public void selectChallengeablePlayerIDsDidFinish(string json)
    {
        if (selectChallengeablePlayerIDsDidFinishEvent == null)
            return;
        ArrayList playerIds = JsonExtensions.ArrayListFromJson(json);
        if (playerIds == null)
        {
            Debug.LogError("GameCenterManager.selectChallengeablePlayerIDsDidFinish: the payload is not a JSON array");
            return;
        }
        selectChallengeablePlayerIDsDidFinishEvent(playerIds);
    }

    public void localPlayerDidSelectChallenge(string json)
    {
        RaiseChallenge(localPlayerDidSelectChallengeEvent, json, "localPlayerDidSelectChallenge");
    }

    public void localPlayerDidCompleteChallenge(string json)
    {
        RaiseChallenge(localPlayerDidCompleteChallengeEvent, json, "localPlayerDidCompleteChallenge");
    }

    public void remotePlayerDidCompleteChallenge(string json)
    {
        RaiseChallenge(remotePlayerDidCompleteChallengeEvent, json, "remotePlayerDidCompleteChallenge");
    }
}
