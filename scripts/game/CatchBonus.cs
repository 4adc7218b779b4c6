using OrvexEngine;

// The rule the catchers of the swiping sets score a catch by: a projectile
// that reached the catcher off something else (another surface last, or at
// least two changes of surface) earns half as many points again; one that
// touched nothing, or only the catcher itself, does not. The bonus's
// achievement is the device family's; a device of neither family reports
// nothing.
public static class CatchBonus
{
    // The caught object's projectile of the set, or none.
    public static ProjectileCore ProjectileOf(GameObject caught, PlaySet set)
    {
        ProjectileCore projectile = caught ? caught.GetComponent<ProjectileCore>() : null;
        return projectile && projectile.Set == set ? projectile : null;
    }

    public static bool Earned(ProjectileCore projectile, string catcherName)
    {
        string last = projectile.lastSurface;
        if (string.IsNullOrEmpty(last))
            return false;
        return projectile.surfaceChanges >= 2 || last != catcherName;
    }

    // Points and half as many again (rounded down) on a bonus.
    public static int Points(int points, bool bonus)
    {
        return bonus ? points + points / 2 : points;
    }

    public static void ReportAchievement()
    {
        if (DeviceInfo.IsPhone())
            GameCenterBinding.ReportAchievement(GameLiterals.BasketBonusAchievementPhone, 100f);
        else if (DeviceInfo.IsTablet())
            GameCenterBinding.ReportAchievement(GameLiterals.BasketBonusAchievementTablet, 100f);
    }
}
