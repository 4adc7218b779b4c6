// The first set's rolling crosser (RollingCrosserCore), launched by message.
public class RollingCrosser : RollingCrosserCore
{
    public override PlaySet Set
    {
        get { return PlaySet.A; }
    }
}
