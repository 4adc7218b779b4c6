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

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Internal_GetViewID(out NetworkViewID value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Internal_SetViewID(ref NetworkViewID value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Internal_SetScope(int playerIndex, bool relevancy);
    }
}
