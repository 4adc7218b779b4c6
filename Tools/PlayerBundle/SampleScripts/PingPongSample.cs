using System.Collections;
using OrvexEngine;

// A float tween from 0 to 10 and back, a second each way, for as long as
// level 0 lasts; each finished pass is logged.
public class PingPongSample : MonoBehaviour
{
    private int passes;
    private float value;

    void Start()
    {
        Hashtable args = Tween.NormalizeArgs(Tween.Hash("from", 0f, "to", 10f, "duration", 1f, "easing", "linear",
                                                        "repeat", "pingpong", "onstep", "OnValue", "onfinish",
                                                        "OnPassFinished"));
        args["kind"] = "value";
        args["mode"] = "float";
        Tween.Launch(gameObject, args);
    }

    void OnValue(float current)
    {
        value = current;
    }

    void OnPassFinished()
    {
        passes++;
        Debug.Log("PingPong tween pass " + passes + " finished at " + value);
    }
}
