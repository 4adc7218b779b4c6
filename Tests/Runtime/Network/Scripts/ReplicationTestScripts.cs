using OrvexEngine;

namespace NetworkTests
{
    // Remote procedure calls with every kind of parameter the network carries,
    // and some it does not.
    public class RPCTarget : MonoBehaviour
    {
        [RPC]
        void Note(string text, NetworkMessageInfo info)
        {
            Trace.Add("Note " + text + " from " + info.sender + " at " + info.networkView.viewID);
        }

        [RPC]
        void TakesViewID(NetworkViewID viewID, NetworkMessageInfo info)
        {
            Trace.Add("TakesViewID " + viewID + " from " + info.sender + " for " + info.networkView.viewID +
                      " sent at " + info.timestamp);
        }

        [RPC]
        void TakesLong(long value)
        {
            Trace.Add("TakesLong " + value);
        }

        [RPC]
        void TakesBytes(byte[] bytes)
        {
            Trace.Add("TakesBytes " + System.BitConverter.ToString(bytes));
        }

        [RPC]
        void TakesInts(int[] values)
        {
            Trace.Add("TakesInts " + values.Length);
        }

        [RPC]
        void TakesAll(bool flag, int number, float fraction, NetworkPlayer player, Vector3 position,
                      Quaternion rotation)
        {
            Trace.Add("TakesAll " + flag + " " + number + " " + fraction + " " + player + " " + position.x + " " +
                      rotation.w);
        }

        void WithoutAttribute()
        {
            Trace.Add("WithoutAttribute ran");
        }
    }

    // A second script with a Note the network cannot call: the call runs on
    // the first script that takes its arguments.
    public class RPCFirstTarget : MonoBehaviour
    {
        [RPC]
        void Note(long number)
        {
            Trace.Add("first Note " + number);
        }
    }

    // A view's state packed by the script itself.
    public class StateScript : MonoBehaviour
    {
        public int counter = 5;
        public float speed = 1.5F;

        void OnSerializeNetworkView(BitStream stream, NetworkMessageInfo info)
        {
            stream.Serialize(ref counter);
            stream.Serialize(ref speed, 0.01F);
            Trace.Add((stream.isWriting ? "wrote " : "read ") + counter + " " + speed + " for " +
                      info.networkView.viewID);
        }
    }

    // A stream kept past its call.
    public class KeepsTheStream : MonoBehaviour
    {
        public static BitStream kept;

        void OnSerializeNetworkView(BitStream stream, NetworkMessageInfo info)
        {
            kept = stream;
        }
    }

    public class InstantiateListener : MonoBehaviour
    {
        void OnNetworkInstantiate(NetworkMessageInfo info)
        {
            Trace.Add("OnNetworkInstantiate " + gameObject.name + " " + networkView.viewID + " from " + info.sender);
        }
    }

    public static class ReplicationCalls
    {
        public static string SendRPC(NetworkView view, string name, int mode)
        {
            view.RPC(name, (RPCMode)mode, "hello");
            return "sent";
        }

        public static string SendToPlayer(NetworkView view, int player)
        {
            NetworkPlayer target = Network.player;
            foreach (NetworkPlayer connected in Network.connections)
            {
                if (connected.ToString() == player.ToString())
                    target = connected;
            }
            view.RPC("Note", target, "to one");
            return "sent to " + target;
        }

        public static string SendUnsendable(NetworkView view)
        {
            view.RPC("Note", RPCMode.Others, new System.Text.StringBuilder());
            return "sent";
        }

        public static string UseKeptStream()
        {
            int value = 0;
            try
            {
                KeepsTheStream.kept.Serialize(ref value);
                return "no exception";
            }
            catch (OrvexException)
            {
                return "OrvexException";
            }
        }
    }
}

namespace NetworkTests
{
    // A Note without the attribute: found first, it stops the call.
    public class NoteWithoutAttribute : MonoBehaviour
    {
        void Note(string text)
        {
            Trace.Add("unmarked Note ran");
        }
    }
}
