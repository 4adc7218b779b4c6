using System.Collections;
using OrvexEngine;

// The large character of a swiping set: it enters at one of two poses,
// arrives and blocks a lane of the scene controller, has the commentator say
// the stage's line and then says its own, pauses and leaves, reopening the
// lane. Apart from that it opens a hit window of five real seconds in which
// a thrown projectile that reaches it scores four times its points. Its
// visits and windows are started by messages (Enter, Arrive, OpenHitWindow);
// the timed steps re-check the state they were made for and idle when the
// visit has moved on.
//
// Each set's boss derives from this: the set, the stage that picks its face
// animations and lines, the commentator's lines, the score and what follows
// a visit.
public abstract class BossCharacterCore : MonoBehaviour, IBossVoice
{
    public const int Away = 1;
    public const int Arrived = 3;
    public const int Talking = 4;
    public const int Pausing = 5;
    public const int Leaving = 6;
    public const int Defeated = 100;

    public Animation body;
    public GameObject hitZone;
    public Vector2[] poseAPositions = new Vector2[0];
    public Vector2[] poseBPositions = new Vector2[0];
    public AnimatedSpriteBase faceSprite;
    public string[] enterFaceAnimations = new string[0];
    public string[] talkFaceAnimations = new string[0];
    public string[] voiceLines = new string[0];
    public string[] voiceSet1 = new string[0];
    public string[] voiceSet2 = new string[0];
    public string[] voiceSet3 = new string[0];
    public string[] voiceSet4 = new string[0];
    public string[] voiceSet5 = new string[0];
    public string[] voiceSet6 = new string[0];
    public GameObject marker;
    public GameObject hitWindowMarker;
    public Color[] tagColours = new Color[7];
    public ParticleEmitter hitEmitterA;
    public ParticleEmitter hitEmitterB;
    public AudioClip currentClip;
    public AudioClip hitSound;
    public AudioClip closeSound;
    public GameObject hitListener;
    public SpriteText scoreText;
    public GameObject scoreTextObject;
    public Material bodyMaterial;
    public int state;
    public int pose;
    public bool hitWindowOpen;

    // Counts the windows opened; a time-out made for an earlier one is stale.
    public int windowsOpened;

    public abstract PlaySet Set { get; }

    // The stage that picks the face animations and the bob.
    protected abstract int Stage { get; }

    // The stage on which the hit zone bobs while the boss talks.
    protected abstract int BobStage { get; }

    // The commentator's line for the stage, whose follow-up makes the boss talk.
    protected abstract void AskStageLine();

    // The commentator's line after a hit in the window.
    protected abstract void AskHitLine();

    protected abstract void AddScore(int points);

    // Published as the class's instance and as the set's boss.
    protected abstract void Register();

    protected PlaySceneCore Controller
    {
        get { return Set.controller; }
    }

    public void Start()
    {
        FindMaterial();
        Register();
        // The sounds the boss loads come only with the sound switch on, as
        // stored: the scene controller may read its settings after this start.
        if (PlayerPrefs.GetInt(GameLiterals.SoundPreference) == 1)
        {
            hitSound = Resources.Load(GameLiterals.BossHitSoundPath) as AudioClip;
            closeSound = Resources.Load(GameLiterals.BossCloseSoundPath) as AudioClip;
        }
        SetSpeed(GameLiterals.BossIdleClip, 1f);
        SetSpeed(GameLiterals.BossEnterClipB, 0.5f);
        SetSpeed(GameLiterals.BossLeaveClipB, 1.5f);
        SetSpeed(GameLiterals.BossArriveClipB, 0.5f);
        SetSpeed(GameLiterals.BossEnterClipA, 0.5f);
        SetSpeed(GameLiterals.BossLeaveClipA, 1.5f);
        SetSpeed(GameLiterals.BossArriveClipA, 0.5f);
        SetSpeed(GameLiterals.BossOpenClip, 0.5f);
        SetSpeed(GameLiterals.BossCloseClip, 2f);
        body[GameLiterals.BossOpenClip].layer = 1;
        body[GameLiterals.BossCloseClip].layer = 1;
        scoreText.Text = "";
        OnStarted();
        state = Away;
    }

    // The set's own start-up after the shared one (the voice set).
    protected abstract void OnStarted();

    void SetSpeed(string clip, float speed)
    {
        body[clip].speed = speed;
    }

    public void FindMaterial()
    {
        Prop_MaterialManager materials = Prop_MaterialManager.Instance;
        bodyMaterial = materials ? materials.GetMaterial(GameLiterals.BossBodyMaterialKey) : null;
        if (!bodyMaterial)
        {
            Debug.Log(GameLiterals.MissingBossMaterialMessage);
            bodyMaterial = null;
        }
    }

    public void SelectVoiceSet(int n)
    {
        switch (n)
        {
            case 1: voiceLines = voiceSet1; break;
            case 2: voiceLines = voiceSet2; break;
            case 3: voiceLines = voiceSet3; break;
            case 4: voiceLines = voiceSet4; break;
            case 5: voiceLines = voiceSet5; break;
            case 6: voiceLines = voiceSet6; break;
        }
    }

    static float LengthOf(AudioClip clip)
    {
        return clip ? clip.length : 0f;
    }

    void PlaySound()
    {
        if (Controller.soundOn)
            audio.PlayOneShot(currentClip);
    }

    public void Enter()
    {
        if (state != Away)
            return;
        faceSprite.PlayAnim(enterFaceAnimations[Stage]);
        pose = Random.Range(0, 2);
        Vector2 p;
        if (pose == 0)
        {
            p = poseAPositions[Random.Range(0, poseAPositions.Length)];
            body.Play(GameLiterals.BossEnterClipA);
        }
        else
        {
            p = poseBPositions[Random.Range(0, poseBPositions.Length)];
            body.Play(GameLiterals.BossEnterClipB);
        }
        hitZone.transform.localPosition = new Vector3(p.x, p.y, -0.15f);
        marker.transform.localPosition = new Vector3(p.x, p.y > 12f ? 10.83f : 13.89f, -2.45f);
        currentClip = Resources.Load(GameLiterals.BossEnterSoundPath) as AudioClip;
        PlaySound();
        StartCoroutine(EnterFinished());
    }

    public void Arrive()
    {
        if (pose == 0)
        {
            Controller.CloseLaneTwoB();
            body.Play(GameLiterals.BossArriveClipA);
        }
        else
        {
            Controller.CloseLaneOne();
            body.Play(GameLiterals.BossArriveClipB);
        }
        currentClip = Resources.Load(GameLiterals.BossArriveSoundPath) as AudioClip;
        PlaySound();
        StartCoroutine(ArriveFinished(RealTime.WaitSeconds(body[GameLiterals.BossArriveClipA].length)));
        state = Arrived;
    }

    public void Talk()
    {
        if (state != Arrived)
            return;
        if (Stage == BobStage)
        {
            Tween.MoveBy(hitZone, Tween.Hash(GameLiterals.TweenY, 0.5f,
                                             GameLiterals.TweenDuration, RealTime.TweenSeconds(0.25f),
                                             GameLiterals.TweenLoopType, GameLiterals.BossBobOptionValue));
        }
        currentClip = voiceLines.Length > 0 ? Resources.Load(voiceLines[Random.Range(0, voiceLines.Length)]) as AudioClip
                                            : null;
        if (Controller.voiceOn)
        {
            faceSprite.PlayAnim(talkFaceAnimations[Stage]);
            audio.PlayOneShot(currentClip);
        }
        StartCoroutine(TalkFinished());
        state = Talking;
    }

    public void Leave()
    {
        body.Play(pose == 0 ? GameLiterals.BossLeaveClipA : GameLiterals.BossLeaveClipB);
        currentClip = Resources.Load(GameLiterals.BossLeaveSoundPath) as AudioClip;
        PlaySound();
        StartCoroutine(LeaveFinished(pose));
        state = Leaving;
    }

    // What follows a visit, once the lane is open again.
    protected virtual void AfterVisit()
    {
    }

    public void OpenHitWindow()
    {
        if (hitWindowOpen)
            return;
        currentClip = Resources.Load(GameLiterals.BossOpenSoundPath) as AudioClip;
        PlaySound();
        body.Play(GameLiterals.BossOpenClip);
        StartCoroutine(WindowOpened(RealTime.WaitSeconds(body[GameLiterals.BossOpenClip].length)));
    }

    public void CloseHitWindow()
    {
        if (!hitWindowOpen)
            return;
        hitWindowOpen = false;
        hitWindowMarker.active = false;
        if (Controller.soundOn)
            audio.PlayOneShot(closeSound);
        body.Play(GameLiterals.BossCloseClip);
    }

    // Only a thrown object of the set scores; anything else reaching the hit
    // zone is ignored.
    public void OnHitBy(GameObject thrown)
    {
        if (!hitWindowOpen || !thrown)
            return;
        ProjectileCore p = thrown.GetComponent<ProjectileCore>();
        if (!p)
            return;
        p.Catch();
        int points = p.points[Controller.level] * 4;
        AddScore(points);
        StartCoroutine(Controller.ShowMessage(4));
        if (Controller.effectsOn)
        {
            int kind = GameLiterals.KindOfTag(thrown.tag);
            if (bodyMaterial && kind >= 0 && kind < tagColours.Length)
                bodyMaterial.SetColor(GameLiterals.BodyColourProperty, tagColours[kind]);
            hitListener.SendMessage(GameLiterals.HitFeedbackMessage, 1);
            if (Controller.soundOn)
                audio.PlayOneShot(hitSound);
            if (Controller.vibrationOn)
                Handheld.Vibrate();
            StartCoroutine(HitEffectsOff(RealTime.WaitSeconds(LengthOf(hitSound))));
            hitEmitterA.emit = true;
            hitEmitterB.emit = true;
        }
        ShowScore(points);
        OnScoredHit();
        AskHitLine();
        CloseHitWindow();
        Controller.InsertSpecialProjectile();
    }

    // The set's word on a hit in the window (an achievement in the first).
    protected virtual void OnScoredHit()
    {
    }

    public void ShowScore(int points)
    {
        scoreText.Text = points.ToString();
        Tween.MoveFrom(scoreTextObject, Tween.Hash(GameLiterals.TweenY, -11.38f,
                                                   GameLiterals.TweenDuration, RealTime.TweenSeconds(1.5f),
                                                   GameLiterals.TweenIsLocal, true,
                                                   GameLiterals.TweenCompletionMethod, GameLiterals.ScoreShownMethod,
                                                   GameLiterals.TweenCompletionTarget, gameObject));
    }

    public void OnScoreShown()
    {
        scoreText.Text = "";
    }

    public void SayLine1()
    {
        SayLine(GameLiterals.BossLine1Path);
    }

    public void SayLine2()
    {
        SayLine(GameLiterals.BossLine2Path);
    }

    public void Shake()
    {
        Tween.ShakePosition(marker, new Vector3(0.1f, 0.1f, 0f), RealTime.TweenSeconds(1f));
        SayLine(GameLiterals.BossShakeSoundPath);
    }

    void SayLine(string path)
    {
        if (audio.isPlaying || !Controller.soundOn)
            return;
        currentClip = Resources.Load(path) as AudioClip;
        audio.PlayOneShot(currentClip);
    }

    protected void ReportAchievement(string phone, string tablet)
    {
        if (DeviceInfo.IsPhone())
            GameCenterBinding.ReportAchievement(phone, 100f);
        else if (DeviceInfo.IsTablet())
            GameCenterBinding.ReportAchievement(tablet, 100f);
    }

    IEnumerator EnterFinished()
    {
        return PlayRoutine.After(RealTime.WaitSeconds(LengthOf(currentClip)), () => Controller.shakeArmed = true);
    }

    IEnumerator ArriveFinished(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => state == Arrived, AskStageLine);
    }

    IEnumerator TalkFinished()
    {
        return PlayRoutine.After(RealTime.WaitSeconds(LengthOf(currentClip)), () => state == Talking, () => {
            faceSprite.HaltAnimation();
            StartCoroutine(LeaveAfterPause());
            state = Pausing;
        });
    }

    IEnumerator LeaveAfterPause()
    {
        return PlayRoutine.After(RealTime.WaitSeconds(3f), () => state == Pausing, Leave);
    }

    IEnumerator LeaveFinished(int leftPose)
    {
        AnimationClip clip = body.clip;
        return PlayRoutine.After(RealTime.WaitSeconds(clip ? clip.length : 0f), () => {
            if (leftPose == 0)
                Controller.OpenLaneTwoB();
            else
                Controller.OpenLaneOne();
            Tween.Stop(hitZone);
            AfterVisit();
            state = Away;
        });
    }

    IEnumerator WindowOpened(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => {
            hitWindowMarker.active = true;
            hitWindowOpen = true;
            windowsOpened += 1;
            StartCoroutine(WindowTimeout());
        });
    }

    IEnumerator HitEffectsOff(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => {
            hitEmitterA.emit = false;
            hitEmitterB.emit = false;
        });
    }

    // A window hit and opened again is not closed by the first one's time.
    IEnumerator WindowTimeout()
    {
        int made = windowsOpened;
        return PlayRoutine.After(RealTime.WaitSeconds(5f), () => hitWindowOpen && made == windowsOpened, CloseHitWindow);
    }
}
