using OrvexEngine;

// The second set's main basket (MainBasketCore): its walk-in and pacing
// follow the controller's level, a later entry first moves it to a new
// drawn spot, and it keeps what it caught, which ReleaseCaught and
// Reappear send home.
public class MainBasketB : MainBasketCore
{
    public GameObject caught;

    public override PlaySet Set
    {
        get { return PlaySet.B; }
    }

    protected override void EnterAtStart()
    {
        Enter();
    }

    // Walks in at an enabled level the first time; after that it moves to a
    // new entry x and paces on from there.
    public void Enter()
    {
        if (WalkIn(Controller.level) || !entered)
            return;
        Tween.MoveTo(gameObject, Tween.Hash(GameLiterals.TweenX, entryXs[Random.Range(0, entryXs.Length)],
                                            GameLiterals.TweenDuration, RealTime.TweenSeconds(0.5f),
                                            GameLiterals.TweenEasing, Tween.EaseKind.Linear,
                                            GameLiterals.TweenCompletionMethod, GameLiterals.BasketResumeMethod));
    }

    public void Patrol()
    {
        Patrol(Controller.level);
    }

    // Only while it has a catch in hand (the hit clip or the hold).
    public void ReleaseCaught()
    {
        if (!caught || (state != FirstCatch && state != Holding))
            return;
        Tween.Stop(caught);
        caught.SendMessage(GameLiterals.TimeUpObjectMessage);
        caught = null;
    }

    public void Reappear()
    {
        ReleaseCaught();
        Enter();
    }

    protected override void OnCaught(GameObject caughtObject)
    {
        caught = caughtObject;
    }

    protected override void AddScore(int points)
    {
        PlaySceneControllerB.instance.AddScore(points);
    }

    protected override void AskStreakLine()
    {
        VoicePlayerB voice = VoicePlayerB.Present;
        if (voice != null)
            voice.SayObjectLine();
    }

    protected override void AskCatchComment(string tag, bool bonus)
    {
        VoicePlayerB voice = VoicePlayerB.Present;
        if (voice != null)
            voice.SayReactionLine(tag, bonus);
    }
}
