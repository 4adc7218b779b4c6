using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // The name of a network view on every machine of the game. The three
    // words are the engine's: level prefix, number, type (1 scene, 0 allocated).
    [StructLayout(LayoutKind.Sequential)]
    public struct NetworkViewID
    {
        private int levelPrefix;
        private int id;
        private int type;

        public static NetworkViewID unassigned
        {
            get { return new NetworkViewID(); }
        }

        // Whether this machine's player owns the view.
        public bool isMine
        {
            get
            {
                NetworkViewID value = this;
                return Internal_IsMine(ref value);
            }
        }

        public NetworkPlayer owner
        {
            get
            {
                NetworkViewID value = this;
                return new NetworkPlayer(Internal_GetOwner(ref value));
            }
        }

        public override string ToString()
        {
            NetworkViewID value = this;
            return Internal_GetString(ref value);
        }

        public override bool Equals(object other)
        {
            return other is NetworkViewID && (NetworkViewID)other == this;
        }

        public override int GetHashCode()
        {
            return levelPrefix ^ id ^ type;
        }

        public static bool operator ==(NetworkViewID lhs, NetworkViewID rhs)
        {
            return lhs.levelPrefix == rhs.levelPrefix && lhs.id == rhs.id && lhs.type == rhs.type;
        }

        public static bool operator !=(NetworkViewID lhs, NetworkViewID rhs)
        {
            return !(lhs == rhs);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern bool Internal_IsMine(ref NetworkViewID value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern int Internal_GetOwner(ref NetworkViewID value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern string Internal_GetString(ref NetworkViewID value);
    }
}
