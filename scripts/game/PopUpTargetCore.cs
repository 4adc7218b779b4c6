using System;
using System.Collections;
using OrvexEngine;

// The character a swiping set's player throws at: it hides at one of several
// spots, rises, stays hittable for five real seconds and sinks again, to rise
// once more fifteen seconds after it has sunk. A projectile that enters its
// trigger while it stands sticks to it at a catch point set by the
// projectile's tag, and one of two reactions, drawn when it rose, follows: in
// the first it acts out the hit and the projectile bursts into its broken
// prop; in the second its sidekick slides in and, with the voice on, has the
// last word. Both end in points, a floating score and the sink.
//
// Each set's target derives from this and names its set, its commentator's
// line and its score; the second set's sinks in local space.
public abstract class PopUpTargetCore : MonoBehaviour
{
    // Life-cycle states (4 is not used).
    public const int Hidden = 1;
    public const int Rising = 2;
    public const int Exposed = 3;
    public const int Reacting = 5;
    public const int AwaitingSecondStage = 6;
    public const int SecondStage = 7;
    public const int Sinking = 8;

    // The reactions.
    public const int ActsOutHit = 0;
    public const int CallsSidekick = 1;

    // The catch point's world rotation about z by projectile kind; NaN keeps it.
    static readonly float[] s_CatchRotationOfKind = { 0f, 90f, float.NaN, float.NaN, 90f, -60f, 90f, float.NaN, float.NaN };
    // The body colour's index by projectile kind.
    static readonly int[] s_ColourOfKind = { 0, 1, 3, 4, 5, 2, 1, 5, 6 };

    public AnimatedSpriteBase rightSprite;
    public AnimatedSpriteBase leftSprite;
    public Animation activeAnimation;
    public Animation rightAnimation;
    public Animation leftAnimation;
    public GameObject rightHitEffect;
    public GameObject leftHitEffect;
    public GameObject hitter;
    public SidekickCore sidekick;
    public int[] spotCountPerLevel = new int[0];
    public Vector3[] hiddenPositions = new Vector3[0];
    public Vector3[] shownPositions = new Vector3[0];
    public Transform breakPoint;
    public Transform catchPoint;
    public AudioClip hitSound;
    public AudioClip secondHitSound;
    public AudioClip sidekickSound;
    public ParticleEmitter dustEmitter;
    public ParticleEmitter splashEmitterA;
    public ParticleEmitter splashEmitterB;
    public SplatCore[] splats = new SplatCore[0];
    // By projectile kind.
    public GameObject[] brokenProps = new GameObject[CommentatorCore.KindCount];
    public SpriteText scoreText;
    public GameObject scoreTextObject;
    public Color[] kindColours = new Color[7];
    public Material bodyMaterial;
    public int state;
    public int levelBonus;
    public int spotIndex;
    // By projectile kind.
    public Vector3[] catchOffsets = new Vector3[CommentatorCore.KindCount];
    public bool stopped;
    public int reaction;
    public bool onLeftSide;

    // Said once: the hiding spots are local to a parent that is not at the origin.
    public bool offsetParentWarned;

    public abstract PlaySet Set { get; }

    // The splat class of the set, as the scene holds them.
    protected abstract Type SplatType { get; }

    // The commentator's line after the first reaction's hit.
    protected abstract void AskAfterHitLine();

    protected abstract void AddScore(int points);

    // Whether the sink tweens take the hiding spots as local positions.
    protected virtual bool SinksInLocalSpace
    {
        get { return false; }
    }

    protected PlaySceneCore Controller
    {
        get { return Set.controller; }
    }

    public void Start()
    {
        OrvexEngine.Object[] found = FindObjectsOfType(SplatType);
        SplatCore[] ofSet = new SplatCore[found.Length];
        for (int i = 0; i < found.Length; ++i)
            ofSet[i] = found[i] as SplatCore;
        splats = ofSet;
        Prop_MaterialManager materials = Prop_MaterialManager.Instance;
        if (materials)
            bodyMaterial = materials.GetMaterial(GameLiterals.TargetBodyMaterialKey);
        ResetState();
    }

    public void ResetState()
    {
        SetSpeeds(rightAnimation, GameLiterals.RightHitClip, GameLiterals.RightSecondClip, GameLiterals.RightRetreatClip);
        SetSpeeds(leftAnimation, GameLiterals.LeftHitClip, GameLiterals.LeftSecondClip, GameLiterals.LeftRetreatClip);
        scoreText.Text = "";
        stopped = false;
        state = Hidden;
    }

    static void SetSpeeds(Animation clips, string hit, string second, string retreat)
    {
        clips[hit].speed = 1f;
        clips[second].speed = 2.5f;
        clips[retreat].speed = 3f;
    }

    // The play start brings the first appearance; nothing else would.
    public void OnPlayStart()
    {
        Spawn();
    }

    public void OnRoundOver()
    {
        Stop();
    }

    // A new appearance, only from hiding: a second start (the play start
    // over a pending respawn) would move a target that is already out.
    public void Spawn()
    {
        if (state != Hidden)
            return;
        reaction = OrvexEngine.Random.Range(1, 101) > 75 ? ActsOutHit : CallsSidekick;
        AppearAt(OrvexEngine.Random.Range(0, spotCountPerLevel[Controller.level]));
    }

    public void AppearAt(int spot)
    {
        spotIndex = spot;
        transform.position = hiddenPositions[spot];
        if (SinksInLocalSpace)
            WarnOfOffsetParent();
        activeAnimation = transform.position.x > 0f ? rightAnimation : leftAnimation;
        state = Rising;
        Rise();
    }

    // The rise takes the hiding spots as world positions, the local sinks as
    // positions in the parent's space: under a parent away from the origin
    // the target sinks elsewhere. The scene data may rely on that, so it is
    // kept and said once.
    void WarnOfOffsetParent()
    {
        Transform parent = transform.parent;
        if (offsetParentWarned || !parent)
            return;
        if (parent.position == Vector3.zero && parent.rotation == Quaternion.identity && parent.lossyScale == Vector3.one)
            return;
        offsetParentWarned = true;
        Debug.LogWarning(string.Format(GameLiterals.TargetOffsetParentWarning, name, parent.name));
    }

    public void Rise()
    {
        Tween.MoveTo(gameObject, Tween.Hash(GameLiterals.TweenPosition, shownPositions[spotIndex],
                                            GameLiterals.TweenDuration, RealTime.TweenSeconds(1f),
                                            GameLiterals.TweenEasing, Tween.EaseKind.QuadOut,
                                            GameLiterals.TweenCompletionMethod, GameLiterals.RiseCompleteMethod));
    }

    public void OnRisen()
    {
        state = Exposed;
        StartCoroutine(ExposedTimer(RealTime.WaitSeconds(5f)));
    }

    void SinkToSpot()
    {
        Tween.MoveTo(gameObject, Tween.Hash(GameLiterals.TweenPosition, hiddenPositions[spotIndex],
                                            GameLiterals.TweenDuration, RealTime.TweenSeconds(1f),
                                            GameLiterals.TweenEasing, Tween.EaseKind.QuadIn,
                                            GameLiterals.TweenIsLocal, SinksInLocalSpace,
                                            GameLiterals.TweenCompletionMethod, GameLiterals.SinkCompleteMethod));
    }

    // Only a thrown object of the set counts: anything else entering the
    // trigger would leave the target waiting for a score that never comes.
    public void OnTriggerEnter(Collider other)
    {
        if (state != Exposed || !other)
            return;
        ProjectileCore thrown = other.gameObject.GetComponent<ProjectileCore>();
        if (!thrown || thrown.Set != Set)
            return;
        if (transform.position.x > 0f)
        {
            activeAnimation = rightAnimation;
            onLeftSide = false;
        }
        else
        {
            activeAnimation = leftAnimation;
            onLeftSide = true;
        }
        hitter = other.gameObject;
        int kind = GameLiterals.KindOfTag(hitter.tag);
        if (kind >= 0)
        {
            catchPoint.position += catchOffsets[kind];
            float turn = s_CatchRotationOfKind[kind];
            if (!float.IsNaN(turn))
                catchPoint.eulerAngles = new Vector3(0f, 0f, turn);
        }
        if (reaction == ActsOutHit)
        {
            hitter.SendMessage(GameLiterals.StickMessage1, catchPoint);
            ReactToHit();
        }
        else
        {
            hitter.SendMessage(GameLiterals.StickMessage2, catchPoint);
            StartCoroutine(CallSidekick());
        }
        catchPoint.localPosition = Vector3.zero;
        catchPoint.eulerAngles = Vector3.zero;
    }

    void ReactToHit()
    {
        if (onLeftSide)
        {
            leftHitEffect.active = true;
            activeAnimation.Play(GameLiterals.LeftHitClip);
        }
        else
        {
            rightHitEffect.active = true;
            activeAnimation.Play(GameLiterals.RightHitClip);
        }
        if (Controller.soundOn)
            audio.PlayOneShot(hitSound);
        state = Reacting;
    }

    IEnumerator CallSidekick()
    {
        return PlayRoutine.AfterFirst(SlideSidekickIn, 0f, Set.RaiseSidekickCalled);
    }

    void SlideSidekickIn()
    {
        Transform slider = sidekick.Face.transform;
        Vector3 from, to;
        if (onLeftSide)
        {
            slider.localEulerAngles = Vector3.zero;
            from = sidekick.LeftStart;
            to = sidekick.LeftStop;
        }
        else
        {
            slider.localEulerAngles = new Vector3(0f, 180f, 0f);
            from = sidekick.RightStart;
            to = sidekick.RightStop;
        }
        slider.localPosition = from;
        LocalPositionAnimation.Do(slider.gameObject, LumoAnimation.ANIM_MODE.To, from, to, LumoAnimation.ExponentialIn,
                                  RealTime.TweenSeconds(1f), 0f, null, OnSidekickArrived);
        if (Controller.soundOn)
            audio.PlayOneShot(sidekickSound);
        state = Reacting;
    }

    public void Update()
    {
        if (state == Reacting)
        {
            if (reaction == CallsSidekick)
            {
                state = AwaitingSecondStage;
            }
            else if (reaction == ActsOutHit && !activeAnimation.isPlaying)
            {
                AskAfterHitLine();
                state = AwaitingSecondStage;
            }
        }
        else if (state == Sinking && reaction == ActsOutHit && !activeAnimation.isPlaying)
        {
            rightSprite.PlayAnim(0);
            leftSprite.PlayAnim(0);
            rightHitEffect.active = false;
            leftHitEffect.active = false;
            SinkToSpot();
            state = Hidden;
        }
    }

    public void OnSidekickArrived(LumoAnimation slide)
    {
        ContinueAfterHit();
    }

    // The second stage of either reaction. It waits for the first to be
    // over: an event relayed early, or twice, would score a hit twice or
    // leave the first reaction half done.
    public void ContinueAfterHit()
    {
        if (state != AwaitingSecondStage)
            return;
        state = SecondStage;
        if (reaction == ActsOutHit)
        {
            SecondReaction();
        }
        else
        {
            sidekick.Face.PlayAnim(GameLiterals.SidekickReactAnimation);
            ScoreHit();
        }
    }

    void SecondReaction()
    {
        activeAnimation.Play(onLeftSide ? GameLiterals.LeftSecondClip : GameLiterals.RightSecondClip);
        if (Controller.soundOn)
            audio.PlayOneShot(secondHitSound);
        if (DeviceInfo.IsPhone())
            GameCenterBinding.ReportAchievement(GameLiterals.TargetSecondReactionAchievementPhone, 100f);
        else if (DeviceInfo.IsTablet())
            GameCenterBinding.ReportAchievement(GameLiterals.TargetSecondReactionAchievementTablet, 100f);
        StartCoroutine(BurstProjectile());
    }

    // The burst takes the pose the projectile had at the catch point: once
    // it is told it is done it is back home.
    IEnumerator BurstProjectile()
    {
        return PlayRoutine.After(RealTime.WaitSeconds(0.25f), () => {
            Quaternion caught = hitter.transform.rotation;
            hitter.SendMessage(GameLiterals.ProjectileDoneMessage);
            (transform.position.x > 0f ? rightSprite : leftSprite).PlayAnim(1);
            if (Controller.effectsOn)
                dustEmitter.emit = true;
            int kind = GameLiterals.KindOfTag(hitter.tag);
            GameObject prop = kind >= 0 ? brokenProps[kind] : null;
            if (prop)
            {
                prop.transform.position = breakPoint.position;
                prop.transform.rotation = caught;
                prop.GetComponent<BreakingProp>().Break();
            }
            Score(hitter.GetComponent<ProjectileCore>());
        });
    }

    void ScoreHit()
    {
        hitter.SendMessage(GameLiterals.ProjectileDoneMessage);
        if (Controller.vibrationOn)
            Handheld.Vibrate();
        ProjectileCore p = hitter.GetComponent<ProjectileCore>();
        if (Controller.effectsOn)
        {
            int kind = p.kind;
            if (bodyMaterial && kind >= 0 && kind < s_ColourOfKind.Length)
                bodyMaterial.SetColor(GameLiterals.BodyColourProperty, kindColours[s_ColourOfKind[kind]]);
            splashEmitterA.emit = true;
            splashEmitterB.emit = true;
            StartCoroutine(SplatAll(RealTime.WaitSeconds(0.07f), p));
        }
        Score(p);
    }

    void Score(ProjectileCore p)
    {
        int level = Controller.level;
        levelBonus = 100 * level;
        int points = p.points[level] + levelBonus;
        AddScore(points);
        ShowScore(points);
        StartCoroutine(FinishAfter(RealTime.WaitSeconds(0.75f)));
    }

    IEnumerator SplatAll(float gameSeconds, ProjectileCore p)
    {
        return PlayRoutine.After(gameSeconds, () => {
            foreach (SplatCore splat in splats)
                splat.Show(p);
        });
    }

    public void ShowScore(int points)
    {
        scoreText.Text = points.ToString();
        Tween.MoveFrom(scoreTextObject, Tween.Hash(GameLiterals.TweenY, 0f,
                                                   GameLiterals.TweenDuration, RealTime.TweenSeconds(1.5f),
                                                   GameLiterals.TweenIsLocal, true,
                                                   GameLiterals.TweenCompletionMethod, GameLiterals.ScoreShownMethod,
                                                   GameLiterals.TweenCompletionTarget, gameObject));
    }

    public void OnScoreShown()
    {
        scoreText.Text = "";
        Controller.NotifyOnce();
    }

    IEnumerator FinishAfter(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => {
            if (reaction == ActsOutHit)
            {
                dustEmitter.emit = false;
                activeAnimation.Play(onLeftSide ? GameLiterals.LeftRetreatClip : GameLiterals.RightRetreatClip);
                state = Sinking;
            }
            else if (reaction == CallsSidekick)
            {
                state = Sinking;
                splashEmitterA.emit = false;
                splashEmitterB.emit = false;
                if (Controller.voiceOn)
                    sidekick.Speak(onLeftSide);
                else
                    Sink();
            }
        });
    }

    public void Sink()
    {
        sidekick.Face.PlayAnim(GameLiterals.SidekickReactAnimation);
        SinkToSpot();
        state = Hidden;
    }

    // Back in hiding, whichever way it sank (a target that sank unhit after
    // calling its sidekick would otherwise never be hidden again).
    public void OnSunk()
    {
        state = Hidden;
        if (reaction == CallsSidekick)
        {
            sidekick.Face.transform.localPosition = sidekick.LeftStart;
            sidekick.Face.PlayAnim(GameLiterals.SidekickIdleAnimation);
        }
        StartCoroutine(RespawnTimer());
    }

    public void Stop()
    {
        stopped = true;
    }

    IEnumerator ExposedTimer(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => state == Exposed, () => {
            state = Sinking;
            SinkToSpot();
        });
    }

    IEnumerator RespawnTimer()
    {
        return PlayRoutine.After(RealTime.WaitSeconds(15f), () => !stopped, Spawn);
    }
}
