using OrvexEngine;

// The first set's projectile queue: each level has its own pool, walked in a
// cycle while the level lasts, and the special projectile swap remembers the
// level it was made in.
public partial class PlaySceneControllerA
{
    protected override GameObject[] IssuePool
    {
        get { return currentPool; }
    }

    // Issues the next projectile of the level's pool to the presenter. After
    // time-up no new one is issued.
    public override void NextProjectile()
    {
        if (state == TimedOut)
            return;
        currentProjectile = currentPool[poolIndex];
        CountIssued(currentProjectile);
        currentProjectile.active = true;
        poolIndex = poolIndex == currentPool.Length - 1 ? 0 : poolIndex + 1;
        projectileListener.SendMessage(GameLiterals.CurrentObjectMessageA, currentProjectile);
    }

    public override void InsertSpecialProjectile()
    {
        if (specialInserted)
            return;
        displacedLevel = level;
        base.InsertSpecialProjectile();
    }

    // A level change since the swap leaves the special projectile in the old
    // level's pool, which is no longer used.
    protected override bool DisplacedPoolInUse()
    {
        return displacedLevel == level;
    }

    public override void EndSpecialMode()
    {
        UnfreezeRoundTimer();
        base.EndSpecialMode();
    }
}
