using System;
using OrvexEngine;

// The second set's bonus target (BonusBasketCore) at the guest's second
// spot, under the names its senders use: a bonus catch reports the basket
// bonus achievement, the voice player says its lines, and its Gone lets the
// guest open a second spot again.
public class BonusTargetB : BonusBasketCore
{
    public static event Action Gone
    {
        add { PlaySet.B.basketFinished += value; }
        remove { PlaySet.B.basketFinished -= value; }
    }

    public override PlaySet Set
    {
        get { return PlaySet.B; }
    }

    protected override void AddScore(int points)
    {
        PlaySceneControllerB.instance.AddScore(points);
    }

    protected override void AskCatchLine()
    {
        VoicePlayerB voice = VoicePlayerB.Present;
        if (voice != null)
            voice.SayBonusLine();
    }

    protected override void AskHoldComment(string tag, bool bonus)
    {
        VoicePlayerB voice = VoicePlayerB.Present;
        if (voice != null)
            voice.SayCatchLine(tag, bonus);
    }

    protected override void OnBonus()
    {
        CatchBonus.ReportAchievement();
    }

    public void Arm()
    {
        ResetState();
    }

    public void OnPropLeft(int spot)
    {
        Open(spot);
    }

    public void OnBonusHit()
    {
        Finish();
    }

    public void OnProjectileHit(GameObject projectileObject)
    {
        Catch(projectileObject);
    }

    public void ClearPoints()
    {
        OnScoreShown();
    }

    public void ProjectileLeft()
    {
        ReleaseSpot();
    }

    public void PlaySecondSound()
    {
        PlayExtraSound();
    }
}
