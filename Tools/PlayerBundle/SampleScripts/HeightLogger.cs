using OrvexEngine;

// Reports the height of every object under it once a second.
public class HeightLogger : MonoBehaviour
{
    private float nextReport = 1.0f;

    void Update()
    {
        if (Time.time < nextReport)
            return;
        nextReport += 1.0f;
        string line = string.Format("Heights at t={0:F2}s:", Time.time);
        foreach (Transform child in transform)
            line += string.Format(" {0} {1:F2}", child.name, child.position.y);
        Debug.Log(line);
    }
}
