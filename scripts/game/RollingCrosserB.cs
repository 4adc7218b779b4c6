// The second set's rolling crosser (RollingCrosserCore). Crossings are asked
// for by count (QueueCrossings, or the controller's bonus blocks straight
// into queuedCrossings) and run one after another: a frame without a pending
// launch launches the next one asked for, and the end of that crossing
// completes one request. Only a crossing that was asked for completes one:
// a hit while at rest, or the end of a crossing launched by message alone,
// leaves the requests as they were, and the count never goes below none.
public class RollingCrosserB : RollingCrosserCore
{
    public int queuedCrossings;
    public bool launchPending;

    public override PlaySet Set
    {
        get { return PlaySet.B; }
    }

    // A crossing under way goes home, so that it does not stand where it
    // stopped; the requests are cleared.
    public override void Init()
    {
        if (rolling)
        {
            speed = 0f;
            mover.position = homePosition;
        }
        base.Init();
        queuedCrossings = 0;
        launchPending = false;
    }

    // A crossing that ends here is followed by the next one on the next
    // frame: the launch step has run already.
    public override void Update()
    {
        if (!launchPending && queuedCrossings > 0)
        {
            launchPending = true;
            Launch();
        }
        Roll();
    }

    public void QueueCrossings(int count)
    {
        queuedCrossings = System.Math.Max(0, queuedCrossings + count);
    }

    public void CompleteCrossings(int count)
    {
        queuedCrossings = System.Math.Max(0, queuedCrossings - count);
        launchPending = false;
    }

    protected override void ReturnedHome()
    {
        if (launchPending)
            CompleteCrossings(1);
    }
}
