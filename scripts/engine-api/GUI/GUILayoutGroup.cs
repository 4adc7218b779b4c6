using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

namespace OrvexEngine
{
    // A node of the layout tree: its children are stacked top to bottom
    // (vertical) or laid side by side. Measuring and placing run the same
    // rules on either axis: along the stacking direction the children are
    // summed with collapsing margins and share out the space; across it
    // every child gets the full inner size.
    internal class GUILayoutGroup : GUILayoutEntry
    {
        internal List<GUILayoutEntry> entries = new List<GUILayoutEntry>();
        internal RectOffset ownMargin = new RectOffset();
        internal bool isVertical = true;
        internal bool resetCoords;
        internal float spacing;
        internal int windowID = -1;
        internal int cursor;
        internal int stretchableCountX = 100;
        internal int stretchableCountY = 100;
        internal bool widthGivenByUser;
        internal bool heightGivenByUser;
        internal float childMinWidth = 100;
        internal float childMaxWidth = 100;
        internal float childMinHeight = 100;
        internal float childMaxHeight = 100;

        public GUILayoutGroup()
            : base(0, 0, 0, 0, GUIStyle.none)
        {
        }

        public override RectOffset margin
        {
            get { return ownMargin; }
        }

        public void AddEntry(GUILayoutEntry e)
        {
            entries.Add(e);
        }

        public GUILayoutEntry NextEntry()
        {
            if (cursor < entries.Count)
                return entries[cursor++];
            throw new ArgumentException(String.Format(CultureInfo.InvariantCulture,
                "Getting control {0}'s position in a group with only {1} controls when doing {2}: " +
                "OnGUI asked for other controls than in its layout pass",
                cursor, entries.Count, Event.current.type));
        }

        public void RewindCursor()
        {
            cursor = 0;
        }

        public override void ApplyStyle(GUIStyle style)
        {
            base.ApplyStyle(style);
            RectOffset m = style.margin;
            ownMargin.left = m.left;
            ownMargin.right = m.right;
            ownMargin.top = m.top;
            ownMargin.bottom = m.bottom;
        }

        public override void ApplyOptions(GUILayoutOption[] options)
        {
            if (options == null)
                return;
            base.ApplyOptions(options);
            foreach (GUILayoutOption option in options)
            {
                switch (option.kind)
                {
                    case GUILayoutOptionKind.fixedWidth:
                    case GUILayoutOptionKind.minWidth:
                    case GUILayoutOptionKind.maxWidth:
                        widthGivenByUser = true;
                        break;
                    case GUILayoutOptionKind.fixedHeight:
                    case GUILayoutOptionKind.minHeight:
                    case GUILayoutOptionKind.maxHeight:
                        heightGivenByUser = true;
                        break;
                    case GUILayoutOptionKind.spacing:
                        spacing = (int)option.value;
                        break;
                }
            }
        }

        public override void ComputeWidth()
        {
            Measure(true);
        }

        public override void ComputeHeight()
        {
            Measure(false);
        }

        public override void PlaceHorizontal(float x, float width)
        {
            base.PlaceHorizontal(x, width);
            Place(true, resetCoords ? 0 : x, width);
        }

        public override void PlaceVertical(float y, float height)
        {
            base.PlaceVertical(y, height);
            Place(false, resetCoords ? 0 : y, height);
        }

        // The children are summed along x when the group lays them side by
        // side, along y when it stacks them.
        private bool Along(bool x)
        {
            return x ? !isVertical : isVertical;
        }

        private void Measure(bool x)
        {
            RectOffset padding = style.padding;
            if (entries.Count == 0)
            {
                float padded = Near(padding, x) + Far(padding, x);
                SetLimits(this, x, padded, padded);
                return;
            }

            float childMin = 0, childMax = 0;
            int stretchable = 0;
            int nearMargin = 0, farMargin = 0;
            bool first = true;
            if (Along(x))
            {
                int lastFar = 0;
                foreach (GUILayoutEntry e in entries)
                {
                    Compute(e, x);
                    RectOffset m = e.margin;
                    if (e.isSpace)
                    {
                        childMin += Min(e, x);
                        childMax += Max(e, x);
                    }
                    else
                    {
                        int gap = first ? 0 : Math.Max(lastFar, Near(m, x));
                        first = false;
                        childMin += Min(e, x) + spacing + gap;
                        childMax += Max(e, x) + spacing + gap;
                        lastFar = Far(m, x);
                    }
                    stretchable += Stretch(e, x);
                }
                childMin -= spacing;
                childMax -= spacing;
                nearMargin = Near(entries[0].margin, x);
                farMargin = lastFar;
            }
            else
            {
                foreach (GUILayoutEntry e in entries)
                {
                    Compute(e, x);
                    RectOffset m = e.margin;
                    if (!e.isSpace)
                    {
                        if (first)
                        {
                            nearMargin = Near(m, x);
                            farMargin = Far(m, x);
                            first = false;
                        }
                        else
                        {
                            nearMargin = Math.Min(Near(m, x), nearMargin);
                            farMargin = Math.Min(Far(m, x), farMargin);
                        }
                        childMin = Math.Max(Min(e, x) + Near(m, x) + Far(m, x), childMin);
                        childMax = Math.Max(Max(e, x) + Near(m, x) + Far(m, x), childMax);
                    }
                    stretchable += Stretch(e, x);
                }
                // The smallest margins all children share move outward.
                childMin -= nearMargin + farMargin;
                childMax -= nearMargin + farMargin;
            }

            int nearPad = 0, farPad = 0;
            if (style != GUIStyle.none || (x ? widthGivenByUser : heightGivenByUser))
            {
                nearPad = Math.Max(Near(padding, x), nearMargin);
                farPad = Math.Max(Far(padding, x), farMargin);
            }
            else if (x)
            {
                ownMargin.left = nearMargin;
                ownMargin.right = farMargin;
            }
            else
            {
                ownMargin.top = nearMargin;
                ownMargin.bottom = farMargin;
            }

            float min = Math.Max(Min(this, x), childMin + nearPad + farPad);
            float max = Max(this, x);
            if (max == 0)
            {
                bool styleStretches = x ? style.stretchWidth : style.stretchHeight;
                SetStretch(this, x, Stretch(this, x) + stretchable + (styleStretches ? 1 : 0));
                max = childMax + nearPad + farPad;
            }
            else
            {
                SetStretch(this, x, 0);
            }
            max = Math.Max(max, min);
            float fixedSize = x ? style.fixedWidth : style.fixedHeight;
            if (fixedSize != 0)
            {
                min = max = fixedSize;
                SetStretch(this, x, 0);
            }
            SetLimits(this, x, min, max);
            if (x)
            {
                childMinWidth = childMin;
                childMaxWidth = childMax;
                stretchableCountX = stretchable;
            }
            else
            {
                childMinHeight = childMin;
                childMaxHeight = childMax;
                stretchableCountY = stretchable;
            }
        }

        private void Place(bool x, float pos, float size)
        {
            RectOffset padding = style.padding;
            if (!Along(x))
            {
                float start = pos, extent = size;
                bool styled = style != GUIStyle.none;
                if (!styled)
                {
                    // The children's absorbed margins are given back to them.
                    start = pos - Near(margin, x);
                    extent = size + Near(margin, x) + Far(margin, x);
                }
                foreach (GUILayoutEntry e in entries)
                {
                    RectOffset m = e.margin;
                    float near = styled ? Math.Max(Near(m, x), Near(padding, x)) : Near(m, x);
                    float far = styled ? Math.Max(Far(m, x), Far(padding, x)) : Far(m, x);
                    float childSize = extent - near - far;
                    if (Stretch(e, x) == 0)
                        childSize = Mathf.Clamp(childSize, Min(e, x), Max(e, x));
                    PlaceChild(e, x, start + near, childSize);
                }
                return;
            }

            if (style != GUIStyle.none)
            {
                float nearPad = Near(padding, x), farPad = Far(padding, x);
                if (entries.Count > 0)
                {
                    nearPad = Math.Max(nearPad, Near(entries[0].margin, x));
                    farPad = Math.Max(farPad, Far(entries[entries.Count - 1].margin, x));
                }
                pos += nearPad;
                size -= farPad + nearPad;
            }
            float childMin = x ? childMinWidth : childMinHeight;
            float childMax = x ? childMaxWidth : childMaxHeight;
            int stretchable = x ? stretchableCountX : stretchableCountY;
            float available = size - spacing * (entries.Count - 1);
            // Every child grows from its minimum towards its maximum by the
            // same fraction; only beyond all maxima do stretching children
            // share the rest by weight.
            float t = 0;
            if (childMin != childMax)
                t = Mathf.Clamp((available - childMin) / (childMax - childMin), 0, 1);
            float extraPerStretch = 0;
            if (available > childMax && stretchable > 0)
                extraPerStretch = (available - childMax) / stretchable;

            int lastFar = 0;
            bool first = true;
            foreach (GUILayoutEntry e in entries)
            {
                float childSize = Mathf.Lerp(Min(e, x), Max(e, x), t) + extraPerStretch * Stretch(e, x);
                if (!e.isSpace)
                {
                    int near = first ? 0 : Near(e.margin, x);
                    first = false;
                    pos += Math.Max(lastFar, near);
                    lastFar = Far(e.margin, x);
                }
                PlaceChild(e, x, Mathf.Round(pos), Mathf.Round(childSize));
                pos += childSize + spacing;
            }
        }

        private static int Near(RectOffset m, bool x)
        {
            return x ? m.left : m.top;
        }

        private static int Far(RectOffset m, bool x)
        {
            return x ? m.right : m.bottom;
        }

        private static float Min(GUILayoutEntry e, bool x)
        {
            return x ? e.minWidth : e.minHeight;
        }

        private static float Max(GUILayoutEntry e, bool x)
        {
            return x ? e.maxWidth : e.maxHeight;
        }

        private static int Stretch(GUILayoutEntry e, bool x)
        {
            return x ? e.stretchWidth : e.stretchHeight;
        }

        private static void SetStretch(GUILayoutEntry e, bool x, int weight)
        {
            if (x)
                e.stretchWidth = weight;
            else
                e.stretchHeight = weight;
        }

        private static void SetLimits(GUILayoutEntry e, bool x, float min, float max)
        {
            if (x)
            {
                e.minWidth = min;
                e.maxWidth = max;
            }
            else
            {
                e.minHeight = min;
                e.maxHeight = max;
            }
        }

        private static void Compute(GUILayoutEntry e, bool x)
        {
            if (x)
                e.ComputeWidth();
            else
                e.ComputeHeight();
        }

        private static void PlaceChild(GUILayoutEntry e, bool x, float pos, float size)
        {
            if (x)
                e.PlaceHorizontal(pos, size);
            else
                e.PlaceVertical(pos, size);
        }

        public override string ToString()
        {
            StringBuilder text = new StringBuilder();
            text.Append(base.ToString()).Append(" {\n");
            indent += 4;
            foreach (GUILayoutEntry e in entries)
                text.Append(e.ToString()).Append('\n');
            indent -= 4;
            text.Append(new string(' ', indent)).Append('}');
            return text.ToString();
        }
    }
}
