using System.Collections.Generic;

namespace OrvexEngine
{
    // What the controls keep between events and calls.
    public sealed partial class GUI
    {
        // Control-ID hints: distinct and the same in every run.
        internal static readonly int s_BoxHint = "Box".GetHashCode();
        internal static readonly int s_ButtonHint = "Button".GetHashCode();
        internal static readonly int s_RepeatButtonHint = "repeatButton".GetHashCode();
        internal static readonly int s_ToggleHint = "Toggle".GetHashCode();
        internal static readonly int s_ButtonGridHint = "ButtonGrid".GetHashCode();
        internal static readonly int s_SliderHint = "Slider".GetHashCode();
        internal static readonly int s_BeginGroupHint = "BeginGroup".GetHashCode();
        internal static readonly int s_ScrollviewHint = "scrollView".GetHashCode();

        // How far a scrollbar arrow moves the value per step.
        internal static float scrollStepSize = 10f;
        // The scrollbar whose arrow is held: a press on another restarts the delay.
        internal static int s_ScrollControlID;
        // When a held arrow or track steps next, on the repeat clock.
        internal static double nextScrollStepTime = GUIRepeatClock.NowMilliseconds;
        // The side of the thumb a track press happened on: -1, 0 or 1.
        internal static int sliderStepSide;

        // Open scroll views, innermost on top.
        internal static readonly Stack<ScrollViewState> s_ScrollViewStates = new Stack<ScrollViewState>();

        // The window with the focus, -1 for none.
        internal static int s_FocusedWindow = -1;
        // The window order changed since depths were last renumbered.
        internal static bool s_LayersChanged;
        internal static GUIWindowList s_CurrentWindowList;
    }
}
