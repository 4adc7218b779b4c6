using System.Collections;
using OrvexEngine;

// A time pickup: the object that enters it gives the round the current
// level's pickup seconds and is told it took them; then the pickup keeps
// quiet for two real seconds.
public class PickupTrigger : MonoBehaviour
{
    public bool armed = true;

    public void OnTriggerEnter(Collider other)
    {
        if (!armed)
            return;
        PlaySceneControllerA.instance.AddPickupTime();
        other.gameObject.SendMessage(GameLiterals.PickupTakenMessage);
        SendMessageUpwards(GameLiterals.PickupUpwardMessage);
        armed = false;
        StartCoroutine(Rearm(RealTime.WaitSeconds(2f)));
    }

    IEnumerator Rearm(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => armed = true);
    }
}
