// The second set's thrown object (ProjectileCore): no contact count and no
// achievement; stopped and sent home, it counts its kind (the set's flag).
public class ProjectileB : ProjectileCore
{
    public override PlaySet Set
    {
        get { return PlaySet.B; }
    }

    protected override string ReleasedMessage
    {
        get { return GameLiterals.ProjectileReleasedMessageB; }
    }
}
