using System.Collections;
using OrvexEngine;

// Tells the object that hit it the name of the surface (its parent) and its
// own parents that it was hit, then keeps quiet for a real second.
public class CollisionReporter : MonoBehaviour
{
    public bool armed = true;
    public bool parentWarned;

    public void OnCollisionEnter(Collision c)
    {
        if (!armed)
            return;
        armed = false;
        c.gameObject.SendMessage(GameLiterals.CollisionReportMessage, RelayParent.NameOf(this, ref parentWarned));
        SendMessageUpwards(GameLiterals.CollisionUpwardMessage);
        StartCoroutine(Rearm(RealTime.WaitSeconds(1f)));
    }

    IEnumerator Rearm(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => armed = true);
    }
}
