using OrvexEngine;

// The networked sample's prefab: each machine logs the clone it made, and
// the clone's end while the game runs.
public class NetPrefab : MonoBehaviour
{
    private string described;

    void OnNetworkInstantiate(NetworkMessageInfo info)
    {
        described = gameObject.name + " with " + networkView.viewID;
        Debug.Log(Role() + ": instantiated " + described + " from player " + info.sender);
    }

    void OnDestroy()
    {
        if (described != null && Network.peerType != NetworkPeerType.Disconnected)
            Debug.Log(Role() + ": " + described + " was destroyed");
    }

    private static string Role()
    {
        return Network.isServer ? "Server" : "Client";
    }
}
