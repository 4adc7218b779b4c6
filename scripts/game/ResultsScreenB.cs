using System.Collections.Generic;
using System.Globalization;
using OrvexEngine;

// The second set's results screen (ResultsPanelCore). At the round's end it
// shows the round's numbers, keeps the best score, and asks the game service
// for the player's standing on the set's leaderboard: the answer, with the
// round's score added, is submitted as the new standing (the leaderboard
// holds the sum of all rounds) and a million earns the milestone. It acts
// once a round, and a standing answer counts only for a request of its own,
// so that no round is added to the standing twice.
//
// Signed in to Facebook, the share is only counted; nothing is posted.
public class ResultsScreenB : ResultsPanelCore
{
    const long MilestoneTotal = 1000000;

    public SpriteText scoreText;
    public SpriteText bestText;
    public SpriteText[] counterTexts = new SpriteText[7];
    public SpriteText statTextA;
    public SpriteText statTextB;
    public SpriteText infoText;
    public GameObject onlineObject;
    public GameObject leaderboardObject;
    public GameObject modeObjectA;
    public GameObject modeObjectB;
    public GameObject modeObjectC;
    public GameObject modeObjectD;
    public GameObject modeObjectE;
    public string[] alertButtons = { GameLiterals.AlertOkButton };
    public bool resultsShown;
    public int score;
    // A standing request of this screen's is awaiting its answer.
    public bool standingRequested;

    public override PlaySet Set
    {
        get { return PlaySet.B; }
    }

    protected override SpriteText StatusText
    {
        get { return infoText; }
    }

    protected override GameObject SocialGroup
    {
        get { return onlineObject; }
    }

    protected override GameObject LeaderboardObject
    {
        get { return leaderboardObject; }
    }

    protected override GameObject[] EditionGroups
    {
        get { return new GameObject[] { modeObjectA, modeObjectB, modeObjectC, modeObjectD, modeObjectE }; }
    }

    protected override string[] AlertButtons
    {
        get { return alertButtons; }
    }

    protected override bool AdEdition
    {
        get { return PlaySceneControllerB.instance.adEdition; }
    }

    protected override string ScoreShown
    {
        get { return scoreText.Text; }
    }

    protected override string LeaderboardSelector
    {
        get { return GameLiterals.SelectorSecondSetLeaderboard; }
    }

    public override void OnEnable()
    {
        base.OnEnable();
        GameCenterManager.retrieveScoresForPlayerIdDidLoadEvent += OnPlayerScoresLoaded;
        GameCenterManager.retrieveScoresForPlayerIdDidFailEvent += OnPlayerScoresFailed;
    }

    public override void OnDisable()
    {
        base.OnDisable();
        GameCenterManager.retrieveScoresForPlayerIdDidLoadEvent -= OnPlayerScoresLoaded;
        GameCenterManager.retrieveScoresForPlayerIdDidFailEvent -= OnPlayerScoresFailed;
    }

    // A new round: its results may show again.
    public void ResetScore()
    {
        score = 0;
        resultsShown = false;
        standingRequested = false;
    }

    public override void ShowResults()
    {
        if (resultsShown)
            return;
        PlaySceneControllerB round = PlaySceneControllerB.instance;
        RefreshButtons();
        score = round.score;
        scoreText.Text = score.ToString(CultureInfo.InvariantCulture);
        ShowBest();
        RequestStanding();
        for (int i = 0; i < 7; ++i)
            counterTexts[i].Text = round.hitCounts[i].ToString(CultureInfo.InvariantCulture);
        statTextA.Text = round.accuracy.ToString(CultureInfo.InvariantCulture) + GameLiterals.PercentSign;
        statTextB.Text = round.hits.ToString(CultureInfo.InvariantCulture);
        resultsShown = true;
    }

    // Only a first or a new best is stored; an equal score is no new best.
    void ShowBest()
    {
        VoicePlayerB voice = VoicePlayerB.Present;
        string key = GameLiterals.SecondSetBestScorePreference;
        if (PlayerPrefs.HasKey(key))
        {
            int best = PlayerPrefs.GetInt(key);
            if (score <= best)
            {
                bestText.Text = GameLiterals.BestScoreLabelPrefix + best.ToString(CultureInfo.InvariantCulture);
                if (voice != null)
                    voice.SayLevelResultLine();
                return;
            }
            PlayerPrefs.SetInt(key, score);
            bestText.Text = GameLiterals.BestScoreLabelPrefix + scoreText.Text;
            if (voice != null)
                voice.SayBestScoreLine();
            return;
        }
        bestText.Text = GameLiterals.BestScoreLabelPrefix + scoreText.Text;
        PlayerPrefs.SetInt(key, score);
        if (voice != null)
            voice.SayLevelResultLine();
    }

    // A device of neither family has no leaderboard to ask.
    void RequestStanding()
    {
        string leaderboard = FamilyIdentifier(GameLiterals.LeaderboardSecondSetPhone,
                                              GameLiterals.LeaderboardSecondSetTablet);
        if (leaderboard == null)
            return;
        standingRequested = true;
        GameCenterBinding.RetrieveScoresForPlayerId(GameCenterBinding.PlayerIdentifier(), leaderboard);
    }

    static string FamilyIdentifier(string phone, string tablet)
    {
        return DeviceInfo.IsPhone() ? phone : DeviceInfo.IsTablet() ? tablet : null;
    }

    // The standing with this round added becomes the new standing. An answer
    // to no request of this screen's (another's, or a second one) is not
    // counted.
    public void OnPlayerScoresLoaded(List<GameCenterScore> entries)
    {
        if (entries == null || !standingRequested)
            return;
        standingRequested = false;
        long total = entries.Count == 0 ? score : entries[0].value + score;
        if (total >= MilestoneTotal)
            ReportAchievement(GameLiterals.MilestoneAchievementPhone, GameLiterals.MilestoneAchievementTablet, 100f);
        ReportScore(total, GameLiterals.LeaderboardSecondSetPhone, GameLiterals.LeaderboardSecondSetTablet);
    }

    // A failed request answers nothing; the standing is asked again next round.
    public void OnPlayerScoresFailed(string error)
    {
    }

    // Signed in: the sign-in is counted, and nothing is posted.
    protected override void FacebookReady()
    {
        facebookBusy = false;
        FlurryBinding.LogEvent(GameLiterals.EventFacebookSignedInB, false);
    }

    // The screen's buttons and senders by the names the scene gives them.
    public void TweetButton()
    {
        ShareOnTwitter();
    }

    public void PostTweet()
    {
        OnTwitterLoggedIn();
    }

    public void FacebookButton()
    {
        ShareOnFacebook();
    }

    public void OnFacebookReady()
    {
        OnFacebookLoggedIn();
    }

    public void LeaderboardButton()
    {
        ShowLeaderboard();
    }

    public void ReplayButton()
    {
        OnReplayButton();
    }

    public void MenuButton()
    {
        OnMenuButton();
    }

    public void OnPauseChanged(bool paused)
    {
        OnApplicationPause(paused);
    }

    public void RefreshAvailability()
    {
        RefreshButtons();
    }
}
