using System.Collections.Generic;
using OrvexEngine;

// Logs every answer of GameCenterManager while enabled (the challengeable
// players' two answers aside): lists one line per record.
public class GameCenterEventListener : MonoBehaviour
{
    void OnEnable()
    {
        GameCenterManager.loadPlayerDataDidFailEvent += OnLoadPlayerDataDidFail;
        GameCenterManager.loadPlayerDataDidLoadEvent += OnLoadPlayerDataDidLoad;
        GameCenterManager.playerDidAuthenticateEvent += OnPlayerDidAuthenticate;
        GameCenterManager.playerDidLogOutEvent += OnPlayerDidLogOut;
        GameCenterManager.playerAuthenticationFailedEvent += OnPlayerAuthenticationFailed;
        GameCenterManager.loadProfilePhotoDidLoadEvent += OnLoadProfilePhotoDidLoad;
        GameCenterManager.loadProfilePhotoDidFailEvent += OnLoadProfilePhotoDidFail;
        GameCenterManager.loadCategoryTitlesDidFailEvent += OnLoadCategoryTitlesDidFail;
        GameCenterManager.categoriesDidLoadEvent += OnCategoriesDidLoad;
        GameCenterManager.reportScoreDidFailEvent += OnReportScoreDidFail;
        GameCenterManager.reportScoreDidFinishEvent += OnReportScoreDidFinish;
        GameCenterManager.retrieveScoresDidFailEvent += OnRetrieveScoresDidFail;
        GameCenterManager.retrieveScoresDidLoadEvent += OnRetrieveScoresDidLoad;
        GameCenterManager.retrieveScoresForPlayerIdDidFailEvent += OnRetrieveScoresForPlayerIdDidFail;
        GameCenterManager.retrieveScoresForPlayerIdDidLoadEvent += OnRetrieveScoresForPlayerIdDidLoad;
        GameCenterManager.reportAchievementDidFailEvent += OnReportAchievementDidFail;
        GameCenterManager.reportAchievementDidFinishEvent += OnReportAchievementDidFinish;
        GameCenterManager.loadAchievementsDidFailEvent += OnLoadAchievementsDidFail;
        GameCenterManager.achievementsDidLoadEvent += OnAchievementsDidLoad;
        GameCenterManager.resetAchievementsDidFailEvent += OnResetAchievementsDidFail;
        GameCenterManager.resetAchievementsDidFinishEvent += OnResetAchievementsDidFinish;
        GameCenterManager.retrieveAchievementsMetaDataDidFailEvent += OnRetrieveAchievementsMetaDataDidFail;
        GameCenterManager.achievementMetadataDidLoadEvent += OnAchievementMetadataDidLoad;
        GameCenterManager.localPlayerDidSelectChallengeEvent += OnLocalPlayerDidSelectChallenge;
        GameCenterManager.localPlayerDidCompleteChallengeEvent += OnLocalPlayerDidCompleteChallenge;
        GameCenterManager.remotePlayerDidCompleteChallengeEvent += OnRemotePlayerDidCompleteChallenge;
    }

    void OnDisable()
    {
        GameCenterManager.loadPlayerDataDidFailEvent -= OnLoadPlayerDataDidFail;
        GameCenterManager.loadPlayerDataDidLoadEvent -= OnLoadPlayerDataDidLoad;
        GameCenterManager.playerDidAuthenticateEvent -= OnPlayerDidAuthenticate;
        GameCenterManager.playerDidLogOutEvent -= OnPlayerDidLogOut;
        GameCenterManager.playerAuthenticationFailedEvent -= OnPlayerAuthenticationFailed;
        GameCenterManager.loadProfilePhotoDidLoadEvent -= OnLoadProfilePhotoDidLoad;
        GameCenterManager.loadProfilePhotoDidFailEvent -= OnLoadProfilePhotoDidFail;
        GameCenterManager.loadCategoryTitlesDidFailEvent -= OnLoadCategoryTitlesDidFail;
        GameCenterManager.categoriesDidLoadEvent -= OnCategoriesDidLoad;
        GameCenterManager.reportScoreDidFailEvent -= OnReportScoreDidFail;
        GameCenterManager.reportScoreDidFinishEvent -= OnReportScoreDidFinish;
        GameCenterManager.retrieveScoresDidFailEvent -= OnRetrieveScoresDidFail;
        GameCenterManager.retrieveScoresDidLoadEvent -= OnRetrieveScoresDidLoad;
        GameCenterManager.retrieveScoresForPlayerIdDidFailEvent -= OnRetrieveScoresForPlayerIdDidFail;
        GameCenterManager.retrieveScoresForPlayerIdDidLoadEvent -= OnRetrieveScoresForPlayerIdDidLoad;
        GameCenterManager.reportAchievementDidFailEvent -= OnReportAchievementDidFail;
        GameCenterManager.reportAchievementDidFinishEvent -= OnReportAchievementDidFinish;
        GameCenterManager.loadAchievementsDidFailEvent -= OnLoadAchievementsDidFail;
        GameCenterManager.achievementsDidLoadEvent -= OnAchievementsDidLoad;
        GameCenterManager.resetAchievementsDidFailEvent -= OnResetAchievementsDidFail;
        GameCenterManager.resetAchievementsDidFinishEvent -= OnResetAchievementsDidFinish;
        GameCenterManager.retrieveAchievementsMetaDataDidFailEvent -= OnRetrieveAchievementsMetaDataDidFail;
        GameCenterManager.achievementMetadataDidLoadEvent -= OnAchievementMetadataDidLoad;
        GameCenterManager.localPlayerDidSelectChallengeEvent -= OnLocalPlayerDidSelectChallenge;
        GameCenterManager.localPlayerDidCompleteChallengeEvent -= OnLocalPlayerDidCompleteChallenge;
        GameCenterManager.remotePlayerDidCompleteChallengeEvent -= OnRemotePlayerDidCompleteChallenge;
    }

    private static void LogList<T>(string heading, List<T> records)
    {
        Debug.Log(heading + ": " + records.Count);
        foreach (T record in records)
            Debug.Log(record.ToString());
    }

    void OnLoadPlayerDataDidFail(string text)
    {
        Debug.Log("loadPlayerDataDidFailEvent: " + text);
    }

    void OnLoadPlayerDataDidLoad(List<GameCenterPlayer> records)
    {
        LogList("loadPlayerDataDidLoadEvent", records);
    }

    void OnPlayerDidAuthenticate()
    {
        Debug.Log("playerDidAuthenticateEvent");
    }

    void OnPlayerDidLogOut()
    {
        Debug.Log("playerDidLogOutEvent");
    }

    void OnPlayerAuthenticationFailed(string text)
    {
        Debug.Log("playerAuthenticationFailedEvent: " + text);
    }

    void OnLoadProfilePhotoDidLoad(string text)
    {
        Debug.Log("loadProfilePhotoDidLoadEvent: " + text);
    }

    void OnLoadProfilePhotoDidFail(string text)
    {
        Debug.Log("loadProfilePhotoDidFailEvent: " + text);
    }

    void OnLoadCategoryTitlesDidFail(string text)
    {
        Debug.Log("loadCategoryTitlesDidFailEvent: " + text);
    }

    void OnCategoriesDidLoad(List<GameCenterLeaderboard> records)
    {
        LogList("categoriesDidLoadEvent", records);
    }

    void OnReportScoreDidFail(string text)
    {
        Debug.Log("reportScoreDidFailEvent: " + text);
    }

    void OnReportScoreDidFinish(string text)
    {
        Debug.Log("reportScoreDidFinishEvent: " + text);
    }

    void OnRetrieveScoresDidFail(string text)
    {
        Debug.Log("retrieveScoresDidFailEvent: " + text);
    }

    void OnRetrieveScoresDidLoad(List<GameCenterScore> records)
    {
        LogList("retrieveScoresDidLoadEvent", records);
    }

    void OnRetrieveScoresForPlayerIdDidFail(string text)
    {
        Debug.Log("retrieveScoresForPlayerIdDidFailEvent: " + text);
    }

    void OnRetrieveScoresForPlayerIdDidLoad(List<GameCenterScore> records)
    {
        LogList("retrieveScoresForPlayerIdDidLoadEvent", records);
    }

    void OnReportAchievementDidFail(string text)
    {
        Debug.Log("reportAchievementDidFailEvent: " + text);
    }

    void OnReportAchievementDidFinish(string text)
    {
        Debug.Log("reportAchievementDidFinishEvent: " + text);
    }

    void OnLoadAchievementsDidFail(string text)
    {
        Debug.Log("loadAchievementsDidFailEvent: " + text);
    }

    void OnAchievementsDidLoad(List<GameCenterAchievement> records)
    {
        LogList("achievementsDidLoadEvent", records);
    }

    void OnResetAchievementsDidFail(string text)
    {
        Debug.Log("resetAchievementsDidFailEvent: " + text);
    }

    void OnResetAchievementsDidFinish()
    {
        Debug.Log("resetAchievementsDidFinishEvent");
    }

    void OnRetrieveAchievementsMetaDataDidFail(string text)
    {
        Debug.Log("retrieveAchievementsMetaDataDidFailEvent: " + text);
    }

    void OnAchievementMetadataDidLoad(List<GameCenterAchievementMetadata> records)
    {
        LogList("achievementMetadataDidLoadEvent", records);
    }

    void OnLocalPlayerDidSelectChallenge(GameCenterChallenge challenge)
    {
        Debug.Log("localPlayerDidSelectChallengeEvent: " + challenge);
    }

    void OnLocalPlayerDidCompleteChallenge(GameCenterChallenge challenge)
    {
        Debug.Log("localPlayerDidCompleteChallengeEvent: " + challenge);
    }

    void OnRemotePlayerDidCompleteChallenge(GameCenterChallenge challenge)
    {
        Debug.Log("remotePlayerDidCompleteChallengeEvent: " + challenge);
    }
}
