using System;
using System.Collections.Generic;
using OrvexEngine;

// Buttons over GameCenterBinding for trying the plugin by hand. It keeps
// the last leaderboards and achievement descriptions that loaded, for the
// buttons that need one, and loads the player's photo after each sign-in.
public class GameCenterDemoGUI : MonoBehaviour
{
    private static readonly string[] s_SamplePlayers = { "G:1001", "G:1002" };
    private const string kDemoLevel = "GameCenterDemoLevel";
    private static Action s_LoadPhotoAfterSignIn;

    private List<GameCenterLeaderboard> m_Leaderboards;
    private List<GameCenterAchievementMetadata> m_Descriptions;

    void Start()
    {
        if (s_LoadPhotoAfterSignIn == null)
            s_LoadPhotoAfterSignIn = GameCenterBinding.LoadProfilePhotoForLocalPlayer;
        GameCenterManager.categoriesDidLoadEvent += OnLeaderboardsLoaded;
        GameCenterManager.achievementMetadataDidLoadEvent += OnDescriptionsLoaded;
        GameCenterManager.playerDidAuthenticateEvent += s_LoadPhotoAfterSignIn;
    }

    void OnDestroy()
    {
        GameCenterManager.categoriesDidLoadEvent -= OnLeaderboardsLoaded;
        GameCenterManager.achievementMetadataDidLoadEvent -= OnDescriptionsLoaded;
        GameCenterManager.playerDidAuthenticateEvent -= s_LoadPhotoAfterSignIn;
    }

    void OnLeaderboardsLoaded(List<GameCenterLeaderboard> leaderboards)
    {
        m_Leaderboards = leaderboards;
    }

    void OnDescriptionsLoaded(List<GameCenterAchievementMetadata> descriptions)
    {
        m_Descriptions = descriptions;
    }

    private bool HasLeaderboard
    {
        get { return m_Leaderboards != null && m_Leaderboards.Count > 0; }
    }

    private bool HasDescription
    {
        get { return m_Descriptions != null && m_Descriptions.Count > 0; }
    }

    void OnGUI()
    {
        DemoButtonColumns buttons = new DemoButtonColumns(new Vector2(320, 80), new Vector2(160, 40), 5);
        LeftColumn(ref buttons);
        RightColumn(ref buttons);
    }

    private void LeftColumn(ref DemoButtonColumns buttons)
    {
        if (buttons.Left("Authenticate"))
            GameCenterBinding.AuthenticateLocalPlayer();
        if (buttons.Left("Get Achievement Metadata"))
            GameCenterBinding.RetrieveAchievementMetadata();
        if (buttons.Left("Get Achievements"))
            GameCenterBinding.GetAchievements();
        if (buttons.Left("Report Achievement"))
        {
            if (HasDescription)
            {
                int percent = OrvexEngine.Random.Range(2, 60);
                Debug.Log("Reporting achievement progress of " + percent);
                GameCenterBinding.ReportAchievement(m_Descriptions[0].identifier, percent);
            }
            else
                Debug.Log("Load the achievement metadata first");
        }
        if (buttons.Left("Issue Achievement Challenge"))
        {
            if (HasDescription)
                GameCenterBinding.IssueAchievementChallenge(m_Descriptions[0].identifier, s_SamplePlayers,
                                                            "Can you get this one?");
            else
                Debug.Log("Load the achievement metadata first");
        }
        if (buttons.Left("Show Achievements"))
            GameCenterBinding.ShowAchievements();
        if (buttons.Left("Reset Achievements"))
            GameCenterBinding.ResetAchievements();
        if (buttons.Left("Load Demo Level"))
            Application.LoadLevel(kDemoLevel);
    }

    private void RightColumn(ref DemoButtonColumns buttons)
    {
        if (buttons.Right("Player Alias"))
            Debug.Log("Player alias: " + GameCenterBinding.PlayerAlias());
        if (buttons.Right("Get Leaderboards"))
            GameCenterBinding.LoadLeaderboardTitles();
        if (buttons.Right("Report Score") && HasLeaderboard)
        {
            Debug.Log("Reporting a score to " + m_Leaderboards[0].leaderboardId);
            GameCenterBinding.ReportScore(OrvexEngine.Random.Range(1, 99999), m_Leaderboards[0].leaderboardId);
        }
        if (buttons.Right("Issue Score Challenge"))
        {
            if (HasLeaderboard)
                GameCenterBinding.IssueScoreChallenge(OrvexEngine.Random.Range(1, 9999), 0,
                                                      m_Leaderboards[0].leaderboardId, s_SamplePlayers,
                                                      "Beat this score!");
            else
                Debug.Log("Load the leaderboards first");
        }
        if (buttons.Right("Show Leaderboards"))
            GameCenterBinding.ShowLeaderboardWithTimeScope(2);
        if (buttons.Right("Get Scores"))
        {
            if (HasLeaderboard)
                GameCenterBinding.RetrieveScores(false, 2, 1, 25, m_Leaderboards[0].leaderboardId);
            else
                Debug.Log("Load the leaderboards first");
        }
        if (buttons.Right("Get Scores for Me"))
        {
            if (HasLeaderboard)
                GameCenterBinding.RetrieveScoresForPlayerId(GameCenterBinding.PlayerIdentifier(),
                                                            m_Leaderboards[0].leaderboardId);
            else
                Debug.Log("Load the leaderboards first");
        }
        if (buttons.Right("Get Friends"))
            GameCenterBinding.RetrieveFriends(true);
    }
}
