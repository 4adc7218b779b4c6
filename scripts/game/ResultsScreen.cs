using System.Collections.Generic;
using System.Globalization;
using OrvexEngine;

// The results panel of the third kind of play scene. Once a round it turns
// the controller's counters into a score (a weighted hit ratio plus two
// bell-shaped bonuses for accuracy), shows it with its parts and each
// stage's counts, keeps the best score, reports a new best to the device
// family's leaderboard, has the announcer say its line and logs the round's
// analytics. Its buttons share the score, open the leaderboard, replay or
// go back to the menu.
//
// Sharing: Twitter signs in through the service's own screen (the game
// never sees a password); the shared alert and its analytics follow the
// service's report that the post went out, and Facebook counts a share when
// its composer reports a post. A failure, or the application coming back,
// ends a share in progress; a device of neither family shares nothing.
public class ResultsScreen : MonoBehaviour
{
    // The longest status a post may carry.
    public const int MaxStatusLength = 140;

    public SpriteText scoreText;
    public SpriteText bestScoreText;
    public SpriteText hitsText;
    public SpriteText missesText;
    public SpriteText shotsText;
    public SpriteText hitRatioText;
    public SpriteText accuracyText;
    public SpriteText[] stageHitTexts = new SpriteText[0];
    public SpriteText[] stageMissTexts = new SpriteText[0];
    public SpriteText statusText;
    public GameObject shareButtons;
    public GameObject leaderboardButton;
    public GameObject[] extraObjects = new GameObject[5];
    public string[] alertButtons;
    public bool twitterBusy;
    public bool facebookBusy;
    public bool resultsShown;
    public float ratioWeight = 0.95f;
    public float accuracyBonusHeight = 0.05f;
    public float accuracyBonusCentre = 1f;
    public float accuracyBonusWidth = 0.285f;
    public float excessBonusHeight = 1f;
    public float excessBonusCentre = 78f;
    public float excessBonusWidth = 35.34f;
    public float hitRatio;
    public float accuracy;
    public float excessAccuracy;
    public float rawScore;
    public int score;
    public int scoreScale = 1000000;

    public ResultsScreen()
    {
        alertButtons = new string[] { GameLiterals.AlertOkButton };
    }

    public float HitRatio
    {
        get { return hitRatio; }
    }

    public void ResetScoring()
    {
        ratioWeight = 0.95f;
        accuracyBonusHeight = 0.05f;
        accuracyBonusCentre = 1f;
        accuracyBonusWidth = 0.285f;
        excessBonusHeight = 1f;
        excessBonusCentre = 78f;
        excessBonusWidth = 35.34f;
        scoreScale = 1000000;
        hitRatio = 0f;
        accuracy = 0f;
        excessAccuracy = 0f;
        rawScore = 0f;
        score = 0;
    }

    public void OnEnable()
    {
        TwitterManager.twitterLoginSucceededEvent += PostToTwitter;
        TwitterManager.twitterLoginDidFailEvent += OnTwitterFailed;
        TwitterManager.twitterPostDidFailEvent += OnTwitterFailed;
        TwitterManager.twitterPostSucceededEvent += OnTwitterPosted;
        FacebookManager.facebookLoginSucceededEvent += OnFacebookLoggedIn;
        FacebookManager.facebookLoginDidFailEvent += OnFacebookFailed;
        FacebookManager.facebookErrorEvent += OnFacebookFailed;
        FacebookManager.facebookComposerCompletedEvent += OnFacebookComposerCompleted;
    }

    public void OnDisable()
    {
        TwitterManager.twitterLoginSucceededEvent -= PostToTwitter;
        TwitterManager.twitterLoginDidFailEvent -= OnTwitterFailed;
        TwitterManager.twitterPostDidFailEvent -= OnTwitterFailed;
        TwitterManager.twitterPostSucceededEvent -= OnTwitterPosted;
        FacebookManager.facebookLoginSucceededEvent -= OnFacebookLoggedIn;
        FacebookManager.facebookLoginDidFailEvent -= OnFacebookFailed;
        FacebookManager.facebookErrorEvent -= OnFacebookFailed;
        FacebookManager.facebookComposerCompletedEvent -= OnFacebookComposerCompleted;
    }

    static PlaySceneControllerC Controller
    {
        get { return PlaySceneControllerC.instance; }
    }

    static string Decimal(int value)
    {
        return value.ToString(CultureInfo.InvariantCulture);
    }

    static void Show(SpriteText label, string text)
    {
        if (label)
            label.Text = text;
    }

    // The results message, once a round: a second one would save, report and
    // log the round again.
    public void ShowResults()
    {
        if (resultsShown || !Controller)
            return;
        UpdateShareButtons();
        ComputeScore();
        ShowStageBreakdown();
        KeepBestScore();
        Debug.Log(string.Format(CultureInfo.InvariantCulture, GameLiterals.RoundResultsLogC, score, Controller.hits,
                                Controller.misses, Mathf.FloorToInt(Controller.shots),
                                PlayerPrefs.GetInt(GameLiterals.ThirdSetBestScorePreference)));
        Dictionary<string, string> parameters = new Dictionary<string, string>();
        parameters[GameLiterals.ParameterShots] = Decimal(Mathf.FloorToInt(Controller.shots));
        FlurryBinding.LogEventWithParameters(GameLiterals.EventRoundShotsC, parameters, false);
        resultsShown = true;
    }

    void KeepBestScore()
    {
        string key = GameLiterals.ThirdSetBestScorePreference;
        string shown = scoreText ? scoreText.Text : Decimal(score);
        Announcer announcer = Announcer.Instance;
        if (!PlayerPrefs.HasKey(key))
        {
            Show(bestScoreText, GameLiterals.BestScoreLabelPrefix + shown);
            PlayerPrefs.SetInt(key, score);
            ReportScore();
            if (announcer)
                announcer.SayRoundVerdict();
            return;
        }
        int best = PlayerPrefs.GetInt(key);
        if (score > best)
        {
            PlayerPrefs.SetInt(key, score);
            Show(bestScoreText, GameLiterals.BestScoreLabelPrefix + shown);
            ReportScore();
            if (announcer)
                announcer.SayNewBest();
            return;
        }
        Show(bestScoreText, GameLiterals.BestScoreLabelPrefix + Decimal(best));
        if (announcer)
            announcer.SayRoundVerdict();
    }

    void ReportScore()
    {
        if (DeviceInfo.IsPhone())
            GameCenterBinding.ReportScore(score, GameLiterals.LeaderboardFamilyA);
        else if (DeviceInfo.IsTablet())
            GameCenterBinding.ReportScore(score, GameLiterals.LeaderboardFamilyB);
    }

    // Ratios in floating point: eight hits of ten targets are 0.8.
    public void ComputeScore()
    {
        PlaySceneControllerC controller = Controller;
        int hits = controller.hits;
        int targets = controller.targetTotal;
        float shots = controller.shots;
        hitRatio = targets > 0 ? (float)hits / targets : 0f;
        accuracy = shots > 0f ? hits / shots : 0f;
        Show(hitRatioText, (hitRatio * 100f).ToString(GameLiterals.PercentageNumberFormat, CultureInfo.InvariantCulture));
        Show(accuracyText, (accuracy * 100f).ToString(GameLiterals.PercentageNumberFormat, CultureInfo.InvariantCulture));
        Show(hitsText, Decimal(hits));
        Show(missesText, Decimal(controller.misses));
        Show(shotsText, Decimal(Mathf.FloorToInt(shots)));
        double sum = (double)ratioWeight * hitRatio;
        if (accuracy > 1f)
        {
            excessAccuracy = accuracy - 1f;
            accuracy = 1f;
            sum += Bell(accuracy, accuracyBonusHeight, accuracyBonusCentre, accuracyBonusWidth);
            sum += Bell(excessAccuracy, excessBonusHeight, excessBonusCentre, excessBonusWidth);
        }
        else
        {
            excessAccuracy = 0f;
            if (accuracy > 0f)
                sum += Bell(accuracy, accuracyBonusHeight, accuracyBonusCentre, accuracyBonusWidth);
        }
        rawScore = (float)sum;
        float scaled = rawScore * scoreScale;
        score = Mathf.FloorToInt(scaled);
        Show(scoreText, Decimal(score));
    }

    public static float Bell(float x, float height, float centre, float width)
    {
        double offset = (double)x - centre;
        float exponent = (float)(-(offset * offset) / (2.0 * width * width));
        return height * Mathf.Exp(exponent);
    }

    // A stage beyond the panel's texts is not shown; the round's miss
    // percentage goes to the analytics when there were targets.
    public void ShowStageBreakdown()
    {
        PlaySceneControllerC controller = Controller;
        BalloonPopConfig loader = BalloonPopConfig.instance;
        int stages = loader && loader.stageObjects != null ? loader.stageObjects.Length : controller.stageCount;
        for (int i = 0; i < stages; ++i)
        {
            if (i < stageHitTexts.Length && i < controller.stageHits.Length)
                Show(stageHitTexts[i], Decimal(controller.stageHits[i]));
            if (i < stageMissTexts.Length && i < controller.stageMisses.Length)
                Show(stageMissTexts[i], Decimal(controller.stageMisses[i]));
        }
        int targets = controller.targetTotal;
        if (targets < 1)
            return;
        float percent = (float)controller.misses / targets * 100f;
        Dictionary<string, string> parameters = new Dictionary<string, string>();
        parameters[GameLiterals.ParameterMissPercentage] =
            percent.ToString(GameLiterals.MissPercentFormat, CultureInfo.InvariantCulture);
        FlurryBinding.LogEventWithParameters(GameLiterals.EventRoundMissesC, parameters, false);
    }

    static void SetActive(GameObject go, bool active)
    {
        if (go)
            go.SetActiveRecursively(active);
    }

    public void UpdateShareButtons()
    {
        if (!Application.isEditor)
        {
            if (Application.internetReachability != NetworkReachability.NotReachable)
            {
                SocialHelper social = SocialHelper.Instance;
                if (social && social.signedIn)
                    SetActive(leaderboardButton, true);
                SetActive(shareButtons, true);
            }
            else
            {
                SetActive(shareButtons, false);
                SetActive(leaderboardButton, false);
                Show(statusText, GameLiterals.OfflineStatusText);
            }
        }
        PlaySceneControllerC controller = Controller;
        if (controller && controller.adEdition)
        {
            SetActive(Extra(2), false);
            SetActive(Extra(4), true);
            SetActive(leaderboardButton, false);
            SetActive(Extra(0), false);
            SetActive(Extra(1), false);
        }
        else
        {
            SetActive(Extra(0), false);
            SetActive(Extra(2), false);
            SetActive(Extra(3), false);
            SetActive(Extra(4), false);
        }
    }

    GameObject Extra(int index)
    {
        return extraObjects != null && index < extraObjects.Length ? extraObjects[index] : null;
    }

    public void HideExtraObject()
    {
        SetActive(Extra(0), false);
    }

    // The post's text by device family, at most MaxStatusLength long; empty
    // for a device of neither family.
    public string ShareStatus()
    {
        PlaySceneControllerC controller = Controller;
        SocialHelper social = SocialHelper.Instance;
        string link = social ? social.shareText ?? "" : "";
        string shown = scoreText ? scoreText.Text : Decimal(score);
        string status = "";
        if (DeviceInfo.IsPhone())
        {
            bool adEdition = controller && controller.adEdition;
            status = GameLiterals.ShareMessagePrefix + shown +
                     (adEdition ? GameLiterals.ShareMessageMiddleA : GameLiterals.ShareMessageMiddleA2) + link +
                     GameLiterals.ShareMessageSuffixA;
        }
        else if (DeviceInfo.IsTablet())
        {
            status = GameLiterals.ShareMessagePrefix + shown + GameLiterals.ShareMessageMiddleB + link +
                     GameLiterals.ShareMessageSuffixB;
        }
        return status.Length > MaxStatusLength ? status.Substring(0, MaxStatusLength) : status;
    }

    public void OnTwitterButton()
    {
        if (twitterBusy)
            return;
        twitterBusy = true;
        if (TwitterBinding.IsLoggedIn())
            PostToTwitter();
        else
            TwitterBinding.ShowOauthLoginDialog();
    }

    // Also the sign-in's success: a sign-in this screen did not ask for
    // posts nothing.
    public void PostToTwitter()
    {
        if (!twitterBusy)
            return;
        string status = ShareStatus();
        if (status.Length == 0)
        {
            twitterBusy = false;
            return;
        }
        TwitterBinding.PostStatusUpdate(status);
    }

    public void OnTwitterPosted()
    {
        if (!twitterBusy)
            return;
        twitterBusy = false;
        SundrioBinding.ShowAlertWithTitleMessageAndButtons(GameLiterals.SharedAlertTitle,
                                                          GameLiterals.SharedAlertMessage, alertButtons);
        FlurryBinding.LogEvent(GameLiterals.EventSharedOnTwitter, false);
    }

    public void OnTwitterFailed(string error)
    {
        twitterBusy = false;
    }

    public void OnFacebookButton()
    {
        if (facebookBusy)
            return;
        facebookBusy = true;
        if (FacebookBinding.IsLoggedIn())
            OnFacebookLoggedIn();
        else
            FacebookBinding.Login();
    }

    public void OnFacebookLoggedIn()
    {
        if (!facebookBusy)
            return;
        string status = ShareStatus();
        if (status.Length == 0)
        {
            facebookBusy = false;
            return;
        }
        FacebookBinding.ShowFacebookComposer(status);
    }

    public void OnFacebookComposerCompleted(bool posted)
    {
        if (!facebookBusy)
            return;
        facebookBusy = false;
        if (posted)
            FlurryBinding.LogEvent(GameLiterals.EventSharedOnFacebook, false);
    }

    public void OnFacebookFailed(string error)
    {
        facebookBusy = false;
    }

    public void OnLeaderboardButton()
    {
        SocialHelper social = SocialHelper.Instance;
        if (social)
            social.ShowLeaderboard(GameLiterals.SelectorResultsLeaderboard);
        FlurryBinding.LogEvent(GameLiterals.EventLeaderboardFromResults, false);
    }

    public void OnReplayButton()
    {
        Show(statusText, GameLiterals.LeavingStatusText);
        if (Controller)
            Controller.Replay();
    }

    public void OnMenuButton()
    {
        Show(statusText, GameLiterals.LeavingStatusText);
        if (Controller)
            Controller.BackToSelection();
    }

    // Back in the application: a share cut short by leaving it may start
    // again, and the buttons follow the connection as it is now.
    public void OnApplicationPause(bool paused)
    {
        if (paused)
            return;
        twitterBusy = false;
        facebookBusy = false;
        UpdateShareButtons();
    }
}
