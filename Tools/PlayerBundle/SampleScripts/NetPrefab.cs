using OrvexEngine;

// The networked sample's prefab: each machine logs the clone it made.
public class NetPrefab : MonoBehaviour
{
    void OnNetworkInstantiate(NetworkMessageInfo info)
    {
        Debug.Log((Network.isServer ? "Server" : "Client") + ": instantiated " + gameObject.name + " with " +
                  networkView.viewID + " from player " + info.sender);
    }
}
