using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // The component that makes a game object take part in networking.
    public sealed class NetworkView : Behaviour
    {
        public NetworkViewID viewID
        {
            get
            {
                NetworkViewID value;
                Internal_GetViewID(out value);
                return value;
            }
            set { Internal_SetViewID(ref value); }
        }

        // 0 to 31; a player's sending and receiving can be switched per group.
        public extern int group
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern NetworkStateSynchronization stateSynchronization
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // The component whose state the view sends.
        public extern Component observed
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Whether the player is sent this view's state.
        public void SetScope(NetworkPlayer player, bool relevancy)
        {
            Internal_SetScope(player.index, relevancy);
        }

        // Runs the method of that name (it must carry the RPC attribute) on
        // the scripts of this game object on the machines the mode names.
        public void RPC(string name, RPCMode mode, params object[] args)
        {
            Internal_RPC(name, (int)mode, args);
        }

        // The same on one player only.
        public void RPC(string name, NetworkPlayer target, params object[] args)
        {
            Internal_RPCToPlayer(name, target.index, args);
        }

        // The listed view of that ID, or null.
        public static NetworkView Find(NetworkViewID viewID)
        {
            return Internal_Find(ref viewID);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Internal_RPC(string name, int mode, object[] args);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Internal_RPCToPlayer(string name, int target, object[] args);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern NetworkView Internal_Find(ref NetworkViewID viewID);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Internal_GetViewID(out NetworkViewID value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Internal_SetViewID(ref NetworkViewID value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Internal_SetScope(int playerIndex, bool relevancy);
    }
}
