using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // The networked game from scripts: start a server or connect to one,
    // disconnect, and the state of this machine's part in the game. Connection
    // events arrive as messages (OnServerInitialized, OnPlayerConnected,
    // OnConnectedToServer, OnPlayerDisconnected, OnDisconnectedFromServer,
    // OnFailedToConnect).
    public sealed class Network
    {
        // This machine becomes the server (player 0) for up to the given
        // number of connections, on the port (0: one the system chooses).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern NetworkConnectionError InitializeServer(int connections, int listenPort);

        public static NetworkConnectionError Connect(string IP, int remotePort)
        {
            return Connect(IP, remotePort, "");
        }

        // The outcome arrives as OnConnectedToServer or OnFailedToConnect.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern NetworkConnectionError Connect(string IP, int remotePort, string password);

        public static void Disconnect()
        {
            Disconnect(200);
        }

        // Waits up to the time in milliseconds for the others to hear it.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Disconnect(int timeout);

        // The password clients must give; it cannot be read back.
        public static extern string incomingPassword
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern NetworkPeerType peerType
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static bool isServer
        {
            get { return peerType == NetworkPeerType.Server; }
        }

        public static bool isClient
        {
            get { return peerType == NetworkPeerType.Client; }
        }

        // This machine's own player; -1 before a client has its number.
        public static NetworkPlayer player
        {
            get { return new NetworkPlayer(Internal_GetPlayer()); }
        }

        // The connected players; on a client, the server.
        public static NetworkPlayer[] connections
        {
            get
            {
                int[] indices = Internal_GetConnections();
                NetworkPlayer[] players = new NetworkPlayer[indices.Length];
                for (int i = 0; i < indices.Length; ++i)
                    players[i] = new NetworkPlayer(indices[i]);
                return players;
            }
        }

        // State sends per second.
        public static extern float sendRate
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern NetworkLogLevel logLevel
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // While false no network message is taken in, for example during a
        // level load; they wait.
        public static extern bool isMessageQueueRunning
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // The prefix the next loaded level's view IDs get, 0 to 32767.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetLevelPrefix(int prefix);

        // Whether views of the group send their state at all.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetSendingEnabled(int group, bool enabled);

        public static void SetSendingEnabled(NetworkPlayer player, int group, bool enabled)
        {
            Internal_SetSendingEnabled(player.index, group, enabled);
        }

        public static void SetReceivingEnabled(NetworkPlayer player, int group, bool enabled)
        {
            Internal_SetReceivingEnabled(player.index, group, enabled);
        }

        // A new view ID of this machine's player; unassigned when none is left.
        public static NetworkViewID AllocateViewID()
        {
            NetworkViewID value;
            Internal_AllocateViewID(out value);
            return value;
        }

        // How many view IDs each player keeps available.
        public static extern int minimumAllocatableViewIDs
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern int Internal_GetPlayer();

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern int[] Internal_GetConnections();

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void Internal_SetSendingEnabled(int playerIndex, int group, bool enabled);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void Internal_SetReceivingEnabled(int playerIndex, int group, bool enabled);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void Internal_AllocateViewID(out NetworkViewID value);
    }
}
