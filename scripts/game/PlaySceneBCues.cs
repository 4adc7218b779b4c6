using System.Collections;
using OrvexEngine;

// Content helper of the second set's play scene, not part of the game's
// flow: what nothing in the scene sends by itself for a `make play` run
// (the flying crosser's launch, the catcher's charges and its opening) is
// sent on a timetable. Cue i sends cueMessages[i] to cueTargets[i]
// cueSeconds[i] real seconds after the play start (it listens where the
// play start is broadcast).
public class PlaySceneBCues : MonoBehaviour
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
