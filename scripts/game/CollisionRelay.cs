using System.Collections;
using OrvexEngine;

// What the surfaces' collision relays share: on a hit, the object that hit
// learns the surface's name (the relay's parent) and the relay's parents its
// own word; then the relay keeps quiet for its real-time pause.
public abstract class CollisionRelay : MonoBehaviour
{
    public bool armed = true;
    public bool parentWarned;

    protected abstract string UpwardMessage { get; }
    protected abstract float QuietRealSeconds { get; }

    protected virtual void Reported()
    {
    }

    public void OnCollisionEnter(Collision c)
    {
        if (!armed)
            return;
        armed = false;
        c.gameObject.SendMessage(GameLiterals.CollisionReportMessage, RelayParent.NameOf(this, ref parentWarned));
        SendMessageUpwards(UpwardMessage);
        Reported();
        StartCoroutine(Rearm(RealTime.WaitSeconds(QuietRealSeconds)));
    }

    IEnumerator Rearm(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => armed = true);
    }
}
