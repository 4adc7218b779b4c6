using System.Globalization;
using OrvexEngine;

// The probe's watch over the first play scene's sample: a line for each
// change it sees in the guest's visit, the two baskets, the crossers, the
// bonus catcher, the fade overlay and the drifting target; once the results
// panel has shown the round, what it shows and the preferences it wrote;
// and every answer Game Center gives to the game's reports, as the service
// recorded them.
public partial class PlaySceneAProbe
{
    public GuestCharacter guest;
    public BonusBasket bonusBasket;
    public MainBasket mainBasket;
    public FlyingCrosser flyingCrosser;
    public RollingCrosser rollingCrosser;
    public BonusCatcher bonusCatcher;
    public FadeOverlay fadeOverlay;
    public DriftingTarget driftingTarget;
    public ResultsPanel resultsPanel;

    public bool guestSeen;
    public bool dialogueSeen;
    public bool basketOpenSeen;
    public ProjectileCore heldSeen;
    public int mainBasketStateSeen;
    public bool flyingSeen;
    public bool rollingSeen;
    public int chargeSeen;
    public bool catchModeSeen;
    public GameObject caughtSeen;
    public int specialSeen;
    public int fadeSeen;
    public bool driftSeen;
    public bool talkingSeen;
    public bool resultsSeen;

    // The preferences the results panel writes, ints first.
    static readonly string[] s_IntPreferences = { GameLiterals.BestScorePreference, GameLiterals.BestLevelPreference };
    static readonly string[] s_FloatPreferences = {
        GameLiterals.TotalHitsPreference, GameLiterals.TotalSpecialPreference, GameLiterals.TotalBonusSecondsPreference,
        GameLiterals.TotalKind1Preference, GameLiterals.TotalKind2Preference, GameLiterals.TotalKind3Preference,
        GameLiterals.TotalKind4Preference, GameLiterals.TotalKind5Preference, GameLiterals.TotalKind6Preference,
        GameLiterals.TotalKind7Preference,
    };

    public void OnEnable()
    {
        GameCenterManager.reportAchievementDidFinishEvent += OnAchievementReported;
        GameCenterManager.reportAchievementDidFailEvent += OnAchievementRefused;
        GameCenterManager.reportScoreDidFinishEvent += OnScoreReported;
        GameCenterManager.reportScoreDidFailEvent += OnScoreRefused;
    }

    public void OnDisable()
    {
        GameCenterManager.reportAchievementDidFinishEvent -= OnAchievementReported;
        GameCenterManager.reportAchievementDidFailEvent -= OnAchievementRefused;
        GameCenterManager.reportScoreDidFinishEvent -= OnScoreReported;
        GameCenterManager.reportScoreDidFailEvent -= OnScoreRefused;
    }

    void OnAchievementReported(string identifier)
    {
        Say(GameLiterals.SampleAchievementReported, identifier);
    }

    void OnAchievementRefused(string reason)
    {
        Say(GameLiterals.SampleAchievementRefused, reason);
    }

    void OnScoreReported(string leaderboard)
    {
        Say(GameLiterals.SampleScoreReported, leaderboard);
    }

    void OnScoreRefused(string leaderboard)
    {
        Say(GameLiterals.SampleScoreRefused, leaderboard);
    }

    void WatchSample()
    {
        WatchGuest();
        WatchBaskets();
        WatchCrossers();
        WatchCatcher();
        WatchOverlayAndTarget();
        WatchResults();
    }

    void WatchGuest()
    {
        if (!guest)
            return;
        if (guest.present != guestSeen)
        {
            guestSeen = guest.present;
            if (guest.present)
                Say(GameLiterals.SampleGuestArrived, guest.FirstSpot, guest.SecondSpot);
            else
                Say(GameLiterals.SampleGuestLeft);
        }
        if (guest.dialogueDone != dialogueSeen)
        {
            dialogueSeen = guest.dialogueDone;
            if (guest.dialogueDone)
                Say(GameLiterals.SampleGuestDialogueDone, guest.lineIndex);
        }
    }

    void WatchBaskets()
    {
        if (bonusBasket)
        {
            if (bonusBasket.active != basketOpenSeen)
            {
                basketOpenSeen = bonusBasket.active;
                if (bonusBasket.active)
                    Say(GameLiterals.SampleBasketOpened, bonusBasket.spotIndex);
                else
                    Say(GameLiterals.SampleBasketClosed);
            }
            if (bonusBasket.heldProjectile != heldSeen)
            {
                heldSeen = bonusBasket.heldProjectile;
                if (heldSeen)
                    Say(GameLiterals.SampleBasketCaught, bonusBasket.lastTag);
            }
        }
        if (mainBasket && mainBasket.state != mainBasketStateSeen)
        {
            // The first catch is in state 2 for a frame or more, and the
            // hold follows: either is the catch.
            int was = mainBasketStateSeen;
            mainBasketStateSeen = mainBasket.state;
            if (was == MainBasketCore.NotEntered)
                Say(GameLiterals.SampleMainBasketEntered, PlaySceneControllerA.instance.level);
            else if (was == MainBasketCore.Ready)
                Say(GameLiterals.SampleMainBasketCaught, mainBasket.lastTag);
        }
    }

    void WatchCrossers()
    {
        if (flyingCrosser && flyingCrosser.flying != flyingSeen)
        {
            flyingSeen = flyingCrosser.flying;
            SayCrosser(flyingCrosser, flyingCrosser.flying);
        }
        if (rollingCrosser && rollingCrosser.rolling != rollingSeen)
        {
            rollingSeen = rollingCrosser.rolling;
            SayCrosser(rollingCrosser.mover, rollingCrosser.rolling);
        }
    }

    static void SayCrosser(Component crosser, bool away)
    {
        if (away)
            Say(GameLiterals.SampleCrosserOff, crosser.name, Number(crosser.transform.position.x));
        else
            Say(GameLiterals.SampleCrosserHome, crosser.name);
    }

    void WatchCatcher()
    {
        if (!bonusCatcher)
            return;
        if (bonusCatcher.charge != chargeSeen)
        {
            chargeSeen = bonusCatcher.charge;
            if (chargeSeen > 0)
                Say(GameLiterals.SampleCatcherCharge, chargeSeen);
        }
        if (bonusCatcher.catchMode != catchModeSeen)
        {
            catchModeSeen = bonusCatcher.catchMode;
            Say(catchModeSeen ? GameLiterals.SampleCatcherOpened : GameLiterals.SampleCatcherClosed);
        }
        if (bonusCatcher.caughtObject != caughtSeen)
        {
            caughtSeen = bonusCatcher.caughtObject;
            if (caughtSeen)
                Say(GameLiterals.SampleCatcherCaught, caughtSeen.tag);
        }
        int special = PlaySceneControllerA.instance.specialCount;
        if (special != specialSeen)
        {
            specialSeen = special;
            if (special > 0)
                Say(GameLiterals.SampleCatcherFinished, special);
        }
    }

    void WatchOverlayAndTarget()
    {
        if (fadeOverlay && fadeOverlay.fadeState != fadeSeen)
        {
            fadeSeen = fadeOverlay.fadeState;
            if (fadeSeen == FadeOverlayCore.FadingIn)
                Say(GameLiterals.SampleFadeIn);
            else if (fadeSeen == FadeOverlayCore.FadingOut)
                Say(GameLiterals.SampleFadeOut);
            else
                Say(GameLiterals.SampleFadeClear);
        }
        if (!driftingTarget)
            return;
        bool drifting = driftingTarget.transform.position != driftingTarget.homePosition;
        if (drifting != driftSeen)
        {
            driftSeen = drifting;
            if (drifting)
                Say(GameLiterals.SampleDriftStarted, Number(driftingTarget.startPosition.x), Number(driftingTarget.endX));
            else
                Say(GameLiterals.SampleDriftHome);
        }
        if (driftingTarget.talking != talkingSeen)
        {
            talkingSeen = driftingTarget.talking;
            Say(talkingSeen ? GameLiterals.SampleDriftTalks : GameLiterals.SampleDriftQuiet);
        }
    }

    // A frame after the panel's ShowResults, whichever of the two the
    // results message reached first.
    void WatchResults()
    {
        if (!resultsPanel || resultsSeen || !resultsPanel.shown)
            return;
        resultsSeen = true;
        Say(string.Format(CultureInfo.InvariantCulture, GameLiterals.SampleResultsShown, resultsPanel.scoreText.Text,
                          resultsPanel.bestText.Text, resultsPanel.hitsText.Text, resultsPanel.accuracyText.Text,
                          resultsPanel.levelText.Text));
        foreach (string key in s_IntPreferences)
        {
            if (PlayerPrefs.HasKey(key))
                Say(GameLiterals.SamplePreferenceWritten, key, PlayerPrefs.GetInt(key));
        }
        foreach (string key in s_FloatPreferences)
        {
            if (PlayerPrefs.HasKey(key))
                Say(GameLiterals.SamplePreferenceWritten, key, Number(PlayerPrefs.GetFloat(key)));
        }
    }
}
