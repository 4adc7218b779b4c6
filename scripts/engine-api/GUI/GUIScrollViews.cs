namespace OrvexEngine
{
    // The scroll views' entry points that the focus code calls.
    public sealed partial class GUI
    {
        // The innermost open scroll view, or null.
        internal static ScrollViewState GetTopScrollView()
        {
            return null;
        }
    }

    // The state object of one scroll view.
    internal sealed class ScrollViewState
    {
        // Scrolls so that a screen rectangle comes into view.
        internal void ScrollTo(Rect position)
        {
        }
    }
}
