using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // How one kind of GUI control looks. The engine draws and measures with a
    // record of its own that Internal_ApplyToCache fills from these fields.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class GUIStyle
    {
        internal IntPtr m_Ptr;
        internal string m_Name = "";
        internal GUIStyleState m_Normal;
        internal GUIStyleState m_Hover;
        internal GUIStyleState m_Active;
        internal GUIStyleState m_Focused;
        internal GUIStyleState m_OnNormal;
        internal GUIStyleState m_OnHover;
        internal GUIStyleState m_OnActive;
        internal GUIStyleState m_OnFocused;
        internal RectOffset m_Border;
        internal RectOffset m_Padding;
        internal RectOffset m_Margin;
        internal RectOffset m_Overflow;
        internal Font m_Font;
        internal int m_ImagePosition;
        internal int m_Alignment;
        internal bool m_WordWrap;
        internal int m_Clipping = 1;
        internal Vector2 m_ContentOffset;
        internal Vector2 m_ExtraContentOffset;
        internal float m_FixedWidth;
        internal float m_FixedHeight;
        internal int m_FontSize;
        internal int m_FontStyle;
        internal bool m_StretchWidth = true;
        internal bool m_StretchHeight;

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
            GUIStyleState[] states = { m_Normal, m_Hover, m_Active, m_OnNormal, m_OnHover, m_OnActive, m_Focused, m_OnFocused };
            foreach (GUIStyleState state in states)
                state.m_Owner = this;
            RectOffset[] offsets = { m_Border, m_Padding, m_Overflow, m_Margin };
            foreach (RectOffset offset in offsets)
                offset.m_Owner = this;
            Internal_ApplyToCache();
        }

        ~GUIStyle()
        {
            Cleanup();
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
