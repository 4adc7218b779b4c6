using System.Collections;
using OrvexEngine;

// A trigger that passes on what entered it, then keeps quiet for a while in
// real seconds: the several colliders of one object entering together count
// once. What it tells may switch it off (a catch zone that closes on its
// catch); an object switched off runs no coroutine, so it is armed again
// when it is switched on, and a pause it was in when switched off ends too.
public abstract class QuietTrigger : MonoBehaviour
{
    public bool armed = true;

    protected abstract float QuietSeconds { get; }

    protected abstract void Pass(Collider other);

    public void OnEnable()
    {
        armed = true;
    }

    public void OnTriggerEnter(Collider other)
    {
        if (!armed)
            return;
        armed = false;
        Pass(other);
        if (gameObject.active)
            StartCoroutine(Rearm(RealTime.WaitSeconds(QuietSeconds)));
    }

    IEnumerator Rearm(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => armed = true);
    }
}
