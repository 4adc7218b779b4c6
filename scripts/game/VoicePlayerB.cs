using System;
using System.Collections;
using OrvexEngine;

// The voice of the second set (CommentatorCore): indexed, kind, reaction,
// catch, step, character, throw, object, bonus, tapped-character,
// controller, result and best-score lines, each with its own gates (the
// voice switch, a line already playing, the guest holding the floor, and
// for the kind lines the controller's object-lines flag), some followed by a
// coroutine once the line (or its stand-in wait) is over. It answers the
// guest in their dialogue and says the speech part's line once.
//
// The core's members carry the line about to play (currentLine), the
// speaking flag (talking), the kinds said (kindLinePlayed) and the
// projectile follow-up (followUpPending, pendingProjectile).
public class VoicePlayerB : CommentatorCore
{
    // Kind lines 0 to 8 are the projectiles', entry 9 the speech part's.
    const int SpeechLine = 9;

    public static VoicePlayerB instance;

    public static event Action<bool> LineFinished
    {
        add { PlaySet.B.lineFinished += value; }
        remove { PlaySet.B.lineFinished -= value; }
    }

    // The scene's voice player, or none (said once) when the scene has none.
    public static VoicePlayerB Present
    {
        get { return PlaySet.B.Voice as VoicePlayerB; }
    }

    public AnimatedSpriteBase speakerSprite;
    public GameObject messageTarget;
    public AudioClip[] indexedLines = new AudioClip[0];
    public AudioClip[] kindLines = new AudioClip[SpeechLine + 1];
    public AudioClip[] reactionLines = new AudioClip[0];
    public AudioClip[] catchLines = new AudioClip[0];
    public AudioClip[] stepLines = new AudioClip[0];
    public AudioClip[] levelResultLines = new AudioClip[3];
    public AudioClip[] dialogueLines = new AudioClip[0];
    public AudioClip characterLineA;
    public AudioClip bonusLine;
    public AudioClip targetLine;
    public AudioClip characterLineB;
    public AudioClip controllerLine;
    public AudioClip bestScoreLine;
    public AudioClip throwLine;
    public AudioClip objectLine;
    public AudioClip bonusPropLine;
    public AudioClip tappedCharacterLine;
    public int chanceDivisor = 1;
    public bool speechLineSaid;

    public override PlaySet Set
    {
        get { return PlaySet.B; }
    }

    protected override SpriteBase Face
    {
        get { return speakerSprite; }
    }

    public void Awake()
    {
        instance = this;
        PlaySet.B.voice = this;
    }

    public void OnEnable()
    {
        PlaySet.B.guestLine += OnTalkRequested;
        PlaySet.B.sidekickCalled += OnSpeechRevealed;
    }

    public void OnDisable()
    {
        PlaySet.B.guestLine -= OnTalkRequested;
        PlaySet.B.sidekickCalled -= OnSpeechRevealed;
    }

    public override void SayCountdownLine(int step)
    {
        SayIndexedLine(step);
    }

    public override void SayKindLine(int kind, GameObject delivered)
    {
        SayKindLineOnce(kind, delivered);
    }

    public override void SayThrowComment()
    {
        SayThrowLine();
    }

    static float LengthOf(AudioClip clip)
    {
        return clip ? clip.length : 0f;
    }

    public void PlayPending()
    {
        Speak();
    }

    public void PlayPendingWithProjectile(GameObject projectileObject)
    {
        SpeakAndFollowUp(projectileObject);
    }

    // Neither a line playing nor the guest stop it.
    public void SayIndexedLine(int index)
    {
        if (!VoiceOn)
            return;
        currentLine = indexedLines[index];
        Speak();
    }

    public void OnSpeechRevealed()
    {
        if (!VoiceOn || Busy || speechLineSaid)
            return;
        currentLine = kindLines[SpeechLine];
        Speak();
        speechLineSaid = true;
    }

    // Only for a projectile the pool has reached in its lap.
    public void SayKindLineOnce(int kind, GameObject projectileObject)
    {
        PlaySceneControllerB controller = Set.controller as PlaySceneControllerB;
        SayKindLineOnce(kindLines, kind, projectileObject, VoiceOn && !Busy && controller && controller.lapReached);
    }

    // A reaction that earned the bonus shows message 3 whatever the voice
    // switch and cuts in even over a line; otherwise one reaction in
    // chanceDivisor - 1 (always for 0 to 2) gets a random line.
    public void SayReactionLine(string tag, bool bonus)
    {
        SayRandomOrBonus(reactionLines, bonus, true);
    }

    // As the reaction line, with the catch lines and without the floor.
    public void SayCatchLine(string tag, bool bonus)
    {
        SayRandomOrBonus(catchLines, bonus, false);
    }

    void SayRandomOrBonus(AudioClip[] lines, bool bonus, bool floorGated)
    {
        if (bonus)
        {
            StartMessage(3);
            if (!VoiceOn)
                return;
            currentLine = bonusLine;
            if (!floorGated || GuestAllows)
                Speak();
            return;
        }
        if (!VoiceOn || Busy || OrvexEngine.Random.Range(1, chanceDivisor) != 1 || lines.Length == 0)
            return;
        currentLine = lines[OrvexEngine.Random.Range(0, lines.Length)];
        if (!floorGated || GuestAllows)
            Speak();
    }

    // The follow-up comes whether the line is said or not: after the line,
    // or after one real second.
    public void SayTargetLine()
    {
        if (VoiceOn && !Busy)
        {
            currentLine = targetLine;
            StartCoroutine(TargetLineDone(RealTime.WaitSeconds(LengthOf(targetLine))));
            if (GuestAllows)
                Speak();
        }
        else
        {
            StartCoroutine(TargetLineDone(RealTime.WaitSeconds(1f)));
        }
    }

    // The boss's stage picks the line; the boss talks after it, or two real
    // seconds later when none is said.
    public void SayStepLine()
    {
        if (VoiceOn && !Busy)
        {
            BossCharacterB boss = BossCharacterB.Instance;
            currentLine = stepLines[boss ? boss.stage : 0];
            StartCoroutine(LevelLineDone(RealTime.WaitSeconds(LengthOf(currentLine))));
            if (GuestAllows)
                Speak();
        }
        else
        {
            StartCoroutine(LevelLineDone(RealTime.WaitSeconds(2f)));
        }
    }

    public void SayCharacterLineA()
    {
        SayGated(characterLineA);
    }

    public void SayCharacterLineB()
    {
        SayGated(characterLineB);
    }

    // One throw in two gets a word.
    public void SayThrowLine()
    {
        if (!VoiceOn || Busy || OrvexEngine.Random.Range(0, 2) != 1)
            return;
        currentLine = throwLine;
        if (GuestAllows)
            Speak();
    }

    public void SayObjectLine()
    {
        SayGated(objectLine);
        StartCoroutine(ObjectLineDone(RealTime.WaitSeconds(LengthOf(objectLine))));
    }

    public void SayBonusLine()
    {
        SayGated(bonusPropLine);
        StartCoroutine(BonusLineDone(RealTime.WaitSeconds(LengthOf(bonusPropLine))));
    }

    public void SayBonusLine(bool withLine)
    {
        if (withLine)
            SayBonusLine();
        else
            StartCoroutine(BonusLineDone(0f));
    }

    public void SayTappedCharacterLine()
    {
        if (!VoiceOn || Busy)
            return;
        currentLine = tappedCharacterLine;
        Speak();
    }

    public void SayControllerLine()
    {
        if (VoiceOn && !Busy)
        {
            currentLine = controllerLine;
            Speak();
        }
        StartCoroutine(ControllerLineDone(RealTime.WaitSeconds(LengthOf(controllerLine))));
    }

    // By level tier (levels from 0): below 1, below 2, and the rest.
    public void SayLevelResultLine()
    {
        if (!VoiceOn)
            return;
        int level = Set.controller.level;
        currentLine = levelResultLines[level < 1 ? 0 : level < 2 ? 1 : 2];
        Speak();
    }

    public void SayBestScoreLine()
    {
        if (!VoiceOn)
            return;
        currentLine = bestScoreLine;
        Speak();
    }

    // An answer in the guest's dialogue: never gated, it cuts off whatever
    // plays, and its end is announced with the guest's flag. An answer the
    // scene has no line for is silence, and the dialogue goes on at once.
    public void OnTalkRequested(int index, bool answer)
    {
        AudioClip line = index >= 0 && index < dialogueLines.Length ? dialogueLines[index] : null;
        if (!line)
        {
            StartCoroutine(AnswerDone(0f, answer));
            return;
        }
        currentLine = line;
        Speak();
        StartCoroutine(AnswerDone(RealTime.WaitSeconds(LengthOf(currentLine)), answer));
    }

    IEnumerator TargetLineDone(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => {
            StartMessage(2);
            if (messageTarget)
                messageTarget.SendMessage(GameLiterals.AfterHitLineDoneMessage);
        });
    }

    IEnumerator LevelLineDone(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, Set.BossTalk);
    }

    IEnumerator ControllerLineDone(float gameSeconds)
    {
        return CalloutAfter(0, gameSeconds);
    }

    IEnumerator ObjectLineDone(float gameSeconds)
    {
        return CalloutAfter(7, gameSeconds);
    }

    IEnumerator BonusLineDone(float gameSeconds)
    {
        return CalloutAfter(8, gameSeconds);
    }

    IEnumerator AnswerDone(float gameSeconds, bool answer)
    {
        return RaiseLineFinished(gameSeconds, answer);
    }
}
