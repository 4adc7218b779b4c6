using OrvexEngine;

namespace ReplicationBenchmarks
{
    // Answers every Ping with a Pong to its sender.
    public class Echo : MonoBehaviour
    {
        [RPC]
        void Ping(int number, NetworkMessageInfo info)
        {
            networkView.RPC("Pong", info.sender, number);
        }
    }
}
