using System;
using System.Collections;
using OrvexEngine;

// The first set's commentator (CommentatorCore): countdown, kind, catch,
// hit, level, boss, streak, basket and result lines, each with its own gate,
// some with a follow-up once the line is over (a message pop-up, a message
// to the hit target, the boss's own line). It also answers the guest in
// their dialogue.
public class Commentator : CommentatorCore
{
    // Kind lines 0 to 8 are the projectiles', entry 9 the sidekick's.
    const int SidekickLine = 9;

    public static Commentator instance;

    public static event Action<bool> LineFinished
    {
        add { PlaySet.A.lineFinished += value; }
        remove { PlaySet.A.lineFinished -= value; }
    }

    // The scene's commentator, or none (said once) when the scene has none.
    public static Commentator Present
    {
        get { return PlaySet.A.Voice as Commentator; }
    }

    public AnimatedSpriteBase face;
    public GameObject afterHitTarget;
    public AudioClip[] introLines = new AudioClip[0];
    public AudioClip[] kindLines = new AudioClip[SidekickLine + 1];
    public AudioClip[] catchLines = new AudioClip[0];
    public AudioClip[] basketCatchLines = new AudioClip[0];
    public AudioClip[] levelLines = new AudioClip[0];
    public AudioClip[] resultLines = new AudioClip[3];
    public AudioClip[] guestReplyLines = new AudioClip[0];
    public AudioClip bossLineA;
    public AudioClip bossLineB;
    public AudioClip bonusCatchLine;
    public AudioClip afterHitLine;
    public AudioClip levelUpLine;
    public AudioClip newBestLine;
    public AudioClip chanceLine;
    public AudioClip streakLine;
    public AudioClip basketLine;
    public AudioClip bonusModeLine;
    public int catchChance = 1;
    public bool sidekickLinePlayed;

    public override PlaySet Set
    {
        get { return PlaySet.A; }
    }

    protected override SpriteBase Face
    {
        get { return face; }
    }

    public void Awake()
    {
        instance = this;
        PlaySet.A.voice = this;
    }

    public void OnEnable()
    {
        PlaySet.A.sidekickCalled += OnSidekickCalled;
        PlaySet.A.guestLine += OnGuestLine;
    }

    public void OnDisable()
    {
        PlaySet.A.sidekickCalled -= OnSidekickCalled;
        PlaySet.A.guestLine -= OnGuestLine;
    }

    public override void SayCountdownLine(int step)
    {
        PlayIntroLine(step);
    }

    public override void SayKindLine(int kind, GameObject delivered)
    {
        PlayKindLine(kind, delivered);
    }

    public override void SayThrowComment()
    {
        PlayChanceLine();
    }

    // The countdown's step line; neither busy nor the guest stop it.
    public void PlayIntroLine(int index)
    {
        if (!VoiceOn)
            return;
        currentLine = introLines[index];
        Speak();
    }

    public void OnSidekickCalled()
    {
        if (!VoiceOn || Busy || sidekickLinePlayed)
            return;
        currentLine = kindLines[SidekickLine];
        Speak();
        sidekickLinePlayed = true;
    }

    public void PlayKindLine(int kind, GameObject delivered)
    {
        SayKindLineOnce(kindLines, kind, delivered, VoiceOn && !Busy);
    }

    public void CommentCatch(string tag, bool bonus)
    {
        CommentOn(catchLines, bonus, true);
    }

    public void CommentBasketCatch(string tag, bool bonus)
    {
        CommentOn(basketCatchLines, bonus, false);
    }

    // A random comment one time in catchChance - 1 (always for 1 or 2); a
    // catch that earned the bonus shows message 3 whatever the voice switch
    // and cuts in even over a line.
    void CommentOn(AudioClip[] lines, bool bonus, bool guestGated)
    {
        if (bonus)
        {
            StartMessage(3);
            if (!VoiceOn || (guestGated && !GuestAllows))
                return;
            currentLine = bonusCatchLine;
            Speak();
            return;
        }
        if (!VoiceOn || Busy || OrvexEngine.Random.Range(1, catchChance) != 1)
            return;
        currentLine = lines[OrvexEngine.Random.Range(0, lines.Length)];
        if (!guestGated || GuestAllows)
            Speak();
    }

    // The follow-up comes whether the line is said or not: after the line,
    // or after one real second.
    public void PlayAfterHitLine()
    {
        if (VoiceOn && !Busy)
        {
            currentLine = afterHitLine;
            StartCoroutine(AfterHitFollowUp(RealTime.WaitSeconds(afterHitLine.length)));
            if (GuestAllows)
                Speak();
        }
        else
        {
            StartCoroutine(AfterHitFollowUp(RealTime.WaitSeconds(1f)));
        }
    }

    // The boss follows the level line, or two real seconds when none is said.
    public void PlayLevelLine()
    {
        if (VoiceOn && !Busy)
        {
            currentLine = levelLines[Set.controller.level - 1];
            StartCoroutine(BossFollowUp(RealTime.WaitSeconds(currentLine.length)));
            if (GuestAllows)
                Speak();
        }
        else
        {
            StartCoroutine(BossFollowUp(RealTime.WaitSeconds(2f)));
        }
    }

    public void PlayBossLineA()
    {
        SayGated(bossLineA);
    }

    public void PlayBossLineB()
    {
        SayGated(bossLineB);
    }

    // One throw in two gets a word.
    public void PlayChanceLine()
    {
        if (!VoiceOn || Busy || OrvexEngine.Random.Range(0, 2) != 1)
            return;
        currentLine = chanceLine;
        if (GuestAllows)
            Speak();
    }

    public void PlayStreakLine()
    {
        SayGated(streakLine);
        StartCoroutine(CalloutAfter(7, RealTime.WaitSeconds(streakLine.length)));
    }

    public void PlayBasketLine()
    {
        SayGated(basketLine);
        StartCoroutine(CalloutAfter(8, RealTime.WaitSeconds(basketLine.length)));
    }

    public void PlayBasketLine(bool speak)
    {
        if (speak)
            PlayBasketLine();
        else
            StartCoroutine(CalloutAfter(8, 0f));
    }

    public void PlayBonusModeLine()
    {
        if (!VoiceOn || Busy)
            return;
        currentLine = bonusModeLine;
        Speak();
    }

    public void PlayLevelUpLine()
    {
        if (VoiceOn && !Busy)
        {
            currentLine = levelUpLine;
            Speak();
        }
        StartCoroutine(CalloutAfter(0, RealTime.WaitSeconds(levelUpLine.length)));
    }

    // By level tier: below 2, below 5, and the rest.
    public void PlayResultLine()
    {
        if (!VoiceOn)
            return;
        int level = Set.controller.level;
        currentLine = resultLines[level < 2 ? 0 : level < 5 ? 1 : 2];
        Speak();
    }

    public void PlayNewBestLine()
    {
        if (!VoiceOn)
            return;
        currentLine = newBestLine;
        Speak();
    }

    // A line the scene gives no reply for is answered by silence, so that
    // the guest's dialogue goes on instead of waiting for good.
    public void OnGuestLine(int index, bool guestSpeaksNext)
    {
        AudioClip reply = index >= 0 && index < guestReplyLines.Length ? guestReplyLines[index] : null;
        if (reply)
            Answer(reply, guestSpeaksNext);
        else
            StartCoroutine(RaiseLineFinished(0f, guestSpeaksNext));
    }

    IEnumerator AfterHitFollowUp(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => {
            StartMessage(2);
            afterHitTarget.SendMessage(GameLiterals.AfterHitLineDoneMessage);
        });
    }

    IEnumerator BossFollowUp(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, Set.BossTalk);
    }
}
