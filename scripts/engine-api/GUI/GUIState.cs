using System;

namespace OrvexEngine
{
    // The drawing state every control reads: the skin, the tints, the
    // enabled and changed flags, tooltips and the GUI matrix. The begin of
    // each OnGUI call resets it.
    public sealed partial class GUI
    {
        private static GUISkin s_Skin;
        private static bool s_Changed;
        private static Color s_Color = new Color(1, 1, 1, 1);
        private static Color s_BackgroundColor = new Color(1, 1, 1, 1);
        private static Color s_ContentColor = new Color(1, 1, 1, 1);
        private static bool s_Enabled = true;
        private static string s_Tooltip = "";
        // The tooltip of the last control hovered in this OnGUI call; kept
        // over the reset a window repaint does.
        internal static string s_LastHoverTooltip = "";
        internal static string s_MouseTooltip = "";
        internal static Rect s_TooltipRect;

        public static GUISkin skin
        {
            get
            {
                GUIUtility.CheckOnGUI();
                return s_Skin;
            }
            set
            {
                GUIUtility.CheckOnGUI();
                if (!GUISkin.IsUsable(value))
                    value = GUIUtility.GetDefaultSkin();
                s_Skin = value;
                value.MakeCurrent();
            }
        }

        public static Color color
        {
            get { return s_Color; }
            set
            {
                s_Color = value;
                UpdateColors();
            }
        }

        public static Color backgroundColor
        {
            get { return s_BackgroundColor; }
            set
            {
                s_BackgroundColor = value;
                UpdateColors();
            }
        }

        public static Color contentColor
        {
            get { return s_ContentColor; }
            set
            {
                s_ContentColor = value;
                UpdateColors();
            }
        }

        public static bool changed
        {
            get { return s_Changed; }
            set { s_Changed = value; }
        }

        public static bool enabled
        {
            get { return s_Enabled; }
            set
            {
                s_Enabled = value;
                Internal_SetEnabled(value);
            }
        }

        public static string tooltip
        {
            get
            {
                if (!string.IsNullOrEmpty(s_MouseTooltip))
                    return s_MouseTooltip;
                if (!string.IsNullOrEmpty(s_Tooltip))
                    return s_Tooltip;
                return s_LastHoverTooltip;
            }
            set
            {
                s_Tooltip = value;
                s_MouseTooltip = value;
                s_LastHoverTooltip = value;
            }
        }

        internal static string mouseTooltip
        {
            get { return s_MouseTooltip; }
        }

        internal static Rect tooltipRect
        {
            get { return s_TooltipRect; }
            set { s_TooltipRect = value; }
        }

        public static Matrix4x4 matrix
        {
            get { return GUIClip.GetMatrix(); }
            set
            {
                Event evt = Event.current;
                GUIClip.SetMatrix(evt, evt != null ? (int)evt.type : 0, value);
            }
        }

        private static void UpdateColors()
        {
            INTERNAL_CALL_Internal_UpdateColors(ref s_Color, ref s_BackgroundColor, ref s_ContentColor);
        }

        // White tints, enabled, no script or mouse tooltip.
        internal static void ResetSettings()
        {
            s_Color = new Color(1, 1, 1, 1);
            s_BackgroundColor = new Color(1, 1, 1, 1);
            s_ContentColor = new Color(1, 1, 1, 1);
            enabled = true;
            s_Tooltip = "";
            s_MouseTooltip = "";
            UpdateColors();
        }

        // The next control to ask for an ID is registered under this name.
        public static void SetNextControlName(string name)
        {
            GUIUtility.SetPendingControlName(name);
        }

        public static string GetNameOfFocusedControl()
        {
            return GUIUtility.GetNameOfFocusedControl();
        }

        public static void FocusControl(string name)
        {
            GUIUtility.FocusControl(name);
        }
    }
}
