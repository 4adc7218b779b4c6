using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // The lobby: a running server registers its game under a game type, and
    // players fetch the list of hosts of a type. Results and failures arrive
    // as OnMasterServerEvent, OnFailedToConnectToMasterServer and
    // OnDisconnectedFromMasterServer.
    public sealed class MasterServer
    {
        // The master server's address (dotted text or a host name) and port.
        public static extern string ipAddress
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern int port
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Seconds between the checks whether the host record changed; 0 or
        // less sends no updates.
        public static extern int updateRate
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // A dedicated server does not count itself among the players.
        public static extern bool dedicatedServer
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static void RegisterHost(string gameTypeName, string gameName)
        {
            RegisterHost(gameTypeName, gameName, "");
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RegisterHost(string gameTypeName, string gameName, string comment);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void UnregisterHost();

        // The answer arrives as OnMasterServerEvent(HostListReceived).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RequestHostList(string gameTypeName);

        // The hosts of the last answer.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern HostData[] PollHostList();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ClearHostList();
    }
}
