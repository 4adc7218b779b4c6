using System.Collections;
using OrvexEngine;

// As CollisionReporter, with its own word to its parents: one report a real
// second.
public class RearmingCollisionReporter : MonoBehaviour
{
    public bool armed = true;
    public bool parentWarned;

    public void OnCollisionEnter(Collision c)
    {
        if (!armed)
            return;
        armed = false;
        c.gameObject.SendMessage(GameLiterals.CollisionReportMessage, RelayParent.NameOf(this, ref parentWarned));
        SendMessageUpwards(GameLiterals.CollisionUpwardMessage2);
        StartCoroutine(Rearm(RealTime.WaitSeconds(1f)));
    }

    IEnumerator Rearm(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => armed = true);
    }
}
