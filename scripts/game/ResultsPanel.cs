using System.Globalization;
using OrvexEngine;

// The first set's results panel (ResultsPanelCore). At the round's end it
// shows the round's numbers, keeps the best score and its level, adds the
// round to the lifetime totals, reports scores and achievement progress by
// device family, and has the commentator close. It acts once a round: a
// second call would add the round to the totals twice.
public class ResultsPanel : ResultsPanelCore
{
    // The score whose achievement a round earns above this.
    const int HighScoreMark = 249999;
    // Hits a round, and the accuracy, of the sharpshooter.
    const float SharpshooterHits = 50f;
    const float SharpshooterAccuracy = 80f;
    // The total hits at which their achievement is complete.
    const float TotalHitsGoal = 3000f;

    // Each kind's total grows by its count times 100 over the kind's goal.
    static readonly float[] s_KindFactors = { 0.25f, 0.286f, 0.333f, 0.4f, 0.667f, 1f, 2f };

    public SpriteText scoreText;
    public SpriteText bestText;
    public SpriteText[] kindCountTexts = new SpriteText[7];
    public SpriteText accuracyText;
    public SpriteText hitsText;
    public SpriteText levelText;
    public SpriteText statusText;
    public GameObject socialGroup;
    public GameObject extraGroupA;
    public GameObject extraGroupB;
    public GameObject extraGroupC;
    public GameObject extraGroupD;
    public GameObject extraGroupE;
    public GameObject leaderboardButton;
    public string[] okButtons = { GameLiterals.AlertOkButton };
    public bool shown;

    public override PlaySet Set
    {
        get { return PlaySet.A; }
    }

    protected override SpriteText StatusText
    {
        get { return statusText; }
    }

    protected override GameObject SocialGroup
    {
        get { return socialGroup; }
    }

    protected override GameObject LeaderboardObject
    {
        get { return leaderboardButton; }
    }

    protected override GameObject[] EditionGroups
    {
        get { return new GameObject[] { extraGroupA, extraGroupB, extraGroupC, extraGroupD, extraGroupE }; }
    }

    protected override string[] AlertButtons
    {
        get { return okButtons; }
    }

    protected override bool AdEdition
    {
        get { return PlaySceneControllerA.instance.adEdition; }
    }

    protected override string ScoreShown
    {
        get { return scoreText.Text; }
    }

    protected override string LeaderboardSelector
    {
        get { return GameLiterals.SelectorLeaderboardView; }
    }

    // A new round may show its results again.
    public void OnRoundReset()
    {
        shown = false;
    }

    public void HideExtraGroupA()
    {
        extraGroupA.SetActiveRecursively(false);
    }

    public override void ShowResults()
    {
        if (shown)
            return;
        shown = true;
        PlaySceneControllerA round = PlaySceneControllerA.instance;
        RefreshButtons();
        int score = round.score;
        scoreText.Text = score.ToString(CultureInfo.InvariantCulture);
        if (score > HighScoreMark)
            ReportAchievement(GameLiterals.Score250000AchievementPhone, GameLiterals.Score250000AchievementTablet, 100f);
        ShowBest(round);
        for (int i = 0; i < 7; ++i)
            kindCountTexts[i].Text = round.hitCounts[i].ToString(CultureInfo.InvariantCulture);
        accuracyText.Text = round.accuracy.ToString(CultureInfo.InvariantCulture) + GameLiterals.PercentSign;
        if (round.hits >= SharpshooterHits && round.accuracy >= SharpshooterAccuracy)
            ReportAchievement(GameLiterals.SharpshooterAchievementPhone, GameLiterals.SharpshooterAchievementTablet, 100f);
        hitsText.Text = round.hits.ToString(CultureInfo.InvariantCulture);
        ReportScore((long)Mathf.Floor(round.hits), GameLiterals.LeaderboardHitsPerRoundPhone,
                    GameLiterals.LeaderboardHitsPerRoundTablet);
        AddToTotals(round);
    }

    // Only a first or a new best is stored and reported; an equal score is
    // no new best.
    void ShowBest(PlaySceneControllerA round)
    {
        Commentator voice = Commentator.Present;
        int score = round.score;
        bool first = !PlayerPrefs.HasKey(GameLiterals.BestScorePreference);
        int best = first ? 0 : PlayerPrefs.GetInt(GameLiterals.BestScorePreference);
        if (first || best < score)
        {
            bestText.Text = GameLiterals.BestScoreLabelPrefix + scoreText.Text;
            PlayerPrefs.SetInt(GameLiterals.BestScorePreference, score);
            PlayerPrefs.SetInt(GameLiterals.BestLevelPreference, round.level);
            ReportScore(score, GameLiterals.LeaderboardBestScorePhone, GameLiterals.LeaderboardBestScoreTablet);
            if (voice != null)
            {
                if (first)
                    voice.PlayResultLine();
                else
                    voice.PlayNewBestLine();
            }
            return;
        }
        bestText.Text = GameLiterals.BestScoreLabelPrefix + best.ToString(CultureInfo.InvariantCulture);
        if (voice != null)
            voice.PlayResultLine();
    }

    void AddToTotals(PlaySceneControllerA round)
    {
        float totalHits = AddToTotal(GameLiterals.TotalHitsPreference, round.hits);
        ReportAchievement(GameLiterals.TotalHitsAchievementPhone, GameLiterals.TotalHitsAchievementTablet,
                          totalHits / TotalHitsGoal * 100f);
        ReportScore((long)Mathf.Floor(totalHits), GameLiterals.LeaderboardTotalHitsPhone,
                    GameLiterals.LeaderboardTotalHitsTablet);
        AddAndReport(GameLiterals.TotalSpecialPreference, round.specialCount * 0.25f,
                     GameLiterals.SpecialSequencesAchievementPhone, GameLiterals.SpecialSequencesAchievementTablet);
        levelText.Text = GameLiterals.LevelLabel + round.level.ToString(CultureInfo.InvariantCulture);
        AddKind(round, 0);
        AddAndReport(GameLiterals.TotalBonusSecondsPreference, round.bonusSecondsCount * 0.4f,
                     GameLiterals.BonusSecondsAchievementPhone, GameLiterals.BonusSecondsAchievementTablet);
        for (int kind = 1; kind < 7; ++kind)
            AddKind(round, kind);
    }

    void AddKind(PlaySceneControllerA round, int kind)
    {
        AddAndReport(GameLiterals.TotalKindPreferences[kind], round.hitCounts[kind] * s_KindFactors[kind],
                     GameLiterals.KindAchievementsPhone[kind], GameLiterals.KindAchievementsTablet[kind]);
    }

    void AddAndReport(string key, float contribution, string phone, string tablet)
    {
        ReportAchievement(phone, tablet, AddToTotal(key, contribution));
    }

    // The lifetime total with this round's part added (created with it the
    // first time).
    static float AddToTotal(string key, float contribution)
    {
        float total = PlayerPrefs.HasKey(key) ? PlayerPrefs.GetFloat(key) + contribution : contribution;
        PlayerPrefs.SetFloat(key, total);
        return total;
    }
}
