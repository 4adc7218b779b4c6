using System.Collections;
using System.Globalization;
using OrvexEngine;

// Three tweens one after another, each started by the previous one's finish:
// a move along a path through three waypoints facing along it, a full turn
// about y, then a punch of the scale. The pose is logged at each finish.
public class ShowcaseSample : MonoBehaviour
{
    void Start()
    {
        Vector3[] waypoints = { new Vector3(2f, 0f, 0f), new Vector3(2f, 0f, 2f), new Vector3(0f, 0f, 2f) };
        Tween.MoveTo(gameObject, Tween.Hash("waypoints", waypoints, "duration", 1f, "easing", "linear",
                                            "facealongpath", true, "onfinish", "OnPathFinished"));
    }

    void OnPathFinished()
    {
        LogPose("path");
        Tween.RotateBy(gameObject, Tween.Hash("amount", new Vector3(0f, 1f, 0f), "duration", 0.75f, "easing", "linear",
                                              "onfinish", "OnTurnFinished"));
    }

    void OnTurnFinished()
    {
        LogPose("turn");
        Tween.PunchScale(gameObject, Tween.Hash("amount", new Vector3(0.5f, 0.5f, 0.5f), "duration", 0.5f,
                                                "onfinish", "OnPunchFinished"));
    }

    void OnPunchFinished()
    {
        LogPose("punch");
    }

    void LogPose(string step)
    {
        Transform t = transform;
        Debug.Log("Showcase " + step + " finished: position " + Text(t.position) + ", scale " + Text(t.localScale));
    }

    static string Text(Vector3 v)
    {
        // Whole tenths: the pose is read after eased floating-point steps.
        return string.Format(CultureInfo.InvariantCulture, "({0:0.0}, {1:0.0}, {2:0.0})", v.x + 0f, v.y + 0f, v.z + 0f);
    }
}
