using System.Collections;
using OrvexEngine;

// Passes the object that entered this trigger up to its parents, at most
// once every two real seconds: the several colliders of one object entering
// together count once.
public class PickupTriggerB : MonoBehaviour
{
    public bool armed = true;

    public void OnTriggerEnter(Collider other)
    {
        if (!armed)
            return;
        SendMessageUpwards(GameLiterals.PickupUpwardMessageB, other.gameObject);
        armed = false;
        StartCoroutine(Rearm(RealTime.WaitSeconds(2f)));
    }

    IEnumerator Rearm(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => armed = true);
    }
}
