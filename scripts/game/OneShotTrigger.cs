using OrvexEngine;

// Tells its target once that it was hit and switches its own object off;
// nothing arms it again. Its argument (a trigger's collider, or a message's
// value) is not used.
public class OneShotTrigger : MonoBehaviour
{
    public GameObject target;
    public bool armed = true;

    public void Fire(object unused)
    {
        if (!armed)
            return;
        target.SendMessage(GameLiterals.HitRelayMessage);
        armed = false;
        gameObject.active = false;
    }
}
