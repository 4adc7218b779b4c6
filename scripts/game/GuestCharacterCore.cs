using System.Collections;
using System.Collections.Generic;
using OrvexEngine;

// The visitor of a swiping set. Each report of the open lanes finds an idle
// guest taking one as its spot and a second in reserve; it arrives with a
// burst, floats under its marker and holds a short dialogue with the
// commentator (one opens, the other answers, the guest closes), then opens
// its second spot for the bonus basket and leaves with a second burst. The
// controller closing the guest's lane ends the visit early; closing the
// second spot's lane ends the basket's. While a visit runs the guest holds
// the floor: the commentator's other lines keep quiet (CanSpeak).
//
// Every timed step asks its flag again after its wait, so a visit that ended
// early silences the rest of its chain: lines already playing run out,
// nothing new starts. Each set's guest derives from this and names its set.
public abstract class GuestCharacterCore : MonoBehaviour, IGuestGate
{
    // Off the screen, where a guest waits between visits.
    public static readonly Vector3 Parked = new Vector3(0f, 1000f, 0f);

    // Half a unit up and down while the marker shows.
    const float FloatHeight = 0.5f;

    public ParticleSystem effect;
    public Component marker;
    public Vector3[] effectPositions = new Vector3[0];
    public Vector3[] guestPositions = new Vector3[0];
    public AnimatedSpriteBase guestSprite;
    public AudioClip[] openingLines = new AudioClip[0];
    public AudioClip[] closingLines = new AudioClip[0];
    public Dictionary<int, bool> commentatorOpens = new Dictionary<int, bool>();
    public Transform guestTransform;
    public Transform effectTransform;
    public LumoAnimation markerAnimation;
    public bool present;
    public bool leavingEarly;
    public bool secondSpotDone;
    public bool secondSpotOpened;
    public bool dialogueDone;
    public int lineIndex;
    public int firstSpot;
    public int secondSpot;

    public abstract PlaySet Set { get; }

    // Published as the class's instance and as the set's guest.
    protected abstract void Register();

    public int FirstSpot
    {
        get { return firstSpot; }
    }

    public int SecondSpot
    {
        get { return secondSpot; }
    }

    protected PlaySceneCore Controller
    {
        get { return Set.controller; }
    }

    public void Awake()
    {
        Register();
        Set.guest = this;
    }

    // Line 0 is the commentator's to open; lines 1 to 3 the guest's.
    public void Start()
    {
        commentatorOpens = new Dictionary<int, bool> { { 0, true }, { 1, false }, { 2, false }, { 3, false } };
        guestTransform = transform;
        effectTransform = effect.transform;
    }

    public void OnEnable()
    {
        PlaySet set = Set;
        set.lineFinished += OnCommentatorLineFinished;
        set.openLanesReported += Begin;
        set.laneClosed += OnLaneClosed;
        set.basketFinished += ResetSecondSpot;
    }

    public void OnDisable()
    {
        PlaySet set = Set;
        set.lineFinished -= OnCommentatorLineFinished;
        set.openLanesReported -= Begin;
        set.laneClosed -= OnLaneClosed;
        set.basketFinished -= ResetSecondSpot;
    }

    public bool IsBusy()
    {
        return present || secondSpotOpened;
    }

    // Quiet while a visit or its second spot runs, until the dialogue is over.
    public bool CanSpeak()
    {
        return !IsBusy() || dialogueDone;
    }

    // A visit starts only from idle with the second spot closed.
    public void Begin(int[] freeSpots)
    {
        if (present || secondSpotOpened || leavingEarly || secondSpotDone)
            return;
        int count = freeSpots == null ? 0 : freeSpots.Length;
        if (count == 0)
        {
            present = false;
            StopMarker();
            audio.Stop();
            return;
        }
        if (count == 1)
        {
            firstSpot = secondSpot = freeSpots[0];
        }
        else
        {
            int i = Random.Range(0, count);
            int j = Random.Range(0, count);
            while (j == i)
                j = Random.Range(0, count);
            firstSpot = freeSpots[i];
            secondSpot = freeSpots[j];
        }
        dialogueDone = false;
        present = true;
        Arrive();
    }

    void Arrive()
    {
        if (!present)
            return;
        guestTransform.localPosition = guestPositions[firstSpot];
        effectTransform.localPosition = effectPositions[firstSpot];
        Burst();
        StartCoroutine(ShowMarker(effect.duration / 8f));
        StartCoroutine(BeginDialogue(RealTime.WaitSeconds(ClipTime.Of(effect.audio.clip) * 0.3f)));
    }

    void Burst()
    {
        PlaySceneCore controller = Controller;
        if (controller.effectsOn)
            effect.Play();
        if (controller.soundOn)
            effect.audio.Play();
    }

    // Without the voice (or without lines to open with) there is no dialogue:
    // the guest waits 5.1 real seconds and goes on as after it. An index the
    // table does not list is the guest's to open.
    public void ChooseLine()
    {
        if (!present)
            return;
        lineIndex = Random.Range(0, openingLines.Length);
        bool opens;
        if (!Controller.voiceOn || openingLines.Length == 0)
            StartCoroutine(AfterDialogue(RealTime.WaitSeconds(5.1f)));
        else if (commentatorOpens.TryGetValue(lineIndex, out opens) && opens)
            AskCommentator(lineIndex, false);
        else
            StartCoroutine(GuestOpens(0.5f, false));
    }

    // The commentator's turn; a scene without one goes on at once, as after
    // its line.
    void AskCommentator(int index, bool guestSpeaksNext)
    {
        if (Set.Voice == null)
            OnCommentatorLineFinished(guestSpeaksNext);
        else
            Set.RaiseGuestLine(index, guestSpeaksNext);
    }

    // false: the commentator opened, the guest answers and closes; true: it
    // answered, the guest closes.
    public void OnCommentatorLineFinished(bool guestSpeaksNext)
    {
        if (!present)
            return;
        if (guestSpeaksNext)
            StartCoroutine(AfterGuestLine(0f, true));
        else
            StartCoroutine(GuestOpens(0.5f, true));
    }

    void SayLine(AudioClip clip, string animationName)
    {
        MusicPlayerCore music = Set.music;
        if (music)
            music.DuckMusic();
        AudioSource source = audio;
        source.Stop();
        source.clip = clip;
        source.Play();
        guestSprite.PlayAnim(animationName);
    }

    public void OnLaneClosed(int spot)
    {
        if (spot == firstSpot && present && !leavingEarly)
        {
            present = false;
            StopMarker();
            audio.Stop();
            leavingEarly = true;
            effectTransform.localPosition = effectPositions[firstSpot];
            Burst();
            StartCoroutine(HideMarkerEarly(effect.duration / 8f));
            StartCoroutine(LeaveEarly(RealTime.WaitSeconds(ClipTime.Of(effect.audio.clip))));
        }
        if (spot == secondSpot && secondSpotOpened && !secondSpotDone)
        {
            secondSpotDone = true;
            Set.RaiseSecondSpotDone();
        }
    }

    // The bonus basket has finished.
    public void ResetSecondSpot()
    {
        secondSpotOpened = false;
        secondSpotDone = false;
    }

    void OpenSecondSpot()
    {
        if (!present || secondSpotOpened)
            return;
        secondSpotOpened = true;
        Set.RaiseSecondSpotOpened(secondSpot);
    }

    // A stopped animation goes back to the kit's pool and may be handed to
    // another object: it is let go of, so that it is never stopped twice.
    void StopMarker()
    {
        if (markerAnimation == null)
            return;
        markerAnimation.Stop();
        markerAnimation = null;
    }

    bool Present()
    {
        return present;
    }

    bool LeavingEarly()
    {
        return leavingEarly;
    }

    // Asks only before its wait: the marker shows for a visit that began.
    IEnumerator ShowMarker(float gameSeconds)
    {
        bool began = present;
        return PlayRoutine.After(gameSeconds, () => began, () => {
            marker.renderer.enabled = true;
            Vector3 from = guestTransform.localPosition;
            StopMarker();
            markerAnimation = LocalPositionAnimation.Do(gameObject, LumoAnimation.ANIM_MODE.FromTo, from,
                                                        from + new Vector3(0f, FloatHeight, 0f), LumoAnimation.Linear,
                                                        -1f * Time.timeScale, 0f, null, null);
            markerAnimation.pingPong = true;
        });
    }

    IEnumerator BeginDialogue(float gameSeconds)
    {
        return PlayRoutine.Guarded(gameSeconds, Present, ChooseLine);
    }

    IEnumerator GuestOpens(float realSeconds, bool closeAfter)
    {
        return PlayRoutine.Guarded(RealTime.WaitSeconds(realSeconds), Present, () => {
            AudioClip line = openingLines[lineIndex];
            SayLine(line, GameLiterals.ProjectileTalkAnimation);
            StartCoroutine(AfterGuestLine(RealTime.WaitSeconds(ClipTime.Of(line)), closeAfter));
        });
    }

    IEnumerator AfterGuestLine(float gameSeconds, bool closeAfter)
    {
        return PlayRoutine.Guarded(gameSeconds, Present, () => {
            guestSprite.PlayAnim(GameLiterals.GuestIdleAnimation);
            if (closeAfter)
                StartCoroutine(GuestCloses(0.5f));
            else
                AskCommentator(lineIndex, true);
        });
    }

    // No closing lines: the dialogue is over at once.
    IEnumerator GuestCloses(float realSeconds)
    {
        return PlayRoutine.Guarded(RealTime.WaitSeconds(realSeconds), Present, () => {
            if (closingLines.Length == 0)
            {
                StartCoroutine(AfterDialogue(0f));
                return;
            }
            AudioClip line = closingLines[Random.Range(0, closingLines.Length)];
            SayLine(line, GameLiterals.GuestClosingTalkAnimation);
            StartCoroutine(AfterDialogue(RealTime.WaitSeconds(ClipTime.Of(line))));
        });
    }

    IEnumerator AfterDialogue(float gameSeconds)
    {
        return PlayRoutine.Guarded(gameSeconds, Present, () => {
            dialogueDone = true;
            guestSprite.PlayAnim(GameLiterals.GuestIdleAnimation);
            effectTransform.localPosition = effectPositions[firstSpot];
            StartCoroutine(Celebrate(RealTime.WaitSeconds(0.6f)));
            StartCoroutine(OpenSecond(0f));
        });
    }

    // A wait of 0 resumes on a later frame.
    IEnumerator OpenSecond(float gameSeconds)
    {
        return PlayRoutine.Guarded(gameSeconds, Present, OpenSecondSpot);
    }

    IEnumerator Celebrate(float gameSeconds)
    {
        return PlayRoutine.Guarded(gameSeconds, Present, () => {
            Burst();
            StartCoroutine(HideMarker(effect.duration / 8f));
            StartCoroutine(Leave(RealTime.WaitSeconds(ClipTime.Of(effect.audio.clip))));
        });
    }

    IEnumerator HideMarker(float gameSeconds)
    {
        return PlayRoutine.Guarded(gameSeconds, Present, () => {
            StopMarker();
            marker.renderer.enabled = false;
        });
    }

    IEnumerator Leave(float gameSeconds)
    {
        return PlayRoutine.Guarded(gameSeconds, Present, () => {
            present = false;
            audio.Stop();
            guestTransform.localPosition = Parked;
        });
    }

    IEnumerator HideMarkerEarly(float gameSeconds)
    {
        return PlayRoutine.Guarded(gameSeconds, LeavingEarly, () => {
            StopMarker();
            audio.Stop();
            marker.renderer.enabled = false;
        });
    }

    IEnumerator LeaveEarly(float gameSeconds)
    {
        return PlayRoutine.Guarded(gameSeconds, LeavingEarly, () => {
            guestTransform.localPosition = Parked;
            leavingEarly = false;
        });
    }
}
