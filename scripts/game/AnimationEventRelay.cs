using OrvexEngine;

// Passes an animation event of its object's clip up to the behaviours of its
// object and its parents (a pop-up target's second stage).
public class AnimationEventRelay : MonoBehaviour
{
    public void Relay()
    {
        SendMessageUpwards(GameLiterals.AnimationEventRelayMessage);
    }
}
