using System.Collections;
using OrvexEngine;

// A catcher of a swiping set with a three-step charge meter. A full meter
// lets the next trigger open a catch mode of ten real seconds: the catcher
// opens, shows its catch zone, takes lane 2 (its first flag) and the
// commentator says the mode's line. A projectile caught in that time sticks
// at an offset and angle of its kind; the mode closes, the catch line may
// play, and the catcher releases the projectile, whose round stands still
// three real seconds until the finish: the blast, one more special sequence,
// and the done listener told. The lane opens again once the close clip has
// played.
//
// Each set's catcher derives from this: its set, whether a mode may open,
// whether a release may hold the round, the points of a scored catch, and
// its commentator.
public abstract class BonusCatcherCore : MonoBehaviour
{
    public const int FullCharge = 3;
    // The meter's animations: empty, part charged (1 and 2) and full.
    public const int MeterEmpty = 0;
    public const int MeterFull = 4;

    // The catch point's world rotation about z by projectile kind (NaN keeps
    // it), and whether the kind sticks at its offset (kind 8 sticks without).
    static readonly float[] s_CatchRotationOfKind = { float.NaN, 90f, float.NaN, float.NaN, 90f, -60f, 90f, float.NaN, float.NaN };
    const int KindWithoutOffset = 8;

    public Animation body;
    public GameObject catchZone;
    public AnimatedSpriteBase meterSprite;
    public GameObject doneListener;
    public GameObject caughtObject;
    public Transform catchPoint;
    public AudioClip notReadySound;
    public AudioClip chargeSound;
    public AudioClip catchVoice;
    public AudioClip releaseSound;
    public AudioClip finishSound;
    public AudioClip openSound;
    public AudioClip closeSound;
    public SpriteText scoreText;
    public GameObject scoreTextObject;
    public int charge;
    public bool catchMode;
    // By projectile kind.
    public Vector3[] catchOffsets = new Vector3[CommentatorCore.KindCount];

    // Counts the modes opened: a time-out made for an earlier one is stale.
    public int modesOpened;
    // The mode that has had its catch: one object per opening, since the
    // zone a catch closes can let a second in before it is gone.
    public int caughtInMode = -1;

    public abstract PlaySet Set { get; }

    // Whether a mode may open now; a refused trigger says nothing either.
    protected abstract bool MayOpen();

    // Whether the round stands still for the release; false leaves the
    // projectile to go home without the finish.
    protected abstract bool HoldRoundForRelease();

    // The points of one scored catch, before the count.
    protected abstract int PointsPerCatch();

    protected abstract void AddScore(int points);

    protected abstract void AskModeLine();

    protected PlaySceneCore Controller
    {
        get { return Set.controller; }
    }

    public void Start()
    {
        ResetState();
    }

    public void ResetState()
    {
        scoreText.Text = "";
        body[GameLiterals.BossIdleClip].speed = 4f;
        body[GameLiterals.CatcherOpenClip].speed = 2f;
        body[GameLiterals.CatcherCloseClip].speed = 4f;
        AnimationState release = body[GameLiterals.CatcherReleaseClip];
        release.speed = 4f;
        release.wrapMode = WrapMode.Loop;
        catchZone.active = false;
    }

    void PlayOnce(AudioClip clip)
    {
        if (Controller.soundOn)
            audio.PlayOneShot(clip);
    }

    // Not while a mode is open, and not beyond full.
    public void Charge()
    {
        if (catchMode || charge >= FullCharge)
            return;
        charge += 1;
        PlayOnce(chargeSound);
        meterSprite.PlayAnim(charge == FullCharge ? MeterFull : charge);
    }

    // A trigger with the meter not full only sounds.
    public void OpenCatchMode()
    {
        if (!catchMode && charge == FullCharge && MayOpen())
        {
            Controller.CloseLaneTwoA();
            PlayOnce(openSound);
            charge = 0;
            meterSprite.PlayAnim(MeterEmpty);
            body.Play(GameLiterals.CatcherOpenClip);
            catchZone.active = true;
            catchMode = true;
            modesOpened += 1;
            AskModeLine();
            StartCoroutine(CatchModeTimer(RealTime.WaitSeconds(10f)));
        }
        if (!catchMode && MayOpen())
            PlayOnce(notReadySound);
    }

    public void CloseCatchMode()
    {
        if (!catchMode)
            return;
        PlayOnce(closeSound);
        catchMode = false;
        catchZone.active = false;
        body.Play(GameLiterals.CatcherCloseClip);
        StartCoroutine(ReopenLane(RealTime.WaitSeconds(ClipTime.Of(body, GameLiterals.CatcherCloseClip))));
    }

    // The projectile sticks to the catch point as its kind places it there;
    // the point is put back for the next catch.
    public void Catch(GameObject thrown)
    {
        if (!catchMode || !thrown || caughtInMode == modesOpened)
            return;
        caughtInMode = modesOpened;
        caughtObject = thrown;
        catchZone.active = false;
        int kind = GameLiterals.KindOfTag(thrown.tag);
        if (kind >= 0 && kind != KindWithoutOffset)
        {
            catchPoint.position += catchOffsets[kind];
            float turn = s_CatchRotationOfKind[kind];
            if (!float.IsNaN(turn))
                catchPoint.eulerAngles = new Vector3(0f, 0f, turn);
        }
        thrown.SendMessage(GameLiterals.CatchStickMessage, catchPoint);
        catchPoint.localPosition = Vector3.zero;
        catchPoint.eulerAngles = Vector3.zero;
        Controller.SetSpecialMode(true);
        StartCoroutine(AfterCatch(RealTime.WaitSeconds(0.5f)));
    }

    // The catch line plays whatever the sound switch says.
    public void SayCatchLine()
    {
        if (!Controller.voiceOn)
        {
            StartCoroutine(ReleaseAfter(RealTime.WaitSeconds(1f)));
            return;
        }
        StartCoroutine(ReleaseAfter(RealTime.WaitSeconds(ClipTime.Of(catchVoice))));
        audio.PlayOneShot(catchVoice);
    }

    // A release the round cannot stand still for (it timed out) still sends
    // the projectile home and ends the special mode, so that the round can
    // end; it brings no blast and counts no sequence.
    public void Release()
    {
        PlayOnce(releaseSound);
        if (HoldRoundForRelease())
        {
            body.Play(GameLiterals.CatcherReleaseClip);
            SendHome();
            StartCoroutine(FinishAfter(RealTime.WaitSeconds(3f)));
        }
        else
        {
            SendHome();
            Controller.specialMode = false;
        }
    }

    void SendHome()
    {
        if (caughtObject)
            caughtObject.SendMessage(GameLiterals.TimeUpObjectMessage);
    }

    void Finish()
    {
        PlaySceneCore controller = Controller;
        body.Play(GameLiterals.BossIdleClip);
        doneListener.SendMessage(GameLiterals.CatchDoneMessage);
        controller.TriggerBlast();
        PlayOnce(finishSound);
        controller.specialMode = false;
        controller.specialCount += 1;
    }

    public void ScoreCatch(int count)
    {
        int points = PointsPerCatch() * 500 * count;
        AddScore(points);
        ShowScore(points);
    }

    void ShowScore(int points)
    {
        scoreText.Text = points.ToString();
        Tween.MoveFrom(scoreTextObject, Tween.Hash(GameLiterals.TweenY, -0.2f,
                                                   GameLiterals.TweenDuration, RealTime.TweenSeconds(1.5f),
                                                   GameLiterals.TweenCompletionMethod, GameLiterals.ScoreShownMethod,
                                                   GameLiterals.TweenCompletionTarget, gameObject));
        body.Play(GameLiterals.BossIdleClip);
    }

    public void OnScoreShown()
    {
        scoreText.Text = "";
    }

    // The scene's relays may send it this; it needs a receiver and does
    // nothing.
    public void Ignore()
    {
    }

    IEnumerator CatchModeTimer(float gameSeconds)
    {
        int mode = modesOpened;
        return PlayRoutine.After(gameSeconds, () => modesOpened == mode, CloseCatchMode);
    }

    IEnumerator ReopenLane(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => Controller.lane2OpenA = true);
    }

    IEnumerator AfterCatch(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => {
            CloseCatchMode();
            SayCatchLine();
        });
    }

    IEnumerator ReleaseAfter(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, Release);
    }

    IEnumerator FinishAfter(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, Finish);
    }
}
