using System;
using System.Collections;
using System.Globalization;
using System.Runtime.Serialization;

namespace OrvexEngine
{
    // A named set of styles for the controls, plus the text fields'
    // settings. Styles are found by lower-case name: the built-in slots under
    // fixed keys, custom styles under their own names.
    [Serializable]
    public sealed class GUISkin : ScriptableObject
    {
        [SerializeField] private Font m_Font;
        [SerializeField] private GUIStyle m_Box;
        [SerializeField] private GUIStyle m_Button;
        [SerializeField] private GUIStyle m_Toggle;
        [SerializeField] private GUIStyle m_Label;
        [SerializeField] private GUIStyle m_TextField;
        [SerializeField] private GUIStyle m_TextArea;
        [SerializeField] private GUIStyle m_Window;
        [SerializeField] private GUIStyle m_HorizontalSlider;
        [SerializeField] private GUIStyle m_HorizontalSliderThumb;
        [SerializeField] private GUIStyle m_VerticalSlider;
        [SerializeField] private GUIStyle m_VerticalSliderThumb;
        [SerializeField] private GUIStyle m_HorizontalScrollbar;
        [SerializeField] private GUIStyle m_HorizontalScrollbarThumb;
        [SerializeField] private GUIStyle m_HorizontalScrollbarLeftButton;
        [SerializeField] private GUIStyle m_HorizontalScrollbarRightButton;
        [SerializeField] private GUIStyle m_VerticalScrollbar;
        [SerializeField] private GUIStyle m_VerticalScrollbarThumb;
        [SerializeField] private GUIStyle m_VerticalScrollbarUpButton;
        [SerializeField] private GUIStyle m_VerticalScrollbarDownButton;
        [SerializeField] private GUIStyle m_ScrollView;
        [SerializeField] internal GUIStyle[] m_CustomStyles;
        [SerializeField] private GUISettings m_Settings = new GUISettings();
        private Hashtable m_Styles;
        // A skin made without an engine object, for want of the built-in one.
        private bool m_Fallback;

        internal static GUISkin current;
        // Called after a skin became current; may be null.
        internal delegate void SkinChangedDelegate();
        internal static SkinChangedDelegate m_SkinChanged;
        private static GUIStyle s_Error;

        // The scrollbars find their parts by the scrollbar style's name and
        // one of these suffixes.
        internal const string kThumbSuffix = "thumb";
        internal const string kLeftButtonSuffix = "leftbutton";
        internal const string kRightButtonSuffix = "rightbutton";
        internal const string kUpButtonSuffix = "upbutton";
        internal const string kDownButtonSuffix = "downbutton";

        public GUISkin()
        {
            m_CustomStyles = new GUIStyle[1];
        }

        // Plain styles and no engine object: what the GUI draws with when the
        // built-in skin cannot be loaded.
        internal static GUISkin CreateFallback()
        {
            GUISkin skin = (GUISkin)FormatterServices.GetUninitializedObject(typeof(GUISkin));
            skin.m_CustomStyles = new GUIStyle[1];
            skin.m_Settings = new GUISettings();
            skin.m_Fallback = true;
            skin.Apply();
            return skin;
        }

        // Alive as an engine object, or the fallback skin.
        internal static bool IsUsable(GUISkin skin)
        {
            return (object)skin != null && (skin.m_Fallback || skin);
        }

        public Font font { get { return m_Font; } }
        public GUIStyle box { get { return m_Box; } }
        public GUIStyle button { get { return m_Button; } }
        public GUIStyle toggle { get { return m_Toggle; } }
        public GUIStyle label { get { return m_Label; } }
        public GUIStyle textField { get { return m_TextField; } }
        public GUIStyle textArea { get { return m_TextArea; } }
        public GUIStyle window { get { return m_Window; } }
        public GUIStyle horizontalSlider { get { return m_HorizontalSlider; } }
        public GUIStyle horizontalSliderThumb { get { return m_HorizontalSliderThumb; } }
        public GUIStyle verticalSlider { get { return m_VerticalSlider; } }
        public GUIStyle verticalSliderThumb { get { return m_VerticalSliderThumb; } }
        public GUIStyle horizontalScrollbar { get { return m_HorizontalScrollbar; } }
        public GUIStyle horizontalScrollbarThumb { get { return m_HorizontalScrollbarThumb; } }
        public GUIStyle horizontalScrollbarLeftButton { get { return m_HorizontalScrollbarLeftButton; } }
        public GUIStyle horizontalScrollbarRightButton { get { return m_HorizontalScrollbarRightButton; } }
        public GUIStyle verticalScrollbar { get { return m_VerticalScrollbar; } }
        public GUIStyle verticalScrollbarThumb { get { return m_VerticalScrollbarThumb; } }
        public GUIStyle verticalScrollbarUpButton { get { return m_VerticalScrollbarUpButton; } }
        public GUIStyle verticalScrollbarDownButton { get { return m_VerticalScrollbarDownButton; } }
        public GUIStyle scrollView { get { return m_ScrollView; } }
        public GUISettings settings { get { return m_Settings; } }

        internal GUIStyle[] customStyles
        {
            get { return m_CustomStyles; }
            set
            {
                m_CustomStyles = value;
                m_Styles = null;
            }
        }

        // The style shown for a name the skin lacks: red text, so it is seen.
        internal static GUIStyle error
        {
            get
            {
                if (s_Error == null)
                    s_Error = new GUIStyle();
                return s_Error;
            }
        }

        // An empty slot gets a plain style; either way it joins the table.
        void Slot(ref GUIStyle slot, string key)
        {
            if (slot == null)
                slot = new GUIStyle();
            Enter(key, slot);
        }

        // Fills empty slots with plain styles and rebuilds the name table.
        internal void Apply()
        {
            m_Styles = new Hashtable();
            Slot(ref m_Box, "box");
            Slot(ref m_Button, "button");
            Slot(ref m_Toggle, "toggle");
            Slot(ref m_Label, "label");
            Slot(ref m_Window, "window");
            Slot(ref m_TextField, "textfield");
            Slot(ref m_TextArea, "textarea");
            Slot(ref m_HorizontalSlider, "horizontalslider");
            Slot(ref m_HorizontalSliderThumb, "horizontalsliderthumb");
            Slot(ref m_VerticalSlider, "verticalslider");
            Slot(ref m_VerticalSliderThumb, "verticalsliderthumb");
            Slot(ref m_HorizontalScrollbar, "horizontalscrollbar");
            Slot(ref m_HorizontalScrollbarThumb, "horizontalscrollbar" + kThumbSuffix);
            Slot(ref m_HorizontalScrollbarLeftButton, "horizontalscrollbar" + kLeftButtonSuffix);
            Slot(ref m_HorizontalScrollbarRightButton, "horizontalscrollbar" + kRightButtonSuffix);
            Slot(ref m_VerticalScrollbar, "verticalscrollbar");
            Slot(ref m_VerticalScrollbarThumb, "verticalscrollbar" + kThumbSuffix);
            Slot(ref m_VerticalScrollbarUpButton, "verticalscrollbar" + kUpButtonSuffix);
            Slot(ref m_VerticalScrollbarDownButton, "verticalscrollbar" + kDownButtonSuffix);
            Slot(ref m_ScrollView, "scrollview");
            // Lower-cased without the culture, so a Turkish "I" finds "i".
            if (m_CustomStyles != null)
            {
                foreach (GUIStyle style in m_CustomStyles)
                {
                    if (style != null && style.name != null)
                        m_Styles[style.name.ToLowerInvariant()] = style;
                }
            }
            error.stretchHeight = true;
            error.normal.textColor = new Color(1, 0, 0, 1);
        }

        private void Enter(string key, GUIStyle style)
        {
            style.name = key;
            m_Styles[key] = style;
        }

        // Null when the skin has no style of that name (letter case ignored).
        public GUIStyle FindStyle(string styleName)
        {
            if (!IsUsable(this))
            {
                Debug.LogError("The GUI skin was destroyed; no style can be found in it.");
                return null;
            }
            if (m_Styles == null)
                Apply();
            if (styleName == null)
                return null;
            return (GUIStyle)m_Styles[styleName.ToLowerInvariant()];
        }

        // Never null: a missing style is warned about and drawn in the error style.
        public GUIStyle GetStyle(string styleName)
        {
            GUIStyle style = FindStyle(styleName);
            if (style != null)
                return style;
            Event evt = Event.current;
            string skinName = m_Fallback ? "fallback" : this ? name : "";
            Debug.LogWarning("Unable to find style '" + styleName + "' in skin '" + skinName + "' " +
                             (evt != null ? evt.type.ToString() : "outside OnGUI"));
            return error;
        }

        internal void MakeCurrent()
        {
            current = this;
            GUIStyle.SetDefaultFont(m_Font);
            if (m_SkinChanged != null)
                m_SkinChanged();
        }
    }
}
