using OrvexEngine;

// The first set's thrown object (ProjectileCore). It also counts its surface
// contacts across throws: five of them earn the bounce achievement of the
// device's family at the next reset.
public class Projectile : ProjectileCore
{
    const int ContactsForAchievement = 5;

    public int contactCount;

    public override PlaySet Set
    {
        get { return PlaySet.A; }
    }

    protected override string ReleasedMessage
    {
        get { return GameLiterals.ProjectileReleasedMessageA; }
    }

    protected override void OnSurfaceContact()
    {
        contactCount += 1;
    }

    // Below five the count carries over to the next throws.
    protected override void OnReset()
    {
        if (contactCount < ContactsForAchievement)
            return;
        if (DeviceInfo.IsPhone())
            GameCenterBinding.ReportAchievement(GameLiterals.BounceAchievementPhone, 100f);
        else if (DeviceInfo.IsTablet())
            GameCenterBinding.ReportAchievement(GameLiterals.BounceAchievementTablet, 100f);
        contactCount = 0;
    }
}
