namespace OrvexEngine
{
    // Automatic layout: the entry points the GUI pass calls around each
    // OnGUI call and window.
    public sealed partial class GUILayoutUtility
    {
        // Makes the layout cache of a script (or of a window) current.
        internal static void SelectCache(int id, bool isWindow)
        {
        }

        // Before a script's OnGUI: a layout event starts a new tree.
        internal static void BeginFrame(int instanceID)
        {
        }

        // Before a window function, as BeginFrame for the window's cache.
        internal static void BeginWindowFrame(int windowID, GUIStyle style, GUILayoutOption[] options)
        {
        }

        // After the OnGUI body of a layout event: measures and places the tree.
        internal static void RunLayout()
        {
        }

        internal static void LayoutRoot()
        {
        }

        // After a level load: drops the caches of scripts that are gone.
        internal static void ClearCachedLayouts()
        {
        }
    }

    // One layout option (a fixed, minimum or maximum size, or a stretch flag).
    public sealed class GUILayoutOption
    {
    }
}
