using System.Collections;
using OrvexEngine;

// Passes the object that entered its trigger up to its parents' catch, then
// keeps quiet for a quarter of a real second: the several colliders of one
// object entering together count once.
public class CatchTrigger : MonoBehaviour
{
    public bool armed = true;

    public void OnTriggerEnter(Collider other)
    {
        if (!armed)
            return;
        SendMessageUpwards(GameLiterals.CatchRelayMessage, other.gameObject);
        // A catcher that switched the trigger off with the catch finds it
        // armed when it is back: a switched-off object runs no pause.
        if (!gameObject.active)
            return;
        armed = false;
        StartCoroutine(Rearm(RealTime.WaitSeconds(0.25f)));
    }

    IEnumerator Rearm(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => armed = true);
    }
}
