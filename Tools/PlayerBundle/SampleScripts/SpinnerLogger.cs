using OrvexEngine;

// Reports the Spinner's blade once a second and its clip's beat, and fades
// from "Spin" over to "Sway" at 2 s.
public class SpinnerLogger : MonoBehaviour
{
    private float nextReport = 1.0f;
    private bool swayed;

    void Update()
    {
        if (!swayed && Time.time >= 2.0f)
        {
            swayed = true;
            animation.Blend("Spin", 0.0f, 0.5f);
            animation.Blend("Sway", 1.0f, 0.5f);
            Debug.Log("Spinner fades to Sway");
        }
        if (Time.time < nextReport)
            return;
        nextReport += 1.0f;
        Transform blade = transform.Find("Blade");
        Vector3 position = blade.localPosition;
        Debug.Log(string.Format("Spinner pose at t={0:F2}s: blade at ({1:F2}, {2:F2}), turned {3:F0} degrees",
                                Time.time, position.x, position.y, blade.eulerAngles.y));
    }

    void OnBeat(int beat)
    {
        Debug.Log(string.Format("Spinner beat {0} at t={1:F2}s", beat, Time.time));
    }
}
