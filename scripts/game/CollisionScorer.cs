using OrvexEngine;

// As CollisionReporter, with hit feedback (a camera shake) and one report
// every half real second.
public class CollisionScorer : CollisionRelay
{
    public GameObject feedbackTarget;

    protected override string UpwardMessage => GameLiterals.CollisionUpwardMessage3;
    protected override float QuietRealSeconds => 0.5f;

    protected override void Reported()
    {
        feedbackTarget.SendMessage(GameLiterals.HitFeedbackMessage, 1);
    }
}
