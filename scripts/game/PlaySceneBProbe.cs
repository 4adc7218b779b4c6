using System.Globalization;
using OrvexEngine;

// Content helper of the second set's play scene, not part of the game's
// flow: it writes in the log what the scene's behaviours do, one line per
// change it sees in their state after their own updates: the targets'
// rises, hits, scores and sinks, the splats, the speech parts, the voice
// player's lines, the boss's visits with their stage and lane, the
// crosser's flights, the guest's visit and dialogue, the bonus target, the
// basket, the catcher's charges, catch and chain (release, blast, flash,
// points), the score, the results with the stored best score and the
// share on Twitter. Lines start with SceneProbePrefixB.
public class PlaySceneBProbe : MonoBehaviour
{
    public PopUpTargetB[] targets = new PopUpTargetB[0];
    public TargetSpeechB[] speechParts = new TargetSpeechB[0];
    public SplatB[] splats = new SplatB[0];
    public VoicePlayerB voice;
    public BossCharacterB boss;
    public FlyingCrosserB crosser;
    public GuestCharacterB guest;
    public BonusTargetB bonusTarget;
    public MainBasketB basket;
    public BonusCatcherB catcher;
    public ScreenFlashB flash;
    public ResultsScreenB results;

    int[] targetStates = new int[0];
    string[] targetScores = new string[0];
    bool[] speaking = new bool[0];
    int[] splatShowings = new int[0];
    AudioClip voiceLine;
    int bossState = BossCharacterCore.Away;
    AudioClip bossClip;
    bool crosserFlying;
    bool guestPresent;
    AudioClip guestLine;
    bool guestDialogueDone;
    bool guestSpotOpened;
    bool bonusActive;
    bool basketEntered;
    int charge;
    bool catchMode;
    int caughtInMode = -1;
    bool releaseSeen;
    int specialCount;
    int fadeState;
    string catchScore = "";
    int score;
    bool resultsShown;
    bool twitterBusy;
    bool twitterPosting;

    static void Say(string line)
    {
        Debug.Log(GameLiterals.SceneProbePrefixB + line);
    }

    static void Say(string format, object a, object b = null, object c = null)
    {
        Say(string.Format(CultureInfo.InvariantCulture, format, a, b, c));
    }

    static string NameOf(Object thing)
    {
        return thing ? thing.name : GameLiterals.ProbeNoClipB;
    }

    public void Start()
    {
        targetStates = new int[targets.Length];
        targetScores = new string[targets.Length];
        for (int i = 0; i < targets.Length; ++i)
        {
            targetStates[i] = PopUpTargetCore.Hidden;
            targetScores[i] = "";
        }
        speaking = new bool[speechParts.Length];
        splatShowings = new int[splats.Length];
    }

    public void LateUpdate()
    {
        WatchTargets();
        WatchVoice();
        WatchBoss();
        WatchCrosser();
        WatchGuest();
        WatchBonusTarget();
        WatchCatcher();
        WatchRound();
    }

    void WatchTargets()
    {
        for (int i = 0; i < targets.Length; ++i)
        {
            PopUpTargetB target = targets[i];
            if (!target)
                continue;
            if (target.state != targetStates[i])
            {
                int was = targetStates[i];
                targetStates[i] = target.state;
                // A hit may move on past its reaction's first state within
                // the frame it came in.
                bool hit = was == PopUpTargetCore.Exposed && target.state >= PopUpTargetCore.Reacting &&
                           target.state <= PopUpTargetCore.SecondStage;
                if (hit)
                    Say(GameLiterals.ProbeTargetHitB, target.name, NameOf(target.hitter), target.reaction);
                else if (target.state == PopUpTargetCore.Rising)
                    Say(GameLiterals.ProbeTargetRisesB, target.name, target.spotIndex, target.reaction);
                else if (target.state == PopUpTargetCore.Exposed)
                    Say(GameLiterals.ProbeTargetStandsB, target.name);
                else if (target.state == PopUpTargetCore.Sinking)
                    Say(GameLiterals.ProbeTargetSinksB, target.name);
                else if (target.state == PopUpTargetCore.Hidden)
                    Say(GameLiterals.ProbeTargetHiddenB, target.name);
            }
            string shown = target.scoreText ? target.scoreText.Text : "";
            if (shown != targetScores[i])
            {
                targetScores[i] = shown;
                if (shown.Length > 0)
                    Say(GameLiterals.ProbeTargetScoresB, target.name, shown);
            }
        }
        int newlyShown = 0;
        for (int i = 0; i < splats.Length; ++i)
        {
            if (splats[i] && splats[i].showing != splatShowings[i])
            {
                splatShowings[i] = splats[i].showing;
                newlyShown += 1;
            }
        }
        if (newlyShown > 0)
            Say(GameLiterals.ProbeSplatsShownB, newlyShown);
        for (int i = 0; i < speechParts.Length; ++i)
        {
            TargetSpeechB part = speechParts[i];
            if (part && part.speaking != speaking[i])
            {
                speaking[i] = part.speaking;
                if (part.speaking)
                    Say(GameLiterals.ProbeSpeechB, NameOf(part.owner), NameOf(part.currentClip));
            }
        }
    }

    void WatchVoice()
    {
        if (!voice || voice.currentLine == voiceLine)
            return;
        voiceLine = voice.currentLine;
        if (voiceLine && voice.talking)
            Say(GameLiterals.ProbeVoiceLineB, voiceLine.name);
    }

    int VoiceSetOfBoss()
    {
        string[][] sets = { boss.voiceSet1, boss.voiceSet2, boss.voiceSet3, boss.voiceSet4, boss.voiceSet5, boss.voiceSet6 };
        for (int i = 0; i < sets.Length; ++i)
        {
            if (ReferenceEquals(boss.voiceLines, sets[i]))
                return i + 1;
        }
        return 0;
    }

    void WatchBoss()
    {
        if (!boss)
            return;
        // The entrance draws the pose and plays the entrance sound; the state
        // stays away until the arrival.
        if (boss.state == BossCharacterCore.Away && boss.currentClip && boss.currentClip != bossClip)
            Say(GameLiterals.ProbeBossEntersB, boss.stage, boss.pose);
        bossClip = boss.currentClip;
        if (boss.state == bossState)
            return;
        int was = bossState;
        bossState = boss.state;
        int lane = boss.pose == 0 ? 2 : 1;
        if (bossState == BossCharacterCore.Arrived)
            Say(GameLiterals.ProbeBossArrivesB, boss.stage, boss.pose, lane);
        else if (bossState == BossCharacterCore.Talking)
            Say(GameLiterals.ProbeBossTalksB, VoiceSetOfBoss());
        else if (bossState == BossCharacterCore.Leaving)
            Say(GameLiterals.ProbeBossLeavesB);
        else if (bossState == BossCharacterCore.Away && was == BossCharacterCore.Leaving)
            Say(GameLiterals.ProbeBossGoneB, boss.stage, boss.pose, lane);
    }

    void WatchCrosser()
    {
        if (!crosser || crosser.flying == crosserFlying)
            return;
        crosserFlying = crosser.flying;
        if (crosserFlying)
            Say(GameLiterals.ProbeCrosserFliesB, crosser.transform.position.x, crosser.direction);
        else
            Say(GameLiterals.ProbeCrosserHomeB);
    }

    void WatchGuest()
    {
        if (!guest)
            return;
        if (guest.present != guestPresent)
        {
            guestPresent = guest.present;
            if (guestPresent)
                Say(GameLiterals.ProbeGuestArrivesB, guest.firstSpot, guest.secondSpot);
            else
                Say(GameLiterals.ProbeGuestLeavesB);
        }
        AudioSource source = guest.audio;
        AudioClip line = source && source.isPlaying ? source.clip : null;
        if (line != guestLine)
        {
            guestLine = line;
            if (line)
                Say(GameLiterals.ProbeGuestSaysB, line.name);
        }
        if (guest.dialogueDone != guestDialogueDone)
        {
            guestDialogueDone = guest.dialogueDone;
            if (guestDialogueDone)
                Say(GameLiterals.ProbeGuestDialogueDoneB);
        }
        if (guest.secondSpotOpened != guestSpotOpened)
        {
            guestSpotOpened = guest.secondSpotOpened;
            if (guestSpotOpened)
                Say(GameLiterals.ProbeGuestOpensB, guest.secondSpot);
        }
    }

    void WatchBonusTarget()
    {
        if (bonusTarget && bonusTarget.active != bonusActive)
        {
            bonusActive = bonusTarget.active;
            if (bonusActive)
                Say(GameLiterals.ProbeBonusOpensB, bonusTarget.spotIndex);
            else
                Say(GameLiterals.ProbeBonusClosesB);
        }
        if (basket && basket.entered != basketEntered)
        {
            basketEntered = basket.entered;
            if (basketEntered)
                Say(GameLiterals.ProbeBasketEntersB);
        }
    }

    void WatchCatcher()
    {
        if (!catcher)
            return;
        if (catcher.charge != charge)
        {
            charge = catcher.charge;
            if (charge > 0)
                Say(GameLiterals.ProbeChargeB, charge);
        }
        if (catcher.catchMode != catchMode)
        {
            catchMode = catcher.catchMode;
            Say(catchMode ? GameLiterals.ProbeCatchModeOpensB : GameLiterals.ProbeCatchModeClosesB);
        }
        if (catcher.caughtInMode != caughtInMode)
        {
            caughtInMode = catcher.caughtInMode;
            releaseSeen = false;
            Say(GameLiterals.ProbeCatchB, NameOf(catcher.caughtObject));
        }
        // The release sends the caught object home, which switches it off.
        GameObject caught = catcher.caughtObject;
        if (caught && !releaseSeen && caughtInMode >= 0 && !caught.active)
        {
            releaseSeen = true;
            Say(GameLiterals.ProbeReleaseB, caught.name);
        }
        PlaySceneControllerB controller = PlaySceneControllerB.instance;
        if (controller && controller.specialCount != specialCount)
        {
            specialCount = controller.specialCount;
            if (specialCount > 0)
                Say(GameLiterals.ProbeBlastB, specialCount);
        }
        if (flash && flash.fadeState != fadeState)
        {
            int was = fadeState;
            fadeState = flash.fadeState;
            if (fadeState == FadeOverlayCore.FadingIn)
                Say(GameLiterals.ProbeFlashInB);
            else if (fadeState == FadeOverlayCore.FadingOut)
                Say(GameLiterals.ProbeFlashOutB);
            else if (was == FadeOverlayCore.FadingOut)
                Say(GameLiterals.ProbeFlashClearB);
        }
        string shown = catcher.scoreText ? catcher.scoreText.Text : "";
        if (shown != catchScore)
        {
            catchScore = shown;
            if (shown.Length > 0)
                Say(GameLiterals.ProbeCatchScoresB, shown);
        }
    }

    void WatchRound()
    {
        PlaySceneControllerB controller = PlaySceneControllerB.instance;
        if (controller && controller.score != score)
        {
            score = controller.score;
            Say(GameLiterals.ProbeScoreB, score);
        }
        if (!results)
            return;
        if (results.resultsShown != resultsShown)
        {
            resultsShown = results.resultsShown;
            if (resultsShown)
                Say(GameLiterals.ProbeResultsB, results.score,
                    PlayerPrefs.GetInt(GameLiterals.SecondSetBestScorePreference));
        }
        if (results.twitterPosting != twitterPosting)
        {
            twitterPosting = results.twitterPosting;
            Say(twitterPosting ? GameLiterals.ProbeTweetPostingB : GameLiterals.ProbeTweetAnsweredB);
        }
        if (results.twitterBusy != twitterBusy)
        {
            twitterBusy = results.twitterBusy;
            if (twitterBusy && !twitterPosting)
                Say(GameLiterals.ProbeTweetSignInB);
        }
    }

    // The shared alert, seen by its answer (the player's button).
    public void OnEnable()
    {
        SundrioManager.alertViewClickedButtonEvent += OnAlertButton;
    }

    public void OnDisable()
    {
        SundrioManager.alertViewClickedButtonEvent -= OnAlertButton;
    }

    public void OnAlertButton(string button)
    {
        Say(GameLiterals.ProbeAlertB, button);
    }
}
