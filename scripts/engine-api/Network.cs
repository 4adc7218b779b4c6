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
        public static NetworkConnectionError InitializeServer(int connections, int listenPort)
        {
            return InitializeServer(connections, listenPort, false);
        }

        // With useNat the server stays connected to the NAT facilitator,
        // through which clients that find it by its guid reach it.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern NetworkConnectionError InitializeServer(int connections, int listenPort, bool useNat);

        public static NetworkConnectionError Connect(string IP, int remotePort)
        {
            return Connect(IP, remotePort, "");
        }

        // The outcome arrives as OnConnectedToServer or OnFailedToConnect.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern NetworkConnectionError Connect(string IP, int remotePort, string password);

        public static NetworkConnectionError Connect(string[] IPs, int remotePort)
        {
            return Connect(IPs, remotePort, "");
        }

        // To the first of the addresses that answers within 5 seconds.
        public static NetworkConnectionError Connect(string[] IPs, int remotePort, string password)
        {
            return Internal_ConnectToAddresses(IPs, remotePort, password);
        }

        public static NetworkConnectionError Connect(string GUID)
        {
            return Connect(GUID, "");
        }

        // To the server of that guid, through the NAT facilitator.
        public static NetworkConnectionError Connect(string GUID, string password)
        {
            return Internal_ConnectToGUID(GUID, password);
        }

        public static NetworkConnectionError Connect(HostData hostData)
        {
            return Connect(hostData, "");
        }

        // A host of the master server's list: through the facilitator when it
        // uses NAT, else at its addresses.
        public static NetworkConnectionError Connect(HostData hostData, string password)
        {
            if (hostData == null)
                throw new System.ArgumentNullException("hostData");
            if (hostData.useNat)
                return Connect(hostData.guid, password);
            return Connect(hostData.ip, hostData.port, password);
        }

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

        // Network instantiation --------------------------------------------------------
        // The prefab (a game object or a component of one, listed in the
        // network manager's prefabs) cloned here and on every other machine,
        // its network views given new view IDs of this player. Players who
        // join later get it too.
        public static Object Instantiate(Object prefab, Vector3 position, Quaternion rotation, int group)
        {
            return Internal_Instantiate(prefab, ref position, ref rotation, group);
        }

        // The view's game object here and on the other machines; a client
        // destroys only its own.
        public static void Destroy(NetworkViewID viewID)
        {
            Internal_Destroy(ref viewID);
        }

        public static void Destroy(GameObject gameObject)
        {
            if (gameObject == null)
                return;
            NetworkView view = gameObject.networkView;
            if (view == null)
                Debug.LogError("Couldn't destroy game object because it has no network view attached to it.");
            else
                Destroy(view.viewID);
        }

        // Buffered calls ----------------------------------------------------------------
        public static void RemoveRPCs(NetworkPlayer playerID)
        {
            Internal_RemoveRPCs(playerID.index, ref s_NoViewID, -1);
        }

        public static void RemoveRPCs(NetworkPlayer playerID, int group)
        {
            Internal_RemoveRPCs(playerID.index, ref s_NoViewID, 1 << group);
        }

        public static void RemoveRPCs(NetworkViewID viewID)
        {
            Internal_RemoveRPCs(-1, ref viewID, -1);
        }

        public static void RemoveRPCsInGroup(int group)
        {
            Internal_RemoveRPCs(-1, ref s_NoViewID, 1 << group);
        }

        // Outside services --------------------------------------------------------------
        public static extern string natFacilitatorIP
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern int natFacilitatorPort
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern string connectionTesterIP
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern int connectionTesterPort
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern string proxyIP
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern int proxyPort
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Servers and clients reach each other through the relay proxy.
        public static extern bool useProxy
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // The proxy's own password; it cannot be read back.
        public static extern string proxyPassword
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // How this machine can be reached; Undetermined until the tester
        // answered. The first call, and one with forceTest, starts a test.
        public static ConnectionTesterStatus TestConnection()
        {
            return TestConnection(false);
        }

        public static ConnectionTesterStatus TestConnection(bool forceTest)
        {
            return Internal_TestConnection(forceTest, false);
        }

        // The same, asking what kind of NAT this machine is behind.
        public static ConnectionTesterStatus TestConnectionNAT()
        {
            return TestConnectionNAT(false);
        }

        public static ConnectionTesterStatus TestConnectionNAT(bool forceTest)
        {
            return Internal_TestConnection(forceTest, true);
        }

        private static NetworkViewID s_NoViewID;

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern NetworkConnectionError Internal_ConnectToAddresses(string[] IPs, int remotePort,
                                                                                 string password);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern NetworkConnectionError Internal_ConnectToGUID(string GUID, string password);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern Object Internal_Instantiate(Object prefab, ref Vector3 position, ref Quaternion rotation,
                                                          int group);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void Internal_Destroy(ref NetworkViewID viewID);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void Internal_RemoveRPCs(int playerIndex, ref NetworkViewID viewID, int groupMask);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern ConnectionTesterStatus Internal_TestConnection(bool forceTest, bool testNAT);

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
