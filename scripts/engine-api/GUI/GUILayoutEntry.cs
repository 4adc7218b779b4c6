using System;
using System.Globalization;

namespace OrvexEngine
{
    // One control's need in the automatic layout: its size limits, stretch
    // weights and style, and the rectangle the layout pass gives it.
    internal class GUILayoutEntry
    {
        internal float minWidth;
        internal float maxWidth;
        internal float minHeight;
        internal float maxHeight;
        internal Rect rect = new Rect(0, 0, 0, 0);
        internal int stretchWidth;
        internal int stretchHeight;
        private GUIStyle m_Style;

        internal static Rect kDummyRect = new Rect(0, 0, 1, 1);
        protected static int indent = 0;

        public GUILayoutEntry(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style)
        {
            this.minWidth = minWidth;
            this.maxWidth = maxWidth;
            this.minHeight = minHeight;
            this.maxHeight = maxHeight;
            this.style = style;
        }

        public GUILayoutEntry(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style,
            GUILayoutOption[] options)
            : this(minWidth, maxWidth, minHeight, maxHeight, style)
        {
            ApplyOptions(options);
        }

        public GUIStyle style
        {
            get { return m_Style; }
            set
            {
                m_Style = value ?? GUIStyle.none;
                ApplyStyle(m_Style);
            }
        }

        public virtual RectOffset margin
        {
            get { return style.margin; }
        }

        // Spaces take no margins in the measuring of their group.
        internal bool isSpace
        {
            get { return ReferenceEquals(m_Style, GUILayoutUtility.spaceStyle); }
        }

        public virtual void ApplyOptions(GUILayoutOption[] options)
        {
            if (options == null)
                return;
            foreach (GUILayoutOption option in options)
                ApplyOption(option);
            if (maxWidth != 0 && maxWidth < minWidth)
                maxWidth = minWidth;
            if (maxHeight != 0 && maxHeight < minHeight)
                maxHeight = minHeight;
        }

        private void ApplyOption(GUILayoutOption option)
        {
            switch (option.kind)
            {
                case GUILayoutOptionKind.fixedWidth:
                    minWidth = maxWidth = (float)option.value;
                    stretchWidth = 0;
                    break;
                case GUILayoutOptionKind.fixedHeight:
                    minHeight = maxHeight = (float)option.value;
                    stretchHeight = 0;
                    break;
                case GUILayoutOptionKind.minWidth:
                    minWidth = (float)option.value;
                    if (maxWidth < minWidth)
                        maxWidth = minWidth;
                    break;
                case GUILayoutOptionKind.maxWidth:
                    maxWidth = (float)option.value;
                    if (maxWidth < minWidth)
                        minWidth = maxWidth;
                    stretchWidth = 0;
                    break;
                case GUILayoutOptionKind.minHeight:
                    minHeight = (float)option.value;
                    if (maxHeight < minHeight)
                        maxHeight = minHeight;
                    break;
                case GUILayoutOptionKind.maxHeight:
                    maxHeight = (float)option.value;
                    if (maxHeight < minHeight)
                        minHeight = maxHeight;
                    stretchHeight = 0;
                    break;
                case GUILayoutOptionKind.stretchWidth:
                    stretchWidth = (int)option.value;
                    break;
                case GUILayoutOptionKind.stretchHeight:
                    stretchHeight = (int)option.value;
                    break;
            }
        }

        public virtual void ApplyStyle(GUIStyle style)
        {
            stretchWidth = style.fixedWidth == 0 && style.stretchWidth ? 1 : 0;
            stretchHeight = style.fixedHeight == 0 && style.stretchHeight ? 1 : 0;
        }

        public virtual void PlaceVertical(float y, float height)
        {
            rect.y = y;
            rect.height = height;
        }

        public virtual void PlaceHorizontal(float x, float width)
        {
            rect.x = x;
            rect.width = width;
        }

        public virtual void ComputeHeight()
        {
        }

        public virtual void ComputeWidth()
        {
        }

        public override string ToString()
        {
            return String.Format(CultureInfo.InvariantCulture, "{0}{1} {2} - W: {3}-{4}{5}, H: {6}-{7}{8}",
                new string(' ', indent), style.name, rect, minWidth, maxWidth, stretchWidth != 0 ? "+" : "",
                minHeight, maxHeight, stretchHeight != 0 ? "+" : "");
        }
    }
}
