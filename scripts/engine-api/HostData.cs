using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // A game server as the master server lists it.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class HostData
    {
        private int m_Nat;
        private string m_GameType;
        private string m_GameName;
        private int m_ConnectedPlayers;
        private int m_PlayerLimit;
        private string[] m_IP;
        private int m_Port;
        private bool m_PasswordProtected;
        private string m_Comment;
        private string m_GUID;

        // Reached through the NAT facilitator, by its guid.
        public bool useNat
        {
            get { return m_Nat != 0; }
            set { m_Nat = value ? 1 : 0; }
        }

        public string gameType
        {
            get { return m_GameType; }
            set { m_GameType = value; }
        }

        public string gameName
        {
            get { return m_GameName; }
            set { m_GameName = value; }
        }

        public int connectedPlayers
        {
            get { return m_ConnectedPlayers; }
            set { m_ConnectedPlayers = value; }
        }

        public int playerLimit
        {
            get { return m_PlayerLimit; }
            set { m_PlayerLimit = value; }
        }

        // Its IPv4 addresses as text.
        public string[] ip
        {
            get { return m_IP; }
            set { m_IP = value; }
        }

        public int port
        {
            get { return m_Port; }
            set { m_Port = value; }
        }

        public bool passwordProtected
        {
            get { return m_PasswordProtected; }
            set { m_PasswordProtected = value; }
        }

        public string comment
        {
            get { return m_Comment; }
            set { m_Comment = value; }
        }

        // Its transport identifier, which Network.Connect takes through NAT.
        public string guid
        {
            get { return m_GUID; }
            set { m_GUID = value; }
        }
    }
}
