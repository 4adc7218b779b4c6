using OrvexEngine;

// Two behaviours that say when they wake and start: the manifest gives the
// first an order before the second's, whatever the scene's order.
public class EarlyStarter : MonoBehaviour
{
    void Awake() { Debug.Log("awake EarlyStarter " + name); }
    void Start() { Debug.Log("start EarlyStarter " + name); }
    // Called by an animation event of its object's clip.
    void Relay() { Debug.Log("event Relay " + name); }
}

public class LateStarter : MonoBehaviour
{
    void Awake() { Debug.Log("awake LateStarter " + name); }
    void Start() { Debug.Log("start LateStarter " + name); }
}

// A behaviour that cannot be made: its constructor throws.
public class BrokenOnConstruction : MonoBehaviour
{
    public BrokenOnConstruction()
    {
        throw new System.InvalidOperationException("not today");
    }
}
