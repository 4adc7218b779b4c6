using OrvexEngine;

// The networked sample's cube: the server moves it; its network view sends
// the position, and a client logs where it goes, twice a second at most.
public class NetCube : MonoBehaviour
{
    private Vector3 last;
    private float nextLog;

    void Update()
    {
        if (Network.isServer)
        {
            transform.position = new Vector3(Time.time, 0.0F, 0.0F);
            return;
        }
        Vector3 position = transform.position;
        if (!Network.isClient || position == last)
            return;
        last = position;
        if (Time.realtimeSinceStartup < nextLog)
            return;
        nextLog = Time.realtimeSinceStartup + 0.5F;
        Debug.Log("Client: the synced cube is at x=" + position.x.ToString("F2"));
    }
}
