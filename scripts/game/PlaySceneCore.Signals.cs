using System.Collections;
using System.Collections.Generic;
using OrvexEngine;

// The lanes and their timer, the blast, the special mode's end, the one-shot
// notice and the message pop-up. The lane and blast events are the set's
// (PlaySet); each controller publishes them under its own class as well.
public abstract partial class PlaySceneCore
{
    // Seconds between two reports of the open lanes after the first period,
    // whose length comes with the scene's timer.
    const int LaneReportSeconds = 35;

    // Message kinds with a pop-up of their own.
    public const int LevelUpMessageKind = 0;
    public const int RoundOverMessageKind = 5;
    public const int HalfBarMessageKind = 6;

    protected IEnumerator LaneTimerStartRoutine()
    {
        return PlayRoutine.NextFrame(null, () => {
            laneTimer.Finished += OnLaneTimerFinished;
            laneTimer.StartTimer();
        });
    }

    // Reports the open lanes in ascending order (lane 2 needs both its flags)
    // and re-arms the timer for the next period.
    public void OnLaneTimerFinished(object sender, BriskTimerEventArgs arguments)
    {
        List<int> open = new List<int>(4);
        if (lane0Open)
            open.Add(0);
        if (lane1Open)
            open.Add(1);
        if (lane2OpenA && lane2OpenB)
            open.Add(2);
        if (lane3Open)
            open.Add(3);
        Set.RaiseOpenLanes(open.ToArray());
        laneTimer.intervalTime = new BTUtility.TimeContainer(0, 0, LaneReportSeconds, 0f);
        laneTimer.intervalCount = 1;
        laneTimer.SetupTimer(LaneReportSeconds * 1000f, 1, true);
    }

    public void CloseLaneOne()
    {
        lane1Open = false;
        CloseLane(1);
    }

    public void CloseLaneTwoA()
    {
        lane2OpenA = false;
        CloseLane(2);
    }

    public void CloseLaneTwoB()
    {
        lane2OpenB = false;
        CloseLane(2);
    }

    // Told twice, the second time 0.3 real seconds later, for behaviours that
    // were between two states at the first.
    void CloseLane(int lane)
    {
        Set.RaiseLaneClosed(lane);
        StartCoroutine(LaneClosedRepeatRoutine(RealTime.WaitSeconds(0.3f), lane));
    }

    IEnumerator LaneClosedRepeatRoutine(float gameSeconds, int lane)
    {
        return PlayRoutine.After(gameSeconds, () => Set.RaiseLaneClosed(lane));
    }

    public void OpenLaneOne()
    {
        lane1Open = true;
    }

    public void OpenLaneTwoA()
    {
        lane2OpenA = true;
    }

    public void OpenLaneTwoB()
    {
        lane2OpenB = true;
    }

    // The end of a special event: hit feedback, vibration, and every armed
    // projectile counts itself as thrown.
    public void TriggerBlast()
    {
        effectsReceiver.SendMessage(GameLiterals.HitFeedbackMessage, 1);
        if (vibrationOn)
            Handheld.Vibrate();
        Set.RaiseBlast();
    }

    // What the special event's end tells its target, with the blast count.
    protected virtual string SpecialEndMessage
    {
        get { return GameLiterals.ModeMessage; }
    }

    public virtual void EndSpecialMode()
    {
        specialMode = false;
        specialEndTarget.SendMessage(SpecialEndMessage, blastCount);
        blastCount = 1;
        Set.music.RestoreVolume();
    }

    public void NotifyOnce()
    {
        if (oneShotSent)
            return;
        oneShotTarget.SendMessage(GameLiterals.OneShotMessage);
        oneShotSent = true;
    }

    public void ResetNotifyOnce()
    {
        oneShotSent = false;
    }

    // The pop-up routine for a message kind; the caller starts it (on
    // itself). With visual effects off it ends at once.
    public IEnumerator ShowMessage(int kind)
    {
        return PlayRoutine.GuardedFirst(() => effectsOn, () => Tween.Stop(messagePopup), 0.1f,
                                        () => PopUp(kind));
    }

    void PopUp(int kind)
    {
        messagePopup.transform.localScale = Vector3.one;
        messagePopup.active = true;
        messageSprite.PlayAnim(kind);
        Vector3 popFrom = new Vector3(0.75f, 0.75f, 1f);
        switch (kind)
        {
            case RoundOverMessageKind:
                // Stays until the round-over routine hides it.
                Tween.ScaleFrom(messagePopup, Tween.Hash(GameLiterals.TweenScale, popFrom,
                                                         GameLiterals.TweenDuration, RealTime.TweenSeconds(3f)));
                break;
            case HalfBarMessageKind:
                messagePopup.transform.localScale = Vector3.one;
                Tween.ShakePosition(messagePopup, Tween.Hash(
                    GameLiterals.TweenAmount, new Vector3(0.3f, 0.3f, 0f),
                    GameLiterals.TweenDuration, RealTime.TweenSeconds(1.5f),
                    GameLiterals.TweenCompletionMethod, GameLiterals.HideMessageMethod,
                    GameLiterals.TweenCompletionTarget, gameObject));
                break;
            default:
                Tween.ScaleFrom(messagePopup, Tween.Hash(
                    GameLiterals.TweenScale, popFrom,
                    GameLiterals.TweenDuration, RealTime.TweenSeconds(1.5f),
                    GameLiterals.TweenCompletionMethod,
                    kind == LevelUpMessageKind ? GameLiterals.HideFirstMessageMethod : GameLiterals.HideMessageMethod,
                    GameLiterals.TweenCompletionTarget, gameObject));
                break;
        }
    }

    public void HideMessage()
    {
        messagePopup.active = false;
    }

    public void HideFirstMessage()
    {
        messagePopup.active = false;
    }
}
