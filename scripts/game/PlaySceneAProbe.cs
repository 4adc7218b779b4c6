using System.Globalization;
using OrvexEngine;

// Content helper of the first set's play scene, not part of the game's
// flow: it stands where the results screen will be (the controller's
// results target) and writes the round's course in the log, one line per
// change it sees in the controller: the countdown, play, each throw with
// its power, a measured swipe too weak or too slow to throw, a new score,
// the pause and the resume, time-up and the end of the round; and, when
// the results are shown, the score, the throws and the accuracy. What it
// logs of the scene's catchers, crossers, guest and results panel is in
// PlaySceneAProbe.Sample.cs.
public partial class PlaySceneAProbe : MonoBehaviour
{
    public float throwsSeen;
    public float swipeTimeSeen;
    public float powerSeen;
    public int scoreSeen;
    public bool pausedSeen;
    public int stateSeen;

    static string Number(float value)
    {
        return value.ToString("0.##", CultureInfo.InvariantCulture);
    }

    static void Say(string line)
    {
        Debug.Log(GameLiterals.RoundProbePrefix + line);
    }

    static void Say(string format, object a, object b = null, object c = null)
    {
        Say(string.Format(CultureInfo.InvariantCulture, format, a, b, c));
    }

    public void Update()
    {
        PlaySceneControllerA c = PlaySceneControllerA.instance;
        if (!c)
            return;
        if (c.throws != throwsSeen)
        {
            throwsSeen = c.throws;
            swipeTimeSeen = c.swipeTime;
            powerSeen = c.power;
            Say(GameLiterals.RoundProbeThrow, Number(c.throws), Number(c.power));
        }
        else if (c.swipeTime != swipeTimeSeen || c.power != powerSeen)
        {
            swipeTimeSeen = c.swipeTime;
            powerSeen = c.power;
            Say(GameLiterals.RoundProbeNoThrow, Number(c.power));
        }
        if (c.score != scoreSeen)
        {
            scoreSeen = c.score;
            Say(GameLiterals.RoundProbeScore, c.score);
        }
        if (c.paused != pausedSeen)
        {
            pausedSeen = c.paused;
            Say(c.paused ? GameLiterals.RoundProbePaused : GameLiterals.RoundProbeResumed);
        }
        if (c.state != stateSeen)
        {
            stateSeen = c.state;
            if (c.state == PlaySceneControllerA.Countdown)
                Say(GameLiterals.RoundProbeCountdown);
            else if (c.state == PlaySceneControllerA.Playing)
                Say(GameLiterals.RoundProbePlay);
            else if (c.state == PlaySceneControllerA.TimedOut)
                Say(GameLiterals.RoundProbeTimeUp);
            else if (c.state == PlaySceneControllerA.RoundOver)
                Say(GameLiterals.RoundProbeEndRound);
        }
        WatchSample();
    }

    // The controller's results message.
    public void ShowResults()
    {
        PlaySceneControllerA c = PlaySceneControllerA.instance;
        Say(GameLiterals.RoundProbeResults, c.score, Number(c.throws), Number(c.accuracy));
    }
}
