using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // A player of the networked game by its number: the server is 0, and -1
    // is nobody. The engine passes players to scripts as this one number.
    public struct NetworkPlayer
    {
        internal int index;

        internal NetworkPlayer(int playerIndex)
        {
            index = playerIndex;
        }

        // Where the player is reached; for this machine's own player, its own address.
        public string ipAddress
        {
            get { return Internal_GetIPAddress(index); }
        }

        public int port
        {
            get { return Internal_GetPort(index); }
        }

        // The player's transport identifier, as text.
        public string guid
        {
            get { return Internal_GetGUID(index); }
        }

        public override string ToString()
        {
            return index.ToString();
        }

        public override bool Equals(object other)
        {
            return other is NetworkPlayer && ((NetworkPlayer)other).index == index;
        }

        public override int GetHashCode()
        {
            return index.GetHashCode();
        }

        public static bool operator ==(NetworkPlayer lhs, NetworkPlayer rhs)
        {
            return lhs.index == rhs.index;
        }

        public static bool operator !=(NetworkPlayer lhs, NetworkPlayer rhs)
        {
            return lhs.index != rhs.index;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern string Internal_GetIPAddress(int index);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern int Internal_GetPort(int index);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern string Internal_GetGUID(int index);
    }
}
