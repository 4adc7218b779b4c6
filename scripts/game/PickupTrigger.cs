using OrvexEngine;

// A time pickup: the object that enters it gives the round the current
// level's pickup seconds and is told it took them; then the pickup keeps
// quiet for two real seconds.
public class PickupTrigger : QuietTrigger
{
    protected override float QuietSeconds
    {
        get { return 2f; }
    }

    protected override void Pass(Collider other)
    {
        PlaySceneControllerA.instance.AddPickupTime();
        other.gameObject.SendMessage(GameLiterals.PickupTakenMessage);
        SendMessageUpwards(GameLiterals.PickupUpwardMessage);
    }
}
