using OrvexEngine;

// Casts a ray straight down once a second and tells what it meets.
public class RayProber : MonoBehaviour
{
    private float nextProbe = 1.0f;

    void Update()
    {
        if (Time.time < nextProbe)
            return;
        nextProbe += 1.0f;
        RaycastHit hit;
        if (Physics.Raycast(transform.position, new Vector3(0, -1, 0), out hit, float.PositiveInfinity, -1))
            Debug.Log(string.Format("Ray down from {0} hit {1} at {2:F1}", name, hit.transform.name, hit.distance));
        else
            Debug.Log(string.Format("Ray down from {0} hit nothing", name));
    }
}
