using System.Collections;
using OrvexEngine;

// Content helper of the first set's play scene, not part of the game's
// flow: nothing in the first set sends its boss the messages of a visit or
// of a hit window, so for a `make play` run this sends them on a timetable.
// Cue i sends cueMessages[i] to cueTargets[i] cueSeconds[i] real seconds
// after the play start (it listens where the play start is broadcast).
public class PlaySceneACues : MonoBehaviour
{
    public float[] cueSeconds = new float[0];
    public GameObject[] cueTargets = new GameObject[0];
    public string[] cueMessages = new string[0];

    public void OnPlayStart()
    {
        int count = Mathf.Min(cueSeconds.Length, Mathf.Min(cueTargets.Length, cueMessages.Length));
        for (int i = 0; i < count; ++i)
            StartCoroutine(Cue(cueSeconds[i], cueTargets[i], cueMessages[i]));
    }

    IEnumerator Cue(float seconds, GameObject target, string message)
    {
        yield return new WaitForSeconds(RealTime.WaitSeconds(seconds));
        if (target)
            target.SendMessage(message, SendMessageOptions.DontRequireReceiver);
    }
}
