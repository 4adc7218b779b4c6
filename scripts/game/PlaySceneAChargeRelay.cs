using OrvexEngine;

// Content helper of the first set's play scene, not part of the game's
// flow: nothing in the first set charges the bonus catcher, so on the back
// wall this passes each hit its relays report upwards to the catcher as a
// charge of its meter.
public class PlaySceneAChargeRelay : MonoBehaviour
{
    public GameObject catcher;

    public void OnSurfaceHit()
    {
        Charge();
    }

    public void OnSurfaceHit2()
    {
        Charge();
    }

    public void OnSurfaceHit3()
    {
        Charge();
    }

    void Charge()
    {
        if (catcher)
            catcher.SendMessage(GameLiterals.SampleChargeMessage);
    }
}
