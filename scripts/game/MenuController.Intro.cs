using System.Collections;
using OrvexEngine;

// How the menu opens, and what runs on the main menu. A cold start plays the
// intro (the curtain fades, the intro character may speak, the intro object
// and the menu pieces slide in, and after a hold a panel comes in); a return
// from a play scene (the return-to-selection flag 1) fades the curtain
// quickly and brings in the main panel. On the main menu the attract cycle
// nudges the attract targets one after the other, and in the ad edition the
// idle prompt lets a character speak every 15 seconds.
//
// A duration meant in real seconds is that many × the time scale when the
// step is taken (RealTime); the menu runs at the scale the last scene left.
public partial class MenuController
{
    const int StartLayout = 0;
    const int IntroEndLayout = 1;

    // The intro goes on this long after the intro character was told to
    // speak, if the line's end never reaches it.
    const float IntroLineTimeout = 10f;

    // Set while the intro waits for its slide, so that the slide runs once
    // per intro: a late or repeated end of a line, or one outside the intro,
    // moves nothing.
    bool introAwaitingSlide;

    void Init()
    {
        Instance = this;
        AudioListener.volume = 1f;
        newsImageLoaded = false;
        newsShown = false;
        LoadSettings();
        Place(introObject, introAnchors[StartLayout]);
        PlacePieces(StartLayout);
        attractArmed = false;
        attractIndex = 0;
        introAwaitingSlide = false;
        if (PlayerPrefs.GetInt(GameLiterals.ReturnToSelectionPreference) == 1)
        {
            returnMarker.transform.position = new Vector3(-1.4f, 0f, 0f);
            Tween.FadeTo(curtain, Tween.Hash(GameLiterals.TweenAlpha, 0f, GameLiterals.TweenDuration, 0.1f,
                                             GameLiterals.TweenIgnoreTimeScale, true,
                                             GameLiterals.TweenCompletionMethod, GameLiterals.ReturnFadeDoneMethod,
                                             GameLiterals.TweenCompletionTarget, gameObject));
            return;
        }
        StartCoroutine(IntroHoldRoutine(RealTime.WaitSeconds(2f)));
        Tween.FadeTo(curtain, 0f, RealTime.TweenSeconds(1.5f));
    }

    public void Update()
    {
        if (!attractArmed)
            return;
        attractElapsed = (Time.time - attractArmTime) / 2f;
        if (attractElapsed < attractDelay)
            return;
        attractArmed = false;
        if (attractIndex >= attractTargets.Length)
            attractIndex = 0;
        attractTargets[attractIndex].SendMessage(GameLiterals.AttractMessage, attractArgument,
                                                 SendMessageOptions.DontRequireReceiver);
        attractIndex += 1;
        ArmAttract(RealTime.WaitSeconds(2.5f));
    }

    // A delay d fires after 2 d seconds of game time.
    public void ArmAttract(float delay)
    {
        attractDelay = delay;
        attractArmTime = Time.time;
        attractArmed = true;
    }

    // ---- the return path ----

    public void OnReturnFadeDone()
    {
        curtain.SetActiveRecursively(false);
        PlacePieces(MainMenuLayout);
        StartCoroutine(MenuEnterRoutine(RealTime.WaitSeconds(0.05f)));
        PlayerPrefs.SetInt(GameLiterals.ReturnToSelectionPreference, 0);
    }

    IEnumerator MenuEnterRoutine(float seconds)
    {
        return PlayRoutine.After(seconds, () => StartCoroutine(MenuShowRoutine(0.1f)));
    }

    IEnumerator MenuShowRoutine(float seconds)
    {
        return PlayRoutine.After(seconds, ShowMainMenu);
    }

    void ShowMainMenu()
    {
        panelManager.BringInImmediate(GameLiterals.MainPanel);
        ArmAttract(0.5f);
        if (!adEdition)
            CheckGameCenter();
    }

    // ---- the intro ----

    IEnumerator IntroHoldRoutine(float seconds)
    {
        return PlayRoutine.After(seconds, IntroStep2);
    }

    void IntroStep2()
    {
        curtain.SetActiveRecursively(false);
        if (!adEdition)
            CheckGameCenter();
        StartCoroutine(IntroVoiceRoutine(RealTime.WaitSeconds(0.25f)));
    }

    // With voices on the intro character speaks and its talking script
    // slides the intro in when the line has ended; should that never come,
    // the intro goes on by itself.
    IEnumerator IntroVoiceRoutine(float seconds)
    {
        return PlayRoutine.After(seconds, IntroVoice);
    }

    void IntroVoice()
    {
        introAwaitingSlide = true;
        if (voiceToggle.CurrentState != 1)
        {
            IntroSlideIn();
            return;
        }
        introCharacter.SendMessage(GameLiterals.VoiceMessage, SendMessageOptions.DontRequireReceiver);
        StartCoroutine(IntroLineTimeoutRoutine(RealTime.WaitSeconds(IntroLineTimeout)));
    }

    IEnumerator IntroLineTimeoutRoutine(float seconds)
    {
        return PlayRoutine.After(seconds, () => introAwaitingSlide, () => {
            Debug.LogWarning(GameLiterals.IntroLineTimeoutWarning);
            IntroSlideIn();
        });
    }

    public void IntroSlideIn()
    {
        if (!introAwaitingSlide)
            return;
        introAwaitingSlide = false;
        Tween.MoveTo(introObject, Tween.Hash(GameLiterals.TweenPosition, introAnchors[IntroEndLayout],
                                             GameLiterals.TweenDuration, RealTime.TweenSeconds(0.5f),
                                             GameLiterals.TweenEasing, GameLiterals.IntroSlideEasing,
                                             GameLiterals.TweenCompletionMethod, GameLiterals.IntroPiecesInMethod,
                                             GameLiterals.TweenCompletionTarget, gameObject));
    }

    public void IntroPiecesIn()
    {
        audio.PlayOneShot(introClip1);
        float duration = RealTime.TweenSeconds(0.5f);
        Tween.MoveTo(menuPieceA, Tween.Hash(GameLiterals.TweenPosition, menuPieceAnchorsA[IntroEndLayout],
                                            GameLiterals.TweenDuration, duration,
                                            GameLiterals.TweenEasing, GameLiterals.MenuEasing));
        Tween.MoveTo(menuPieceB, Tween.Hash(GameLiterals.TweenPosition, menuPieceAnchorsB[IntroEndLayout],
                                            GameLiterals.TweenDuration, duration,
                                            GameLiterals.TweenEasing, GameLiterals.MenuEasing,
                                            GameLiterals.TweenCompletionMethod, GameLiterals.IntroPieceCInMethod,
                                            GameLiterals.TweenCompletionTarget, gameObject));
        Transform anchorA = menuPieceAnchorsA[IntroEndLayout];
        Transform anchorB = menuPieceAnchorsB[IntroEndLayout];
        Tween.RotateTo(menuPieceA, Tween.Hash(GameLiterals.TweenRotation, anchorA, GameLiterals.TweenDuration, duration));
        Tween.RotateTo(menuPieceB, Tween.Hash(GameLiterals.TweenRotation, anchorB, GameLiterals.TweenDuration, duration));
        Tween.ScaleTo(menuPieceA, Tween.Hash(GameLiterals.TweenScale, anchorA, GameLiterals.TweenDuration, duration));
        Tween.ScaleTo(menuPieceB, Tween.Hash(GameLiterals.TweenScale, anchorB, GameLiterals.TweenDuration, duration));
    }

    // The third piece jumps to its place and grows to 1.25 on each axis (a
    // plain number under the scale key would be no scale at all).
    public void IntroPieceCIn()
    {
        audio.PlayOneShot(introClip2);
        menuPieceC.transform.position = menuPieceAnchorsC[IntroEndLayout].position;
        Tween.ScaleTo(menuPieceC, Tween.Hash(GameLiterals.TweenX, 1.25f, GameLiterals.TweenY, 1.25f,
                                             GameLiterals.TweenZ, 1.25f,
                                             GameLiterals.TweenDuration, RealTime.TweenSeconds(0.5f)));
        StartCoroutine(IntroFinishRoutine(RealTime.WaitSeconds(3f)));
    }

    IEnumerator IntroFinishRoutine(float seconds)
    {
        return PlayRoutine.After(seconds, IntroFinish);
    }

    // A first run (the flag absent, or 0 until a first-run choice is made)
    // shows the first-run panel on the sub-panel layout with the attract
    // cycle off; otherwise the main menu.
    void IntroFinish()
    {
        introObject.transform.position = introAnchors[StartLayout].position;
        introCharacter.SendMessage(GameLiterals.MenuCueMessage, SendMessageOptions.DontRequireReceiver);
        introDone = true;
        if (!PlayerPrefs.HasKey(GameLiterals.FirstRunPreference))
        {
            PlayerPrefs.SetInt(GameLiterals.FirstRunPreference, 1);
            PlacePieces(SubPanelLayout);
            panelManager.BringIn(GameLiterals.FirstRunPanel);
        }
        else if (PlayerPrefs.GetInt(GameLiterals.FirstRunPreference) == 0)
        {
            PlacePieces(SubPanelLayout);
            panelManager.BringIn(GameLiterals.FirstRunPanel);
        }
        else
        {
            PlacePieces(MainMenuLayout);
            panelManager.BringIn(GameLiterals.MainPanel);
            ArmAttract(0.5f);
        }
    }

    // ---- the idle prompt (ad edition) ----

    IEnumerator IdleTimerRoutine()
    {
        return PlayRoutine.NextFrame(null, StartIdleTimer);
    }

    void StartIdleTimer()
    {
        idleTimer.Finished += OnIdleTimerFinished;
        idleTimer.SetupTimer(15000f, 1, true);
        idleTimer.StartTimer();
    }

    public void OnIdleTimerFinished(object sender, BriskTimerEventArgs args)
    {
        if (voiceToggle.CurrentState != 1)
            return;
        if (panelManager.CurrentPanel != mainPanelObject.GetComponent(typeof(UIPanelBase)))
            return;
        idleVoiceTarget.SendMessage(GameLiterals.VoiceMessage, SendMessageOptions.DontRequireReceiver);
    }
}
