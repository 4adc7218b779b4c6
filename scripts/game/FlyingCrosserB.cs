using OrvexEngine;

// The second set's flying crosser (FlyingCrosserCore): every flight starts
// from one set of values (startXA or startXB, startZ); a hit counts an event
// of the round and scores the level's rider value as points without a hit,
// floating them where the crosser was hit, the text back on the crosser
// once it has floated.
public class FlyingCrosserB : FlyingCrosserCore
{
    public SpriteText scoreText;
    public Transform scoreTextTransform;
    public GameObject scorePopup;
    public float startXA;
    public float startXB;
    public float startZ;
    public Vector3 scoreTextHome;

    public override PlaySet Set
    {
        get { return PlaySet.B; }
    }

    protected override void OnAwake()
    {
        if (scoreTextTransform)
            scoreTextHome = scoreTextTransform.localPosition;
    }

    protected override void OnStarted()
    {
        scoreText.Text = "";
    }

    protected override Vector3 StartPosition(int level)
    {
        return new Vector3(Random.Range(0, 2) == 1 ? startXA : startXB, FlightHeight, startZ);
    }

    public void ApplyLevelSpeed()
    {
        speed = speeds[Controller.level];
    }

    // The text stays where the hit happened while the crosser goes home.
    protected override void BeforeHitReturn()
    {
        scoreTextTransform.parent = null;
    }

    protected override void RewardHit()
    {
        PlaySceneControllerB controller = PlaySceneControllerB.instance;
        controller.eventCount += 1;
        int points = riderValues[controller.level];
        controller.AddPoints(points);
        ShowPoints(points);
    }

    void ShowPoints(int points)
    {
        scoreText.Text = points.ToString();
        Tween.MoveFrom(scorePopup, Tween.Hash(GameLiterals.TweenY, -0.27f,
                                              GameLiterals.TweenDuration, RealTime.TweenSeconds(1.5f),
                                              GameLiterals.TweenIsLocal, true,
                                              GameLiterals.TweenCompletionMethod, GameLiterals.ScoreShownMethod,
                                              GameLiterals.TweenCompletionTarget, gameObject));
    }

    public void OnScoreShown()
    {
        scoreText.Text = "";
        scoreTextTransform.parent = ownTransform;
        scoreTextTransform.localPosition = scoreTextHome;
    }
}
