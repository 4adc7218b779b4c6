using System;
using OrvexEngine;

// One set of play scenes as its behaviours see it: the scene controller, the
// music player and the commentator that woke last in the set's scene, the
// guest and the boss when the scene has them, and the set's class-wide
// events. The behaviours that both sets share are written once against this
// and pick their set; the classes of a set register themselves when they
// wake, and publish the set's events under their own class names.
//
// Where the two sets' shared behaviours differ in a detail, the set says
// how (its flags); what only one set has lives in that set's own classes.
//
// A member that was destroyed (a scene change) counts as absent, through the
// engine's object test.
public sealed class PlaySet
{
    static PlaySet s_A = new PlaySet(false);
    static PlaySet s_B = new PlaySet(true);

    PlaySet(bool second)
    {
        stopCountsKind = second;
    }

    // The first set and the second.
    public static PlaySet A
    {
        get { return s_A; }
    }

    public static PlaySet B
    {
        get { return s_B; }
    }

    // A projectile stopped and sent home by what caught it (StopThenReset)
    // counts its kind: the second set's boss catches that way.
    public readonly bool stopCountsKind;

    public PlaySceneCore controller;
    public MusicPlayerCore music;
    public CommentatorCore voice;
    public IGuestGate guest;
    public IBossVoice boss;

    // The set's class-wide events. Subscribers add themselves while enabled;
    // a raise with nobody listening is skipped.
    public Action blastTriggered;
    public Action<int[]> openLanesReported;
    public Action<int> laneClosed;
    public Action<bool> lineFinished;
    public Action sidekickCalled;
    public Action<int, bool> guestLine;
    public Action<int> secondSpotOpened;
    public Action secondSpotDone;
    public Action basketFinished;

    bool voiceMissingLogged;
    bool guestMissingLogged;
    bool bossMissingLogged;

    // The commentator, or none: a scene without one plays no lines, and says
    // so once rather than on every request.
    public CommentatorCore Voice
    {
        get
        {
            if (voice)
            {
                voiceMissingLogged = false;
                return voice;
            }
            ReportMissing(ref voiceMissingLogged, GameLiterals.NoCommentatorLog);
            return null;
        }
    }

    // Whether the guest leaves the floor to other lines. With no guest in the
    // scene nothing holds the floor.
    public bool GuestAllows()
    {
        if (IsAlive(guest))
        {
            guestMissingLogged = false;
            return guest.CanSpeak();
        }
        ReportMissing(ref guestMissingLogged, GameLiterals.NoGuestLog);
        return true;
    }

    // The boss's own voice line; skipped when the scene has no boss.
    public void BossTalk()
    {
        if (Boss() != null)
            boss.Talk();
    }

    // The boss's voice lines for a level; skipped when the scene has no boss.
    public void BossSelectVoiceSet(int level)
    {
        if (Boss() != null)
            boss.SelectVoiceSet(level);
    }

    IBossVoice Boss()
    {
        if (IsAlive(boss))
        {
            bossMissingLogged = false;
            return boss;
        }
        ReportMissing(ref bossMissingLogged, GameLiterals.NoBossLog);
        return null;
    }

    public void RaiseBlast()
    {
        if (blastTriggered != null)
            blastTriggered();
    }

    public void RaiseLaneClosed(int lane)
    {
        if (laneClosed != null)
            laneClosed(lane);
    }

    public void RaiseOpenLanes(int[] lanes)
    {
        if (openLanesReported != null)
            openLanesReported(lanes);
    }

    public void RaiseLineFinished(bool flag)
    {
        if (lineFinished != null)
            lineFinished(flag);
    }

    public void RaiseSidekickCalled()
    {
        if (sidekickCalled != null)
            sidekickCalled();
    }

    public void RaiseGuestLine(int index, bool guestSpeaksNext)
    {
        if (guestLine != null)
            guestLine(index, guestSpeaksNext);
    }

    public void RaiseSecondSpotOpened(int spot)
    {
        if (secondSpotOpened != null)
            secondSpotOpened(spot);
    }

    public void RaiseSecondSpotDone()
    {
        if (secondSpotDone != null)
            secondSpotDone();
    }

    public void RaiseBasketFinished()
    {
        if (basketFinished != null)
            basketFinished();
    }

    static bool IsAlive(object member)
    {
        if (member == null)
            return false;
        OrvexEngine.Object engineObject = member as OrvexEngine.Object;
        return (object)engineObject == null || (bool)engineObject;
    }

    static void ReportMissing(ref bool logged, string text)
    {
        if (logged)
            return;
        logged = true;
        Debug.LogWarning(text);
    }
}
