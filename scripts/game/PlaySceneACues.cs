using System;
using System.Collections;
using OrvexEngine;

// Content helper of the first set's play scene, not part of the game's
// flow: nothing in the first set sends its boss the messages of a visit or
// of a hit window, launches its crossers, opens its bonus catcher's catch
// mode or sets its drifting target going, so for a `make play` run this
// sends them on a timetable. Cue i sends cueMessages[i] to cueTargets[i]
// cueSeconds[i] real seconds after the play start (it listens where the
// play start is broadcast); a position cue sends its message with its
// position (a drift's start).
public class PlaySceneACues : MonoBehaviour
{
    public float[] cueSeconds = new float[0];
    public GameObject[] cueTargets = new GameObject[0];
    public string[] cueMessages = new string[0];
    public PlaySceneAPositionCue[] positionCues = new PlaySceneAPositionCue[0];

    public void OnPlayStart()
    {
        int count = Mathf.Min(cueSeconds.Length, Mathf.Min(cueTargets.Length, cueMessages.Length));
        for (int i = 0; i < count; ++i)
            StartCoroutine(Cue(cueSeconds[i], cueTargets[i], cueMessages[i]));
        foreach (PlaySceneAPositionCue cue in positionCues)
        {
            if (cue != null)
                StartCoroutine(Cue(cue));
        }
    }

    IEnumerator Cue(float seconds, GameObject target, string message)
    {
        yield return new WaitForSeconds(RealTime.WaitSeconds(seconds));
        if (target)
            target.SendMessage(message, SendMessageOptions.DontRequireReceiver);
    }

    IEnumerator Cue(PlaySceneAPositionCue cue)
    {
        yield return new WaitForSeconds(RealTime.WaitSeconds(cue.seconds));
        if (cue.target)
            cue.target.SendMessage(cue.message, cue.position, SendMessageOptions.DontRequireReceiver);
    }
}

// A cue that carries a position with its message.
[Serializable]
public class PlaySceneAPositionCue
{
    public float seconds;
    public GameObject target;
    public string message = "";
    public Vector3 position;
}
