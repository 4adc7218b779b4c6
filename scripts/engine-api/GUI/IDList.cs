using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // The handle of one engine list of control IDs (one per OnGUI script and
    // one for the in-game windows). The engine makes each through the
    // constructor and stores its list's address right after.
    public sealed class IDList
    {
        internal IntPtr m_Ptr;
        // The keyboard-focusable control IDs met in the current key-down pass.
        internal List<int> m_KeyboardControls;

        public IDList()
        {
            m_KeyboardControls = new List<int>();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void ResetIdx(IntPtr list);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern int CalculateNextFromHintList(IntPtr list, int hint);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_SkipToControlID(IntPtr list, int controlID);
    }
}
