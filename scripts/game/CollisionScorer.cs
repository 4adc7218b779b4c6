using System.Collections;
using OrvexEngine;

// As CollisionReporter, with hit feedback (a camera shake) and one report
// every half real second.
public class CollisionScorer : MonoBehaviour
{
    public GameObject feedbackTarget;
    public bool armed = true;
    public bool parentWarned;

    public void OnCollisionEnter(Collision c)
    {
        if (!armed)
            return;
        armed = false;
        c.gameObject.SendMessage(GameLiterals.CollisionReportMessage, RelayParent.NameOf(this, ref parentWarned));
        SendMessageUpwards(GameLiterals.CollisionUpwardMessage3);
        feedbackTarget.SendMessage(GameLiterals.HitFeedbackMessage, 1);
        StartCoroutine(Rearm(RealTime.WaitSeconds(0.5f)));
    }

    IEnumerator Rearm(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => armed = true);
    }
}
