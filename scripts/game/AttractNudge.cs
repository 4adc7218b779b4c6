using OrvexEngine;

// An attract target of the front end: each nudge the menu sends punches
// the object's scale by the nudge's amount for one real second.
public class AttractNudge : MonoBehaviour
{
    const float NudgeSeconds = 1f;

    public void Nudge(Vector3 amount)
    {
        Tween.PunchScale(gameObject, amount, RealTime.TweenSeconds(NudgeSeconds));
    }
}
