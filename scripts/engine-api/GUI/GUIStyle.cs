using System;
using System.Globalization;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // How one kind of GUI control looks. The engine draws and measures with a
    // record of its own that Internal_ApplyToCache fills from these fields.
    [Serializable]
    [StructLayout(LayoutKind.Sequential)]
    public sealed class GUIStyle
    {
        internal IntPtr m_Ptr;
        [SerializeField] internal string m_Name = "";
        [SerializeField] internal GUIStyleState m_Normal;
        [SerializeField] internal GUIStyleState m_Hover;
        [SerializeField] internal GUIStyleState m_Active;
        [SerializeField] internal GUIStyleState m_Focused;
        [SerializeField] internal GUIStyleState m_OnNormal;
        [SerializeField] internal GUIStyleState m_OnHover;
        [SerializeField] internal GUIStyleState m_OnActive;
        [SerializeField] internal GUIStyleState m_OnFocused;
        [SerializeField] internal RectOffset m_Border;
        [SerializeField] internal RectOffset m_Padding;
        [SerializeField] internal RectOffset m_Margin;
        [SerializeField] internal RectOffset m_Overflow;
        [SerializeField] internal Font m_Font;
        [SerializeField] internal int m_ImagePosition;
        [SerializeField] internal int m_Alignment;
        [SerializeField] internal bool m_WordWrap;
        [SerializeField] internal int m_Clipping = 1;
        [SerializeField] internal Vector2 m_ContentOffset;
        [SerializeField] internal Vector2 m_ExtraContentOffset;
        [SerializeField] internal float m_FixedWidth;
        [SerializeField] internal float m_FixedHeight;
        [SerializeField] internal int m_FontSize;
        [SerializeField] internal int m_FontStyle;
        [SerializeField] internal bool m_StretchWidth = true;
        [SerializeField] internal bool m_StretchHeight;

        // A control holding the keyboard focus draws its focused state;
        // windows switch it off outside the focused window.
        internal static bool drawFocusedState = true;
        private static GUIStyle s_None;

        public GUIStyle()
        {
            m_Normal = new GUIStyleState();
            m_Hover = new GUIStyleState();
            m_Active = new GUIStyleState();
            m_Focused = new GUIStyleState();
            m_OnNormal = new GUIStyleState();
            m_OnHover = new GUIStyleState();
            m_OnActive = new GUIStyleState();
            m_OnFocused = new GUIStyleState();
            m_Border = new RectOffset();
            m_Padding = new RectOffset();
            m_Margin = new RectOffset();
            m_Overflow = new RectOffset();
            Init();
            LinkOwners();
            Internal_ApplyToCache();
        }

        private GUIStyleState[] States()
        {
            return new GUIStyleState[] { m_Normal, m_Hover, m_Active, m_Focused, m_OnNormal, m_OnHover, m_OnActive,
                                         m_OnFocused };
        }

        // Changes to the states and offsets reach the engine record at once.
        private void LinkOwners()
        {
            foreach (GUIStyleState state in States())
                state.m_Owner = this;
            RectOffset[] offsets = { m_Border, m_Padding, m_Overflow, m_Margin };
            foreach (RectOffset offset in offsets)
                offset.m_Owner = this;
        }

        // After the style was read from a file: its records were replaced.
        internal void Apply()
        {
            if (m_Normal == null)
                return;
            LinkOwners();
            Internal_ApplyToCache();
        }

        ~GUIStyle()
        {
            Cleanup();
        }

        public string name
        {
            get { return m_Name; }
            set { m_Name = value; }
        }

        public GUIStyleState normal { get { return m_Normal; } }
        public GUIStyleState hover { get { return m_Hover; } }
        public GUIStyleState active { get { return m_Active; } }
        public GUIStyleState focused { get { return m_Focused; } }
        public GUIStyleState onNormal { get { return m_OnNormal; } }
        public GUIStyleState onHover { get { return m_OnHover; } }
        public GUIStyleState onActive { get { return m_OnActive; } }
        public GUIStyleState onFocused { get { return m_OnFocused; } }
        public RectOffset border { get { return m_Border; } }
        public RectOffset overflow { get { return m_Overflow; } }

        // Copies the values in; the other record stays free.
        public RectOffset margin
        {
            get { return m_Margin; }
            set { m_Margin.Assign(value); }
        }

        public RectOffset padding
        {
            get { return m_Padding; }
        }

        public Font font
        {
            get { return m_Font; }
        }

        public ImagePosition imagePosition
        {
            get { return (ImagePosition)m_ImagePosition; }
        }

        public TextAnchor alignment
        {
            get { return (TextAnchor)m_Alignment; }
        }

        public bool wordWrap
        {
            get { return m_WordWrap; }
            set
            {
                m_WordWrap = value;
                Internal_ApplyToCache();
            }
        }

        public Vector2 contentOffset
        {
            get { return m_ContentOffset; }
            set
            {
                m_ContentOffset = value;
                Internal_ApplyToCache();
            }
        }

        internal Vector2 extraContentOffset
        {
            get { return m_ExtraContentOffset; }
            set
            {
                m_ExtraContentOffset = value;
                Internal_ApplyToCache();
            }
        }

        public FontStyle fontStyle
        {
            get { return (FontStyle)m_FontStyle; }
            set
            {
                m_FontStyle = (int)value;
                Internal_ApplyToCache();
            }
        }

        public float fixedWidth
        {
            get { return m_FixedWidth; }
        }

        public float fixedHeight
        {
            get { return m_FixedHeight; }
            set
            {
                m_FixedHeight = value;
                Internal_ApplyToCache();
            }
        }

        public bool stretchWidth
        {
            get { return m_StretchWidth; }
            set
            {
                m_StretchWidth = value;
                Internal_ApplyToCache();
            }
        }

        public bool stretchHeight
        {
            get { return m_StretchHeight; }
            set
            {
                m_StretchHeight = value;
                Internal_ApplyToCache();
            }
        }

        public float lineHeight
        {
            get { return Mathf.Round(Internal_GetLineHeight(m_Ptr)); }
        }

        internal bool heightDependsOnWidth
        {
            get { return m_FixedHeight == 0 && m_WordWrap && m_ImagePosition != (int)ImagePosition.ImageOnly; }
        }

        public static GUIStyle none
        {
            get
            {
                if (s_None == null)
                    s_None = new GUIStyle();
                return s_None;
            }
        }

        // [SECTION] Drawing ------------------------------------------------------------------

        public void Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
        {
            Internal_Draw(m_Ptr, ref position, null, null, isHover, isActive, on, hasKeyboardFocus);
        }

        public void Draw(Rect position, GUIContent content, bool isHover, bool isActive, bool on,
                         bool hasKeyboardFocus)
        {
            Internal_Draw(m_Ptr, ref position, ContentText(content), ContentImage(content), isHover, isActive, on,
                          hasKeyboardFocus);
        }

        public void Draw(Rect position, GUIContent content, int controlID)
        {
            Draw(position, content, controlID, false);
        }

        // On a touch screen a control shows hover only while a finger is
        // down; the hot control shows active only while the finger is on it.
        public void Draw(Rect position, GUIContent content, int controlID, bool on)
        {
            Event evt = Event.current;
            bool containsMouse = evt != null && position.Contains(evt.mousePosition);
            bool hoverCandidate = containsMouse && Internal_AnyTouchesOnScreen();
            bool visibleHover = hoverCandidate && GUIClip.enabled;
            int hot = GUIUtility.hotControl;
            bool isHover = visibleHover && (hot == controlID || hot == 0);
            if (visibleHover)
                GUIUtility.mouseUsed = true;
            bool isActive = controlID == hot && GUI.enabled && hoverCandidate;
            bool hasKeyboardFocus = controlID == GUIUtility.keyboardControl && GUI.enabled && drawFocusedState;
            Internal_Draw(m_Ptr, ref position, ContentText(content), ContentImage(content), isHover, isActive, on,
                          hasKeyboardFocus);
        }

        public void DrawCursor(Rect position, GUIContent content, int controlID, int characterIndex)
        {
            Event evt = Event.current;
            if (evt == null || evt.type != EventType.Repaint)
                return;
            Internal_ApplyToCache();
            Color cursor = CursorColor();
            INTERNAL_CALL_Internal_DrawCursor(m_Ptr, ref position, ContentText(content), ContentImage(content),
                                              characterIndex, ref cursor);
        }

        public void DrawWithTextSelection(Rect position, GUIContent content, int controlID, int firstSelectedCharacter,
                                          int lastSelectedCharacter)
        {
            DrawWithTextSelection(position, content, controlID, firstSelectedCharacter, lastSelectedCharacter, false);
        }

        internal void DrawWithTextSelection(Rect position, GUIContent content, int controlID,
                                            int firstSelectedCharacter, int lastSelectedCharacter,
                                            bool drawAsComposition)
        {
            Event evt = Event.current;
            Color cursor = CursorColor();
            Color selection = CurrentSettings() != null ? CurrentSettings().selectionColor : new Color(0.5f, 0.5f, 1, 1);
            bool isHover = evt != null && position.Contains(evt.mousePosition);
            bool isActive = controlID == GUIUtility.hotControl;
            bool hasKeyboardFocus = controlID == GUIUtility.keyboardControl && drawFocusedState;
            Internal_DrawWithTextSelection(m_Ptr, ref position, ContentText(content), ContentImage(content), isHover,
                                           isActive, false, hasKeyboardFocus, drawAsComposition,
                                           firstSelectedCharacter, lastSelectedCharacter, ref cursor, ref selection);
        }

        private static GUISettings CurrentSettings()
        {
            GUISkin skin = GUISkin.current;
            return GUISkin.IsUsable(skin) ? skin.settings : null;
        }

        // Shown in the first half of each blink period; always at speed 0.
        private static Color CursorColor()
        {
            GUISettings settings = CurrentSettings();
            if (settings == null)
                return new Color(1, 1, 1, 1);
            float speed = settings.cursorFlashSpeed;
            if (speed == 0)
                return settings.cursorColor;
            double phase = ((double)Time.realtimeSinceStartup - Internal_GetCursorFlashOffset()) % speed / speed;
            return phase < 0.5 ? settings.cursorColor : new Color(0, 0, 0, 0);
        }

        // [SECTION] Measuring ----------------------------------------------------------------

        public Vector2 GetCursorPixelPosition(Rect position, GUIContent content, int cursorStringIndex)
        {
            Internal_ApplyToCache();
            Vector2 pixel;
            INTERNAL_CALL_Internal_GetCursorPixelPosition(m_Ptr, ref position, ContentText(content),
                                                          ContentImage(content), cursorStringIndex, out pixel);
            return pixel;
        }

        public int GetCursorStringIndex(Rect position, GUIContent content, Vector2 cursorPixelPosition)
        {
            Internal_ApplyToCache();
            return INTERNAL_CALL_Internal_GetCursorStringIndex(m_Ptr, ref position, ContentText(content),
                                                               ContentImage(content), ref cursorPixelPosition);
        }

        public Vector2 CalcSize(GUIContent content)
        {
            Vector2 size;
            Internal_CalcSize(m_Ptr, ContentText(content), ContentImage(content), out size);
            return size;
        }

        public float CalcHeight(GUIContent content, float width)
        {
            return Internal_CalcHeight(m_Ptr, ContentText(content), ContentImage(content), width);
        }

        public void CalcMinMaxWidth(GUIContent content, out float minWidth, out float maxWidth)
        {
            Internal_CalcMinMaxWidth(m_Ptr, ContentText(content), ContentImage(content), out minWidth, out maxWidth);
        }

        // A null content draws and measures as an empty one.
        private static string ContentText(GUIContent content)
        {
            return content != null ? content.text : null;
        }

        private static Texture ContentImage(GUIContent content)
        {
            return content != null ? content.image : null;
        }

        // A style by name from the current skin; the error style when there
        // is no skin or no such style.
        public static implicit operator GUIStyle(string str)
        {
            if (!GUISkin.IsUsable(GUISkin.current))
            {
                Debug.LogError("Unable to use a named GUIStyle without a current skin. Most likely you need to move your GUIStyle initialization code to OnGUI");
                return GUISkin.error;
            }
            return GUISkin.current.GetStyle(str);
        }

        public override string ToString()
        {
            return string.Format(CultureInfo.InvariantCulture, "GUIStyle '{0}'", m_Name);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Init();

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Cleanup();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal extern void Internal_ApplyToCache();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_Draw(IntPtr style, ref Rect position, string text, Texture image,
            bool isHover, bool isActive, bool on, bool hasKeyboardFocus);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_DrawWithTextSelection(IntPtr style, ref Rect position, string text,
            Texture image, bool isHover, bool isActive, bool on, bool hasKeyboardFocus, bool drawSelectionAsComposition,
            int firstSelected, int lastSelected, ref Color cursorColor, ref Color selectionColor);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_CALL_Internal_DrawCursor(IntPtr style, ref Rect position, string text,
            Texture image, int cursorIndex, ref Color cursorColor);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_CALL_Internal_GetCursorPixelPosition(IntPtr style, ref Rect position,
            string text, Texture image, int cursorIndex, out Vector2 pixelPosition);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern int INTERNAL_CALL_Internal_GetCursorStringIndex(IntPtr style, ref Rect position,
            string text, Texture image, ref Vector2 cursorPixelPosition);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_CalcSize(IntPtr style, string text, Texture image, out Vector2 size);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern float Internal_CalcHeight(IntPtr style, string text, Texture image, float width);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_CalcMinMaxWidth(IntPtr style, string text, Texture image,
            out float minWidth, out float maxWidth);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern float Internal_GetLineHeight(IntPtr style);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetDefaultFont(Font font);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern float Internal_GetCursorFlashOffset();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool Internal_AnyTouchesOnScreen();
    }
}
