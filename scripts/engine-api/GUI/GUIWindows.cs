namespace OrvexEngine
{
    // The in-game windows: the entry points the GUI pass and the focus code call.
    public sealed partial class GUI
    {
        // Before the OnGUI methods of an event: routes it to its window.
        internal static void BeginWindows(int ignored, IDList idList, int ownerID)
        {
        }

        // After the OnGUI methods of an event: draws or lays out the windows.
        internal static void EndWindows(IDList idList)
        {
        }

        public static void FocusWindow(int windowID)
        {
            GUIUtility.CheckOnGUI();
        }
    }

    // One window of an owner's window list.
    internal sealed class GUIWindow
    {
        // The window whose function runs now, else null.
        internal static GUIWindow current = null;
        internal int id = -1;
    }
}
