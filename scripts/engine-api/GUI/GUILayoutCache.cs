using System.Collections.Generic;

namespace OrvexEngine
{
    // The layout tree of one script's OnGUI or one window: the root of its
    // body, the stack of groups open now, and the root collecting its areas
    // and windows.
    internal sealed class GUILayoutCache
    {
        internal GUILayoutGroup topLevel = new GUILayoutGroup();
        internal Stack<GUILayoutGroup> layoutGroups = new Stack<GUILayoutGroup>();
        internal GUILayoutGroup windows = new GUILayoutGroup();
    }
}
