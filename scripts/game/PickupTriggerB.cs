using System.Collections;
using OrvexEngine;

// Passes the object that entered this trigger up to its parents, at most
// once every two real seconds: the several colliders of one object entering
// together count once. What it tells may switch it off (a catch zone that
// closes on its catch); an object switched off runs no coroutine, so it is
// armed again when it is switched on.
public class PickupTriggerB : MonoBehaviour
{
    public bool armed = true;

    public void OnEnable()
    {
        armed = true;
    }

    public void OnTriggerEnter(Collider other)
    {
        if (!armed)
            return;
        armed = false;
        SendMessageUpwards(GameLiterals.PickupUpwardMessageB, other.gameObject);
        if (gameObject.active)
            StartCoroutine(Rearm(RealTime.WaitSeconds(2f)));
    }

    IEnumerator Rearm(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => armed = true);
    }
}
