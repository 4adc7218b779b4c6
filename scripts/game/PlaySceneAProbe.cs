using System.Globalization;
using OrvexEngine;

// Content helper of the first set's play scene, not part of the game's
// flow: it stands where the results screen will be (the controller's
// results target) and writes the round's course in the log, one line per
// change it sees in the controller: the countdown, play, each throw with
// its power, a measured swipe too weak or too slow to throw, a new score,
// the pause and the resume, time-up and the end of the round; and, when
// the results are shown, the score, the throws and the accuracy.
public class PlaySceneAProbe : MonoBehaviour
{
    const string Prefix = "PlaySceneA: ";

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
        Debug.Log(Prefix + line);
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
            Say("throw " + Number(c.throws) + " (power " + Number(c.power) + ")");
        }
        else if (c.swipeTime != swipeTimeSeen || c.power != powerSeen)
        {
            swipeTimeSeen = c.swipeTime;
            powerSeen = c.power;
            Say("swipe of power " + Number(c.power) + ": no throw");
        }
        if (c.score != scoreSeen)
        {
            scoreSeen = c.score;
            Say("score " + c.score);
        }
        if (c.paused != pausedSeen)
        {
            pausedSeen = c.paused;
            Say(c.paused ? "paused" : "resumed");
        }
        if (c.state != stateSeen)
        {
            stateSeen = c.state;
            if (c.state == PlaySceneControllerA.Countdown)
                Say("countdown");
            else if (c.state == PlaySceneControllerA.Playing)
                Say("play");
            else if (c.state == PlaySceneControllerA.TimedOut)
                Say("TimeUp");
            else if (c.state == PlaySceneControllerA.RoundOver)
                Say("EndRound");
        }
    }

    // The controller's results message.
    public void ShowResults()
    {
        PlaySceneControllerA c = PlaySceneControllerA.instance;
        Say("results: score " + c.score + ", throws " + Number(c.throws) + ", accuracy " + Number(c.accuracy));
    }
}
