using System.Text;
using OrvexEngine;

namespace NetworkTests
{
    // What the scripts heard, in order; the test program reads and clears it.
    public static class Trace
    {
        private static StringBuilder s_Text = new StringBuilder();

        public static void Add(string entry)
        {
            if (s_Text.Length > 0)
                s_Text.Append(" | ");
            s_Text.Append(entry);
        }

        public static string Drain()
        {
            string text = s_Text.ToString();
            s_Text.Length = 0;
            return text;
        }
    }

    // Every networking message, with its argument as the script sees it.
    public class NetworkListener : MonoBehaviour
    {
        void OnServerInitialized(NetworkPlayer player)
        {
            Trace.Add("OnServerInitialized " + player);
        }

        void OnPlayerConnected(NetworkPlayer player)
        {
            Trace.Add("OnPlayerConnected " + player + " from " + player.ipAddress);
        }

        void OnConnectedToServer()
        {
            Trace.Add("OnConnectedToServer as " + Network.player + ", " + Network.peerType);
        }

        void OnPlayerDisconnected(NetworkPlayer player)
        {
            Trace.Add("OnPlayerDisconnected " + player);
        }

        void OnDisconnectedFromServer(NetworkDisconnection info)
        {
            Trace.Add("OnDisconnectedFromServer " + info);
        }

        void OnFailedToConnect(NetworkConnectionError error)
        {
            Trace.Add("OnFailedToConnect " + error);
        }

        void OnMasterServerEvent(MasterServerEvent what)
        {
            Trace.Add("OnMasterServerEvent " + what);
        }

        void OnFailedToConnectToMasterServer(NetworkConnectionError error)
        {
            Trace.Add("OnFailedToConnectToMasterServer " + error);
        }
    }

    // The script API, called the way a game calls it.
    public static class NetworkCalls
    {
        public static string StartServer(int port)
        {
            NetworkConnectionError result = Network.InitializeServer(4, port);
            Network.sendRate = 30;
            Network.logLevel = NetworkLogLevel.Informational;
            return result + " " + Network.peerType + " " + Network.isServer + " player " + Network.player + " rate " +
                   Network.sendRate + " log " + Network.logLevel;
        }

        public static string Connect(int port, string password)
        {
            return Network.Connect("127.0.0.1", port, password).ToString();
        }

        public static string Connections()
        {
            StringBuilder text = new StringBuilder();
            foreach (NetworkPlayer player in Network.connections)
                text.Append(player + "@" + player.ipAddress + " ");
            return text.ToString().Trim();
        }

        public static string AllocateViewIDs(int count)
        {
            StringBuilder text = new StringBuilder();
            for (int i = 0; i < count; ++i)
            {
                NetworkViewID id = Network.AllocateViewID();
                text.Append(id + (id.isMine ? " mine" : " theirs") + " of " + id.owner + "; ");
            }
            return text.ToString();
        }

        public static string Settings()
        {
            Network.SetLevelPrefix(40000);
            Network.isMessageQueueRunning = false;
            bool stopped = !Network.isMessageQueueRunning;
            Network.isMessageQueueRunning = true;
            Network.sendRate = -1;
            Network.minimumAllocatableViewIDs = 120;
            return "stopped " + stopped + " rate " + Network.sendRate + " minimum " + Network.minimumAllocatableViewIDs;
        }

        public static string ViewOf(GameObject gameObject)
        {
            NetworkView view = gameObject.networkView;
            if (view == null)
                return "none";
            view.group = 3;
            view.stateSynchronization = NetworkStateSynchronization.Unreliable;
            view.viewID = Network.AllocateViewID();
            return view.viewID + " group " + view.group + " " + view.stateSynchronization + " observes " +
                   (view.observed == null ? "nothing" : view.observed.GetType().Name) + " unassigned " +
                   (view.viewID == NetworkViewID.unassigned);
        }

        // Every host of the master server's last answer, as scripts see it.
        public static string PollHosts()
        {
            StringBuilder text = new StringBuilder();
            foreach (HostData host in MasterServer.PollHostList())
                text.Append(host.gameType + "/" + host.gameName + " (" + host.comment + ") " + host.connectedPlayers +
                            " of " + host.playerLimit + " port " + host.port + " nat " + host.useNat + " password " +
                            host.passwordProtected + " addresses " + host.ip.Length + "; ");
            return text.ToString();
        }

        private static Ping s_Ping;

        public static string StartPing(string address)
        {
            s_Ping = new Ping(address);
            return s_Ping.ip + " done " + s_Ping.isDone;
        }

        public static string PingResult()
        {
            return s_Ping.isDone ? "done " + s_Ping.time : "pending";
        }
    }
}
