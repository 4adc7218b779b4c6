using System;
using System.Collections;
using System.Collections.Generic;
using OrvexEngine;

// A timed step of a play-scene behaviour, handed to StartCoroutine: it waits
// once and then acts. One yield point, so the states are 0 (made, not yet
// run), 1 (waiting) and -1 (finished or disposed). The half before the yield
// makes the wait (and, for a few steps, runs a first action); the half after
// it asks the guard again, because the behaviour may have moved on while the
// step waited (a new round, a hit, a cleared flag), and acts only when the
// guard still holds. State is -1 while either half runs, so a half that throws
// ends the step for good and the host logs it.
//
// The wait is in game seconds, the unit WaitForSeconds counts in; a step that
// should last real seconds is given RealTime.WaitSeconds of them by its maker.
public sealed class PlayRoutine : IEnumerator<object>
{
    object current;
    int state;
    readonly float seconds;
    readonly bool nextFrame;
    readonly Func<bool> guard;
    readonly bool guardBefore;
    readonly Action before;
    readonly Action then;

    PlayRoutine(float seconds, bool nextFrame, Func<bool> guard, bool guardBefore, Action before, Action then)
    {
        this.seconds = seconds;
        this.nextFrame = nextFrame;
        this.guard = guard;
        this.guardBefore = guardBefore;
        this.before = before;
        this.then = then;
    }

    // Waits the game seconds, then acts.
    public static PlayRoutine After(float gameSeconds, Action then)
    {
        return new PlayRoutine(gameSeconds, false, null, false, null, then);
    }

    // Waits the game seconds, then acts only if the guard holds then.
    public static PlayRoutine After(float gameSeconds, Func<bool> guard, Action then)
    {
        return new PlayRoutine(gameSeconds, false, guard, false, null, then);
    }

    // The guard is asked before the wait as well: a step made for a situation
    // that is already over does not even wait.
    public static PlayRoutine Guarded(float gameSeconds, Func<bool> guard, Action then)
    {
        return new PlayRoutine(gameSeconds, false, guard, true, null, then);
    }

    // Guarded before and after the wait, with a first action before it.
    public static PlayRoutine GuardedFirst(Func<bool> guard, Action before, float gameSeconds, Action then)
    {
        return new PlayRoutine(gameSeconds, false, guard, true, before, then);
    }

    // Runs the first action at once, waits the game seconds, then acts.
    public static PlayRoutine AfterFirst(Action before, float gameSeconds, Action then)
    {
        return new PlayRoutine(gameSeconds, false, null, false, before, then);
    }

    // Runs the first action at once and acts again on the next frame.
    public static PlayRoutine NextFrame(Action before, Action then)
    {
        return new PlayRoutine(0f, true, null, false, before, then);
    }

    public object Current
    {
        get { return current; }
    }

    object IEnumerator.Current
    {
        get { return current; }
    }

    // 0 made, 1 waiting, -1 finished or disposed.
    public int State
    {
        get { return state; }
    }

    public bool MoveNext()
    {
        int step = state;
        state = -1;
        switch (step)
        {
            case 0:
                if (guardBefore && !guard())
                    return false;
                if (before != null)
                    before();
                current = nextFrame ? null : new WaitForSeconds(seconds);
                state = 1;
                return true;
            case 1:
                if (guard == null || guard())
                    then();
                return false;
            default:
                return false;
        }
    }

    public void Dispose()
    {
        state = -1;
    }

    // A step is started once and never rewound.
    public void Reset()
    {
        throw new NotSupportedException("a play-scene step cannot be rewound");
    }
}
