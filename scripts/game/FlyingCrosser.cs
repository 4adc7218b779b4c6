using OrvexEngine;

// The first set's flying crosser (FlyingCrosserCore): its flights start low
// and near (lowXA or lowXB, lowZ) in level 1, high and far (highXA or
// highXB, highZ) from level 2; a hit gives the round five seconds.
public class FlyingCrosser : FlyingCrosserCore
{
    public float lowXA;
    public float lowXB;
    public float highXA;
    public float highXB;
    public float lowZ;
    public float highZ;

    public override PlaySet Set
    {
        get { return PlaySet.A; }
    }

    protected override Vector3 StartPosition(int level)
    {
        bool first = Random.Range(0, 2) == 1;
        if (level < 2)
            return new Vector3(first ? lowXA : lowXB, FlightHeight, lowZ);
        return new Vector3(first ? highXA : highXB, FlightHeight, highZ);
    }

    protected override void RewardHit()
    {
        PlaySceneControllerA.instance.AddBonusSeconds();
    }
}
